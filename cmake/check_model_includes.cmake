# Run at build time (cmake -DSOURCE_DIR=... -P): fails when a file of models/ includes anything but
# a standard header or a header of data/, engine/ or models/. The models are built and tested
# without a window system; a Qt header fails to compile there anyway, and this check also keeps out
# platform/, ui/, app/ and screens/ headers, whose own includes would not always fail.
file(GLOB_RECURSE files ${SOURCE_DIR}/models/*.h ${SOURCE_DIR}/models/*.cpp)
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*\"([^\"]*)\"")
      if(NOT CMAKE_MATCH_1 MATCHES "^(data|engine|models)/")
        string(APPEND refused "\n  ${file}: ${line}")
      endif()
    elseif(line MATCHES "include[ \t]*<([^>]*)>")
      # The headers of the C++ standard library are lower-case words without a dot or a folder.
      if(NOT CMAKE_MATCH_1 MATCHES "^[a-z_]+$")
        string(APPEND refused "\n  ${file}: ${line}")
      endif()
    else()
      string(APPEND refused "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "models/ includes only standard headers and data/, engine/ and models/ headers:${refused}")
endif()
