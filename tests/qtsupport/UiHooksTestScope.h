#pragma once

// Scripted answers to the UI hooks for the life of the object. Message
// boxes, modal dialogs, popup menus, file dialogs and folder browsers take
// the scripted answers in order; a call that no script expects fails the
// test. Every call is recorded, and so are the addresses opened and the
// beeps. A script left unused when the scope ends fails the test too.

#include "controls/UiHooks.h"
#include "qtsupport/QtPrinters.h"

#include <deque>
#include <functional>
#include <vector>

#include <QPoint>
#include <QString>
#include <QStringList>

class QImage;

namespace tarnel_test
{

class CUiHooksTestScope : public CUiHandler
{
public:
    // A dialog script sees the dialog shown and initialised, acts as the
    // user would and returns the result code. When it closes the dialog
    // itself (a button click, accept or reject), the dialog's own result
    // holds and the returned value is ignored.
    using DialogScript = std::function<int(QDialog&)>;
    // A menu script returns the action to choose, or null for none.
    using MenuScript = std::function<QAction*(QMenu&)>;
    using FileDialogScript = std::function<CUiFileDialogResult(const CUiFileDialogCall&)>;

    struct DialogRecord
    {
        QString className;  // the dialog's class name as moc knows it
        QString title;
        int result = 0;
    };
    struct MenuRecord
    {
        QStringList actions;  // the texts of the menu's actions, separators as ""
        QPoint position;
        QString chosen;       // empty for none
    };

    CUiHooksTestScope();
    ~CUiHooksTestScope() override;
    CUiHooksTestScope(const CUiHooksTestScope&) = delete;
    CUiHooksTestScope& operator=(const CUiHooksTestScope&) = delete;

    // --- Scripts, each answering one call in order.
    void ExpectMessageBox(QMessageBox::StandardButton answer);
    void ExpectDialog(DialogScript script);
    // A dialog closed with the result code without any action.
    void ExpectDialog(int result);
    void ExpectPopupMenu(MenuScript script);
    // The action with this text (without "&"); empty chooses none.
    void ExpectPopupMenu(const QString& actionText);
    void ExpectFileDialog(FileDialogScript script);
    void ExpectFileDialog(const CUiFileDialogResult& result);
    // The folder chosen; empty is a cancel.
    void ExpectFolder(const QString& folder);
    // What every later address opening answers (true at first).
    void SetOpenUrlResult(bool result) { m_openUrlResult = result; }

    // --- Records
    std::vector<CUiMessageBoxCall> messageBoxes;
    std::vector<DialogRecord> dialogs;
    std::vector<MenuRecord> menus;
    std::vector<CUiFileDialogCall> fileDialogs;
    std::vector<CUiFolderCall> folderBrowsers;
    QStringList urls;
    int beeps = 0;

    // --- CUiHandler
    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override;
    int RunDialog(QDialog& dialog) override;
    QAction* RunPopupMenu(QMenu& menu, const QPoint& globalPosition) override;
    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall& call) override;
    QString BrowseFolder(const CUiFolderCall& call) override;
    bool OpenUrl(const QString& address) override;
    void Beep() override;

private:
    CUiHandler* m_previous;
    std::deque<QMessageBox::StandardButton> m_messageAnswers;
    std::deque<DialogScript> m_dialogScripts;
    std::deque<MenuScript> m_menuScripts;
    std::deque<FileDialogScript> m_fileScripts;
    std::deque<QString> m_folderAnswers;
    bool m_openUrlResult = true;
};

// Saves a picture of the widget as <name>.png in the folder named by the
// environment variable TARNEL_SCREENSHOT_DIR; nothing when it is unset.
void SaveScreenshot(QWidget& widget, const QString& name);
// The same for an image drawn off screen.
void SaveTestImage(const QImage& image, const QString& name);

}  // namespace tarnel_test
