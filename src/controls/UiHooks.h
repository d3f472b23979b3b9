#pragma once

// The one road of every modal interaction of the program: message boxes,
// modal dialogs, popup menus, file and folder dialogs, opening addresses in
// the browser and the beep. The program answers them with Qt's own dialogs;
// a test installs a handler that answers from its script instead, so that no
// test ever waits on a window.

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

// A message box as asked for. Its text is shown as plain text, character
// for character.
struct CUiMessageBoxCall
{
    QWidget* parent = nullptr;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// A file dialog as asked for.
struct CUiFileDialogCall
{
    enum class Mode
    {
        OpenFile,   // one existing file
        OpenFiles,  // one or more existing files
        Save,       // any name; an existing file is confirmed before it is chosen
    };

    QWidget* parent = nullptr;
    QString caption;
    Mode mode = Mode::OpenFile;
    QString directory;         // the folder shown first; empty for the default
    QString fileName;          // the name offered; empty for none
    QStringList nameFilters;   // Qt filter lines, "PDF (*.pdf)"; empty for none
    QString selectedFilter;    // one of nameFilters, or empty for the first
    // Save dialogs: a name chosen without an extension gets the one extension
    // of the selected filter line (none for "*" or several patterns), before
    // an existing file is confirmed.
    bool extensionFromFilter = false;
};

// A file dialog's answer: the chosen files as full paths (none when the user
// cancelled) and the filter line selected when the dialog closed.
struct CUiFileDialogResult
{
    bool accepted = false;
    QStringList files;
    QString selectedFilter;
};

// A folder browser as asked for.
struct CUiFolderCall
{
    QWidget* parent = nullptr;
    QString caption;
    QString directory;  // the folder shown first
};

// Who answers the hooks: the platform, or a test's script.
class CUiHandler
{
public:
    virtual ~CUiHandler() = default;

    virtual QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call) = 0;
    // Runs an initialised dialog modally and returns its result code.
    virtual int RunDialog(QDialog& dialog) = 0;
    // Shows the menu at the global position; the chosen action (already
    // triggered) or null.
    virtual QAction* RunPopupMenu(QMenu& menu, const QPoint& globalPosition) = 0;
    virtual CUiFileDialogResult RunFileDialog(const CUiFileDialogCall& call) = 0;
    // The chosen folder; empty when the user cancelled.
    virtual QString BrowseFolder(const CUiFolderCall& call) = 0;
    // Opens the address with the desktop's default program; false on failure.
    virtual bool OpenUrl(const QString& address) = 0;
    virtual void Beep() = 0;
};

class CUiHooks
{
public:
    // The message box with the icon and buttons; the button pressed
    // (the escape answer when the box is closed otherwise).
    static QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text, const QString& caption,
                                                  QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton MessageBox(const CUiMessageBoxCall& call);

    // A box with only OK whose making threw (memory running out) is kept,
    // without allocating, so that the failure it leads to is told in the
    // box's own words rather than a general one (CCommandGuard and the
    // application's net take it). A box shown since, or a new command,
    // forgets it. True when one was kept; its parent is not kept.
    static bool TakeUntoldMessageBox(CUiMessageBoxCall& call) noexcept;
    static void ForgetUntoldMessageBox() noexcept;

    // QDialog::exec for a dialog that has been built and initialised; its
    // result code (QDialog::Accepted, QDialog::Rejected or the done() value).
    // The dialog is first made wide enough for its whole title
    // (FitWidthToTitle).
    static int RunDialog(QDialog& dialog);

    // QMenu::exec at a global position: the chosen action, or null.
    static QAction* RunPopupMenu(QMenu& menu, const QPoint& globalPosition);

    static CUiFileDialogResult RunFileDialog(const CUiFileDialogCall& call);
    static QString BrowseFolder(const CUiFolderCall& call);

    static bool OpenUrl(const QString& address);
    static void Beep();

    // The one extension a Qt filter line names: "txml" for
    // "TARNEL project (*.txml)"; empty for "*", several patterns or no
    // bracketed part.
    static QString FilterExtension(const QString& filterLine);

    // Installs a handler (null: the platform's) and returns the one it
    // replaces. Tests use their scope object rather than this.
    static CUiHandler* InstallHandler(CUiHandler* handler);
    // The platform's handler, for a script that passes a call through.
    static CUiHandler& PlatformHandler();
};
