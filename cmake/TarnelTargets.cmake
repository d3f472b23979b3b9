set(TARNEL_CORE_AREAS "")

# tarnel_core_area(<target> <folder> DEPS <libs...>)
# A static library from the .cpp files directly in <folder>. An area with no
# sources yet is an interface library, so that dependants link regardless.
function(tarnel_core_area target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  set(TARNEL_CORE_AREAS ${TARNEL_CORE_AREAS} ${target} PARENT_SCOPE)
endfunction()

# With Ninja, moc's step reruns only for the files it scanned last time, so a
# header added since (and found by the glob at the next configure) would go
# without moc and the link would fail. Making the step depend on the file list
# that each configure writes reruns it whenever the list changes.
function(tarnel_moc_follows_file_list target)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS
               "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_autogen.dir/AutogenInfo.json")
endfunction()

# tarnel_qt_area(<target> <folder> DEPS <libs...>)
# A static library of the Qt program from the .cpp and .qrc files directly in
# <folder>, with moc and rcc for this target only, linked to Qt Widgets.
function(tarnel_qt_area target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${dir}/*.h" "${PROJECT_SOURCE_DIR}/${dir}/*.qrc")
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  tarnel_moc_follows_file_list(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Qt6::Widgets)
endfunction()

# tarnel_test_area(<area> LINKS <libs...> [QT])
# The GoogleTest program tarnel_tests_<area> from tests/<area>/*.cpp. With QT
# the program links the Qt test support (its main creates the application
# object and answers the UI hooks) instead of GoogleTest's main.
function(tarnel_test_area area)
  cmake_parse_arguments(ARG "QT" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${area}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target tarnel_tests_${area})
  add_executable(${target} ${sources})
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
    tarnel_moc_follows_file_list(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} tarnel_qtsupport GTest::gtest GTest::gmock Qt6::Test)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_compile_definitions(${target} PRIVATE
    TARNEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TARNEL_SHARED_DATA_DIR="${PROJECT_SOURCE_DIR}/../shared/data")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  add_dependencies(tarnel_tests ${target})
endfunction()
