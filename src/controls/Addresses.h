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

// The river-flow trends explorer's annual-maximum plots of a station; "{}"
// takes the station number.
inline constexpr const char* kTrendsExplorerPage =
    "https://nrfa.example.org/river-flow-trends-explorer/?page=amaxplots&station={}";

// The archive's page of the peak-flow dataset, where the user downloads the
// latest release.
inline constexpr const char* kPeakFlowDatasetPage = "https://nrfa.example.org/peak-flow-dataset";

// The maker's web site, technical-support e-mail address and newsletter
// sign-up page.
inline constexpr const char* kMakerWebSite = "https://www.brenmoor.example.com";
inline constexpr const char* kSupportEmail = "tarnel.support@brenmoor.example.com";
inline constexpr const char* kNewsletterPage = "https://www.brenmoor.example.com/newsletter";

// The terms and conditions of the program's use.
inline constexpr const char* kTermsAndConditions = "https://www.brenmoor.example.com/tarnel/terms-and-conditions";

}  // namespace Addresses
