// The map page as the engine runs it, offline: every http and https request
// is blocked. The tests skip only when the engine cannot start on the
// machine; any wrong result after a load fails.

#include "MapPageTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "shell/MapBrowser.h"
#include "shell/MapScriptHandler.h"
#include "shell/mappage/MapPageView.h"
#include "shell/mappage/MapWebPage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVariantList>
#include <QVariantMap>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace mappage_test;

// The page's notice text, compared character for character in
// FailedTilesShowTheNoticeWhilePinsStay, so any change to the page's wording must change this too.
constexpr const char* kOfflineNotice =
    "The online map could not be loaded. The station search map needs a network connection.";

// Four stations of the tests' own.
constexpr const char* kTestStations = "[[9001, 'Deveron', 'Avochie', 57.61715, -2.702],"
                                      " [9002, 'Deveron', 'Muiresk', 57.5, -2.5],"
                                      " [12345, 'Dee', 'Woodend', 57.05, -2.6],"
                                      " [1900, 'Test(a)', 'X', 55.0, -3.0]]";

// Fixture for a loaded map page. One profile and one request blocker are shared by the whole
// suite. Each test gets its own handler, channel registration and page on that profile, and runs
// only once the page is visible and reports itself ready.
class MapPageLive : public ::testing::Test
{
protected:
    // Builds the shared profile only when the engine can start; otherwise both statics stay null
    // and every SetUp skips before touching them.
    static void SetUpTestSuite()
    {
        if (!CMapWebPage::EngineStartProblem().isEmpty())
            return;
        s_blocker = new CBlockRemoteRequests;
        s_profile = new QWebEngineProfile;
        CMapWebPage::ConfigureProfile(*s_profile, CMapBrowser::ProgramAgent());
        // The interceptor goes on the profile before any page exists, so every page of the suite
        // has its remote requests sent to the blocker from its first load.
        s_profile->setUrlRequestInterceptor(s_blocker);
    }

    // The profile goes before the blocker it holds as its interceptor. When the engine could not
    // start, both are still null and the deletes do nothing.
    static void TearDownTestSuite()
    {
        delete s_profile;
        s_profile = nullptr;
        delete s_blocker;
        s_blocker = nullptr;
    }

    // The handler is published as "external" and the channel is set before the page loads, so the
    // page's script finds the object when it connects at load.
    void SetUp() override
    {
        if (const QString problem = CMapWebPage::EngineStartProblem(); !problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
        m_handler = new CMapScriptHandler;
        m_channel.registerObject(QStringLiteral("external"), m_handler);
        m_page = std::make_unique<CMapWebPage>(s_profile);
        m_page->setWebChannel(&m_channel);
        // GTEST_SKIP and FAIL each return from SetUp, so no case falls through into the next.
        switch (LoadPage(*m_page))
        {
        case LoadOutcome::EngineUnavailable:
            GTEST_SKIP() << EngineUnavailableReason();
        case LoadOutcome::LoadFailed:
            FAIL() << "the map page did not load";
        case LoadOutcome::Loaded:
            break;
        }
        // Hidden pages get their timers throttled to about one a second. The
        // page takes the state only once it has loaded something.
        m_page->setVisible(true);
        // Asserted so the timing tests below, which count on timers firing at their set delays,
        // never run on a throttled page.
        ASSERT_EQ(Js(QStringLiteral("document.visibilityState")).toString(), "visible");
        // The "window.MapPage &&" guard keeps the expression false, rather than throwing, while
        // the page's script has not yet defined MapPage.
        ASSERT_TRUE(WaitUntil(*m_page, QStringLiteral("window.MapPage && MapPage.isReady()")))
            << "the page never showed its stations";
    }

    // The page goes first, so no script can reach the handler through the channel while the
    // handler is deregistered and deleted. Deleting through the QPointer's data() does nothing
    // when the handler is already gone.
    void TearDown() override
    {
        m_page.reset();
        m_channel.deregisterObject(m_handler);
        delete m_handler.data();
    }

    // The script's value; a failure when the page gives no answer in time.
    QVariant Js(const QString& script)
    {
        // EXPECT rather than ASSERT, so the test goes on. The caller gets an invalid QVariant,
        // whose toInt is 0 and toString empty, and those values then fail the caller's own checks.
        const std::optional<QVariant> value = RunScript(*m_page, script);
        EXPECT_TRUE(value.has_value()) << "no answer to: " << script.toStdString();
        return value.value_or(QVariant());
    }

    // The page's result element, which holds the count of pins shown or the last event: "1" after
    // the shipped list, "click" after a click on the map.
    QString ResultText() { return Js(QStringLiteral("document.getElementById('result').textContent")).toString(); }

    // Shared by every test of the suite; null when the engine cannot start.
    static QWebEngineProfile* s_profile;
    // Its counts add up over the whole suite, so tests check only that some request was blocked
    // and which host was blocked last.
    static CBlockRemoteRequests* s_blocker;

    // A QPointer, so a handler deleted from the page's side shows as null instead of dangling;
    // ChannelOffersOnlyTheReadOnlyCount relies on this.
    QPointer<CMapScriptHandler> m_handler;
    QWebChannel m_channel;
    std::unique_ptr<CMapWebPage> m_page;
};

// Null until SetUpTestSuite finds that the engine can start.
QWebEngineProfile* MapPageLive::s_profile = nullptr;
CBlockRemoteRequests* MapPageLive::s_blocker = nullptr;

// The count comes through the channel; the shipped list gives one pin with
// the default icon on a plain layer named "Stations", on a map centred on
// 54.5 N 4 W at zoom 6.
TEST_F(MapPageLive, ReadsTheCountAndShowsTheShippedList)
{
    // 22 is the handler's count read over the channel, while the shipped list gives one pin, so
    // the two numbers come from different sources.
    EXPECT_EQ(Js(QStringLiteral("MapPage.stationCount()")).toInt(), 22);
    EXPECT_EQ(Js(QStringLiteral("MapPage.pinCount()")).toInt(), 1);
    EXPECT_EQ(ResultText(), "1");
    // "group" because one pin is not above the 50 at which the page starts to cluster.
    EXPECT_EQ(Js(QStringLiteral("MapPage.layerKind()")).toString(), "group");
    EXPECT_EQ(Js(QStringLiteral("MapPage.layer().getLayers().length")).toInt(), 1);
    EXPECT_FALSE(Js(QStringLiteral("MapPage.layer() instanceof L.MarkerClusterGroup")).toBool());
    // Centre and zoom are fetched in one script as a list: one round trip for all three values.
    const QVariantList view = Js(QStringLiteral("[MapPage.map().getCenter().lat, MapPage.map().getCenter().lng,"
                                                " MapPage.map().getZoom()]"))
                                  .toList();
    ASSERT_EQ(view.size(), 3);
    // DOUBLE_EQ allows only a few units in the last place, so the centre must be exactly the one
    // the page sets.
    EXPECT_DOUBLE_EQ(view[0].toDouble(), 54.5);
    EXPECT_DOUBLE_EQ(view[1].toDouble(), -4.0);
    EXPECT_EQ(view[2].toInt(), 6);
    EXPECT_EQ(Js(QStringLiteral("document.querySelector('.leaflet-control-layers-overlays').textContent.trim()"))
                  .toString(),
              "Stations");

    // The pin: its title, and the default icon drawn from the resources.
    const QVariantList pin = Js(QStringLiteral("(function () { var e = MapPage.layer().getLayers()[0].getElement();"
                                               " return [e.title, e.src, e.complete && e.naturalWidth]; })()"))
                                 .toList();
    // The third value is false or 0 until the image has loaded, so only the title and source are
    // checked here and the width is waited for below.
    ASSERT_EQ(pin.size(), 3);
    EXPECT_EQ(pin[0].toString(), "9001 - Deveron");
    EXPECT_EQ(pin[1].toString(), "qrc:/map/leaflet/images/marker-icon.png");
    // 25 pixels is the width of the default marker image once it is decoded.
    EXPECT_TRUE(WaitUntil(*m_page, QStringLiteral("MapPage.layer().getLayers()[0].getElement().naturalWidth === 25")));
}

// Above 50 pins the layer is a cluster group, at 50 a plain layer group.
TEST_F(MapPageLive, ClustersAboveFiftyPins)
{
    struct Case
    {
        int pins;
        const char* kind;
        bool clusterGroup;
    };
    // 51 and 50 sit on either side of the threshold, so both layer kinds are checked.
    for (const Case test : {Case{51, "cluster", true}, Case{50, "group", false}})
    {
        SCOPED_TRACE(test.pins);
        // Stations are generated with ids from 70000 and latitudes 0.05 apart. For 51 pins they
        // span 52.00 to 54.50 N and 3.00 to 2.50 W, close enough to cluster at zoom 6.
        const QVariantList shown =
            Js(QStringLiteral("(function () { var list = [];"
                              " for (var i = 0; i < %1; ++i) list.push([70000 + i, 'River ' + i, 'Place', 52 + i * 0.05,"
                              " -3 + i * 0.01]);"
                              " MapPage.setStations(list);"
                              " return [MapPage.layerKind(), MapPage.pinCount(), MapPage.layer().getLayers().length,"
                              " MapPage.layer() instanceof L.MarkerClusterGroup,"
                              " document.getElementById('result').textContent,"
                              " document.querySelectorAll('.marker-cluster').length]; })()")
                   .arg(test.pins))
                .toList();
        // In order: layer kind, pin count, layer size, whether it is a cluster group, result text,
        // and the number of cluster icons drawn.
        ASSERT_EQ(shown.size(), 6);
        EXPECT_EQ(shown[0].toString(), test.kind);
        EXPECT_EQ(shown[1].toInt(), test.pins);
        EXPECT_EQ(shown[2].toInt(), test.pins);
        EXPECT_EQ(shown[3].toBool(), test.clusterGroup);
        EXPECT_EQ(shown[4].toString(), QString::number(test.pins));
        // Pins this close together are drawn as clusters at the start zoom.
        EXPECT_EQ(shown[5].toInt() > 0, test.clusterGroup) << shown[5].toInt();
    }
}

// Keys 50 ms apart restart the timer: one filter, at least 500 ms after the
// last key. "..." filters at once and drops the pending timer.
TEST_F(MapPageLive, TypingFiltersOnceAfterTheLastKeyAndTheButtonAtOnce)
{
    // Replaces the shipped list with the four test stations, so the searches below have known
    // matches.
    Js(QStringLiteral("MapPage.setStations(%1)").arg(QLatin1String(kTestStations)));
    ASSERT_EQ(Js(QStringLiteral("MapPage.pinCount()")).toInt(), 4);
    // Counted from here rather than from zero, so filter runs from setStations or earlier do not
    // count.
    const int runsBefore = Js(QStringLiteral("MapPage.filterRuns()")).toInt();
    // Four input events at 0, 50, 100 and 150 ms, each with the box's whole text. The first
    // records its time so the typing span can be measured.
    Js(QStringLiteral("(function () { var box = document.getElementById('searchbox');"
                      " ['9', '90', '900', '9001'].forEach(function (text, i) {"
                      "  setTimeout(function () {"
                      "   if (i === 0) window.firstKeyTime = performance.now();"
                      "   box.value = text; box.dispatchEvent(new Event('input')); }, 50 * i); });"
                      " return true; })()"));
    // Waits for the first filter after the typing, then 800 ms more: a timer that had not been
    // restarted would have made a second run in that time.
    ASSERT_TRUE(WaitUntil(*m_page, QStringLiteral("MapPage.filterRuns() > %1").arg(runsBefore)));
    Pause(800);
    EXPECT_EQ(Js(QStringLiteral("MapPage.filterRuns()")).toInt(), runsBefore + 1);
    EXPECT_EQ(Js(QStringLiteral("MapPage.pinCount()")).toInt(), 1);
    EXPECT_EQ(ResultText(), "1");
    EXPECT_EQ(Js(QStringLiteral("MapPage.layer().getLayers()[0].options.title")).toString(), "9001 - Deveron");
    // The span from the first key to the last is about 150 ms. It must stay under 500 ms, or
    // separate filters would be correct and the test would prove nothing.
    const double typing = Js(QStringLiteral("MapPage.lastKeyTime() - window.firstKeyTime")).toDouble();
    const double wait = Js(QStringLiteral("MapPage.lastFilterTime() - MapPage.lastKeyTime()")).toDouble();
    EXPECT_LT(typing, 500.0) << "the keys did not come within 500 ms";
    EXPECT_GE(wait, 500.0);

    // A key, then "..." at once: one filter, now, and none when the key's
    // timer would have run out.
    const QVariantList now = Js(QStringLiteral("(function () { var box = document.getElementById('searchbox');"
                                               " box.value = 'dee'; box.dispatchEvent(new Event('input'));"
                                               " var before = MapPage.filterRuns();"
                                               " document.getElementById('searchbutton').click();"
                                               " var pin = MapPage.layer().getLayers()[0];"
                                               " return [MapPage.filterRuns() - before, MapPage.pinCount(),"
                                               " document.getElementById('result').textContent, pin.options.title,"
                                               " pin.getElement().src]; })()"))
                                 .toList();
    ASSERT_EQ(now.size(), 5);
    EXPECT_EQ(now[0].toInt(), 1);
    EXPECT_EQ(now[1].toInt(), 1);
    EXPECT_EQ(now[2].toString(), "1");
    EXPECT_EQ(now[3].toString(), "12345 - Dee");
    EXPECT_EQ(now[4].toString(), "qrc:/map/pin.png");  // a search draws the custom pin
    // The timer started by the 'dee' key would have fired within the 800 ms pause; an unchanged
    // count shows the button dropped it.
    const int runsAfterButton = Js(QStringLiteral("MapPage.filterRuns()")).toInt();
    Pause(800);
    EXPECT_EQ(Js(QStringLiteral("MapPage.filterRuns()")).toInt(), runsAfterButton);

    // An empty box shows every station again with the default pin.
    const QVariantList all = Js(QStringLiteral("(function () { document.getElementById('searchbox').value = '';"
                                               " document.getElementById('searchbutton').click();"
                                               " return [MapPage.pinCount(),"
                                               " MapPage.layer().getLayers()[0].getElement().src]; })()"))
                                 .toList();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].toInt(), 4);
    EXPECT_EQ(all[1].toString(), "qrc:/map/leaflet/images/marker-icon.png");
}

// A click on the map shows "click"; a click on a pin its title and its id
// on the layer, and its popup the description.
TEST_F(MapPageLive, ClicksShowTheEvent)
{
    // A synthetic click inside the map container, which is 600 by 800 pixels, at 300 across and
    // 700 down.
    EXPECT_EQ(Js(QStringLiteral("(function () { var map = MapPage.map().getContainer();"
                                " var box = map.getBoundingClientRect();"
                                " map.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true,"
                                " view: window, clientX: box.left + 300, clientY: box.top + 700}));"
                                " return document.getElementById('result').textContent; })()"))
                  .toString(),
              "click");
    // L.stamp gives Leaflet's id for the marker, so the expected "9001 - Deveron (id)" is built
    // without knowing the id in advance. A popup that never opened returns null, which then fails
    // the endsWith check.
    const QVariantList pin = Js(QStringLiteral("(function () { var marker = MapPage.layer().getLayers()[0];"
                                               " marker.getElement().dispatchEvent(new MouseEvent('click',"
                                               " {bubbles: true, cancelable: true, view: window}));"
                                               " var popup = document.querySelector('.leaflet-popup-content');"
                                               " return [document.getElementById('result').textContent,"
                                               " String(L.stamp(marker)), popup ? popup.textContent : null]; })()"))
                                 .toList();
    ASSERT_EQ(pin.size(), 3);
    EXPECT_EQ(pin[0].toString(), "9001 - Deveron (" + pin[1].toString() + ")");
    EXPECT_TRUE(pin[2].toString().endsWith("Deveron at Avochie")) << pin[2].toString().toStdString();
}

// Station texts reach the page as text: markup in them stays visible
// characters and makes no element.
TEST_F(MapPageLive, StationTextsAreNeverMarkup)
{
    // One station with markup in its river and its place. The tooltip, result text and popup must
    // all show the characters literally, no element with id "injected" may exist, and the popup
    // must hold no img element and no b inside a b.
    const QVariantList shown = Js(QStringLiteral(
                                      "(function () {"
                                      " MapPage.setStations([[4242, '<img src=x id=injected>', 'A & <b>B</b>', 55, -3]]);"
                                      " var marker = MapPage.layer().getLayers()[0];"
                                      " marker.getElement().dispatchEvent(new MouseEvent('click',"
                                      " {bubbles: true, cancelable: true, view: window}));"
                                      " var popup = document.querySelector('.leaflet-popup-content');"
                                      " return [marker.getElement().title,"
                                      " document.getElementById('result').textContent, String(L.stamp(marker)),"
                                      " popup.textContent, document.getElementById('injected') === null,"
                                      " popup.querySelectorAll('img, b b').length]; })()"))
                                  .toList();
    ASSERT_EQ(shown.size(), 6);
    EXPECT_EQ(shown[0].toString(), "4242 - <img src=x id=injected>");
    EXPECT_EQ(shown[1].toString(), "4242 - <img src=x id=injected> (" + shown[2].toString() + ")");
    EXPECT_TRUE(shown[3].toString().endsWith("<img src=x id=injected> at A & <b>B</b>"))
        << shown[3].toString().toStdString();
    EXPECT_TRUE(shown[4].toBool());
    EXPECT_EQ(shown[5].toInt(), 0);
}

// The blocked tiles bring the notice to the top of the map area; the pins
// stay.
TEST_F(MapPageLive, FailedTilesShowTheNoticeWhilePinsStay)
{
    // Tile requests fail asynchronously, so the notice is waited for before the blocker's figures
    // show that tiles were what failed.
    ASSERT_TRUE(WaitUntil(*m_page, QStringLiteral("MapPage.noticeShown()")));
    EXPECT_GT(s_blocker->blocked, 0);
    EXPECT_EQ(s_blocker->lastBlocked.host(), "tile.openstreetmap.org");
    // The notice counts as at the top when its top edge lies within the first 60 pixels of the map
    // area and it sits between the area's left and right edges.
    const QVariantList notice =
        Js(QStringLiteral("(function () { var n = document.getElementById('notice');"
                          " var m = document.getElementById('map').getBoundingClientRect();"
                          " var r = n.getBoundingClientRect();"
                          " return [n.textContent, n.hidden, getComputedStyle(n).display,"
                          " r.top >= m.top && r.top < m.top + 60 && r.left >= m.left && r.right <= m.right,"
                          " MapPage.pinCount(), MapPage.layer().getLayers()[0].getElement().isConnected,"
                          " m.width, m.height]; })()"))
            .toList();
    ASSERT_EQ(notice.size(), 8);
    EXPECT_EQ(notice[0].toString(), kOfflineNotice);
    EXPECT_FALSE(notice[1].toBool());
    EXPECT_NE(notice[2].toString(), "none");
    EXPECT_TRUE(notice[3].toBool()) << "the notice is not at the top of the map area";
    EXPECT_EQ(notice[4].toInt(), 1);
    EXPECT_TRUE(notice[5].toBool());
    // The map area is 600 by 800 pixels inside a one-pixel border.
    EXPECT_EQ(notice[6].toInt(), 602);
    EXPECT_EQ(notice[7].toInt(), 802);
}

// Navigation away from the page is refused: the document stays the same.
TEST_F(MapPageLive, StaysAtItsOwnAddress)
{
    // A remote page, a local file, and another resource of the page's own, which is refused as
    // well.
    for (const char* address : {"https://example.org/", "file:///etc/hostname", "qrc:/map/stations.js"})
    {
        SCOPED_TRACE(address);
        // The flag lives only in the current document: had the navigation gone through, the new
        // document would lack it. The 400 ms pause gives an allowed navigation time to happen.
        Js(QStringLiteral("window.sameDocument = true; window.location.href = '%1'; true").arg(QLatin1String(address)));
        Pause(400);
        EXPECT_EQ(m_page->url(), CMapWebPage::PageUrl());
        EXPECT_TRUE(Js(QStringLiteral("window.sameDocument === true")).toBool());
    }
}

// The page can read no local file, and the policy stops inline and
// evaluated script.
TEST_F(MapPageLive, ReadsNoLocalFileAndRunsNoInlineScript)
{
    // A temporary file with known content; both fetch and synchronous XHR must fail for it and for
    // a system file.
    QTemporaryFile local(QDir::tempPath() + QStringLiteral("/tarnel-map-XXXXXX.txt"));
    ASSERT_TRUE(local.open());
    local.write("secret\n");
    local.flush();
    const QString address = QUrl::fromLocalFile(local.fileName()).toString();
    for (const QString& file : {address, QStringLiteral("file:///etc/hostname")})
    {
        SCOPED_TRACE(file.toStdString());
        // window.fetched starts as 'pending' and settles to 'read' or 'failed' once the fetch ends
        // either way.
        Js(QStringLiteral("window.fetched = 'pending'; fetch('%1').then(function (r) { return r.text(); })"
                          ".then(function () { window.fetched = 'read'; }, function () { window.fetched = 'failed'; });"
                          " true")
               .arg(file));
        ASSERT_TRUE(WaitUntil(*m_page, QStringLiteral("window.fetched !== 'pending'")));
        EXPECT_EQ(Js(QStringLiteral("window.fetched")).toString(), "failed");
        // The synchronous request either throws, reported as "failed", or returns, reported as
        // "read" followed by the body.
        EXPECT_EQ(Js(QStringLiteral("(function () { try { var x = new XMLHttpRequest(); x.open('GET', '%1', false);"
                                    " x.send(); return 'read ' + x.responseText; } catch (e) { return 'failed'; } })()")
                         .arg(file))
                      .toString(),
                  "failed");
    }
    // An appended inline script runs as soon as it is inserted, so typeof read right after it
    // shows whether it ran; "undefined" means the policy stopped it.
    EXPECT_EQ(Js(QStringLiteral("(function () { var s = document.createElement('script');"
                                " s.textContent = 'window.inlineRan = true;'; document.head.appendChild(s);"
                                " return typeof window.inlineRan; })()"))
                  .toString(),
              "undefined");
    // Under the policy eval throws, so the catch returns "refused".
    EXPECT_EQ(Js(QStringLiteral("(function () { try { eval('1'); return 'ran'; } catch (e) { return 'refused'; } })()"))
                  .toString(),
              "refused");
}

// A download the page starts is refused: nothing lands in the download
// folder.
TEST_F(MapPageLive, RefusesDownloads)
{
    // A fresh folder, so any file a download wrote would show up in it, and it is removed after
    // the test.
    QTemporaryDir downloads;
    ASSERT_TRUE(downloads.isValid());
    s_profile->setDownloadPath(downloads.path());
    std::vector<QWebEngineDownloadRequest::DownloadState> states;
    // Records each download's state as the signal reaches this lambda. It is disconnected before
    // the test ends because the profile outlives the local vector the lambda writes to.
    const QMetaObject::Connection watch = QObject::connect(
        s_profile, &QWebEngineProfile::downloadRequested, s_profile,
        [&states](QWebEngineDownloadRequest* download) { states.push_back(download->state()); });
    // A link with a download attribute, pointing at a resource of the page's own and clicked from
    // script.
    Js(QStringLiteral("(function () { var a = document.createElement('a');"
                      " a.href = 'qrc:/map/stations.js'; a.download = 'stations-copy.js';"
                      " document.body.appendChild(a); a.click(); return true; })()"));
    QElapsedTimer clock;
    clock.start();
    // Polls for up to kStepMs for the request to reach the profile, then waits 500 ms more so a
    // second request would also be counted.
    while (states.empty() && clock.elapsed() < kStepMs)
        Pause(50);
    Pause(500);
    QObject::disconnect(watch);
    ASSERT_EQ(states.size(), 1u) << "the page's download never reached the profile";
    EXPECT_EQ(states.front(), QWebEngineDownloadRequest::DownloadCancelled);
    EXPECT_TRUE(QDir(downloads.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(m_page->url(), CMapWebPage::PageUrl());
}

// Through the channel the page can neither change the count nor delete the
// handler, and finds nothing published but "external".
TEST_F(MapPageLive, ChannelOffersOnlyTheReadOnlyCount)
{
    // Tries to write the count and to delete the handler through the channel, then sets
    // window.tried whether or not either attempt took effect.
    Js(QStringLiteral("new QWebChannel(qt.webChannelTransport, function (channel) {"
                      " var external = channel.objects.external;"
                      " external.stationCount = 5; external.deleteLater(); window.tried = true; }); true"));
    ASSERT_TRUE(WaitUntil(*m_page, QStringLiteral("window.tried === true")));
    Pause(300);
    // Delivers pending deferred deletes now, so a deleteLater that got through the channel would
    // already have deleted the handler and the QPointer would be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(m_handler.isNull()) << "the page deleted the handler";
    EXPECT_EQ(m_handler->property("stationCount").toInt(), 22);

    // A fresh connection reads the objects and values the program holds.
    Js(QStringLiteral("window.probe = null; new QWebChannel(qt.webChannelTransport, function (channel) {"
                      " window.probe = [channel.objects.external.stationCount, Object.keys(channel.objects)]; }); true"));
    ASSERT_TRUE(WaitUntil(*m_page, QStringLiteral("window.probe !== null")));
    const QVariantList probe = Js(QStringLiteral("window.probe")).toList();
    ASSERT_EQ(probe.size(), 2);
    EXPECT_EQ(probe[0].toInt(), 22);
    EXPECT_EQ(probe[1].toStringList(), QStringList{QStringLiteral("external")});
    // Flushed again, in case the second connection queued a deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_handler.isNull());
}

// A picture of the real view in its frame, offline, for a person to look
// at; only when TARNEL_SCREENSHOT_DIR names a folder. Under the offscreen
// platform a web view may draw blank: take it under an X server.
TEST(MapBrowserScreenshot, OfflineView)
{
    const QString folder = qEnvironmentVariable("TARNEL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "TARNEL_SCREENSHOT_DIR is not set";
    // Skipped when the engine is unavailable or cannot start on this machine, so the picture is
    // only taken where the page can really be drawn.
    if (!EngineUnavailableReason().empty())
        GTEST_SKIP() << EngineUnavailableReason();
    if (const QString problem = CMapWebPage::EngineStartProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    CDocTarnelQOV document;
    CProjectDocumentScope scope(&document);
    CBlockRemoteRequests blocker;
    QMdiArea area;
    area.resize(1000, 900);
    area.show();
    auto* view = new CMapBrowser;
    auto* frame = new CFrmTarnelBase;
    frame->setWindowTitle(QStringLiteral("Station search"));
    frame->Create({view}, &area);
    auto* map = qobject_cast<CMapPageView*>(view->GetMapView());
    ASSERT_NE(map, nullptr);
    CMapWebPage* page = map->GetPage();
    ASSERT_NE(page, nullptr);
    page->profile()->setUrlRequestInterceptor(&blocker);
    frame->showMaximized();
    // On the longer first-load wait; if the page never shows, the frame is deleted before skipping
    // so the view leaves the document.
    if (!WaitUntil(*page, QStringLiteral("window.MapPage && MapPage.isReady() && MapPage.noticeShown()"),
                   kFirstLoadMs))
    {
        delete frame;
        GTEST_SKIP() << "the web engine did not show the page within " << kFirstLoadMs / 1000 << " s";
    }
    Pause(1000);  // the engine's frame reaches the window
    QDir().mkpath(folder);
    // Under the offscreen platform there is no screen to grab, so the widget draws itself;
    // elsewhere the window is grabbed from its screen.
    const QPixmap picture = QGuiApplication::platformName() == QLatin1String("offscreen")
                                ? area.grab()
                                : area.screen()->grabWindow(area.winId());
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("map-browser-offline.png"))));

    // After a search: the custom pin, its popup and the click in the result.
    ASSERT_TRUE(RunScript(*page,
                          QStringLiteral("document.getElementById('searchbox').value = 'dev';"
                                         " document.getElementById('searchbutton').click();"
                                         " MapPage.layer().getLayers()[0].getElement().dispatchEvent(new MouseEvent("
                                         "'click', {bubbles: true, cancelable: true, view: window})); true")));
    Pause(1000);
    const QPixmap searched = QGuiApplication::platformName() == QLatin1String("offscreen")
                                 ? area.grab()
                                 : area.screen()->grabWindow(area.winId());
    EXPECT_TRUE(searched.save(QDir(folder).filePath(QStringLiteral("map-browser-offline-search.png"))));
    delete frame;
}

}  // namespace
