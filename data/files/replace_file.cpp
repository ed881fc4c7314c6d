#include "data/files/replace_file.h"
#include "data/files/folder_file_changes.h"

bool ReplaceWithTempFile(TextFileWriter& out, const fs::path& tmp, const fs::path& target) {
    if (!out.Close()) {
        RemoveFolderFile(tmp);
        return false;
    }
    // The file holds these bytes already: nothing is written.
    if (FileHoldsSameBytes(tmp, target)) return DropSameBytes(tmp, target);
    // A table's file that another program changed since it was read is refused by the rename; a
    // known file is known afterwards to hold what this program wrote.
    if (!RenameFolderFile(tmp, target)) {
        RemoveFolderFile(tmp);
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

bool WriteWholeFile(const fs::path& target, const fs::path& tmp, std::string_view bytes) {
    TextFileWriter out;
    if (!out.Open(tmp) || !out.WriteRaw(bytes)) {
        out.Discard();
        return false;
    }
    return ReplaceWithTempFile(out, tmp, target);
}
