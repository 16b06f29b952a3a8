# Checks that the names of the program directory's files are written in frame/program_files
# alone (cmake -P; run by ctest). SOURCE_DIR is the repository. A string literal anywhere
# else in src/ is refused when it holds one of those names:
#   - a name that src/frame/program_files.h defines as a constant with a dot in it
#     ("laufwerke.cfg", "aktuell.cfg", "finde.dat", "*.DAT", ...), compared case-blind;
#   - the endings and forms program_files.cpp makes names of: ".spe", ".DAT" and ".cd" as
#     a whole literal, a slot name file "!1" to "!8" or a pattern of them ("!*.*").
# Comments may name the files; adjacent literals ("laufwerke" ".cfg") count as one.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/check-report.cmake)

set(owner_header ${SOURCE_DIR}/src/frame/program_files.h)
file(STRINGS ${owner_header} constants REGEX "constexpr[^=]*=[ \t]*\"[^\"]*\\.[^\"]*\"")
set(names "")
foreach(constant IN LISTS constants)
  string(REGEX REPLACE ".*=[ \t]*\"([^\"]*)\".*" "\\1" name "${constant}")
  string(TOLOWER "${name}" name)
  list(APPEND names "${name}")
endforeach()
if(NOT "laufwerke.cfg" IN_LIST names)
  message(FATAL_ERROR "found no file names in ${owner_header}; has the owner moved?")
endif()
set(endings .spe .dat .cd)

set(failures "")
file(GLOB_RECURSE files ${SOURCE_DIR}/src/*)
foreach(file IN LISTS files)
  if(file MATCHES "/src/frame/program_files\\.(h|cpp)$")
    continue()
  endif()
  file(STRINGS ${file} lines REGEX "\"")
  foreach(line IN LISTS lines)
    # The code before a line comment: literals and single slashes, up to the first "//".
    string(REGEX REPLACE "^(([^\"/]|\"([^\"\\\\]|\\\\.)*\"|/[^/\"])*)//.*$" "\\1" code "${line}")
    string(REGEX REPLACE "\"[ \t]*\"" "" code "${code}")
    string(REGEX MATCHALL "\"([^\"\\\\]|\\\\.)*\"" literals "${code}")
    foreach(literal IN LISTS literals)
      string(REGEX REPLACE "^\"(.*)\"$" "\\1" text "${literal}")
      string(TOLOWER "${text}" text)
      set(owned "")
      foreach(name IN LISTS names)
        string(FIND "${text}" "${name}" at)
        if(NOT at EQUAL -1)
          set(owned "${name}")
        endif()
      endforeach()
      if(text IN_LIST endings OR text MATCHES "^![1-8*]")
        set(owned "${text}")
      endif()
      if(owned)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
        string(APPEND failures "${shown}: error: ${literal} names a file of the program directory (${owned}); "
          "take its name from frame/program_files\n")
      endif()
    endforeach()
  endforeach()
endforeach()

report_failures("${failures}" "Names of the program directory's files are written outside frame/program_files")
