/*
 * Routes each modal interaction through Handler(), which picks the handler installed by
 * InstallHandler or, while none is, the platform's own, which answers with Qt's message box, file
 * dialog, menus and desktop services. MessageBox wraps the handler's call: a box that is answered
 * clears any kept untold box, and a box whose showing throws is kept in a static slot when it is
 * an OK-only notice with text, then the exception goes on. TakeUntoldMessageBox later hands that
 * kept box over once and empties the slot. FilterExtension reads the single extension from a Qt
 * filter line for save dialogs.
 */
#include "controls/UiHooks.h"

#include "controls/WindowTitleWidth.h"

#include <utility>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPoint>
#include <QUrl>

namespace
{

class CPlatformUiHandler final : public CUiHandler
{
public:
    QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) override
    {
        QMessageBox box(call.icon, call.caption, QString(), call.buttons, call.parent);
        // The texts are the program's and the user's own words (station
        // names, entries of their files): shown as written, never as markup.
        // Set before the text, which decides the label's wrapping.
        box.setTextFormat(Qt::PlainText);
        box.setText(call.text);
        if (call.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(call.defaultButton);
        box.exec();
        // A box closed without a button press gives whatever clickedButton reports, mapped to its
        // standard button.
        const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
        return pressed;
    }

    int RunDialog(QDialog& dialog) override { return dialog.exec(); }

    QAction* RunPopupMenu(QMenu& menu, const QPoint& globalPosition) override { return menu.exec(globalPosition); }

    CUiFileDialogResult RunFileDialog(const CUiFileDialogCall& call) override
    {
        QFileDialog dialog(call.parent, call.caption, call.directory);
        switch (call.mode)
        {
        case CUiFileDialogCall::Mode::OpenFile:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
            break;
        case CUiFileDialogCall::Mode::OpenFiles:
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFiles);
            break;
        case CUiFileDialogCall::Mode::Save:
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            break;
        }
        if (!call.nameFilters.isEmpty())
        {
            dialog.setNameFilters(call.nameFilters);
            if (!call.selectedFilter.isEmpty())
                dialog.selectNameFilter(call.selectedFilter);
        }
        if (!call.fileName.isEmpty())
            dialog.selectFile(call.fileName);
        // The default suffix follows the filter selected at the start and then each filter the
        // user picks; "TARNEL project (*.txml)" gives "txml", while "*" gives an empty suffix, so
        // nothing is added.
        if (call.extensionFromFilter && call.mode == CUiFileDialogCall::Mode::Save)
        {
            const auto useFilter = [&dialog](const QString& filter) {
                dialog.setDefaultSuffix(CUiHooks::FilterExtension(filter));
            };
            useFilter(dialog.selectedNameFilter());
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
        }
        CUiFileDialogResult result;
        // Files are filled only on acceptance, but the selected filter is reported even when the
        // user cancels.
        result.accepted = dialog.exec() == QDialog::Accepted;
        if (result.accepted)
            result.files = dialog.selectedFiles();
        result.selectedFilter = dialog.selectedNameFilter();
        return result;
    }

    QString BrowseFolder(const CUiFolderCall& call) override
    {
        QFileDialog dialog(call.parent, call.caption, call.directory);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        // Empty both on cancel and on an accepted dialog that selected nothing, so callers test
        // the string alone.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().front();
    }

    bool OpenUrl(const QString& address) override
    {
        // Tolerant mode lets an address with loose characters (spaces, unescaped symbols) still be
        // parsed.
        return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    }

    void Beep() override { QApplication::beep(); }
};

// One static pointer, null while no handler is installed; returned by reference so InstallHandler
// can write to it.
CUiHandler*& InstalledHandler()
{
    static CUiHandler* handler = nullptr;
    return handler;
}

CUiHandler& Handler()
{
    CUiHandler* handler = InstalledHandler();
    // A null slot falls back to the platform handler, so every hook always has a handler to answer
    // it.
    return handler ? *handler : CUiHooks::PlatformHandler();
}

}  // namespace

QMessageBox::StandardButton CUiHooks::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                                 QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    CUiMessageBoxCall call;
    call.parent = parent;
    call.text = text;
    call.caption = caption;
    call.icon = icon;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    return MessageBox(call);
}

namespace
{

// The untold box, kept while its text is not empty: a copy of the call
// shares the caller's texts (no allocation).
CUiMessageBoxCall& UntoldMessageBox() noexcept
{
    static CUiMessageBoxCall box;
    return box;
}

}  // namespace

QMessageBox::StandardButton CUiHooks::MessageBox(const CUiMessageBoxCall& call)
{
    try
    {
        const QMessageBox::StandardButton answer = Handler().MessageBox(call);
        // Only reached when the handler returned, so a notice kept by an earlier failed box is
        // dropped once a later box is shown.
        ForgetUntoldMessageBox();
        return answer;
    }
    catch (...)
    {
        // A question cannot be answered later; a notice can be told.
        if (call.buttons == QMessageBox::Ok && !call.text.isEmpty())
        {
            CUiMessageBoxCall& untold = UntoldMessageBox();
            untold = call;
            // The kept box loses its parent and default button, so it is shown later without a
            // parent window.
            untold.parent = nullptr;
            untold.defaultButton = QMessageBox::NoButton;
        }
        throw;
    }
}

bool CUiHooks::TakeUntoldMessageBox(CUiMessageBoxCall& call) noexcept
{
    CUiMessageBoxCall& untold = UntoldMessageBox();
    if (untold.text.isEmpty())
        return false;
    // The exchange leaves a default call with empty text in the slot, so a second take returns
    // false.
    call = std::exchange(untold, CUiMessageBoxCall());
    return true;
}

void CUiHooks::ForgetUntoldMessageBox() noexcept
{
    UntoldMessageBox() = CUiMessageBoxCall();
}

int CUiHooks::RunDialog(QDialog& dialog)
{
    // The window manager's title bar shows the dialog's whole title.
    FitWidthToTitle(dialog);
    // The width is fitted before the handler runs, so a test's handler receives the same widened
    // dialog.
    return Handler().RunDialog(dialog);
}

QAction* CUiHooks::RunPopupMenu(QMenu& menu, const QPoint& globalPosition)
{
    return Handler().RunPopupMenu(menu, globalPosition);
}

CUiFileDialogResult CUiHooks::RunFileDialog(const CUiFileDialogCall& call)
{
    return Handler().RunFileDialog(call);
}

QString CUiHooks::BrowseFolder(const CUiFolderCall& call)
{
    return Handler().BrowseFolder(call);
}

bool CUiHooks::OpenUrl(const QString& address)
{
    return Handler().OpenUrl(address);
}

void CUiHooks::Beep()
{
    Handler().Beep();
}

QString CUiHooks::FilterExtension(const QString& filterLine)
{
    // Worked case: "TARNEL project (*.txml)" has "(" at 15 and ")" at 22, so mid(16, 6) gives
    // "*.txml" and then "txml"; "*.tar.gz", "*.*" and "*.a *.b" all give empty.
    const qsizetype open = filterLine.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filterLine.lastIndexOf(QLatin1Char(')'));
    // Also empty when a ")" comes only before the last "(", as in "a) (b".
    if (open < 0 || close < open)
        return {};
    const QString patterns = filterLine.mid(open + 1, close - open - 1).trimmed();
    if (patterns.contains(QLatin1Char(' ')) || !patterns.startsWith(QLatin1String("*.")))
        return {};
    const QString extension = patterns.mid(2);
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ||
        extension.contains(QLatin1Char('.')))
        return {};
    return extension;
}

CUiHandler* CUiHooks::InstallHandler(CUiHandler* handler)
{
    // The previous handler is returned so the caller can put it back when its scope ends.
    CUiHandler* previous = InstalledHandler();
    InstalledHandler() = handler;
    return previous;
}

CUiHandler& CUiHooks::PlatformHandler()
{
    // Made on first use and kept for the rest of the run; the same instance is the fallback in
    // Handler().
    static CPlatformUiHandler platform;
    return platform;
}
