#include "pooledui/PPEstimateQMED.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "controls/EditFloat.h"
#include "controls/GridLinkColumn.h"
#include "controls/QtMessageService.h"
#include "controls/SpreadGrid.h"
#include "controls/gridmodel/GridColour.h"
#include "controls/gridmodel/GridSheetModel.h"
#include "pooledui/PooledMessages.h"
#include "project/DeriveFfcModel.h"
#include "project/DocTarnelQOV.h"
#include "project/EstimateQmedGridRows.h"
#include "stations/Station.h"

namespace
{

constexpr std::array<const char*, kEstimateQmedColumns> kEstimateQmedHeaders = {
    " Station", "QMED donor", "Centroid X", "Centroid Y", "Centroid distance (km)", "AREA", "SAAR", "BFIHOST",
    "FARL", "URBEXT", "Years of data", "QMED AM", "QMED cds", "Pooling suitability", "QMED suitability", " "};
// Character widths; the station and suitability columns are wider than the
// first design so that their texts show whole.
constexpr std::array<double, kEstimateQmedColumns> kEstimateQmedWidths = {
    34, 11, 10, 10, 20, 9, 7, 9, 7, 8, 13, 9, 9, 18, 16, 13};
constexpr const char* kEstimateQmedStationCaption = "NRFA Station";

template <typename Widget>
Widget* NameEstimateQmedControl(Widget* widget, const char* id)
{
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

// A QMED read-out: "%0.3f", "NA" when not available.
QString EstimateQmedReadOut(double qmed)
{
    return qmed < 0.0 ? QStringLiteral("NA") : QString::fromStdString(fmt::format("{:0.3f}", qmed));
}

}  // namespace

CPPEstimateQMED::CPPEstimateQMED(CPSConstructFFC& sheet) : CPPDeriveFFCBase(sheet)
{
    setObjectName(QStringLiteral("193"));
    setTitle(QStringLiteral("Estimate QMED"));
    struct Row
    {
        const char* radioId;
        const char* caption;
        const char* valueId;  // the QMED read-out, or null
        const char* kindId;   // what kind of QMED it is
        CDeriveFfcModel::QmedChoice choice;
    };
    const Row rows[] = {
        {"1195", "AM", "1379", "qmedKindAM", CDeriveFfcModel::kQmedAM},
        {"1196", "POT", "1380", "qmedKindPOT", CDeriveFfcModel::kQmedPOT},
        {"1208", "Catchment descriptors", "1381", "qmedKindDescriptors", CDeriveFfcModel::kQmedDescriptors},
        {"1209", "User defined value", nullptr, "qmedKindUser", CDeriveFfcModel::kQmedUser},
        {"1374", "Donor station", "1383", "qmedKindDonor", CDeriveFfcModel::kQmedDonor},
    };
    m_choice = new QButtonGroup(this);
    auto* methods = new QGridLayout;
    methods->addWidget(new QLabel(QStringLiteral("<b>Method</b>"), this), 0, 0);
    methods->addWidget(new QLabel(QStringLiteral("<b>QMED</b>"), this), 0, 1);
    int line = 1;
    for (const Row& row : rows)
    {
        auto* radio = NameEstimateQmedControl(new QRadioButton(QString::fromLatin1(row.caption), this), row.radioId);
        m_choice->addButton(radio, row.choice);
        methods->addWidget(radio, line, 0);
        if (row.valueId != nullptr)
            methods->addWidget(NameEstimateQmedControl(new QLabel(QStringLiteral("NA"), this), row.valueId), line, 1);
        auto* kind = NameEstimateQmedControl(new QLabel(this), row.kindId);
        // A long kind ("rural; urbanised ... (x UAF ...)") wraps rather
        // than running under the donor options beside it.
        kind->setWordWrap(true);
        // Wide enough for the urbanised figure on one line, so that a
        // kind takes two lines at most.
        kind->setMinimumWidth(kind->fontMetrics().horizontalAdvance(QStringLiteral("urbanised 000.000 (x UAF 0.000)")));
        m_kinds[row.choice] = kind;
        methods->addWidget(kind, line, 2);
        ++line;
    }
    m_user = NameEstimateQmedControl(new CEditFloat(this), "1254");
    m_user->setMaximumWidth(m_user->fontMetrics().horizontalAdvance(QStringLiteral("00000.000000")) + 12);
    methods->addWidget(m_user, 4, 1);
    methods->setColumnMinimumWidth(1, m_user->maximumWidth());

    m_show = NameEstimateQmedControl(new QGroupBox(QStringLiteral("Show"), this), "1476");
    auto* showLayout = new QVBoxLayout(m_show);
    m_filter = new QButtonGroup(this);
    m_filter->addButton(NameEstimateQmedControl(new QRadioButton(QStringLiteral("All sites"), m_show), "1474"), 0);
    m_filter->addButton(
        NameEstimateQmedControl(new QRadioButton(QStringLiteral("Only sites suitable for QMED"), m_show), "1295"), 1);
    for (QAbstractButton* radio : m_filter->buttons())
        showLayout->addWidget(radio);
    // What the donor QMEDs of this step are: each donor's observed QMED as
    // it is (Finish keeps the donor so, and the group's QMED is the one
    // shown); the QMED sheet's donor page de-urbanises urban donors.
    m_note = NameEstimateQmedControl(
        new QLabel(QStringLiteral("Each donor's observed QMED is used as it is, not de-urbanised. To de-urbanise "
                                  "urban donors, use Edit QMED Method on the dashboard."),
                   this),
        "1477");
    m_note->setWordWrap(true);

    auto* options = new QVBoxLayout;
    options->addWidget(m_show);
    options->addWidget(m_note);
    options->addStretch(1);
    auto* top = new QHBoxLayout;
    m_top = top;
    // The kinds take the room the donor options leave (wrapping only when
    // they must).
    methods->setColumnStretch(2, 1);
    top->addLayout(methods, 1);
    top->addSpacing(fontMetrics().averageCharWidth() * 4);
    top->addLayout(options, 1);

    m_grid = new CSpreadGrid(this);
    m_grid->setObjectName(QString::number(kGridId));
    m_grid->SetReadOnly(true);
    CGridSheetModel& gridSheet = m_grid->GetSheet();
    gridSheet.SetRowLabelsShown(false);
    gridSheet.SetColumnCount(kEstimateQmedColumns);
    for (int column = 1; column <= kEstimateQmedColumns; ++column)
    {
        gridSheet.SetText(column, 0, kEstimateQmedHeaders[static_cast<std::size_t>(column - 1)]);
        gridSheet.SetColumnWidth(column, kEstimateQmedWidths[static_cast<std::size_t>(column - 1)]);
    }
    m_grid->setMinimumHeight(fontMetrics().lineSpacing() * 8);

    // The QMED the group has now, which Finish replaces, and what a donor
    // chosen below does to the group's donors.
    m_groupQmed = NameEstimateQmedControl(new QLabel(this), "groupQmed");
    m_groupQmed->setWordWrap(true);
    m_donorReplaced = NameEstimateQmedControl(new QLabel(this), "donorReplaced");
    m_donorReplaced->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_groupQmed);
    layout->addLayout(top);
    layout->addWidget(m_donorReplaced);
    layout->addWidget(m_grid, 1);
    // Without the grid the choices stay together at the top.
    layout->addStretch(0);
    connect(m_choice, &QButtonGroup::idClicked, this, [this](int) { OnMethodClicked(); });
    connect(m_filter, &QButtonGroup::idClicked, this, [this](int) { OnFilterClicked(); });
    connect(m_grid, &CSpreadGrid::Click, this, &CPPEstimateQMED::OnGridClick);
}

CPPEstimateQMED::~CPPEstimateQMED() = default;

void CPPEstimateQMED::PrepareStep()
{
    // Once: after Back to the first step and Next again the step shows the
    // choices the user left (the figures do not depend on the first step,
    // the urbanised descriptor QMED beside them does). A filling that failed
    // is done again at the next Next.
    if (m_initialised)
    {
        FillKinds();
        return;
    }
    m_choice->button(CDeriveFfcModel::kQmedDonor)->setEnabled(Model().HasDonorCandidates());
    if (Model().GetSite() == nullptr)
    {
        m_initialised = true;
        return;
    }
    m_choice->setExclusive(false);
    for (QAbstractButton* button : m_choice->buttons())
        button->setChecked(false);
    m_choice->setExclusive(true);
    m_choice->button(CDeriveFfcModel::kQmedAM)->setEnabled(Model().HasAMValues());
    m_choice->button(CDeriveFfcModel::kQmedPOT)->setEnabled(Model().IsPOTPeriodValid());
    m_filter->button(Model().GetInitialSuitableOnly() ? 1 : 0)->setChecked(true);
    m_groupQmed->setText(QString::fromStdString(Model().GetGroupQmedText()));

    FillDonorGrid();
    m_user->setEnabled(false);
    ShowDonorOptions(false);
    CalcAll();
    // The group's one donor starts chosen, as the group uses it now.
    if (CStation* donor = Model().GetInitialDonor())
    {
        m_donor = donor;
        m_donorQmed = Model().CalcDonorQMED(donor);
        ColourChosenDonor();
    }
    FillTexts();
    FillKinds();

    const CDeriveFfcModel::QmedChoice initial = Model().GetInitialQmedChoice();
    if (initial != CDeriveFfcModel::kQmedNone)
        m_choice->button(initial)->setChecked(true);
    if (initial == CDeriveFfcModel::kQmedUser)
        m_user->SetValue(Model().GetQMED(), "%5.3f");
    OnMethodClicked();
    // Once the step is shown at its width.
    QTimer::singleShot(0, this, [this] { FitWizard(); });
    if (Model().NeedsAbstractionAdvice())
        ShowPooledMessage(&m_sheet.GetDocument(), this, "Abstraction of Annual Maximum flows is strongly recommended.",
                          CIMessageService::Icon::Information);
    m_initialised = true;
}

bool CPPEstimateQMED::validatePage()
{
    QAbstractButton* checked = m_choice->checkedButton();
    if (checked == nullptr || !checked->isEnabled())
    {
        ShowPooledMessage(&m_sheet.GetDocument(), this,
                          "A valid selection has not been made!\nPlease make a selection and try again.",
                          CIMessageService::Icon::Warning);
        return false;
    }
    if (Model().GetSite() == nullptr)
        return true;
    const auto choice = static_cast<CDeriveFfcModel::QmedChoice>(m_choice->checkedId());
    if (Model().ApplyQmedStep(choice, m_user->GetValue(), m_donor))
        return true;
    if (choice == CDeriveFfcModel::kQmedDonor)
    {
        constexpr std::string_view text = "You have not selected a donor group station";
        constexpr std::string_view caption = "No Donor Group";
        if (CIMessageService* messages = m_sheet.GetDocument().GetMessageService())
            messages->ShowMessage(text, caption, CIMessageService::Icon::Warning, CIMessageService::Buttons::Ok,
                                  CIMessageService::Answer::Ok);
        else
            CQtMessageService(this).ShowMessage(text, caption, CIMessageService::Icon::Warning,
                                                CIMessageService::Buttons::Ok, CIMessageService::Answer::Ok);
    }
    return false;
}

void CPPEstimateQMED::OnMethodClicked()
{
    const int choice = m_choice->checkedId();
    m_user->setEnabled(choice == CDeriveFfcModel::kQmedUser);
    ShowDonorOptions(choice == CDeriveFfcModel::kQmedDonor);
}

void CPPEstimateQMED::FillDonorReplaced()
{
    const CExtString text = Model().GetDonorReplacementText(m_donor);
    m_donorReplaced->setText(QString::fromStdString(text));
    m_donorReplaced->setVisible(m_grid->isVisibleTo(this) && !text.empty());
}

void CPPEstimateQMED::ShowDonorOptions(bool show)
{
    m_grid->setVisible(show);
    FillDonorReplaced();
    m_show->setVisible(show);
    m_note->setVisible(show);
    FitWizard();
}

void CPPEstimateQMED::FitWizard()
{
    QLayout* pageLayout = layout();
    if (pageLayout == nullptr || !isVisible())
        return;
    QWidget* const wizard = window();
    const QScreen* screen = wizard->screen();
    const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
    // Every choice whole beside the donor options, and the donor grid with
    // all its rows: the wizard grows to hold them, within the screen. It
    // gives the step only part of what it grows by (its title and button
    // rows keep theirs), and the wrapped texts take the height they need at
    // the step's width: it grows until the step has its room.
    for (int tries = 0; tries < 4; ++tries)
    {
        pageLayout->activate();
        QSize wanted = pageLayout->totalMinimumSize();
        // The methods and the donor options side by side at their preferred
        // widths, so that the kinds wrap only where the screen is narrow.
        if (m_top != nullptr)
        {
            const QMargins margins = pageLayout->contentsMargins();
            wanted.setWidth(std::max(wanted.width(), m_top->sizeHint().width() + margins.left() + margins.right()));
        }
        if (m_grid->isVisibleTo(this))
        {
            const int width = std::max(wanted.width(), this->width());
            const int preferred = pageLayout->hasHeightForWidth() ? pageLayout->totalHeightForWidth(width)
                                                                  : pageLayout->totalSizeHint().height();
            // The grid's columns are wider than the wizard: its scroll bar
            // under the rows, which its own hint counts only once shown.
            wanted.setHeight(std::max(wanted.height(), preferred + m_grid->horizontalScrollBar()->sizeHint().height()));
        }
        const QSize extra(std::max(0, wanted.width() - width()), std::max(0, wanted.height() - height()));
        if (extra.isNull())
            break;
        QSize size = wizard->size() + extra;
        const QSize frameExtra = wizard->frameGeometry().size() - wizard->size();
        if (room.isValid())
            size = size.boundedTo(room.size() - frameExtra);
        size = size.expandedTo(wizard->size());
        if (size == wizard->size())
            break;
        wizard->resize(size);
    }
    if (room.isValid() && wizard->isVisible())
    {
        const QRect frame = wizard->frameGeometry();
        const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
        const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
        if (x != frame.left() || y != frame.top())
            wizard->move(x, y);
    }
}

bool CPPEstimateQMED::IsSuitableOnly() const
{
    return m_filter->checkedId() == 1;
}

void CPPEstimateQMED::OnFilterClicked()
{
    FillDonorGrid();
    ColourChosenDonor();
}

void CPPEstimateQMED::ClearGrid()
{
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.ClearAll(CGridRange::All());
    sheet.SetBackColour(CGridRange::All(), GridColour(kGridColourWhite));
    sheet.SetTextColour(CGridRange::All(), GridColour(kGridColourBlack));
}

void CPPEstimateQMED::ColourSiteRow()
{
    m_grid->GetSheet().SetBackColour(CGridRange{1, 1, kEstimateQmedColumns, 1}, kDonorSiteRowColour);
}

void CPPEstimateQMED::ColourDonorRow(int row)
{
    m_grid->GetSheet().SetBackColour(CGridRange{1, row, kEstimateQmedColumns, row}, kDonorTickedRowColour);
}

void CPPEstimateQMED::FillRow(CStation& station, int row)
{
    const CEstimateQmedGridRows rows(&m_sheet.GetDocument(), Model().GetSite());
    const CEstimateQmedRow cells = rows.Row(station);
    CGridSheetModel& sheet = m_grid->GetSheet();
    for (int column = 1; column < kEstimateQmedLinkColumn; ++column)
        sheet.SetText(column, row, cells.cells[static_cast<std::size_t>(column - 1)]);
    if (row > 1 && cells.datasetStation)
        sheet.SetCellType(CGridRange::Cell(kEstimateQmedLinkColumn, row),
                          CGridCellType::ButtonWithCaption(kEstimateQmedStationCaption));
    if (row == 1)
        ColourSiteRow();
}

void CPPEstimateQMED::FillDonorGrid()
{
    m_listed = CEstimateQmedGridRows::ListCandidates(Model().GetDonorGroup(), IsSuitableOnly());
    const int count = static_cast<int>(m_listed.size());
    CGridSheetModel& sheet = m_grid->GetSheet();
    sheet.SetRedraw(false);
    sheet.SetRowCount(count + 1);
    ClearGrid();
    m_linkColumn = std::make_unique<CGridLinkColumn>(kEstimateQmedStationCaption);
    m_linkColumn->Setup(count + 1, 2, kEstimateQmedLinkColumn, *m_grid);
    // Buttons only for the stations the peak-flow dataset lists (FillRow).
    sheet.SetCellType(CGridRange{kEstimateQmedLinkColumn, 1, kEstimateQmedLinkColumn, count + 1},
                      CGridCellType::Edit());
    if (CStation* site = Model().GetSite())
        FillRow(*site, 1);
    for (int i = 0; i < count; ++i)
    {
        CStation* candidate = m_listed[static_cast<std::size_t>(i)];
        const int row = CEstimateQmedGridRows::RowOfCandidate(i);
        FillRow(*candidate, row);
    }
    // Every row shows when the screen has room (FitWizard).
    sheet.SetVisibleRows(count + 1);
    sheet.SetRedraw(true);
}

void CPPEstimateQMED::CalcDonorQMED(int row)
{
    const CEstimateQmedDonorChoice choice = CEstimateQmedGridRows::ChooseDonorRow(row, m_listed, Model().GetSite());
    switch (choice.kind)
    {
    case CEstimateQmedDonorChoice::kNone:
        m_donor = nullptr;
        m_donorQmed = -1.0;
        break;
    case CEstimateQmedDonorChoice::kKeep:
        break;
    case CEstimateQmedDonorChoice::kChoose:
        m_donor = choice.donor;
        m_donorQmed = Model().CalcDonorQMED(m_donor);
        break;
    }
}

void CPPEstimateQMED::ColourChosenDonor()
{
    for (std::size_t i = 0; i < m_listed.size(); ++i)
    {
        if (m_donor != nullptr && m_listed[i] == m_donor)
            ColourDonorRow(CEstimateQmedGridRows::RowOfCandidate(static_cast<int>(i)));
    }
}

// The AM, POT and descriptor QMEDs of the site; no donor QMED until a
// donor is chosen.
void CPPEstimateQMED::CalcAll()
{
    const CDeriveFfcModel::QmedFigures figures = Model().CalcQmedFigures();
    m_am = figures.am;
    m_pot = figures.pot;
    m_descriptors = figures.descriptors;
    m_donorQmed = -1.0;
}

void CPPEstimateQMED::FillTexts()
{
    findChild<QLabel*>(QStringLiteral("1379"))->setText(EstimateQmedReadOut(m_am));
    findChild<QLabel*>(QStringLiteral("1380"))->setText(EstimateQmedReadOut(m_pot));
    findChild<QLabel*>(QStringLiteral("1381"))->setText(EstimateQmedReadOut(m_descriptors));
    findChild<QLabel*>(QStringLiteral("1383"))->setText(EstimateQmedReadOut(m_donorQmed));
}

void CPPEstimateQMED::FillKinds()
{
    if (Model().GetSite() == nullptr)
        return;
    CDeriveFfcModel::QmedFigures figures;
    figures.am = m_am;
    figures.pot = m_pot;
    figures.descriptors = m_descriptors;
    for (const auto& [choice, label] : m_kinds)
        label->setText(QString::fromStdString(
            Model().GetQmedKindText(static_cast<CDeriveFfcModel::QmedChoice>(choice), figures)));
}

void CPPEstimateQMED::OnGridClick(int column, int row)
{
    if (row == 0)
        return;
    FillDonorGrid();
    CalcDonorQMED(row);
    ColourChosenDonor();
    FillTexts();
    FillDonorReplaced();
    CStation* station = row >= 2 && row <= static_cast<int>(m_listed.size()) + 1
                            ? m_listed[static_cast<std::size_t>(row - 2)]
                            : nullptr;
    if (m_linkColumn)
        m_linkColumn->OnClickStation(column, row, station);
}
