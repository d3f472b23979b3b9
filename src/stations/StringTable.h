#pragma once

// The program's string table: its message texts by numeric id. The texts'
// inserts are filled by FormatMessageText (text/MessageText.h).

#include <initializer_list>

#include "text/ExtString.h"
#include "text/MessageText.h"

// Ids of the program's texts.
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
inline constexpr int kFarl2015Invalid = 62635;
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

// LoadStringTableText(id) filled by FormatMessageText.
CExtString FormatStringTableText(int id, std::initializer_list<CMessageInsert> inserts);
