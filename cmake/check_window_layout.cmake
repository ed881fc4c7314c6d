# Run as cmake -DSOURCE_DIR=... [-DGRAPH=files|folders] -P check_window_layout.cmake: draws the
# include graph of the window side and fails, naming the file and line, when
# - a file includes a header of a layer above its own: from the bottom, the core (data/, engine/,
#   models/), platform/, ui/, shell/, screens/, app/ (the program), tools/ (the command-line and
#   picture programs); a screen knows the program only through shell/;
# - a file of a screen subsystem (screens/<sub>/) includes one of another subsystem: what screens
#   share lives in screens/common/ (or ui/), and screens/common/ and the base of the views
#   (screens/*.h) include no subsystem;
# - units include each other in a circle;
# - a file sets the change flag of a table itself (g_...Dirty, g_tableStructureChanged,
#   RaiseDataChangeLevel): every change of a table goes through the models (models/), which mark
#   what they touched.
# A header and the source file of the same name are one node (a unit). GRAPH=files prints every arrow
# between nodes, GRAPH=folders the arrows between folders with their number of includes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/include_graph.cmake)

set(window_layers platform ui shell screens app tools)
set(files "")
foreach(dir data engine models ${window_layers})
  file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
include_graph_read(${SOURCE_DIR} ${files})

# 0 the core, then the window side's layers upwards.
function(layer_of path out)
  string(REGEX MATCH "^[a-z]+" top ${path})
  list(FIND window_layers ${top} index)
  math(EXPR layer "${index} + 1")
  set(${out} ${layer} PARENT_SCOPE)
endfunction()
# The subsystem of a screen file ("" for screens/common/ and the files of screens/ itself).
function(screen_subsystem_of path out)
  set(sub "")
  if(path MATCHES "^screens/([^/]+)/" AND NOT CMAKE_MATCH_1 STREQUAL "common")
    set(sub ${CMAKE_MATCH_1})
  endif()
  set(${out} "${sub}" PARENT_SCOPE)
endfunction()

set(problems "")
set(window_nodes "")
foreach(node IN LISTS graph_nodes)
  layer_of(${node} from)
  if(from EQUAL 0)
    continue()
  endif()
  list(APPEND window_nodes ${node})
  string(MAKE_C_IDENTIFIER ${node} id)
  screen_subsystem_of(${node} from_sub)
  foreach(target IN LISTS graph_out_${id})
    string(MAKE_C_IDENTIFIER ${target} tid)
    set(where "${graph_lines_${id}_${tid}}")
    layer_of(${target} to)
    if(to GREATER from)
      string(APPEND problems "\n  ${where}: includes ${target}.h (a layer above it)")
    elseif(target MATCHES "^screens/" AND node MATCHES "^screens/")
      screen_subsystem_of(${target} to_sub)
      if(to_sub AND NOT to_sub STREQUAL from_sub)
        string(APPEND problems "\n  ${where}: includes ${target}.h (another screen subsystem)")
      endif()
    endif()
  endforeach()
endforeach()

# The change flags of the tables (the shell's own g_examDirty is no table's).
foreach(file IN LISTS files)
  if(NOT file MATCHES "^(platform|ui|shell|screens|app|tools)/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "g_[A-Za-z]+Dirty[ \t]*=[^=]" AND NOT line MATCHES "g_examDirty"
       OR line MATCHES "g_tableStructureChanged[ \t]*=[^=]" OR line MATCHES "RaiseDataChangeLevel[ \t]*\\(")
      string(APPEND problems "\n  ${file}:${number}: sets a table's change flag (only models/ change tables)")
    endif()
  endforeach()
endforeach()

# The graph drawn and searched for circles starts from the window side's units (the core includes
# none of them, so no circle runs through it).
set(graph_nodes ${window_nodes})
include_graph_print("${GRAPH}")
include_graph_circles(circles)
string(APPEND problems "${circles}")

list(LENGTH window_nodes node_count)
if(problems)
  message(FATAL_ERROR "The include graph of the window side (${node_count} units) breaks its layout:${problems}")
endif()
message(STATUS "The include graph of the window side (${node_count} units): "
               "platform below ui below shell below screens below app below tools, "
               "screen subsystems apart, no circles, no change flag set outside the models")
