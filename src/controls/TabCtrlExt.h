#pragma once

// A tab strip that draws its own tabs: the selected one black in its font,
// the others dark grey in theirs, each text centred and cut to 63
// characters. Enter pressed on the strip does nothing.

#include <QFont>
#include <QTabBar>

class CTabCtrlExt : public QTabBar
{
    Q_OBJECT

public:
    static constexpr int kMaxTextLength = 63;

    explicit CTabCtrlExt(QWidget* parent = nullptr);

    // The fonts of the selected tab and of the others, from the strip's font
    // with the given weight (400 normal, 700 bold), italic and underline. The
    // strip itself takes the heavier of the two.
    void SetFonts(int selectedWeight, bool selectedItalic, bool selectedUnderline, int otherWeight, bool otherItalic,
                  bool otherUnderline);

    // The text drawn for a tab's text.
    static QString DisplayText(const QString& text);

    const QFont& GetSelectedFont() const { return m_selectedFont; }
    const QFont& GetOtherFont() const { return m_otherFont; }

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont m_selectedFont;
    QFont m_otherFont;
    QColor m_selectedColour{0, 0, 0};
    QColor m_otherColour{50, 50, 50};
};
