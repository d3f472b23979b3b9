/*
 * Scrolls a page's content widget by moving it under the page. CScrollHelper does the scrolling
 * arithmetic and calls back through the CIScrollWindow methods here, which keep each bar's
 * maximum, page and position in m_bars and mirror them onto the QScrollBars. User moves on a bar
 * return as thumb-track codes, and resizes and wheel turns go to the helper.
 */
#include "controls/TabDialogSpreadSheet.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

CTabDialogSpreadSheet::CTabDialogSpreadSheet(unsigned templateId)
    : CTabDialog(templateId), m_helper(std::make_unique<CScrollHelper>())
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    // The bars stay hidden until SetScrollInfo finds a page smaller than the range.
    m_hBar->hide();
    m_vBar->hide();
    connect(m_hBar, &QScrollBar::valueChanged, this, [this] { OnBarMoved(kHorizontal); });
    connect(m_vBar, &QScrollBar::valueChanged, this, [this] { OnBarMoved(kVertical); });
    m_helper->Attach(this);
}

CTabDialogSpreadSheet::~CTabDialogSpreadSheet() = default;

void CTabDialogSpreadSheet::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    QSize size = m_content->size();
    // A content widget that was never resized takes its size hint, grown to its minimum size.
    if (size.isEmpty() || !m_content->testAttribute(Qt::WA_Resized))
        size = m_content->sizeHint().expandedTo(m_content->minimumSize());
    m_content->resize(size);
    m_content->move(0, 0);
    m_helper->SetDisplaySize(size.width(), size.height());
}

void CTabDialogSpreadSheet::OnHScroll(int code)
{
    m_helper->OnHScroll(code);
}

void CTabDialogSpreadSheet::OnVScroll(int code)
{
    m_helper->OnVScroll(code);
}

bool CTabDialogSpreadSheet::OnMouseWheel(int wheelDelta)
{
    return m_helper->OnMouseWheel(wheelDelta);
}

void CTabDialogSpreadSheet::OnSize(int width, int height)
{
    m_helper->OnSize(width, height);
}

void CTabDialogSpreadSheet::resizeEvent(QResizeEvent* event)
{
    CTabDialog::resizeEvent(event);
    // PlaceBars follows so that the bars track the new width and height.
    OnSize(event->size().width(), event->size().height());
    PlaceBars();
}

void CTabDialogSpreadSheet::wheelEvent(QWheelEvent* event)
{
    if (OnMouseWheel(event->angleDelta().y()))
        event->accept();
    else
        CTabDialog::wheelEvent(event);
}

int CTabDialogSpreadSheet::GetScrollPos(Bar bar) const
{
    // Returns the stored position rather than the bar's value; GetTrackPos reads the slider
    // instead, which moves during a drag.
    return m_bars[bar].position;
}

int CTabDialogSpreadSheet::GetTrackPos(Bar bar) const
{
    return GetScrollBar(bar)->sliderPosition();
}

int CTabDialogSpreadSheet::GetScrollMaximum(Bar bar) const
{
    return m_bars[bar].maximum;
}

void CTabDialogSpreadSheet::SetScrollInfo(Bar bar, int maximum, int page, int position)
{
    m_bars[bar] = {maximum, page, position};
    QScrollBar* scrollBar = GetScrollBar(bar);
    // Signals are blocked so that setting the bar does not call back into the helper through
    // OnBarMoved.
    const QSignalBlocker blocker(scrollBar);
    // The bar's positions run from 0 to the range less the page.
    scrollBar->setRange(0, std::max(0, maximum - page + 1));
    scrollBar->setPageStep(std::max(1, page));
    scrollBar->setSingleStep(CScrollHelper::kLineStep);
    scrollBar->setValue(position);
    // Example: a maximum of 999 and a page of 200 give positions 0 to 800 and a shown bar; a page
    // of 0 or a page above the maximum hides it.
    scrollBar->setVisible(page > 0 && page <= maximum);
    PlaceBars();
}

void CTabDialogSpreadSheet::SetScrollPos(Bar bar, int position)
{
    m_bars[bar].position = position;
    QScrollBar* scrollBar = GetScrollBar(bar);
    const QSignalBlocker blocker(scrollBar);
    scrollBar->setValue(position);
}

void CTabDialogSpreadSheet::ScrollWindow(int dx, int dy)
{
    m_content->move(m_content->pos() + QPoint(dx, dy));
}

int CTabDialogSpreadSheet::GetWheelScrollLines() const
{
    return QApplication::wheelScrollLines();
}

void CTabDialogSpreadSheet::PlaceBars()
{
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool both = m_hBar->isVisibleTo(this) && m_vBar->isVisibleTo(this);
    // With both bars shown, each stops short by one bar width and leaves the corner free; raising
    // them keeps them above the content.
    m_hBar->setGeometry(0, height() - extent, width() - (both ? extent : 0), extent);
    m_vBar->setGeometry(width() - extent, 0, extent, height() - (both ? extent : 0));
    m_hBar->raise();
    m_vBar->raise();
}

void CTabDialogSpreadSheet::OnBarMoved(Bar bar)
{
    // A user's drag or click on the bar: the helper moves to the bar's
    // position.
    if (bar == kVertical)
        OnVScroll(CScrollHelper::kThumbTrack);
    else
        OnHScroll(CScrollHelper::kThumbTrack);
}
