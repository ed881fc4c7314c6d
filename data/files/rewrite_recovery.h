#pragma once
// What a rewrite of a file kept with its backup (ReplaceDataFile of data/files/data_file.h) leaves
// when a crash or a kill cuts it short, made whole at the next start.
#include <filesystem>

namespace fs = std::filesystem;

// What the rewrites of folder's files (ReplaceDataFile, and the same steps of an older version)
// left when they were cut short (a crash, a kill), made whole: a file's second name (NAME.DAT.bak~)
// removed when the file was not yet replaced, else made its backup; an older version's NAME.BAK~
// put back as the backup; and the temporary files that a rewrite of a file of the system left
// (KLM....$$$, NAME.$$$ beside NAME.DAT or its backup) removed. Each file is then as before its
// rewrite, or the new file with its backup. The comparison timetable ST_TEMP.$$$ and the files of
// a timetable's save (data/files/timetable_pair.h) are left alone. Nothing is done while writing is
// switched off. The number of files that could not be made whole.
int RecoverCutShortRewrites(const fs::path& folder);
