#pragma once

// A small modeless notice that stays on screen while the program works: two
// lines of text in a thin border, no title bar and no buttons, centred on its
// parent's window (or on the screen without a parent). It has no message loop
// of its own: shown before synchronous work, it shows its texts but does not
// respond until the work ends.

#include <QDialog>

class QLabel;

class CWaitNoticeDialog : public QDialog
{
    Q_OBJECT

public:
    CWaitNoticeDialog(const QString& text, const QString& secondText, QWidget* parent);

    // Shows the notice centred, in front of the other windows, and paints it
    // before the caller's work begins.
    void ShowNow();

    // Centres the notice on its parent's window, or on the screen.
    void Centre();

    // Replaces the second line (a notice of progress); ShowNow shows it.
    void SetSecondText(const QString& text);

protected:
    // A notice is closed by the code that opened it, never by Escape.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_text;
    QLabel* m_secondText;
};
