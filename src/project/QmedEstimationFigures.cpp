/*
 * Backs the QMED estimation page. It maps radio buttons to stored method codes, decides which
 * controls are enabled, checks typed values, formats QMED figures and ratios, and builds the donor
 * grids and their CSV export. CQmedSiteFigures keeps the site, the rejected-periods option and the
 * method year; every query builds a fresh CQMEDCalc from them through QmedCalcFor.
 * CalcDonorFigures, FormatDonorTableCsv and CDonorGridRows use the same settings for each donor.
 * Method year 2025 selects the URBEXT2015, SAAR9120, FARL2015 and scaled BFIHOST19 figures, and
 * any other year the URBEXT2000, SAAR, FARL and BFIHOST19 ones.
 */
#include "project/QmedEstimationFigures.h"

#include <charconv>
#include <cmath>
#include <utility>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "pooling/DonorGroup.h"
#include "pooling/PoolingGroup.h"
#include "pooling/QMEDCalc.h"
#include "project/DocTarnelQOV.h"
#include "series/AnnualMaxima.h"
#include "series/NonStationarity.h"
#include "stations/CatchmentDescriptors.h"
#include "stations/URBEXTValues.h"
#include "stations/GridReference.h"
#include "stations/Station.h"
#include "stations/Suitability.h"

namespace
{

// Method code of each radio, in radio order.
constexpr std::array<int, kQmedRadioCount> kQmedRadioMethods = {2, 3, 5, 4, 6, 7, 1};

// A flow-variability QMED equal to this value is read as the calculator's flag for an implausible
// gap between Q5 and Q10.
constexpr float kQmedFlowCheckFailure = -99.0f;
// Both BFI bounds are inclusive in CheckQmedFlowInputs.
constexpr float kQmedLowestBFI = 0.1f;
constexpr float kQmedHighestBFI = 0.99f;
// A typed donor limit must differ from the page's by more than this to count as a change.
constexpr double kDonorLimitChangeTolerance = 0.0001;
constexpr int kQmedUrbextYear2025 = 2015;
constexpr int kQmedUrbextYear2008 = 2000;

// Any year other than 2025 uses the URBEXT year 2000.
int QmedLimitUrbextYear(int methodYear)
{
    return methodYear == 2025 ? kQmedUrbextYear2025 : kQmedUrbextYear2008;
}

std::string QmedYesNo(bool yes)
{
    return yes ? "Yes" : "No";
}

std::string QmedFixed3(double value)
{
    // For example 12.3456 gives "12.346".
    return fmt::sprintf("%0.3f", value);
}

// A ratio of two QMED values, empty unless both are above 0.
std::string QmedRatioText(double observed, double descriptors)
{
    // The negated tests also reject NaN; for example observed 30 and descriptors 20 give "1.500".
    if (!(observed > 0.0) || !(descriptors > 0.0))
        return {};
    return QmedFixed3(observed / descriptors);
}

// A new calculator for each call, so every figure is computed afresh with the site figures'
// rejected-periods option and method year.
CQMEDCalc QmedCalcFor(const CQmedSiteFigures& site, CStation* station)
{
    return CQMEDCalc(station, site.GetUseRejectedPeriods(), site.GetMethodYear());
}

// Fields are joined as they are, with no quoting; for example "a", "" and "b" give "a,,b".
std::string JoinCsvFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0)
            line += ',';
        line += fields[i];
    }
    return line;
}

}  // namespace

int QmedMethodFromRadio(int radioIndex)
{
    // An index outside the radios gives method 0; for example radio 2 gives method 5.
    if (radioIndex < 0 || radioIndex >= kQmedRadioCount)
        return 0;
    return kQmedRadioMethods[static_cast<std::size_t>(radioIndex)];
}

int QmedRadioFromMethod(int method, int currentIndex)
{
    // The first radio whose method matches wins; an unknown method keeps the current radio.
    for (int index = 0; index < kQmedRadioCount; ++index)
    {
        if (kQmedRadioMethods[static_cast<std::size_t>(index)] == method)
            return index;
    }
    return currentIndex;
}

int ChooseQmedRadio(int storedMethod, bool preferPot, bool hasAMValues, bool atSite)
{
    // Stored method 0 means none chosen yet: POT when preferred, else AM for a gauged site with AM
    // values, else catchment descriptors.
    if (storedMethod == 0)
    {
        if (preferPot)
            return kQmedRadioPOT;
        return hasAMValues && atSite ? kQmedRadioAM : kQmedRadioCDs;
    }
    if (storedMethod == 1)
        return kQmedRadioDonors;
    // Any other method without a radio falls back to the donors radio.
    return QmedRadioFromMethod(storedMethod, kQmedRadioDonors);
}

std::array<bool, kQmedRadioCount> GetQmedRadioEnabling(bool atSite, bool potPeriodValid, bool hasAMValues)
{
    // A gauged site may use only AM, POT or a user value, while an ungauged one may use the
    // descriptor-based methods; the user value is always enabled.
    std::array<bool, kQmedRadioCount> enabled{};
    enabled[kQmedRadioAM] = atSite && hasAMValues;
    enabled[kQmedRadioPOT] = atSite && potPeriodValid;
    enabled[kQmedRadioUser] = true;
    enabled[kQmedRadioCDs] = !atSite;
    enabled[kQmedRadioChannelWidth] = !atSite;
    enabled[kQmedRadioFlowVariability] = !atSite;
    enabled[kQmedRadioDonors] = !atSite;
    return enabled;
}

CQmedParameterEnabling GetQmedParameterEnabling(int radioIndex)
{
    CQmedParameterEnabling enabling;
    // At most one of these flags is true, since each compares the same index with a different
    // radio.
    enabling.userValue = radioIndex == kQmedRadioUser;
    enabling.channelWidth = radioIndex == kQmedRadioChannelWidth;
    enabling.editDonors = radioIndex == kQmedRadioDonors;
    enabling.editFlow = radioIndex == kQmedRadioFlowVariability;
    return enabling;
}

CQmedInputCheck CheckQmedMethodInputs(int radioIndex, double userQmed, bool userQmedEntered, float channelWidthQmed)
{
    CQmedInputCheck check;
    // Checks run in order and the first failure wins; radios other than user and channel width
    // always pass.
    if (radioIndex == kQmedRadioUser && !userQmedEntered)
        check = {false, "You must enter a value for User Defined QMED", kQmedUserValueEdit};
    else if (radioIndex == kQmedRadioUser && !(userQmed > 0.0))
        check = {false, "User Defined QMED must be above 0", kQmedUserValueEdit};
    else if (radioIndex == kQmedRadioUser && !(userQmed <= kUserQmedHighest))
        check = {false, fmt::format("User Defined QMED must be above 0 and not above {:g} m³/s", kUserQmedHighest),
                 kQmedUserValueEdit};
    else if (radioIndex == kQmedRadioChannelWidth && !(channelWidthQmed >= 0.0f))
        check = {false, "You must enter a value for Bankfull Channel Width", kQmedChannelWidthEdit};
    return check;
}

CQmedInputCheck CheckQmedFlowInputs(int method, float q5, float q10, float bfi, float flowQmed)
{
    // Only method 7 is checked; every other method passes.
    if (method != 7)
        return {};
    if (!(q5 > 0.0f))
        return {false, "You must enter a value for Q5", kQmedQ5Edit};
    if (!(q10 > 0.0f))
        return {false, "You must enter a value for Q10", kQmedQ10Edit};
    // Equal values pass; for example Q5 10 with Q10 12 fails here.
    if (q10 > q5)
        return {false, "Q10 value must be less than Q5", kQmedQ10Edit};
    if (!(bfi >= kQmedLowestBFI && bfi <= kQmedHighestBFI))
        return {false, "You must enter a value for Base Flow Index between 0.1-0.99", kQmedBFIEdit};
    if (flowQmed == kQmedFlowCheckFailure)
        return {false,
                "Please check your flow values, the difference between Q5 and Q10 appears to be unusually large",
                kQmedQ10Edit};
    return {};
}

std::string FormatQmedFigure(double value, const char* unavailable)
{
    // Negative, NaN and infinite values all show the text given.
    if (!(value >= 0.0) || !std::isfinite(value))
        return unavailable;
    return QmedFixed3(value);
}

std::string FormatAtSiteQmedFigure(double value, bool atSite)
{
    return atSite ? FormatQmedFigure(value, "NA") : std::string("NA");
}

std::string FormatAtSiteQmedNote(double value, bool atSite)
{
    // The note appears only when a figure is shown, that is at site with a valid value.
    return FormatAtSiteQmedFigure(value, atSite) == "NA" ? std::string()
                                                         : std::string(CPoolingGroup::kGaugedRuralQMEDNote);
}

std::string FormatDonorRatio(double donorQmed, double descriptorQmed)
{
    // A donor QMED of 0 is allowed and gives "0.000"; a negative or NaN one, or a descriptor QMED
    // not above 0, gives "-".
    if (!(donorQmed >= 0.0) || !(descriptorQmed > 0.0))
        return "-";
    return QmedFixed3(donorQmed / descriptorQmed);
}

std::string FormatDonorCountText(int count)
{
    // For example 3 gives "(3)".
    return fmt::sprintf("(%d)", count);
}

std::string FormatDonorLimitCaption(int methodYear)
{
    // For example method year 2025 gives "URBEXT2015 <".
    return fmt::sprintf("URBEXT%u <", static_cast<unsigned>(QmedLimitUrbextYear(methodYear)));
}

std::string FormatDonorLimitMessage(int methodYear)
{
    return fmt::sprintf("URBEXT%u value must be between %.4f and %.4f.",
                        static_cast<unsigned>(QmedLimitUrbextYear(methodYear)), kDonorLimitLowest,
                        kDonorLimitHighest);
}

bool IsDonorLimitChange(const std::string& text, double pageLimit)
{
    // Blank or whitespace-only text is never a change.
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(" \t");
    double value = 0.0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Text with trailing characters, such as "0.03x", or a value that is not finite is not a
    // change; from_chars also refuses a leading '+'.
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return false;
    // For example a page limit of 0.03 and the text "0.0305" differ by 0.0005, so this is a
    // change.
    return std::fabs(value - pageLimit) > kDonorLimitChangeTolerance;
}

bool IsDonorLimitInRange(double limit)
{
    // Both bounds are inclusive.
    return limit >= kDonorLimitLowest && limit <= kDonorLimitHighest;
}

CQmedSiteFigures::CQmedSiteFigures(CStation* site, bool useRejectedPeriods, int methodYear)
    : m_site(site), m_useRejectedPeriods(useRejectedPeriods), m_methodYear(methodYear)
{
}

CQmedSiteFigures::CQmedSiteFigures(CStation* site, const CDocTarnelQOV* document)
    : CQmedSiteFigures(site, document != nullptr && document->GetUseRejectedPeriods() != 0,
                       document != nullptr ? document->GetMethodYear() : CDocTarnelQOV::kMethodYear2008)
{
}

float CQmedSiteFigures::GetCDQmed() const
{
    // Without a site the float figures read -1 and the flags below read false.
    return m_site != nullptr ? QmedCalcFor(*this, m_site).GetCDsQMED() : -1.0f;
}

float CQmedSiteFigures::GetChannelWidthQmed(float width) const
{
    return m_site != nullptr ? QmedCalcFor(*this, m_site).GetChannelWidthQMED(width) : -1.0f;
}

float CQmedSiteFigures::GetFlowVariabilityQmed(float q5, float q10, float bfi) const
{
    return m_site != nullptr ? QmedCalcFor(*this, m_site).GetFlowVariabilityQMED(q5, q10, bfi) : -1.0f;
}

bool CQmedSiteFigures::PreferPOT() const
{
    return m_site != nullptr && QmedCalcFor(*this, m_site).PreferPOT();
}

bool CQmedSiteFigures::IsPOTPeriodValid() const
{
    return m_site != nullptr && QmedCalcFor(*this, m_site).IsPOTPeriodValid();
}

bool CQmedSiteFigures::HasAMValues() const
{
    return m_site != nullptr && QmedCalcFor(*this, m_site).HasAMValues();
}

CDonorFigures CalcDonorFigures(const CQmedSiteFigures& site, const CDonorStationList& donors)
{
    CDonorFigures figures;
    // Without a site the default figures are returned untouched.
    if (site.GetSite() == nullptr)
        return figures;
    const CQMEDCalc calc = QmedCalcFor(site, site.GetSite());
    figures.cdQmed = calc.GetCDsQMED();
    // The calculator fills the standard error, the same-location flag, the message and the weights
    // through its out-parameters.
    figures.donorQmed = calc.CalcDonorQMED(donors, figures.factorialStandardError, figures.sameLocation,
                                           figures.message, figures.weights);
    return figures;
}

std::string QuoteCsvField(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        // An embedded quote is doubled; for example a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string FormatDonorTableCsv(const CDocTarnelQOV* document, const CPoolingGroup& group,
                                const CQmedSiteFigures& site, const CDonorFigures& figures,
                                const CDonorStationList& donors)
{
    const bool year2025 = site.GetMethodYear() == CDocTarnelQOV::kMethodYear2025;
    const unsigned limitYear = static_cast<unsigned>(QmedLimitUrbextYear(site.GetMethodYear()));
    // A summary header and its row, then three newlines, then a column header that depends on the
    // method year, then one line for the site and one for each donor.
    std::string text = fmt::sprintf(
        "QMED Catchment Descriptors,QMED Donor Adjusted,Donor Adjusted FSE,No. of Donors,Only site suitable for "
        "QMED,URBEXT%u\n",
        limitYear);
    // The group's URBEXT maximum is written after a "<", as on the page.
    text += fmt::sprintf("%0.3f,%0.3f,%0.3f,%u,%s,<%0.4f\n\n\n", figures.cdQmed, figures.donorQmed,
                         figures.factorialStandardError, static_cast<unsigned>(donors.size()),
                         QmedYesNo(group.GetDonorQMEDSuitableOnly()), group.GetDonorURBEXTMax());
    text += year2025 ? "Station,Distance,URBEXT2015,Use QMED obs deurbanised,QMED obs,QMED deurbanised,QMED CDs "
                       "urban,QMED CDs rural,Centroid X,Centroid Y,Area,SAAR9120,BFIHOST19Scaled,FARL2015,Years of "
                       "data,QMED suitability,Pooling suitability,QMED Ratio,Weight\n"
                     : "Station,Distance,URBEXT2000,Use QMED obs deurbanised,QMED obs,QMED deurbanised,QMED CDs "
                       "urban,QMED CDs rural,Centroid X,Centroid Y,Area,SAAR,BFIHOST19,FARL,Years of data,QMED "
                       "suitability,Pooling suitability,QMED Ratio,Weight\n";

    const auto row = [&](CStation& station, bool isSite, bool deurbanised, std::size_t index) {
        const CCatchmentDescriptors* d = std::as_const(station).GetDescriptors();
        std::vector<std::string> fields;
        const CExtString label = document != nullptr ? document->FormatStationLabel(&station)
                                                     : FormatStationLabel(&station);
        fields.push_back(QuoteCsvField(label));
        fields.push_back(isSite ? std::string() : fmt::sprintf("%0.2f", station.GetDistance()));
        // The URBEXT year comes from the group; a station without descriptors shows 0.
        fields.push_back(FormatURBEXT(d != nullptr ? d->GetURBEXT(group.GetURBEXTYear()) : 0.0));
        CQMEDCalc calc = QmedCalcFor(site, &station);
        const float observed = calc.GetObservedQMED(0);
        const float deurbanisedQmed = calc.GetDeurbanisedObservedQMED();
        const float rural = calc.GetCDsQMED();
        // The site row leaves the five QMED columns blank.
        if (isSite)
        {
            fields.insert(fields.end(), 5, std::string());
        }
        else
        {
            fields.push_back(QmedYesNo(deurbanised));
            fields.push_back(QmedFixed3(observed));
            fields.push_back(QmedFixed3(deurbanisedQmed));
            fields.push_back(QmedFixed3(calc.GetCDsQMEDUrban()));
            fields.push_back(QmedFixed3(rural));
        }
        CGridReference centroid;
        CStation::GetCentroid(d, centroid);
        // The centroid is truncated to whole units by the int cast.
        fields.push_back(fmt::sprintf("%i", static_cast<int>(centroid.GetEasting())));
        fields.push_back(fmt::sprintf("%i", static_cast<int>(centroid.GetNorthing())));
        fields.push_back(QmedFixed3(d != nullptr ? d->GetArea() : 0.0));
        fields.push_back(QmedFixed3(d == nullptr ? 0.0 : year2025 ? d->GetSAAR9120() : d->GetSAAR()));
        fields.push_back(QmedFixed3(d == nullptr ? 0.0 : year2025 ? d->GetBFIHOST19Scaled() : d->GetBFIHOST19()));
        fields.push_back(QmedFixed3(d == nullptr ? 0.0 : year2025 ? d->GetFARL2015() : d->GetFARL()));
        if (isSite)
        {
            fields.insert(fields.end(), 4, std::string());
            return JoinCsvFields(fields);
        }
        const CSuitability* suitability = std::as_const(station).GetSuitability();
        fields.push_back(fmt::sprintf("%i", station.GetRecordLength(0)));
        fields.push_back(QmedYesNo(suitability != nullptr && suitability->IsSuitableForQmed()));
        fields.push_back(QmedYesNo(suitability != nullptr && suitability->IsSuitableForPooling()));
        // The ratio uses the deurbanised QMED when the donor is set to use it, otherwise the
        // observed one.
        fields.push_back(QmedRatioText(deurbanised ? deurbanisedQmed : observed, rural));
        // A weight is matched by donor index; a donor without a weight gets an empty field.
        fields.push_back(index < figures.weights.size() ? QmedFixed3(figures.weights[index]) : std::string());
        return JoinCsvFields(fields);
    };

    if (CStation* siteStation = site.GetSite())
        text += row(*siteStation, true, false, 0) + "\n";
    for (std::size_t i = 0; i < donors.size(); ++i)
    {
        const std::shared_ptr<CDonorStation>& donor = donors[i];
        // Skipped donors still advance i, so weights stay matched by index.
        if (!donor || donor->GetStation() == nullptr)
            continue;
        // Donor lines are separated by newlines, with none after the last.
        if (i > 0)
            text += "\n";
        text += row(*donor->GetStation(), false, donor->GetUseDeurbanised(), i);
    }
    return text;
}

CDonorGridRows::CDonorGridRows(const CDocTarnelQOV* document, const CPoolingGroup* group,
                               const CQmedSiteFigures& site)
    : m_document(document), m_group(group), m_site(site)
{
}

std::string CDonorGridRows::Label(const CStation& station) const
{
    // The document's label format is used when there is a document, otherwise the free function.
    return m_document != nullptr ? std::string(m_document->FormatStationLabel(&station))
                                 : std::string(FormatStationLabel(&station));
}

CDonorGridRow CDonorGridRows::QmedRow(CStation& station, bool isSite, bool ticked, bool deurbanised) const
{
    CDonorGridRow row;
    // The site row carries only its label; a donor row fills the tick, distance, deurbanised flag,
    // four QMED figures and the ratio.
    row.cells.assign(kDonorQmedColumns, std::string());
    row.cells[1] = Label(station);
    if (isSite)
        return row;
    CQMEDCalc calc = QmedCalcFor(m_site, &station);
    const float observed = calc.GetObservedQMED(0);
    const float deurbanisedQmed = calc.GetDeurbanisedObservedQMED();
    const float rural = calc.GetCDsQMED();
    row.cells[0] = ticked ? "1" : "0";
    row.cells[2] = fmt::sprintf("%0.2f", station.GetDistance());
    row.cells[3] = deurbanised ? "1" : "0";
    row.cells[4] = QmedFixed3(observed);
    row.cells[5] = QmedFixed3(deurbanisedQmed);
    row.cells[6] = QmedFixed3(calc.GetCDsQMEDUrban());
    row.cells[7] = QmedFixed3(rural);
    row.cells[8] = QmedRatioText(deurbanised ? deurbanisedQmed : observed, rural);
    // The bold flags mark which observed value feeds the ratio in cell 8.
    row.boldObserved = !deurbanised;
    row.boldDeurbanised = deurbanised;
    return row;
}

CDonorGridRow CDonorGridRows::SuitabilityRow(CStation& station, bool isSite, bool ticked) const
{
    CDonorGridRow row;
    row.cells.assign(kDonorSuitabilityColumns, std::string());
    row.cells[1] = Label(station);
    if (isSite)
        return row;
    row.datasetStation = m_document != nullptr && m_document->IsDatasetStation(station.GetNumber());
    row.cells[0] = ticked ? "1" : "0";
    const CSuitability* suitability = std::as_const(station).GetSuitability();
    row.cells[2] = QmedYesNo(suitability != nullptr && suitability->IsSuitableForQmed());
    row.cells[3] = QmedYesNo(suitability != nullptr && suitability->IsSuitableForPooling());
    const int years = station.GetRecordLength(0);
    row.cells[4] = fmt::sprintf("%i", years);
    const int nonFloodYears = std::as_const(station).GetAnnualMaxima()->GetValueCount(
        CBaseRecord::kCountNonFloodYears, m_site.GetUseRejectedPeriods() ? 1 : 0, 1);
    row.cells[5] = fmt::sprintf("%i", nonFloodYears);
    // No percentage of a record without counted years.
    if (years > 0)
        row.cells[6] = fmt::sprintf("%0.2f", 100.0 * nonFloodYears / years);
    const CNonStationarity* trend = std::as_const(station).GetTrend();
    // The trend columns are filled only for a trend with a type; significance 0 reads "None".
    if (trend != nullptr && !trend->GetType().empty())
    {
        row.cells[7] = fmt::sprintf("%.2f", trend->GetValue());
        const unsigned significance = static_cast<unsigned>(trend->GetSignificance());
        row.cells[8] = significance == 0 ? std::string("None") : fmt::sprintf("%u", significance);
    }
    if (m_group != nullptr)
        row.cells[9] = m_group->GetDonorComment(station.GetNumber());
    return row;
}

CDonorGridRow CDonorGridRows::DescriptorRow(CStation& station, bool isSite, bool ticked) const
{
    CDonorGridRow row;
    row.cells.assign(kDonorDescriptorColumns, std::string());
    row.cells[1] = Label(station);
    row.datasetStation = m_document != nullptr && m_document->IsDatasetStation(station.GetNumber());
    // The site row gets descriptors too, but no tick or distance.
    if (!isSite)
    {
        row.cells[0] = ticked ? "1" : "0";
        row.cells[2] = fmt::sprintf("%0.2f", station.GetDistance());
    }
    const CCatchmentDescriptors* d = std::as_const(station).GetDescriptors();
    // Without descriptors the row stops after its label, tick and distance.
    if (d == nullptr)
        return row;
    CGridReference centroid;
    CStation::GetCentroid(d, centroid);
    row.cells[3] = fmt::sprintf("%i", static_cast<int>(centroid.GetEasting()));
    row.cells[4] = fmt::sprintf("%i", static_cast<int>(centroid.GetNorthing()));
    row.cells[5] = QmedFixed3(d->GetArea());
    const bool year2025 = m_site.GetMethodYear() == CDocTarnelQOV::kMethodYear2025;
    // Both column sets exist: 2025 fills cells 7, 9, 11 and 13, other years fill 6, 8, 10 and 12,
    // and HiddenDescriptorColumns hides the unused set.
    if (year2025)
    {
        row.cells[7] = fmt::sprintf("%i", d->GetSAAR9120());
        row.cells[9] = QmedFixed3(d->GetFARL2015());
        row.cells[11] = FormatURBEXT(d->GetURBEXT(kQmedUrbextYear2025));
        row.cells[13] = QmedFixed3(d->GetBFIHOST19Scaled());
    }
    else
    {
        // SAAR goes through a double so that "%0.0f" prints it without decimals.
        row.cells[6] = fmt::sprintf("%0.0f", static_cast<double>(d->GetSAAR()));
        row.cells[8] = QmedFixed3(d->GetFARL());
        row.cells[10] = FormatURBEXT(d->GetURBEXT(kQmedUrbextYear2008));
        row.cells[12] = QmedFixed3(d->GetBFIHOST19());
    }
    return row;
}

std::array<bool, kDonorDescriptorColumns> CDonorGridRows::HiddenDescriptorColumns() const
{
    const bool year2025 = m_site.GetMethodYear() == CDocTarnelQOV::kMethodYear2025;
    std::array<bool, kDonorDescriptorColumns> hidden{};
    // The pairs SAAR, FARL, URBEXT and BFIHOST: columns 7/8, 9/10, 11/12,
    // 13/14, the first of each for 2008.
    for (int first = 6; first <= 12; first += 2)
    {
        // For 2025 cells 6, 8, 10 and 12 are hidden and 7, 9, 11 and 13 shown; for other years the
        // reverse.
        hidden[static_cast<std::size_t>(first)] = year2025;
        hidden[static_cast<std::size_t>(first + 1)] = !year2025;
    }
    return hidden;
}
