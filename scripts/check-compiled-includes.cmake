# Checks the headers the compiler actually read for each source of src/ against the layers
# (cmake -P; run by ctest after the build). Where the include check reads the text of the
# includes, this one reads what the compiler wrote down for every object it built: a
# header reached through a macro, past a comment, beside the including file ("../x/y.h")
# or from a file of any name counts the same. Each header is taken for what it is, its
# real path, so the way it was reached does not matter.
#   NINJA        the build tool, whose dependency log (`ninja -t deps`) is read
#   BINARY_DIR   the build tree
#   SOURCE_DIR   the repository
#   RULES        the layers' rules, as for the include check
#   DEPS_FILE    instead of NINJA: a file holding what `ninja -t deps` prints (for the
#                check's own test)
# A source of src/LAYER (or a header check of LAYER) may read its own folder, the headers
# offered by the layers it sees, and system headers; refused are a folder it does not see
# (upward or sideways), a header another layer keeps internal, and anything else of the
# repository or the build tree.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/check-report.cmake)
include(${RULES})

file(REAL_PATH ${SOURCE_DIR} source_root)
file(REAL_PATH ${BINARY_DIR} binary_root)
if(DEFINED DEPS_FILE)
  set(deps_file ${DEPS_FILE})
else()
  set(deps_file ${BINARY_DIR}/layers/compiled-includes.txt)
  execute_process(COMMAND ${NINJA} -C ${BINARY_DIR} -t deps OUTPUT_FILE ${deps_file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "`${NINJA} -C ${BINARY_DIR} -t deps` failed (${status})")
  endif()
endif()

# Only the objects' lines and what lies in the repository or the build tree; system headers
# are left out by the read itself, which keeps the check quick.
function(regex_quote text out)
  string(REGEX REPLACE "([][+.*?()^$|\\\\])" "\\\\\\1" quoted "${text}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()
regex_quote("${SOURCE_DIR}" source_pattern)
regex_quote("${BINARY_DIR}" binary_pattern)
regex_quote("${source_root}" source_root_pattern)
file(STRINGS ${deps_file} lines
  REGEX "^[^ ]|^    [^/]|^    (${source_pattern}|${binary_pattern}|${source_root_pattern})/")

# The layer a source belongs to, or "" for the tests, benchmarks and fuzz targets.
function(layer_of_source real out)
  set(layer "")
  if(real MATCHES "^${source_root_pattern}/src/([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(real MATCHES "^${source_root_pattern}/src/[^/]+$")
    set(layer main)
  elseif(real MATCHES "^${source_root_pattern}/.*/header_check/([^/]+)/")
    set(layer ${CMAKE_MATCH_1})
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# Why LAYER may not read the file at REAL, or "" when it may. The build tool writes the
# paths it was told with their ".." taken away by the letters, so a ".." after a linked
# folder of the layers' views names a path that is not there: such a read is refused too.
function(refusal layer real out)
  set(why "")
  if(NOT EXISTS "${real}")
    set(why "the build tool's record of it names no file: it was reached with \"..\" through a folder of the layers' views; name the folder, as in \"dos/cp437.h\"")
  elseif(real MATCHES "^${source_root_pattern}/src/([^/]+)/(.+)$")
    set(folder ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    if(folder STREQUAL layer)
      # its own folder
    elseif(NOT folder IN_LIST LAYERS)
      set(why "src/${folder}/ is no layer")
    elseif(NOT folder IN_LIST SEES_${layer})
      string(REPLACE ";" ", " sees "${SEES_${layer}}")
      set(why "${layer} may not include ${folder}, it sees only ${sees}")
    elseif(NOT header IN_LIST OFFERS_${folder})
      set(why "${header} is internal to ${folder}, which offers only what its OFFERS list in CMakeLists.txt names")
    endif()
  elseif(real MATCHES "^${source_root_pattern}/")
    set(why "it lies outside src/")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

set(failures "")
set(checked 0)
set(layer "")
set(expect_source FALSE)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^    ")
    set(expect_source TRUE)
    continue()
  endif()
  string(STRIP "${line}" read)
  if(NOT IS_ABSOLUTE "${read}")
    set(read "${BINARY_DIR}/${read}")
  endif()
  if(NOT DEFINED real_of_${read})
    file(REAL_PATH "${read}" real_of_${read})
  endif()
  set(real "${real_of_${read}}")
  if(expect_source)
    set(expect_source FALSE)
    layer_of_source("${real}" layer)
    if(NOT "${layer}" STREQUAL "")
      math(EXPR checked "${checked} + 1")
    endif()
    file(RELATIVE_PATH source ${source_root} ${real})
    continue()
  endif()
  if("${layer}" STREQUAL "")
    continue()
  endif()
  refusal(${layer} "${real}" why)
  if(why)
    file(RELATIVE_PATH shown ${source_root} ${real})
    set(how "")
    if(NOT read STREQUAL real)
      file(RELATIVE_PATH reached ${SOURCE_DIR} ${read})
      set(how " (reached as ${reached})")
    endif()
    set(failure "${source}: error: the compiler read ${shown}${how}: ${why}\n")
    string(FIND "${failures}" "${failure}" known)
    if(known EQUAL -1)
      string(APPEND failures "${failure}")
    endif()
  endif()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "The build tool's record holds no object of src/; build first.")
endif()
report_failures("${failures}" "Sources read headers that break the layers")
