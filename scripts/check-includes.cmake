# Checks that every include of src/ keeps to the layers (cmake -P; run by the build and by
# ctest). RULES is the file the build writes from the layers in CMakeLists.txt:
#   LAYERS           the folders of src/ that are layers
#   SEES_<layer>     the layers below it, whose offered headers it may include
#   OFFERS_<layer>   the headers it offers to the layers above
#   SEES_main        what src/main.cpp sees
# Refused, each with a message naming the file and the include (in every file of src/,
# whatever its name, and in the .h and .cpp files of tests/, bench/ and fuzz/):
#   - any include written with "..", in src/ and in tests/, bench/ and fuzz/;
#   - an include that names its header through a macro;
#   - a quoted include that names no folder ("x.h" instead of "dos/x.h");
#   - an include of a folder the layer does not see (upward or sideways);
#   - an include of a header the layer below does not offer (its internals);
#   - an offered header that includes an internal header of its own layer;
#   - a folder of src/ that is no layer.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/check-report.cmake)
include(${RULES})

set(failures "")

function(refuse file text)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  set(failures "${failures}${shown}: error: ${text}\n" PARENT_SCOPE)
endfunction()

# The includes of FILE as a list of "<" or "\"" followed by the name, or "?" followed by
# what stands in a name's place. A comment may come before the directive.
function(read_includes file out)
  set(directive "^[ \t]*(/\\*.*\\*/)?[ \t]*#[ \t]*include")
  file(STRINGS ${file} lines REGEX "${directive}")
  set(includes "")
  foreach(line IN LISTS lines)
    if(line MATCHES "${directive}[ \t]*([<\"])([^>\"]*)[>\"]")
      list(APPEND includes "${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
    elseif(line MATCHES "${directive}[ \t]*([^ \t]*)")
      list(APPEND includes "?${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} ${includes} PARENT_SCOPE)
endfunction()

# Checks FILE of LAYER, which may include its own folder and the layers in SEES.
function(check_file file layer sees)
  read_includes(${file} includes)
  get_filename_component(file_name ${file} NAME)
  set(offered FALSE)
  if(DEFINED OFFERS_${layer} AND file_name IN_LIST OFFERS_${layer})
    set(offered TRUE)
  endif()
  foreach(entry IN LISTS includes)
    string(SUBSTRING "${entry}" 0 1 quote)
    string(SUBSTRING "${entry}" 1 -1 name)
    string(REGEX MATCH "^[^/]*" folder "${name}")
    string(REGEX REPLACE "^[^/]*/" "" header "${name}")
    if(quote STREQUAL "?")
      refuse(${file} "#include ${name}: an include through a macro is refused; write the header's name")
    elseif(name MATCHES "(^|/)\\.\\.(/|$)")
      refuse(${file} "#include \"${name}\": relative includes are refused; name the folder, as in \"dos/cp437.h\"")
    elseif(quote STREQUAL "<" AND NOT folder IN_LIST LAYERS)
      # a system or library header
    elseif(NOT name MATCHES "/")
      refuse(${file} "#include \"${name}\" names no folder; write \"${layer}/${name}\" or the folder it lies in")
    elseif(folder IN_LIST LAYERS AND NOT EXISTS ${SOURCE_DIR}/src/${name})
      refuse(${file} "#include \"${name}\": src/${name} does not exist")
    elseif(folder STREQUAL layer)
      if(offered AND NOT header IN_LIST OFFERS_${layer})
        refuse(${file} "#include \"${name}\": ${file_name} is offered to the layers above, but ${header} is internal to ${layer}; offer both or neither")
      endif()
    elseif(NOT folder IN_LIST LAYERS)
      refuse(${file} "#include \"${name}\": ${folder}/ is no folder of src/")
    elseif(NOT folder IN_LIST sees)
      string(REPLACE ";" ", " shown_sees "${sees}")
      refuse(${file} "#include \"${name}\": ${layer} may not include ${folder}; it sees only ${shown_sees}")
    elseif(NOT header IN_LIST OFFERS_${folder})
      refuse(${file} "#include \"${name}\": ${header} is internal to ${folder}; ${folder} offers only what its OFFERS list in CMakeLists.txt names")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# Every folder of src/ is a layer.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/src/${entry} AND NOT entry IN_LIST LAYERS)
    refuse(${SOURCE_DIR}/src/${entry} "src/${entry}/ is no layer; give it a cdarchiv_layer line in CMakeLists.txt")
  endif()
endforeach()

foreach(layer IN LISTS LAYERS)
  file(GLOB_RECURSE files ${SOURCE_DIR}/src/${layer}/*)
  foreach(file IN LISTS files)
    check_file(${file} ${layer} "${SEES_${layer}}")
  endforeach()
endforeach()
check_file(${SOURCE_DIR}/src/main.cpp main "${SEES_main}")

# The tests, benchmarks and fuzz targets see every header, but name them by folder too.
file(GLOB_RECURSE others ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
  ${SOURCE_DIR}/bench/*.h ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/fuzz/*.h ${SOURCE_DIR}/fuzz/*.cpp)
foreach(file IN LISTS others)
  read_includes(${file} includes)
  foreach(entry IN LISTS includes)
    string(SUBSTRING "${entry}" 1 -1 name)
    if(name MATCHES "(^|/)\\.\\.(/|$)")
      refuse(${file} "#include \"${name}\": relative includes are refused; name the folder, as in \"support/rig.h\"")
    endif()
  endforeach()
endforeach()

report_failures("${failures}" "Includes break the layers")
