#pragma once
// What every data file shares: the header line and its format types, code widths, the path
// builders, the write-then-replace protocol with its .BAK, and the three ways of reading lines.
#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/files/file_util.h"

// "* KELMOR/2-DATA-FILE-TYPE=" followed by one type character.
inline constexpr char kDataFileHeaderPrefix[] = "* KELMOR/2-DATA-FILE-TYPE=";
inline constexpr int kDataFileHeaderPrefixLen = 26;
// Width of the window in which the whole-file loaders hand each line to their parsers.
inline constexpr int kDataLineWidth = 256;

// Format type of a header line: 1, 5, 8, 12, 14, 15, 16 or 17; 0 without the prefix; -1 when the
// type character is none of the eight. The line must hold at least 27 readable bytes.
[[nodiscard]] int ReadDataFileHeader(const char* line);
// The type character written for a format type. With no type set (0) or a type that is never
// written, the newest writable layout's character, so that the file can always be read back.
char DataFileTypeChar(int formatType);
// The format type written for the current setting (0 and unknown types give the newest, 16).
int WrittenFormatType(int formatType);
// Writes the header line for g_fileFormatType with its line feed into the buffer (28 bytes + NUL).
void WriteDataFileHeader(char* lineBuffer);
// The header line for a format type, without line end.
std::string DataFileHeaderLine(int formatType);
// 5 for the old layout family (read type 1, written type 4), else 10.
inline int CodeWidthOfType(int formatType) { return (formatType == 1 || formatType == 4) ? 5 : 10; }
// Widens a 5-byte code (kind letter and four digits) to 10 bytes: the kind letter, the same four
// digits and five zeros; a 5-byte none code ("X9999") becomes the 10-byte none code, and a blank
// field stays blank.
void WidenCode(const char* code5, char* code10);
// Narrows a 10-byte code to the 5-byte form written under type 4.
void NarrowCode(const char* code10, char* code5);
// A code field of a line, 5 or 10 bytes wide, as a 10-byte code: 5-byte codes are widened; a
// double-byte character that the field's end would cut becomes a blank, so that no code ends
// inside a character.
void ReadCodeField(const char* field, int width, char* code10);
// Writes a 10-byte code at the width (5 or 10) into field; returns the width. A code that was
// never set (blank) is written as the none code of noneKind when one is given, so that the line
// is read back; NUL bytes of a record that was never filled become blanks.
int WriteCodeField(const char* code10, int width, char* field, char noneKind = '\0');

// The extension of the backup that a save of a file with this extension keeps. Each kind of file of
// one base name keeps its own, so that saving one kind never replaces the backup of another:
// ".BAK" for the data files, the settings files and the timetable's ".KLM"; ".BK2" for the
// timetable's ".KL2"; ".BPD", ".BP1"-".BP9" and ".BPC" for a print-tool set's ".PLD", ".PL1"-".PL9"
// and ".PLC"; ".BKN" and ".BKD" for an exam timetable's ".SKN" and ".SKD". No file the system writes
// has one of these names but as a backup. The extension's case is ignored.
std::string BackupExtensionOf(std::string_view extension);
// The backup of a file: the same folder and stem, its kind's backup extension.
fs::path BackupPathOf(const fs::path& file);

// Fill g_dataFilePath, g_backupFilePath and g_tempFilePath. The main path ends ".DAT";
// timetables ".KLM" (kind 0) or ".KL2" (kind 1); print-tool sets ".PLD", ".PL1"-".PL9", ".PLC"
// (kind 99); exam timetables ".SKN" (0) or ".SKD" (1). The backup is the kind's own
// (BackupExtensionOf); ".$$$" is shared. An existing file is found whatever the case of its name.
// The names of timetables, layout sets and exam timetables are the user's: their paths are those
// of FindUserFile (data/files/file_names.h).
void BuildDataFilePaths(const fs::path& folder, const std::string& baseName);
void BuildTimetableFilePaths(const fs::path& folder, const std::string& baseName, int kind);
void BuildPldFilePaths(const fs::path& folder, const std::string& baseName, int kind);
void BuildExamFilePaths(const fs::path& folder, const std::string& baseName, int kind);
// The endings of the files that make a spelling of a user-named group's name the name's own
// (UserFileGroup), for the group whose file has the extension: a timetable pair's (.KLM, .KL2, their
// backups and the mark of a deletion NAME.KLM.del.$$$) for .KLM or .KL2, an exam timetable's (.SKN,
// .SKD, their backups and NAME.SKN.del.$$$) for .SKN or .SKD, a layout set's (.PLD, .PL1-.PL9,
// .PLC, their backups and NAME.PLD.del.$$$) for those; none for another extension.
const std::vector<std::string>& UserFileEndingsOf(std::string_view extension);
// The extension of a print-tool set's file kind (".PLD", ".PL1"-".PL9", ".PLC"); "" for another kind.
std::string PldFileExtension(int kind);

// Commits a written .$$$ file: the old .DAT becomes .BAK and .$$$ becomes .DAT; a .DAT that holds
// the bytes of the .$$$ already stays as it is with its .BAK (the .$$$ removed). 0 committed;
// 1 no .$$$ file (a missing .DAT is then brought back from .BAK); 2 a step failed, in which case
// .DAT and .BAK are as they were before the call.
// The steps: the old .DAT gets a second name, NAME.DAT.bak~ (ParkedBackupPathOf); the .$$$ takes
// the .DAT's name; the second name becomes the .BAK. The .DAT stands at every step, and the next
// start finishes or undoes a commit cut short (RecoverCutShortRewrites of
// data/files/rewrite_recovery.h).
int ReplaceDataFile(const fs::path& datPath, const fs::path& bakPath, const fs::path& tmpPath);
// A save of several tables as one set (TableSetSave of data/files/table_set.h): while one is open,
// ReplaceDataFile of a file that it holds leaves the new bytes waiting, whole and synced, in the
// .$$$ file (the file and its backup as they were, counted written) and notes the file here; the
// set's commit then makes them the files, all of them or none.
struct TableCommitHold {
    std::function<bool(const fs::path& dat, const fs::path& tmp)> holds;
    std::vector<fs::path> held;  // the tables waiting
    std::vector<fs::path> temps;  // the temporary files they wait in
    // What follows the tables once they are the files (a copy of a written table to the periods'
    // folders reads the file): done after the set's commit, dropped with a set given up.
    std::vector<std::function<void()>> afterCommit;
};
// Runs then now, or, when the table dat waits in the open set's hold, after the set's commit.
void WhenTableWritten(const fs::path& dat, std::function<void()> then);
// The hold open now; null when none is.
TableCommitHold*& OpenTableCommitHold();
// The tail of the second name the old file holds while ReplaceDataFile runs.
inline constexpr char kParkedBackupTail[] = ".bak~";
// The second name of datPath while ReplaceDataFile runs: datPath followed by kParkedBackupTail.
fs::path ParkedBackupPathOf(const fs::path& datPath);
// What the commits of ReplaceDataFile did since the tally was last cleared: the files written, and
// those that held the new bytes already and were left as they were. A report of a save (kelmor-cli
// resave) clears it before each file, so that it says which files were written and which not.
struct CommitTally {
    int written = 0;
    int unchanged = 0;
};
CommitTally& LastCommitTally();
// Closes (flushing and syncing) a .$$$ file written through out and commits it with
// ReplaceDataFile. The result of ReplaceDataFile, or 2 when closing failed; on any failure the .$$$
// file is removed and .DAT and .BAK are as they were. A writer that held its bytes for datPath
// (TextFileWriter::SkipWhenHeldBy) and found them there made no .$$$ file: 0, counted unchanged.
int CommitTempFile(TextFileWriter& out, const fs::path& datPath, const fs::path& bakPath, const fs::path& tmpPath);
// Writes bytes as the whole of the data file baseName.DAT of folder as every save writes one, by
// the paths of BuildDataFilePaths (g_fileBuffers left as it is): through its .$$$ file, the old
// file kept as its .BAK, nothing written when the file holds those bytes already (a copy of another
// folder's file, a file patched in place). The result of CommitTempFile; 1 when the .$$$ file
// cannot be created, 2 when it cannot be written.
[[nodiscard]] int WriteDataFileBytes(const fs::path& folder, const std::string& baseName, std::string_view bytes);
// Before a load: a missing .DAT whose .BAK is present is brought back from the .BAK (a save that
// was cut between its two renames). True when the .DAT now exists. The rename is a write of the
// folder, made under its lock (HoldFolderLockForWrite) once the .DAT is looked for again there. With
// g_restoreFromBackup off, writing off (-99), the lock held by another program (whose save of the
// tables may stand between its renames), or a save of the tables cut short beside the file (its
// settling's to finish or undo), nothing is renamed: the load's tally notes that only the .BAK is
// there.
bool RestoreMissingFromBackup(const fs::path& datPath, const fs::path& bakPath);
// True when datPath is a table that the save of its folder's tables writes as one set (TableSetSave),
// and a file of such a save cut short stands in the folder: that save's settling finishes or undoes
// it as its files say, its backup may be the file before or the file after. Nothing is written (the
// table set's module, data/files/table_set.cpp, gives it).
bool TableSetSaveLeftBeside(const fs::path& datPath);
// Cuts the text at byte n and appends the line feed.
void TerminateLine(char* lineBuffer, int n);

// The next line of a text held in memory, blank-padded to width bytes (no terminator): the
// line's bytes, control bytes turned into blanks, then blanks; a longer line is cut and its rest
// skipped. A line ends at CR LF, LF or a lone CR. Null when the position has passed the end of the
// text.
const char* NextBufferLine(char* line, int width, const char* text, int& position, int size);
// The next line of a stream blank-padded to width bytes (at most width - 2 bytes of it are kept;
// the rest of a longer line is discarded); CR LF, LF and a lone CR end a line. Null at the end of
// the stream.
char* ReadPaddedLine(char* line, int width, std::FILE* stream);
// The bytes of the next line of a text (without its line end: CR LF, LF or a lone CR); false when
// the position is at the end. position moves past the line end.
bool NextRawLine(const char* text, std::size_t size, std::size_t& position, std::string_view& line);

// Reads a whole text file and hands out its lines.
class CFileLineReader {
public:
    virtual ~CFileLineReader() = default;
    // 0 loaded, 1 file missing or not openable, -1 no memory.
    [[nodiscard]] int Load(const fs::path& path);
    // The next line without its line feed (and without the carriage return before it);
    // 1 when a line was returned, 0 when no text is left.
    [[nodiscard]] int ReadLine(std::string& line);
    void Free();

private:
    std::vector<char> buffer_;
    int position_ = 0;
    int size_ = 0;
    bool loaded_ = false;
};

// The saving steps of every data file: refused at -99 (1), .$$$ created (else 1), header and the
// record lines written (else 2), closed and synced (else 2), committed (2 when a rename failed).
// The modified flag is cleared only when the file was committed. A file that holds the bytes of the
// save already is left as it is, and no .$$$ is made for it (no write, no sync). writeLines returns
// false on a write error.
// While it stands, no save of a table writes anything nor takes a lock: SaveDataFileWith gives
// instead the file it would write and the bytes it would write there (its result then 1, the
// modified flag as it was). A look at whether a file holds what this program holds of its table.
class DataFileLook {
public:
    DataFileLook();
    ~DataFileLook();
    DataFileLook(const DataFileLook&) = delete;
    DataFileLook& operator=(const DataFileLook&) = delete;
    struct File {
        fs::path path;
        std::string bytes;
    };
    const std::vector<File>& Files() const { return files_; }
    void Take(File file) { files_.push_back(std::move(file)); }
    // True while one stands: a save of another form (not through SaveDataFileWith) writes nothing
    // and gives nothing.
    static bool Active();

private:
    std::vector<File> files_;
    DataFileLook* outer_ = nullptr;
};
// Before anything is written every line is checked as the loader will read it (RefusedRecordLine,
// with readsLine, the loader's own check of a record line where the file has one), and a line that
// the loader would leave out as damaged refuses the save (kSaveRefusedRecord; LastRefusedRecord
// names it): nothing is written, and the modified flag stays set. A file whose own reader takes
// every line (not through the data-line reader) passes null; one whose loader reads longer lines
// than the window gives their most bytes.
using RecordLineCheck = bool (*)(const char* line, int formatType, int length);
// The check of the files whose loader reads every line that the data-line reader hands it.
bool ReadsAnyRecordLine(const char* line, int formatType, int length);
[[nodiscard]] int SaveDataFileWith(const fs::path& folder, const std::string& baseName, int& modifiedFlag,
                     const std::function<bool(TextFileWriter&)>& writeLines,
                     RecordLineCheck readsLine = ReadsAnyRecordLine, int lineMaxBytes = kDataLineWidth - 1);

// The result of a save refused for a record that its loader would not read back.
inline constexpr int kSaveRefusedRecord = 3;
// The record of the last save refused so: its file, its line in the file (from 1, the header being
// line 1), and the line's bytes.
struct RefusedRecord {
    std::string fileName;
    int line = 0;
    std::string bytes;
};
RefusedRecord& LastRefusedRecord();
// The first line of the bytes of a data file (the header line first) that its loader would leave
// out as damaged: no header, control bytes, bytes that are not Shift-JIS, more than maxBytes bytes,
// or a line that readsLine (the loader's own check, in the blank-padded window) does not read; 0
// when the loader reads every line. Blank lines are passed over, as the loader passes them.
[[nodiscard]] int RefusedRecordLine(std::string_view bytes, RecordLineCheck readsLine, int maxBytes = kDataLineWidth - 1);
// The words that name a refused record (UTF-8): its file, its line and its code.
std::string RefusedRecordText(const RefusedRecord& record);

// Results of a data-file loader. A file that was read only partly keeps every record that could be
// read; its table is not written back over the file until the user edits it.
inline constexpr int kLoadRead = 0;
inline constexpr int kLoadMissing = 1;       // missing or empty: nothing to keep
inline constexpr int kLoadNotDataFile = 2;   // no header, an unknown type, lines of another layout, or no
                                             // readable file (a folder in its place)
inline constexpr int kLoadReadPartly = 3;    // lines left out as damaged, or records naming unknown codes
inline constexpr int kLoadStopped = -1;      // the table was full before the end, or no memory

// True when a loader's result leaves its table without everything the file holds.
inline bool IsPartialLoadResult(int result) {
    return result == kLoadNotDataFile || result == kLoadReadPartly || result == kLoadStopped;
}

// What a line parser made of one line after the header.
enum class LineOutcome {
    Taken,    // a record or a continuation row was taken
    Skipped,  // a line of the layout that holds no record (a none code, an orphan row)
    Damaged,  // not a line of the file's layout: left out
    Dropped,  // a record of the layout that names a code the tables do not know: left out
    Stop,     // the table is full: the load ends here
};

// The lines that the last load left out (damaged, or records that named unknown codes).
struct LoadTally {
    int damagedLines = 0;
    int droppedRecords = 0;
    int firstDamagedLine = 0;  // 1-based line number in the file, 0 when none
    bool backupOnly = false;   // the .DAT is missing and its .BAK is there (not brought back)
    // Lines ended by a carriage return alone (an old editor's): read, but a save would change every
    // line end, so the file is not written back until its table is edited.
    int loneCrLines = 0;
};
// The tally of the most recent LoadDataFileWith (and of the loaders that keep their own count).
LoadTally& LastLoadTally();
// A record whose lines do not agree (a head announcing rows that never came) was kept as far as it
// was read: the load counts it as damaged, and its result becomes kLoadReadPartly.
void NoteDamagedRecord(int& loadResult);

// The loading steps of every whole-file loader. The first line must be a data-file header. Every
// further line that is not blank goes to parseLine in a kDataLineWidth window with the file's
// format type and the line's length in bytes; a line holding control bytes, bytes that are not
// Shift-JIS, or more bytes than the window is damaged without being parsed.
// Result: kLoadRead; kLoadMissing (missing or empty); kLoadNotDataFile (the first line is no
// header, or every line that is not blank was damaged: the header's type does not match the lines);
// kLoadReadPartly (some lines damaged or dropped, or lines ended by a lone CR); kLoadStopped (table full, or no memory after
// "メモリ不足です" with caption). The loaders of records that run over several lines give
// onDamagedLine, called with the bytes of each line damaged before parsing, so that such a line
// ends the open record as a line the parser finds damaged does.
// With blankLinesAreLines, blank (and empty) lines go to parseLine too: the files whose lines
// mean something by their place (a day of the slot attributes) read them as their readers do.
[[nodiscard]] int LoadDataFileWith(const fs::path& folder, const std::string& baseName, const std::string& caption,
                     const std::function<LineOutcome(const char* line, int formatType, int length)>& parseLine,
                     int* formatTypeOut = nullptr,
                     const std::function<void(std::string_view line)>& onDamagedLine = {},
                     bool blankLinesAreLines = false);
// A raw line in the blank-padded window that the parsers read (cut at the window's width).
std::array<char, kDataLineWidth + 1> PaddedWindow(std::string_view line);
// The lines of a data file held in memory, as the loaders read them: the header first, then every
// line that is not blank, each counted in the tally as it is judged (lone-CR line ends, lines
// damaged before any parsing, and a last line without its line end, which was cut).
class DataLineReader {
public:
    DataLineReader(const std::string& text, LoadTally& tally) : text_(text), tally_(tally) {}
    // The format type of the first line: above 0 for a data-file header, else 0 or -1.
    [[nodiscard]] int ReadHeader();
    // The next line that is not blank (or the next line at all, after PassBlankLines); false at the
    // end. damaged is set (and counted) for a line with control bytes, bytes that are not
    // Shift-JIS, or more than maxBytes bytes.
    bool Next(std::string_view& line, int maxBytes, bool& damaged);
    void PassBlankLines() { passBlankLines_ = true; }
    // The line just returned is the last and has no line end: it was cut.
    bool Cut() const { return cut_; }
    // Counts the line just returned as damaged.
    void NoteDamaged();

private:
    bool NextRaw(std::string_view& line);

    const std::string& text_;
    LoadTally& tally_;
    std::size_t position_ = 0;
    int lineNumber_ = 0;
    bool cut_ = false;
    bool passBlankLines_ = false;
};
// The result of a load from its tally, for the loaders that read lines their own way.
[[nodiscard]] int LoadResultOfTally(const LoadTally& tally, int takenLines);
// A raw line (without its line end) is damaged before any parsing: control bytes, bytes that are
// not Shift-JIS, or more than maxBytes bytes.
bool IsDamagedRawLine(std::string_view line, int maxBytes);
