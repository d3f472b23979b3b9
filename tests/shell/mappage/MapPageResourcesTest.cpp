// The map page's files in the program's resources, and what the page may
// load: scripts and style sheets only from the resources, remote addresses
// only for the map tiles.

#include "shell/mappage/MapWebPage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace
{

// Reads the whole resource as UTF-8 text. A path that cannot be opened gives an empty string, so
// the callers assert non-emptiness wherever the file must exist.
QString ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The page's Content-Security-Policy: directive name to its sources.
std::map<QString, QStringList> ReadPolicy(const QString& html)
{
    // Captures the content attribute of the first meta tag only when http-equiv comes before
    // content and both use double quotes. A tag written the other way round yields no match and an
    // empty map, which the policy test reports as a missing policy. The pattern is static, so it
    // is compiled once across calls.
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+http-equiv=\"Content-Security-Policy\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    std::map<QString, QStringList> policy;
    const QRegularExpressionMatch match = meta.match(html);
    if (!match.hasMatch())
        return policy;
    // Directives are split on semicolons, and empty pieces such as the one after a trailing ";"
    // are skipped. For example, "default-src 'none'; img-src qrc: data:" gives default-src →
    // ['none'] and img-src → [qrc:, data:].
    for (const QString& directive : match.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    {
        // simplified() trims the directive and folds runs of whitespace into single spaces, so
        // splitting on one space yields the name followed by its sources.
        QStringList words = directive.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString name = words.takeFirst();
        // If the policy repeats a directive name, the later entry overwrites the earlier one here.
        policy[name] = words;
    }
    return policy;
}

TEST(MapPageResources, EveryFileIsInTheResources)
{
    // Each listed resource must exist, open and be non-empty; this includes the licence texts
    // shipped beside the bundled map library and its plug-in.
    const char* files[] = {
        ":/map/SEARCH_STATION.HTML",
        ":/map/mappage.css",
        ":/map/mappage.js",
        ":/map/stationsearch.js",
        ":/map/stations.js",
        ":/map/pin.png",
        ":/map/leaflet/leaflet.js",
        ":/map/leaflet/leaflet.css",
        ":/map/leaflet/images/layers.png",
        ":/map/leaflet/images/layers-2x.png",
        ":/map/leaflet/images/marker-icon.png",
        ":/map/leaflet/images/marker-icon-2x.png",
        ":/map/leaflet/images/marker-shadow.png",
        ":/map/leaflet/copyright-leaflet",
        ":/map/leaflet/leaflet.markercluster.js",
        ":/map/leaflet/MarkerCluster.css",
        ":/map/leaflet/MarkerCluster.Default.css",
        ":/map/leaflet/copyright-leaflet.markercluster",
        ":/qtwebchannel/qwebchannel.js",
    };
    for (const char* file : files)
    {
        // Names the file in any failure below, because the ASSERTs end the test at the first bad
        // file.
        SCOPED_TRACE(file);
        QFile resource(QString::fromLatin1(file));
        ASSERT_TRUE(resource.exists());
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        EXPECT_GT(resource.size(), 0);
    }
    EXPECT_EQ(CMapWebPage::PageUrl(), QUrl(QStringLiteral("qrc:/map/SEARCH_STATION.HTML")));
    // Our own pin has the size of the map library's default pin.
    EXPECT_EQ(QImage(QStringLiteral(":/map/pin.png")).size(), QSize(25, 41));
    EXPECT_EQ(QImage(QStringLiteral(":/map/leaflet/images/marker-icon.png")).size(), QSize(25, 41));
    // The bundled plug-in must carry this exact version string in its text.
    EXPECT_TRUE(ReadResource(QStringLiteral(":/map/leaflet/leaflet.markercluster.js")).contains("markercluster 1.5.3"));
    EXPECT_TRUE(ReadResource(QStringLiteral(":/map/leaflet/copyright-leaflet")).contains(QLatin1String("BSD-2-clause"), Qt::CaseInsensitive));
    EXPECT_TRUE(ReadResource(QStringLiteral(":/map/leaflet/copyright-leaflet.markercluster")).contains("Expat"));
}

// Scripts and style sheets come from the resources, the page has no inline
// script or event attribute, and the only remote addresses in our files are
// the tile service's.
TEST(MapPageResources, PageNamesNoRemoteScriptOrStyleSheet)
{
    const QString html = ReadResource(QStringLiteral(":/map/SEARCH_STATION.HTML"));
    ASSERT_FALSE(html.isEmpty());

    // Group 1 is the tag's attributes and group 2 its body. [\s\S] lets a body span lines, and the
    // lazy match stops at the first closing tag. A script with a src and a non-blank body fails as
    // well.
    static const QRegularExpression scriptTag(QStringLiteral("<script([^>]*)>([\\s\\S]*?)</script>"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression source(QStringLiteral("\\bsrc=\"([^\"]*)\""));
    int scripts = 0;
    for (auto it = scriptTag.globalMatch(html); it.hasNext();)
    {
        const QRegularExpressionMatch tag = it.next();
        const QRegularExpressionMatch address = source.match(tag.captured(1));
        // A script tag without src is inline, and the ASSERT stops the test with that tag's text.
        ASSERT_TRUE(address.hasMatch()) << "inline script: " << tag.captured(0).toStdString();
        EXPECT_TRUE(address.captured(1).startsWith(QLatin1String("qrc:"))) << address.captured(1).toStdString();
        EXPECT_TRUE(tag.captured(2).trimmed().isEmpty()) << tag.captured(0).toStdString();
        ++scripts;
    }
    // This is a lower bound, so adding further qrc: scripts keeps the test passing.
    EXPECT_GE(scripts, 6);  // the channel, the map library, its plug-in and our three

    static const QRegularExpression linkTag(QStringLiteral("<link([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression target(QStringLiteral("\\bhref=\"([^\"]*)\""));
    for (auto it = linkTag.globalMatch(html); it.hasNext();)
    {
        const QRegularExpressionMatch address = target.match(it.next().captured(1));
        ASSERT_TRUE(address.hasMatch());
        EXPECT_TRUE(address.captured(1).startsWith(QLatin1String("qrc:"))) << address.captured(1).toStdString();
    }
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("<style"), QRegularExpression::CaseInsensitiveOption)));
    // Catches inline event-handler attributes such as onclick= anywhere in the page text, preceded
    // by whitespace.
    EXPECT_FALSE(html.contains(QRegularExpression(QStringLiteral("\\son[a-z]+\\s*="), QRegularExpression::CaseInsensitiveOption)));

    // Every remote address in the page and our scripts: the tiles, the
    // attribution's link and, in the policy, the tile host.
    const QSet<QString> allowed = {
        QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"),
        QStringLiteral("https://www.openstreetmap.org/copyright"),
        QStringLiteral("https://tile.openstreetmap.org"),
    };
    static const QRegularExpression remote(QStringLiteral("\\bhttps?://[^\\s\"'\\\\;]+"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const char* file : {":/map/SEARCH_STATION.HTML", ":/map/mappage.js", ":/map/stationsearch.js",
                             ":/map/stations.js", ":/map/mappage.css"})
    {
        SCOPED_TRACE(file);
        const QString text = ReadResource(QString::fromLatin1(file));
        ASSERT_FALSE(text.isEmpty());
        for (auto it = remote.globalMatch(text); it.hasNext();)
        {
            const QString address = it.next().captured(0);
            EXPECT_TRUE(allowed.contains(address)) << address.toStdString();
        }
    }
}

TEST(MapPageResources, PageCarriesTheContentSecurityPolicy)
{
    const QString html = ReadResource(QStringLiteral(":/map/SEARCH_STATION.HTML"));
    // ReadPolicy returns an empty map when the page has no policy meta tag.
    const std::map<QString, QStringList> policy = ReadPolicy(html);
    ASSERT_FALSE(policy.empty()) << "no Content-Security-Policy";
    struct Directive
    {
        const char* name;
        QStringList sources;
    };
    // The sources are compared as ordered lists, so the policy must list them in this order and
    // with nothing extra.
    const Directive expected[] = {
        {"default-src", {"'none'"}},
        {"script-src", {"qrc:"}},
        {"style-src", {"qrc:"}},
        {"img-src", {"qrc:", "data:", "https://tile.openstreetmap.org"}},
        {"connect-src", {"'none'"}},
        {"object-src", {"'none'"}},
        {"frame-src", {"'none'"}},
        {"base-uri", {"'none'"}},
        {"form-action", {"'none'"}},
    };
    for (const Directive& directive : expected)
    {
        SCOPED_TRACE(directive.name);
        const auto found = policy.find(QString::fromLatin1(directive.name));
        ASSERT_NE(found, policy.end());
        EXPECT_EQ(found->second, directive.sources);
    }
    // Checks every directive in the page, including any not listed above, for a source beginning
    // 'unsafe-.
    for (const auto& [name, sources] : policy)
        for (const QString& word : sources)
            EXPECT_FALSE(word.startsWith(QLatin1String("'unsafe-"))) << name.toStdString();

    // The tile service the script uses is the host the policy lets images
    // come from.
    const QString script = ReadResource(QStringLiteral(":/map/mappage.js"));
    static const QRegularExpression tiles(QStringLiteral("url:\\s*\"(https://[^/\"]+)/"));
    const QRegularExpressionMatch host = tiles.match(script);
    ASSERT_TRUE(host.hasMatch());
    // at() cannot throw here, because the loop above has already asserted that img-src exists.
    EXPECT_TRUE(policy.at(QStringLiteral("img-src")).contains(host.captured(1))) << host.captured(1).toStdString();
}

}  // namespace
