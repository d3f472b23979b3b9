/*
 * Builds and shows a frameless wait notice. The constructor puts two plain-text labels inside a
 * one-pixel box frame. Centre places the sized dialog over the parent's whole window, or over the
 * screen's free area. ShowNow centres it, raises it and paints it once before the caller's
 * synchronous work begins.
 */
#include "shell/WaitNoticeDialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

CWaitNoticeDialog::CWaitNoticeDialog(const QString& text, const QString& secondText, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Modeless, so show() returns at once and the caller's work goes on behind it.
    setModal(false);
    setObjectName(QStringLiteral("waitNotice"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The border the missing title bar leaves to draw.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("noticeFrame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    outer->addWidget(frame);

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(28, 18, 28, 18);
    layout->setSpacing(10);
    m_text = new QLabel(text, frame);
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_secondText = new QLabel(secondText, frame);
    m_secondText->setObjectName(QStringLiteral("noticeWaitText"));
    for (QLabel* label : {m_text, m_secondText})
    {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    // At least about 44 average characters wide, so a short text does not leave a tiny box.
    setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    adjustSize();
}

void CWaitNoticeDialog::Centre()
{
    // Sized again first, because SetSecondText may have changed the second line and rect() must
    // have the final size for the centring.
    adjustSize();
    QRect area;
    // window() gives the top-level window even when the parent is a child widget.
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (const QScreen* screen = this->screen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}

void CWaitNoticeDialog::SetSecondText(const QString& text)
{
    m_secondText->setText(text);
}

void CWaitNoticeDialog::ShowNow()
{
    Centre();
    show();
    raise();
    // Paint the notice now; the user's input waits until the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CWaitNoticeDialog::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}
