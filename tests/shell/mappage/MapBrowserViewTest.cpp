// The map view on a project document: its place as the document's map
// browser, its page, channel and profile, its template row, the module
// built beside the program, and the page's navigation rule.

#include "MapPageTestSupport.h"

#include "controls/FrmTarnelBase.h"
#include "project/DocTarnelQOV.h"
#include "project/IDocView.h"
#include "project/ProjectDocumentScope.h"
#include "shell/DocTemplates.h"
#include "shell/MapBrowser.h"
#include "shell/MapPageModuleLoader.h"
#include "shell/MapScriptHandler.h"
#include "shell/ModuleSourceScope.h"
#include "shell/mappage/MapPageModule.h"
#include "shell/mappage/MapPageView.h"
#include "shell/mappage/MapWebPage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <string>

#include <unistd.h>

namespace
{

using mappage_test::CBlockRemoteRequests;
using shell_test::CModuleSourceScope;

// The module's widget in a map view (of the module's code linked into the
// tests); null when there is none.
CMapPageView* MapViewOf(const CMapBrowser* view)
{
    return qobject_cast<CMapPageView*>(view->GetMapView());
}

CMapWebPage* PageOf(const CMapBrowser* view)
{
    const CMapPageView* map = MapViewOf(view);
    return map ? map->GetPage() : nullptr;
}

// The module built beside the tests, as the program loads it beside itself.
CIMapPageModule* LoadBuiltModule(QString& problem)
{
    return LoadMapPageModule(QStringLiteral(TARNEL_MAPPAGE_MODULE), problem);
}

// A view of the document that is not a map view.
class COtherView : public CIDocView
{
public:
    void OnUpdate(CIDocView*, unsigned, CObject*) override {}
};

class MapBrowserView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString problem = CMapWebPage::EngineStartProblem(); !problem.isEmpty())
            GTEST_SKIP() << problem.toStdString();
        m_area.resize(1000, 900);
        m_area.show();
    }

    // A frame with a new map view in the test's MDI area; the view's
    // requests for tiles are blocked.
    CMapBrowser* OpenView()
    {
        auto* view = new CMapBrowser;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &m_area);
        if (CMapWebPage* page = PageOf(view))
            page->profile()->setUrlRequestInterceptor(&m_blocker);
        return view;
    }

    static void CloseView(CMapBrowser* view) { delete view->GetParentFrame(); }

    CDocTarnelQOV m_document;
    CProjectDocumentScope m_scope{&m_document};
    CBlockRemoteRequests m_blocker;
    QMdiArea m_area;
};

TEST_F(MapBrowserView, InitialUpdateMakesTheViewTheMapBrowserAndLoadsThePage)
{
    EXPECT_EQ(m_document.GetMapBrowser(), nullptr);
    CMapBrowser* view = OpenView();
    EXPECT_EQ(m_document.GetMapBrowser(), static_cast<CIDocView*>(view));

    CMapPageView* map = MapViewOf(view);
    ASSERT_NE(map, nullptr);
    CMapWebPage* page = map->GetPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(map->GetWebView()->page(), page);
    EXPECT_EQ(page->requestedUrl(), QUrl(QStringLiteral("qrc:/map/SEARCH_STATION.HTML")));

    // The channel publishes the handler as "external" and nothing else.
    QWebChannel* channel = map->GetChannel();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(page->webChannel(), channel);
    const QHash<QString, QObject*> published = channel->registeredObjects();
    ASSERT_EQ(published.size(), 1);
    ASSERT_TRUE(published.contains(QStringLiteral("external")));
    auto* handler = qobject_cast<CMapScriptHandler*>(published.value(QStringLiteral("external")));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler, view->GetScriptHandler());
    EXPECT_EQ(handler->stationCount(), 22);

    // The profile is the view's own and keeps nothing on disk.
    QWebEngineProfile* profile = page->profile();
    EXPECT_NE(profile, QWebEngineProfile::defaultProfile());
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
    EXPECT_NE(profile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
    // The program's name and version, handed to the module.
    EXPECT_TRUE(CMapBrowser::ProgramAgent().startsWith(QLatin1String(" TARNEL/")));
    EXPECT_TRUE(profile->httpUserAgent().endsWith(CMapBrowser::ProgramAgent())) << profile->httpUserAgent().toStdString();
    for (const QWebEngineSettings::WebAttribute attribute :
         {QWebEngineSettings::JavascriptCanOpenWindows, QWebEngineSettings::LocalContentCanAccessFileUrls,
          QWebEngineSettings::LocalContentCanAccessRemoteUrls, QWebEngineSettings::JavascriptCanAccessClipboard})
    {
        EXPECT_FALSE(page->settings()->testAttribute(attribute)) << attribute;
        EXPECT_FALSE(profile->settings()->testAttribute(attribute)) << attribute;
    }

    // The web view fills the view.
    view->GetParentFrame()->resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(map->geometry(), view->rect());
    EXPECT_EQ(map->GetWebView()->geometry(), map->rect());
    CloseView(view);
}

TEST_F(MapBrowserView, DestroyedViewLeavesTheDocument)
{
    CMapBrowser* view = OpenView();
    ASSERT_EQ(m_document.GetMapBrowser(), static_cast<CIDocView*>(view));
    CloseView(view);
    EXPECT_EQ(m_document.GetMapBrowser(), nullptr);
}

// A view that goes clears the slot only while the slot holds that view.
TEST_F(MapBrowserView, ClearsTheSlotOnlyWhileItHoldsThatView)
{
    CMapBrowser* first = OpenView();
    CMapBrowser* second = OpenView();
    EXPECT_EQ(m_document.GetMapBrowser(), static_cast<CIDocView*>(second));
    CloseView(first);
    EXPECT_EQ(m_document.GetMapBrowser(), static_cast<CIDocView*>(second));

    CMapBrowser* third = OpenView();
    COtherView other;
    m_document.SetMapBrowser(&other);
    CloseView(third);
    EXPECT_EQ(m_document.GetMapBrowser(), &other);
    m_document.SetMapBrowser(second);
    CloseView(second);
    EXPECT_EQ(m_document.GetMapBrowser(), nullptr);
}

// Row 22 pairs the plain child frame with the map view; its factory makes
// the frame without a main window.
TEST_F(MapBrowserView, TemplateRowTwentyTwoCreatesTheFrame)
{
    CDocTemplate* row = FindDocTemplateRow("CMapBrowser", "CFrmTarnelBase");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->row, 22);
    EXPECT_FALSE(row->used);
    RegisterMapBrowserTemplate();
    ASSERT_TRUE(row->factory);
    QWidget* made = row->factory(m_document);
    auto* frame = qobject_cast<CFrmTarnelBase*>(made);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetViews().size(), 1u);
    auto* view = dynamic_cast<CMapBrowser*>(frame->GetViews().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_document.GetMapBrowser(), static_cast<CIDocView*>(view));
    if (CMapWebPage* page = PageOf(view))
        page->profile()->setUrlRequestInterceptor(&m_blocker);
    delete frame;
    EXPECT_EQ(m_document.GetMapBrowser(), nullptr);
    RegisterDocTemplateFactory("CMapBrowser", "CFrmTarnelBase", {});
}

// The module as the program loads it: a library of its own beside the
// program, loaded once, which shows the page through the template row.
TEST_F(MapBrowserView, TemplateRowOpensTheMapFromTheBuiltModule)
{
    QString problem;
    CIMapPageModule* module = LoadBuiltModule(problem);
    ASSERT_NE(module, nullptr) << problem.toStdString();
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_NE(module, &GetMapPageModuleInstance());  // the library's own, not the tests' copy
    EXPECT_EQ(LoadBuiltModule(problem), module);
    EXPECT_EQ(module->EngineStartProblem(), CMapWebPage::EngineStartProblem());

    CModuleSourceScope source(LoadBuiltModule);
    RegisterMapBrowserTemplate();
    CDocTemplate* row = FindDocTemplateRow("CMapBrowser", "CFrmTarnelBase");
    ASSERT_NE(row, nullptr);
    auto* frame = qobject_cast<CFrmTarnelBase*>(row->factory(m_document));
    RegisterDocTemplateFactory("CMapBrowser", "CFrmTarnelBase", {});
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetViews().size(), 1u);
    auto* view = dynamic_cast<CMapBrowser*>(frame->GetViews().front());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetProblemLabel(), nullptr);
    ASSERT_NE(view->GetMapView(), nullptr);
    auto* web = view->GetMapView()->findChild<QWebEngineView*>();
    ASSERT_NE(web, nullptr);
    web->page()->profile()->setUrlRequestInterceptor(&m_blocker);
    EXPECT_EQ(web->page()->requestedUrl(), CMapWebPage::PageUrl());
    const QHash<QString, QObject*> published = web->page()->webChannel()->registeredObjects();
    EXPECT_EQ(published.value(QStringLiteral("external")), view->GetScriptHandler());
    EXPECT_EQ(m_document.GetMapBrowser(), static_cast<CIDocView*>(view));
    delete frame;
    EXPECT_EQ(m_document.GetMapBrowser(), nullptr);
}

// Nothing in the program names the view but its template row and its own
// files: no command or menu opens it.
TEST(MapBrowserReach, OnlyTheTemplateRowNamesTheView)
{
    const QString root = QStringLiteral(TARNEL_SOURCE_DIR "/src");
    static const QRegularExpression name(QStringLiteral("\\bCMapBrowser\\b"));
    QStringList naming;
    for (QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
    {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (QString::fromUtf8(file.readAll()).contains(name))
            naming << QDir(root).relativeFilePath(file.fileName());
    }
    naming.sort();
    const QStringList expected = {QStringLiteral("shell/DocTemplates.cpp"), QStringLiteral("shell/MapBrowser.cpp"),
                                  QStringLiteral("shell/MapBrowser.h")};
    EXPECT_EQ(naming, expected);
}

// The page accepts only its own address, in its main frame.
TEST(MapWebPageNavigation, AcceptsOnlyItsOwnAddress)
{
    if (const QString problem = CMapWebPage::EngineStartProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    QWebEngineProfile profile;
    CMapWebPage page(&profile);
    struct Case
    {
        const char* address;
        QWebEnginePage::NavigationType type;
        bool mainFrame;
        bool accepted;
    };
    const Case cases[] = {
        {"qrc:/map/SEARCH_STATION.HTML", QWebEnginePage::NavigationTypeTyped, true, true},
        {"qrc:/map/SEARCH_STATION.HTML", QWebEnginePage::NavigationTypeReload, true, true},
        {"qrc:/map/SEARCH_STATION.HTML#here", QWebEnginePage::NavigationTypeLinkClicked, true, true},
        {"qrc:/map/SEARCH_STATION.HTML", QWebEnginePage::NavigationTypeOther, false, false},
        {"qrc:/map/SEARCH_STATION.HTML?q=1", QWebEnginePage::NavigationTypeFormSubmitted, true, false},
        {"qrc:/map/stations.js", QWebEnginePage::NavigationTypeLinkClicked, true, false},
        {"https://example.org/", QWebEnginePage::NavigationTypeLinkClicked, true, false},
        {"https://www.openstreetmap.org/copyright", QWebEnginePage::NavigationTypeLinkClicked, true, false},
        {"file:///etc/hostname", QWebEnginePage::NavigationTypeRedirect, true, false},
        {"about:blank", QWebEnginePage::NavigationTypeOther, true, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.address) + (test.mainFrame ? " (main frame)" : " (sub-frame)"));
        EXPECT_EQ(page.acceptNavigationRequest(QUrl(QString::fromLatin1(test.address)), test.type, test.mainFrame),
                  test.accepted);
    }
}

// Run as root with the engine's sandbox on, the engine would end the
// process at its first page: the start check says so, and the other cases
// may start it.
TEST(MapEngineStart, RootNeedsTheSandboxTurnedOff)
{
    struct Case
    {
        const char* name;
        bool root;
        const char* disableSandbox;
        const char* flags;
        QStringList arguments;
        bool canStart;
    };
    const Case cases[] = {
        {"a user", false, "", "", {"tarnel"}, true},
        {"a user with the sandbox off", false, "1", "", {"tarnel"}, true},
        {"root", true, "", "", {"tarnel"}, false},
        {"root, sandbox off by the variable", true, "1", "", {"tarnel"}, true},
        {"root, the variable 0", true, "0", "", {"tarnel"}, false},
        {"root, --no-sandbox among the engine's flags", true, "", "--disable-gpu --no-sandbox", {"tarnel"}, true},
        {"root, other engine flags", true, "", "--disable-gpu --no-sandboxes", {"tarnel"}, false},
        {"root, --no-sandbox as an argument", true, "", "", {"tarnel", "--no-sandbox"}, true},
        {"root, --no-sandbox as the program's name", true, "", "", {"--no-sandbox"}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const QString problem =
            CMapWebPage::EngineStartProblem(test.root, test.disableSandbox, test.flags, test.arguments);
        EXPECT_EQ(problem.isEmpty(), test.canStart) << problem.toStdString();
    }
}

// Where the engine cannot start, the view says why in place of the page
// and still becomes the document's map browser. Shown as root, with the
// sandbox variable taken away for the view's creation.
TEST(MapEngineStart, ViewShowsWhyWhereTheEngineCannotStart)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only run as root can the engine refuse to start";
    const QByteArray variable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    CDocTarnelQOV document;
    CProjectDocumentScope scope(&document);
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto* view = new CMapBrowser;
    auto* frame = new CFrmTarnelBase;
    frame->Create({view}, &area);
    if (!variable.isNull())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", variable);
    if (!flags.isNull())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    EXPECT_EQ(view->GetMapView(), nullptr);
    ASSERT_NE(view->GetProblemLabel(), nullptr);
    EXPECT_EQ(view->GetProblemLabel()->text(),
              "The station search map cannot be shown: its web browser engine does not run with administrator "
              "rights.");
    EXPECT_EQ(document.GetMapBrowser(), static_cast<CIDocView*>(view));
    ASSERT_NE(view->GetScriptHandler(), nullptr);
    delete frame;
    EXPECT_EQ(document.GetMapBrowser(), nullptr);
}

}  // namespace
