# Run as cmake -DNAME=... -DPROGRAM=... -DCORPUS=... -DLIBFUZZER=ON|OFF -DFALLBACK_BASE=...
# -P run_fuzz_corpus.cmake: runs a fuzz target over its seed corpus with its work folders
# (KELMOR_FUZZ_TMP) in a folder of its own, in memory (/dev/shm) where it can be written, else under
# FALLBACK_BASE; fails when the target fails or when it left anything in that folder once it ended.
# The folder is removed in either case.
set(work /dev/shm/kelmor-fuzz-corpus-${NAME})
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory ${work} RESULT_VARIABLE made ERROR_QUIET)
if(NOT made EQUAL 0)
  set(work ${FALLBACK_BASE}/kelmor-fuzz-corpus-${NAME})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
endif()
set(ENV{KELMOR_FUZZ_TMP} ${work})
if(LIBFUZZER)
  execute_process(COMMAND ${PROGRAM} -runs=0 ${CORPUS} RESULT_VARIABLE status)
else()
  execute_process(COMMAND ${PROGRAM} ${CORPUS} RESULT_VARIABLE status)
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${work} ${work}/*)
file(REMOVE_RECURSE ${work})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fuzz_${NAME} failed over its corpus: ${status}")
endif()
if(left)
  list(JOIN left "\n  " shown)
  message(FATAL_ERROR "fuzz_${NAME} left its work folders behind in ${work}:\n  ${shown}")
endif()
