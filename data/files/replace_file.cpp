#include "data/files/replace_file.h"

#include "data/files/read_files.h"

bool ReplaceWithTempFile(TextFileWriter& out, const fs::path& tmp, const fs::path& target) {
    if (!out.Close()) {
        RemoveFile(tmp);
        return false;
    }
    // A known file is known to hold what this program wrote: the bytes of its own temporary file.
    std::string written;
    const bool known = IsKnownFile(target);
    if (known && !ReadWholeFile(tmp, written)) {
        RemoveFile(tmp);
        return false;
    }
    // The file holds these bytes already: nothing is written.
    if (FileHoldsSameBytes(tmp, target)) {
        if (!DropSameBytes(tmp, target)) return false;
        if (known) NoteFileWritten(target, written);
        return true;
    }
    // A table's file that another program changed since it was read is not written over.
    if (FileChangedSinceRead(target)) {
        RefusedChangedFiles().push_back(target);
        RemoveFile(tmp);
        return false;
    }
    if (!RenameFile(tmp, target)) {
        RemoveFile(tmp);
        return false;
    }
    SyncFolder(target.parent_path());
    if (known) NoteFileWritten(target, written);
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
