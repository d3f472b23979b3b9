#pragma once

// The figures and texts of the QMED estimation sheet: the method page's
// previews, its radio order and rules, the flow page's checks, the donor
// page's read-outs and copy table, and the rows of the three donor grids.
// The windows only show what these give.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/ExtString.h"

class CDocTarnelQOV;
class CDonorStationList;
class CPoolingGroup;
class CStation;

// --- Radio order of the method page
// The radios stand in the order AM, POT, user, CD, channel width, flow
// variability, donors.
inline constexpr int kQmedRadioCount = 7;
inline constexpr int kQmedRadioAM = 0;
inline constexpr int kQmedRadioPOT = 1;
inline constexpr int kQmedRadioUser = 2;
inline constexpr int kQmedRadioCDs = 3;
inline constexpr int kQmedRadioChannelWidth = 4;
inline constexpr int kQmedRadioFlowVariability = 5;
inline constexpr int kQmedRadioDonors = 6;

// The method code of a radio (0 for an index outside 0..6).
int QmedMethodFromRadio(int radioIndex);
// The radio of a method code; a code without a radio keeps currentIndex.
int QmedRadioFromMethod(int method, int currentIndex);
// The radio the page opens on for the group's stored method: 0 gives POT
// when POT is preferred, else AM when the site has annual maxima and the
// group uses at-site data, else CD; a code without a radio gives donors.
int ChooseQmedRadio(int storedMethod, bool preferPot, bool hasAMValues, bool atSite);
// Which radios are enabled, by index.
std::array<bool, kQmedRadioCount> GetQmedRadioEnabling(bool atSite, bool potPeriodValid, bool hasAMValues);

// The parameter controls of the chosen radio.
struct CQmedParameterEnabling
{
    bool userValue = false;     // edit 1254
    bool channelWidth = false;  // edit 1520
    bool editDonors = false;    // "Edit Donors"
    bool editFlow = false;      // "Edit Flow Variability"
};
CQmedParameterEnabling GetQmedParameterEnabling(int radioIndex);

// --- Leave checks
// The first failed check: its message and the control id that takes the
// focus; ok when every check passed.
struct CQmedInputCheck
{
    bool ok = true;
    std::string message;
    int focusId = 0;
};
inline constexpr int kQmedUserValueEdit = 1254;
inline constexpr int kQmedChannelWidthEdit = 1520;
inline constexpr int kQmedQ5Edit = 1521;
inline constexpr int kQmedQ10Edit = 1522;
inline constexpr int kQmedBFIEdit = 1523;
// Method page: for the user radio a user value must be entered, be above 0
// (entered: the field holds text) and not above kUserQmedHighest, the
// channel-width QMED not negative for the channel-width radio.
CQmedInputCheck CheckQmedMethodInputs(int radioIndex, double userQmed, bool userQmedEntered, float channelWidthQmed);
// The largest user QMED (m3/s): far above any river's, and small enough to
// be kept and saved as typed.
inline constexpr double kUserQmedHighest = 100000.0;
// Flow page: only with method 7: Q5 and Q10 above 0, Q10 not above Q5, BFI
// from 0.1 to 0.99, and a flow-variability QMED other than -99.
CQmedInputCheck CheckQmedFlowInputs(int method, float q5, float q10, float bfi, float flowQmed);

// --- Texts
// "%0.3f", or the unavailable text for a negative (or not finite) value.
std::string FormatQmedFigure(double value, const char* unavailable);
// The AM and POT previews: "NA" also when the group does not use at-site data.
std::string FormatAtSiteQmedFigure(double value, bool atSite);
// The note beside an AM or POT preview that shows a figure: the site's
// gauged QMED divided by its UAF ("(gauged QMED ÷ UAF)"); else empty.
std::string FormatAtSiteQmedNote(double value, bool atSite);
// "%0.3f" of donor / descriptor QMED, "-" unless the donor QMED is not
// negative and the descriptor QMED above 0.
std::string FormatDonorRatio(double donorQmed, double descriptorQmed);
// "(%d)".
std::string FormatDonorCountText(int count);
// "URBEXT2015 <" (method year 2025) or "URBEXT2000 <".
std::string FormatDonorLimitCaption(int methodYear);
// The refusal of a donor URBEXT limit outside 0.0001 to 1.
std::string FormatDonorLimitMessage(int methodYear);
inline constexpr double kDonorLimitLowest = 0.0001;
inline constexpr double kDonorLimitHighest = 1.0;
// Whether the limit edit's text makes its Apply available: a number that
// differs from the page's limit by more than 0.0001.
bool IsDonorLimitChange(const std::string& text, double pageLimit);
bool IsDonorLimitInRange(double limit);

// --- Figures of one site
// The estimates of a station with the project's settings (rejected-periods
// option and method year), each from a new calculator.
class CQmedSiteFigures
{
public:
    CQmedSiteFigures(CStation* site, bool useRejectedPeriods, int methodYear);
    // With the document's settings (none: 2008, rejected periods off).
    CQmedSiteFigures(CStation* site, const CDocTarnelQOV* document);

    CStation* GetSite() const { return m_site; }
    int GetMethodYear() const { return m_methodYear; }
    bool GetUseRejectedPeriods() const { return m_useRejectedPeriods; }

    // -1 without a site. (The AM and POT figures the sheet shows are the
    // group's: CPoolingGroup::CalcQMEDInUse.)
    float GetCDQmed() const;
    float GetChannelWidthQmed(float width) const;
    float GetFlowVariabilityQmed(float q5, float q10, float bfi) const;
    bool PreferPOT() const;
    bool IsPOTPeriodValid() const;
    bool HasAMValues() const;

private:
    CStation* m_site;
    bool m_useRejectedPeriods;
    int m_methodYear;
};

// The donor page's figures for a donor list.
struct CDonorFigures
{
    float cdQmed = -1.0f;
    double donorQmed = -1.0;
    double factorialStandardError = -1.0;
    // The weight of each donor in list order; empty when not solved.
    std::vector<double> weights;
    bool sameLocation = false;
    CExtString message;
};
CDonorFigures CalcDonorFigures(const CQmedSiteFigures& site, const CDonorStationList& donors);

// The donor table as comma-separated text (the donor page's copy): the
// read-outs with the group's stored filter and limit, the column header,
// the site row and one row per donor of the list.
std::string FormatDonorTableCsv(const CDocTarnelQOV* document, const CPoolingGroup& group,
                                const CQmedSiteFigures& site, const CDonorFigures& figures,
                                const CDonorStationList& donors);
// A text field in double quotes with embedded quotes doubled.
std::string QuoteCsvField(const std::string& text);

// --- Donor grid rows
inline constexpr std::uint32_t kDonorSiteRowColour = 0x00FFFF;     // RGB(0, 255, 255)
inline constexpr std::uint32_t kDonorTickedRowColour = 0xC2D3EE;   // RGB(194, 211, 238)
inline constexpr std::uint32_t kDonorSwatchColour = 0xA1D8F4;      // RGB(161, 216, 244)

// The cells of one grid row, column 1 first; a cell left empty is "".
struct CDonorGridRow
{
    std::vector<std::string> cells;
    bool boldObserved = false;      // QMED Data column 5
    bool boldDeurbanised = false;   // QMED Data column 6
    bool datasetStation = false;    // gets the archive button
};

inline constexpr int kDonorQmedColumns = 9;
inline constexpr int kDonorSuitabilityColumns = 12;
inline constexpr int kDonorDescriptorColumns = 15;

// What the three grids show of a station: the site row (isSite) has only
// its label, in the descriptor grid also its descriptors.
class CDonorGridRows
{
public:
    CDonorGridRows(const CDocTarnelQOV* document, const CPoolingGroup* group, const CQmedSiteFigures& site);

    CDonorGridRow QmedRow(CStation& station, bool isSite, bool ticked, bool deurbanised) const;
    CDonorGridRow SuitabilityRow(CStation& station, bool isSite, bool ticked) const;
    CDonorGridRow DescriptorRow(CStation& station, bool isSite, bool ticked) const;
    // Descriptor-grid columns (1-based index - 1) hidden in the method year.
    std::array<bool, kDonorDescriptorColumns> HiddenDescriptorColumns() const;

private:
    std::string Label(const CStation& station) const;

    const CDocTarnelQOV* m_document;
    const CPoolingGroup* m_group;
    CQmedSiteFigures m_site;
};
