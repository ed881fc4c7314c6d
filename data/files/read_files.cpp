#include "data/files/read_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/host/message_service.h"
#include "data/state.h"

namespace {
// What is kept of a file's bytes: their count and a 64-bit digest; no file is kept whole.
using Content = KnownContent;

// The digest takes eight bytes at a step: each step is one-to-one in the digest so far and in the
// word taken, so that two files of one size that differ in a single word never share a digest.
Content ContentOf(std::string_view bytes) {
    unsigned long long h = 14695981039346656037ull ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; at < bytes.size(); ++at) {
        h ^= static_cast<unsigned char>(bytes[at]);
        h *= 1099511628211ull;
    }
    return {true, bytes.size(), h};
}

// One spelling of a file's path for every way the program reaches it.
std::string KeyOf(const fs::path& file);

// The bytes that a check (FileChangedSinceRead) read of a file under a hold of its folder's lock,
// by the file's key: while that hold lasts no other program changes the file, so that the save that
// follows compares its bytes and notes what it wrote without reading the file again. Every note of
// this program's own change of a file drops what was kept of it; the last hold's end drops all.
struct Checked {
    std::uint64_t hold = 0;
    bool regular = false;  // a regular file (not a link) stood there
    std::string bytes;
    Content content;
};
std::map<std::string, Checked>& CheckedFiles() {
    static std::map<std::string, Checked> checked;
    return checked;
}
bool g_checkedDropWaits = false;

void KeepChecked(const std::string& key, std::uint64_t hold, bool regular, std::string bytes, const Content& content) {
    if (!g_checkedDropWaits) {
        g_checkedDropWaits = true;
        WhenFolderLockGoes([] {
            CheckedFiles().clear();
            g_checkedDropWaits = false;
        });
    }
    CheckedFiles()[key] = Checked{hold, regular, std::move(bytes), content};
}

void DropChecked(const std::string& key) { CheckedFiles().erase(key); }

// A file's content as it stands; nullopt when it cannot be read although it is there. Read under
// hold (a hold of the folder's lock, 0 when none), its bytes are kept for the rest of the hold (or
// taken from what was). key is KeyOf(file).
std::optional<Content> ContentOnDisk(const fs::path& file, const std::string& key, std::uint64_t hold) {
    if (hold != 0) {
        const auto kept = CheckedFiles().find(key);
        if (kept != CheckedFiles().end() && kept->second.hold == hold) return kept->second.content;
    }
    const fs::path path = ResolveExistingPath(file);
    if (!FileExists(path)) {
        if (PathHoldsNoFile(path)) return std::nullopt;
        if (hold != 0) KeepChecked(key, hold, false, {}, Content{});
        return Content{};
    }
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return std::nullopt;
    const Content content = ContentOf(bytes);
    if (hold != 0) {
        std::error_code ec;
        // A link's bytes say what it names; only a regular file's are compared with a save's.
        if (fs::symlink_status(path, ec).type() == fs::file_type::regular) KeepChecked(key, hold, true, std::move(bytes), content);
    }
    return content;
}

std::optional<Content> ContentOnDisk(const fs::path& file) {
    return ContentOnDisk(file, KeyOf(file), FolderLockHoldSerial(file.parent_path()));
}

std::string KeyOf(const fs::path& file) {
    // A whole path without "." or ".." steps or doubled separators is its own key.
    const std::string& native = file.native();
    if (file.is_absolute() && native.find("/.") == std::string::npos && native.find("//") == std::string::npos)
        return native;
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = file;
    return absolute.lexically_normal().string();
}

std::map<std::string, Content>& Known() {
    static std::map<std::string, Content> known;
    return known;
}

// A table's file (KLM....DAT, in any case), not a timetable's, a plan-and-actual file (tangen.dat,
// whose save another window's unrelated table save need not wait for) or another file of the user's.
bool IsTableFile(std::string_view key) {
    const std::size_t slash = key.rfind('/');
    std::string name(slash == std::string_view::npos ? key : key.substr(slash + 1));
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name.size() > 7 && name.compare(0, 3, "KLM") == 0 && name.compare(name.size() - 4, 4, ".DAT") == 0;
}

bool (*g_tellFilesChanged)(const std::vector<fs::path>&, const std::string&, KeepWorkWay, const std::string&) = nullptr;
int g_dataFolderReadsAgain = 0;

// What the known files that KnownFilesChangedIn last found changed held then, by key.
std::map<std::string, Content>& SeenChanged() {
    static std::map<std::string, Content> seen;
    return seen;
}

// The user's word to save over a change, taken up by the save that asked, by key: what the file held
// when the box named it, for the hold it was taken up under (SaveOverUnderThisHold).
struct SavedOver {
    std::uint64_t hold = 0;
    Content content;
};
std::map<std::string, SavedOver>& SavedOverFiles() {
    static std::map<std::string, SavedOver> saved;
    return saved;
}
bool g_savedOverDropWaits = false;

// True when the file of key holds now what the word taken up under this very hold said it held.
bool SavedOverUnderHold(const std::string& key, const Content& now, std::uint64_t hold) {
    const auto word = SavedOverFiles().find(key);
    return hold != 0 && word != SavedOverFiles().end() && word->second.hold == hold && word->second.content == now;
}

std::vector<HeldTable> (*g_heldTablesLook)() = nullptr;

// Those of changed whose file holds what this program holds of its table, or whose table this
// program holds none of, are known from now on as they stand, and left out.
std::vector<fs::path> WithoutChangesHeldHere(std::vector<fs::path> changed) {
    if (changed.empty() || !g_heldTablesLook) return changed;
    const std::vector<HeldTable> held = g_heldTablesLook();
    std::vector<fs::path> left;
    for (fs::path& file : changed) {
        const auto table = std::find_if(held.begin(), held.end(),
                                        [&](const HeldTable& t) { return KeyOf(t.file) == KeyOf(file); });
        bool same = false;
        if (table != held.end() && !table->held) {
            NoteFileHeld(file);
            same = true;
        } else if (table != held.end()) {
            // Only a regular file holds them: a link is never followed.
            const fs::path path = ResolveExistingPath(file);
            std::error_code ec;
            std::string bytes;
            same = fs::symlink_status(path, ec).type() == fs::file_type::regular && ReadWholeFile(path, bytes) &&
                   bytes == table->bytes;
            if (same) NoteFileLoaded(file, table->bytes);
        }
        if (!same) left.push_back(std::move(file));
    }
    return left;
}

// A fresh state has read no file.
StateResetter resetReadFiles([] { ForgetReadFiles(); });
}  // namespace

void NoteFileLoaded(const fs::path& file, std::string_view bytes) {
    const std::string key = KeyOf(file);
    DropChecked(key);
    Known()[key] = ContentOf(bytes);
}

void NoteFileLoadedMissing(const fs::path& file) {
    const std::string key = KeyOf(file);
    DropChecked(key);
    Known()[key] = Content{};
}

bool IsKnownFile(const fs::path& file) { return Known().count(KeyOf(file)) != 0; }

bool IsKnownMissing(const fs::path& file) {
    const auto known = Known().find(KeyOf(file));
    return known != Known().end() && !known->second.present;
}

void NoteFileWritten(const fs::path& file, std::string_view bytes) {
    const std::string key = KeyOf(file);
    DropChecked(key);
    const auto known = Known().find(key);
    if (known != Known().end()) known->second = ContentOf(bytes);
}

void NoteFileRemoved(const fs::path& file) {
    const std::string key = KeyOf(file);
    DropChecked(key);
    const auto known = Known().find(key);
    if (known != Known().end()) known->second = Content{};
}

void NoteFileMoved(const fs::path& from, const fs::path& to) {
    const std::string fromKey = KeyOf(from), toKey = KeyOf(to);
    DropChecked(fromKey);
    DropChecked(toKey);
    const auto source = Known().find(fromKey);
    const auto target = Known().find(toKey);
    if (target != Known().end() && source != Known().end()) target->second = source->second;
    else if (target != Known().end()) Known().erase(target);
    if (source != Known().end()) source->second = Content{};
}

void NoteFileSettled(const fs::path& file) { DropChecked(KeyOf(file)); }

void NoteFileHeld(const fs::path& file) {
    const std::string key = KeyOf(file);
    DropChecked(key);
    if (const auto now = ContentOnDisk(file)) Known()[key] = *now;
    else Known().erase(key);
}

std::optional<CheckedBytes> BytesOfCheck(const fs::path& file) {
    const auto kept = CheckedFiles().find(KeyOf(file));
    if (kept == CheckedFiles().end() || kept->second.hold == 0 || kept->second.hold != FolderLockHoldSerial(file.parent_path()))
        return std::nullopt;
    return CheckedBytes{kept->second.regular, kept->second.bytes};
}

bool FileChangedSinceRead(const fs::path& file) {
    const std::string key = KeyOf(file);
    const auto known = Known().find(key);
    if (known == Known().end()) return false;
    const std::uint64_t hold = FolderLockHoldSerial(file.parent_path());
    const auto now = ContentOnDisk(file, key, hold);
    return !now || (!(*now == known->second) && !SavedOverUnderHold(key, *now, hold));
}

bool FileAtPathChangedSinceRead(const fs::path& file) {
    const std::string key = KeyOf(file);
    const auto known = Known().find(key);
    if (known == Known().end()) return false;
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(file, ec).type();
    if (type == fs::file_type::not_found) return known->second.present;
    std::string bytes;
    if (type != fs::file_type::regular || !ReadWholeFile(file, bytes)) return true;
    const Content now = ContentOf(bytes);
    return !(now == known->second) && !SavedOverUnderHold(key, now, FolderLockHoldSerial(file.parent_path()));
}

std::vector<fs::path> FilesChangedSinceRead(const std::vector<fs::path>& files) {
    std::vector<fs::path> changed;
    for (const auto& file : files)
        if (FileChangedSinceRead(file)) changed.push_back(file);
    return changed;
}

std::vector<fs::path> KnownFilesChangedIn(const fs::path& folder) {
    fs::path folderKey = KeyOf(folder);
    if (!folderKey.has_filename()) folderKey = folderKey.parent_path();
    const std::string key = folderKey.string();
    // The folder's hold is looked up once for all its tables.
    const std::uint64_t hold = FolderLockHoldSerial(folder);
    std::vector<fs::path> changed;
    for (const auto& [file, content] : Known()) {
        if (file.size() <= key.size() || file.compare(0, key.size(), key) != 0 || file[key.size()] != '/' ||
            file.find('/', key.size() + 1) != std::string::npos || !IsTableFile(file))
            continue;
        const auto now = ContentOnDisk(file, file, hold);
        if (!now || (!(*now == content) && !SavedOverUnderHold(file, *now, hold))) changed.emplace_back(file);
    }
    changed = WithoutChangesHeldHere(std::move(changed));
    SeenChanged().clear();
    for (const fs::path& file : changed)
        if (const auto now = ContentOnDisk(file, KeyOf(file), hold)) SeenChanged()[KeyOf(file)] = *now;
    return changed;
}

SaveOverWord ChangesSeen(const std::vector<fs::path>& files) {
    SaveOverWord word;
    for (const fs::path& file : files) {
        const auto seen = SeenChanged().find(KeyOf(file));
        if (seen != SeenChanged().end()) word.seen.emplace_back(seen->first, seen->second);
    }
    return word;
}

void NoteChangeSeen(const fs::path& file) {
    const std::string key = KeyOf(file);
    if (const auto now = ContentOnDisk(file, key, FolderLockHoldSerial(file.parent_path()))) SeenChanged()[key] = *now;
}

void SaveOverUnderThisHold(const SaveOverWord& word, const fs::path& folder) {
    if (!word.given || word.seen.empty()) return;
    const std::uint64_t hold = FolderLockHoldSerial(folder);
    if (hold == 0) return;
    for (const auto& [key, content] : word.seen) SavedOverFiles()[key] = SavedOver{hold, content};
    if (!g_savedOverDropWaits) {
        g_savedOverDropWaits = true;
        WhenFolderLockGoes([] {
            SavedOverFiles().clear();
            g_savedOverDropWaits = false;
        });
    }
}

void SetHeldTablesLook(std::vector<HeldTable> (*look)()) { g_heldTablesLook = look; }

void NoteFilesAsTheyStand(const fs::path& folder) {
    fs::path folderKey = KeyOf(folder);
    if (!folderKey.has_filename()) folderKey = folderKey.parent_path();
    for (auto known = Known().begin(); known != Known().end();) {
        if (fs::path(known->first).parent_path() != folderKey) {
            ++known;
            continue;
        }
        // A file this program cannot read is no longer known to hold anything.
        DropChecked(known->first);
        if (const auto now = ContentOnDisk(known->first, known->first, 0)) {
            known->second = *now;
            ++known;
        } else {
            known = Known().erase(known);
        }
    }
}

void NoteFolderMoved(const fs::path& from, const fs::path& to) {
    const auto keyOfFolder = [](const fs::path& folder) {
        fs::path key = KeyOf(folder);
        return key.has_filename() ? key : key.parent_path();
    };
    const fs::path fromKey = keyOfFolder(from), toKey = keyOfFolder(to);
    std::vector<std::pair<std::string, Content>> moved;
    for (auto known = Known().begin(); known != Known().end();) {
        const fs::path file(known->first);
        const bool inFrom = file.parent_path() == fromKey, inTo = file.parent_path() == toKey;
        if (!inFrom && !inTo) {
            ++known;
            continue;
        }
        DropChecked(known->first);
        // What was known of a folder that stood at to before is of no file there now.
        if (inFrom) moved.emplace_back((toKey / file.filename()).string(), known->second);
        known = Known().erase(known);
    }
    for (auto& [key, content] : moved) {
        DropChecked(key);
        Known()[key] = content;
    }
}

KnownFilesKept::KnownFilesKept(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        std::string key = KeyOf(file);
        const auto known = Known().find(key);
        entries_.emplace_back(std::move(key), known == Known().end() ? std::nullopt : std::optional<Content>(known->second));
    }
}

void KnownFilesKept::PutBack() const {
    for (const auto& [key, content] : entries_) {
        DropChecked(key);
        if (content) Known()[key] = *content;
        else Known().erase(key);
    }
}

void KnownFilesKept::PutBack(const std::vector<fs::path>& files) const {
    for (const fs::path& file : files) {
        const std::string key = KeyOf(file);
        const auto kept = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
        if (kept == entries_.end()) continue;
        DropChecked(key);
        if (kept->second) Known()[key] = *kept->second;
        else Known().erase(key);
    }
}

void ForgetReadFiles() {
    Known().clear();
    SeenChanged().clear();
    SavedOverFiles().clear();
    CheckedFiles().clear();
    RefusedChangedFiles().clear();
}

std::vector<fs::path>& RefusedChangedFiles() {
    static std::vector<fs::path> refused;
    return refused;
}

std::string ChangedFilesMessage(const std::vector<fs::path>& files) {
    std::string text = "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。";
    for (const auto& file : files) text.append(1, '\n').append(file.filename().string());
    return text.append("\n保存を中止しました。");
}

bool TellFilesChangedSinceRead(const std::vector<fs::path>& files, const std::string& caption, KeepWorkWay way,
                               const std::string& records) {
    if (g_tellFilesChanged) return g_tellFilesChanged(files, caption, way, records);
    ShowMessage(ChangedFilesMessage(files), caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return false;
}

int DataFolderReadsAgain() { return g_dataFolderReadsAgain; }
void NoteDataFolderReadAgain() { ++g_dataFolderReadsAgain; }

void SetFilesChangedTeller(bool (*tell)(const std::vector<fs::path>& files, const std::string& caption, KeepWorkWay way,
                                        const std::string& records)) {
    g_tellFilesChanged = tell;
}
