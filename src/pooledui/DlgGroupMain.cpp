/*
 * Builds the dialog that creates a pooling group for a subject station or, in view mode, shows a
 * stored group's settings read-only. The constructor copies a source group or starts one from the
 * subject, builds the controls and fills them; the method-year choice drives the small-catchment
 * option, the URBEXT caption and the default group size. Create checks the size, URBEXT limit and
 * supplementary folder in that order, then CreateGroup writes the settings into the working group
 * and the project and runs the builder, restoring the project settings if building throws. The
 * caller then takes the result through GetPoolingGroup, which lets the document adopt the stations
 * loaded during the build.
 */
#include "pooledui/DlgGroupMain.h"

#include "controls/CommandGuard.h"
#include "controls/DialogEnd.h"
#include "controls/ClosingButton.h"

#include <ctime>
#include <filesystem>
#include <string>

#include <fmt/printf.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/ColorStatic.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/HelpPages.h"
#include "controls/PictureButtons.h"
#include "controls/WindowHelpers.h"
#include "controls/WizBrowseDirectory.h"
#include "pooledui/GroupNameEdit.h"
#include "pooledui/PooledMessages.h"
#include "pooling/GroupName.h"
#include "pooling/PoolingGroupBuilder.h"
#include "project/DocTarnelQOV.h"
#include "project/FrameState.h"
#include "project/PeakFlowsDataset.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "stations/IMessageService.h"
#include "stations/Station.h"

namespace
{
constexpr const char* kUrbextRefused = "URBEXT value must be between 0 and 1";  // 62577
constexpr const char* kSizeRefused =
    "The pooling group size must be a whole number of years greater than 0 (for example 500).";
constexpr const char* kSmallCatchmentTip =
    "Use 'small catchment' distance measure and defaults to 1 QMED donor station";  // 62624
constexpr const char* kResetQuestion =
    "Are you sure you want to reset the supplementary data folder? This will remove all current pooling groups, "
    "project pooling group station edits and any previous project supplementary folder station data.";  // 62625
constexpr const char* kBrowseTitle = "Select the directory to load supplementary station data from";
constexpr const char* kWaterYear = "Water year";
constexpr const char* kCalendarYear = "Calender year";  // the stored spelling
constexpr const char* kUserDefinedYear = "User defined year";
constexpr int kDistributionGloNonFloodYears = 7;
constexpr float kSmallCatchmentArea = 25.0f;
constexpr float kLargestSmallCatchmentOption = 40.0f;

// Seconds the local clock is ahead of UTC at the moment.
long LocalUtcOffset()
{
    // localtime_r is the POSIX reentrant form; if it fails the offset is taken as 0.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return 0;
    // tm_gmtoff is positive east of UTC, so a clock one hour ahead gives 3600.
    return local.tm_gmtoff;
}

QString Text(const std::string& text)
{
    // The explicit length converts the whole std::string as UTF-8.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

QLabel* MakeLabel(const char* text, QWidget* parent)
{
    return new QLabel(QString::fromUtf8(text), parent);
}

template <typename Widget>
Widget* Named(Widget* widget, const char* id)
{
    // Returning the widget lets creation and naming fit in one expression.
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}
}  // namespace

CDlgGroupMain::CDlgGroupMain(CDocTarnelQOV* document, CPoolingGroup* source, CStation* subject, int mode,
                             QWidget* parent)
    : QDialog(parent),
      m_document(document),
      m_mode(mode),
      m_methodYear(document != nullptr ? document->GetMethodYear() : CDocTarnelQOV::kMethodYear2025)
{
    // 0 stands for the 2025 method and 1 for 2008, matching the button-group ids set in
    // BuildControls; any year other than 2025 counts as 2008.
    m_methodYearChoice = m_methodYear != CDocTarnelQOV::kMethodYear2025 ? 1 : 0;
    // A source group is copied whole; otherwise a new group gets the subject as its site and, only
    // when the subject is gauged, as its first member too.
    if (source != nullptr)
        m_group = *source;
    else if (subject != nullptr)
    {
        m_group.SetSubjectStation(subject);
        if (!subject->IsUngauged())
            m_group.AddStation(subject);
    }
    setObjectName(QStringLiteral("266"));
    setWindowTitle(QStringLiteral("Pooled & QMED development"));
    BuildControls();
    OnInitDialog();
}

CDlgGroupMain::~CDlgGroupMain()
{
    // The working group lets go of its members (and their back-links to it)
    // while every station is still alive.
    m_group.RemoveAllStations();
}

void CDlgGroupMain::BuildControls()
{
    auto* method = new QGroupBox(QStringLiteral("Method"), this);
    m_radio2025 = Named(new QRadioButton(QStringLiteral("2025"), method), "1374");
    m_radio2008 = Named(new QRadioButton(QStringLiteral("2008"), method), "1390");
    m_radios = new QButtonGroup(this);
    m_radios->addButton(m_radio2025, 0);
    m_radios->addButton(m_radio2008, 1);
    (m_methodYearChoice == 0 ? m_radio2025 : m_radio2008)->setChecked(true);
    auto* methodLayout = new QHBoxLayout(method);
    methodLayout->addWidget(m_radio2025);
    methodLayout->addWidget(m_radio2008);
    methodLayout->addStretch();
    m_help = Named(new CButtonHelp(this), "1597");
    auto* top = new QHBoxLayout;
    top->addWidget(method, 1);
    top->addWidget(m_help, 0, Qt::AlignTop);

    m_datasetLabel = Named(new CColorStatic(this), "1687");
    m_nameEdit = Named(new QLineEdit(this), "1050");
    SetUpGroupNameEdit(*m_nameEdit);
    // Room for about 22 'M' characters.
    m_nameEdit->setMinimumWidth(m_nameEdit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    m_areaText = Named(new QLabel(this), "1629");
    m_customSize = Named(new QCheckBox(QStringLiteral("Define custom pooling group size"), this), "1373");
    m_sizeEdit = Named(new CEditInt(this), "1015");
    // OnCustomSize enables the box only while the custom-size option is checked.
    m_sizeEdit->setEnabled(false);
    m_dateValidation = Named(new QCheckBox(QStringLiteral("Date validation"), this), "1017");
    m_onlySuitable = Named(new QCheckBox(QStringLiteral("Only include stations suitable for pooling"), this), "1479");
    m_smallCatchment =
        Named(new QCheckBox(QStringLiteral("Use 'small catchment' recommendations as default"), this), "1512");
    m_infoIcon = Named(new QLabel(this), "1646");
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_infoIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));
    m_infoIcon->setToolTip(QString::fromUtf8(kSmallCatchmentTip));
    m_urbextCaption = Named(new QLabel(this), "1694");
    m_urbextEdit = Named(new CEditFloat(this), "1519");
    m_useSupplementary = Named(new QCheckBox(QStringLiteral("Use supplementary data folder?"), this), "1634");
    m_pathEdit = Named(new QLineEdit(this), "1592");
    m_pathEdit->setEnabled(false);
    m_browse = Named(new QPushButton(QStringLiteral("Browse"), this), "1616");
    m_browse->setEnabled(false);
    m_reset = Named(new QPushButton(QStringLiteral("Reset"), this), "1493");
    m_invalidPathIcon = Named(new QLabel(this), "1644");
    m_invalidPathIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    m_invalidPathText = Named(new QLabel(QStringLiteral("Invalid path"), this), "1645");
    // The invalid-path line starts hidden; only ValidateSupplementaryFolder shows it.
    SetInvalidPathShown(false);

    auto* form = new QGridLayout;
    int row = 0;
    form->addWidget(MakeLabel("Peak Flow Dataset:", this), row, 0);
    form->addWidget(m_datasetLabel, row++, 1, 1, 3);
    form->addWidget(MakeLabel("Name:", this), row, 0);
    form->addWidget(m_nameEdit, row++, 1, 1, 3);
    form->addWidget(MakeLabel("Catchment area:", this), row, 0);
    form->addWidget(m_areaText, row++, 1, 1, 3);
    form->addWidget(m_customSize, row++, 0, 1, 4);
    form->addWidget(MakeLabel("Pooling group size (years of AM data)", this), row, 0);
    form->addWidget(m_sizeEdit, row++, 1);
    form->addWidget(m_dateValidation, row++, 0, 1, 4);
    form->addWidget(m_onlySuitable, row++, 0, 1, 4);
    auto* small = new QHBoxLayout;
    small->addWidget(m_smallCatchment);
    small->addWidget(m_infoIcon);
    small->addStretch();
    form->addLayout(small, row++, 0, 1, 4);
    form->addWidget(m_urbextCaption, row, 0);
    form->addWidget(m_urbextEdit, row++, 1);
    form->addWidget(m_useSupplementary, row++, 0, 1, 4);
    form->addWidget(m_pathEdit, row, 0, 1, 2);
    form->addWidget(m_browse, row, 2);
    form->addWidget(m_reset, row++, 3);
    auto* invalid = new QHBoxLayout;
    invalid->addWidget(m_invalidPathIcon);
    invalid->addWidget(m_invalidPathText);
    invalid->addStretch();
    form->addLayout(invalid, row++, 0, 1, 4);
    form->setColumnStretch(1, 1);

    auto* dates = new QGroupBox(QStringLiteral("Date details"), this);
    m_yearType = Named(new QLabel(dates), "1072");
    m_startMonth = Named(new QLabel(dates), "1051");
    m_yearType->setTextFormat(Qt::PlainText);
    m_startMonth->setTextFormat(Qt::PlainText);
    auto* datesLayout = new QGridLayout(dates);
    datesLayout->addWidget(MakeLabel("Year type:", dates), 0, 0);
    datesLayout->addWidget(m_yearType, 0, 1);
    datesLayout->addWidget(MakeLabel("Start date: (month only)", dates), 1, 0);
    datesLayout->addWidget(m_startMonth, 1, 1);
    datesLayout->setColumnStretch(1, 1);

    m_create = Named(new QPushButton(QStringLiteral("Create"), this), "1449");
    m_cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "1446");
    MarkClosingButton(*m_cancel);
    m_create->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_create);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(form);
    layout->addWidget(dates);
    layout->addLayout(buttons);
    // The dialog takes the size of its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog opens on the group's name, and Tab goes through the fields
    // before Create and Cancel.
    PutButtonsLastInTabOrder(*this, {m_create, m_cancel});
    // Once shown (the show gives the focus to the default button).
    QTimer::singleShot(0, this, [this] { FocusFirstField(*this); });

    connect(m_radio2025, &QRadioButton::clicked, this, &CDlgGroupMain::OnMethodYearRadio);
    connect(m_radio2008, &QRadioButton::clicked, this, &CDlgGroupMain::OnMethodYearRadio);
    connect(m_customSize, &QCheckBox::clicked, this, &CDlgGroupMain::OnCustomSize);
    connect(m_dateValidation, &QCheckBox::clicked, this, &CDlgGroupMain::OnDateValidation);
    connect(m_useSupplementary, &QCheckBox::clicked, this, &CDlgGroupMain::OnUseSupplementary);
    connect(m_browse, &QPushButton::clicked, this, &CDlgGroupMain::OnBrowseSupplementary);
    connect(m_reset, &QPushButton::clicked, this, &CDlgGroupMain::OnResetSupplementary);
    connect(m_help, &QPushButton::clicked, this, &CDlgGroupMain::OnHelp);
    connect(m_create, &QPushButton::clicked, this, &CDlgGroupMain::OnOK);
    // Cancel (OK of the settings shown) closes under the command guard too:
    // a failure keeps the dialog open and is told.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Cancel runs reject under the command guard, and UndoFailedClose then handles a close
        // that failed.
        CCommandGuard::Run(this, [this] { reject(); });
        CDialogEnd::UndoFailedClose(*this);
    });
}

bool CDlgGroupMain::OnInitDialog()
{
    if (m_document != nullptr)
        m_datasetLabel->setText(Text(fmt::sprintf("%s", m_document->GetPeakFlowsDataset().GetVersionText().c_str())));
    m_datasetLabel->SetTextColor(QColor(89, 89, 89));
    // View mode fills from the stored group and returns early; the rest prepares the controls for
    // a new group.
    if (m_mode == kModeView)
    {
        LoadSettings();
        return true;
    }
    m_onlySuitable->setChecked(m_document != nullptr && m_document->GetGroupOption() != 0);
    UpdateYearTypeText();
    m_dateValidation->setChecked(m_group.GetDateValidation() != 0);
    // An unnamed group gets DefaultName, which is empty when the group has no site of interest.
    m_nameEdit->setText(m_group.GetName().empty() ? DefaultName() : Text(m_group.GetName()));
    // m_urbextLimit still holds its initial member value here, since nothing has been read from
    // the box yet.
    m_urbextEdit->SetValueFloat(m_urbextLimit, "%0.3f");
    m_create->setFocus();
    UpdateSupplementaryControls();
    return false;
}

QString CDlgGroupMain::DefaultName() const
{
    const CStation* station = m_group.GetSiteOfInterest();
    if (station == nullptr)
        return {};
    // The current time shifted back by the local clock's lead over UTC; a clock one hour ahead
    // loses 3600 seconds.
    const CDateTime now = CDateTime::Now().AddSeconds(-LocalUtcOffset());
    std::string name;
    // Stations with a generated number are named by location, others by number; station 12345
    // gives "12345 (dd-mm-yyyy hh:mm)" with zero-padded fields.
    if (station->IsNumberGenerated())
        name = fmt::sprintf("%s (%02i-%02i-%4i %02i:%02i)", station->GetLocation().c_str(), now.GetDay(),
                            now.GetMonth(), now.GetYear(), now.GetHour(), now.GetMinute());
    else
        name = fmt::sprintf("%i (%02i-%02i-%4i %02i:%02i)", station->GetNumber(), now.GetDay(), now.GetMonth(),
                            now.GetYear(), now.GetHour(), now.GetMinute());
    QString text = Text(name);
    // Cut to kGroupNameLimit characters so a long location still gives a name within the limit.
    return text.left(kGroupNameLimit);
}

void CDlgGroupMain::UpdateYearTypeText()
{
    // With no site, or a site whose annual maxima hold no values, the default start of 1 October
    // is kept.
    CDate start(1997, 10, 1, 9, 0, 0);
    const CStation* site = m_group.GetSiteOfInterest();
    if (site != nullptr)
    {
        // Two decimals and the unit, as the station window and the reports give it.
        m_areaText->setText(Text(fmt::format("{:.2f} km\u00b2", site->GetArea())));
        const CAnnualMaxima* am = site->GetAnnualMaxima();
        if (am != nullptr && am->GetValueCount(CBaseRecord::kCountAll, 1, 0) > 0)
            start = am->GetStartMonth();
    }
    m_yearStart = start;
    // Only the day and month decide: 1 October gives a water year, 1 January a calendar year, and
    // any other start a user-defined year.
    if (start.GetMonth() == 10 && start.GetDay() == 1)
        m_yearType->setText(QString::fromUtf8(kWaterYear));
    else if (start.GetMonth() == 1 && start.GetDay() == 1)
        m_yearType->setText(QString::fromUtf8(kCalendarYear));
    else
        m_yearType->setText(QString::fromUtf8(kUserDefinedYear));
    m_startMonth->setText(Text(start.Format(CDate::kStyleMonth)));
    UpdateSmallCatchmentOption(site);
    if (m_document != nullptr)
    {
        m_useSupplementary->setChecked(m_document->UsesSupplementaryData());
        m_pathEdit->setText(Text(m_document->GetSupplementaryFolder()));
    }
    // ApplyMethodYear also resets the size box to the method's default, so each call here,
    // including the date-validation toggle, replaces a typed size.
    ApplyMethodYear();
}

void CDlgGroupMain::UpdateSmallCatchmentOption(const CStation* site)
{
    bool enabled = false;
    bool checked = false;
    // Only the 2008 method offers the option. A 30 km² site gets it enabled but unchecked, a 20
    // km² site enabled and checked, and a 45 km² site disabled.
    if (m_methodYear != CDocTarnelQOV::kMethodYear2025 && site != nullptr)
    {
        const float area = site->GetArea();
        enabled = area <= kLargestSmallCatchmentOption;
        checked = area <= kSmallCatchmentArea;
    }
    m_smallCatchment->setChecked(checked);
    m_smallCatchment->setEnabled(enabled);
}

void CDlgGroupMain::ApplyMethodYear()
{
    // Once the project has locked its method year, which CreateGroup does, both radios stay
    // disabled.
    if (m_document != nullptr && m_document->IsMethodYearLocked())
    {
        m_radio2025->setEnabled(false);
        m_radio2008->setEnabled(false);
    }
    UpdateSmallCatchmentOption(m_group.GetSiteOfInterest());
    const bool is2025 = m_methodYear == CDocTarnelQOV::kMethodYear2025;
    m_urbextCaption->setText(is2025 ? QStringLiteral("Include stations with URBEXT2015 <")
                                    : QStringLiteral("Include stations with URBEXT2000 <"));
    // Each method change puts the size box back to that method's default.
    m_sizeEdit->SetValue(is2025 ? kDefaultSize2025 : kDefaultSize2008);
}

void CDlgGroupMain::OnMethodYearRadio()
{
    m_methodYearChoice = m_radio2008->isChecked() ? 1 : 0;
    m_methodYear = m_methodYearChoice == 0 ? CDocTarnelQOV::kMethodYear2025 : CDocTarnelQOV::kMethodYear2008;
    ApplyMethodYear();
}

void CDlgGroupMain::OnCustomSize()
{
    m_sizeEdit->setEnabled(m_customSize->isChecked());
}

void CDlgGroupMain::OnDateValidation()
{
    UpdateYearTypeText();
}

void CDlgGroupMain::OnUseSupplementary()
{
    m_pathEdit->setEnabled(m_useSupplementary->isChecked());
    m_browse->setEnabled(m_useSupplementary->isChecked());
}

void CDlgGroupMain::UpdateSupplementaryControls()
{
    // Once the supplementary data has been read, the checkbox and folder are fixed and only Reset
    // is offered.
    const bool read = m_document != nullptr && m_document->IsSupplementaryRead();
    m_useSupplementary->setEnabled(!read);
    m_reset->setEnabled(read);
    // The folder can be changed while it has not been read, and then only
    // when it is in use.
    const bool editable = !read && m_useSupplementary->isChecked();
    // Before a read, the folder and Browse follow the checkbox.
    m_pathEdit->setEnabled(editable);
    m_browse->setEnabled(editable);
}

void CDlgGroupMain::SetInvalidPathShown(bool shown)
{
    m_invalidPathIcon->setVisible(shown);
    m_invalidPathText->setVisible(shown);
}

bool CDlgGroupMain::ValidateUrbextLimit()
{
    const bool empty = m_urbextEdit->text().trimmed().isEmpty();
    // The limit must be above 0 and at most 1: 0.5 and 1 pass, while 0, negative values, values
    // above 1 and an empty box are refused.
    if (!empty && m_urbextLimit > 0.0f && m_urbextLimit <= 1.0f)
        return true;
    ShowPooledMessage(m_document, this, kUrbextRefused, CIMessageService::Icon::Warning);
    return false;
}

bool CDlgGroupMain::ValidateGroupSize()
{
    // A custom size is a positive whole number of years; 0 would build a
    // group of the site alone.
    if (!m_customSize->isChecked())
        return true;
    // Without a custom size, the box holds the method default set by ApplyMethodYear, which
    // CreateGroup still stores as target years.
    if (!m_sizeEdit->text().trimmed().isEmpty() && m_sizeEdit->GetValue() > 0)
        return true;
    ShowPooledMessage(m_document, this, kSizeRefused, CIMessageService::Icon::Warning);
    m_sizeEdit->setFocus();
    return false;
}

bool CDlgGroupMain::ValidateSupplementaryFolder()
{
    bool valid = true;
    if (m_useSupplementary->isChecked())
    {
        // Only a folder can supply stations; a plain file would be recorded
        // as the project's supplementary folder and silently supply nothing.
        const std::string path = m_pathEdit->text().toStdString();
        std::error_code error;
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing; with the checkbox clear the folder is not checked and the warning is hidden.
        valid = !path.empty() && std::filesystem::is_directory(path, error);
    }
    SetInvalidPathShown(!valid);
    return valid;
}

void CDlgGroupMain::CreateGroup()
{
    // These group settings are stored before the document check, so a group without a document
    // still carries them.
    m_group.SetDateValidation(m_dateValidation->isChecked() ? 1 : 0);
    m_group.SetSmallCatchment(m_smallCatchment->isChecked() ? 1 : 0);
    m_group.SetOnlySuitableForPooling(m_onlySuitable->isChecked() ? 1 : 0);
    m_group.SetTargetYears(m_sizeEdit->GetValue());
    m_group.SetYearStart(m_yearStart);
    m_group.SetName(CExtString(m_nameEdit->text().toStdString()));
    m_group.SetYearType(CExtString(m_yearType->text().toStdString()));
    m_group.SetUrbextLimit(m_urbextLimit);
    m_group.SetDonorURBEXTMax(m_urbextLimit);
    if (m_document == nullptr)
        return;
    CPoolingGroupBuilder builder(m_group, m_loadedStations, m_document->GetStationList());
    const bool is2025 = m_methodYear == CDocTarnelQOV::kMethodYear2025;
    // The URBEXT year follows the method: 2015 for 2025 and 2000 for 2008.
    m_group.SetURBEXTYear(is2025 ? 2015 : 2000);
    const bool useSupplementary = m_useSupplementary->isChecked();
    // What can fail comes first: the folder's text, and what the project
    // holds now, put back when building the group fails.
    const CExtString folder = useSupplementary ? CExtString(m_pathEdit->text().toStdString()) : CExtString();
    // The project's current settings are captured before any of them changes, so the catch below
    // can put them back.
    const CExtString folderBefore = m_document->GetSupplementaryFolder();
    const int methodYearBefore = m_document->GetMethodYear();
    const bool supplementaryBefore = m_document->UsesSupplementaryData();
    const bool glonBefore = m_document->IsGroupDistributionSelected(kDistributionGloNonFloodYears);
    m_document->SetSupplementaryPath(folder);
    m_document->SetMethodYear(m_methodYear);
    // Locking here is what disables the method radios when the dialog opens again, through
    // ApplyMethodYear.
    m_document->LockMethodYear();
    m_document->SetSupplementaryActive(useSupplementary);
    // A 2025 group always switches on the kDistributionGloNonFloodYears distribution; its earlier
    // state is restored if building fails.
    if (is2025)
        m_document->SetGroupDistributionSelected(kDistributionGloNonFloodYears, true);
    try
    {
        builder.BuildEx(m_onlySuitable->isChecked(), m_smallCatchment->isChecked(), m_urbextLimit);
    }
    catch (...)
    {
        m_document->SetMethodYear(methodYearBefore);
        m_document->SetSupplementaryActive(supplementaryBefore);
        m_document->SetGroupDistributionSelected(kDistributionGloNonFloodYears, glonBefore);
        // The same folder shown is put back in the room it has.
        if (folderBefore != folder)
            m_document->SetSupplementaryPath(folderBefore);
        // Rethrown so the command guard in OnOK reports the failure and the dialog stays open.
        throw;
    }
}

void CDlgGroupMain::OnOK()
{
    // A failure keeps the dialog open and is told; the project's settings
    // this OK stores are put back when the group cannot be built.
    CCommandGuard::Run(this, [this] {
        // Read before validation because ValidateUrbextLimit checks this member, not the box.
        m_urbextLimit = static_cast<float>(m_urbextEdit->GetValue());
        // The checks short-circuit: the first failure shows its message and stops, so the folder's
        // warning line is only updated once the size and URBEXT limit pass.
        if (!ValidateGroupSize() || !ValidateUrbextLimit() || !ValidateSupplementaryFolder())
            return;
        CreateGroup();
        // Reached only when CreateGroup returns; a throw skips accept and leaves the dialog open.
        accept();
    });
}

void CDlgGroupMain::LoadSettings()
{
    // This fills the area, small-catchment option and supplementary fields; the stored values
    // below then overwrite the year type, start month and size it set.
    UpdateYearTypeText();
    m_dateValidation->setChecked(m_group.GetDateValidation() != 0);
    m_smallCatchment->setChecked(m_group.GetSmallCatchment() != 0);
    m_onlySuitable->setChecked(m_group.GetOnlySuitableForPooling() != 0);
    m_sizeEdit->SetValue(m_group.GetTargetYears());
    m_startMonth->setText(Text(m_group.GetYearStart().Format(CDate::kStyleMonth)));
    m_nameEdit->setText(Text(m_group.GetName()));
    m_yearType->setText(Text(m_group.GetYearType()));
    m_urbextLimit = m_group.GetUrbextLimit();
    m_urbextEdit->SetValueFloat(m_urbextLimit, "%0.3f");
    if (m_document != nullptr)
    {
        m_useSupplementary->setChecked(m_document->UsesSupplementaryData());
        m_pathEdit->setText(Text(m_document->GetSupplementaryFolder()));
    }
    // Every input is disabled, so view mode cannot change the group.
    for (QWidget* input : std::initializer_list<QWidget*>{
             m_onlySuitable, m_customSize, m_dateValidation, m_smallCatchment, m_sizeEdit, m_startMonth, m_nameEdit,
             m_yearType, m_urbextEdit, m_useSupplementary, m_pathEdit, m_browse, m_reset, m_radio2025, m_radio2008})
        input->setEnabled(false);
    const int defaultSize =
        m_methodYear == CDocTarnelQOV::kMethodYear2025 ? kDefaultSize2025 : kDefaultSize2008;
    // The custom-size box is shown checked when the stored target differs from the method's
    // default size.
    m_customSize->setChecked(m_group.GetTargetYears() != defaultSize);
    m_create->hide();
    m_cancel->setText(QStringLiteral("OK"));
    m_cancel->setDefault(true);
}

void CDlgGroupMain::OnBrowseSupplementary()
{
    CFrameState* frame = GetFrameState();
    const CExtString start = frame != nullptr ? frame->GetLastSupplementaryDirectory() : CExtString();
    CWizBrowseDirectory browser;
    // An empty result, as from a cancelled browse, leaves both the path and the remembered folder
    // unchanged.
    const CExtString chosen = browser.GetDirectory(this, kBrowseTitle, start);
    if (chosen.empty())
        return;
    if (frame != nullptr)
        frame->SetLastSupplementaryDir(chosen);
    m_pathEdit->setText(Text(chosen));
}

void CDlgGroupMain::OnResetSupplementary()
{
    // Cancel is the default answer, and anything but OK leaves the project untouched.
    if (AskPooledQuestion(m_document, this, kResetQuestion, CIMessageService::Icon::Warning,
                          CIMessageService::Buttons::OkCancel,
                          CIMessageService::Answer::Cancel) != CIMessageService::Answer::Ok)
        return;
    if (m_document == nullptr)
        return;
    // All the project's pooling groups are deleted and the supplementary data is marked unread, so
    // UpdateSupplementaryControls re-enables the checkbox and disables Reset.
    m_document->DeleteAllPoolingGroups();
    m_document->ClearSupplementaryRead();
    UpdateSupplementaryControls();
    // Reset lets the user choose the folder anew.
    m_pathEdit->setEnabled(true);
    m_browse->setEnabled(true);
    // Views are told with the group hint so any page showing a deleted group refreshes.
    m_document->UpdateAllViewsEx(nullptr, ViewHint::kGroupBits, nullptr);
}

void CDlgGroupMain::OnHelp()
{
    ShowHelpPage(HelpPage::kPooledSummary);
}

void CDlgGroupMain::GetPoolingGroup(CPoolingGroup& result)
{
    // The document adopts the stations loaded during the build before the group is copied out.
    if (m_document != nullptr)
        m_document->AdoptGroupStations(m_group, m_loadedStations);
    result = m_group;
}
