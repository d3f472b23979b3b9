/*
 * Builds and runs the donor adjustment page of the QMED estimation sheet. The page reads the
 * group's stored URBEXT limit and filter choice, has the donor tab control refresh its candidates
 * under them, and then has the sheet recompute the donor-adjusted QMED, which FillTexts shows
 * beside the site's descriptor QMED. Changing the filter, applying a new limit or ticking donors
 * all take the same path: they mark the page changed, refresh or recalculate, then refill the
 * read-outs. OnOK writes the filter and limit back to the group only when something changed since
 * the page was last activated.
 */
#include "pooledui/DlgQmedDonors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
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
#include "pooledui/CopyTextToClipboard.h"
#include "pooledui/DlgQmedRural.h"
#include "pooledui/PSQmedRural.h"
#include "pooledui/PooledMessages.h"
#include "pooledui/QmedDonorsTabCtrl.h"
#include "pooling/PoolingGroup.h"
#include "project/DocTarnelQOV.h"
#include "project/QmedEstimationFigures.h"

namespace
{

// Four decimal places, used both for the limit field's own format and for the value written into
// it.
constexpr const char* kDonorLimitFormat = "%.4f";

// The width fits seven digits, a point and three decimals, plus 12 pixels for the frame and
// margins.
QLineEdit* MakeDonorReadOut(QWidget* parent, const char* id)
{
    auto* edit = NameQmedControl(new QLineEdit(parent), id);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000.000")) + 12);
    return edit;
}

// The colour is packed as 0xRRGGBB: 0x123456 gives red 0x12, green 0x34 and blue 0x56. The label
// fills its background from the palette's Window role, so autoFillBackground must be on for the
// colour to show.
QLabel* MakeDonorSwatch(QWidget* parent, const char* id, std::uint32_t rgb)
{
    auto* swatch = NameQmedControl(new QLabel(parent), id);
    swatch->setFixedSize(18, 18);
    swatch->setAutoFillBackground(true);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, QColor(static_cast<int>((rgb >> 16) & 0xFF),
                                              static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)));
    swatch->setPalette(palette);
    swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    return swatch;
}

}  // namespace

CDlgQmedDonors::CDlgQmedDonors(CDocTarnelQOV* document, CPoolingGroup* group)
    : CPPQmedBase(kTemplate, QStringLiteral("Donor Adjustment"), group), m_document(document)
{
    setObjectName(QStringLiteral("107"));
}

void CDlgQmedDonors::OnInitDialog()
{
    // With no document, the 2008 method year decides the wording of the limit caption.
    const int methodYear = m_document != nullptr ? m_document->GetMethodYear() : CDocTarnelQOV::kMethodYear2008;
    auto* outer = new QVBoxLayout(this);

    // The read-outs, with the copy and help buttons at the top right.
    auto* figures = new QGridLayout;
    figures->setHorizontalSpacing(8);
    m_cdEdit = MakeDonorReadOut(this, "1515");
    m_ratioEdit = MakeDonorReadOut(this, "1517");
    m_donorEdit = MakeDonorReadOut(this, "1516");
    m_countEdit = MakeDonorReadOut(this, "1518");
    // The donor count needs room for only four digits, so its width is narrowed after the shared
    // read-out setup.
    m_countEdit->setFixedWidth(m_countEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    m_fse = NameQmedControl(new QLabel(QStringLiteral("[FSE]"), this), "1592");
    m_fse->setMinimumWidth(m_fse->fontMetrics().horizontalAdvance(QStringLiteral("00.000")));
    auto* target = new QLabel(QStringLiteral("Target Info"), this);
    QFont bold = target->font();
    bold.setBold(true);
    target->setFont(bold);
    figures->addWidget(target, 0, 0);
    figures->addWidget(new QLabel(QStringLiteral("QMED Catchment Descriptors:"), this), 0, 1, Qt::AlignRight);
    figures->addWidget(m_cdEdit, 0, 2);
    figures->addWidget(new QLabel(QStringLiteral("QMED Adjustment Ratio:"), this), 0, 3, Qt::AlignRight);
    figures->addWidget(m_ratioEdit, 0, 4);
    figures->addWidget(new QLabel(QStringLiteral("Donor Adjusted F.S.E.:"), this), 0, 5, Qt::AlignRight);
    figures->addWidget(m_fse, 0, 6);
    figures->addWidget(new QLabel(QStringLiteral("QMED Donor Adjusted:"), this), 1, 1, Qt::AlignRight);
    figures->addWidget(m_donorEdit, 1, 2);
    figures->addWidget(new QLabel(QStringLiteral("No. Donors:"), this), 1, 5, Qt::AlignRight);
    figures->addWidget(m_countEdit, 1, 6);
    figures->setColumnStretch(7, 1);
    auto* copy = NameQmedControl(new CButtonCopy(this), "1616");
    auto* help = NameQmedControl(new CButtonHelp(this), "1597");
    figures->addWidget(copy, 0, 8, Qt::AlignTop);
    figures->addWidget(help, 0, 9, Qt::AlignTop);
    connect(copy, &QPushButton::clicked, this, &CDlgQmedDonors::OnCopy);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpPage(HelpPage::kQmedDonorAdjustment); });
    outer->addLayout(figures);

    // The filter.
    auto* show = NameQmedControl(new QGroupBox(QStringLiteral("Show"), this), "1476");
    auto* showLayout = new QHBoxLayout(show);
    m_allSites = NameQmedControl(new QRadioButton(QStringLiteral("All Sites"), show), "1374");
    m_suitableOnly = NameQmedControl(new QRadioButton(QStringLiteral("Only sites suitable for QMED"), show), "1390");
    // The button ids are the stored filter choice: 0 for all sites and 1 for only suitable sites.
    // idClicked passes that id to OnFilterClicked.
    auto* filter = new QButtonGroup(this);
    filter->addButton(m_allSites, 0);
    filter->addButton(m_suitableOnly, 1);
    m_limitCaption = NameQmedControl(new QLabel(QString::fromStdString(FormatDonorLimitCaption(methodYear)), show),
                                     "1703");
    m_limitEdit = NameQmedControl(new CEditFloat(show), "1514");
    // The field refuses values outside the donor limit range. OnApplyLimit checks the range again
    // before it accepts a value.
    m_limitEdit->SetRange(kDonorLimitLowest, kDonorLimitHighest);
    m_limitEdit->SetFormat(kDonorLimitFormat);
    m_limitEdit->setFixedWidth(m_limitEdit->fontMetrics().horizontalAdvance(QStringLiteral("0.00000")) + 12);
    m_limitApply = NameQmedControl(new QPushButton(QStringLiteral("Apply"), show), "1591");
    showLayout->addWidget(m_allSites);
    showLayout->addWidget(m_suitableOnly);
    showLayout->addStretch(1);
    showLayout->addWidget(m_limitCaption);
    showLayout->addWidget(m_limitEdit);
    showLayout->addWidget(m_limitApply);
    outer->addWidget(show);
    connect(filter, &QButtonGroup::idClicked, this, &CDlgQmedDonors::OnFilterClicked);
    connect(m_limitEdit, &QLineEdit::textChanged, this, &CDlgQmedDonors::UpdateLimitApply);
    connect(m_limitApply, &QPushButton::clicked, this, &CDlgQmedDonors::OnApplyLimit);

    m_tabs = NameQmedControl(new CQmedDonorsTabCtrl(m_document, GetGroup(), this, this), "1681");
    outer->addWidget(m_tabs, 1);

    auto* legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("Site of Interest"), this));
    legend->addWidget(MakeDonorSwatch(this, "1628", kDonorSiteRowColour));
    legend->addSpacing(16);
    legend->addWidget(new QLabel(QStringLiteral("Selected Donor"), this));
    legend->addWidget(MakeDonorSwatch(this, "1629", kDonorSwatchColour));
    legend->addStretch(1);
    outer->addLayout(legend);

    // The limit: the group's, or 0.03 written into a group without one.
    CPoolingGroup* group = GetGroup();
    if (group != nullptr)
    {
        // A stored limit of zero or less counts as unset. m_limit then keeps its default of
        // kDefaultLimit, and that default is written into the group.
        if (group->GetDonorURBEXTMax() > 0.0f)
            m_limit = group->GetDonorURBEXTMax();
        else
            group->SetDonorURBEXTMax(kDefaultLimit);
        m_filterChoice = group->GetDonorQMEDSuitableOnly() ? 1 : 0;
    }
    // The field is filled before the Apply button state is computed at the end, so Apply starts
    // disabled while the text matches m_limit.
    if (m_limit > 0.0f)
        m_limitEdit->SetValue(m_limit, kDonorLimitFormat);
    (m_filterChoice == 1 ? m_suitableOnly : m_allSites)->setChecked(true);
    // Without a site of interest, m_cdQmed stays -1 and is shown with the "NA" placeholder.
    if (group != nullptr && group->GetSiteOfInterest() != nullptr)
        m_cdQmed = CQmedSiteFigures(group->GetSiteOfInterest(), m_document).GetCDQmed();
    // The tab control gets the sheet before its first refresh. The sheet's donor QMED is then
    // recomputed only after the candidates have been refreshed.
    m_tabs->SetSheet(GetSheet());
    // The candidates follow the page's filter: a group whose donors were
    // searched without a limit gets them under the limit just set.
    m_tabs->RefreshDonors(m_filterChoice == 1, m_limit);
    RecalculateDonors();
    FillTexts();
    UpdateLimitApply();
}

void CDlgQmedDonors::RecalculateDonors()
{
    // The warning state is cleared first, so a warning left from an earlier run is never shown
    // again. With no sheet it stays cleared.
    m_donorWarning = false;
    m_donorWarningMessage.clear();
    if (CPSQmedRural* sheet = GetSheet())
        sheet->CalculateDonorQmed(m_donorWarning, m_donorWarningMessage);
}

void CDlgQmedDonors::FillTexts()
{
    CPSQmedRural* sheet = GetSheet();
    // The read-outs are built by OnInitDialog. Before that this returns without doing anything.
    if (m_cdEdit == nullptr)
        return;
    // Without a sheet, -1 goes to the formatter for the donor QMED and FSE, and the count shows 0.
    const float donorQmed = sheet != nullptr ? sheet->Values().donorQmed : -1.0f;
    const double fse = sheet != nullptr ? sheet->Values().donorFse : -1.0;
    m_cdEdit->setText(QString::fromStdString(FormatQmedFigure(m_cdQmed, "NA")));
    m_donorEdit->setText(QString::fromStdString(FormatQmedFigure(donorQmed, "-")));
    // The ratio is formed from the donor-adjusted QMED and the descriptor QMED. The formatting
    // helper receives both values, including -1 when one is unavailable.
    m_ratioEdit->setText(QString::fromStdString(FormatDonorRatio(donorQmed, m_cdQmed)));
    m_fse->setText(QString::fromStdString(FormatQmedFigure(fse, "-")));
    m_countEdit->setText(QString::number(sheet != nullptr ? sheet->GetDonorCount() : 0));
}

// Runs the same sequence as the end of OnInitDialog: refresh the candidates under the current
// filter and limit, recompute, then refill.
void CDlgQmedDonors::Refresh()
{
    if (m_tabs != nullptr)
        m_tabs->RefreshDonors(m_filterChoice == 1, m_limit);
    RecalculateDonors();
    FillTexts();
}

void CDlgQmedDonors::UpdateLimitApply()
{
    if (m_limitApply == nullptr)
        return;
    // Apply is enabled only while the typed text differs from the limit in force, as
    // IsDonorLimitChange judges it. Every text change re-runs this check.
    m_limitApply->setEnabled(IsDonorLimitChange(m_limitEdit->text().toStdString(), m_limit));
}

void CDlgQmedDonors::OnFilterClicked(int choice)
{
    // choice is the button id: 0 for all sites, 1 for only suitable sites.
    m_filterChoice = choice;
    m_changed = true;
    SetModified();
    Refresh();
}

void CDlgQmedDonors::OnApplyLimit()
{
    const int methodYear = m_document != nullptr ? m_document->GetMethodYear() : CDocTarnelQOV::kMethodYear2008;
    const float value = ReadQmedEditValue(*m_limitEdit);
    // For an out-of-range value the method year's warning is shown and focus returns to the field.
    // m_limit stays unchanged and Apply stays enabled.
    if (!IsDonorLimitInRange(value))
    {
        ShowPooledMessage(m_document, this, FormatDonorLimitMessage(methodYear), CIMessageService::Icon::Warning);
        m_limitEdit->setFocus();
        return;
    }
    m_limit = value;
    SetModified();
    m_changed = true;
    Refresh();
    // After a successful apply the field matches m_limit, so Apply is disabled until the text
    // changes again.
    m_limitApply->setEnabled(false);
}

void CDlgQmedDonors::OnDonorsChanged()
{
    SetModified();
    m_changed = true;
    RecalculateDonors();
    FillTexts();
    // The warning comes after the read-outs are refilled, so the new figures are already showing
    // behind the message.
    if (m_donorWarning)
        ShowPooledMessage(m_document, this, m_donorWarningMessage, CIMessageService::Icon::Warning);
}

void CDlgQmedDonors::OnSetActive()
{
    // Each activation clears the flag, so OnOK writes only changes made since the page was last
    // shown.
    m_changed = false;
}

void CDlgQmedDonors::OnOK()
{
    CPSQmedRural* sheet = GetSheet();
    CPoolingGroup* group = GetGroup();
    // Nothing is written when the page is unchanged or has no sheet or group.
    if (!m_changed || sheet == nullptr || group == nullptr)
        return;
    // The sheet's method value is set to 1 before the group receives the filter and limit, and
    // then the sheet is applied.
    sheet->Values().method = 1;
    group->SetDonorQmedSuitableOnly(m_filterChoice == 1);
    group->SetDonorURBEXTMax(m_limit);
    sheet->Apply();
}

std::string CDlgQmedDonors::GetDonorTableText() const
{
    CPSQmedRural* sheet = GetSheet();
    CPoolingGroup* group = GetGroup();
    // Returns an empty string without a sheet or group, so the copy then places empty text on the
    // clipboard.
    if (sheet == nullptr || group == nullptr)
        return {};
    const CQmedSiteFigures site(group->GetSiteOfInterest(), m_document);
    CDonorFigures figures = CalcDonorFigures(site, sheet->GetDonorList());
    // The figures take the page's own descriptor QMED, the same value the read-out shows, in place
    // of the one computed from the donor list.
    figures.cdQmed = m_cdQmed;
    return FormatDonorTableCsv(m_document, *group, site, figures, sheet->GetDonorList());
}

void CDlgQmedDonors::OnCopy()
{
    CopyTextToClipboard(GetDonorTableText());
}
