# find_test_tool(VAR program package), for the scripts run as cmake -P: VAR takes the program's
# path; where it is missing, a run under scripts/test (KELMOR_REQUIRE_TEST_TOOLS=1) fails naming the
# Debian package, and any other run says the check is skipped and ends the script (a macro, so that
# its return() ends the script that includes it).
macro(find_test_tool var program package)
  find_program(${var} ${program})
  if(NOT ${var})
    if("$ENV{KELMOR_REQUIRE_TEST_TOOLS}" STREQUAL "1")
      message(FATAL_ERROR "not installed: ${program} (${package}) (scripts/setup installs it)")
    endif()
    message("SKIPPED: not installed: ${program} (${package})")
    return()
  endif()
endmacro()
