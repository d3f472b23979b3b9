// Makes the program's coarse coastline of Great Britain and Ireland from the
// World Vector Shoreline file wvs1.dat (1:1,000,000, one-degree cells of
// delta-coded segments), projected onto the British National Grid and written
// as a polygon shapefile. Run once; see README.md beside this file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <shapefil.h>

#include "BritishGrid.h"

namespace
{

// Reads the whole shoreline file into memory and walks every one-degree cell from 49 to 61 N and
// from 11 W to 2 E. It cuts each segment wherever it reaches the French coast or the Channel
// Islands, then joins the pieces end to end into lines and rings. It projects them to grid metres,
// can thin them with Douglas-Peucker, and writes each as a polygon record with an integer ID.
// WvsFile parses the header once in its constructor; ReadCell then follows a cell's chain of
// logical records through fixed 3072-byte physical records. Nothing is written unless the
// projection first reproduces its worked example.
constexpr long kPhysicalRecordSize = 3072;

// A point in the file's integer units (1 / (3600 x divisor) degree) from
// 90 degrees south and 180 degrees west.
struct WvsPoint
{
    long lat = 0;
    long lon = 0;
    bool operator==(const WvsPoint&) const = default;
    // Orders by latitude, then longitude, so that a WvsPoint can key the multimaps in
    // ChainSegments; the defaulted == compares both fields.
    bool operator<(const WvsPoint& other) const { return lat != other.lat ? lat < other.lat : lon < other.lon; }
};

using WvsSegment = std::vector<WvsPoint>;

// Every read goes through Byte or PhysicalAddress, which end the process with a message rather
// than index outside m_bytes.
class WvsFile
{
public:
    explicit WvsFile(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes))
    {
        // The header lies in the first physical record, so a shorter file cannot be parsed at all.
        if (m_bytes.size() < static_cast<std::size_t>(kPhysicalRecordSize))
            Fail("the file is shorter than one record");
        m_logicalRecord = m_bytes[3];
        m_divisor = m_bytes[5];
        // The bounds are two-byte big-endian whole degrees, counted from 90 S and 180 W like
        // WvsPoint.
        m_southLat = m_bytes[6] * 256 + m_bytes[7];
        m_northLat = m_bytes[8] * 256 + m_bytes[9];
        m_westLon = m_bytes[10] * 256 + m_bytes[11];
        m_eastLon = m_bytes[12] * 256 + m_bytes[13];
        // A range that crosses 180 degrees is unwrapped so that east lies beyond west: west 350
        // and east 10 become east 370, a width of 20.
        if (m_eastLon < m_westLon)
            m_eastLon += 360;
        // Bounds that are all zero are read as the whole globe: rows 0 to 180 and columns 0 to
        // 360.
        if (m_southLat + m_northLat + m_westLon + m_eastLon == 0)
        {
            m_northLat = 180;
            m_eastLon = 360;
        }
        // Checked before any value below is derived, because m_logicalRecord divides in both of
        // the next record computations.
        if (m_logicalRecord < 8 || m_divisor == 0)
            Fail("unexpected header");
        m_width = m_eastLon - m_westLon;
        // The number of cells, in row-major order; the whole globe gives 180 x 360 = 64800.
        const long cells = static_cast<long>(m_northLat - m_southLat) * m_width;
        m_unitsPerDegree = 3600L * m_divisor;
        // Counts the header record plus the bitmap records, which hold one bit per cell, so that
        // cell k's first data record is k + 1 + m_mapRecords. With 64800 cells and 128-byte
        // records this is 64799 / 1024 + 2 = 65.
        m_mapRecords = (cells - 1) / (m_logicalRecord * 8L) + 2;
        // Logical records are packed whole into each physical record and never straddle two.
        m_recordsPerPhysical = kPhysicalRecordSize / m_logicalRecord;
    }

    long UnitsPerDegree() const { return m_unitsPerDegree; }

    // The segments of the one-degree cell whose south-west corner is at
    // (latitude, longitude), both whole degrees.
    std::vector<WvsSegment> ReadCell(int latitude, int longitude) const
    {
        std::vector<WvsSegment> segments;
        // Row 0 is 90 S. The longitude is folded into -180..179 and shifted to a column of 0..359,
        // plus 360 when the file's range is unwrapped past it. Longitude -11 gives column 169.
        const int lat = latitude + 90;
        int col = longitude % 360;
        if (col < -180)
            col += 360;
        if (col >= 180)
            col -= 360;
        col += 180;
        if (col < m_westLon)
            col += 360;
        long record = static_cast<long>(lat - m_southLat) * m_width + (col - m_westLon) + 1 + m_mapRecords;
        // The range tests come first, so HasData only reads the bitmap for a cell inside the file.
        if (lat < m_southLat || lat >= m_northLat || col < m_westLon || col >= m_eastLon || !HasData(record))
            return segments;

        // The last four bytes of each logical record are a trailer. Byte fullRecord is the end
        // marker: zero while the data goes on in a linked record, otherwise the point at which the
        // cell's data stops. The three bytes after it hold the big-endian number of the next
        // record.
        const long fullRecord = m_logicalRecord - 4;
        long base = PhysicalAddress(record);
        // base is the start of the physical record and position is the offset inside it, so base +
        // position is the current byte.
        long position = ((record - 1) % m_recordsPerPhysical) * m_logicalRecord;
        auto byteAt = [&](long offset) -> unsigned { return Byte(base + offset); };
        // Must be called with position at the trailer. It follows the 24-bit link and moves base
        // and position to the start of the linked record.
        auto nextRecord = [&]() {
            record = byteAt(position + 1) * 65536L + byteAt(position + 2) * 256L + byteAt(position + 3);
            base = PhysicalAddress(record);
            position = ((record - 1) % m_recordsPerPhysical) * m_logicalRecord;
        };
        // Steps over one two-byte pair and jumps to the linked record on reaching the trailer, so
        // a run's three header pairs may span two records.
        auto advance = [&]() {
            position += 2;
            if (position % m_logicalRecord == fullRecord)
                nextRecord();
        };
        // Reads the current record's end marker wherever position stands in it.
        auto continuationByte = [&]() {
            return byteAt(((record - 1) % m_recordsPerPhysical) * m_logicalRecord + fullRecord);
        };

        long lats = 0;
        long lons = 0;
        // Stays false until the cell's first point, so a delta-coded point at the very start of a
        // cell still opens a new segment.
        bool continuing = false;
        auto addPoint = [&](bool continues) {
            if (!continues || segments.empty())
                segments.emplace_back();
            segments.back().push_back({lats, lons});
        };

        bool endOfCell = false;
        while (!endOfCell)
        {
            const unsigned head0 = byteAt(position);
            const unsigned head1 = byteAt(position + 1);
            // The run length includes the header point: the low seven bits of head0 times 4, plus
            // the top two bits of head1, plus 1. head0 = 3 and head1 = 128 give 3 x 4 + 2 + 1 = 15
            // points.
            const long count = (head0 % 128) * 4 + head1 / 64 + 1;
            const bool continuation = head0 / 128 != 0;
            // In a delta-coded header, head1's bits 5 to 3 and 2 to 0 are bits 16 to 18 of the
            // latitude and longitude offsets.
            long latOffset = continuation ? ((head1 % 64) / 8) * 65536L : 0;
            long lonOffset = continuation ? (head1 % 8) * 65536L : 0;
            advance();
            latOffset += byteAt(position) * 256L + byteAt(position + 1);
            advance();
            lonOffset += byteAt(position) * 256L + byteAt(position + 1);
            if (continuation)
            {
                // The 19-bit deltas reach 0..524287 and are biased by 262144, so a step spans
                // -262144 to 262143 units from the previous point.
                lats += latOffset - 262144;
                lons += lonOffset - 262144;
            }
            else
            {
                // An absolute start is the cell's south-west corner plus an unsigned offset within
                // the cell.
                lats = lat * m_unitsPerDegree + latOffset;
                lons = col * m_unitsPerDegree + lonOffset;
            }
            position += 2;
            const unsigned end = continuationByte();
            // A nonzero marker that position has already passed means this header ran beyond the
            // cell's data, and the loop stops without adding its point.
            if (!(end == 0 || (position + 1) % m_logicalRecord <= end))
                break;
            if (position % m_logicalRecord == fullRecord && end == 0)
                nextRecord();
            // A delta point joins the current segment only after an earlier point of this cell; an
            // absolute point always opens a new one.
            addPoint(continuation && continuing);
            continuing = true;
            if ((position + 1) % m_logicalRecord == continuationByte())
                endOfCell = true;
            // The run's other count - 1 points are one-byte deltas biased by 128, so each step
            // moves -128..127 units on each axis.
            for (long i = 2; i <= count; ++i)
            {
                lats += static_cast<long>(byteAt(position)) - 128;
                lons += static_cast<long>(byteAt(position + 1)) - 128;
                addPoint(true);
                position += 2;
                // The end marker is tested before the trailer, so the cell's last pair never
                // follows a link.
                if ((position + 1) % m_logicalRecord == continuationByte())
                {
                    endOfCell = true;
                    break;
                }
                if (position % m_logicalRecord == fullRecord)
                    nextRecord();
            }
        }
        // A lone point can form no line, and ChainSegments needs distinct front and back ends.
        std::erase_if(segments, [](const WvsSegment& segment) { return segment.size() < 2; });
        return segments;
    }

private:
    // Every read happens before the shapefile is created, so a failure here exits with status 1
    // and leaves no output behind.
    [[noreturn]] static void Fail(const char* what)
    {
        std::fprintf(stderr, "wvs1.dat: %s\n", what);
        std::exit(1);
    }

    long PhysicalAddress(long record) const
    {
        const long address = ((record - 1) / m_recordsPerPhysical) * kPhysicalRecordSize;
        // Records count from 1, and the whole 3072-byte block must lie inside the file.
        if (record < 1 || address + kPhysicalRecordSize > static_cast<long>(m_bytes.size()))
            Fail("a record address lies outside the file");
        return address;
    }

    unsigned Byte(long offset) const
    {
        if (offset < 0 || offset >= static_cast<long>(m_bytes.size()))
            Fail("a read lies outside the file");
        return m_bytes[static_cast<std::size_t>(offset)];
    }

    bool HasData(long record) const
    {
        // The bitmap starts right after the first logical record, at bit 8 x m_logicalRecord, and
        // is read most significant bit first. Cell index 10 with 128-byte records gives bit 1034,
        // which is byte 129 shifted right by 5.
        const long bit = (record + m_logicalRecord * 8L) - (m_mapRecords + 1);
        return (Byte(bit / 8) >> (7 - bit % 8)) & 1u;
    }

    std::vector<unsigned char> m_bytes;
    int m_logicalRecord = 0;
    int m_divisor = 0;
    int m_southLat = 0;
    int m_northLat = 0;
    int m_westLon = 0;
    int m_eastLon = 0;
    int m_width = 0;
    long m_unitsPerDegree = 0;
    long m_mapRecords = 0;
    long m_recordsPerPhysical = 0;
};

// The French coast and the Channel Islands, which share the kept cells with
// the south of England: south of 50.2 degrees north east of 3 degrees west
// (Cornwall and Devon lie west of it, the English coast east of it lies
// further north), and east of 1.2 degrees east south of 51.05 degrees north
// (Dungeness, at 0.97 degrees east, is the English coast's eastern end there).
bool IsContinentalPoint(double latitude, double longitude)
{
    // At 50.95 N 1.85 E a point meets the second test and is dropped. At 51.13 N 1.31 E it meets
    // neither, and at 49.96 N 5.2 W it fails the first test's longitude, so both stay.
    return (latitude < 50.2 && longitude > -3.0) || (latitude < 51.05 && longitude > 1.2);
}

// Joins pieces whose ends meet into longer pieces and rings.
std::vector<WvsSegment> ChainSegments(std::vector<WvsSegment> pieces)
{
    // Greedy: each piece goes into exactly one chain, and the pieces are visited in input order.
    std::vector<WvsSegment> chained;
    std::vector<bool> used(pieces.size(), false);
    // Both ends are indexed, so a piece can be attached either as stored or reversed.
    std::multimap<WvsPoint, std::size_t> byStart;
    std::multimap<WvsPoint, std::size_t> byEnd;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        byStart.emplace(pieces[i].front(), i);
        byEnd.emplace(pieces[i].back(), i);
    }
    // Prefers a piece that starts at the point, which is appended as stored, over one that ends
    // there, which is reversed first. It returns -1 when every match is used.
    auto takeMatch = [&](const WvsPoint& point, bool& reversed) -> long {
        for (auto [it, last] = byStart.equal_range(point); it != last; ++it)
            if (!used[it->second])
            {
                reversed = false;
                return static_cast<long>(it->second);
            }
        for (auto [it, last] = byEnd.equal_range(point); it != last; ++it)
            if (!used[it->second])
            {
                reversed = true;
                return static_cast<long>(it->second);
            }
        return -1;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (used[i])
            continue;
        used[i] = true;
        WvsSegment chain = pieces[i];
        // The chain grows at its back; when nothing more fits, it is reversed and grown from its
        // other end. An open chain may therefore come out reversed against its seed piece.
        for (int direction = 0; direction < 2; ++direction)
        {
            while (!(chain.front() == chain.back()))
            {
                bool reversed = false;
                const long next = takeMatch(chain.back(), reversed);
                if (next < 0)
                    break;
                used[static_cast<std::size_t>(next)] = true;
                WvsSegment piece = pieces[static_cast<std::size_t>(next)];
                if (reversed)
                    std::reverse(piece.begin(), piece.end());
                // Skips the shared vertex: chain A-B with piece C-B reversed to B-C gives A-B-C.
                chain.insert(chain.end(), piece.begin() + 1, piece.end());
            }
            // A closed ring has no free end left to extend.
            if (chain.front() == chain.back())
                break;
            std::reverse(chain.begin(), chain.end());
        }
        chained.push_back(std::move(chain));
    }
    return chained;
}

struct ProjectedPoint
{
    double x = 0.0;
    double y = 0.0;
};

// Projects p onto ab and clamps t to 0..1, so the distance is to the segment and not to the
// infinite line. When a equals b, t is 0 and the distance is to a. With a(0,0), b(10,0) and
// p(15,3), t is 1.5, clamped to 1, giving hypot(5,3), about 5.83.
double DistanceToSegment(const ProjectedPoint& p, const ProjectedPoint& a, const ProjectedPoint& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Marks the kept vertices strictly between first and last, whose own flags the caller sets.
// farthest starts at -1, so some vertex is always chosen as the split candidate.
void SimplifyRange(const std::vector<ProjectedPoint>& points, std::size_t first, std::size_t last, double tolerance,
                   std::vector<bool>& keep)
{
    if (last <= first + 1)
        return;
    double farthest = -1.0;
    std::size_t index = first;
    for (std::size_t i = first + 1; i < last; ++i)
    {
        const double d = DistanceToSegment(points[i], points[first], points[last]);
        if (d > farthest)
        {
            farthest = d;
            index = i;
        }
    }
    if (farthest > tolerance)
    {
        keep[index] = true;
        SimplifyRange(points, first, index, tolerance, keep);
        SimplifyRange(points, index, last, tolerance, keep);
    }
}

// Douglas-Peucker over an open or closed line; the ends always stay. A ring
// is split at its farthest vertex from the start so that it stays a ring.
std::vector<ProjectedPoint> Simplify(const std::vector<ProjectedPoint>& points, double tolerance)
{
    // Lines with fewer than four points, or a tolerance of zero or less, come back unchanged.
    if (tolerance <= 0.0 || points.size() < 4)
        return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = true;
    keep.back() = true;
    // For a ring, first and last coincide, so a single base segment would have zero length.
    // Splitting at the farthest vertex gives both halves a real base. In the square ring (0,0)
    // (10,0) (10,10) (0,10) (0,0) the split is index 2, and with tolerance 5 the corner (10,0),
    // 7.07 from the diagonal, stays.
    std::size_t split = points.size() - 1;
    double farthest = 0.0;
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
    {
        const double d = std::hypot(points[i].x - points[0].x, points[i].y - points[0].y);
        if (d > farthest)
        {
            farthest = d;
            split = i;
        }
    }
    keep[split] = true;
    SimplifyRange(points, 0, split, tolerance, keep);
    SimplifyRange(points, split, points.size() - 1, tolerance, keep);
    std::vector<ProjectedPoint> result;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            result.push_back(points[i]);
    return result;
}

bool CheckProjection()
{
    // The published worked example of the projection.
    const double latitude = 52.0 + 39.0 / 60.0 + 27.2531 / 3600.0;
    const double longitude = 1.0 + 43.0 / 60.0 + 4.5177 / 3600.0;
    const BritishGrid::GridPoint p = BritishGrid::ProjectToBritishGrid(latitude, longitude);
    // Both coordinates must agree to within a millimetre.
    return std::fabs(p.easting - 651409.903) < 0.001 && std::fabs(p.northing - 313177.270) < 0.001;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s wvs1.dat output-base [simplify-metres]\n", argv[0]);
        return 2;
    }
    // Checked before the input is opened, so a wrong projection reads and writes nothing.
    if (!CheckProjection())
    {
        std::fprintf(stderr, "the projection does not reproduce its worked example; nothing written\n");
        return 1;
    }
    // atof gives 0 for text that is not a number, and Simplify leaves lines alone at 0.
    const double tolerance = argc > 3 ? std::atof(argv[3]) : 0.0;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const WvsFile file(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
    const double unitsPerDegree = static_cast<double>(file.UnitsPerDegree());

    // Cells 11 W to 2 E, 49 N to 61 N; pieces split where they enter the
    // continent.
    std::vector<WvsSegment> pieces;
    // 12 rows by 13 columns, 156 cells; longitude cells -11 to 1 cover 11 W to 2 E.
    for (int latitude = 49; latitude < 61; ++latitude)
        for (int longitude = -11; longitude < 2; ++longitude)
            for (const WvsSegment& segment : file.ReadCell(latitude, longitude))
            {
                WvsSegment kept;
                for (const WvsPoint& point : segment)
                {
                    // Back to degrees; the file's units count 3600 x divisor per degree from 90 S
                    // and 180 W.
                    const double lat = point.lat / unitsPerDegree - 90.0;
                    const double lon = point.lon / unitsPerDegree - 180.0;
                    // A continental point ends the current piece, which is kept only if it has at
                    // least two points.
                    if (IsContinentalPoint(lat, lon))
                    {
                        if (kept.size() >= 2)
                            pieces.push_back(kept);
                        kept.clear();
                        continue;
                    }
                    // Repeated points are dropped, so chaining and simplifying never meet a
                    // zero-length edge.
                    if (kept.empty() || !(kept.back() == point))
                        kept.push_back(point);
                }
                if (kept.size() >= 2)
                    pieces.push_back(kept);
            }

    const std::vector<WvsSegment> chains = ChainSegments(std::move(pieces));
    const std::string base = argv[2];
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_POLYGON);
    DBFHandle dbf = DBFCreate(base.c_str());
    if (!shp || !dbf)
    {
        std::fprintf(stderr, "cannot create %s.shp\n", base.c_str());
        return 1;
    }
    DBFAddField(dbf, "ID", FTInteger, 9, 0);
    int records = 0;
    long vertices = 0;
    int rings = 0;
    for (const WvsSegment& chain : chains)
    {
        std::vector<ProjectedPoint> projected;
        for (const WvsPoint& point : chain)
        {
            const BritishGrid::GridPoint p =
                BritishGrid::ProjectToBritishGrid(point.lat / unitsPerDegree - 90.0, point.lon / unitsPerDegree - 180.0);
            // Vertices are rounded to whole metres before simplifying.
            projected.push_back({std::round(p.easting), std::round(p.northing)});
        }
        projected = Simplify(projected, tolerance);
        // Closure is judged on the unprojected chain, which Simplify's kept ends leave unchanged.
        const bool closed = chain.front() == chain.back();
        if (closed)
            ++rings;
        else
            for (std::size_t i = projected.size() - 1; i-- > 0;)
                projected.push_back(projected[i]);
        if (projected.size() < 2)
            continue;
        std::vector<double> xs;
        std::vector<double> ys;
        for (const ProjectedPoint& p : projected)
        {
            xs.push_back(p.x);
            ys.push_back(p.y);
        }
        SHPObject* shape = SHPCreateSimpleObject(SHPT_POLYGON, static_cast<int>(xs.size()), xs.data(), ys.data(), nullptr);
        // Index -1 appends a new shape; the record number it returns is used both as the attribute
        // row and as the ID value.
        const int id = SHPWriteObject(shp, -1, shape);
        SHPDestroyObject(shape);
        DBFWriteIntegerAttribute(dbf, id, 0, id);
        ++records;
        vertices += static_cast<long>(xs.size());
    }
    SHPClose(shp);
    DBFClose(dbf);
    std::printf("records %d (closed rings %d), vertices %ld\n", records, rings, vertices);
    return 0;
}
