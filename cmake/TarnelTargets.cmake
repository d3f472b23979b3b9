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

# With Ninja, moc's step reruns only when a file it scanned last time has
# changed, so a header added since (found by the glob at the next configure)
# would go without moc and the link would fail. The target therefore carries
# a generated header listing its files, rewritten only when the list changes;
# moc scans it like any other, so a changed list reruns moc's step.
function(tarnel_moc_follows_file_list target)
  get_target_property(files ${target} SOURCES)
  list(JOIN files "\n// " listing)
  set(list_file "${PROJECT_BINARY_DIR}/generated/filelists/${target}_files.h")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "// The files of ${target}:\n// ${listing}\n" @ONLY)
  target_sources(${target} PRIVATE "${list_file}")
endfunction()

# tarnel_qt_area(<target> <folder> DEPS <libs...>)
# A static library of the Qt program from the .cpp and .qrc files directly in
# <folder>, with moc and rcc for this target only, linked to Qt Widgets. An
# area without .cpp files yet is an interface library.
function(tarnel_qt_area target dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp"
       "${PROJECT_SOURCE_DIR}/${dir}/*.h" "${PROJECT_SOURCE_DIR}/${dir}/*.qrc")
  file(GLOB compiled CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT compiled)
    # An area with no sources yet, so that dependants link regardless.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} Qt6::Widgets)
    return()
  endif()
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  if(TARNEL_UNITY_QT)
    # Most of a window's compile time is Qt's headers: a dozen files at a
    # time cost far less.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
    # A type from a file's anonymous namespace held by a class of the same
    # file is fine once the file is included into a batch.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  tarnel_moc_follows_file_list(${target})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} Qt6::Widgets)
endfunction()

# tarnel_test_area(<area> LINKS <libs...> [QT] [ENVIRONMENT <VAR=value...>])
# The GoogleTest program tarnel_tests_<area> from tests/<area>/*.cpp. With QT
# the program links the Qt test support (its main creates the application
# object and answers the UI hooks) instead of GoogleTest's main. ENVIRONMENT
# is set for every test of the program.
function(tarnel_test_area area)
  cmake_parse_arguments(ARG "QT" "" "LINKS;ENVIRONMENT" ${ARGN})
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
  if(TARNEL_UNITY_TESTS)
    # Test files share most of their headers (GoogleTest, the standard
    # library, Qt): compiled a dozen at a time they cost a third as much.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
    # A test's fixture in its file's anonymous namespace is fine once the file
    # is included into a batch; GCC would warn of it as if in a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    # A file that defines stand-in classes under the names of real ones
    # (window kinds recognised by class name) compiles on its own.
    foreach(file IN LISTS sources)
      file(STRINGS "${file}" alone REGEX "^// Compiled on its own" LIMIT_COUNT 1)
      if(alone)
        set_source_files_properties("${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(TARNEL_SANITIZE)
    # Under the sanitizers each program runs whole as one test: starting an
    # instrumented process per case costs ten times the tests themselves, and
    # one process running every case also shows state that one case leaves
    # behind for the next. The normal build keeps one test per case.
    add_test(NAME ${target} COMMAND ${target})
    if(ARG_ENVIRONMENT)
      set_tests_properties(${target} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  elseif(ARG_ENVIRONMENT)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
  endif()
  add_dependencies(tarnel_tests ${target})
endfunction()
