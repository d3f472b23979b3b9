#pragma once

// Opening the online documentation and the archive's station pages in the
// system browser.

#include <string_view>

// Documentation page paths of the help buttons.
namespace HelpPage
{
inline constexpr const char* kSingleSiteAnalysis = "/Single-Site-Analysis/";
inline constexpr const char* kEditingData = "/Single-Site-Analysis/#editing-data";
inline constexpr const char* kHistoricalDataTool = "/Historical-Data-Tool/";
inline constexpr const char* kUniqueSiteNumber = "/Data-Management/Station-Manager/#unique-site-number";
inline constexpr const char* kCreatingAndEditingSites = "/Data-Management/Station-Manager/#creating-and-editing-sites";
inline constexpr const char* kPooledSummary = "/Pooled-&-QMED-Analysis/Summary/";
inline constexpr const char* kQmedEstimation = "/Pooled-&-QMED-Analysis/QMED-Estimation/";
inline constexpr const char* kQmedDonorAdjustment =
    "/Pooled-&-QMED-Analysis/QMED-Estimation/#qmed-from-catchment-descriptors-with-donor-adjustment";
inline constexpr const char* kQmedFlowVariability =
    "/Pooled-&-QMED-Analysis/QMED-Estimation/#qmed-from-catchment-descriptors-and-flow-variability";
inline constexpr const char* kUrbanisationProcedures = "/Pooled-&-QMED-Analysis/Urbanisation-Procedures/";
}  // namespace HelpPage

// Opens the documentation base followed by the page path, exactly as given.
// When no browser can be started a message gives the address.
void ShowHelpPage(std::string_view pagePath);

// Opens the documentation's home page (the base address), with the same
// message on failure.
void ShowHelpHome();

// Opens the archive's page of a station of the open project's peak-flow
// dataset; nothing without a project or for a station the dataset does not
// list. A browser that cannot be started is reported in a message box.
void OpenStationInfoPage(long stationNumber);
