#pragma once

// For a stretch of a test: every message box is answered with OK and its
// text kept; any other window the program would show fails the test. The
// handler is installed for the object's life and the one before comes back
// after it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/UiHooks.h"

namespace tarnel_test
{

class CAnswerEveryBox : public CUiHandler
{
public:
    CAnswerEveryBox() : m_previous(CUiHooks::InstallHandler(this)) {}
    ~CAnswerEveryBox() override { CUiHooks::InstallHandler(m_previous); }
    CAnswerEveryBox(const CAnswerEveryBox&) = delete;
    CAnswerEveryBox& operator=(const CAnswerEveryBox&) = delete;

    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        texts.push_back(call.text.toStdString());
        return QMessageBox::Ok;
    }
    int RunDialog(QDialog&) override
    {
        ADD_FAILURE() << "a dialog";
        return QDialog::Rejected;
    }
    QAction* RunPopupMenu(QMenu&, const QPoint&) override
    {
        ADD_FAILURE() << "a menu";
        return nullptr;
    }
    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall&) override
    {
        ADD_FAILURE() << "a file dialog";
        return {};
    }
    QString BrowseFolder(const CUiFolderCall&) override
    {
        ADD_FAILURE() << "a folder browser";
        return {};
    }
    bool OpenUrl(const QString&) override { return false; }
    void Beep() override {}

    std::vector<std::string> texts;

private:
    CUiHandler* m_previous;
};

}  // namespace tarnel_test
