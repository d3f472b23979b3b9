// The station-search map's module from the program's side: what the map
// view shows when the module is missing, does not load or is another
// library, and that the program itself does not link the web engine (the
// module brings it when the first map window is made).

#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "controls/FrmTarnelBase.h"
#include "shell/MapBrowser.h"
#include "shell/MapPageModuleLoader.h"
#include "shell/ModuleSourceScope.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

// The path the map views load their module from while it lives.
class CModulePathScope
{
public:
    explicit CModulePathScope(const QString& path) : m_source(Load) { s_path = path; }

private:
    static CIMapPageModule* Load(QString& problem) { return LoadMapPageModule(s_path, problem); }

    static inline QString s_path;
    shell_test::CModuleSourceScope m_source;
};

TEST(MapPageModuleLoader, ModuleBesideTheProgram)
{
    EXPECT_EQ(MapPageModulePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/libtarnel_mappage.so"));
}

TEST(MapPageModuleLoader, ViewSaysWhyItHasNoMap)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString missing = folder.filePath(QStringLiteral("libtarnel_mappage.so"));
    const QString notLibrary = folder.filePath(QStringLiteral("text.so"));
    {
        QFile text(notLibrary);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
    }
    // A library that loads but has no entry function.
    const QString otherLibrary =
        QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Core.so.6"));
    struct Case
    {
        QString path;
        QString start;  // the label's text begins so
        QString end;    // and ends so
    } cases[] = {
        {missing,
         QStringLiteral("The station search map cannot be shown: its module %1 is missing.").arg(missing), {}},
        {notLibrary, QStringLiteral("The station search map cannot be shown: its module %1 does not load (").arg(notLibrary),
         QStringLiteral(").")},
        {otherLibrary, QStringLiteral("The station search map cannot be shown: %1 is not its module.").arg(otherLibrary),
         {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.toStdString());
        if (!QFile::exists(c.path) && c.path != missing)
            continue;  // Qt's libraries elsewhere
        CModulePathScope path(c.path);
        CDocTarnelQOV document;
        CProjectDocumentScope scope(&document);
        QMdiArea area;
        auto* view = new CMapBrowser;
        auto* frame = new CFrmTarnelBase;
        frame->Create({view}, &area);
        EXPECT_EQ(view->GetMapView(), nullptr);
        ASSERT_NE(view->GetProblemLabel(), nullptr);
        const QString text = view->GetProblemLabel()->text();
        EXPECT_TRUE(text.startsWith(c.start)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.end.isEmpty() ? c.start : c.end)) << text.toStdString();
        // Still the document's map browser, with its handler.
        EXPECT_EQ(document.GetMapBrowser(), static_cast<CIDocView*>(view));
        EXPECT_NE(view->GetScriptHandler(), nullptr);
        delete frame;
        EXPECT_EQ(document.GetMapBrowser(), nullptr);
    }
}

// Start-up loads no part of the web engine: the program names none of its
// libraries, nor the map's module.
TEST(MapPageModuleLoader, ProgramDoesNotLinkTheWebEngine)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ldd")).isEmpty())
        GTEST_SKIP() << "ldd is not installed";
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(TARNEL_PROGRAM)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(libraries.contains(QStringLiteral("libQt6Widgets"))) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QStringLiteral("WebEngine"), Qt::CaseInsensitive)) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QStringLiteral("WebChannel"), Qt::CaseInsensitive)) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains(QStringLiteral("tarnel_mappage"))) << libraries.toStdString();
}

}  // namespace
