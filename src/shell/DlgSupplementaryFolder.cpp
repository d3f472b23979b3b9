/*
 * Builds and runs the "Additional pooling data" dialog: an explanation, a check box that enables a
 * read-only folder edit and its Browse button, a warning row, and OK and Cancel. Only accept
 * commits the box and the edit text to m_useFolder and m_folder, and it closes the dialog only
 * when ValidateFolder passes, so a failed OK leaves the dialog open with the warning shown.
 * ValidateFolder reads m_useFolder, which only accept sets, so before the first OK it checks
 * nothing and hides the warning. RunSupplementaryFolderDialog copies the committed values out only
 * for an accepted dialog.
 */
#include "shell/DlgSupplementaryFolder.h"

#include "controls/UiHooks.h"
#include "controls/WizBrowseDirectory.h"
#include "pooling/StationPool.h"
#include "project/FrameState.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{

const char* const kExplanation =
    "The supplementary data folder set for the project is not present on this machine or contains no station "
    "files, you may set an alternative folder or choose to continue without.";
const char* const kBrowsePrompt = "Select the directory to load supplementary station data from";

}  // namespace

CDlgSupplementaryFolder::CDlgSupplementaryFolder(const CExtString& projectFolder, CFrameState& frame,
                                                 QWidget* parent)
    : QDialog(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("supplementaryFolder"));
    setWindowTitle(QStringLiteral("Additional pooling data"));

    auto* explanation = new QLabel(QString::fromUtf8(kExplanation), this);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setWordWrap(true);

    m_use = new QCheckBox(QStringLiteral("Use additional pooling data for this project?"), this);
    m_use->setObjectName(QStringLiteral("useFolder"));
    m_folderEdit = new QLineEdit(this);
    m_folderEdit->setObjectName(QStringLiteral("folder"));
    m_folderEdit->setReadOnly(true);
    // Wide enough for about 48 average characters of a path in the dialog's own font.
    m_folderEdit->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    m_browse = new QPushButton(QStringLiteral("Browse"), this);
    m_browse->setObjectName(QStringLiteral("browse"));
    // Without this, Browse would become the default button while it has focus, and Enter would
    // browse instead of pressing OK.
    m_browse->setAutoDefault(false);

    m_warningPicture = new QLabel(this);
    m_warningPicture->setObjectName(QStringLiteral("warningPicture"));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_warningPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    // Starts as "Invalid path"; ValidateFolder only ever changes it to "No stations found", never
    // back.
    m_warningText = new QLabel(QString::fromUtf8(kInvalidPath), this);
    m_warningText->setObjectName(QStringLiteral("warningText"));
    m_warningText->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The dialog keeps its shape whether the warning shows or not.
    for (QWidget* warning : {static_cast<QWidget*>(m_warningPicture), static_cast<QWidget*>(m_warningText)})
    {
        QSizePolicy policy = warning->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        warning->setSizePolicy(policy);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    // OK goes through this class's accept, which validates first; Cancel goes straight to
    // QDialog::reject and leaves m_folder and m_useFolder as they were.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgSupplementaryFolder::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_use, &QCheckBox::toggled, this, &CDlgSupplementaryFolder::OnUseToggled);
    connect(m_browse, &QPushButton::clicked, this, &CDlgSupplementaryFolder::OnBrowse);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderEdit, 1);
    folderRow->addWidget(m_browse);
    auto* warningRow = new QHBoxLayout;
    warningRow->addWidget(m_warningPicture);
    warningRow->addWidget(m_warningText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addSpacing(6);
    layout->addWidget(m_use);
    layout->addLayout(folderRow);
    layout->addLayout(warningRow);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // Only the edit shows the project's folder; m_folder stays empty until Browse or OK fills it.
    m_folderEdit->setText(QString::fromStdString(projectFolder));
    // The toggled signal fires only on a change, so the disabled state that matches the unchecked
    // box must be set by hand.
    OnUseToggled(false);
    // With m_useFolder still false this always passes and so hides the warning.
    ValidateFolder();
}

void CDlgSupplementaryFolder::OnUseToggled(bool checked)
{
    // Only enables or disables the controls; the use flag is taken from the box when OK is
    // pressed.
    m_folderEdit->setEnabled(checked);
    m_browse->setEnabled(checked);
}

void CDlgSupplementaryFolder::OnBrowse()
{
    const CExtString chosen =
        CWizBrowseDirectory().GetDirectory(this, kBrowsePrompt, m_frame.GetLastSupplementaryDirectory());
    // A cancelled browser returns an empty folder and leaves the edit, m_folder and the remembered
    // directory unchanged.
    if (chosen.empty())
        return;
    m_folder = chosen;
    // Kept in the frame state, so the next Browse, in this or a later dialog, starts here.
    m_frame.SetLastSupplementaryDir(m_folder);
    m_folderEdit->setText(QString::fromStdString(chosen));
    ValidateFolder();
}

bool CDlgSupplementaryFolder::ValidateFolder()
{
    bool ok = true;
    if (m_useFolder)
    {
        const int count = CStationPool::CountStationFiles(m_folder);
        // An empty path or one that is not an existing directory fails with whatever warning text
        // is current.
        if (m_folder.empty() || !QFileInfo(QString::fromStdString(m_folder)).isDir())
            ok = false;
        // Only an existing directory with no station files, e.g. an empty folder (count 0),
        // switches the text.
        if (ok && count < 1)
        {
            m_warningText->setText(QString::fromUtf8(kNoStationsFound));
            ok = false;
        }
    }
    if (ok)
        HideWarning();
    else
        ShowWarning();
    return ok;
}

void CDlgSupplementaryFolder::ShowWarning()
{
    m_warningText->setVisible(true);
    m_warningPicture->setVisible(true);
}

void CDlgSupplementaryFolder::HideWarning()
{
    m_warningText->setVisible(false);
    m_warningPicture->setVisible(false);
}

void CDlgSupplementaryFolder::accept()
{
    // The edit holds either the project's folder or the last folder chosen with Browse.
    m_useFolder = m_use->isChecked();
    m_folder = m_folderEdit->text().toStdString();
    if (ValidateFolder())
        QDialog::accept();
}

bool RunSupplementaryFolderDialog(bool& useFolder, CExtString& folder, CFrameState& frame, QWidget* parent)
{
    CDlgSupplementaryFolder dialog(folder, frame, parent);
    // Any result other than Accepted returns false before either argument is touched.
    if (CUiHooks::RunDialog(dialog) != QDialog::Accepted)
        return false;
    useFolder = dialog.GetUseFolder();
    folder = dialog.GetFolderSettings();
    return true;
}
