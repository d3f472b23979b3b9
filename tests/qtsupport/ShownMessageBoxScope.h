#pragma once

// Message boxes shown as the program shows them, for the life of the object:
// each is a real modal box that takes the focus and runs its own event loop,
// answered a moment after it shows by a click on its OK button or by the
// Escape key, as a user answers it. Every box asked for and every beep is
// recorded; any other hook fails the test.

#include "controls/UiHooks.h"

#include <vector>

namespace tarnel_test
{

class CShownMessageBoxScope : public CUiHandler
{
public:
    enum class Answer
    {
        OkButton,
        Escape,
    };

    explicit CShownMessageBoxScope(Answer answer);
    ~CShownMessageBoxScope() override;
    CShownMessageBoxScope(const CShownMessageBoxScope&) = delete;
    CShownMessageBoxScope& operator=(const CShownMessageBoxScope&) = delete;

    std::vector<CUiMessageBoxCall> messageBoxes;
    int beeps = 0;
    // The most boxes up at once.
    int mostAtOnce = 0;

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override;
    int RunDialog(QDialog& dialog) override;
    QAction* RunPopupMenu(QMenu& menu, const QPoint& globalPosition) override;
    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall& call) override;
    QString BrowseFolder(const CUiFolderCall& call) override;
    bool OpenUrl(const QString& address) override;
    void Beep() override { ++beeps; }

private:
    CUiHandler* m_previous;
    Answer m_answer;
    int m_up = 0;
};

}  // namespace tarnel_test
