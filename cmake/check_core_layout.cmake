# Run as cmake -DSOURCE_DIR=... [-DGRAPH=files|folders] -P check_core_layout.cmake: draws the include
# graph of the core (data/, engine/, models/) and fails when
# - a file of data/ includes a header of engine/ or models/, or a file of engine/ one of models/
#   (the store lies below the engine, the engine below the models);
# - files include each other in a circle.
# A header and the source file of the same name are one node (a unit). GRAPH=files prints every arrow
# between nodes, GRAPH=folders the arrows between folders with their number of includes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/include_graph.cmake)

foreach(dir data engine models)
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
include_graph_read(${SOURCE_DIR} ${files})

function(layer_of path out)
  string(REGEX MATCH "^[a-z]+" top ${path})
  if(top STREQUAL "data")
    set(${out} 0 PARENT_SCOPE)
  elseif(top STREQUAL "engine")
    set(${out} 1 PARENT_SCOPE)
  else()
    set(${out} 2 PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
foreach(node IN LISTS graph_nodes)
  string(MAKE_C_IDENTIFIER ${node} id)
  foreach(target IN LISTS graph_out_${id})
    string(MAKE_C_IDENTIFIER ${target} tid)
    layer_of(${node} from)
    layer_of(${target} to)
    if(to GREATER from)
      string(REGEX REPLACE ":[0-9]+$" "" file "${graph_lines_${id}_${tid}}")
      string(APPEND problems "\n  ${file} includes ${target}.h (a layer above it) at ${graph_lines_${id}_${tid}}")
    endif()
  endforeach()
endforeach()

include_graph_print("${GRAPH}")
include_graph_circles(circles)
string(APPEND problems "${circles}")

list(LENGTH graph_nodes node_count)
if(problems)
  message(FATAL_ERROR "The include graph of the core (${node_count} units) breaks its layout:${problems}")
endif()
message(STATUS "The include graph of the core (${node_count} units): data below engine below models, no circles")
