#pragma once

// Reading a coastline drawn as polygons from an ESRI shapefile (.shp with its
// .shx index beside it): the file's bounding box and one point list per
// record, all in whole metres of the file's own grid.

#include <string>
#include <vector>

struct CCoastlinePoint
{
    int x = 0;
    int y = 0;
    bool operator==(const CCoastlinePoint&) const = default;
};

struct CCoastlineShapes
{
    // The file's bounds, each truncated towards zero.
    int eastingMin = 0;
    int eastingMax = 0;
    int northingMin = 0;
    int northingMax = 0;
    // One list per record in file order: every vertex of a polygon record
    // (all its parts, in file order), truncated towards zero; an empty list
    // for a record of any other type.
    std::vector<std::vector<CCoastlinePoint>> shapes;
};

// Reads the shapefile at path into out. False, with out emptied, when the file
// (or its index) cannot be opened or a record cannot be read; std::bad_alloc,
// with out emptied, when memory runs out.
bool ReadCoastlineShapefile(const std::string& path, CCoastlineShapes& out);
