#pragma once
// The comparison views' 比較: another saved timetable is read into the compare grids of the
// timetable store while the current timetable stays as it was. The current timetable is written
// to ST_TEMP.$$$ in a folder of this run (data/files/run_folder.h: under the system's temporary
// folder, removed after use) first and put back from it afterwards, so that a comparison on another
// computer sharing the data folder never writes over it; when that file cannot be written (writing
// switched off included) nothing is opened at all. The current timetable's name, its unsaved marks
// and the piece order (which lives only in memory) come through unchanged.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class IDrawContext;

// Results of LoadComparisonTimetable.
inline constexpr int COMPARE_LOADED = 0;
inline constexpr int COMPARE_NOT_CHOSEN = 1;   // no name (the first 8 bytes blank): nothing done
inline constexpr int COMPARE_SAVE_FAILED = 2;  // the kept ST_TEMP.$$$ could not be written: nothing done
inline constexpr int COMPARE_OPEN_FAILED = 3;  // the compared timetable could not be read

// The message when the current timetable cannot be kept aside, and when the compared one cannot
// be read (both with the caption "比較").
inline constexpr char kCompareSaveFailedText[] = "ST_TEMP.$$$が書き込めませんでした。比較できません。";
inline constexpr char kCompareOpenFailedText[] = "比較する時間割が読み込めませんでした。";
inline constexpr char kCompareCaption[] = "比較";

// Reads the timetable name (a blank-padded field; the name ends at its first blank, an extension
// ".klm" is dropped) of folder into g_classGridCompare, g_teacherGridCompare and g_roomGridCompare
// and sets g_compareLoaded. A failure is told in a message box; the compare grids then stay as they
// were. dc (may be null) receives the repaints of the rebuilds.
[[nodiscard]] int LoadComparisonTimetable(const fs::path& folder, const std::string& name, IDrawContext* dc);
// The same with the current timetable kept aside in keptFile (replaced, and left there) instead of
// a folder of this run; an empty keptFile takes a folder of this run.
[[nodiscard]] int LoadComparisonTimetable(const fs::path& folder, const std::string& name, IDrawContext* dc,
                                          const fs::path& keptFile);
// The prefix of the comparison's folders of a run (RunFolder).
inline constexpr char kComparisonFolderPrefix[] = "kelmor-compare";
// Removes the comparison's folders that killed runs of this computer left (a start does this);
// the number removed.
int RemoveComparisonFoldersOfEndedRuns();
// The compared timetable's name from g_compareFileName (up to its first blank).
std::string ComparedTimetableName();
