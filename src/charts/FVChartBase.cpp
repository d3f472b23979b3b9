/*
 * Builds a white chart form: a vertical layout with a button row on top and a chart viewer taking
 * the rest. The viewer's preferred size comes from a table of form templates, converted from
 * dialog units to pixels. The viewer's ViewportChanged signal is what calls the virtual DrawChart,
 * which draws nothing here.
 */
#include "charts/FVChartBase.h"

#include "charts/ChartViewer.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
struct ChartTemplateSize
{
    unsigned id;
    int width;   // dialog units
    int height;
};
// The height of the row of picture buttons above the viewer.
constexpr int kChartButtonRowHeight = 26;
// Each entry is a template id, then its width and height in dialog units; ids not listed fall back
// in TemplateSize.
constexpr ChartTemplateSize kChartFormTemplateSizes[] = {{455, 310, 177}, {456, 311, 177}, {439, 309, 176}};
}  // namespace

QSize CFVChartBase::TemplateSize(unsigned templateId, const QWidget& widget)
{
    const QFontMetrics metrics(widget.font());
    for (const ChartTemplateSize& size : kChartFormTemplateSizes)
        if (size.id == templateId)
            return QSize(size.width * metrics.averageCharWidth() / 4, size.height * metrics.height() / 8);
    // Unknown templates get a fixed 320×240 pixels.
    return QSize(320, 240);
}

CFVChartBase::CFVChartBase(unsigned templateId, QWidget* parent)
    : CTarnelFormView(templateId, parent), m_viewer(new CChartViewer)
{
    m_commands.Remove(kCommandPrint);
    QWidget* form = GetForm();
    form->setAutoFillBackground(true);
    QPalette white = form->palette();
    white.setColor(QPalette::Window, Qt::white);
    form->setPalette(white);
    setPalette(white);
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setContentsMargins(0, 0, 4, 0);
    m_buttonRow->setSpacing(4);
    // The stretch goes in first, so buttons that derived views add later line up at the right end,
    // 4 pixels from the edge.
    m_buttonRow->addStretch(1);
    layout->addLayout(m_buttonRow);
    m_viewer->setObjectName(QString::number(kViewerId));
    m_viewer->setMinimumSize(120, 80);
    // The viewer is created without a parent, and adding it to the form's layout makes it a child
    // of the form. Stretch 1 gives it all the height the button row leaves.
    layout->addWidget(m_viewer, 1);
    // The form's template size less the button row.
    m_viewer->SetPreferredSize(TemplateSize(templateId, *this) - QSize(0, kChartButtonRowHeight));
    connect(m_viewer, &CChartViewer::ViewportChanged, this, &CFVChartBase::OnViewportChanged);
}

CFVChartBase::~CFVChartBase() = default;

void CFVChartBase::DrawChart(CChartViewer*)
{
}

void CFVChartBase::OnInitialUpdate()
{
    CTarnelFormView::OnInitialUpdate();
}

void CFVChartBase::OnUpdate(CIDocView* sender, unsigned hint, CObject* object)
{
    CTarnelFormView::OnUpdate(sender, hint, object);
}

void CFVChartBase::OnViewportChanged()
{
    // Skips drawing while the viewer has no area.
    if (m_viewer->width() > 0 && m_viewer->height() > 0)
        DrawChart(m_viewer);
}
