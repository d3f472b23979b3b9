/*
 * Builds and fills the read-only summary pages of a station. The AM and POT pages share a base
 * that lays out labelled read-only fields and records each field in a map under its control id.
 * The base fills the shared statistics before each page adds its own rows. Updates run OnUpdate,
 * which checks the hint and casts the object to a station, then Refresh, which recomputes
 * everything. The QMED page builds its widgets in OnInitDialog, which must run before any update
 * because OnUpdate uses those widgets. Each QMED refresh builds a new calculator and keeps it,
 * with print labels and flags, for the page's print-out.
 */
#include "siteui/DlgTabSiteSummary.h"

#include "controls/EditDate.h"
#include "controls/EditFloat.h"
#include "controls/EditInt.h"
#include "controls/WindowHelpers.h"
#include "pooling/QMEDCalc.h"
#include "pooling/StationQMED.h"
#include "project/DocTarnelQOV.h"
#include "project/ViewHints.h"
#include "series/AnnualMaxima.h"
#include "series/PeakOverThreshold.h"
#include "stations/StringTable.h"
#include "stations/Station.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include <cmath>

namespace
{

constexpr const char* kSummaryFloatFormat = "%.3f";
constexpr const char* kDescriptorsCaption = "Using catchment descriptors";
constexpr const char* kObservedCaption = "Using flood peak data";

// The calculator reports failure by values at or below -9999 (and a value
// that is not finite is no flow either).
bool IsSummaryFlow(float value)
{
    // NaN and infinities fail isfinite; -9999.99f and -9999 fail the comparison, while -9998.5
    // passes.
    return std::isfinite(value) && value > -9999.0f;
}

int SummaryRejectedOption(const CDocTarnelQOV* document)
{
    // With no document the option is 0, and that value is passed as the rejected-period argument
    // to every series call.
    return document ? document->GetUseRejectedPeriods() : 0;
}

// A one-line rich-text label on the button-face colour.
QTextEdit* MakeSummaryRichLabel(int id, QWidget* parent)
{
    auto* label = new QTextEdit(parent);
    // The control id becomes the object name, as it does for every widget built here.
    label->setObjectName(QString::number(id));
    label->setReadOnly(true);
    label->setFrameShape(QFrame::NoFrame);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setLineWrapMode(QTextEdit::NoWrap);
    label->document()->setDocumentMargin(2);
    QPalette palette = label->palette();
    // Painting the base in the button colour makes the read-only editor look like a plain label.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    label->setPalette(palette);
    const int line = label->fontMetrics().height();
    // A line and a half plus 6 pixels leaves room for subscripts; a 16-pixel line gives 16 + 8 + 6
    // = 30.
    label->setFixedHeight(line + line / 2 + 6);
    // Wide enough for the text "QMEDcds Rural (POT)" plus 12 pixels.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("QMEDcds Rural (POT)")) + 12);
    return label;
}

void SetSummaryRichText(QTextEdit& control, const QString& text, const QString& lowered)
{
    // setPlainText drops any earlier formatting before the given part is formatted again.
    control.setPlainText(text);
    SetRichTextSubscript(control, lowered);
    // A fresh cursor sits at position 0, so this unscrolled, unwrapped control keeps the start of
    // its text in view.
    control.setTextCursor(QTextCursor(control.document()));
}

CEditFloat* MakeSummaryFlowField(int id, QWidget* parent)
{
    auto* field = new CEditFloat(parent);
    field->setObjectName(QString::number(id));
    field->setReadOnly(true);
    field->SetFormat(kSummaryFloatFormat);
    field->setAlignment(Qt::AlignRight);
    return field;
}

QLabel* MakeSummaryUnit(int id, QWidget* parent)
{
    auto* unit = new QLabel(QString::fromUtf8(CDlgTabSiteQMEDSummary::kUnitText), parent);
    unit->setObjectName(QString::number(id));
    return unit;
}

}  // namespace

// --- Series pages

CDlgTabSiteSeriesSummary::CDlgTabSiteSeriesSummary(unsigned templateId, unsigned refreshBits)
    : CTabDialog(templateId), m_refreshBits(refreshBits)
{
}

void CDlgTabSiteSeriesSummary::OnUpdate(CIDocView*, unsigned hint, CObject* object)
{
    // The sender is ignored. A page reacts only to station objects whose hint shares a bit with
    // the bits given at construction.
    auto* station = dynamic_cast<CStation*>(object);
    if (station && (hint & m_refreshBits))
        Refresh(*station);
}

void CDlgTabSiteSeriesSummary::ClearFields()
{
    // Every registered field is emptied, including date, count and page-specific fields.
    for (const auto& [id, field] : m_fields)
        field->setText(QString());
}

QLineEdit* CDlgTabSiteSeriesSummary::GetField(int id) const
{
    // Null for an id never registered. Callers below dereference the result directly, so
    // BuildCommonFields must have registered those ids first.
    const auto found = m_fields.find(id);
    return found == m_fields.end() ? nullptr : found->second;
}

void CDlgTabSiteSeriesSummary::SetFloatField(int id, double value)
{
    // Does nothing when the id is missing or belongs to a field of another type, such as an
    // integer field.
    if (auto* field = dynamic_cast<CEditFloat*>(GetField(id)))
        field->SetValue(value, kSummaryFloatFormat);
}

void CDlgTabSiteSeriesSummary::SetIntField(int id, int value)
{
    if (auto* field = dynamic_cast<CEditInt*>(GetField(id)))
        field->SetValue(value);
}

QLabel* CDlgTabSiteSeriesSummary::AddLabel(QGridLayout& grid, int row, int column, int id, const QString& caption)
{
    auto* label = new QLabel(caption, grid.parentWidget());
    label->setObjectName(QString::number(id));
    grid.addWidget(label, row, column);
    return label;
}

void CDlgTabSiteSeriesSummary::AddFloatRow(QGridLayout& grid, int row, int labelId, const QString& caption,
                                           int fieldId)
{
    AddLabel(grid, row, 0, labelId, caption);
    CEditFloat* field = MakeSummaryFlowField(fieldId, grid.parentWidget());
    grid.addWidget(field, row, 1);
    // A repeated id replaces the earlier entry. Each page has its own map, so AM's L-CV and POT's
    // threshold can both use 1043.
    m_fields[fieldId] = field;
}

void CDlgTabSiteSeriesSummary::AddIntRow(QGridLayout& grid, int row, int labelId, const QString& caption, int fieldId)
{
    AddLabel(grid, row, 0, labelId, caption);
    auto* field = new CEditInt(grid.parentWidget());
    field->setObjectName(QString::number(fieldId));
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignRight);
    grid.addWidget(field, row, 1);
    m_fields[fieldId] = field;
}

void CDlgTabSiteSeriesSummary::AddDateField(QGridLayout& grid, int row, int labelId, int fieldId)
{
    AddLabel(grid, row, 0, labelId, QStringLiteral("Date"));
    auto* field = new CEditDate(grid.parentWidget());
    field->setObjectName(QString::number(fieldId));
    field->setReadOnly(true);
    grid.addWidget(field, row, 1);
    m_fields[fieldId] = field;
}

void CDlgTabSiteSeriesSummary::AddExtremesAndRatios(QGridLayout& layout, int row, const QString& ratiosTitle,
                                                    int lcvId)
{
    auto* ratios = new QGroupBox(ratiosTitle, this);
    ratios->setObjectName(QStringLiteral("1143"));
    auto* ratioGrid = new QGridLayout(ratios);
    AddFloatRow(*ratioGrid, 0, 1144, QStringLiteral("L-CV"), lcvId);
    // L-skewness and L-kurtosis use the same ids on both pages; only the L-CV id is passed in.
    AddFloatRow(*ratioGrid, 1, 1145, QStringLiteral("L-skewness"), 1044);
    AddFloatRow(*ratioGrid, 2, 1146, QStringLiteral("L-kurtosis"), 1045);
    layout.addWidget(ratios, row, 1);

    // Each extreme gets a group box with a Value row and a Date row; the box is returned for
    // placement.
    const auto extremeBox = [&](int groupId, const QString& title, int valueLabel, int valueId, int dateLabel,
                                int dateId) {
        auto* box = new QGroupBox(title, this);
        box->setObjectName(QString::number(groupId));
        auto* grid = new QGridLayout(box);
        AddFloatRow(*grid, 0, valueLabel, QStringLiteral("Value"), valueId);
        AddDateField(*grid, 1, dateLabel, dateId);
        return box;
    };
    // Maximum goes under the counts in column 0 and Minimum under the ratios in column 1.
    layout.addWidget(extremeBox(1147, QStringLiteral("Maximum"), 1148, 1046, 1149, 1048), row + 1, 0);
    layout.addWidget(extremeBox(1150, QStringLiteral("Minimum"), 1151, 1047, 1152, 1049), row + 1, 1);
}

QGridLayout* CDlgTabSiteSeriesSummary::BuildCommonFields(const QString& excludedCaption, const CFieldRow& fifth,
                                                         const QString& ratiosTitle, int lcvId)
{
    // The layout is installed on the page itself, so this runs once per page. Counts sit at row 0,
    // column 0 and the extremes at row 1, which leaves row 2 for the page's own fields.
    auto* layout = new QGridLayout(this);
    auto* counts = new QWidget(this);
    auto* grid = new QGridLayout(counts);
    // Zero margins keep the nested counts grid aligned with the group boxes beside it.
    grid->setContentsMargins(0, 0, 0, 0);
    AddIntRow(*grid, 0, 1138, QStringLiteral("Readings"), 1037);
    AddIntRow(*grid, 1, 1139, excludedCaption, 1039);
    AddFloatRow(*grid, 2, 1140, QStringLiteral("Mean"), 1040);
    AddFloatRow(*grid, 3, 1141, QStringLiteral("Median"), 1041);
    AddFloatRow(*grid, 4, fifth.labelId, fifth.caption, fifth.fieldId);
    layout->addWidget(counts, 0, 0);
    AddExtremesAndRatios(*layout, 0, ratiosTitle, lcvId);
    return layout;
}

bool CDlgTabSiteSeriesSummary::FillSeriesFields(CStation& station, CBaseRecord& series, int lcvId)
{
    // A series with no values at all empties every field and returns false, so Refresh stops
    // before filling its own fields.
    if (series.GetValueCount(CBaseRecord::kCountAll, 1, 0) < 1)
    {
        ClearFields();
        return false;
    }
    CDocTarnelQOV* document = GetDocument();
    // The same rejected-period option goes to every statistic, so counts, mean, median and
    // extremes cover the same values.
    const int rejected = SummaryRejectedOption(document);
    SetIntField(1037, series.GetValueCount(CBaseRecord::kCountUsed, rejected, 0));
    SetIntField(1039, series.GetValueCount(CBaseRecord::kCountNotValid, rejected, 0));
    SetFloatField(1041, series.GetMedianValue(rejected));
    SetFloatField(1040, series.GetMean(rejected));

    // A missing extreme empties both its value and its date, so nothing from the previous station
    // remains.
    const auto extreme = [&](bool found, float flow, const CDate& date, int valueId, int dateId) {
        if (!found)
        {
            GetField(valueId)->setText(QString());
            GetField(dateId)->setText(QString());
            return;
        }
        SetFloatField(valueId, flow);
        static_cast<CEditDate*>(GetField(dateId))->SetDate(date, 0);
    };
    // Shared output variables: the minimum is shown before GetMaxValue overwrites them.
    float flow = 0.0f;
    CDate date;
    const bool minimum = series.GetMinValue(flow, date, rejected);
    extreme(minimum, flow, date, 1047, 1049);
    const bool maximum = series.GetMaxValue(flow, date, rejected);
    extreme(maximum, flow, date, 1046, 1048);

    // The station's standardisation factor is passed to CalcLMoments; without a document it is 1.
    const float factor = document ? document->GetStandardisationFactor(&station) : 1.0f;
    double l1 = 0, l2 = 0, t3 = 0, t4 = 0, lcv = 0, t5 = 0;
    // Only L-CV, t3 and t4 are shown; l1, l2 and t5 are computed but unused here.
    if (series.CalcLMoments(l1, l2, t3, t4, lcv, t5, factor, rejected != 0, false))
    {
        SetFloatField(lcvId, lcv);
        SetFloatField(1044, t3);
        SetFloatField(1045, t4);
    }
    else
    {
        // When the ratios cannot be computed only their three fields are emptied, and the page
        // still counts as filled.
        for (int id : {lcvId, 1044, 1045})
            GetField(id)->setText(QString());
    }
    return true;
}

CDlgTabSiteAMSummary::CDlgTabSiteAMSummary() : CDlgTabSiteSeriesSummary(kTemplateId, ViewHint::kStationSummary | ViewHint::kAmData)
{
    setWindowTitle(QStringLiteral("AM"));
}

void CDlgTabSiteAMSummary::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    // The fifth row is "Med via POT" (1042), and L-CV goes to 1043.
    QGridLayout* layout =
        BuildCommonFields(QStringLiteral("Missing / Excluded"), {1142, QStringLiteral("Med via POT"), 1042},
                          QStringLiteral("Observed L-moment ratios"), 1043);

    auto* period = new QGroupBox(QStringLiteral("Gross period of record"), this);
    period->setObjectName(QStringLiteral("1153"));
    auto* periodGrid = new QGridLayout(period);
    AddIntRow(*periodGrid, 0, 1123, QStringLiteral("Start year"), 1050);
    AddIntRow(*periodGrid, 1, 1124, QStringLiteral("End year"), 1051);
    // The stretch on row 3 pushes the content to the top; the stretch on column 2 keeps columns 0
    // and 1 at their natural width.
    layout->addWidget(period, 2, 0);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
}

void CDlgTabSiteAMSummary::Refresh(CStation& station)
{
    CAnnualMaxima& series = *station.GetAnnualMaxima();
    if (!FillSeriesFields(station, series, 1043))
        return;
    CDocTarnelQOV* document = GetDocument();
    const int rejected = SummaryRejectedOption(document);
    // Without a document the 2008 method year is used.
    const int methodYear = document ? document->GetMethodYear() : CDocTarnelQOV::kMethodYear2008;
    const CQMEDCalc calc(&station, rejected != 0, methodYear);
    // When the POT period is not valid, the sentinel -9999.99f fails IsSummaryFlow below and
    // leaves field 1042 empty.
    const float potQmed = calc.IsPOTPeriodValid() ? calc.GetPOTQMED() : -9999.99f;
    if (IsSummaryFlow(potQmed))
        SetFloatField(1042, potQmed);
    else
        GetField(1042)->setText(QString());
    SetIntField(1050, series.GetFirstDate(1).GetYear());
    SetIntField(1051, series.GetLastDate(1).GetYear());
}

CDlgTabSitePOTSummary::CDlgTabSitePOTSummary()
    : CDlgTabSiteSeriesSummary(kTemplateId, ViewHint::kStationSummary | ViewHint::kPotData)
{
    setWindowTitle(QStringLiteral("POT"));
}

void CDlgTabSitePOTSummary::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    // Here 1043 is the threshold field, so L-CV moves to 1056.
    QGridLayout* layout = BuildCommonFields(QStringLiteral("Excluded"), {1154, QStringLiteral("Threshold"), 1043},
                                            QStringLiteral("L-moment ratios"), 1056);

    auto* events = new QWidget(this);
    auto* eventGrid = new QGridLayout(events);
    eventGrid->setContentsMargins(0, 0, 0, 0);
    AddFloatRow(*eventGrid, 0, 1155, QStringLiteral("Mean no. events per year"), 1054);
    AddIntRow(*eventGrid, 1, 1156, QStringLiteral("No. of hydrological years analysed"), 1055);
    layout->addWidget(events, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(2, 1);
}

void CDlgTabSitePOTSummary::Refresh(CStation& station)
{
    CPeakOverThreshold& series = *station.GetPeakOverThreshold();
    if (!FillSeriesFields(station, series, 1056))
        return;
    const int rejected = SummaryRejectedOption(GetDocument());
    // POT years are counted from the AM series' start month, so both series use the same year
    // boundary.
    const CDate yearStart = station.GetAnnualMaxima()->GetStartMonth();
    SetFloatField(1043, series.GetThreshold());
    SetFloatField(1054, series.GetPeaksPerYear(yearStart, rejected));
    SetIntField(1055, series.GetYearCount(yearStart, rejected));
}

// --- QMED page

CDlgTabSiteQMEDSummary::CDlgTabSiteQMEDSummary() : CTabDialog(kTemplateId)
{
    setWindowTitle(QStringLiteral("QMED "));
}

CDlgTabSiteQMEDSummary::~CDlgTabSiteQMEDSummary() = default;

void CDlgTabSiteQMEDSummary::OnInitDialog()
{
    CTabDialog::OnInitDialog();
    auto* layout = new QGridLayout(this);
    // The caption constants are reused for the print labels built at the end of OnInitDialog.
    m_descriptorsCaption = new QLabel(QString::fromLatin1(kDescriptorsCaption), this);
    m_descriptorsCaption->setObjectName(QStringLiteral("1300"));
    m_observedCaption = new QLabel(QString::fromLatin1(kObservedCaption), this);
    m_observedCaption->setObjectName(QStringLiteral("1276"));
    m_ruralLabel = MakeSummaryRichLabel(1619, this);
    m_urbanLabel = MakeSummaryRichLabel(1620, this);
    m_observedLabel = MakeSummaryRichLabel(1301, this);
    m_rural = MakeSummaryFlowField(1275, this);
    m_urban = MakeSummaryFlowField(1277, this);
    m_observed = MakeSummaryFlowField(1283, this);
    m_ruralUnit = MakeSummaryUnit(1468, this);
    m_urbanUnit = MakeSummaryUnit(1470, this);
    m_observedUnit = MakeSummaryUnit(1469, this);

    layout->addWidget(m_descriptorsCaption, 0, 0, 1, 3);
    layout->addWidget(m_ruralLabel, 1, 0);
    layout->addWidget(m_rural, 1, 1);
    layout->addWidget(m_ruralUnit, 1, 2);
    layout->addWidget(m_urbanLabel, 2, 0);
    layout->addWidget(m_urban, 2, 1);
    layout->addWidget(m_urbanUnit, 2, 2);
    layout->addWidget(m_observedCaption, 3, 0, 1, 3);
    layout->addWidget(m_observedLabel, 4, 0);
    layout->addWidget(m_observed, 4, 1);
    layout->addWidget(m_observedUnit, 4, 2);

    m_note = new QTextEdit(this);
    m_note->setObjectName(QStringLiteral("1303"));
    m_note->setReadOnly(true);
    m_note->setFocusPolicy(Qt::NoFocus);
    m_note->setFrameShape(QFrame::NoFrame);
    QPalette palette = m_note->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    m_note->setPalette(palette);
    m_note->setMinimumHeight(m_note->fontMetrics().height() * 5 + 12);
    // The note stays hidden until a refresh sets m_showNote.
    m_note->hide();
    layout->addWidget(m_note, 5, 0, 1, 4);
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(3, 1);

    // Initial observed label; Refresh replaces it with the AM or POT form.
    SetSummaryRichText(*m_observedLabel, QStringLiteral("QMEDobs"), QStringLiteral("obs"));
    // Print labels are padded to the longer of the two captions.
    const std::string descriptors = kDescriptorsCaption;
    const std::string observed = kObservedCaption;
    // The descriptors caption has 27 characters and the observed caption 21, so the width is 27.
    m_labelWidth = static_cast<int>(std::max(descriptors.size(), observed.size()));
    // With width 27, six spaces pad the observed caption before " QMED(obs)", and the descriptors
    // caption gets none.
    m_observedPrintLabel = observed + std::string(static_cast<std::size_t>(m_labelWidth) - observed.size(), ' ') +
                           " QMED(obs)";
    m_ruralPrintLabel = descriptors + std::string(static_cast<std::size_t>(m_labelWidth) - descriptors.size(), ' ') +
                        " QMED(cds)";
}

void CDlgTabSiteQMEDSummary::OnUpdate(CIDocView*, unsigned hint, CObject* object)
{
    // The units are hidden before the hint is checked. ShowFlow shows each one again only for a
    // valid value.
    for (QLabel* unit : {m_ruralUnit, m_urbanUnit, m_observedUnit})
        unit->hide();
    auto* station = dynamic_cast<CStation*>(object);
    // The page refreshes on station-summary, AM-data or POT-data hints for a station.
    if (!station || !(hint & (ViewHint::kStationSummary | ViewHint::kAmData | ViewHint::kPotData)))
        return;
    Refresh(*station);
}

void CDlgTabSiteQMEDSummary::ShowFlow(CEditFloat& field, QLabel& unit, float value)
{
    if (IsSummaryFlow(value))
    {
        field.SetValue(value, kSummaryFloatFormat);
        unit.show();
    }
    else
    {
        field.setText(QString());
        unit.hide();
    }
}

void CDlgTabSiteQMEDSummary::Refresh(CStation& station)
{
    CDocTarnelQOV* document = GetDocument();
    // The observed row appears only for gauged stations; the descriptor rows always show.
    m_showObservedRow = !station.IsUngauged();
    m_showDescriptorRows = true;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_descriptorsCaption, m_ruralLabel, m_urbanLabel,
                                                           m_rural, m_urban})
        widget->show();
    for (QWidget* widget : std::initializer_list<QWidget*>{m_observedCaption, m_observedLabel, m_observed})
        widget->setVisible(m_showObservedRow);
    SetSummaryRichText(*m_ruralLabel, QStringLiteral("QMEDcds Rural"), QStringLiteral("cds"));
    SetSummaryRichText(*m_urbanLabel, QStringLiteral("QMEDcds Urban"), QStringLiteral("cds"));

    // The previous calculator is released before a new one is built. It stays in m_calc after
    // Refresh returns, for GetCalculator and printing.
    m_calc.reset();
    const int methodYear = document ? document->GetMethodYear() : CDocTarnelQOV::kMethodYear2008;
    m_calc = std::make_unique<CQMEDCalc>(&station, methodYear);
    const float rural = m_calc->GetCDsQMED();
    ShowFlow(*m_rural, *m_ruralUnit, rural);
    // The urban estimate scales the rural one, failure value included.
    ShowFlow(*m_urban, *m_urbanUnit, IsSummaryFlow(rural) ? m_calc->GetCDsQMEDUrban() : rural);

    m_showNote = false;
    // Both print lines are cleared on each refresh, so lines from an earlier station never print.
    m_notePrintLines[0].clear();
    m_notePrintLines[1].clear();
    if (m_showObservedRow)
    {
        const int usePot = document ? document->GetUsePotQmed() : 0;
        const int rejected = SummaryRejectedOption(document);
        const bool prefersPot = m_calc->PreferPOT();
        // The POT form of the label needs both the document option and the calculator's
        // preference.
        const bool potPreferred = usePot && prefersPot;
        // Without a document the dispersion equals the default rate, so the dispersion note cannot
        // appear.
        const double dispersion = document ? document->GetPotDispersion() : GetDefaultPOTRate();
        const double standard = GetDefaultPOTRate();
        ShowFlow(*m_observed, *m_observedUnit, GetStationQMED(&station, usePot, rejected, 0));
        SetSummaryRichText(*m_observedLabel,
                           potPreferred ? QStringLiteral("QMEDobs (POT)") : QStringLiteral("QMEDobs (AM)"),
                           QStringLiteral("obs"));
        // Exact comparison: any dispersion other than the default shows the note and fills both
        // print lines.
        if (potPreferred && dispersion != standard)
        {
            m_showNote = true;
            const std::string note =
                fmt::sprintf(std::string(LoadStringTableText(StringId::kQmedDispersionNote)), dispersion, standard);
            m_note->setPlainText(QString::fromStdString(note));
            SetRichTextSubscript(*m_note, QStringLiteral("obs"));
            SetRichTextItalic(*m_note);
            m_notePrintLines[0] =
                fmt::sprintf(std::string(LoadStringTableText(StringId::kQmedDispersionPrintLine)), dispersion);
            m_notePrintLines[1] =
                fmt::sprintf(std::string(LoadStringTableText(StringId::kQmedStandardDispersionPrintLine)), standard);
        }
        // The dispersion note needs prefersPot, so it and the POT-data note below never occur in
        // the same refresh.
        if (!prefersPot)
        {
            const int years = station.GetAnnualMaxima()->GetValueCount(CBaseRecord::kCountUsed, rejected, 0);
            const int potYears =
                station.GetPeakOverThreshold()->GetYearCount(station.GetAnnualMaxima()->GetStartMonth(), rejected);
            // All four conditions must hold. With 10 used AM years and 12 POT years, the note
            // shows only when GetPOTMaxYears() is below 12. This note fills no print lines.
            if (years < 14 && potYears > 0 && potYears >= years && potYears > GetPOTMaxYears())
            {
                m_note->setPlainText(QString::fromStdString(LoadStringTableText(StringId::kQmedPotDataError)));
                m_showNote = true;
            }
        }
    }
    else
    {
        // An ungauged station's observed field is emptied; its unit was already hidden in
        // OnUpdate.
        m_observed->setText(QString());
    }
    // The note's visibility is set once, after both note checks.
    m_note->setVisible(m_showNote);
}
