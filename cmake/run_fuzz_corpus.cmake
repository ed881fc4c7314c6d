# Run as cmake -DNAME=... -DPROGRAM=... -DCORPUS=... -DLIBFUZZER=ON|OFF -DFALLBACK_BASE=...
# -P run_fuzz_corpus.cmake: runs a fuzz target over its seed corpus with its work folders
# (KELMOR_FUZZ_TMP) in a folder of its own: made afresh under a unique name in the temporary folder
# ($TMPDIR), else in memory (/dev/shm) where it can be written, else under FALLBACK_BASE, so that two
# runs of one target (two checkouts, two CI jobs on one machine) never share it. Fails when the
# target fails or when it left anything in that folder once it ended. The folder is removed in
# either case.
set(bases)
if(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
  list(APPEND bases "$ENV{TMPDIR}")
endif()
list(APPEND bases /dev/shm ${FALLBACK_BASE})
set(work "")
foreach(base ${bases})
  # mktemp makes the folder exclusively (mode 0700), never one that another run already took.
  execute_process(COMMAND mktemp -d "${base}/kelmor-fuzz-corpus-${NAME}-XXXXXX"
                  RESULT_VARIABLE made OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(made EQUAL 0 AND IS_DIRECTORY "${work}")
    break()
  endif()
  set(work "")
endforeach()
if(work STREQUAL "")
  message(FATAL_ERROR "fuzz_${NAME}: no work folder could be made in ${bases}")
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
