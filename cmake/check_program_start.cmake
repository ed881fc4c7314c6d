# Run as cmake -DSOURCE_DIR=... -P check_program_start.cmake: fails, naming the file, when a source
# that starts a program (its main(), or the LLVMFuzzerInitialize that libFuzzer calls first) does
# not call StartProgram() (platform/program_start.h). A program started without it names the
# user's files by other bytes than the rest: a timetable named 本番 that the window saved is not
# found.
set(files "")
foreach(dir app bench data engine models platform samples screens shell tests tools ui)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND files ${found})
endforeach()
# The fixtures of the checks are not programs of the tree.
list(FILTER files EXCLUDE REGEX "^${SOURCE_DIR}/tests/fixtures/")
set(refused "")
foreach(file IN LISTS files)
  file(STRINGS ${file} starts REGEX "^(int main[ \t]*\\(|extern \"C\" int LLVMFuzzerInitialize[ \t]*\\()")
  if(NOT starts)
    continue()
  endif()
  file(STRINGS ${file} calls REGEX "^[ \t]+StartProgram\\(\\);")
  if(NOT calls)
    file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
    string(APPEND refused "\n  ${shown}")
  endif()
endforeach()
if(refused)
  message(FATAL_ERROR "every program starts with StartProgram() (platform/program_start.h); these do not:${refused}")
endif()
