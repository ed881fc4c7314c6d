#include "data/files/file_names.h"

#include <algorithm>
#include <system_error>

#include "data/files/file_util.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/sjis_text.h"

namespace {
// Set once at the program's start, before any file is named; not part of the resettable state.
FileNameCodec g_codec;

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}
}  // namespace

void SetFileNameCodec(const FileNameCodec& codec) {
    g_codec = codec.toDisk && codec.fromDisk ? codec : FileNameCodec{};
}

std::string DiskFileName(const std::string& name) {
    std::string disk;
    if (g_codec.toDisk && g_codec.toDisk(name, disk)) return disk;
    return name;
}

std::string NameOfDiskFile(const std::string& diskName) {
    std::string name;
    if (g_codec.fromDisk && g_codec.fromDisk(diskName, name)) return name;
    return diskName;
}

fs::path FindUserFile(const fs::path& folder, const std::string& name) {
    const std::string disk = DiskFileName(name);
    const fs::path current = ResolveExistingPath(folder, disk);
    if (disk == name || Exists(current)) return current;
    const fs::path legacy = ResolveExistingPath(folder, name);
    return Exists(legacy) ? legacy : current;
}

void RenameLegacyUserFiles(const fs::path& folder, const std::string& baseName,
                           std::initializer_list<const char*> extensions) {
    for (const char* ext : extensions) {
        const std::string name = baseName + ext;
        const std::string disk = DiskFileName(name);
        if (disk == name || Exists(ResolveExistingPath(folder, disk))) continue;
        const fs::path legacy = ResolveExistingPath(folder, name);
        // A file that cannot be renamed stays found under its old name; the save then writes the
        // new name beside it.
        if (Exists(legacy) && RenameFile(legacy, folder / disk)) SyncFolder(folder);
    }
}

FileNameProblem CheckUserFileName(const std::string& baseName) {
    if (baseName.empty()) return FILE_NAME_EMPTY;
    if (baseName == "." || baseName == "..") return FILE_NAME_LEAVES_FOLDER;
    FileNameProblem problem = FILE_NAME_OK;
    for (std::size_t i = 0; i < baseName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(baseName[i]);
        if (IsSjisLeadByte(c)) {
            // The second byte of a double-byte character may be any value, '\' included.
            if (i + 1 >= baseName.size()) problem = FILE_NAME_BAD_CHARACTER;
            ++i;
            continue;
        }
        // A separator says more about the name than any other fault.
        if (c == '/' || c == '\\' || c == ':') return FILE_NAME_LEAVES_FOLDER;
        if (c < 0x20 || c == 0x7F) problem = FILE_NAME_BAD_CHARACTER;
    }
    if (problem != FILE_NAME_OK) return problem;
    const int longest = int(std::max(baseName.size(), DiskFileName(baseName).size()));
    if (longest > kUserFileNameMaxDiskBytes) return FILE_NAME_TOO_LONG;
    return FILE_NAME_OK;
}

bool AcceptUserFileName(const std::string& baseName) {
    const FileNameProblem problem = CheckUserFileName(baseName);
    if (problem == FILE_NAME_OK) return true;
    ShowMessage(FileNameProblemText(problem), LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
}

const char* FileNameProblemText(FileNameProblem problem) {
    switch (problem) {
    case FILE_NAME_OK: return "";
    case FILE_NAME_EMPTY: return AppMessageText(kMsgNoName);
    case FILE_NAME_TOO_LONG: return AppMessageText(kMsgNameTooLong);
    case FILE_NAME_LEAVES_FOLDER: return "ファイル名にフォルダの区切り（\\ / :）や\"..\"は使えません。";
    case FILE_NAME_BAD_CHARACTER: return "ファイル名に使えない文字が入っています。";
    }
    return "";
}
