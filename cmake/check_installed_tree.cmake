# Run as cmake -DBUILD_DIR=... -DOUT_DIR=... -DDEMO_DIR=... -DGUI=ON|OFF -P check_installed_tree.cmake:
# installs the build into OUT_DIR/prefix with cmake --install, checks that bin/ holds every program
# (kelmor with the window layer, kelmor-cli, and kelmor-cli-print that its print runs) and the
# standard data, then prints the class timetables of a copy of the demo DEMO_DIR to a PDF with the
# installed kelmor-cli and reads the PDF's pages with pdfinfo.
set(prefix ${OUT_DIR}/prefix)
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed: ${status}")
endif()
set(programs kelmor-cli)
if(GUI)
  list(APPEND programs kelmor kelmor-cli-print)
endif()
foreach(program ${programs})
  if(NOT EXISTS ${prefix}/bin/${program})
    message(FATAL_ERROR "cmake --install left out ${program}: no ${prefix}/bin/${program}")
  endif()
endforeach()
if(NOT EXISTS ${prefix}/share/kelmor/standard_data/Rarirido.dat)
  message(FATAL_ERROR "cmake --install left out the standard data: no ${prefix}/share/kelmor/standard_data/Rarirido.dat")
endif()
if(NOT GUI)
  file(REMOVE_RECURSE ${OUT_DIR})
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/test_tool.cmake)
find_test_tool(PDFINFO pdfinfo poppler-utils)
file(COPY ${DEMO_DIR} DESTINATION ${OUT_DIR})
get_filename_component(demo ${DEMO_DIR} NAME)
# The run's home, temporary and run-time folders are the test's own: the print's folders of its runs
# and the window layer's run-time folder go with OUT_DIR, not into the machine's /tmp.
foreach(folder home tmp run)
  file(MAKE_DIRECTORY ${OUT_DIR}/${folder})
  file(CHMOD ${OUT_DIR}/${folder} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${OUT_DIR}/home TMPDIR=${OUT_DIR}/tmp
                        XDG_RUNTIME_DIR=${OUT_DIR}/run XDG_CONFIG_HOME=${OUT_DIR}/home/.config
                        ${prefix}/bin/kelmor-cli print ${OUT_DIR}/${demo} --screen 501 --pdf ${OUT_DIR}/本番.pdf
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed kelmor-cli print exited ${status}:\n${output}")
endif()
execute_process(COMMAND ${PDFINFO} ${OUT_DIR}/本番.pdf RESULT_VARIABLE status OUTPUT_VARIABLE info ERROR_VARIABLE info)
if(NOT status EQUAL 0 OR NOT info MATCHES "Pages: +([0-9]+)" OR CMAKE_MATCH_1 LESS 1)
  message(FATAL_ERROR "the installed kelmor-cli print wrote no readable page:\n${info}")
endif()
message("the installed kelmor-cli printed ${CMAKE_MATCH_1} pages")
file(REMOVE_RECURSE ${OUT_DIR})
