#pragma once

// One row of the station lists of the station manager and of the site
// picker, as texts and marks that a grid shows: the cell texts by column,
// bold cells, a text colour index over the first columns, and whether the
// row's last column holds the button to the archive's station page.

#include <cstdint>
#include <string>
#include <vector>

// A column of a station list: header and width in characters.
struct CStationListColumn
{
    const char* header;
    double width;
};

// A descriptor value with three decimals ("%0.3f").
std::string FormatFixed3(double value);
// "Yes" or "No".
const char* YesNoText(bool flag);

struct CStationListRow
{
    std::uint32_t number = 0;
    // Column 1 first; the last column (the button's) is left empty here.
    std::vector<std::string> texts;
    // Columns 1 to boldColumns are bold (0: none).
    int boldColumns = 0;
    // Grid colour index of the text of columns 1 to colourColumns; -1 keeps
    // the ordinary black text.
    int textColour = -1;
    int colourColumns = 0;
    // The archive's station-page button in the last column.
    bool linkButton = false;
};
