#pragma once
// The plan-and-actual files (gakibo.dat, tangen.dat, jiseki.dat, print1.dat, prinr1.dat) are
// written as the data files are: through a temporary file under the data folder's lock, the old
// file kept as its .BAK, and never over a file that another program changed since this program
// read it.
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

enum class PlanFileWrite {
    kWritten,  // written, or nothing to write (the file held the bytes, or writing is switched off)
    kFailed,   // a step failed: the old file and its backup as they were; the caller says so
    kRefused,  // another program holds the folder, or changed the file since it was read; the user
               // has been told, after the lock was let go
};

// Writes bytes as folder/name (an existing file found whatever the case of its name): a temporary
// file "<stem>.$$$" beside it, flushed and synced, then committed as a table's file is (the old
// file becomes "<stem>.BAK"). A file that already holds the bytes is left untouched with its
// backup. A refusal is told in a box with caption once the folder's lock is let go; for a file
// another program changed, the box offers to read the folder again and, at No, to save over that
// change (naming the records it undoes): at Yes the file is written, the other's version its .BAK.
[[nodiscard]] PlanFileWrite WritePlanFile(const fs::path& folder, const char* name, std::string_view bytes,
                                          const char* caption);
