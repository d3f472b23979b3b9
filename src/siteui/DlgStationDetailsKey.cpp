/*
 * Builds the colour key of the station pages: one row per entry of kSwatches, each a small painted
 * swatch beside its label, then a bold marker row for rejected values. Each CKeySwatch holds a
 * function that yields an interface colour index; the first GetColour call resolves it through
 * GridColour and caches the result. Swatches carry their ids as object names so GetSwatch can find
 * them. OnInitDialog only records the project document.
 */
#include "siteui/DlgStationDetailsKey.h"

#include "controls/gridmodel/GridColour.h"
#include "project/DocTarnelQOV.h"
#include "siteui/InterfaceColours.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace
{

struct SwatchRow
{
    int id;
    const char* text;
    EInterfaceColour colour;
};

// The ids become the swatches' object names, which GetSwatch looks up; the array order is the
// display order from the top.
constexpr SwatchRow kSwatches[] = {
    {1429, "Maximum", EInterfaceColour::Max},     {1430, "Minimum", EInterfaceColour::Min},
    {1269, "Missing", EInterfaceColour::Missing}, {1431, "Excluded", EInterfaceColour::Ignore},
    {1432, "Invalid", EInterfaceColour::Invalid},
};

QColor ToQColor(std::uint32_t rgb)
{
    // The value is read as a QRgb, with red in bits 16-23, green in 8-15 and blue in 0-7; fromRgb
    // ignores the top byte, so the swatch is opaque.
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

}  // namespace

CKeySwatch::CKeySwatch(std::function<int()> colourIndex, QWidget* parent)
    : QWidget(parent), m_colourIndex(std::move(colourIndex))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

std::uint32_t CKeySwatch::GetColour() const
{
    // The index function runs on first use only and the colour is kept after that, so m_colour and
    // m_taken change inside a const method.
    if (!m_taken)
    {
        m_colour = GridColour(m_colourIndex());
        m_taken = true;
    }
    return m_colour;
}

QSize CKeySwatch::sizeHint() const
{
    // Two text heights wide and one high, e.g. a 16-pixel font gives a 32 by 16 swatch; the fixed
    // size policy keeps that size.
    const int height = fontMetrics().height();
    return {height * 2, height};
}

void CKeySwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(GetColour()));
    painter.setPen(palette().color(QPalette::WindowText));
    // The outline is shrunk by one pixel on the right and bottom so the one-pixel pen stays inside
    // the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

CDlgStationDetailsKey::CDlgStationDetailsKey(QWidget* parent) : QWidget(parent)
{
    setObjectName(QString::number(kTemplateId));
    auto* box = new QGroupBox(QStringLiteral("Key"), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    int row = 0;
    for (const SwatchRow& entry : kSwatches)
    {
        // The lambda captures only the enum, so the index is looked up when the swatch is first
        // painted, not while the key is built.
        auto* swatch = new CKeySwatch([colour = entry.colour] { return GetInterfaceColourIndex(colour); }, box);
        swatch->setObjectName(QString::number(entry.id));
        grid->addWidget(swatch, row, 0, Qt::AlignCenter);
        grid->addWidget(new QLabel(QString::fromUtf8(entry.text), box), row, 1);
        ++row;
    }
    // The rejected row has no colour swatch: a bold word stands in its place.
    auto* bold = new QLabel(QStringLiteral("[BOLD]"), box);
    bold->setObjectName(QStringLiteral("keyBold"));
    QFont font = bold->font();
    font.setBold(true);
    bold->setFont(font);
    grid->addWidget(bold, row, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Rejected"), box), row, 1);
    // The label column takes any extra width; the swatch column stays at the swatches' fixed size.
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
}

void CDlgStationDetailsKey::OnInitDialog()
{
    m_document = GetProjectDocument();
}

CKeySwatch* CDlgStationDetailsKey::GetSwatch(int id) const
{
    // Searches all descendants by object name; null for an id not in kSwatches.
    return findChild<CKeySwatch*>(QString::number(id));
}
