/*
 * Shows the registry of Peak Flow Datasets held by the frame state in a read-only grid, with
 * buttons to add a folder, remove the selected row and make it the default. Each handler changes
 * the registry first, then calls UpdateStatus and FillDatasetGrid, which rebuild the alert and the
 * grid from the registry. Apart from the selected row, the grid holds no state of its own. An
 * alert shows when the registry is empty or has no default, and Done stays disabled while it does.
 * Making a default also clears the station pool and retargets the open project, unless that
 * project already has pooling groups.
 */
#include "shell/DlgPeakFlowsRegistry.h"

#include "controls/Addresses.h"
#include "controls/SpreadGrid.h"
#include "controls/UiHooks.h"
#include "controls/WizBrowseDirectory.h"
#include "pooling/StationPool.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/IMessageService.h"
#include "project/PeakFlowsRegistry.h"
#include "shell/WaitScope.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <optional>

namespace
{

// The grid keeps at least this many rows, so that it looks like a table
// with room to spare rather than a short list.
constexpr int kMinimumGridRows = 10;

constexpr int kMethodYear2008 = 2008;
constexpr int kMethodYear2025 = 2025;

const char* const kNoDatasetAlert =
    "TARNEL needs a copy of the NRFA Peak Flow Dataset, please download this using the link above and register "
    "here.\nPlease see the user guide for more information";
const char* const kNoDefaultAlert = "Please set the default Peak Flow Dataset to use for new projects.";
const char* const kAddPrompt =
    "Select the directory where the Peak Flow Dataset is located.\nThis is the folder that contains the "
    "manifest.xml file.";
const char* const kProjectHasGroups =
    "The current project already has a pooling group, changes to the default Peak Flow Dataset will only take "
    "effect for new projects.";

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

CDlgPeakFlowsRegistry::CDlgPeakFlowsRegistry(CFrameState& frame, QWidget* parent)
    : QDialog(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("peakFlowsRegistry"));
    setWindowTitle(QStringLiteral("Peak Flow Dataset registry"));

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QStringLiteral("datasetGrid"));
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetColumnCount(4);
    sheet.SetRowCount(kMinimumGridRows);
    // Row 0 holds the headers and data start at row 1. The loop indexes headers and widths by
    // column - 1, so the column constants must run from 1 to 4 in this order.
    const char* const headers[] = {"Release date", "Name", "Path", "Default"};
    const double widths[] = {12.0, 24.0, 52.0, 8.0};
    for (int column = kColumnReleaseDate; column <= kColumnDefault; ++column)
    {
        sheet.SetText(column, 0, headers[column - 1]);
        sheet.SetColumnWidth(column, widths[column - 1]);
    }
    sheet.SetVisibleRows(kMinimumGridRows);
    m_grid->SetReadOnly(true);
    // One whole row selected at a time; the active row is the current row.
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The folder takes the room the other columns leave.
    m_grid->horizontalHeader()->setSectionResizeMode(kColumnPath - 1, QHeaderView::Stretch);

    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">Download the latest NRFA Peak Flow Dataset</a>")
                                .arg(QString::fromUtf8(Addresses::kPeakFlowDatasetPage)),
                            this);
    link->setObjectName(QStringLiteral("downloadLink"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external opening off, activation reaches only OnDownloadLink, which passes the page to
    // CUiHooks::OpenUrl.
    link->setOpenExternalLinks(false);
    connect(link, &QLabel::linkActivated, this, [this] { OnDownloadLink(); });

    m_alertSign = new QLabel(this);
    m_alertSign->setObjectName(QStringLiteral("alertSign"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_alertSign->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
    m_alertSign->setAlignment(Qt::AlignTop);
    m_alertText = new QLabel(this);
    m_alertText->setObjectName(QStringLiteral("alertText"));
    m_alertText->setWordWrap(true);
    m_alertText->setTextFormat(Qt::PlainText);
    m_alertText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // At least two lines tall, the height of the first alert with its line break.
    m_alertText->setMinimumHeight(2 * m_alertText->fontMetrics().lineSpacing());
    // The dialog keeps its shape whether the alert shows or not.
    for (QWidget* alert : {static_cast<QWidget*>(m_alertSign), static_cast<QWidget*>(m_alertText)})
    {
        QSizePolicy policy = alert->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        alert->setSizePolicy(policy);
    }

    auto* add = new QPushButton(QStringLiteral("Add"), this);
    add->setObjectName(QStringLiteral("add"));
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("remove"));
    auto* makeDefault = new QPushButton(QStringLiteral("Make default"), this);
    makeDefault->setObjectName(QStringLiteral("makeDefault"));
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setObjectName(QStringLiteral("done"));
    m_done->setDefault(true);
    for (QPushButton* button : {add, m_remove, makeDefault})
        button->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &CDlgPeakFlowsRegistry::OnAdd);
    connect(m_remove, &QPushButton::clicked, this, &CDlgPeakFlowsRegistry::OnRemove);
    connect(makeDefault, &QPushButton::clicked, this, &CDlgPeakFlowsRegistry::OnMakeDefault);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(m_remove);
    buttons->addWidget(makeDefault);
    buttons->addStretch(1);
    buttons->addWidget(m_done);

    auto* top = new QHBoxLayout;
    top->addWidget(m_grid, 1);
    top->addLayout(buttons);

    auto* alert = new QHBoxLayout;
    alert->addWidget(m_alertSign);
    alert->addWidget(m_alertText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(link);
    layout->addLayout(top, 1);
    layout->addLayout(alert);

    // Wide enough for every column, whatever share of the screen a first
    // showing would allow.
    resize(sizeHint());

    // The alert and grid start from the registry as it stands, and the Add browser starts at the
    // default dataset's folder when there is one.
    UpdateStatus();
    FillDatasetGrid();
    if (const CPeakFlowsDataset* dataset = Registry().GetDefaultDataset())
        m_lastFolder = dataset->GetFolder();
}

CPeakFlowsRegistry& CDlgPeakFlowsRegistry::Registry() const
{
    return m_frame.GetPeakFlowsRegistry();
}

void CDlgPeakFlowsRegistry::UpdateStatus()
{
    const CPeakFlowsRegistry& registry = Registry();
    // An empty registry shows the download alert and disables both Done and Remove. Datasets
    // without a default show the default alert, enable Remove and keep Done disabled. Otherwise no
    // alert shows and both buttons are enabled.
    const bool empty = registry.GetDatasets().empty();
    const char* alert = nullptr;
    if (empty)
        alert = kNoDatasetAlert;
    else if (registry.GetDefaultDataset() == nullptr)
        alert = kNoDefaultAlert;
    m_alertText->setText(alert ? QString::fromUtf8(alert) : QString());
    m_alertText->setVisible(alert != nullptr);
    m_alertSign->setVisible(alert != nullptr);
    m_done->setEnabled(alert == nullptr);
    m_remove->setEnabled(!empty);
}

void CDlgPeakFlowsRegistry::FillDatasetGrid()
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    const std::vector<CPeakFlowsDataset> datasets = Registry().GetDatasets();
    // Redraw stays off while every cell is rewritten, so the grid repaints once.
    sheet.SetRedraw(false);
    // Three datasets give 10 rows, 7 of them blank, and fourteen datasets give 14 rows.
    sheet.SetRowCount(std::max(kMinimumGridRows, static_cast<int>(datasets.size())));
    const CGridRange everything = CGridRange::All();
    // Every cell is cleared, locked and recoloured before the rows are written, so a shorter list
    // leaves no old rows behind.
    sheet.ClearTexts(everything);
    sheet.SetLocked(everything, true);
    sheet.SetBackColour(everything, CGridSheetModel::kDefaultBackColour);
    sheet.SetTextColour(everything, CGridSheetModel::kDefaultTextColour);
    int row = 1;
    for (const CPeakFlowsDataset& dataset : datasets)
    {
        sheet.SetText(kColumnReleaseDate, row, dataset.GetReleaseDate());
        sheet.SetText(kColumnName, row, dataset.GetName());
        sheet.SetText(kColumnPath, row, dataset.GetFolder());
        sheet.SetText(kColumnDefault, row, dataset.IsDefault() ? "Yes" : "");
        ++row;
    }
    sheet.SetRedraw(true);
}

CExtString CDlgPeakFlowsRegistry::SelectedName() const
{
    const int row = m_grid->GetActiveRow();
    // A blank filler row yields an empty name, which the callers treat the same as no selection.
    if (row < 1 || row > m_grid->GetSheet().GetRowCount())
        return {};
    return GetGridCellText(*m_grid, row, kColumnName);
}

void CDlgPeakFlowsRegistry::ShowWarning(const QString& text)
{
    CUiHooks::MessageBox(this, text, QString::fromUtf8(CIMessageService::kCaption), QMessageBox::Warning,
                         QMessageBox::Ok);
}

void CDlgPeakFlowsRegistry::OnAdd()
{
    // An empty folder ends the command with nothing changed. Any other folder becomes the next
    // browse's starting folder, even if it proves invalid below.
    const CExtString folder = CWizBrowseDirectory().GetDirectory(this, kAddPrompt, m_lastFolder);
    if (folder.empty())
        return;
    m_lastFolder = folder;
    CPeakFlowsDataset dataset;
    dataset.SetFolder(folder);
    // The messages below appear while the notice is still up; it closes as
    // the command ends, whichever way.
    std::optional<CWaitScope> wait(std::in_place, HostWaitNotice::DatasetVerification, this);
    // An unreadable manifest is reported by its first problem, or by a message naming the folder
    // when no problem was recorded.
    if (!dataset.ReadManifest())
    {
        const CExtStringArray problems = dataset.GetProblems();
        ShowWarning(problems.empty()
                        ? FromUtf8(fmt::format("Unable to find a valid Peak Flow Dataset at {}", folder))
                        : FromUtf8(problems.front()));
        return;
    }
    // A readable manifest must also verify; its load errors are reported together and nothing is
    // added.
    if (!dataset.Verify())
    {
        ShowWarning(FromUtf8(dataset.FormatLoadErrors()));
        return;
    }
    CPeakFlowsRegistry& registry = Registry();
    // With no default yet, the added dataset becomes the default.
    if (registry.GetDefaultDataset() == nullptr)
        dataset.SetDefault(true);
    // A dataset the registry already holds is refused by name, and the registry is unchanged.
    if (registry.Contains(dataset))
    {
        ShowWarning(FromUtf8(fmt::format("Peak Flow Dataset '{}' already present in the registry", dataset.GetName())));
        return;
    }
    registry.AddDataset(dataset);
    // On success the notice closes here, before the refresh.
    wait.reset();
    UpdateStatus();
    FillDatasetGrid();
}

void CDlgPeakFlowsRegistry::OnRemove()
{
    const CExtString name = SelectedName();
    // No selected row, or a blank one, does nothing.
    if (name.empty())
        return;
    const QMessageBox::StandardButton answer = CUiHooks::MessageBox(
        this, FromUtf8(fmt::format("Are you sure you want to remove '{}' from the registry?", name)),
        QStringLiteral("Remove Dataset"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    CPeakFlowsRegistry& registry = Registry();
    // A failed removal is reported, but EnsureDefault and the refresh still run.
    if (!registry.RemoveDataset(name))
        ShowWarning(FromUtf8(fmt::format("Failed to remove Peak Flow Dataset '{}'", name)));
    registry.EnsureDefault();
    UpdateStatus();
    FillDatasetGrid();
}

void CDlgPeakFlowsRegistry::OnMakeDefault()
{
    const CExtString name = SelectedName();
    if (name.empty())
        return;
    CPeakFlowsRegistry& registry = Registry();
    CDocTarnelQOV* project = m_frame.GetProject();
    const CPeakFlowsDataset* previous = registry.GetDefaultDataset();
    // The previous default is kept by name, so it can be passed back to SetDefault if the change
    // fails.
    const std::optional<CExtString> previousName =
        previous ? std::optional<CExtString>(previous->GetName()) : std::nullopt;

    bool succeeded = registry.SetDefault(name);
    CPeakFlowsDataset* chosen = registry.GetDefaultDataset();
    // On success, chosen is the dataset the registry now reports as default. An unverified one is
    // verified under the wait notice, which closes before any warning.
    if (succeeded && chosen && !chosen->IsVerified())
    {
        bool verified = false;
        {
            CWaitScope wait(HostWaitNotice::DatasetVerification, this);
            verified = chosen->Verify();
        }
        if (!verified)
        {
            ShowWarning(FromUtf8(chosen->FormatLoadErrors()));
            // A dataset that fails to verify loses the flag. The previous default, if any, is
            // restored below; with none, the registry is left without a default and UpdateStatus
            // shows the alert.
            chosen->SetDefault(false);
            succeeded = false;
        }
    }
    if (!succeeded)
    {
        // The registry keeps the default it had; the open project and the
        // station pool are left alone.
        if (previousName)
            registry.SetDefault(*previousName);
        ShowWarning(FromUtf8(fmt::format("Failed set default Peak Flow Dataset '{}'", name)));
    }
    else if (project && project->GetPoolingGroupCount() > 0)
    {
        // A project with pooling groups keeps its dataset, and only the registry's default
        // changes.
        ShowWarning(QString::fromUtf8(kProjectHasGroups));
    }
    else
    {
        // The station pool is cleared, and an open project takes the new dataset and the method
        // year chosen by whether that dataset reports a version mismatch.
        m_frame.GetStationPool().ClearStationPool();
        if (project && chosen)
        {
            project->SetPeakFlowsDataset(*chosen);
            project->SetMethodYear(chosen->IsVersionMismatch() ? kMethodYear2025 : kMethodYear2008);
        }
    }
    // Every path ends by rebuilding the alert and the grid from the registry.
    UpdateStatus();
    FillDatasetGrid();
}

void CDlgPeakFlowsRegistry::OnDownloadLink()
{
    CUiHooks::OpenUrl(QString::fromUtf8(Addresses::kPeakFlowDatasetPage));
}

HostDialogResult RunPeakFlowsRegistryDialog(CFrameState& frame, QWidget* parent)
{
    CDlgPeakFlowsRegistry dialog(frame, parent);
    // Only Done accepts, and it is enabled only when no alert shows, so Ok means the registry had
    // datasets and a default. Escape or closing the window gives Cancel.
    return CUiHooks::RunDialog(dialog) == QDialog::Accepted ? HostDialogResult::Ok : HostDialogResult::Cancel;
}
