#include "shell/MapPageModuleLoader.h"

#include "shell/mappage/IMapPageModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <map>

namespace
{

// The file name the build gives the module (the library tarnel_mappage).
constexpr const char* kMapPageModuleFile = "libtarnel_mappage.so";

MapPageModuleSource g_source = nullptr;

CIMapPageModule* LoadBesideTheProgram(QString& problem)
{
    return LoadMapPageModule(MapPageModulePath(), problem);
}

QString CannotShow(const QString& why)
{
    return QStringLiteral("The station search map cannot be shown: %1").arg(why);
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
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint | QLibrary::ResolveAllSymbolsHint);
    if (!library.load())
    {
        problem = CannotShow(QStringLiteral("its module %1 does not load (%2).")
                                 .arg(QDir::toNativeSeparators(path), library.errorString()));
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
