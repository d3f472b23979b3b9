#pragma once

// A tab page whose content (usually a spreadsheet grid) may be larger than
// the page: the content widget scrolls with the page's two scroll bars and
// the mouse wheel. The content size is fixed when the page starts: the
// content widget's size then, or its size hint when it has none.

#include "controls/ScrollHelper.h"
#include "controls/TabDialog.h"

#include <memory>

class QScrollBar;

class CTabDialogSpreadSheet : public CTabDialog, public CIScrollWindow
{
    Q_OBJECT

public:
    explicit CTabDialogSpreadSheet(unsigned templateId = kDefaultTemplate);
    ~CTabDialogSpreadSheet() override;

    // The widget that holds the page's controls and scrolls.
    QWidget* GetContent() const { return m_content; }
    CScrollHelper& GetScrollHelper() { return *m_helper; }
    QScrollBar* GetScrollBar(Bar bar) const { return bar == kVertical ? m_vBar : m_hBar; }

    virtual void OnHScroll(int code);
    virtual void OnVScroll(int code);
    virtual bool OnMouseWheel(int wheelDelta);
    virtual void OnSize(int width, int height);

    // --- CIScrollWindow
    int GetClientWidthSB() const override { return width(); }
    int GetClientHeightSB() const override { return height(); }
    int GetScrollPos(Bar bar) const override;
    int GetTrackPos(Bar bar) const override;
    void SetScrollInfo(Bar bar, int maximum, int page, int position) override;
    int GetScrollMaximum(Bar bar) const override;
    void SetScrollPos(Bar bar, int position) override;
    void ScrollWindow(int dx, int dy) override;
    int GetWheelScrollLines() const override;

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct BarInfo
    {
        int maximum = 0;
        int page = 0;
        int position = 0;
    };
    void PlaceBars();
    void OnBarMoved(Bar bar);

    std::unique_ptr<CScrollHelper> m_helper;
    QWidget* m_content = nullptr;
    QScrollBar* m_hBar = nullptr;
    QScrollBar* m_vBar = nullptr;
    BarInfo m_bars[2];
};
