#pragma once
// The last step of the safe writer (TextFileWriter) for a file kept without a .BAK: exports,
// printed PDF files, the selected-template files, the copied templates.
#include "data/files/file_util.h"

// Closes (flushes and syncs) the temporary file tmp written through out and renames it over target
// in one step, then syncs the folder: target is at every moment either the old file or the new
// one. A target that holds the same bytes already is left as it is (the temporary file removed).
// False on any failure, the temporary file then removed and target as it was; false too, nothing
// written, when target is a table's file that another program changed since it was read
// (FileChangedSinceRead of data/files/read_files.h).
[[nodiscard]] bool ReplaceWithTempFile(TextFileWriter& out, const fs::path& tmp, const fs::path& target);
// Writes bytes as the whole of target through the temporary file tmp: created exclusively,
// written, synced and renamed over target. False on any failure, target then as it was.
[[nodiscard]] bool WriteWholeFile(const fs::path& target, const fs::path& tmp, std::string_view bytes);
