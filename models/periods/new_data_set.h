#pragma once
// A new data set (新規データ): the folder it is made in, the standard classes of a junior-high
// school named and coded, and the files the standard data give it: the shipped templates (the S0
// files) copied into the data folder, the class file and the code dictionary with the classes.
//
// The standard data (the templates, the events template KLMEVTS0 and the dialogs' texts in
// Rarirido.dat) are shipped in a folder of their own: "standard_data" beside the program, or
// share/kelmor/standard_data of an installed program (FindStandardDataFolder).
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kStandardDataFolderName[] = "standard_data";
inline constexpr char kDialogTextFileName[] = "Rarirido.dat";
// The classes of a new data set: 100 in all, 99 a grade with digits, 26 with letters.
inline constexpr int kNewDataClassCapacity = 100;

enum ClassNaming {
    kNamingDigits = 0,   // 数字 1-1
    kNamingLetters = 1,  // 英字 1-A
};
using ClassCounts = std::array<int, 3>;

// The folder of the standard data for a program in programFolder: programFolder/standard_data,
// else programFolder/../share/kelmor/standard_data; the first of them that holds Rarirido.dat or
// KLMCODS0.DAT, else programFolder/standard_data.
fs::path FindStandardDataFolder(const fs::path& programFolder);
// The lines of Rarirido.dat in folder between the line that begins with startMarker and the line
// that begins with endMarker (case ignored), each ended by CR LF, Shift-JIS as in the file; empty
// when the file or the section is missing.
std::string DialogTextSection(const fs::path& folder, const std::string& startMarker, const std::string& endMarker);

// The folder a new data set is made in: target/folderName, or target itself when folderName is
// empty. Why it is refused (UTF-8), empty when it may be used: a folder name that is not one plain
// name, a path that is there but no folder, a folder that already holds data files of a data set
// ("翠環のデータが存在します。"). A folder that holds an unfinished new data set is taken again,
// unless its mark is not whole (kUnfinishedMarkNotWholeText).
std::string NewDataFolderRefusal(const fs::path& target, const std::string& folderName, fs::path& folder);

// A new data set is whole once its basic settings (KLMBAS00.DAT) are written; only then do the
// installation's settings name its folder. Until then the folder holds this mark, which says
// whether the new data set made the folder and which of the files it writes stood there before it
// began, so that a new data set cancelled (or cut short by a crash) is undone, and the next 新規
// into the folder takes it again, as it was before.
inline constexpr char kUnfinishedDataSetMark[] = "KLMNEW00.TMP";
// The words of a mark that is not whole (empty, cut short, another file under its name): which
// files the new data set wrote cannot be told from it, and nothing is removed for it.
inline constexpr char kUnfinishedMarkNotWholeText[] =
    "このフォルダには、途中で終わった新規作成の印（KLMNEW00.TMP）がありますが、印が壊れているため、"
    "新規作成で書き込んだファイルを見分けられません。フォルダの中のファイルは何も削除していません。\n"
    "フォルダの中を確かめて、不要なファイルとKLMNEW00.TMPを削除するか、別のフォルダを指定してください。";
// True when name (as on disk, in any case) is one that a new data set writes into its folder: its
// mark's temporary file, the standard data, the events, the default print templates and the basic
// settings, each with its backup and the temporary and parked files of its save.
bool IsNewDataSetFileName(const std::string& name);
// Makes the folder when it is missing and marks it as an unfinished new data set; an unfinished
// one found there is undone first. False when the folder cannot be made, its lock is held by
// another program (LastFolderLockRefusal names it), the earlier one cannot be undone or the mark
// cannot be written (nothing of it is then left). With writing switched off ([UPDATE]=-99) the
// folder is only made.
[[nodiscard]] bool BeginNewDataSet(const fs::path& folder);
// Whether the folder holds a new data set that was begun and never made whole: the mark, and no
// basic settings.
bool IsUnfinishedDataSet(const fs::path& folder);
// Why the unfinished new data set of the folder cannot be undone (UTF-8): its mark is not whole
// (kUnfinishedMarkNotWholeText); empty when it can, or when the folder holds none.
std::string UnfinishedDataSetRefusal(const fs::path& folder);
// Removes what an unfinished new data set wrote into its folder, under the folder's lock: the files
// of the names it writes (IsNewDataSetFileName) that its mark does not name as there before, what a
// run killed while it took or let go of the folder's lock left (RemoveFolderLockLeftovers), then
// the mark, then the folder itself when the data set made it and it is left empty. Nothing else is
// touched: a file the user put there, a folder, a link (left as it is, LeftAsLink). A mark that is
// not whole removes nothing. True when nothing of it is left (a folder without the mark included).
[[nodiscard]] bool UndoNewDataSet(const fs::path& folder);
// The new data set is whole: the mark goes, under the folder's lock, with what a run killed while it
// took or let go of the lock left (RemoveFolderLockLeftovers). True when it is gone.
[[nodiscard]] bool FinishNewDataSet(const fs::path& folder);

// A new data set in the making is also recorded in the installation's folder (beside klmdefs8.env),
// from before its folder is marked until the settings name it (or it is undone), so that the next
// start finds it whatever the settings name: one cut short once whole (its basic settings written)
// is finished there, the settings then naming its folder; one cut short before is undone. The
// record names the folder as 新規 names it in the settings: a folder named relative to the
// installation (as the settings' "[PATH]=" names one) stays so, and an installation copied or moved
// whole finds it in its new place. Where 新規 builds the lessons and pieces of the standard data
// once whole (自動コマ作成), the record says so and stays until they are built.
inline constexpr char kNewDataSetRecord[] = "KLMNEWDS.TMP";
// Writes the record of folder (as the settings are to name it) into installFolder, with whether the
// standard pieces are to be built. True when written.
[[nodiscard]] bool RecordNewDataSet(const fs::path& installFolder, const fs::path& folder, bool standardPieces);
// Removes the record: the new data set is named by the settings, or undone.
void ForgetNewDataSet(const fs::path& installFolder);
// What the start did with a new data set that its record names.
enum class NewDataSetSettling { kNothing, kFinished, kUndone, kFailed };
// The new data set a record names: its folder as the settings are to name it (relative to the
// installation, or whole), the folder where it stands (whole, for the user's boxes), and whether its
// standard pieces are to be built.
struct RecordedNewDataSet {
    fs::path named;
    fs::path folder;
    bool standardPieces = false;
};
// Finishes (FinishNewDataSet) or undoes (UndoNewDataSet) the new data set whose record stands in
// installFolder, recorded what the record names; named is the folder the settings name now (a new
// data set already named there, its mark gone and no standard pieces to build, is nothing to do).
// The record goes unless kFailed or kFinished. After kFinished the caller does what the end of 新規
// does: makes the settings name recorded.named, builds the standard pieces where recorded so
// (BuildStandardPieceFiles), then lets the record go (ForgetNewDataSet).
NewDataSetSettling SettleRecordedNewDataSet(const fs::path& installFolder, const fs::path& named,
                                            RecordedNewDataSet& recorded);
// The lessons and pieces of the standard data built from the files of the data folder (g_dataFolder)
// and of every period folder its period list names: ConvertOldLessonFile, then
// BuildPieceFileFromLessons, in each. The names of the folders where either failed, each after a
// line break; empty when every one was built.
std::string BuildStandardPieceFiles();
// What is said when some were not (then those names; caption "自動コマ作成").
inline constexpr char kStandardPiecesNotBuiltText[] = "次のフォルダのコマを作成できませんでした。";
// What the start says (then the folder).
inline constexpr char kNewDataSetFinishedText[] =
    "前回の「新規」は終了処理の途中で中断されていたため、\nその処理を完了しました。\n新しいデータのフォルダ : ";
inline constexpr char kNewDataSetUndoneText[] =
    "前回の「新規」が完了していなかったため、\n作成途中のデータを削除しました。\nフォルダの中のほかのファイルは、そのまま残しています。\nフォルダ : ";
inline constexpr char kNewDataSetNotSettledText[] =
    "前回の「新規」が完了していませんが、\nその処理を完了できませんでした。\nフォルダ : ";

// Why the class counts are refused (UTF-8), empty when they are accepted: a negative count, a grade
// above its limit (99 with digits, 26 with letters), more than 100 in all.
std::string StandardClassRefusal(const ClassCounts& counts, int naming);
// The classes in order, grade 1 first: dictionary entry (code "C%09d" numbered over all grades,
// name and abbreviation in Shift-JIS) and grade code "G00000000n".
struct StandardClass {
    CodeDictRec entry;
    char gradeCode[10];
};
std::vector<StandardClass> StandardClasses(const ClassCounts& counts, int naming);

// The standard data of a junior-high data set written into dataFolder from the templates in
// templateFolder: the subject names, slot attributes, rooms, grades, subject areas, meetings and the
// annual unit table copied from their S0 templates, the class file with the classes and the code
// dictionary from KLMCODS0 with the class entries in their sorted place (the template's C lines
// dropped). All or nothing: on a failure every file this call made is removed again (a file that was
// there before is put back) and failure holds the message of the step that failed. Nothing is
// written while writing is switched off ([UPDATE]=-99).
[[nodiscard]] bool WriteStandardData(const fs::path& templateFolder, const fs::path& dataFolder,
                                     const ClassCounts& counts, int naming, std::string& failure);
