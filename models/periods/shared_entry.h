#pragma once
// Shared entry (分担作成): categories of the basic data written from the data folder into a folder as
// exchange files (書出し), and such files read back into the data folder (読込), replacing those
// categories and keeping the others. An import starts a new stage: after a full backup of the data
// folder (import_backup) it deletes the pieces, lessons, teachers, special subjects, timetables and
// plan data, merges the parts in the folder import and rebuilds the data files from them.
//
// Every file here is copied line by line as bytes, whole lines whatever their length, and written
// through the safe writer. A failed import puts the data folder back from its backup.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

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
inline constexpr char kImportBackupFolderName[] = "import_backup";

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
// itself, its import or import_backup folder.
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
// Copies every file of dataFolder into a fresh backup folder that then replaces import_backup (and
// makes the folder import). False when it could not be made; import_backup is then as it was.
[[nodiscard]] bool BackUpForImport(const fs::path& dataFolder);

enum class ImportResult {
    kDone,
    kUpdateFailed,   // "既存情報の削除・更新に失敗しました。"
    kExtractFailed,  // "読込ファイルの抽出に失敗しました。"
};
// Applies the file actions and merges the selected categories of directory, after BackUpForImport.
// On a failure the data folder is put back from import_backup.
[[nodiscard]] ImportResult ImportSharedData(const fs::path& dataFolder, const fs::path& directory,
                                            const SharedSelection& selection, const SharedShape& shape);
// Reloads the tables from the data folder after an import (week shape, files 2-16 and, at the
// senior-high level, 17-20, piece kinds, fixed names, the plan lists).
void ReloadAfterImport(const fs::path& dataFolder);
