# Holds every source and header under <SOURCE_DIR>/src to its area's place:
# a file includes headers of its own area and of the areas below it only, and
# no file of the core areas includes a Qt header. Includes listed in
# <ALLOW_LIST> are let through; a listed include the tree no longer has is a
# failure too, so that the list only ever shrinks.
#
#   cmake -DSOURCE_DIR=<root> -DALLOW_LIST=<file> -P CheckLayering.cmake
#
# The allow-list holds one exception a line, with its reason:
#   <file under src/> -> <include as written> : <why it is still there>
# Blank lines and lines starting with # are skipped.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED SOURCE_DIR OR NOT DEFINED ALLOW_LIST)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<root> -DALLOW_LIST=<file> -P CheckLayering.cmake")
endif()

# The areas, from the bottom up. A nested area comes before its parent folder,
# so that the first area whose folder holds a path is its area.
set(areas series/lmom files text filekinds series stations pooling project reports
          controls/gridmodel controls shell charts siteui pooledui app)
set(core_areas series/lmom files text filekinds series stations pooling project reports)
string(REPLACE ";" ", " core_text "${core_areas}")

# What each area may include besides itself. The order is partial: the
# L-moment library, the file-safety units and the text and XML helpers are
# all at the bottom and none includes another; the table of the program's
# kinds of file sits on the file-safety units, below the series; shell and charts both sit on controls and
# neither includes the other (the report writer draws charts without
# windows); pooledui sits on siteui (the pooled dialogs reuse the
# single-site settings editors).
set(below_series_lmom "")
set(below_files "")
set(below_text "")
set(below_filekinds files)
set(below_series series/lmom files text filekinds)
set(below_stations ${below_series} series)
set(below_pooling ${below_stations} stations)
set(below_project ${below_pooling} pooling)
set(below_reports ${below_project} project)
set(below_controls_gridmodel ${below_reports} reports)
set(below_controls ${below_controls_gridmodel} controls/gridmodel)
set(below_shell ${below_controls} controls)
set(below_charts ${below_controls} controls)
set(below_siteui ${below_shell} shell charts)
set(below_pooledui ${below_siteui} siteui)
set(below_app ${below_pooledui} pooledui)

# The area of a path relative to src/, or "" when no area holds it.
function(area_of path result)
  foreach(area IN LISTS areas)
    if(path STREQUAL area OR path MATCHES "^${area}/")
      set(${result} "${area}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

set(src "${SOURCE_DIR}/src")
if(NOT IS_DIRECTORY "${src}")
  message(FATAL_ERROR "no source folder ${src}")
endif()

# The allow-list, keyed "<file>|<include>".
set(allowed "")
set(faults "")
if(NOT EXISTS "${ALLOW_LIST}")
  message(FATAL_ERROR "no allow-list ${ALLOW_LIST}")
endif()
file(STRINGS "${ALLOW_LIST}" allow_lines)
foreach(line IN LISTS allow_lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  endif()
  if(line MATCHES "^[ \t]*([^ \t]+)[ \t]+->[ \t]+([^ \t]+)[ \t]+:[ \t]*([^ \t].*)$")
    list(APPEND allowed "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
  else()
    list(APPEND faults "${ALLOW_LIST}: \"${line}\" is not \"<file> -> <include> : <reason>\"")
  endif()
endforeach()
set(used "")

file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.hpp" "${src}/*.cpp" "${src}/*.cc")
list(SORT files)
foreach(file IN LISTS files)
  area_of("${file}" from)
  if(from STREQUAL "")
    list(APPEND faults "src/${file}: its folder has no place in the order of the areas (tests/layering/CheckLayering.cmake)")
    continue()
  endif()
  string(REPLACE "/" "_" from_key "${from}")
  set(may_include ${below_${from_key}})
  get_filename_component(dir "${file}" DIRECTORY)

  file(STRINGS "${src}/${file}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(delimiter "${CMAKE_MATCH_1}")
    set(include "${CMAKE_MATCH_2}")
    if(delimiter STREQUAL "<")
      set(written "<${include}>")
    else()
      set(written "\"${include}\"")
    endif()

    set(rule "")
    if(delimiter STREQUAL "<" AND include MATCHES "^Q" AND from IN_LIST core_areas)
      set(rule "the core areas (${core_text}) include no Qt header")
    else()
      # A quoted include of a bare name or a relative path is read from the
      # including file's folder; any other one from src/.
      set(target "${include}")
      if(delimiter STREQUAL "\"" AND (NOT include MATCHES "/" OR include MATCHES "^\\.\\.?/"))
        get_filename_component(absolute "${src}/${dir}/${include}" ABSOLUTE)
        file(RELATIVE_PATH target "${src}" "${absolute}")
      endif()
      area_of("${target}" to)
      if(NOT to STREQUAL "" AND NOT to STREQUAL from AND NOT to IN_LIST may_include)
        if(may_include)
          string(REPLACE ";" ", " list_text "${may_include}")
          set(rule "${from} may include only itself and the areas below it (${list_text}), not ${to}")
        else()
          set(rule "${from} may include only itself, the lowest area, not ${to}")
        endif()
      endif()
    endif()

    if(NOT rule STREQUAL "")
      if("${file}|${include}" IN_LIST allowed)
        list(APPEND used "${file}|${include}")
      else()
        list(APPEND faults "src/${file}: #include ${written}: ${rule}")
      endif()
    endif()
  endforeach()
endforeach()

foreach(entry IN LISTS allowed)
  if(NOT entry IN_LIST used)
    string(REPLACE "|" " -> " shown "${entry}")
    list(APPEND faults "${ALLOW_LIST}: \"${shown}\" is no longer in the tree or no longer reaches upwards: remove the line")
  endif()
endforeach()

# One line a fault, unwrapped, then the failure.
if(faults)
  foreach(fault IN LISTS faults)
    message(NOTICE "${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} layering fault(s) above")
endif()
