/*
 * Opens documentation and station pages in the system browser through the UI hooks. Help pages
 * join the documentation base with a path, and a failed launch shows the address so the user can
 * open it by hand. Station pages are formatted from the station number, only for a number that
 * fits 32 bits and that the open project's dataset lists.
 */
#include "controls/HelpPages.h"

#include "controls/Addresses.h"
#include "controls/UiHooks.h"
#include "project/DocTarnelQOV.h"

#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace
{

QString FromUtf8(std::string_view text)
{
    // The size is passed explicitly because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

namespace
{

// Opens the help address; when no browser starts, the user is told where the
// help is, so that it can be opened by hand.
void OpenHelpAddress(const QString& address)
{
    if (!CUiHooks::OpenUrl(address))
        CUiHooks::MessageBox(nullptr,
                             QStringLiteral("No web browser could be started to show the help.\n\n"
                                            "The help is at:\n%1").arg(address),
                             QStringLiteral("TARNEL Help"), QMessageBox::Information, QMessageBox::Ok);
}

}  // namespace

void ShowHelpPage(std::string_view pagePath)
{
    OpenHelpAddress(QString::fromUtf8(Addresses::kDocumentationBase) + FromUtf8(pagePath));
}

void ShowHelpHome()
{
    OpenHelpAddress(QString::fromUtf8(Addresses::kDocumentationBase));
}

void OpenStationInfoPage(long stationNumber)
{
    const CDocTarnelQOV* document = GetProjectDocument();
    // The range check comes before the cast, so a negative or oversized number cannot wrap into
    // another station's number.
    if (!document || stationNumber < 0 || stationNumber > std::numeric_limits<std::uint32_t>::max() ||
        !document->IsDatasetStation(static_cast<std::uint32_t>(stationNumber)))
        return;
    // fmt::runtime, since the address format is not a compile-time constant.
    const std::string address = fmt::format(fmt::runtime(Addresses::kStationInfoPage), stationNumber);
    if (!CUiHooks::OpenUrl(FromUtf8(address)))
        CUiHooks::MessageBox(nullptr,
                             QStringLiteral("There has been a problem running your browser. Ensure that you have a "
                                            "working browser installed"),
                             QStringLiteral("Error Contacting EA"), QMessageBox::NoIcon, QMessageBox::Ok);
}
