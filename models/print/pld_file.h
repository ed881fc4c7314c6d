#pragma once
// The layout sets of the print-layout tool: a main file NAME.PLD that names the timetable the edits
// belong to, and one cell file NAME.PL1 to NAME.PL9 per print-tool kind. The work set TEMP9999
// beside the current period's working timetable carries the unsaved edits of a kind from a closing
// print-tool screen to the next opening; named sets live in the current period's folder.
//
// Main file: the data-file header, then the timetable line (the timetable's name).
// Cell file: the data-file header, then for every cell of the kind that is not removed, in table
// order, its cell line and its text lines:
//   cell line: "7", the scope letter ("C", "B", "A"), a 10-byte code (the class, teacher or room of
//   a "C" cell; the piece in the first slot of a "B" or "A" cell, blank when none), the day and the
//   period as characters from "0" (day 10 ":", day 11 ";"), and one digit per entry of the style
//   list;
//   text lines: the block (L lines of W bytes) in groups of G = max(1, 768 / W) block lines, each
//   group on one line after "*", as stored, blanks included. A block line wider than 768 bytes (a
//   cell of more than 35 columns) has a file line of its own, written and read whole.
// Every line ends in CR LF; LF alone and a lone CR are read too.
#include <filesystem>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

class IDrawContext;

// Results of LoadPldFile.
inline constexpr int kPldLoaded = 0;
inline constexpr int kPldMissing = 1;        // the main file or the cell file missing or empty
inline constexpr int kPldNotLayoutFile = 2;  // the cell file has no valid header: nothing loaded
inline constexpr int kPldLoadedPartly = 3;   // damaged or unknown cells left out, or the tables were full

// Results of the writers.
inline constexpr int kPldWritten = 0;
inline constexpr int kPldNotWritten = 1;    // writing switched off ([UPDATE] -99), or no temporary file
inline constexpr int kPldWriteFailed = 2;   // a write failed: the old file is as it was

// What the last LoadPldFile left out.
struct PldLoadReport {
    int skippedCells = 0;     // cells left out: damaged lines, unknown codes, text that does not fit
    int firstSkippedLine = 0; // the file line of the first of them (the header is line 1), 0 none
    bool tableFull = false;   // the cell table or the text area was full before the end
    std::string fileName;     // the cell file's name
};
const PldLoadReport& LastPldLoadReport();
// The words for a partial load: which file, how many cells left out from which line, or that the
// tables were full; "" after a whole load.
std::string PldLoadProblemText();

// Loads kind 1-9 of the set in folder into the cell table (emptied first). When the main file names
// another timetable than the open one, that timetable is opened from the same folder first. The
// pass-through value has no effect.
[[nodiscard]] int LoadPldFile(const fs::path& folder, const std::string& setName, int kind, int pass = 0);
// Writes the cell file of kind 1-9 of the set.
[[nodiscard]] int SavePldFile(const fs::path& folder, const std::string& setName, int kind);
// Writes the main file of the set (the open timetable's name).
[[nodiscard]] int SavePldMainFile(const fs::path& folder, const std::string& setName);

// The cell line of cell n (1-based) of kind, without line end; "" for a removed or unknown cell.
std::string FormatPldCellLine(int cell, int kind);
// The timetable named by a timetable line: the line without its trailing blanks and line end and
// without a ".KLM" or ".KL2" extension (any case). Blanks and dots inside the name stay.
std::string ExtractTimetableName(std::string_view line);

// The folder of the named layout sets (the current period's) and of the work set (the folder of
// the current period's working timetable: each period's print-tool work is its own).
fs::path NamedLayoutSetFolder();
fs::path WorkLayoutSetFolder();
// The user's switch to period n (SwitchPeriodKeepingWork of engine/timetable_load.h), keeping the
// print tool's work as the working timetable is kept: the kinds with unsaved work and the named set
// of the period left are put aside with its work set, and those of period n come back (none when it
// has none). 1 switched, 0 not (nothing changed).
int SwitchPeriodKeepingAllWork(int n, IDrawContext* dc);
// The start takes up what the current period's working set holds that no layout set holds yet (an
// earlier run ended before its PLDﾌｧｲﾙ保存, a kill included): each kind whose cell file stands there
// counts as unsaved (LayoutWorkSetKindsNotSaved), so that its sheet shows it and the next save
// copies it. True when there is any: the start then says so (kLayoutWorkLeftUnsavedText).
bool TakeUpLayoutWorkLeftUnsaved();
inline constexpr char kLayoutWorkLeftUnsavedText[] =
    "刷匠の作業中のレイアウトに、\nＰＬＤファイルに保存されていない変更があります。\n"
    "前回の終了までに保存されなかった変更です。\n"
    "「PLDﾌｧｲﾙ保存」で、名前を付けて保存してください。";
// What a print-tool screen does when it opens: the cell table emptied, the slot tables of its
// entity kind cleared, then its kind loaded from the work set while the kind is unsaved, else from
// the current named set (nothing when no set is named). The result of LoadPldFile, or kPldMissing.
int LoadPrintToolKind(int screen);
// What a print-tool screen does when it closes: when its kind holds edits not yet saved in a named
// set, the work set's main file and the kind's cell file (the worse of the two results); a kind
// without edits writes nothing (kPldWritten). Files that hold those bytes already are not written.
int SavePrintToolWork(int kind);
// What the layout-set save does first, the set's main file being copied from the work set: the work
// set's main file, and the kind's cell file when it holds unsaved edits.
int SavePrintToolWorkBeforeSetSave(int kind);
// After the entities of a print-tool screen changed order: the open timetable read again from the
// current period's folder, the tables emptied, and kind code - 509 loaded as LoadPrintToolKind does.
void ReloadPrintToolLayout(int code, int pass);
