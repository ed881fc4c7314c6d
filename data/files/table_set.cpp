/*
 * Lets several table files change together. An open set installs its hold as the program's current
 * one, and the hold's test decides which finished .$$$ files stay waiting. Commit and the
 * destructor both take the hold away first, then the waiting files are committed as one set or
 * removed. Each set puts back the hold it found, so nested sets must close innermost first.
 */
#include "data/files/table_set.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "data/files/file_util.h"
#include "data/files/folder_file_changes.h"
#include "data/files/read_files.h"
#include "data/files/timetable_pair.h"

namespace table_set_files {

std::string UpperName(const fs::path& path) {
    std::string name = path.filename().string();
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The folder as one spelling: "school/" and "school" alike.
fs::path FolderSpelling(const fs::path& folder) {
    fs::path normal = folder.lexically_normal();
    // A trailing separator leaves an empty last element, so parent_path drops just the separator;
    // a root stays whole.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

// True when dat is a table of the set in folder, written to the temporary file the set commits.
bool IsSetTable(const fs::path& folder, const fs::path& dat, const fs::path& tmp) {
    if (FolderSpelling(dat.parent_path()) != FolderSpelling(folder)) return false;
    const std::string name = UpperName(dat);
    const auto& names = TableSetFileNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    // Cutting four characters assumes a three-letter extension: KLMTEAB0.DAT pairs with
    // KLMTEAB0.$$$.
    return tmp.parent_path() == dat.parent_path() && UpperName(tmp) == name.substr(0, name.size() - 4) + ".$$$";
}

}  // namespace table_set_files

TableSetSave::TableSetSave(const fs::path& folder) : folder_(folder) {
    settled_ = RecoverTableSetSave(folder) != TableSetRecovery::kFailed;
    // The test captures this, and the next line publishes the address of hold_, so the object must
    // stay in place until Close.
    hold_.holds = [this](const fs::path& dat, const fs::path& tmp) { return table_set_files::IsSetTable(folder_, dat, tmp); };
    outer_ = std::exchange(OpenTableCommitHold(), &hold_);
    open_ = true;
}

TableSetSave::~TableSetSave() {
    if (!open_) return;
    Close();
    if (!hold_.held.empty()) Discard();
}

void TableSetSave::Discard() {
    if (settled_) DiscardFileSetTemps(folder_, FileSetKind::kTables, {});
    else
        for (const fs::path& temp : hold_.temps) static_cast<void>(RemoveFolderFile(temp));
}

void TableSetSave::Close() {
    OpenTableCommitHold() = outer_;
    open_ = false;
}

int TableSetSave::Commit() {
    if (!open_) return 2;
    // Closing first means a second Commit returns 2 and the destructor leaves the files alone.
    Close();
    if (hold_.held.empty()) return 0;
    if (!settled_ || CommitFileSet(folder_, FileSetKind::kTables, {}) != 0) {
        Discard();
        return 2;
    }
    // What this program knows of each table is what the commit's renames moved (the one writer).
    for (const auto& then : std::exchange(hold_.afterCommit, {})) then();
    return 0;
}

bool TableSetSaveLeftBeside(const fs::path& datPath) {
    const auto& names = TableSetFileNames();
    return std::find(names.begin(), names.end(), table_set_files::UpperName(datPath)) != names.end() &&
           TableSetSaveStanding(datPath.parent_path());
}
