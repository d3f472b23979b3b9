#pragma once

// The program's string table: message texts by numeric id, and the filling of
// their inserts.
//
// Two insert styles occur in the texts:
// - numbered inserts "%1" .. "%99", optionally with a printf conversion between
//   exclamation marks ("%1!d!", "%2!6.4f!"); a bare "%n" is "%n!s!". The same
//   number may appear more than once. "%%" gives "%". Filled by
//   FormatMessageText.
// - plain printf conversions ("%d", "%6.4f"), filled by fmt::sprintf.
// Numbers are always formatted without the C locale.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "text/ExtString.h"

// Ids of the texts the core uses.
namespace StringId
{
inline constexpr int kAmOneValuePerYear = 6;
inline constexpr int kUafMethodSentence = 7;
inline constexpr int kPoolLoadFailed = 19;
// The header of printed pages: date (style 4), then the station line.
inline constexpr int kPrintedPageHeader = 20001;
inline constexpr int kUnableToAddValue = 62521;
inline constexpr int kUnableToModifyValues = 62522;
inline constexpr int kUnableToRemoveValues = 62523;
inline constexpr int kUnableToAddGap = 62524;
inline constexpr int kUnableToModifyGap = 62525;
inline constexpr int kRejectedBlockAdding = 62528;
inline constexpr int kRejectedBlockDeleting = 62529;
inline constexpr int kUrbextDescription = 62535;
inline constexpr int kCatchmentUrbanisation = 62541;
inline constexpr int kUnadjustedQmed = 62542;
// The first part of the flood-seasonality chart's title.
inline constexpr int kFloodSeasonalityTitle = 62544;
inline constexpr int kUrbextBasisDescriptor = 62545;
inline constexpr int kUrbextBasisExpanded = 62546;
inline constexpr int kUrbextBasisUrban50k = 62547;
inline constexpr int kUrbextBasisUser = 62548;
inline constexpr int kStationNameMissing = 62549;
inline constexpr int kFileCannotBeLoaded = 62552;
inline constexpr int kFileCannotBeAdded = 62553;
inline constexpr int kDeriveFfcCaption = 62555;
inline constexpr int kQmedDispersionNote = 62556;
inline constexpr int kQmedDispersionPrintLine = 62557;
inline constexpr int kQmedStandardDispersionPrintLine = 62558;
inline constexpr int kPoolDuplicateNumbers = 62578;
inline constexpr int kDatasetStationNotLoaded = 62587;
inline constexpr int kPoolDatasetFileMissing = 62589;
inline constexpr int kDatasetStationNumberMismatch = 62590;
inline constexpr int kInvalidStationFile = 62604;
inline constexpr int kAreaInvalid = 62605;
inline constexpr int kBfihost19Invalid = 62606;
inline constexpr int kFarlInvalid = 62607;
inline constexpr int kSaarInvalid = 62608;
inline constexpr int kUrbext2000Invalid = 62609;
inline constexpr int kCentroidMissing = 62610;
inline constexpr int kFpextInvalid = 62611;
inline constexpr int kQmedPotDataError = 62618;
inline constexpr int kSiteNameRequired = 62621;
inline constexpr int kSiteNumberRequired = 62622;
inline constexpr int kPoolFilesNotLoaded = 62630;
inline constexpr int kUrbext2015Invalid = 62632;
inline constexpr int kBfihost19ScaledInvalid = 62633;
inline constexpr int kSaar9120Invalid = 62634;
// The pooled dashboard's notices.
inline constexpr int kNoticeDeurbaniseInconsistent = 20;
inline constexpr int kNoticeNotSuitableForPooling = 62591;
inline constexpr int kNoticeNotSuitableForQmed = 62592;
inline constexpr int kNoticeNotSuitableShortRecord = 62612;
inline constexpr int kNoticeShortRecord = 62613;
inline constexpr int kNoticeUrbextAboveLimit = 62623;
inline constexpr int kNoticeUafCapped = 62629;
}  // namespace StringId

// The text of an id; empty for an id the table does not hold.
CExtString LoadStringTableText(int id);

// One value for a numbered insert.
class CMessageInsert
{
public:
    CMessageInsert(int value) : m_value(static_cast<long long>(value)) {}
    CMessageInsert(long value) : m_value(static_cast<long long>(value)) {}
    CMessageInsert(long long value) : m_value(value) {}
    CMessageInsert(unsigned value) : m_value(static_cast<unsigned long long>(value)) {}
    CMessageInsert(unsigned long value) : m_value(static_cast<unsigned long long>(value)) {}
    CMessageInsert(unsigned long long value) : m_value(value) {}
    CMessageInsert(double value) : m_value(value) {}
    CMessageInsert(const char* text) : m_value(std::string(text ? text : "")) {}
    CMessageInsert(std::string_view text) : m_value(std::string(text)) {}
    CMessageInsert(const std::string& text) : m_value(text) {}

    // The value through one printf conversion ("d", "u", "6.4f", "s", ...).
    // An integer conversion of a real value truncates it; a text under a
    // numeric conversion, a number under "s" and a conversion that cannot be
    // used give the value's plain text.
    std::string Format(std::string_view conversion) const;

private:
    std::variant<long long, unsigned long long, double, std::string> m_value;
};

// Fills the numbered inserts of pattern. An insert without a value (number
// beyond the list) is left as written.
CExtString FormatMessageText(std::string_view pattern, std::initializer_list<CMessageInsert> inserts);

// LoadStringTableText(id) filled by FormatMessageText.
CExtString FormatStringTableText(int id, std::initializer_list<CMessageInsert> inserts);
