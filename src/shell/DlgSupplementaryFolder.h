#pragma once

// "Additional pooling data": lets the user choose again the folder of
// supplementary pooling stations of a project whose folder is missing or
// holds no station files, or go on without supplementary data. An invalid
// choice never leaves the dialog with OK; Cancel leaves the caller's values
// as they were.

#include "text/ExtString.h"

#include <QDialog>

class CFrameState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CDlgSupplementaryFolder : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char* kInvalidPath = "Invalid path";
    static constexpr const char* kNoStationsFound = "No stations found";

    // The edit shows the project's folder; the box starts unchecked. Browse
    // starts in, and updates, the frame state's last supplementary folder.
    CDlgSupplementaryFolder(const CExtString& projectFolder, CFrameState& frame, QWidget* parent = nullptr);

    // The folder and the use flag as OK took them (empty and false before).
    CExtString& GetFolderSettings() { return m_folder; }
    bool GetUseFolder() const { return m_useFolder; }

    // With the use flag set: false for an empty or missing folder, and for a
    // folder without station files, when the warning text becomes "No
    // stations found" (and stays so for the rest of the run). Shows the
    // warning on failure and hides it otherwise.
    bool ValidateFolder();
    void ShowWarning();
    void HideWarning();

    void accept() override;

private:
    void OnUseToggled(bool checked);
    void OnBrowse();

    CFrameState& m_frame;
    CExtString m_folder;
    bool m_useFolder = false;
    QCheckBox* m_use;
    QLineEdit* m_folderEdit;
    QPushButton* m_browse;
    QLabel* m_warningText;
    QLabel* m_warningPicture;
};

// Runs the dialog modally from the project's folder. On OK stores the chosen
// use flag and folder into the arguments and returns true; on Cancel returns
// false with the arguments unchanged.
bool RunSupplementaryFolderDialog(bool& useFolder, CExtString& folder, CFrameState& frame, QWidget* parent);
