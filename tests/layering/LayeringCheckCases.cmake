# Runs CheckLayering.cmake on small made-up trees: each case writes one file
# with one include (and an allow-list), and the check must pass, or fail with
# a message naming the file, the include and the rule.
#
#   cmake -DCHECKER=<CheckLayering.cmake> -DWORK_DIR=<scratch folder> -P LayeringCheckCases.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CHECKER OR NOT DEFINED WORK_DIR)
  message(FATAL_ERROR "usage: cmake -DCHECKER=<file> -DWORK_DIR=<folder> -P LayeringCheckCases.cmake")
endif()

set(failures "")
set(case_number 0)

# layering_case(<name> <file under src/> <include line> <allow-list line or "">
#               <"pass" or a regular expression the failure message must match>)
function(layering_case name file include allow expected)
  math(EXPR n "${case_number} + 1")
  set(case_number ${n} PARENT_SCOPE)
  set(root "${WORK_DIR}/case-${n}")
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/src/${file}" "#pragma once\n${include}\n")
  # A file the include may name, so that the tree is whole.
  file(WRITE "${root}/src/project/DocTarnelQOV.h" "#pragma once\n")
  file(WRITE "${root}/allow.txt" "# exceptions\n\n${allow}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${root} -DALLOW_LIST=${root}/allow.txt -P "${CHECKER}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(expected STREQUAL "pass")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: expected to pass, failed with:\n${text}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failures "${name}: expected to fail, passed")
  elseif(NOT text MATCHES "${expected}")
    list(APPEND failures "${name}: the message does not match \"${expected}\":\n${text}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(doc "#include \"project/DocTarnelQOV.h\"")

layering_case("the core order" series/BaseRecord.cpp "${doc}" ""
              "src/series/BaseRecord.cpp: #include \"project/DocTarnelQOV.h\": series may include only")
layering_case("lmom sits below series" series/lmom/Fit.cpp "#include \"series/Date.h\"" ""
              "src/series/lmom/Fit.cpp: #include \"series/Date.h\": series/lmom may include only")
layering_case("file safety sits below series" series/AnnualMaxima.cpp "#include \"files/AtomicFile.h\"" "" pass)
layering_case("file safety includes no series" files/AtomicFile.cpp "#include \"series/Date.h\"" ""
              "src/files/AtomicFile.cpp: #include \"series/Date.h\": files may include only itself")
layering_case("file safety and the L-moments side by side" files/TextStream.cpp "#include \"series/lmom/Fit.h\"" ""
              "files may include only itself, the lowest area, not series/lmom")
layering_case("a relative path is resolved" stations/Station.cpp "#include \"../project/DocTarnelQOV.h\"" ""
              "src/stations/Station.cpp: #include \"../project/DocTarnelQOV.h\": stations may include only")
layering_case("downwards" reports/Report.cpp "${doc}" "" pass)
layering_case("the own folder" project/Doc.cpp "#include \"DocTarnelQOV.h\"" "" pass)
layering_case("Qt in a core area" stations/Station.cpp "#include <QString>" ""
              "src/stations/Station.cpp: #include <QString>: the core areas")
layering_case("Qt in a Qt area" controls/Grid.cpp "#include <QtWidgets/QWidget>" "" pass)
layering_case("library headers" series/Date.cpp "#include <fmt/format.h>" "" pass)
layering_case("the grid model below controls" controls/gridmodel/Model.cpp "#include \"controls/Grid.h\"" ""
              "controls/gridmodel may include only.*not controls")
layering_case("shell on controls" shell/MainFrame.cpp "#include \"controls/gridmodel/Model.h\"" "" pass)
layering_case("charts never include shell" charts/Chart.cpp "#include \"shell/MainFrame.h\"" ""
              "src/charts/Chart.cpp: #include \"shell/MainFrame.h\": charts may include only.*not shell")
layering_case("charts never include a window area" charts/Chart.cpp "#include \"siteui/SiteView.h\"" ""
              "charts may include only.*not siteui")
layering_case("the colour library belongs to charts" charts/colour/Shade.cpp "#include \"charts/ChartPalette.h\"" ""
              pass)
layering_case("the colour library is held like charts" charts/colour/Shade.cpp "#include \"shell/MainFrame.h\"" ""
              "src/charts/colour/Shade.cpp: #include \"shell/MainFrame.h\": charts may include only.*not shell")
layering_case("windows draw charts" pooledui/GroupView.cpp "#include \"charts/Chart.h\"" "" pass)
layering_case("the window areas side by side" siteui/SiteView.cpp "#include \"pooledui/GroupView.h\"" ""
              "siteui may include only.*not pooledui")
layering_case("the program takes all" app/main.cpp "#include \"pooledui/GroupView.h\"" "" pass)
layering_case("an allowed exception" pooling/QMEDCalc.cpp "${doc}"
              "pooling/QMEDCalc.cpp -> project/DocTarnelQOV.h : the open project's settings" pass)
layering_case("an exception without a reason" pooling/QMEDCalc.cpp "${doc}"
              "pooling/QMEDCalc.cpp -> project/DocTarnelQOV.h"
              "allow.txt: \"pooling/QMEDCalc.cpp -> project/DocTarnelQOV.h\" is not")
layering_case("an exception no longer needed" pooling/QMEDCalc.cpp "#include \"stations/Station.h\""
              "pooling/QMEDCalc.cpp -> project/DocTarnelQOV.h : the open project's settings"
              "\"pooling/QMEDCalc.cpp -> project/DocTarnelQOV.h\" is no longer in the tree")
layering_case("a folder with no place" widgets/Button.cpp "#include \"series/Date.h\"" ""
              "src/widgets/Button.cpp: its folder has no place")

if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
