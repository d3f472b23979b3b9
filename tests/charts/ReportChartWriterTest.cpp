// The report's chart images: which files the writer leaves for a site with
// and without annual maxima and peaks over threshold, their sizes as read
// back, the histograms of an empty pool, a folder that cannot be written,
// the group and project left as they were; the package's images written in
// parallel as a serial drawing draws them, a folder named by any bytes, an
// image whose drawing throws, and the PDF's vector copies.

#include "GroupChartsFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QImageReader>
#include <QSize>

#include <fmt/format.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "charts/PackageChartWriter.h"
#include "charts/ReportChartWriter.h"
#include "controls/WndUKCoastline.h"
#include "pooling/PoolingGroup.h"
#include "pooling/StationScale.h"
#include "project/FrameState.h"
#include "project/TestFolders.h"
#include "qtsupport/UiHooksTestScope.h"

namespace
{

namespace fs = std::filesystem;
using group_charts_test::GroupStation;
using group_charts_test::RatioSeries;

// The names of the table of report images (without prefix and ".png"), in
// their order, with the size each is written at.
struct ReportImage
{
    std::string name;
    QSize size;
};

const QSize kXYSize(1200, 500);

std::vector<ReportImage> SiteImages(bool am, bool pot)
{
    std::vector<ReportImage> images;
    if (am)
        images.insert(images.end(), {{"growth_curve", kXYSize}, {"ffc", kXYSize}, {"AM_time_series", kXYSize}});
    if (pot)
        images.push_back({"POT_time_series", kXYSize});
    return images;
}

std::vector<ReportImage> GroupImages()
{
    return {{"pooling_group_growth_curve_rural", kXYSize},
            {"pooling_group_growth_curve_urban", kXYSize},
            {"pooling_group_ffc_rural", kXYSize},
            {"pooling_group_ffc_urban", kXYSize},
            {"pooling_group_flood_seasonality", QSize(700, 700)},
            {"pooling_group_l_moments_2D", QSize(1200, 450)},
            {"pooling_group_l_moments_3D", QSize(900, 700)},
            {"pooling_group_site_growth_curves", kXYSize},
            {"pooling_group_ukmap", QSize(600, 800)}};
}

std::vector<ReportImage> HistogramImages(int methodYear)
{
    const std::vector<std::string> names =
        methodYear == CDocTarnelQOV::kMethodYear2025
            ? std::vector<std::string>{"Area", "BFIHOST19SCALED", "FARL2015", "FPEXT", "PROPWET", "SAAR9120",
                                       "URBEXT2015"}
            : std::vector<std::string>{"Area", "BFIHOST19", "FARL", "FPEXT", "PROPWET", "SAAR", "URBEXT"};
    std::vector<ReportImage> images;
    for (const std::string& name : names)
        images.push_back({"pooling_group_cd_" + name, kXYSize});
    return images;
}

// Every image of a report: the site's, the group's and the histograms.
std::vector<ReportImage> AllImages(bool am, bool pot, int methodYear)
{
    std::vector<ReportImage> images = SiteImages(am, pot);
    for (const std::vector<ReportImage>& more : {GroupImages(), HistogramImages(methodYear)})
        images.insert(images.end(), more.begin(), more.end());
    return images;
}

std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> ExpectedFiles(const std::vector<ReportImage>& images, const std::string& prefix,
                                    const std::string& extension = ".png")
{
    std::set<std::string> names;
    for (const ReportImage& image : images)
        names.insert(prefix + image.name + extension);
    return names;
}

// The number of distinct colours of an image, counted up to a limit: a
// drawn chart has many, an empty canvas one.
int DistinctColours(const QImage& image, int limit = 8)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
        {
            colours.insert(image.pixel(x, y));
            if (static_cast<int>(colours.size()) >= limit)
                return limit;
        }
    return static_cast<int>(colours.size());
}

// The log's lines for the life of the object.
class CLogCapture
{
public:
    CLogCapture() : m_previous(spdlog::default_logger())
    {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_text);
        sink->set_pattern("%l %v");
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("report-chart-test", sink));
    }
    ~CLogCapture() { spdlog::set_default_logger(m_previous); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(m_text.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::shared_ptr<spdlog::logger> m_previous;
    std::ostringstream m_text;
};

class ReportChartWriterTest : public group_charts_test::GroupChartsTest
{
protected:
    void SetUp() override { m_previousState = SetFrameState(&m_state); }
    void TearDown() override { SetFrameState(m_previousState); }

    // A project of the method year whose site (1000) has annual maxima
    // and/or peaks over threshold, and a group of the site and four
    // members; the group's pool is the dataset's, built by the frame state.
    void OpenProject(bool am, bool pot, int methodYear = CDocTarnelQOV::kMethodYear2008)
    {
        const SyntheticStation site =
            GroupStation(1000, am ? RatioSeries(9.0) : std::vector<double>{}, pot ? std::vector<int>{30, 95, 400, 760}
                                                                                  : std::vector<int>{});
        std::vector<SyntheticStation> members;
        for (std::uint32_t number = 1001; number <= 1004; ++number)
            members.push_back(GroupStation(number, RatioSeries(5.5 + (number - 1000), 8.0 + number % 7)));
        OpenGroupProject(site, members, methodYear);
        m_document.SetDefaultFittings();
        AddMembers({1000, 1001, 1002, 1003, 1004});
        m_group.SetQmed(20.0);
        m_group.SetQMEDCalculated(1);
        m_group.SetUrbanAdjustmentFactor(1.2);
        m_group.SetUrbanStrategy(false);
        m_group.SetModified(0);
    }

    CFrameState m_state;
    tarnel_test::TempFolder m_out;

private:
    CFrameState* m_previousState = nullptr;
};

// Each case in a fresh project: a method year, a prefix, the series the
// site has and whether the group is taken as urban.
struct ReportImagesCase
{
    const char* what;
    int methodYear;
    std::string prefix;
    bool am;
    bool pot;
    bool urban;
};

void PrintTo(const ReportImagesCase& c, std::ostream* out)
{
    *out << c.what;
}

class ReportChartWriterImagesTest : public ReportChartWriterTest,
                                    public testing::WithParamInterface<ReportImagesCase>
{
};

TEST_P(ReportChartWriterImagesTest, WritesTheImagesOfTheTableAtTheirSizes)
{
    const ReportImagesCase& c = GetParam();
    OpenProject(c.am, c.pot, c.methodYear);
    m_group.SetUrbanStrategy(c.urban);
    m_group.SetModified(0);
    const bool documentModified = m_document.IsModifiedDeep();

    CReportChartWriter writer("");
    EXPECT_TRUE(writer.WriteCharts(&m_group, m_out.Path().string(), c.prefix));

    const std::vector<ReportImage> images = AllImages(c.am, c.pot, c.methodYear);
    EXPECT_EQ(FileNames(m_out.Path()), ExpectedFiles(images, c.prefix));
    for (const ReportImage& image : images)
    {
        const QString path = QString::fromStdString((m_out.Path() / (c.prefix + image.name + ".png")).string());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("png")) << image.name;
        EXPECT_EQ(reader.size(), image.size) << image.name;
        EXPECT_GT(DistinctColours(QImage(path)), 2) << image.name;
    }
    EXPECT_EQ(m_group.GetUrbanAdjustment(), c.urban);
    EXPECT_EQ(m_group.IsModified(), 0);
    EXPECT_EQ(m_document.IsModifiedDeep(), documentModified);
    EXPECT_TRUE(m_messages.texts.empty());
    // The map shows the group: the site and the four members.
    EXPECT_EQ(writer.GetMap().GetStationPoints().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportChartWriterImagesTest,
    testing::Values(
        // The twenty images of a site with both series.
        ReportImagesCase{"2008_no_prefix", CDocTarnelQOV::kMethodYear2008, "", true, true, false},
        ReportImagesCase{"2008_package_prefix", CDocTarnelQOV::kMethodYear2008, "2024_03_05_1407_09_0_", true, true,
                         true},
        ReportImagesCase{"2025_no_prefix", CDocTarnelQOV::kMethodYear2025, "", true, true, true},
        // The site's images follow its series.
        ReportImagesCase{"am_only", CDocTarnelQOV::kMethodYear2008, "", true, false, false},
        ReportImagesCase{"pot_only", CDocTarnelQOV::kMethodYear2008, "", false, true, false},
        ReportImagesCase{"neither", CDocTarnelQOV::kMethodYear2008, "", false, false, false}),
    [](const testing::TestParamInfo<ReportImagesCase>& info) { return std::string(info.param.what); });

TEST_F(ReportChartWriterTest, APoolWithoutEligibleStationsGivesNoHistogram)
{
    OpenProject(true, true);
    const std::vector<CStationScale> noStations;
    CReportChartWriter writer("");
    writer.SetStationPool(&noStations);
    EXPECT_TRUE(writer.WriteCharts(&m_group, m_out.Path().string(), "p_"));
    std::vector<ReportImage> images = SiteImages(true, true);
    const std::vector<ReportImage> group = GroupImages();
    images.insert(images.end(), group.begin(), group.end());
    EXPECT_EQ(FileNames(m_out.Path()), ExpectedFiles(images, "p_"));
}

TEST_F(ReportChartWriterTest, AnUnwritableFolderIsLoggedImageByImage)
{
    OpenProject(true, true);
    // A folder below a file can be neither made nor written, also for root.
    tarnel_test::WriteBytes(m_out.Path() / "plain file", "text");
    const fs::path folder = m_out.Path() / "plain file" / "charts";
    tarnel_test::CUiHooksTestScope ui;
    CLogCapture log;

    CReportChartWriter writer("");
    EXPECT_FALSE(writer.WriteCharts(&m_group, folder.string(), "s_"));

    EXPECT_EQ(FileNames(m_out.Path()), std::set<std::string>{"plain file"});
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(lines.size(), 20u);
    std::set<std::string> named;
    for (const std::string& line : lines)
    {
        EXPECT_TRUE(line.starts_with("warning ")) << line;
        const std::size_t at = line.find((folder / "s_").string());
        ASSERT_NE(at, std::string::npos) << line;
        named.insert(line.substr(at + (folder / "s_").string().size()));
    }
    std::set<std::string> expected;
    for (const ReportImage& image : AllImages(true, true, 2008))
        expected.insert(image.name + ".png could not be written");
    EXPECT_EQ(named, expected);
    EXPECT_TRUE(ui.messageBoxes.empty());
    EXPECT_TRUE(m_messages.texts.empty());
}

TEST_F(ReportChartWriterTest, WithoutAProjectSiteTheGroupsSiteIsDrawn)
{
    // As the report page takes it: the group's site when the project has
    // none.
    OpenProject(true, true);
    m_document.SetSiteOfInterest(static_cast<CStation*>(nullptr));
    ASSERT_EQ(m_document.GetSiteOfInterest(), nullptr);
    CReportChartWriter writer("");
    EXPECT_TRUE(writer.WriteCharts(&m_group, m_out.Path().string(), ""));
    const std::set<std::string> files = FileNames(m_out.Path());
    for (const ReportImage& image : SiteImages(true, true))
        EXPECT_TRUE(files.contains(image.name + ".png")) << image.name;
}

TEST_F(ReportChartWriterTest, NothingWithoutAnOpenProject)
{
    OpenProject(true, true);
    const CProjectDocumentScope none(nullptr);
    CReportChartWriter writer("");
    EXPECT_FALSE(writer.WriteCharts(&m_group, m_out.Path().string(), ""));
    EXPECT_FALSE(writer.WriteCharts(nullptr, m_out.Path().string(), ""));
    EXPECT_TRUE(FileNames(m_out.Path()).empty());
}

TEST(ReportChartWriterCoastline, TheStartupFolderCoastlineComesFirst)
{
    // Without one in the start-up folder the shipped coastline is drawn.
    tarnel_test::TempFolder empty;
    CReportChartWriter shipped(empty.Path().string());
    EXPECT_FALSE(shipped.GetMap().GetCoastline().shapes.empty());
    EXPECT_EQ(CWndUKCoastline::FindCoastlinePath(empty.Path().string()),
              CWndUKCoastline::FindCoastlinePath(std::string()));
    // A start-up folder's file that cannot be read leaves the map without a
    // coastline, and nothing is reported.
    tarnel_test::TempFolder broken;
    tarnel_test::WriteBytes(broken.Path() / CWndUKCoastline::kStartupCoastlineName, "not a shapefile");
    tarnel_test::CUiHooksTestScope ui;
    CReportChartWriter unread(broken.Path().string());
    EXPECT_TRUE(unread.GetMap().GetCoastline().shapes.empty());
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(ReportChartWriterTest, PackageImagesMatchASerialDrawing)
{
    // Drawn group by group, painted, encoded and written by several
    // threads, the site's charts of the second group written again from the
    // first's: each file holds the pixels of the same chart drawn and
    // rendered here.
    OpenProject(true, true);
    const std::string folder = m_out.Path().string();
    CPackageChartWriter package("", folder);
    package.AddGroup(m_group, "p_");
    package.AddGroup(m_group, "q_");
    const std::vector<CPackageChartFile> files = package.Finish();
    ASSERT_EQ(files.size(), 40u);
    for (const CPackageChartFile& file : files)
        EXPECT_TRUE(file.written) << file.fileName << ": " << file.reason;

    CReportChartWriter serial("");
    std::vector<CReportChartWriter::PendingImage> images = serial.DrawCharts(m_group, "");
    ASSERT_EQ(images.size() * 2, files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const CReportChartWriter::PendingImage& image = images[i % images.size()];
        EXPECT_EQ(files[i].fileName, (i < images.size() ? "p_" : "q_") + image.fileName);
        QImage expected = image.chart ? image.chart->MakeImage() : image.picture.copy();
        if (image.overPicture)
        {
            QPainter painter(&expected);
            image.overPicture(painter);
        }
        const fs::path path = m_out.Path() / static_cast<const std::string&>(files[i].fileName);
        const QImage written(QString::fromStdString(path.string()));
        ASSERT_FALSE(written.isNull()) << files[i].fileName;
        EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32))
            << files[i].fileName;
    }
}

TEST_F(ReportChartWriterTest, APackageImageWhoseNameIsTakenIsToldAndTheRestAreWritten)
{
    // The package's images are new files: a name already taken is not
    // replaced, and that image alone is told as not written.
    OpenProject(true, true);
    const fs::path taken = m_out.Path() / "p_pooling_group_ukmap.png";
    tarnel_test::WriteBytes(taken, "kept");
    CPackageChartWriter package("", m_out.Path().string());
    package.AddGroup(m_group, "p_");
    for (const CPackageChartFile& file : package.Finish())
    {
        if (file.fileName == "p_pooling_group_ukmap.png")
        {
            EXPECT_FALSE(file.written);
            EXPECT_NE(file.reason.find("File exists"), std::string::npos) << file.reason;
        }
        else
            EXPECT_TRUE(file.written) << file.fileName << ": " << file.reason;
    }
    EXPECT_EQ(tarnel_test::ReadBytes(taken), "kept");
}

TEST(ReportChartWriterImageFailure, AnImageWhoseDrawingThrowsIsToldAsNotWritten)
{
    // The map's stations are drawn over its coastline as the image is
    // encoded, on a worker: an exception there (out of memory) makes the
    // image one not written, with a reason for the user, and no file.
    struct Case
    {
        const char* name;
        std::function<void()> fail;
        std::string reason;
    };
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "Not enough memory to draw the image"},
        {"another exception", [] { throw std::runtime_error("bad station"); }, "The image could not be drawn"},
    };
    tarnel_test::TempFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CReportChartWriter::PendingImage image;
        image.fileName = "p_pooling_group_ukmap.png";
        image.picture = QImage(60, 80, QImage::Format_RGB32);
        image.picture.fill(Qt::white);
        image.overPicture = [&c](QPainter&) { c.fail(); };
        QByteArray kept = "old";
        const CReportChartWriter::WrittenImage result =
            CReportChartWriter::WriteImage(image, CReportChartWriter::Form::Png, folder.Path().string(),
                                           CReportChartWriter::Write::NewFile, &kept);
        EXPECT_EQ(result.fileName, "p_pooling_group_ukmap.png");
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(image.picture.isNull());
        EXPECT_TRUE(FileNames(folder.Path()).empty());
    }
}

TEST_F(ReportChartWriterTest, AFolderNamedByAnyBytesGetsEveryImage)
{
    // A folder name that is not UTF-8 is used byte for byte.
    OpenProject(true, true);
    const std::string folder = (m_out.Path() / "Sortie \xff\xfe").string();
    fs::create_directories(fs::path(folder));
    CReportChartWriter writer("");
    EXPECT_TRUE(writer.WriteCharts(&m_group, folder, "s_"));
    EXPECT_EQ(FileNames(fs::path(folder)).size(), 20u);

    const std::string packageFolder = (m_out.Path() / "Paquet \xe9").string();
    fs::create_directories(fs::path(packageFolder));
    CPackageChartWriter package("", packageFolder);
    package.AddGroup(m_group, "0_");
    for (const CPackageChartFile& file : package.Finish())
        EXPECT_TRUE(file.written) << file.fileName << ": " << file.reason;
    EXPECT_EQ(FileNames(fs::path(packageFolder)).size(), 20u);
}

TEST_F(ReportChartWriterTest, ThePrintFormIsVectorGraphicsWithHistogramsAtTheirPrintSize)
{
    OpenProject(true, true);
    CReportChartWriter writer("", CReportChartWriter::Form::Print);
    EXPECT_TRUE(writer.WriteCharts(&m_group, m_out.Path().string(), ""));
    const std::vector<ReportImage> images = AllImages(true, true, 2008);
    EXPECT_EQ(FileNames(m_out.Path()), ExpectedFiles(images, "", ".svg"));
    for (const ReportImage& image : images)
    {
        const std::string svg = tarnel_test::ReadBytes(m_out.Path() / (image.name + ".svg"));
        const QSize size = image.name.starts_with("pooling_group_cd_")
                               ? QSize(CReportChartWriter::kPrintHistogramWidth,
                                       CReportChartWriter::kPrintHistogramHeight)
                               : image.size;
        EXPECT_NE(svg.find(fmt::format("viewBox=\"0 0 {} {}\"", size.width(), size.height())), std::string::npos)
            << image.name;
        // Drawn as lines and shapes, not as a picture.
        EXPECT_TRUE(svg.find("<path") != std::string::npos || svg.find("<polyline") != std::string::npos)
            << image.name;
        EXPECT_EQ(svg.find("<image"), std::string::npos) << image.name;
    }
}

}  // namespace
