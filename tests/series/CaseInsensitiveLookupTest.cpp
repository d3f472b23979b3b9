// Looking files up without regard to letter case, with the folder listings
// kept by one lookup object.

#include "text/CaseInsensitiveLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SeriesTestSupport.h"

namespace
{
using series_test::ScratchFolder;

void Touch(const std::filesystem::path& path)
{
    std::ofstream(path) << "x";
}

TEST(CaseInsensitiveLookupTest, ResolvesNamesWithinAListedFolderAsOnTheFirstLookup)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "Data");
    const std::filesystem::path data = folder.Path() / "Data";
    Touch(data / "54001.am");
    Touch(data / "54002.Pt");
    Touch(data / "54003.hist");
    Touch(data / "54003.HIST.bak");
    Touch(data / "54004.XML");
    Touch(data / "54004.xml");

    CCaseInsensitiveLookup lookup;
    // The first miss lists the folder; the later ones answer from the listing.
    const struct
    {
        std::string asked;
        std::string found;  // empty: not found
    } cases[] = {
        {(data / "54001.AM").string(), (data / "54001.am").string()},
        {(data / "54001.am").string(), (data / "54001.am").string()},
        {(data / "54002.PT").string(), (data / "54002.Pt").string()},
        {(data / "54003.HIST").string(), (data / "54003.hist").string()},
        {(data / "54009.HIST").string(), ""},
        {(data / "54004.Xml").string(), ""},  // two names match: none is chosen
        {(folder.Path() / "DATA" / "54002.pt").string(), (data / "54002.Pt").string()},
    };
    for (const auto& c : cases)
    {
        const auto found = lookup.Resolve(c.asked);
        EXPECT_EQ(found.value_or(""), c.found) << c.asked;
    }

    // A file removed after the listing is not given back.
    std::filesystem::remove(data / "54001.am");
    EXPECT_FALSE(lookup.Resolve((data / "54001.AM").string()).has_value());
}
}  // namespace
