# Run as cmake -DSOURCE_DIR=... -DMADE_DIR=... -P check_demo_samples.cmake: fails, naming each file,
# where a demo folder of samples/ does not hold, byte for byte, what make-demo wrote into MADE_DIR
# (the folders the tests read). Files that samples/ holds besides (left by a run of the program
# there) are not the demo's and are not looked at.
set(wrong "")
foreach(demo demo-jhs demo-shs)
  file(GLOB made RELATIVE ${MADE_DIR}/${demo} ${MADE_DIR}/${demo}/*)
  if(NOT made)
    message(FATAL_ERROR "make-demo wrote nothing into ${MADE_DIR}/${demo}")
  endif()
  foreach(name ${made})
    set(shipped ${SOURCE_DIR}/samples/${demo}/${name})
    if(NOT EXISTS ${shipped})
      list(APPEND wrong "samples/${demo}/${name}: written by make-demo, not shipped")
    else()
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${MADE_DIR}/${demo}/${name} ${shipped}
                      RESULT_VARIABLE differs)
      if(differs)
        list(APPEND wrong "samples/${demo}/${name}: other bytes than make-demo writes")
      endif()
    endif()
  endforeach()
endforeach()
if(wrong)
  list(JOIN wrong "\n  " shown)
  message(FATAL_ERROR "samples/ does not ship what make-demo writes (make-demo samples writes it anew; "
                      "git checkout -- samples undoes a change made there):\n  ${shown}")
endif()
