#include "stations/CoastlineShapefile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include <shapefil.h>

#include "files/ReadOnlyFile.h"
#include "filekinds/FileKinds.h"

namespace
{

// A coordinate truncated towards zero into an int; NaN gives 0 and values
// beyond the range of int its nearest end.
int TruncateShapefileCoordinate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

struct ShapefileHandleCloser
{
    void operator()(SHPInfo* handle) const { SHPClose(handle); }
};

struct ShapeObjectDestroyer
{
    void operator()(SHPObject* shape) const { SHPDestroyObject(shape); }
};

bool ReadCoastlineRecords(SHPHandle handle, CCoastlineShapes& out)
{
    int entityCount = 0;
    int shapeType = 0;
    double minBound[4] = {};
    double maxBound[4] = {};
    SHPGetInfo(handle, &entityCount, &shapeType, minBound, maxBound);
    out.eastingMin = TruncateShapefileCoordinate(minBound[0]);
    out.northingMin = TruncateShapefileCoordinate(minBound[1]);
    out.eastingMax = TruncateShapefileCoordinate(maxBound[0]);
    out.northingMax = TruncateShapefileCoordinate(maxBound[1]);
    if (entityCount < 0)
        return false;
    out.shapes.reserve(static_cast<std::size_t>(entityCount));
    for (int entity = 0; entity < entityCount; ++entity)
    {
        std::unique_ptr<SHPObject, ShapeObjectDestroyer> shape(SHPReadObject(handle, entity));
        if (!shape)
            return false;
        std::vector<CCoastlinePoint>& points = out.shapes.emplace_back();
        if (shape->nSHPType != SHPT_POLYGON || shape->nVertices <= 0)
            continue;
        points.reserve(static_cast<std::size_t>(shape->nVertices));
        for (int vertex = 0; vertex < shape->nVertices; ++vertex)
            points.push_back({TruncateShapefileCoordinate(shape->padfX[vertex]),
                              TruncateShapefileCoordinate(shape->padfY[vertex])});
    }
    return true;
}

// The file library's hooks with its error report silenced: a missing or
// damaged file is the caller's result, not a line on the console.
void QuietShapefileError(const char*) {}

// Whether memory ran out in OpenRegularShapefilePart on this thread since
// the reading began.
thread_local bool t_openOutOfMemory = false;

// Opens a file of the shapefile for reading as the library's own hook does,
// but only a regular file (CReadOnlyFile): a named pipe in its place would
// hold the program. The library is C: nothing may be thrown through it, so
// memory running out is noted for the reader and the file is not opened.
SAFile OpenRegularShapefilePart(const char* filename, const char* access) noexcept
{
    if (std::strchr(access, 'w') != nullptr || std::strchr(access, '+') != nullptr)
        return nullptr;  // the coastline is only read
    try
    {
        CReadOnlyFile file{std::string(filename), FileSizeLimits::kCoastline};
        if (!file.IsOpen())
            return nullptr;
        std::FILE* stream = ::fdopen(file.GetDescriptor(), "rb");
        if (stream == nullptr)
            return nullptr;
        file.Release();
        return reinterpret_cast<SAFile>(stream);
    }
    catch (const std::bad_alloc&)
    {
        t_openOutOfMemory = true;
        return nullptr;
    }
}

SAHooks QuietShapefileHooks()
{
    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = OpenRegularShapefilePart;
    hooks.Error = QuietShapefileError;
    return hooks;
}

}  // namespace

bool ReadCoastlineShapefile(const std::string& path, CCoastlineShapes& out)
{
    out = CCoastlineShapes{};
    if (path.empty())
        return false;
    try
    {
        // The library copies the hooks into the handle.
        SAHooks hooks = QuietShapefileHooks();
        t_openOutOfMemory = false;
        std::unique_ptr<SHPInfo, ShapefileHandleCloser> handle(SHPOpenLL(path.c_str(), "rb", &hooks));
        // A part that memory ran out opening is not a file missing.
        if (t_openOutOfMemory)
            throw std::bad_alloc();
        if (!handle)
            return false;
        if (ReadCoastlineRecords(handle.get(), out))
            return true;
    }
    catch (...)
    {
        // Memory ran out: no coastline is left behind, and the map that
        // wanted it is not drawn without it.
        out = CCoastlineShapes{};
        throw;
    }
    out = CCoastlineShapes{};
    return false;
}
