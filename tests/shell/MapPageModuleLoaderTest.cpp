// The station-search map's module from the program's side: what the map
// view shows when the module is missing, does not load, is cut short or
// damaged, or is another library; that the program itself does not link
// the web engine (the module brings it when the first map window is made)
// and starts without an OpenGL driver; and that the loaded module finds the
// shared OpenGL context the engine needs.

#include "project/DocTarnelQOV.h"
#include "project/ProjectDocumentScope.h"
#include "controls/FrmTarnelBase.h"
#include "shell/MapBrowser.h"
#include "shell/MapPageModuleLoader.h"
#include "shell/ModuleSourceScope.h"
#include "shell/XvfbServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QMdiArea>
#include <QOpenGLContext>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <elf.h>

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

// A map view in a frame of its own in an MDI area, the view of an open
// project, while it lives; its module comes from the path.
struct MapViewInFrame
{
    explicit MapViewInFrame(const QString& path) : source(path), scope(&document) { frame->Create({view}, &area); }
    ~MapViewInFrame() { CloseFrame(); }

    // Closes the frame and with it the view.
    void CloseFrame()
    {
        delete frame;
        frame = nullptr;
    }

    CModulePathScope source;
    CDocTarnelQOV document;
    CProjectDocumentScope scope;
    QMdiArea area;
    CMapBrowser* view = new CMapBrowser;
    CFrmTarnelBase* frame = new CFrmTarnelBase;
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
        MapViewInFrame opened(c.path);
        EXPECT_EQ(opened.view->GetMapView(), nullptr);
        ASSERT_NE(opened.view->GetProblemLabel(), nullptr);
        const QString text = opened.view->GetProblemLabel()->text();
        EXPECT_TRUE(text.startsWith(c.start)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.end.isEmpty() ? c.start : c.end)) << text.toStdString();
        // Still the document's map browser, with its handler.
        EXPECT_EQ(opened.document.GetMapBrowser(), static_cast<CIDocView*>(opened.view));
        EXPECT_NE(opened.view->GetScriptHandler(), nullptr);
        opened.CloseFrame();
        EXPECT_EQ(opened.document.GetMapBrowser(), nullptr);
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

// The text a new map view shows in place of the map while its module comes
// from the path; empty when it shows a map.
QString ProblemShownFor(const QString& path)
{
    MapViewInFrame opened(path);
    const CMapBrowser& view = *opened.view;
    return view.GetMapView() || !view.GetProblemLabel() ? QString() : view.GetProblemLabel()->text();
}

// The map's module built beside the program; empty where it is not built.
QString BuiltModulePath()
{
    const QString path =
        QFileInfo(QStringLiteral(TARNEL_PROGRAM)).dir().filePath(QStringLiteral("libtarnel_mappage.so"));
    return QFileInfo(path).isFile() ? path : QString();
}

std::string ReadBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename T>
T ReadAt(const std::string& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

template <typename T>
void WriteAt(std::string& bytes, std::size_t offset, const T& value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A module cut short inside its loadable segments (an interrupted copy) is
// mapped by the system's loader past the end of the file, which ends the
// process with SIGBUS: the view says that it does not load instead, as for
// damaged program headers. Made from the built module (or, where it is not
// built, Qt's core library): each case writes a changed copy.
TEST(MapPageModuleLoader, CutOrDamagedModuleDoesNotLoad)
{
    QString source = BuiltModulePath();
    if (source.isEmpty())
        source = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Core.so.6"));
    const std::string whole = ReadBytes(source);
    ASSERT_GE(whole.size(), sizeof(Elf64_Ehdr)) << source.toStdString();
    ASSERT_EQ(std::memcmp(whole.data(), ELFMAG, SELFMAG), 0);
    ASSERT_EQ(whole[EI_CLASS], ELFCLASS64);
    const auto header = ReadAt<Elf64_Ehdr>(whole, 0);
    ASSERT_EQ(header.e_phentsize, sizeof(Elf64_Phdr));
    // The loadable segments: where each one's header is and its bytes.
    struct Segment
    {
        std::size_t headerAt;
        Elf64_Phdr header;
    };
    std::vector<Segment> loadable;
    for (unsigned i = 0; i < header.e_phnum; ++i)
    {
        const std::size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
        const auto segment = ReadAt<Elf64_Phdr>(whole, at);
        if (segment.p_type == PT_LOAD && segment.p_filesz > 0)
            loadable.push_back({at, segment});
    }
    ASSERT_GE(loadable.size(), 2u);
    const Segment& last = loadable.back();

    using Damage = std::function<void(std::string&)>;
    auto cutAt = [](std::size_t size) -> Damage { return [size](std::string& bytes) { bytes.resize(size); }; };
    struct Case
    {
        std::string name;
        Damage damage;
        QString reason;  // within the brackets of "does not load (...)."
    };
    const QString incomplete = QStringLiteral("the file is incomplete: its loadable segments need ");
    const QString headersOutside = QStringLiteral("the file is damaged or incomplete: its program headers lie outside");
    std::vector<Case> cases;
    for (std::size_t i = 0; i < loadable.size(); ++i)
        cases.push_back({"cut inside loadable segment " + std::to_string(i + 1),
                         cutAt(loadable[i].header.p_offset + loadable[i].header.p_filesz / 2), incomplete});
    const std::size_t segmentsEnd = last.header.p_offset + last.header.p_filesz;
    cases.push_back({"cut one byte before its segments end", cutAt(segmentsEnd - 1),
                     incomplete + QStringLiteral("%1 bytes, the file has %2").arg(segmentsEnd).arg(segmentsEnd - 1)});
    cases.push_back({"cut inside its ELF header", cutAt(40),
                     QStringLiteral("the file is incomplete: it ends inside its ELF header, at byte 40")});
    cases.push_back({"cut inside its program headers", cutAt(header.e_phoff + sizeof(Elf64_Phdr) + 8), headersOutside});
    cases.push_back({"its program headers placed past its end",
                     [](std::string& bytes) {
                         auto changed = ReadAt<Elf64_Ehdr>(bytes, 0);
                         changed.e_phoff = bytes.size();
                         WriteAt(bytes, 0, changed);
                     },
                     headersOutside});
    cases.push_back({"a wrong program header size",
                     [](std::string& bytes) {
                         auto changed = ReadAt<Elf64_Ehdr>(bytes, 0);
                         changed.e_phentsize = sizeof(Elf32_Phdr);
                         WriteAt(bytes, 0, changed);
                     },
                     QStringLiteral("the file is damaged: its program headers are not of this system's size")});
    cases.push_back({"its last loadable segment placed past its end",
                     [&last](std::string& bytes) {
                         Elf64_Phdr changed = last.header;
                         changed.p_offset = bytes.size() + 4096;
                         WriteAt(bytes, last.headerAt, changed);
                     },
                     incomplete});
    cases.push_back({"a loadable segment of impossible size",
                     [&last](std::string& bytes) {
                         Elf64_Phdr changed = last.header;
                         changed.p_filesz = std::numeric_limits<Elf64_Xword>::max() - changed.p_offset / 2;
                         WriteAt(bytes, last.headerAt, changed);
                     },
                     QStringLiteral("the file is damaged: a loadable segment has an impossible size")});

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case a file of its own, named after it.
        QString name = QString::fromStdString(c.name);
        const QString path = folder.filePath(name.replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".so"));
        std::string bytes = whole;
        c.damage(bytes);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        const QString text = ProblemShownFor(path);
        const QString start = QStringLiteral("The station search map cannot be shown: its module %1 does not load (%2")
                                  .arg(QDir::toNativeSeparators(path), c.reason);
        EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(")."))) << text.toStdString();
    }
}

// A Qt Gui without the setter of the shared context: the view says why it
// has no map instead of loading the module, and nothing is loaded.
TEST(MapPageModuleLoader, QtWithoutTheSharedContextSetterShowsWhy)
{
    // A file that passes every check before the context is made: the built
    // module, else Qt's core library (which is never loaded here).
    QString path = BuiltModulePath();
    if (path.isEmpty())
        path = QDir(QLibraryInfo::path(QLibraryInfo::LibrariesPath)).filePath(QStringLiteral("libQt6Core.so.6"));
    if (!QFile::exists(path))
        GTEST_SKIP() << "neither the map's module nor Qt's core library is found";
    // A copy under a name of its own: a path loaded before is not loaded
    // again.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("libtarnel_mappage.so"));
    ASSERT_TRUE(QFile::copy(path, copy));

    // The program finds the setter in the Qt it runs with.
    const ShareContextSetter setter = ResolveShareContextSetter();
    ASSERT_NE(setter, nullptr);

    // An earlier load in this process may have made the context already:
    // it is taken away for the case and given back after it.
    QOpenGLContext* const existing = QOpenGLContext::globalShareContext();
    setter(nullptr);
    const ShareContextSetterResolver previous = SetShareContextSetterResolver([]() -> ShareContextSetter {
        return nullptr;
    });
    const QString text = ProblemShownFor(copy);
    QOpenGLContext* const made = QOpenGLContext::globalShareContext();
    SetShareContextSetterResolver(previous);
    setter(existing);

    EXPECT_EQ(made, nullptr);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The station search map cannot be shown: the Qt Gui library in use (")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("does not offer the shared OpenGL context that the web engine needs.")))
        << text.toStdString();
}

// The program does not link to the setter: a Qt without it would end the
// program at its start (bound at load) or at its first map (bound lazily).
TEST(MapPageModuleLoader, ProgramDoesNotLinkTheSharedContextSetter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("nm")).isEmpty())
        GTEST_SKIP() << "nm is not installed";
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--undefined-only"),
                                    QStringLiteral(TARNEL_PROGRAM)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    const QString undefined = QString::fromLocal8Bit(nm.readAllStandardOutput());
    ASSERT_TRUE(undefined.contains(QStringLiteral("QOpenGLContext"))) << undefined.left(2000).toStdString();
    EXPECT_FALSE(undefined.contains(QStringLiteral("qt_gl_set_global_share_context")));
}

// Loaded after the application object (as the program loads it), the
// module finds the global shared OpenGL context the web engine reads when
// it starts, and the engine has nothing to warn about.
TEST(MapPageModuleLoader, LoadedModuleFindsTheSharedContextTheEngineNeeds)
{
    const QString path = BuiltModulePath();
    if (path.isEmpty())
        GTEST_SKIP() << "the map's module is not built";
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });
    QString problem;
    CIMapPageModule* module = LoadMapPageModule(path, problem);
    qInstallMessageHandler(previous);
    ASSERT_NE(module, nullptr) << problem.toStdString();
    EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_FALSE(messages.join(QLatin1Char('\n')).contains(QStringLiteral("AA_ShareOpenGLContexts")))
        << messages.join(QLatin1Char('\n')).toStdString();
}

// The program started with no project on an X server of its own maps no
// OpenGL driver (the software renderer's libLLVM, a *_dri.so, Mesa's GLX)
// once its main window shows: it makes no OpenGL context at start-up.
// Skipped without Xvfb and xdotool.
TEST(MapPageModuleLoader, ProgramStartsWithoutAnOpenGLDriver)
{
    if (const std::string why = shell_test::WhyNoXServer(); !why.empty())
        GTEST_SKIP() << why;
    shell_test::CXvfbServer server;
    ASSERT_NO_FATAL_FAILURE(server.Start());

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString settings = home.filePath(QStringLiteral("Brenmoor/TARNEL"));
    ASSERT_TRUE(QDir().mkpath(settings));
    std::ofstream((settings + QStringLiteral("/TARNEL 5.ini")).toStdString())
        << "[Peak Flows Registry]\nDefault=" << TARNEL_SOURCE_DIR << "/samples/dataset"
        << "\n[Main Options]\nHideWelcomeScreen=1\n";
    QProcess program;
    program.setProcessEnvironment(server.ProgramEnvironment(home.path()));
    program.start(QStringLiteral(TARNEL_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // The main window ("TARNEL 5 Project - Untitled") shows.
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!shown && program.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline)
    {
        const QString found = server.XdoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), QStringLiteral("^TARNEL 5 Project")});
        shown = !found.isEmpty();
        if (!shown)
            QThread::msleep(100);
    }
    // Start-up ends after the window shows; let it finish.
    program.waitForFinished(1000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    const bool running = program.state() == QProcess::Running && maps.open(QIODevice::ReadOnly);
    const QString mapped = running ? QString::fromLatin1(maps.readAll()) : QString();
    program.kill();
    program.waitForFinished(10000);
    server.Stop();

    ASSERT_TRUE(shown) << program.readAllStandardError().left(4000).toStdString();
    ASSERT_TRUE(running);
    ASSERT_TRUE(mapped.contains(QStringLiteral("libQt6Gui")));
    static const QRegularExpression driver(QStringLiteral("\\S*(libLLVM|_dri\\.so|libGLX_mesa)\\S*"));
    QStringList drivers;
    for (auto it = driver.globalMatch(mapped); it.hasNext();)
        drivers << it.next().captured(0);
    drivers.removeDuplicates();
    EXPECT_TRUE(drivers.isEmpty()) << drivers.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
