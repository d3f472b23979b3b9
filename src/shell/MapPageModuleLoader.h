#pragma once

// Finds and loads the station-search map page's module (CIMapPageModule)
// when the first map view asks for it: the shared library
// libtarnel_mappage.so in the program's folder. A module once loaded stays
// for the life of the process. Tests replace where the module comes from.

#include <QString>

class CIMapPageModule;
QT_BEGIN_NAMESPACE
class QOpenGLContext;
QT_END_NAMESPACE

// Gives the module, or null with the problem to show in its place.
using MapPageModuleSource = CIMapPageModule* (*)(QString& problem);

// The module from the source in use (by default LoadMapPageModule of
// MapPageModulePath()); null with the problem when there is none.
CIMapPageModule* GetMapPageModule(QString& problem);

// Loads the module at the path and returns its interface. Null with the
// problem ("The station search map cannot be shown: ...") when the file is
// missing, does not load or has no entry function. A file whose loadable
// segments reach past its end (a copy cut short, which the system's loader
// would map and die on) or whose program headers lie outside it is not
// handed to the loader: it does not load. Before the first load, Qt Gui's
// global shared OpenGL context is made for the web engine, unless one
// exists; when it is needed and Qt Gui has no function to set it (see
// ResolveShareContextSetter), the module is not loaded and the problem says
// so. Loading a path again gives the module loaded before.
CIMapPageModule* LoadMapPageModule(const QString& path, QString& problem);

// libtarnel_mappage.so in the program's folder.
QString MapPageModulePath();

// Replaces the source (null: the module beside the program) and returns
// the source in use before.
MapPageModuleSource SetMapPageModuleSource(MapPageModuleSource source);

// Qt Gui's setter of its global shared OpenGL context (the context
// Qt::AA_ShareOpenGLContexts makes at start-up, which Qt WebEngine reads).
using ShareContextSetter = void (*)(QOpenGLContext* context);
using ShareContextSetterResolver = ShareContextSetter (*)();

// The setter, looked up at run time among the loaded libraries; null when
// the Qt Gui in use does not export it. The program does not link to it,
// so that such a Qt costs the map, never the start of the program.
ShareContextSetter ResolveShareContextSetter();

// Replaces the lookup of the setter (null: ResolveShareContextSetter) and
// returns the one in use before.
ShareContextSetterResolver SetShareContextSetterResolver(ShareContextSetterResolver resolver);
