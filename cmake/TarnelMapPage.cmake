# The station-search map page: the module tarnel_mappage
# (libtarnel_mappage.so beside the program, from src/shell/mappage/) with the
# page, the map library and its clustering plug-in in its resources, and its
# test program. The program does not link the module or Qt WebEngine: the
# map view (in tarnel_shell) loads the module when the first map window is
# made, so that the engine costs nothing at start-up. Built only when Qt
# WebEngine, Qt WebChannel and Debian's two Leaflet packages are found, and
# never under the sanitizers: the browser side of the engine runs
# uninstrumented inside the process. Without it the program builds and the
# map's template row has no factory. Sets TARNEL_HAVE_MAPPAGE.
#
# The map view, the module's loader and the script handlers live in
# tarnel_shell; the handlers' tests and those of the page's rules (run in a
# JavaScript engine, Qt Qml) live in the shell's tests.

set(TARNEL_HAVE_MAPPAGE OFF)
find_package(Qt6 6.4 QUIET COMPONENTS Qml)
if(TARGET Qt6::Qml AND TARGET tarnel_tests_shell)
  target_link_libraries(tarnel_tests_shell PRIVATE Qt6::Qml)
  target_compile_definitions(tarnel_tests_shell PRIVATE TARNEL_HAVE_QML)
endif()

if(TARNEL_SANITIZE OR TARNEL_FUZZ)
  message(STATUS "Station-search map page: left out of the sanitizer build")
  return()
endif()
find_package(Qt6 6.4 QUIET COMPONENTS WebEngineWidgets WebChannel)
# Debian installs the map library and its plug-in under share/javascript/leaflet
# (libjs-leaflet, libjs-leaflet.markercluster), and their copyright files
# under share/doc/<package>.
find_path(TARNEL_LEAFLET_DIR leaflet.js PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
          PATH_SUFFIXES share/javascript/leaflet NO_DEFAULT_PATH)
find_path(TARNEL_MARKERCLUSTER_DIR leaflet.markercluster.js PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
          PATH_SUFFIXES share/javascript/leaflet NO_DEFAULT_PATH)
find_file(TARNEL_LEAFLET_COPYRIGHT copyright PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
          PATH_SUFFIXES share/doc/libjs-leaflet NO_DEFAULT_PATH)
find_file(TARNEL_MARKERCLUSTER_COPYRIGHT copyright PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
          PATH_SUFFIXES share/doc/libjs-leaflet.markercluster NO_DEFAULT_PATH)
if(NOT TARGET Qt6::WebEngineWidgets OR NOT TARGET Qt6::WebChannel OR NOT TARNEL_LEAFLET_DIR
   OR NOT TARNEL_MARKERCLUSTER_DIR OR NOT TARNEL_LEAFLET_COPYRIGHT OR NOT TARNEL_MARKERCLUSTER_COPYRIGHT)
  message(STATUS "Station-search map page: left out (needs qt6-webengine-dev, qt6-webchannel-dev, "
                 "libjs-leaflet and libjs-leaflet.markercluster)")
  return()
endif()
set(TARNEL_HAVE_MAPPAGE ON)

# The module's code, compiled once for the module and the page's tests. It
# needs nothing of the program (only IMapPageModule.h), so that the module
# links on its own.
file(GLOB mappage_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/shell/mappage/*.cpp"
     "${PROJECT_SOURCE_DIR}/src/shell/mappage/*.h")
add_library(tarnel_mappage_objects OBJECT ${mappage_sources})
set_target_properties(tarnel_mappage_objects PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
tarnel_moc_follows_file_list(tarnel_mappage_objects)
target_include_directories(tarnel_mappage_objects PUBLIC "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(tarnel_mappage_objects PUBLIC Qt6::WebEngineWidgets Qt6::WebChannel Qt6::Widgets)

# The page's resources under qrc:/map/: our own files, then the map library
# and its plug-in copied from the Debian packages into leaflet/.
set(page_dir "${PROJECT_SOURCE_DIR}/src/shell/mappage/page")
set(page_files SEARCH_STATION.HTML mappage.css mappage.js stationsearch.js stations.js pin.png)
set(resource_files "")
foreach(file IN LISTS page_files)
  list(APPEND resource_files "${page_dir}/${file}")
  set_source_files_properties("${page_dir}/${file}" PROPERTIES QT_RESOURCE_ALIAS "${file}")
endforeach()
set(leaflet_copy_dir "${PROJECT_BINARY_DIR}/generated/mappage/leaflet")
set(leaflet_files
    "${TARNEL_LEAFLET_DIR}/leaflet.js|leaflet.js"
    "${TARNEL_LEAFLET_DIR}/leaflet.css|leaflet.css"
    "${TARNEL_LEAFLET_DIR}/images/layers.png|images/layers.png"
    "${TARNEL_LEAFLET_DIR}/images/layers-2x.png|images/layers-2x.png"
    "${TARNEL_LEAFLET_DIR}/images/marker-icon.png|images/marker-icon.png"
    "${TARNEL_LEAFLET_DIR}/images/marker-icon-2x.png|images/marker-icon-2x.png"
    "${TARNEL_LEAFLET_DIR}/images/marker-shadow.png|images/marker-shadow.png"
    "${TARNEL_LEAFLET_COPYRIGHT}|copyright-leaflet"
    "${TARNEL_MARKERCLUSTER_DIR}/leaflet.markercluster.js|leaflet.markercluster.js"
    "${TARNEL_MARKERCLUSTER_DIR}/MarkerCluster.css|MarkerCluster.css"
    "${TARNEL_MARKERCLUSTER_DIR}/MarkerCluster.Default.css|MarkerCluster.Default.css"
    "${TARNEL_MARKERCLUSTER_COPYRIGHT}|copyright-leaflet.markercluster")
foreach(entry IN LISTS leaflet_files)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 from)
  list(GET parts 1 name)
  configure_file("${from}" "${leaflet_copy_dir}/${name}" COPYONLY)
  list(APPEND resource_files "${leaflet_copy_dir}/${name}")
  set_source_files_properties("${leaflet_copy_dir}/${name}" PROPERTIES QT_RESOURCE_ALIAS "leaflet/${name}")
endforeach()
qt_add_resources(tarnel_mappage_objects tarnel_mappage_page PREFIX /map FILES ${resource_files})

# The module, in the build folder beside the program, where the map view
# looks for it (its file name is the loader's kMapPageModuleFile). Every
# symbol it uses comes from the libraries it names.
add_library(tarnel_mappage MODULE)
target_link_libraries(tarnel_mappage PRIVATE tarnel_mappage_objects)
target_link_options(tarnel_mappage PRIVATE -Wl,--no-undefined)
set_target_properties(tarnel_mappage PROPERTIES LIBRARY_OUTPUT_DIRECTORY "$<TARGET_FILE_DIR:tarnel>")

# The program opens the map through its template row; building the program
# builds its module.
add_dependencies(tarnel tarnel_mappage)
target_compile_definitions(tarnel PRIVATE TARNEL_HAVE_MAPPAGE)

# The page's tests: the view, the resources and the live page, in a program
# with a main of its own (the engine needs an attribute set before the
# application object). One process, so that the engine starts once.
file(GLOB mappage_test_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/shell/mappage/*.cpp")
add_executable(tarnel_tests_mappage ${mappage_test_sources})
set_target_properties(tarnel_tests_mappage PROPERTIES AUTOMOC ON)
tarnel_moc_follows_file_list(tarnel_tests_mappage)
target_include_directories(tarnel_tests_mappage PRIVATE "${PROJECT_SOURCE_DIR}/tests")
target_link_libraries(tarnel_tests_mappage PRIVATE tarnel_mappage_objects tarnel_shell tarnel_qtsupport GTest::gtest
                                                   Qt6::Test)
# Besides the module's code linked in, the tests load the built module.
add_dependencies(tarnel_tests_mappage tarnel_mappage)
target_compile_definitions(tarnel_tests_mappage PRIVATE TARNEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                        TARNEL_MAPPAGE_MODULE="$<TARGET_FILE:tarnel_mappage>")
if(TARNEL_UNITY_TESTS)
  set_target_properties(tarnel_tests_mappage PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  target_compile_options(tarnel_tests_mappage PRIVATE -Wno-subobject-linkage)
endif()
add_test(NAME tarnel_tests_mappage COMMAND tarnel_tests_mappage)
# Offscreen; the renderer unsandboxed (CI runs as root, where the engine
# refuses a sandboxed renderer), no GPU and no reliance on a large
# /dev/shm. The program itself keeps its sandbox.
set_tests_properties(tarnel_tests_mappage PROPERTIES TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --disable-dev-shm-usage")
add_dependencies(tarnel_tests tarnel_tests_mappage)
