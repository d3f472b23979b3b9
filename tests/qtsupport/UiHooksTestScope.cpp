#include "qtsupport/UiHooksTestScope.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPixmap>

namespace tarnel_test
{

namespace
{

// The answer of a box closed without a button press.
QMessageBox::StandardButton EscapeAnswer(QMessageBox::StandardButtons buttons)
{
    // Cancel is preferred over No, and Ok is the fallback. For example, Yes|No|Cancel gives
    // Cancel, Yes|No gives No, and Yes alone gives Ok.
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::No))
        return QMessageBox::No;
    return QMessageBox::Ok;
}

// The front element is moved out and popped, so each script answers exactly one call. An empty
// queue returns false and leaves out as it was.
template <typename T>
bool TakeNext(std::deque<T>& queue, T& out)
{
    if (queue.empty())
        return false;
    out = std::move(queue.front());
    queue.pop_front();
    return true;
}

}  // namespace

// The handler that InstallHandler replaces is kept here, so scopes nest: each one restores its
// predecessor when it ends.
CUiHooksTestScope::CUiHooksTestScope() : m_previous(CUiHooks::InstallHandler(this)) {}

CUiHooksTestScope::~CUiHooksTestScope()
{
    CUiHooks::InstallHandler(m_previous);
    // Leftover scripts are reported with the count of each kind; these are non-fatal expectations,
    // so the destructor still completes.
    EXPECT_TRUE(m_messageAnswers.empty()) << m_messageAnswers.size() << " scripted message box(es) never shown";
    EXPECT_TRUE(m_dialogScripts.empty()) << m_dialogScripts.size() << " scripted dialog(s) never run";
    EXPECT_TRUE(m_menuScripts.empty()) << m_menuScripts.size() << " scripted popup menu(s) never shown";
    EXPECT_TRUE(m_fileScripts.empty()) << m_fileScripts.size() << " scripted file dialog(s) never run";
    EXPECT_TRUE(m_folderAnswers.empty()) << m_folderAnswers.size() << " scripted folder browser(s) never run";
}

void CUiHooksTestScope::ExpectMessageBox(QMessageBox::StandardButton answer)
{
    m_messageAnswers.push_back(answer);
}

void CUiHooksTestScope::ExpectDialog(DialogScript script)
{
    m_dialogScripts.push_back(std::move(script));
}

void CUiHooksTestScope::ExpectDialog(int result)
{
    // The script ignores the dialog. RunDialog then finds it still visible and closes it with this
    // code.
    m_dialogScripts.push_back([result](QDialog&) { return result; });
}

void CUiHooksTestScope::ExpectPopupMenu(MenuScript script)
{
    m_menuScripts.push_back(std::move(script));
}

void CUiHooksTestScope::ExpectPopupMenu(const QString& actionText)
{
    // Matching removes every '&' from the action's text, so "&Open" matches "Open", and the first
    // match wins. Empty text chooses no action without failing; text that no action has fails the
    // test and also chooses none.
    m_menuScripts.push_back([actionText](QMenu& menu) -> QAction* {
        if (actionText.isEmpty())
            return nullptr;
        for (QAction* action : menu.actions())
            if (QString(action->text()).remove(QLatin1Char('&')) == actionText)
                return action;
        ADD_FAILURE() << "the popup menu has no action " << actionText.toStdString();
        return nullptr;
    });
}

void CUiHooksTestScope::ExpectFileDialog(FileDialogScript script)
{
    m_fileScripts.push_back(std::move(script));
}

void CUiHooksTestScope::ExpectFileDialog(const CUiFileDialogResult& result)
{
    // The result is captured by value, and every call of this script returns that same copy
    // whatever the call holds.
    m_fileScripts.push_back([result](const CUiFileDialogCall&) { return result; });
}

void CUiHooksTestScope::ExpectFolder(const QString& folder)
{
    m_folderAnswers.push_back(folder);
}

QMessageBox::StandardButton CUiHooksTestScope::MessageBox(const CUiMessageBoxCall& call)
{
    // The call is recorded before the queue is looked at, so unexpected boxes appear in the
    // records too.
    messageBoxes.push_back(call);
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    if (!TakeNext(m_messageAnswers, answer))
    {
        ADD_FAILURE() << "unexpected message box \"" << call.caption.toStdString() << "\": "
                      << call.text.toStdString();
        return EscapeAnswer(call.buttons);
    }
    // A scripted answer that is not one of the box's buttons fails the test, but it is still
    // returned.
    EXPECT_TRUE(call.buttons.testFlag(answer))
        << "the scripted answer is not a button of the box: " << call.text.toStdString();
    return answer;
}

int CUiHooksTestScope::RunDialog(QDialog& dialog)
{
    DialogRecord record{QString::fromLatin1(dialog.metaObject()->className()), dialog.windowTitle(), 0};
    DialogScript script;
    if (!TakeNext(m_dialogScripts, script))
    {
        ADD_FAILURE() << "unexpected modal dialog " << record.className.toStdString() << " \""
                      << record.title.toStdString() << "\"";
        // An unexpected dialog is never shown; it is recorded and answered as Rejected.
        record.result = QDialog::Rejected;
        dialogs.push_back(record);
        return QDialog::Rejected;
    }
    // As exec() does: the dialog is shown, which completes its set-up,
    // before the user (here the script) sees it.
    dialog.setResult(0);
    dialog.show();
    const int answer = script(dialog);
    // A script that closed the dialog itself (accept, reject, a button) has hidden it, and the
    // dialog's own result stands. For example, calling accept() and returning 0 gives Accepted.
    // Otherwise done() closes it with the returned code.
    if (dialog.isVisible())
        dialog.done(answer);
    // The title is read again because set-up on showing, or the script, may have changed it.
    record.title = dialog.windowTitle();
    record.result = dialog.result();
    dialogs.push_back(record);
    return record.result;
}

QAction* CUiHooksTestScope::RunPopupMenu(QMenu& menu, const QPoint& globalPosition)
{
    // The menu is never really shown, so aboutToShow is emitted by hand. Slots that fill or enable
    // actions then run before the texts are recorded and before the script looks at the menu.
    emit menu.aboutToShow();
    MenuRecord record;
    record.position = globalPosition;
    for (const QAction* action : menu.actions())
        record.actions.push_back(action->isSeparator() ? QString() : QString(action->text()).remove(QLatin1Char('&')));
    MenuScript script;
    QAction* chosen = nullptr;
    if (!TakeNext(m_menuScripts, script))
        ADD_FAILURE() << "unexpected popup menu with " << record.actions.join(QLatin1String(", ")).toStdString();
    else
        chosen = script(menu);
    emit menu.aboutToHide();
    // A disabled action chosen by the script fails the test and is treated as no choice: it is
    // neither triggered nor returned.
    if (chosen && !chosen->isEnabled())
    {
        ADD_FAILURE() << "the scripted action " << chosen->text().toStdString() << " is disabled";
        chosen = nullptr;
    }
    if (chosen)
    {
        record.chosen = QString(chosen->text()).remove(QLatin1Char('&'));
        // trigger() emits the action's triggered signal, so the code under test reacts as it would
        // to a click; the action is also returned to the caller.
        chosen->trigger();
    }
    menus.push_back(record);
    return chosen;
}

CUiFileDialogResult CUiHooksTestScope::RunFileDialog(const CUiFileDialogCall& call)
{
    fileDialogs.push_back(call);
    FileDialogScript script;
    if (!TakeNext(m_fileScripts, script))
    {
        ADD_FAILURE() << "unexpected file dialog \"" << call.caption.toStdString() << "\"";
        // An unexpected file dialog answers with a default-constructed result.
        return {};
    }
    return script(call);
}

QString CUiHooksTestScope::BrowseFolder(const CUiFolderCall& call)
{
    folderBrowsers.push_back(call);
    QString folder;
    // With no scripted answer the folder stays empty, which callers take as a cancel.
    if (!TakeNext(m_folderAnswers, folder))
        ADD_FAILURE() << "unexpected folder browser \"" << call.caption.toStdString() << "\"";
    return folder;
}

bool CUiHooksTestScope::OpenUrl(const QString& address)
{
    urls.push_back(address);
    // This is true unless SetOpenUrlResult has changed it.
    return m_openUrlResult;
}

void CUiHooksTestScope::Beep()
{
    ++beeps;
}

void SaveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    // Without the variable, no folder is made and nothing is written.
    if (folder.isEmpty())
        return;
    // mkpath also creates missing parent folders; the file is <name>.png inside the folder.
    QDir().mkpath(folder);
    QCoreApplication::processEvents();  // pending layout and paint requests
    // grab() renders the widget into a pixmap, and save() picks the PNG format from the suffix.
    widget.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void SaveTestImage(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // The image is saved as given; there is no widget, so no events are processed first.
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace tarnel_test
