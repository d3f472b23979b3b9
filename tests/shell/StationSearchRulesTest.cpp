// The station-search page's rules and its station list, run in a JavaScript
// engine without a page or a map.

#ifdef TARNEL_HAVE_QML

#include <gtest/gtest.h>

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QString>

#include <string>
#include <vector>

namespace
{

QString ReadPageScript(const char* name)
{
    QFile file(QStringLiteral(TARNEL_SOURCE_DIR "/src/shell/mappage/page/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// An engine with the rules loaded and four stations of our own.
class StationSearchRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString rules = ReadPageScript("stationsearch.js");
        ASSERT_FALSE(rules.isEmpty());
        const QJSValue loaded = m_engine.evaluate(rules, QStringLiteral("stationsearch.js"));
        ASSERT_FALSE(loaded.isError()) << loaded.toString().toStdString();
        const QJSValue list = m_engine.evaluate(QStringLiteral(
            "var testStations = [[9001, 'Deveron', 'Avochie', 57.61715, -2.702],"
            " [9002, 'Deveron', 'Muiresk', 57.5, -2.5],"
            " [12345, 'Dee', 'Woodend', 57.05, -2.6],"
            " [1900, 'Test(a)', 'X', 55.0, -3.0]];"));
        ASSERT_FALSE(list.isError());
    }

    QJSValue Call(const QString& script)
    {
        return m_engine.evaluate(script);
    }

    QJSEngine m_engine;
};

TEST_F(StationSearchRules, TitleAndDescription)
{
    // The station 9001 on the Deveron at Avochie.
    EXPECT_EQ(Call("pinTitle(testStations[0])").toString(), "9001 - Deveron");
    EXPECT_EQ(Call("pinDescription(testStations[0])").toString(), "Deveron at Avochie");
    EXPECT_EQ(Call("pinTitle(testStations[3])").toString(), "1900 - Test(a)");
    EXPECT_EQ(Call("pinDescription(testStations[2])").toString(), "Dee at Woodend");
}

// The search keeps the stations whose title contains the text, letter case
// aside and with no character taken as a pattern; an empty text keeps all
// with the default pin, any other text draws the custom pin.
TEST_F(StationSearchRules, FilterKeepsTitlesContainingTheText)
{
    struct Case
    {
        const char* text;
        std::vector<int> kept;
        bool customIcon;
    };
    const Case cases[] = {
        {"9001", {9001}, true},
        {"deveron", {9001, 9002}, true},
        {"DEVERON", {9001, 9002}, true},
        {"9001 - dev", {9001}, true},
        {"", {9001, 9002, 12345, 1900}, false},
        {"dee", {12345}, true},
        // Digits match in the number and anywhere else in the title.
        {"9", {9001, 9002, 1900}, true},
        {"(", {1900}, true},
        {"(a)", {1900}, true},
        {".", {}, true},
        {"[", {}, true},
        {"avochie", {}, true},  // the location is not part of the title
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string("filter \"") + test.text + "\"");
        m_engine.globalObject().setProperty(QStringLiteral("searchText"), QString::fromUtf8(test.text));
        const QJSValue result = Call("filterStations(testStations, searchText)");
        ASSERT_FALSE(result.isError()) << result.toString().toStdString();
        const QJSValue kept = result.property(QStringLiteral("stations"));
        std::vector<int> numbers;
        const int length = kept.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i)
            numbers.push_back(kept.property(i).property(0).toInt());
        EXPECT_EQ(numbers, test.kept);
        EXPECT_EQ(result.property(QStringLiteral("customIcon")).toBool(), test.customIcon);
    }
    // The search leaves the list it was given alone.
    EXPECT_EQ(Call("testStations.length").toInt(), 4);
}

TEST_F(StationSearchRules, ClusteringAboveFiftyPins)
{
    const std::pair<int, bool> cases[] = {{0, false}, {1, false}, {50, false}, {51, true}, {593, true}};
    for (const auto& [count, clustered] : cases)
    {
        SCOPED_TRACE(count);
        EXPECT_EQ(Call(QStringLiteral("needsClustering(%1)").arg(count)).toBool(), clustered);
    }
}

// The shipped list holds the station 9001, and every row is a station number,
// two names and a place in Great Britain or Northern Ireland.
TEST(StationSearchList, HoldsDeveronAtAvochieAndWellFormedRows)
{
    QJSEngine engine;
    const QString list = ReadPageScript("stations.js");
    ASSERT_FALSE(list.isEmpty());
    const QJSValue loaded = engine.evaluate(list, QStringLiteral("stations.js"));
    ASSERT_FALSE(loaded.isError()) << loaded.toString().toStdString();
    const QJSValue stations = engine.globalObject().property(QStringLiteral("STATIONS"));
    ASSERT_TRUE(stations.isArray());
    const int length = stations.property(QStringLiteral("length")).toInt();
    ASSERT_GE(length, 1);
    bool found = false;
    for (int i = 0; i < length; ++i)
    {
        SCOPED_TRACE(i);
        const QJSValue row = stations.property(i);
        ASSERT_EQ(row.property(QStringLiteral("length")).toInt(), 5);
        ASSERT_TRUE(row.property(0).isNumber());
        ASSERT_TRUE(row.property(1).isString());
        ASSERT_TRUE(row.property(2).isString());
        const double latitude = row.property(3).toNumber();
        const double longitude = row.property(4).toNumber();
        EXPECT_TRUE(latitude > 49.0 && latitude < 61.0) << latitude;
        EXPECT_TRUE(longitude > -9.0 && longitude < 2.0) << longitude;
        if (row.property(0).toInt() == 9001)
        {
            found = true;
            EXPECT_EQ(row.property(1).toString(), "Deveron");
            EXPECT_EQ(row.property(2).toString(), "Avochie");
            EXPECT_EQ(latitude, 57.61715);
            EXPECT_EQ(longitude, -2.702);
        }
    }
    EXPECT_TRUE(found);
}

}  // namespace

#endif
