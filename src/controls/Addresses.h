#pragma once

// Every outside address the program opens, in one place.

namespace Addresses
{

// The root of the online documentation, without a trailing slash; help pages
// are this followed by a page path such as "/Single-Site-Analysis/".
inline constexpr const char* kDocumentationBase = "https://docs.tarnel.example.org";

// The river-flow archive's information page of a station; "{}" takes the
// station number.
inline constexpr const char* kStationInfoPage = "https://nrfa.example.org/data/station/info/{}";

// The terms and conditions of the program's use.
inline constexpr const char* kTermsAndConditions = "https://www.tarnel.example.org/terms-and-conditions";

}  // namespace Addresses
