// The main of every test program of the Qt areas: one application object for
// the whole run, the program's own (with its net below the event handlers
// and the thread pool's threads kept), offscreen unless the environment names
// a platform, and UI hooks that fail the test instead of opening a window
// when no scope of scripted answers is active.

#include "controls/GlobalPoolThreads.h"
#include "controls/TarnelApplication.h"
#include "controls/UiHooks.h"
#include "qtsupport/ThreadStartFailure.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

namespace
{

class CUnscriptedUiHandler final : public CUiHandler
{
public:
    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        ADD_FAILURE() << "message box outside a scripted scope: " << call.text.toStdString();
        return QMessageBox::Cancel;
    }
    int RunDialog(QDialog&) override
    {
        ADD_FAILURE() << "modal dialog outside a scripted scope";
        return 0;
    }
    QAction* RunPopupMenu(QMenu&, const QPoint&) override
    {
        ADD_FAILURE() << "popup menu outside a scripted scope";
        return nullptr;
    }
    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall&) override
    {
        ADD_FAILURE() << "file dialog outside a scripted scope";
        return {};
    }
    QString BrowseFolder(const CUiFolderCall&) override
    {
        ADD_FAILURE() << "folder browser outside a scripted scope";
        return {};
    }
    bool OpenUrl(const QString& address) override
    {
        ADD_FAILURE() << "address opened outside a scripted scope: " << address.toStdString();
        return false;
    }
    void Beep() override {}
};

// The offscreen platform warns of every top-level window it cannot size by
// hints, and of a missing runtime folder; that noise hides real warnings.
QtMessageHandler g_defaultMessageHandler = nullptr;

void FilterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_defaultMessageHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    g_defaultMessageHandler = qInstallMessageHandler(FilterMessages);
    // A test that starts this program again may have every thread refused
    // through the start of the application object, for so many ms.
    if (const char* refuse = std::getenv(tarnel_test::kRefuseThreadsAtStartVariable))
    {
        const std::string_view text(refuse);
        int ms = 0;
        std::from_chars(text.data(), text.data() + text.size(), ms);
        tarnel_test::RefuseThreadsFor(std::chrono::milliseconds(ms));
    }
    // Or only the threads Qt starts, the program's own starting.
    if (const char* refuse = std::getenv(tarnel_test::kRefuseQtThreadsAtStartVariable))
    {
        const std::string_view text(refuse);
        int ms = 0;
        std::from_chars(text.data(), text.data() + text.size(), ms);
        tarnel_test::RefuseQtThreadsFor(std::chrono::milliseconds(ms));
    }
    CTarnelApplication application(argc, argv);
    CUnscriptedUiHandler unscripted;
    CUiHooks::InstallHandler(&unscripted);
    const int result = RUN_ALL_TESTS();
    CUiHooks::InstallHandler(nullptr);
    return CGlobalPoolThreads::EndProcess(result);
}
