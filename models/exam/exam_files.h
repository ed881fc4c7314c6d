#pragma once
// The exam timetable files in the timetable folder: <name>.SKD, the slot names (one code-dictionary
// line per slot, in slot order), and <name>.SKN, the cells (slot code, class code, subject-name
// code, teacher code, 10 bytes each, one line per cell with a subject or a supervisor). Both begin
// with the data-file header; a first line that is no header is read as data.
//
// Both files are written through temporary files and replace the old ones only when both are
// complete, in the steps of a timetable pair's save (CommitFileSet of data/files/timetable_pair.h),
// so that a save cut short anywhere is finished or undone by the next start; each keeps its own backup: <name>.BKN holds the previous .SKN, <name>.BKD the previous
// .SKD (BackupExtensionOf of data/files/data_file.h), so that neither replaces the backup of a
// timetable of the same name.
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Shown when a .SKD names more slots than the table has columns; the rest is not read.
inline constexpr char kExamSlotsCutText[] = "試験日時が50を越えています。51番目以降は読み込みません。";

// The result of SaveExamTimetable when a file of the pair, or a table of the school, changed since
// this program read or wrote it: another program's work stands there, and nothing was written.
inline constexpr int kExamChangedElsewhere = 3;
// Writes both files. 0 written; 1 not written (writing off, a bad name, or a temporary file that
// cannot be created); 2 write error; kExamChangedElsewhere, the files in ExamFilesChangedElsewhere.
// On any failure the old files and backups stay as they were and g_examDirty is unchanged; on
// success it is cleared.
[[nodiscard]] int SaveExamTimetable(const fs::path& folder, const std::string& name);
// The files whose change stopped the last SaveExamTimetable, the pair's first; empty after a save
// that went on.
const std::vector<fs::path>& ExamFilesChangedElsewhere();
// Empties the exam timetable, then reads both files. 0 read; 1 .SKN missing or empty (the slot
// names of a present .SKD stay); 2 not a data file; -1 the dictionary was full while reading the
// slot names. g_examDirty is cleared on 0 and left as it was otherwise.
[[nodiscard]] int LoadExamTimetable(const fs::path& folder, const std::string& name);
// Appends the slot names of <name>.SKD as slots 0, 1, ... in file order (codes renumbered, a code
// repeated in the file taken once, at most 50 with a message). 0, 1 missing or empty, 2 not a data
// file, -1 dictionary full. Called by LoadExamTimetable on an emptied table.
[[nodiscard]] int LoadExamSlotNames(const fs::path& folder, const std::string& name);
