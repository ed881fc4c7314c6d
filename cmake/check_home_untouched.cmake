# Run as cmake -DPROGRAM=... -DFILTER=... -DHOME_DIR=... -P check_home_untouched.cmake: runs the
# tests of a test program that FILTER names (tests that write the home's configuration when they
# are given the user's: a file dialog keeps its history there) with HOME an empty folder and no
# XDG_* folder named, as a user's shell starts them; fails when a test fails or when anything was
# left in that folder. The folder is removed in either case.
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
set(ENV{HOME} ${HOME_DIR})
foreach(variable XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_RUNTIME_DIR)
  unset(ENV{${variable}})
endforeach()
execute_process(COMMAND ${PROGRAM} --gtest_filter=${FILTER} RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${HOME_DIR} ${HOME_DIR}/* ${HOME_DIR}/.*)
file(REMOVE_RECURSE ${HOME_DIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FILTER} failed: ${status}\n${output}")
endif()
if(left)
  list(JOIN left "\n  " shown)
  message(FATAL_ERROR "${FILTER} wrote into the home it was given:\n  ${shown}")
endif()
