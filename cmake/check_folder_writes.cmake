# Run as cmake -DSOURCE_DIR=... -P check_folder_writes.cmake: fails, naming each file and line, when
# the program's own sources rename, remove or write a file in any other way than through the one
# place that knows what the program expects on disk (data/files/folder_file_changes.h: it refuses
# to replace, rename over or remove a file another program changed since it was read, and enters
# what it wrote in the record of read files). A call of the file system's own rename or removal, a
# stream or descriptor opened for writing, or Qt's file operations anywhere else would write over
# another's work without a word.
set(files "")
foreach(dir app data engine models platform screens shell tools ui)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h)
  list(APPEND files ${found})
endforeach()
list(SORT files)
# What may change files by itself, each with its reason.
set(allowed
  # The one place itself.
  data/files/folder_file_changes.cpp
  # The primitives the one place calls (RenameFile, RemoveFile), the safe writer's own temporary
  # file (made exclusively, removed when discarded), copies set aside and work folders removed.
  data/files/file_util.cpp
  data/files/file_util.h
  # The folder's lock file and its removal marks: no file of the school, made and removed under the
  # lock's own byte-range protocol.
  data/files/folder_lock.cpp
  # The program's run-time folder under the user's home, outside every data folder.
  data/files/run_folder.cpp
  # The picture tool makes scratch copies of the demo school to photograph (standing for the user
  # who copies files by hand); no program a user runs.
  tools/shots/kelmor_shots.cpp
  tools/shots/display_shots.cpp
  # The stream of an export to a device (a pipe, a terminal) written in place: never a regular
  # file, and the export's files go through the safe writer beside it.
  models/print/timetable_text.h)
set(patterns
  "(^|[^A-Za-z0-9_:])(RenameFile|RemoveFile)[ \t]*\\("
  "(fs|filesystem)::(rename|remove|remove_all|copy|copy_file|create_symlink|create_hard_link|resize_file)[ \t]*\\("
  "(^|[^A-Za-z0-9_.>])(::)?(rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|truncate)[ \t]*\\("
  "std::(rename|remove)[ \t]*\\([^,()]*\\)"
  "std::(ofstream|fstream)|(^|[^A-Za-z0-9_])(ofstream|fstream)[ \t<]"
  "fopen[ \t]*\\(.*\"([wa]|r\\+)"
  "(^|[^A-Za-z0-9_])(::)?open[ \t]*\\(.*O_(WRONLY|RDWR|CREAT|TRUNC)"
  "QFile::(rename|remove|copy|link|resize)|QSaveFile|removeRecursively[ \t]*\\(|QDir[^=]*\\.(remove|rename|rmdir|rmpath)[ \t]*\\(")
# The helpers that change a whole folder or copy a file aside (file_util.h: RemoveFolderTree,
# DiscardFolder, CopyFileAside) bypass the one place too. They are for work of the program's own,
# and only these files may call them, each with its reason.
set(work_allowed
  # The old file's copy kept aside (its second name) while its rewrite runs, put back if it fails.
  data/files/data_file.cpp
  # The backups of a set's save kept aside while it commits, put back if a step fails.
  data/files/timetable_pair.cpp
  # The import's own copying and spent folders.
  data/store/import_backup.cpp
  models/periods/shared_entry.cpp
  # A period split's own work folders.
  models/periods/period_split.cpp
  # A period edit's work folder, the files it keeps there to put back, and a period folder the
  # journaled edit made (undone) or deleted (the user's 削除 of the period).
  models/periods/period_edit_journal.cpp)
set(work_patterns "(^|[^A-Za-z0-9_:])(RemoveFolderTree|DiscardFolder|CopyFileAside)[ \t]*\\(")
set(refused "")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  list(FIND allowed ${shown} listed)
  if(NOT listed EQUAL -1)
    continue()
  endif()
  set(file_patterns ${patterns})
  list(FIND work_allowed ${shown} work_listed)
  if(work_listed EQUAL -1)
    list(APPEND file_patterns "${work_patterns}")
  endif()
  file(READ ${file} text)
  # One list element a line: the characters that a list splits or groups on stand aside.
  string(REPLACE ";" "<sc>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\\" "<bs>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # What a comment says changes nothing.
    string(REGEX REPLACE "//.*$" "" code "${line}")
    foreach(pattern IN LISTS file_patterns)
      if(code MATCHES "${pattern}")
        string(STRIP "${code}" said)
        string(REPLACE "<sc>" ";" said "${said}")
        string(REPLACE "<lb>" "[" said "${said}")
        string(REPLACE "<rb>" "]" said "${said}")
        string(REPLACE "<bs>" "\\" said "${said}")
        string(APPEND refused "\n  ${shown}:${number}: ${said}")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(refused)
  message(FATAL_ERROR "a file of the data folder is renamed, removed or written only through "
                      "data/files/folder_file_changes.h; these do it otherwise:${refused}")
endif()
