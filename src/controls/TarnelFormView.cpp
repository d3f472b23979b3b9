/*
 * Builds a view whose form widget sits in a frameless scroll area under a margin-less layout. Once
 * its frame exists, read-only, disabled and sunken fields are painted white. Unless m_fitFrame is
 * cleared, the frame is sized to the form plus its own margins and centred in the MDI viewport.
 * GrowFrameToForm later enlarges the frame when the form grows, and printing makes the frame
 * resizable first.
 */
#include "controls/TarnelFormView.h"

#include "controls/FrmTarnelBase.h"
#include "controls/MDIClientWnd.h"
#include "project/DocTarnelQOV.h"

#include <QFrame>
#include <QLineEdit>
#include <QLayout>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

CTarnelFormView::CTarnelFormView(unsigned templateId, QWidget* parent) : CTarnelView(parent), m_templateId(templateId)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("form"));
    m_scroll->setWidget(m_form);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll);
}

void CTarnelFormView::OnFrameCreated()
{
    ApplyFieldBackgrounds();
    CFrmTarnelBase* frame = GetParentFrame();
    if (!m_fitFrame || !frame)
        return;
    // The frame's outer size for the form's client size: the frame's own
    // margins around its widget, measured now that it is laid out.
    QSize formSize = GetScrollContentsSize(*m_form);
    // A form already sized larger than its contents keeps that size per axis: contents 400x300 and
    // a size of 500x200 give 500x300.
    if (m_form->testAttribute(Qt::WA_Resized) && !m_form->size().isEmpty())
        formSize = formSize.expandedTo(m_form->size());
    // The margins are frame size minus widget size: a 620x460 frame around a 600x420 widget gives
    // 20x40, so a 400x300 form needs a 420x340 frame.
    const QSize margins = frame->size() - frame->widget()->size();
    const QSize outer = formSize + margins;
    if (auto* fixed = qobject_cast<CFrmNonResizing*>(frame))
        fixed->SetFrameSize(outer);
    else
        frame->resize(outer);
    if (QMdiArea* area = frame->mdiArea())
    {
        const QSize client = area->viewport()->size();
        // Clamped at 0, a frame wider than the viewport sits at the left. A viewport of 800x600
        // and a frame of 420x340 give (190,130).
        frame->move(std::max(0, (client.width() - outer.width()) / 2),
                    std::max(0, (client.height() - outer.height()) / 2));
    }
}

void CTarnelFormView::GrowFrameToForm()
{
    CFrmTarnelBase* frame = GetParentFrame();
    if (!frame || !frame->widget())
        return;
    // Activating the layout first makes the measured size include rows just added to the form.
    if (QLayout* layout = m_form->layout())
        layout->activate();
    const QSize margins = frame->size() - frame->widget()->size();
    QSize wanted = GetScrollContentsSize(*m_form) + margins;
    // A fixed frame takes the exact size, unbounded by the viewport.
    if (auto* fixed = qobject_cast<CFrmNonResizing*>(frame); fixed && !fixed->IsResizable())
    {
        fixed->SetFrameSize(wanted);
        return;
    }
    if (QMdiArea* area = frame->mdiArea())
        wanted = wanted.boundedTo(area->viewport()->size());
    // Bounded to the viewport first, then never smaller than the current frame.
    frame->resize(wanted.expandedTo(frame->size()));
}

void CTarnelFormView::OnInitialUpdate()
{
    // Cached before the base update runs OnUpdate, so an override can read GetProject.
    m_project = GetProjectDocument();
    CTarnelView::OnInitialUpdate();
}

void CTarnelFormView::ApplyFieldBackgrounds()
{
    const auto paintWhite = [](QWidget* widget, QPalette::ColorRole role) {
        QPalette palette = widget->palette();
        palette.setColor(role, Qt::white);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    };
    for (QWidget* widget : m_form->findChildren<QWidget*>())
    {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
        {
            if (edit->hasFrame() && (edit->isReadOnly() || !edit->isEnabled()))
                paintWhite(edit, QPalette::Base);
        }
        else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
        {
            if (text->isReadOnly() || !text->isEnabled())
                paintWhite(text, QPalette::Base);
        }
        else if (auto* frame = qobject_cast<QFrame*>(widget))
        {
            if (frame->frameShadow() == QFrame::Sunken && frame->frameShape() != QFrame::NoFrame)
                paintWhite(frame, QPalette::Window);
        }
    }
}

bool CTarnelFormView::OnPreparePrinting(CPrintInfo& info)
{
    if (CFrmTarnelBase* frame = GetParentFrame())
        frame->MakeResizable();
    return DoPreparePrinting(info);
}
