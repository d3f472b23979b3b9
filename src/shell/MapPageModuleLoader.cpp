#include "shell/MapPageModuleLoader.h"

#include "shell/mappage/IMapPageModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include <elf.h>
#include <link.h>

#include <dlfcn.h>

namespace
{

// The file name the build gives the module (the library tarnel_mappage).
constexpr const char* kMapPageModuleFile = "libtarnel_mappage.so";

MapPageModuleSource g_source = nullptr;
ShareContextSetterResolver g_setterResolver = nullptr;

CIMapPageModule* LoadBesideTheProgram(QString& problem)
{
    return LoadMapPageModule(MapPageModulePath(), problem);
}

QString CannotShow(const QString& why)
{
    return QStringLiteral("The station search map cannot be shown: %1").arg(why);
}

QString DoesNotLoad(const QString& path, const QString& why)
{
    return CannotShow(QStringLiteral("its module %1 does not load (%2).").arg(QDir::toNativeSeparators(path), why));
}

// The native ELF types (ElfW: Elf64_* here).
using ElfHeader = ElfW(Ehdr);
using ElfProgramHeader = ElfW(Phdr);
constexpr unsigned char kNativeElfClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kNativeElfData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// Whether the size bytes from offset lie within a file of fileSize bytes.
bool InsideFile(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

// Why the library at path must not be handed to the loader, which maps its
// loadable segments from the file: a segment that reaches past the end of
// the file (a copy cut short) kills the process with SIGBUS when the loader
// touches it. Empty when every loadable segment lies within the file, and
// for a file that is not a native ELF file (the loader refuses that itself).
QString LoadableSegmentsProblem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};  // the loader says why it cannot read it
    const std::uint64_t fileSize = static_cast<std::uint64_t>(file.size());
    ElfHeader header{};
    const qint64 headerRead = file.read(reinterpret_cast<char*>(&header), sizeof header);
    if (headerRead < static_cast<qint64>(EI_NIDENT) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != kNativeElfClass || header.e_ident[EI_DATA] != kNativeElfData)
        return {};
    if (headerRead < static_cast<qint64>(sizeof header))
        return QStringLiteral("the file is incomplete: it ends inside its ELF header, at byte %1").arg(fileSize);
    if (header.e_phentsize != sizeof(ElfProgramHeader))
        return QStringLiteral("the file is damaged: its program headers are not of this system's size");
    if (!InsideFile(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfProgramHeader), fileSize))
        return QStringLiteral("the file is damaged or incomplete: its program headers lie outside its %1 bytes")
            .arg(fileSize);
    std::vector<ElfProgramHeader> segments(header.e_phnum);
    const auto segmentsSize = static_cast<qint64>(segments.size() * sizeof(ElfProgramHeader));
    if (!file.seek(static_cast<qint64>(header.e_phoff)) ||
        file.read(reinterpret_cast<char*>(segments.data()), segmentsSize) != segmentsSize)
        return QStringLiteral("its program headers cannot be read");
    // The end of the furthest loadable segment's bytes in the file.
    std::uint64_t segmentsEnd = 0;
    for (const ElfProgramHeader& segment : segments)
    {
        if (segment.p_type != PT_LOAD)
            continue;
        if (segment.p_filesz > std::numeric_limits<std::uint64_t>::max() - segment.p_offset)
            return QStringLiteral("the file is damaged: a loadable segment has an impossible size");
        segmentsEnd = std::max<std::uint64_t>(segmentsEnd, segment.p_offset + segment.p_filesz);
    }
    if (segmentsEnd > fileSize)
        return QStringLiteral("the file is incomplete: its loadable segments need %1 bytes, the file has %2")
            .arg(segmentsEnd)
            .arg(fileSize);
    return {};
}

// Gives Qt WebEngine the shared OpenGL context it reads when it starts (Qt
// 6.4 ends the process at the first page without one, and warns when it is
// loaded without one): the context Qt::AA_ShareOpenGLContexts would have
// made with the application object. Made only before the module is loaded,
// so that a run that never shows the map makes no OpenGL context and loads
// no GPU or software OpenGL driver. Where there is no OpenGL the context
// stays invalid and the engine draws without it. The problem to show when
// the context is needed and Qt Gui offers no way to set it; else empty.
QString ShareOpenGLContextForTheEngine()
{
#if QT_CONFIG(opengl)
    if (QOpenGLContext::globalShareContext() || !QCoreApplication::instance())
        return {};
    const ShareContextSetter setter = (g_setterResolver ? g_setterResolver : ResolveShareContextSetter)();
    if (!setter)
        return CannotShow(QStringLiteral("the Qt Gui library in use (%1) does not offer the shared OpenGL context "
                                         "that the web engine needs.")
                              .arg(QString::fromLatin1(qVersion())));
    // The setter that made the context, kept for the post routine, which
    // runs after this function's caller; a later call that finds no setter
    // leaves it alone.
    static ShareContextSetter installed = nullptr;
    installed = setter;
    auto* context = new QOpenGLContext;
    context->create();
    setter(context);
    // After the engine's own end (its routines come later, and run first).
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        installed(nullptr);
        delete shared;
    });
#endif
    return {};
}

}  // namespace

CIMapPageModule* GetMapPageModule(QString& problem)
{
    problem.clear();
    return (g_source ? g_source : LoadBesideTheProgram)(problem);
}

CIMapPageModule* LoadMapPageModule(const QString& path, QString& problem)
{
    problem.clear();
    // The web engine cannot be unloaded safely: a module stays once loaded.
    static std::map<QString, CIMapPageModule*> loaded;
    if (const auto found = loaded.find(path); found != loaded.end())
        return found->second;
    if (!QFileInfo(path).isFile())
    {
        problem = CannotShow(QStringLiteral("its module %1 is missing.").arg(QDir::toNativeSeparators(path)));
        return nullptr;
    }
    if (const QString damaged = LoadableSegmentsProblem(path); !damaged.isEmpty())
    {
        problem = DoesNotLoad(path, damaged);
        return nullptr;
    }
    if (const QString noContext = ShareOpenGLContextForTheEngine(); !noContext.isEmpty())
    {
        problem = noContext;
        return nullptr;
    }
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
    if (!library.load())
    {
        problem = DoesNotLoad(path, library.errorString());
        return nullptr;
    }
    const auto entry = reinterpret_cast<MapPageModuleEntry>(library.resolve(kMapPageModuleEntry));
    CIMapPageModule* module = entry ? entry() : nullptr;
    if (!module)
    {
        problem = CannotShow(QStringLiteral("%1 is not its module.").arg(QDir::toNativeSeparators(path)));
        return nullptr;
    }
    loaded.emplace(path, module);
    return module;
}

QString MapPageModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kMapPageModuleFile));
}

MapPageModuleSource SetMapPageModuleSource(MapPageModuleSource source)
{
    const MapPageModuleSource previous = g_source;
    g_source = source;
    return previous;
}

ShareContextSetter ResolveShareContextSetter()
{
    // The function is private to Qt (declared in no public header) but
    // exported by Qt Gui, which the program links: it is found among the
    // libraries already loaded, under its C++ name. Qt built in a namespace
    // puts both the function and the context class in it.
#ifdef QT_NAMESPACE
    const QByteArray space = QByteArrayLiteral(QT_NAMESPACE_STR);
    const QByteArray name = "_ZN" + QByteArray::number(space.size()) + space +
                            "30qt_gl_set_global_share_contextEPNS_14QOpenGLContextE";
#else
    const QByteArray name = QByteArrayLiteral("_Z30qt_gl_set_global_share_contextP14QOpenGLContext");
#endif
    return reinterpret_cast<ShareContextSetter>(dlsym(RTLD_DEFAULT, name.constData()));
}

ShareContextSetterResolver SetShareContextSetterResolver(ShareContextSetterResolver resolver)
{
    const ShareContextSetterResolver previous = g_setterResolver;
    g_setterResolver = resolver;
    return previous;
}
