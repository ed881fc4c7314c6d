#pragma once
// Shared entry (分担作成): categories of the basic data written from the data folder into a folder as
// exchange files (書出し), and such files read back into the data folder (読込), replacing those
// categories and keeping the others. An import starts a new stage: after a full backup of the data
// folder (import_backup) it deletes the pieces, lessons, teachers, special subjects, timetables and
// plan data, merges the parts in the folder import and rebuilds the data files from them.
//
// Every file here is copied line by line as bytes, whole lines whatever their length, and written
// through the safe writer. The lines of the exchange files read in come from another computer and
// take the rule of every text from outside the keyboard, in their columns (TidyRecordLine): a tab
// or a lone CR becomes one blank, another control character refuses the part. Parts are read by their files' own loaders before the data folder
// changes, and a failed import puts the data folder back from its backup.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/folder_lock.h"
#include "data/store/import_backup.h"

namespace fs = std::filesystem;

enum SharedCategory {
    kSharedSubjectNames = 0,  // 科目名称
    kSharedSchool,            // 学校情報
    kSharedSubjectAreas,      // 教科情報
    kSharedMeetings,          // 会議情報
    kSharedGradesClasses,     // 学年・クラス情報
    kSharedRooms,             // 教室情報
    kSharedCategoryCount,
};
using SharedSelection = std::array<bool, kSharedCategoryCount>;

inline constexpr char kImportFolderName[] = "import";

// The week shape an exchange file of slot attributes carries on its second line.
struct SharedShape {
    int mode = 0;
    int alternateSaturday = 1;
    int cycleDays = 5;
    int periodsPerDay = 6;
};
// The shape of the current data (g_settings).
SharedShape CurrentSharedShape();

// The category's text in the dialogs' lists ("科目名称" ...), UTF-8.
const char* SharedCategoryText(int category);
// The exchange files of a category, in the order they are written (the week-2 slot parts only with
// twoWeeks).
std::vector<std::string> SharedCategoryFiles(int category, bool twoWeeks);

// Why a folder cannot be the export or import folder (UTF-8), empty when it can: the data folder
// itself, its import or import_backup folder, or any folder below it (a period folder).
std::string SharedFolderRefusal(const fs::path& dataFolder, const fs::path& directory);

// 書出し: the categories of the selection whose files already stand in directory (their texts, each
// followed by CR LF); the confirmation names them.
std::string ExistingExportCategories(const fs::path& directory, const SharedSelection& selection, bool twoWeeks);
// 書出し: the selected categories that hold no data, as the empty-data message lists them (each
// followed by CR LF): 科目名称情報 when the subject names hold only their none row, 教科情報 without
// a subject area, 会議情報 without a meeting, 学年・クラス情報 without a grade and a class, 教室情報
// without a room. Empty when every selected category has data (the school's slots always have).
std::string EmptyExportCategories(const SharedSelection& selection);
// Writes the files of each selected category from dataFolder into directory. False at the first
// failure.
[[nodiscard]] bool ExportSharedData(const fs::path& dataFolder, const fs::path& directory,
                                    const SharedSelection& selection, const SharedShape& shape);

// 読込: the lines of the missing-files message for the selected categories whose files are not in
// directory (empty when every category has its files).
std::string MissingImportFiles(const fs::path& directory, const SharedSelection& selection);
// Why the slot parts of the selection in directory do not fit the current shape or the data files'
// layout: the category, "が不正のため、読込みを中止します。" and the reasons; empty when they fit.
std::string ImportMismatch(const fs::path& dataFolder, const fs::path& directory, const SharedSelection& selection,
                           const SharedShape& shape);
// Why the parts of the selection in directory cannot be imported: each part read by its file's own
// loader, as the import would merge it with the data folder's files, in a folder apart from the
// data folder. A part that is empty, holds another file or is not read whole is refused with its
// category: the category, "が不正のため、読込みを中止します。" and the file; a part with a control
// character other than a tab or a CR in a line names the line and the character's code too. Empty when every part is
// read whole. Nothing of the data folder or the tables changes.
std::string ImportPartsRefusal(const fs::path& dataFolder, const fs::path& directory, const SharedSelection& selection,
                               const SharedShape& shape);

enum class ImportResult {
    kDone,
    kBackupFailed,   // "既存のデータのバックアップに失敗しました。"
    kUpdateFailed,   // "既存情報の削除・更新に失敗しました。"
    kExtractFailed,  // "読込ファイルの抽出に失敗しました。"
    kReloadFailed,   // a data file was not read whole after the merge
    kBusy,           // another program holds the data folder's lock: nothing was done
};
struct ImportOutcome {
    ImportResult result = ImportResult::kDone;
    std::string problems;  // kReloadFailed: the file that was not read whole (UTF-8)
    // After a failure: false when the data folder could not be put back from the new backup (a
    // file of it could not be written, or the backup is no longer there); the folder then stays as
    // it stands, and so does the backup when there is one.
    bool restored = true;
    FolderLockHolder holder;  // kBusy: the program that holds the lock
};
// The import, after its confirmations: an import cut short before finished or undone first
// (RecoverCutShortImport, data/store/import_backup.h), a new backup of every file of the data
// folder (import_backup.new), the file actions, the merge of the selected categories of directory
// through the folder import, and the reload of the tables with every load result checked. On any
// failure the data folder is put back from the new backup and the tables are as they were. Only
// when the import has completed does the new backup replace import_backup, which until then holds
// the data folder as it was before the last completed import. Cut short at any step, the import is
// finished or undone at the next start. The folder import holds the parts of the last run,
// completed or not. The data folder's lock is held for the whole run: where another program holds
// it, nothing is done (kBusy).
[[nodiscard]] ImportOutcome RunSharedImport(const fs::path& dataFolder, const fs::path& directory,
                                            const SharedSelection& selection, const SharedShape& shape);
