/*
 * Builds and runs the method page of the QMED estimation sheet. The page has seven method radios,
 * each beside a preview of the QMED that method gives. It also holds the parameters the methods
 * use: a user value, a bankfull channel width, and buttons that switch the sheet to the donor and
 * flow-variability pages. All previews and the chosen method live in the sheet's shared values,
 * which the donor and flow pages also change. OnSetActive therefore re-reads the method and
 * recomputes the donor preview. Leaving the page checks the chosen method's input, and OnOK
 * applies the sheet.
 */
#include "pooledui/DlgQmedRural.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "controls/EditFloat.h"
#include "controls/HelpPages.h"
#include "controls/PictureButtons.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/PooledMessages.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "project/QmedEstimationFigures.h"

namespace
{

// One method radio: its object name and its caption.
struct QmedRadioDefinition
{
    const char* id;
    const char* text;
};

// In radio order.
constexpr std::array<QmedRadioDefinition, kQmedRadioCount> kQmedRadios = {{
    {"1504", "Annual Maxima"},
    {"1505", "Peaks Over Threshold"},
    {"1509", "User Defined Value"},
    {"1506", "Catchment Descriptors"},
    {"1507", "Catchment Descriptors and Channel Dimension"},
    {"1508", "Catchment Descriptors and Flow Variability"},
    {"1510", "Catchment Descriptors with Donor Adjustment"},
}};

// The row of each radio on the page (the donor method stands between the
// descriptor and channel-width methods).
constexpr std::array<int, kQmedRadioCount> kQmedRadioRows = {1, 2, 3, 4, 6, 7, 5};

// The width fits seven digits, a point and three decimals, plus 12 pixels of margin. The user and
// width fields copy it.
QLineEdit* MakeQmedReadOut(QWidget* parent, const char* id)
{
    auto* edit = NameQmedControl(new QLineEdit(parent), id);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000.000")) + 12);
    return edit;
}

// Each read-out is set read-only again whenever its text is set.
void SetQmedText(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
    edit->setReadOnly(true);
}

}  // namespace

CDlgQmedRural::CDlgQmedRural(CDocTarnelQOV* document, CPoolingGroup* group)
    : CPPQmedBase(kTemplate, QStringLiteral("Method"), group), m_document(document)
{
    setObjectName(QStringLiteral("338"));
}

void CDlgQmedRural::OnInitDialog()
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    outer->addLayout(grid);
    outer->addStretch(1);

    auto* headingMethod = new QLabel(QStringLiteral("Method"), this);
    auto* headingQmed = new QLabel(QStringLiteral("QMED"), this);
    auto* headingParameters = new QLabel(QStringLiteral("Parameters"), this);
    QFont bold = headingMethod->font();
    bold.setBold(true);
    for (QLabel* heading : {headingMethod, headingQmed, headingParameters})
        heading->setFont(bold);
    // Grid columns: 0 holds the radios, 1 the donor count, 2 the QMED figures, 3 and 4 the
    // parameters, and 5 the help button.
    grid->addWidget(headingMethod, 0, 0);
    grid->addWidget(headingQmed, 0, 2);
    grid->addWidget(headingParameters, 0, 3, 1, 2);
    auto* help = NameQmedControl(new CButtonHelp(this), "1597");
    grid->addWidget(help, 0, 5, Qt::AlignRight | Qt::AlignTop);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpPage(HelpPage::kQmedEstimation); });

    m_radios = new QButtonGroup(this);
    for (int index = 0; index < kQmedRadioCount; ++index)
    {
        const QmedRadioDefinition& definition = kQmedRadios[static_cast<std::size_t>(index)];
        auto* radio = NameQmedControl(new QRadioButton(QString::fromLatin1(definition.text), this), definition.id);
        m_radioButtons[static_cast<std::size_t>(index)] = radio;
        // The button id is the index into kQmedRadios, so idClicked passes OnRadioClicked the same
        // index used for m_radioButtons.
        m_radios->addButton(radio, index);
        // Rows come from kQmedRadioRows. For example, index 6, the donor method, goes to row 5,
        // where m_donorEdit and the Edit Donors button also sit.
        grid->addWidget(radio, kQmedRadioRows[static_cast<std::size_t>(index)], 0);
    }
    connect(m_radios, &QButtonGroup::idClicked, this, &CDlgQmedRural::OnRadioClicked);

    m_amEdit = MakeQmedReadOut(this, "1379");
    m_potEdit = MakeQmedReadOut(this, "1380");
    m_userEdit = NameQmedControl(new CEditFloat(this), "1254");
    m_userEdit->setFixedWidth(m_amEdit->width());
    m_cdEdit = MakeQmedReadOut(this, "1381");
    m_donorEdit = MakeQmedReadOut(this, "1383");
    m_channelEdit = MakeQmedReadOut(this, "1382");
    m_flowEdit = MakeQmedReadOut(this, "1384");
    grid->addWidget(m_amEdit, 1, 2);
    grid->addWidget(m_potEdit, 2, 2);
    grid->addWidget(m_userEdit, 3, 2);
    grid->addWidget(m_cdEdit, 4, 2);
    grid->addWidget(m_donorEdit, 5, 2);
    grid->addWidget(m_channelEdit, 6, 2);
    grid->addWidget(m_flowEdit, 7, 2);
    m_amNote = NameQmedControl(new QLabel(this), "amQmedNote");
    m_potNote = NameQmedControl(new QLabel(this), "potQmedNote");
    grid->addWidget(m_amNote, 1, 3, 1, 2);
    grid->addWidget(m_potNote, 2, 3, 1, 2);
    m_donorCount = NameQmedControl(new QLabel(this), "1541");
    grid->addWidget(m_donorCount, 5, 1, Qt::AlignRight);

    m_editDonors = NameQmedControl(new QPushButton(QStringLiteral("Edit Donors"), this), "1500");
    grid->addWidget(m_editDonors, 5, 3, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Bankfull Channel Width (m)"), this), 6, 3);
    m_widthEdit = NameQmedControl(new CEditFloat(this), "1520");
    m_widthEdit->setFixedWidth(m_amEdit->width());
    grid->addWidget(m_widthEdit, 6, 4, Qt::AlignLeft);
    m_editFlow = NameQmedControl(new QPushButton(QStringLiteral("Edit Flow Variability"), this), "1501");
    grid->addWidget(m_editFlow, 7, 3, Qt::AlignLeft);
    grid->setColumnStretch(5, 1);

    connect(m_editDonors, &QPushButton::clicked, this, [this] {
        if (GetSheet() != nullptr)
            GetSheet()->SetActivePage(CPSQmedRural::kDonorPage);
    });
    connect(m_editFlow, &QPushButton::clicked, this, [this] {
        if (GetSheet() != nullptr)
            GetSheet()->SetActivePage(CPSQmedRural::kFlowPage);
    });
    connect(m_widthEdit, &QLineEdit::textChanged, this, &CDlgQmedRural::OnChannelWidthChanged);
    // Typing in the user value marks the page modified. The fill in OnInitDialog sets m_filling to
    // suppress this.
    connect(m_userEdit, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            SetModified();
    });

    CPoolingGroup* group = GetGroup();
    CPSQmedRural* sheet = GetSheet();
    // Without a group, site of interest or sheet, the page keeps its empty read-outs, and every
    // radio stays enabled with none checked.
    if (group == nullptr || group->GetSiteOfInterest() == nullptr || sheet == nullptr)
        return;
    const CQmedSiteFigures site(group->GetSiteOfInterest(), m_document);
    const bool atSite = group->GetUseAtSiteQMED();
    const bool preferPot = site.PreferPOT();
    const bool hasAm = site.HasAMValues();
    // Whether each radio is enabled depends on the use of at-site QMED, on a valid
    // peaks-over-threshold period and on the presence of annual maxima.
    const std::array<bool, kQmedRadioCount> enabled = GetQmedRadioEnabling(atSite, site.IsPOTPeriodValid(), hasAm);
    for (int index = 0; index < kQmedRadioCount; ++index)
        m_radioButtons[static_cast<std::size_t>(index)]->setEnabled(enabled[static_cast<std::size_t>(index)]);

    // The previews are computed before the user value is shown, so the still-empty user field
    // leaves the sheet's user QMED untouched.
    CalculatePreviews();
    // The starting radio comes from the group's stored method, weighed with the site's preference
    // for peaks over threshold, its annual maxima and the at-site setting.
    m_radioIndex = ChooseQmedRadio(group->GetQMEDMethod(), preferPot, hasAm, atSite);
    m_filling = true;
    // When the group's method value is 5, its QMED becomes the user value and is shown with three
    // decimals.
    if (group->GetQMEDMethod() == 5)
    {
        sheet->Values().userQmed = group->GetQmed();
        m_userEdit->setText(QString::fromStdString(fmt::sprintf("%5.3f", group->GetQmed())).trimmed());
    }
    sheet->Values().method = QmedMethodFromRadio(m_radioIndex);
    m_filling = false;
    // Showing the width recomputes its preview through the change handler.
    if (sheet->Values().channelWidth != 0.0f)
        m_widthEdit->setText(QString::fromStdString(fmt::sprintf("%g", sheet->Values().channelWidth)));
    // setChecked does not emit clicked, so OnRadioClicked does not run here. The parameter
    // controls are therefore updated explicitly.
    m_radioButtons[static_cast<std::size_t>(m_radioIndex)]->setChecked(true);
    UpdateParameterControls();
    FillTexts();
}

void CDlgQmedRural::CalculatePreviews()
{
    CPSQmedRural* sheet = GetSheet();
    CPoolingGroup* group = GetGroup();
    if (sheet == nullptr || group == nullptr || group->GetSiteOfInterest() == nullptr)
        return;
    const CQmedSiteFigures site(group->GetSiteOfInterest(), m_document);
    CQmedSheetValues& values = sheet->Values();
    // The at-site figures as the group would hold them: divided by the UAF
    // in force (the user-defined urbanisation when it is set).
    values.amQmed = static_cast<float>(group->CalcQMEDInUse(QMEDAnnualMaxima));
    values.potQmed = static_cast<float>(group->CalcQMEDInUse(QMEDPeaksOverThreshold));
    values.cdQmed = site.GetCDQmed();
    // An empty user field keeps whatever user QMED the sheet already holds.
    if (m_userEdit != nullptr && !m_userEdit->text().isEmpty())
        values.userQmed = ReadQmedEditNumber(*m_userEdit);
    CalculateDonorPreview();
    // The channel-width and flow-variability previews use the width and flows already stored in
    // the sheet's values.
    values.channelWidthQmed = site.GetChannelWidthQmed(values.channelWidth);
    values.flowQmed = site.GetFlowVariabilityQmed(values.q5, values.q10, values.bfi);
}

void CDlgQmedRural::CalculateDonorPreview()
{
    // The warning state is cleared before each recomputation. OnRadioClicked shows whatever
    // warning the last computation left.
    m_donorWarning = false;
    m_donorWarningMessage.clear();
    if (CPSQmedRural* sheet = GetSheet())
        sheet->CalculateDonorQmed(m_donorWarning, m_donorWarningMessage);
}

void CDlgQmedRural::FillTexts()
{
    CPSQmedRural* sheet = GetSheet();
    if (sheet == nullptr || m_amEdit == nullptr)
        return;
    const CQmedSheetValues& values = sheet->Values();
    const bool atSite = GetGroup() != nullptr && GetGroup()->GetUseAtSiteQMED();
    // The annual-maxima and peaks-over-threshold figures are formatted with the at-site setting,
    // and each gets a note alongside.
    SetQmedText(m_amEdit, FormatAtSiteQmedFigure(values.amQmed, atSite));
    SetQmedText(m_potEdit, FormatAtSiteQmedFigure(values.potQmed, atSite));
    m_amNote->setText(QString::fromStdString(FormatAtSiteQmedNote(values.amQmed, atSite)));
    m_potNote->setText(QString::fromStdString(FormatAtSiteQmedNote(values.potQmed, atSite)));
    SetQmedText(m_cdEdit, FormatQmedFigure(values.cdQmed, "NA"));
    SetQmedText(m_channelEdit, FormatQmedFigure(values.channelWidthQmed, "-"));
    SetQmedText(m_flowEdit, FormatQmedFigure(values.flowQmed, "-"));
    SetQmedText(m_donorEdit, FormatQmedFigure(values.donorQmed, "-"));
    m_donorCount->setText(QString::fromStdString(FormatDonorCountText(sheet->GetDonorCount())));
}

void CDlgQmedRural::UpdateParameterControls()
{
    // Which of the user value, width field and the two page buttons are enabled depends only on
    // the chosen radio.
    const CQmedParameterEnabling enabling = GetQmedParameterEnabling(m_radioIndex);
    m_userEdit->setEnabled(enabling.userValue);
    m_widthEdit->setEnabled(enabling.channelWidth);
    m_editDonors->setEnabled(enabling.editDonors);
    m_editFlow->setEnabled(enabling.editFlow);
}

void CDlgQmedRural::ClickRadio(int index)
{
    // Out-of-range indexes, missing radios and disabled radios are ignored. The handler is called
    // directly because setChecked emits no click.
    if (index < 0 || index >= kQmedRadioCount)
        return;
    QRadioButton* radio = m_radioButtons[static_cast<std::size_t>(index)];
    if (radio == nullptr || !radio->isEnabled())
        return;
    radio->setChecked(true);
    OnRadioClicked(index);
}

void CDlgQmedRural::OnRadioClicked(int index)
{
    // Clicking the radio that is already chosen does not mark the page modified.
    if (index != m_radioIndex)
        SetModified();
    m_radioIndex = index;
    UpdateParameterControls();
    CPSQmedRural* sheet = GetSheet();
    if (sheet != nullptr)
        sheet->Values().method = QmedMethodFromRadio(index);
    switch (index)
    {
    case kQmedRadioChannelWidth:
        m_widthEdit->setFocus();
        m_widthEdit->selectAll();
        break;
    case kQmedRadioUser:
        m_userEdit->setFocus();
        break;
    case kQmedRadioDonors:
        if (m_donorWarning)
            ShowMessage(m_donorWarningMessage);
        break;
    case kQmedRadioFlowVariability:
        // Choosing flow variability jumps to the flow page only while the flow QMED is still
        // negative and the sheet has at least three pages.
        if (sheet != nullptr && sheet->Values().flowQmed < 0.0f && sheet->GetPageCount() >= 3)
            sheet->SetActivePage(CPSQmedRural::kFlowPage);
        break;
    default:
        break;
    }
}

void CDlgQmedRural::OnChannelWidthChanged()
{
    CPSQmedRural* sheet = GetSheet();
    CPoolingGroup* group = GetGroup();
    if (sheet == nullptr || group == nullptr || group->GetSiteOfInterest() == nullptr)
        return;
    CQmedSheetValues& values = sheet->Values();
    // Runs on every text change, so the preview follows each keystroke. Changing the width does
    // not mark the page modified.
    values.channelWidth = ReadQmedEditValue(*m_widthEdit);
    values.channelWidthQmed =
        CQmedSiteFigures(group->GetSiteOfInterest(), m_document).GetChannelWidthQmed(values.channelWidth);
    FillTexts();
}

void CDlgQmedRural::OnSetActive()
{
    CPSQmedRural* sheet = GetSheet();
    if (sheet == nullptr || m_radios == nullptr)
        return;
    // The radio is re-synced from the sheet's method, which other pages share, and the current
    // index is passed along to QmedRadioFromMethod.
    m_radioIndex = QmedRadioFromMethod(sheet->Values().method, m_radioIndex);
    if (QRadioButton* radio = m_radioButtons[static_cast<std::size_t>(m_radioIndex)])
        radio->setChecked(true);
    UpdateParameterControls();
    // The donor preview is recomputed on each activation, so changes made on the donor page show
    // here.
    CalculateDonorPreview();
    FillTexts();
}

bool CDlgQmedRural::OnKillActive()
{
    CPSQmedRural* sheet = GetSheet();
    if (sheet == nullptr || m_userEdit == nullptr)
        return true;
    if (m_radioIndex == kQmedRadioUser)
    {
        // The field's own check first: a text it refuses is told, and the
        // field holds what its box says (a field that was empty stays so).
        m_userEdit->GetValue();
        sheet->Values().userQmed = ReadQmedEditNumber(*m_userEdit);
    }
    // Only text other than whitespace counts as an entered user value.
    const bool userQmedEntered = !m_userEdit->text().trimmed().isEmpty();
    const CQmedInputCheck check = CheckQmedMethodInputs(m_radioIndex, sheet->Values().userQmed, userQmedEntered,
                                                        sheet->Values().channelWidthQmed);
    if (check.ok)
        return true;
    ShowMessage(check.message);
    // Focus goes to the user field when the check names it. For any other id it goes to the width
    // field with its text selected. Returning false keeps the page open.
    if (check.focusId == kQmedUserValueEdit)
    {
        m_userEdit->setFocus();
    }
    else
    {
        m_widthEdit->setFocus();
        m_widthEdit->selectAll();
    }
    return false;
}

void CDlgQmedRural::OnOK()
{
    if (GetSheet() != nullptr)
        GetSheet()->Apply();
}

void CDlgQmedRural::ShowMessage(const std::string& text)
{
    ShowPooledMessage(m_document, this, text, CIMessageService::Icon::Warning);
}
