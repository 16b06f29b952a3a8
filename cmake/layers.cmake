# The build's view of the layers of src/ (see CMakeLists.txt for the layers themselves).
#
# cdarchiv_layer(NAME [BELOW LAYER...] OFFERS HEADER...) adds the static library cdarchiv_NAME
# from src/NAME/*.cpp (less the files named in CDARCHIV_LEFT_OUT). Its own sources see
# src/NAME whole, through build/layers/NAME/own/NAME; the layers above see only the offered
# headers, through build/layers/NAME/offered/NAME, a folder of links to them. BELOW names
# the layers right below; the layer sees those and everything they see.
#
# cdarchiv_layer_check(TOP LAYER...) comes after the last layer: it writes the rules the
# include checks read (src/main.cpp sees the TOP layers and all below them), runs the text
# check before anything is compiled, offers the check of what the compiler read (after the
# build, Ninja only), and, with the tests, compiles each header on its own. It also
# adds cdarchiv_internals, which lets the tests, benchmarks and fuzz targets see every header.

set_property(GLOBAL PROPERTY CDARCHIV_LAYERS "")

function(cdarchiv_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "BELOW;OFFERS")
  set(folder ${PROJECT_SOURCE_DIR}/src/${name})
  if(NOT IS_DIRECTORY ${folder})
    message(FATAL_ERROR "layer ${name}: src/${name}/ does not exist")
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(left_out ${CDARCHIV_LEFT_OUT})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${left_out})
  endforeach()

  set(view ${PROJECT_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view}/own ${view}/offered/${name})
  file(CREATE_LINK ${folder} ${view}/own/${name} SYMBOLIC)
  foreach(header ${LAYER_OFFERS})
    if(NOT EXISTS ${folder}/${header})
      message(FATAL_ERROR "layer ${name} offers ${header}, but src/${name}/${header} does not exist")
    endif()
    file(CREATE_LINK ${folder}/${header} ${view}/offered/${name}/${header} SYMBOLIC)
  endforeach()

  add_library(cdarchiv_${name} STATIC ${sources})
  target_include_directories(cdarchiv_${name} PRIVATE ${view}/own INTERFACE ${view}/offered)
  set(sees ${LAYER_BELOW})
  foreach(below ${LAYER_BELOW})
    target_link_libraries(cdarchiv_${name} PUBLIC cdarchiv_${below})
    get_property(below_sees GLOBAL PROPERTY CDARCHIV_SEES_${below})
    list(APPEND sees ${below_sees})
  endforeach()
  list(REMOVE_DUPLICATES sees)
  add_dependencies(cdarchiv_${name} cdarchiv_include_check)

  set_property(GLOBAL APPEND PROPERTY CDARCHIV_LAYERS ${name})
  set_property(GLOBAL PROPERTY CDARCHIV_SEES_${name} ${sees})
  set_property(GLOBAL PROPERTY CDARCHIV_OFFERS_${name} ${LAYER_OFFERS})
endfunction()

function(cdarchiv_layer_check)
  cmake_parse_arguments(PARSE_ARGV 0 CHECK "" "" "TOP")
  get_property(layers GLOBAL PROPERTY CDARCHIV_LAYERS)
  set(rules "set(LAYERS ${layers})\n")
  set(main_sees ${CHECK_TOP})
  foreach(layer ${layers})
    get_property(sees GLOBAL PROPERTY CDARCHIV_SEES_${layer})
    get_property(offers GLOBAL PROPERTY CDARCHIV_OFFERS_${layer})
    string(APPEND rules "set(SEES_${layer} ${sees})\nset(OFFERS_${layer} ${offers})\n")
    if(layer IN_LIST CHECK_TOP)
      list(APPEND main_sees ${sees})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES main_sees)
  string(APPEND rules "set(SEES_main ${main_sees})\n")
  set(rules_file ${PROJECT_BINARY_DIR}/layers/rules.cmake)
  file(CONFIGURE OUTPUT ${rules_file} CONTENT "${rules}")

  set(check_command ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DRULES=${rules_file}
    -P ${PROJECT_SOURCE_DIR}/scripts/check-includes.cmake)
  add_custom_target(cdarchiv_include_check COMMAND ${check_command} VERBATIM)
  set(CDARCHIV_INCLUDE_CHECK ${check_command} PARENT_SCOPE)
  # What the compiler read, from Ninja's record of each object's headers: it sees through
  # macros, comments and lookups beside the including file, which the text check cannot.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    set(CDARCHIV_COMPILED_INCLUDE_CHECK ${CMAKE_COMMAND} -DNINJA=${CMAKE_MAKE_PROGRAM}
      -DBINARY_DIR=${PROJECT_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DRULES=${rules_file}
      -P ${PROJECT_SOURCE_DIR}/scripts/check-compiled-includes.cmake PARENT_SCOPE)
  endif()

  # The tests, benchmarks and fuzz targets reach every layer's internals too.
  add_library(cdarchiv_internals INTERFACE)
  foreach(layer ${layers})
    target_include_directories(cdarchiv_internals INTERFACE ${PROJECT_BINARY_DIR}/layers/${layer}/own)
  endforeach()

  if(CDARCHIV_TESTS)
    foreach(layer ${layers})
      cdarchiv_header_check(${layer})
    endforeach()
  endif()
endfunction()

# Every header of a layer compiles on its own: one generated source per header, including
# only that header, built as part of the test build.
function(cdarchiv_header_check layer)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
    ${PROJECT_SOURCE_DIR}/src/${layer}/*.h)
  set(sources)
  foreach(header ${headers})
    string(REGEX REPLACE "\\.h$" ".cpp" source ${PROJECT_BINARY_DIR}/header_check/${header})
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  if(sources)
    add_library(cdarchiv_${layer}_headers OBJECT ${sources})
    target_include_directories(cdarchiv_${layer}_headers PRIVATE ${PROJECT_BINARY_DIR}/layers/${layer}/own)
    target_link_libraries(cdarchiv_${layer}_headers PRIVATE cdarchiv_${layer})
  endif()
endfunction()
