#pragma once
// KLMCODB0.DAT: the code dictionary on disk, one line per entry, and its copies in the folders of
// the periods (one dictionary serves the whole school year).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kCodeDictBaseName[] = "KLMCODB0";

// True when a line of length bytes is a whole dictionary line of either form: a code (letters and
// digits, blank-padded), its commas in place, its text fields at their full widths and nothing after
// them but blanks.
bool IsCodeDictLine(const char* line, int length);
// Fills the entry from a line (at least 27 readable bytes). The current form is the code, the
// name and the abbreviation at bytes 0, 11 and 22; the old form, recognised by a comma at byte 5,
// has a 5-byte code (widened) and the name at byte 6, then either the abbreviation at byte 17 or,
// without the comma at byte 16, the first 3 bytes of the name. 1 for the old form, else 0.
int ParseCodeDictLine(CodeDictRec& entry, const char* line);
// The line of an entry for g_fileFormatType, without line end: the current form (27 bytes), or the
// old form with 5-byte code and abbreviation (22 bytes) when written as type 4.
std::string FormatCodeDictLine(const CodeDictRec& entry);

// Reads the dictionary: the first entry of each code is kept, lines beginning with a blank are
// skipped, then the none entries are added and the entries sorted. 0 read; 1 no file (the
// dictionary stays empty, nothing else happens); 2 not a data file; -1 the capacity stopped the
// load (the entries read so far stay) or no memory. The dictionary is marked modified when the file
// was of type 1 or had a line of the old form.
[[nodiscard]] int LoadCodeDict(const fs::path& folder, const std::string& baseName);
// Writes every entry but the exam slot names (kind D) in dictionary order, then copies the file
// into the other periods' folders. 0 written; 1 writing refused or .$$$ not creatable; 2 write
// error (the old file stays, the dictionary stays modified).
[[nodiscard]] int SaveCodeDict(const fs::path& folder, const std::string& baseName);

// Copies a written data file, under baseName.DAT, into each of the period folders, replacing the
// copy there as a save does (the old one kept as .BAK; an equal copy written not at all). The folder
// that was written is never a target. A failed copy is not reported;
// nothing is copied when writing is refused. The number of folders that received the copy.
int CopyCodeDictToPeriods(const fs::path& folderWritten, const std::string& baseName, const fs::path& writtenFile,
                          const std::vector<fs::path>& periodFolders);

// While it lives, the dictionary written into the whole year's folder is not copied into the
// periods at once but when the object goes (the copies a period's save would make are left out:
// the whole year's dictionary replaces them). The master codes deleted in the whole year are carried
// into the periods meanwhile: a period loaded with the new dictionary would find its records of a
// deleted code nameless, drop them as damage and never write its tables again.
class ScopedDeferredCodeDictCopy {
public:
    ScopedDeferredCodeDictCopy();
    ~ScopedDeferredCodeDictCopy();
    ScopedDeferredCodeDictCopy(const ScopedDeferredCodeDictCopy&) = delete;
    ScopedDeferredCodeDictCopy& operator=(const ScopedDeferredCodeDictCopy&) = delete;
};

// The folders of the periods other than the whole year, into which the dictionary and the code
// lists are copied after each save. The period list sets the source once it knows its periods;
// without a source nothing is copied.
// Tests may name the folders; otherwise they come from the period list.
void SetPeriodFolderSource(std::function<std::vector<fs::path>()> source);
std::vector<fs::path> OtherPeriodFolders();
