#pragma once
// What every data file shares: the header line and its format types, code widths, the path
// builders, the write-then-replace protocol with its .BAK, and the three ways of reading lines.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/file_util.h"

// "* KELMOR/2-DATA-FILE-TYPE=" followed by one type character.
inline constexpr char kDataFileHeaderPrefix[] = "* KELMOR/2-DATA-FILE-TYPE=";
inline constexpr int kDataFileHeaderPrefixLen = 26;
// Width of the window in which the whole-file loaders hand each line to their parsers.
inline constexpr int kDataLineWidth = 256;

// Format type of a header line: 1, 5, 8, 12, 14, 15, 16 or 17; 0 without the prefix; -1 when the
// type character is none of the eight. The line must hold at least 27 readable bytes.
int ReadDataFileHeader(const char* line);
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
// digits and five zeros; a 5-byte none code ("X9999") becomes the 10-byte none code.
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

// Fill g_dataFilePath, g_backupFilePath and g_tempFilePath. The main path ends ".DAT";
// timetables ".KLM" (kind 0) or ".KL2" (kind 1); print-tool sets ".PLD", ".PL1"-".PL9", ".PLC"
// (kind 99); exam timetables ".SKN" (0) or ".SKD" (1). ".BAK" and ".$$$" are shared. An existing
// file is found whatever the case of its name.
void BuildDataFilePaths(const fs::path& folder, const std::string& baseName);
void BuildTimetableFilePaths(const fs::path& folder, const std::string& baseName, int kind);
void BuildPldFilePaths(const fs::path& folder, const std::string& baseName, int kind);
void BuildExamFilePaths(const fs::path& folder, const std::string& baseName, int kind);

// Commits a written .$$$ file: the old .DAT becomes .BAK and .$$$ becomes .DAT. 0 committed;
// 1 no .$$$ file (a missing .DAT is then brought back from .BAK); 2 a rename failed, in which case
// .DAT and .BAK are as they were before the call.
int ReplaceDataFile(const fs::path& datPath, const fs::path& bakPath, const fs::path& tmpPath);
// Closes (flushing and syncing) a .$$$ file written through out and commits it with
// ReplaceDataFile. The result of ReplaceDataFile, or 2 when closing failed; on any failure the .$$$
// file is removed and .DAT and .BAK are as they were.
int CommitTempFile(TextFileWriter& out, const fs::path& datPath, const fs::path& bakPath, const fs::path& tmpPath);
// Before a load: a missing .DAT whose .BAK is present is brought back from the .BAK (a save that
// was cut between its two renames). True when the .DAT now exists.
bool RestoreMissingFromBackup(const fs::path& datPath, const fs::path& bakPath);
// Cuts the text at byte n and appends the line feed.
void TerminateLine(char* lineBuffer, int n);

// The next line of a text held in memory, blank-padded to width bytes (no terminator): the
// line's bytes, control bytes turned into blanks, then blanks; a longer line is cut and its rest
// skipped. Null when the position has passed the end of the text.
const char* NextBufferLine(char* line, int width, const char* text, int& position, int size);
// The next line of a stream blank-padded to width bytes (at most width - 2 bytes of it are kept;
// the rest of a longer line is discarded). Null at the end of the stream.
char* ReadPaddedLine(char* line, int width, std::FILE* stream);

// Reads a whole text file and hands out its lines.
class CFileLineReader {
public:
    virtual ~CFileLineReader() = default;
    // 0 loaded, 1 file missing or not openable, -1 no memory.
    int Load(const fs::path& path);
    // The next line without its line feed (and without the carriage return before it);
    // 1 when a line was returned, 0 when no text is left.
    int ReadLine(std::string& line);
    void Free();

private:
    std::vector<char> buffer_;
    int position_ = 0;
    int size_ = 0;
    bool loaded_ = false;
};

// The saving steps of every data file: refused at -99 (1), .$$$ created (else 1), header and the
// record lines written (else 2), closed and synced (else 2), committed (2 when a rename failed).
// The modified flag is cleared only when the file was committed. writeLines returns false on a
// write error.
int SaveDataFileWith(const fs::path& folder, const std::string& baseName, int& modifiedFlag,
                     const std::function<bool(TextFileWriter&)>& writeLines);

// The loading steps of every whole-file loader. parseLine gets each line after the header in a
// kDataLineWidth window with the file's format type; it returns 0 to go on and -1 to stop (table
// full). Result: 0 loaded, 1 missing or empty, 2 not a data file, -1 stopped or no memory
// ("メモリ不足です" with caption).
int LoadDataFileWith(const fs::path& folder, const std::string& baseName, const std::string& caption,
                     const std::function<int(const char* line, int formatType)>& parseLine,
                     int* formatTypeOut = nullptr);
