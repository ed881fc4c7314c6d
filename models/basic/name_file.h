#pragma once
// Name files: the names of a master list (subject areas, meetings, grades, classes, rooms,
// teachers, students) or of the subject names as CSV text in Shift-JIS, one name per line, no
// header line; only the text before the first comma of a line is read. Import makes a new record
// for every line; export writes the names of the listed records.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/host/record_text.h"

namespace fs = std::filesystem;

// A line of a name file holds at most this many bytes with its line end.
inline constexpr int kNameFileMaxLineBytes = 32;

// Captions and messages of the import and the export (UTF-8).
inline constexpr char kNameImportCaption[] = "名称読込";
inline constexpr char kNameExportCaption[] = "名称書出";
inline constexpr char kBadNameFileText[] = "不正なファイルが選択されました。";

// Why a name file was refused: a line too long, a character in one of its lines, or the whole file
// in UTF-16.
struct NameFileFault {
    int line = 0;  // 1 for the first line; 0 when no line was refused
    int code = -1;  // the control character refused
    OutsideLineFault text;  // else the character Shift-JIS cannot hold, or the byte it cannot read
    bool tooLong = false;  // else the line is longer than kNameFileMaxLineBytes with its line end
    const char* encoding = nullptr;  // else the file is in an encoding the program does not read (line 0): "UTF-16" …
};

// The lines of a name file without their line ends (CR LF, LF or a lone CR, as in the data files),
// in the Shift-JIS that the records hold: a file saved in UTF-8 (with or without a byte-order mark,
// which is no part of the first name) is converted, one in Shift-JIS kept as it is. Each line is
// then taken as every text that comes in from outside the keyboard is (TidyEnteredText): a tab
// inside (a sheet saved as tab-separated text) becomes one blank, one at either end is dropped.
// False when the file cannot be opened, is UTF-16, a line is longer than kNameFileMaxLineBytes
// bytes of Shift-JIS with its line end, or a line holds a character that Shift-JIS cannot hold, a byte that
// it cannot read (a stray 0x80, a lead byte alone) or another control character (a bell; fault
// says which line and what): the whole file is refused then, and no line of it comes into a record.
[[nodiscard]] bool ReadNameFileLines(const fs::path& path, std::vector<std::string>& lines, NameFileFault* fault = nullptr);

// The text that refuses a name file: "不正なファイルが選択されました。" and the line and what is
// wrong with it (too long, a control character's code, a character Shift-JIS lacks, a byte it
// cannot read), or that the file's encoding (UTF-16) is none the program reads.
std::string NameFileFaultText(const NameFileFault& fault);

// The name a line holds: the text up to its first comma after some other character (the whole line
// without one; commas at the start stay in the name). Empty for an empty line or one of commas only.
std::string NameOfLine(const std::string& line);

// True for the screens that import and export names: 101 and the master lists 202, 204 to 208, 605.
bool HasNameFile(int screen);

// Before anything is imported: the lines at the end of the file that hold no name (empty, commas
// only, blanks only; an editor's last line) are dropped; a line without a name before another
// refuses the whole file, its line said in a box (caption "名称読込"), as does a file without a
// single name. True when every line left holds a name.
bool NameLinesImportable(std::vector<std::string>& lines);

// A name of a name file longer than its record holds (8 bytes of a list's name, 20 of a subject
// name): the rule keeps its first bytes, and the user is told which names lost their end.
struct ShortenedName {
    int line = 0;      // its line among the names, from 1
    std::string name;  // the name of the file, and what the record keeps (Shift-JIS, no blanks at its end)
    std::string kept;
};

// Imports the lines (first taken as NameLinesImportable takes them: nothing imported when it
// refuses them) as new records of the screen's table (and dictionary entries), line after line,
// until a name cannot be registered or a capacity is reached (each said in its message box, caption
// "名称読込"); the names imported before such a stop stay. progress(n) after each imported line;
// shortened, when given, gets each imported name cut to its record's length. The number imported.
int ImportNames(int screen, const std::vector<std::string>& lines, const std::function<void(int)>& progress,
                std::vector<ShortenedName>* shortened = nullptr);

// What says which names were shortened (UTF-8): the rule, then a line for each, its line number,
// the name and what was kept ("3行目：山本　浩二 → 山本　浩"), the first 20 and how many more. ""
// for none.
std::string ShortenedNamesText(int screen, const std::vector<ShortenedName>& names);

// The names export writes: the 10-byte dictionary name of each listed record (the 20-byte name of
// each subject name), in table order.
std::vector<std::string> ExportedNames(int screen);

// Writes the names, one a line ended by CR LF, into a temporary file beside path that replaces the
// file only when it is complete. 0 written; otherwise nothing at path has changed.
[[nodiscard]] int WriteNameFile(const fs::path& path, const std::vector<std::string>& names);
