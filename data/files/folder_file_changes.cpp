#include "data/files/folder_file_changes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "data/files/file_util.h"
#include "data/files/read_files.h"

namespace {
// How many settlings (FolderSettlingScope) run on this thread now.
thread_local int t_settling = 0;
// How many journaled edits (FolderEditScope) run on this thread now.
thread_local int t_editing = 0;
// The safe writer decides through FileHoldsBytes whether a file holds its bytes already.
const bool g_heldBytesTestInstalled = (SetHeldBytesTest(&FileHoldsBytes), true);
}  // namespace

bool FileHoldsBytes(const fs::path& target, std::string_view bytes) {
    if (const auto checked = BytesOfCheck(target)) return checked->regular && checked->bytes == bytes;
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() != fs::file_type::regular) return false;
    if (fs::file_size(target, ec) != bytes.size() || ec) return false;
    std::ifstream in(target, std::ios::binary);
    if (!in) return false;
    char part[8192];
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t n = std::min(sizeof part, bytes.size() - done);
        if (!in.read(part, std::streamsize(n)) || std::memcmp(part, bytes.data() + done, n) != 0) return false;
        done += n;
    }
    return true;
}

bool FileHoldsSameBytes(const fs::path& written, const fs::path& target) {
    std::string bytes;
    if (!ReadWholeFile(written, bytes) || !FileHoldsBytes(target, bytes)) return false;
    if (t_settling == 0 && IsKnownFile(target)) NoteFileWritten(target, bytes);
    return true;
}

bool DropSameBytes(const fs::path& written, const fs::path& target) {
    if (RemoveFolderFile(written)) return true;
    if (!RenameFolderFile(written, target)) return false;
    SyncFolder(target.parent_path());
    return true;
}

FolderSettlingScope::FolderSettlingScope() { ++t_settling; }
FolderSettlingScope::~FolderSettlingScope() { --t_settling; }
FolderEditScope::FolderEditScope() { ++t_editing; }
FolderEditScope::~FolderEditScope() { --t_editing; }

bool RefusedAsChangedElsewhere(const fs::path& file) {
    if (t_settling > 0 || t_editing > 0 || !FileAtPathChangedSinceRead(file)) return false;
    RefusedChangedFiles().push_back(file);
    NoteChangeSeen(file);
    return true;
}

namespace {
// Enters in the record a rename from to to that was made: to holds what from held (moved, the
// bytes of from read before the rename when from is not known itself).
void NoteRenamed(const fs::path& from, const fs::path& to, bool fromKnown, bool toKnown, const std::string& bytes) {
    if (t_settling > 0) {
        NoteFileSettled(from);
        NoteFileSettled(to);
    } else if (fromKnown) NoteFileMoved(from, to);
    else if (toKnown) NoteFileWritten(to, bytes);
}
}  // namespace

namespace {
bool RenameChecked(const fs::path& from, const fs::path& to, bool checkTo) {
    // A holder whose lock another program removed meanwhile is refused first, as such: what changed
    // since it read the folder is that program's work.
    if (!FolderLockStillOwn(to)) return false;
    if (RefusedAsChangedElsewhere(from) || (checkTo && RefusedAsChangedElsewhere(to))) return false;
    const bool fromKnown = t_settling == 0 && IsKnownFile(from), toKnown = t_settling == 0 && IsKnownFile(to);
    std::string bytes;
    if (toKnown && !fromKnown && !ReadWholeFile(from, bytes)) return false;
    if (!RenameFile(from, to)) return false;
    NoteRenamed(from, to, fromKnown, toKnown, bytes);
    return true;
}
}  // namespace

bool RenameFolderFile(const fs::path& from, const fs::path& to) { return RenameChecked(from, to, true); }

bool RenameFolderFileToFreeName(const fs::path& from, const fs::path& to) {
    return RenameChecked(from, to, EntryExists(to));
}

bool RemoveFolderFile(const fs::path& path) {
    if ((EntryExists(path) && !FolderLockStillOwn(path)) || RefusedAsChangedElsewhere(path)) return false;
    if (!RemoveFile(path)) return false;
    if (t_settling > 0) NoteFileSettled(path);
    else NoteFileRemoved(path);
    return true;
}

bool PutFolderFileBack(const fs::path& from, const fs::path& to) {
    const bool fromKnown = t_settling == 0 && IsKnownFile(from), toKnown = t_settling == 0 && IsKnownFile(to);
    std::string bytes;
    const bool read = !toKnown || fromKnown || ReadWholeFile(from, bytes);
    std::error_code ec;
    fs::rename(from, to, ec);
    ForgetFolderListings();
    if (ec) return false;
    // The old file goes back whether or not it could be read first; then only what stands tells.
    if (read) NoteRenamed(from, to, fromKnown, toKnown, bytes);
    else if (t_settling == 0) NoteFileHeld(to);
    return true;
}

void RemoveFolderLeftover(const fs::path& path) {
    std::error_code ec;
    if (fs::remove(path, ec)) {
        if (t_settling > 0) NoteFileSettled(path);
        else NoteFileRemoved(path);
    }
    ForgetFolderListings();
}
