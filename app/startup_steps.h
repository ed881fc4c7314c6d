#pragma once
// The steps of the start-up that work on the tables alone, and the check of the fixed two-week
// arrangement that closing the program makes. No window is involved; the questions go through the
// message service.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"
#include "data/store/startup_load.h"

namespace fs = std::filesystem;

// What the start-up's load left behind, for the rest of the run.
struct StartupLoadState {
    // The print font as the print commands use it.
    LOGFONTA g_printLogFont{};
    // The default layouts of the creation screens.
    std::array<DisplayLayoutRec, 3> g_manualLayouts{};
    std::array<DisplayLayoutRec, 2> g_swapLayouts{};
    DisplayLayoutRec g_partialFixLayout{};
    std::array<DisplayLayoutRec, 2> g_allocationLayouts{};
};
extern StartupLoadState g_startupLoad;

// The caption of the start-up's messages.
inline constexpr char kSystemCaption[] = "時間割作成システム";
// What the start says of a save of the tables (基礎データ保存, the save at a screen's close or at the
// end, kelmor-cli resave) that an earlier run left cut short (RecoverTableSetSave).
inline constexpr char kTableSaveUndoneText[] =
    "前回の基礎データの保存が完了していなかったため、\n保存前のデータに戻しました。\n前回保存しなかった変更は、もう一度入力してください。";
inline constexpr char kTableSaveFinishedText[] =
    "前回の基礎データの保存は、\n終了処理の途中で中断されていたため、\nその保存を完了しました。";
inline constexpr char kTableSaveNotSettledText[] =
    "前回の基礎データの保存が完了していないデータですが、\nその処理を完了できませんでした。";

// Copies the shipped event template templateBase + ".DAT" of the standard data folder into the data
// folder as targetBase + ".DAT", lines of any length unchanged. 1 copied (or the target could not
// be created); 0 when writing is switched off (-99) or the template is missing.
int CopyEventTemplate(const fs::path& templateFolder, const fs::path& dataFolder, const std::string& templateBase,
                      const std::string& targetBase);

// Before the installation's files are read: what a rewrite of them (klmdefs8.env, Kelmor.ini) cut
// short in an earlier run left in the program's folder is made whole (RecoverCutShortRewrites),
// without a word: each file the old one or the new one with its backup, no second name (NAME.bak~)
// left. Nothing is done while its settings switch writing off, nor where the folder is its own data
// folder, whose start settles it with the data files (RecoverSplitAndSavesAtStart).
void RecoverInstallationRewrites(const fs::path& programFolder);
// Once the installation's settings are read, before the data-setting dialog: a new data set (新規)
// that an earlier run left cut short (its record standing in installFolder) is finished, the
// settings then naming its folder, or undone (SettleRecordedNewDataSet), and the user is told which.
void SettleNewDataSetAtStart(const fs::path& installFolder);
// Before the data folder is read: an import (読込) cut short in an earlier run is finished or undone
// (RecoverCutShortImport), and the user is told which. False, after a message, when the folder could
// not be made whole (a step failed, or writing is off): the start-up then ends without reading it,
// the data folder and import_backup.new kept as they are. Where another program holds the data
// folder's lock, an import's folders are left alone: the start goes on when no import has begun to
// change the data files, and otherwise ends after a message that names the program.
bool RecoverImportAtStart(const fs::path& dataFolder);
// Before the data folder is read, after RecoverImportAtStart: a period split (期間分割) cut short in
// an earlier run is finished or undone (RecoverCutShortSplit), and the user is told which; then a
// period's edit (期間's 新規, 変更, 削除) cut short is finished or undone (RecoverCutShortPeriodEdit),
// without a word; then a save of the tables cut short in the data folder or a period's folder is
// finished or undone (RecoverTableSetSave), and the user is told which (kTableSaveFinishedText,
// kTableSaveUndoneText); then every save of a timetable, an exam timetable or a layout set cut short in the data folder and
// its period folders is finished or undone (RecoverTimetableSaves), every deletion of a layout set or an exam timetable cut short is finished
// (RecoverSavedFileDeletions), and so is every rewrite of a file kept with its backup
// (RecoverCutShortRewrites), without a word: the timetable is the old one or the new one, each file
// the old one or the new one with its backup. False,
// after a message, when the split or the edit could not be made whole (the start then ends, the
// data folder and the work folder kept as they are); with writing off the user is told that the
// split or the edit waits and the start goes on with the data set as it stands. The edit, the saves
// and the rewrites are settled only under the data folder's lock (data/files/folder_lock.h), and
// so is the split: where another program holds it, the user is told which, and the start goes on
// without settling them.
bool RecoverSplitAndSavesAtStart(const fs::path& dataFolder);
// Before the start writes into the data folder: where its lock stands and may have been left by a
// computer that is now off (another computer's, or a lock file that names no program), the user is
// told by whom and since when and asked; at Yes the lock is taken over (and let go, for the
// settling steps above to take it again and settle what it left); at No the start goes on and
// RecoverSplitAndSavesAtStart neither asks again nor tells again that it does not settle.
void OfferDataFolderTakeOverAtStart(const fs::path& dataFolder);
// True when the user answered No to the take-over at this start: the question said that the folder
// is held and the start goes on without settling, and no further box of the start says it again.
bool TakeOverDeclinedAtStart();
// The default print templates were not made at this start because another program holds the data
// folder: RecoverSplitAndSavesAtStart's box, which says that the folder is held, says also that
// they are made at the next start.
void NoteDefaultTemplatesLeftToNextStart();
// Once the data folder's lock was taken over from a program that is gone, in the middle of the run:
// what it left is settled as the start settles it (RecoverImportAtStart, RecoverSplitAndSavesAtStart).
void SettleAfterTakeOver(const fs::path& dataFolder);
// Tells the user, in one box, which files of the load could not be read or were read only partly
// (their tables are not written back until edited: g_tableLoads).
void NoteUnreadFiles(const std::vector<DataFileReport>& reports);
// Clears the modified flag of every table that was not read whole, so that the start-up's own
// conversions leave it as its file has it.
void KeepUnreadTablesUnmodified();

// The dictionary's codes whose record the basic data no longer hold (kinds A, C, G, M, R, S and T;
// "9999" entries are kept): at the first one, asks "基礎情報に登録されていないコードを削除しますか。"
// and at Yes deletes every such entry. Kinds whose table was not read whole are left alone, and
// nothing is asked when the dictionary's own file was not read whole. The number of entries
// deleted.
int PurgeOrphanCodes();
// In the fixed two-week mode: every week-2 slot named by a Saturday link becomes unusable in the
// school-wide slot grid.
void MarkSaturdayLinkSlots();
// The default layouts of the creation screens, shaped by the week.
void ResetCreationLayouts();
// The fill of g_printLogFont from the print font's face and size (8, 9, 10, 11, 12, 14, 16 points)
// at logPixelsY pixels per inch.
void SetPrintLogFont(int logPixelsY);

// The check of the fixed two-week arrangement before the program closes: one line for each
// Saturday link whose counterpart slot in the other week is free and not itself linked, followed
// by "に何かを設定してください。"; empty when nothing is to be set (or outside the fixed mode). A
// link naming the first week's Saturday has no counterpart in the cycle and is passed over.
std::string SaturdayLinkCheckText();
