#include "data/files/read_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "data/files/file_util.h"
#include "data/host/message_service.h"
#include "data/state.h"

namespace {
// What is kept of a file's bytes: their count and a 64-bit FNV-1a digest; no file is kept whole.
struct Content {
    bool present = false;
    std::size_t size = 0;
    unsigned long long digest = 0;
    bool operator==(const Content&) const = default;
};

Content ContentOf(std::string_view bytes) {
    unsigned long long h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return {true, bytes.size(), h};
}

// A file's content as it stands; nullopt when it cannot be read although it is there.
std::optional<Content> ContentOnDisk(const fs::path& file) {
    const fs::path path = ResolveExistingPath(file);
    if (!FileExists(path)) return PathHoldsNoFile(path) ? std::nullopt : std::optional<Content>(Content{});
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return std::nullopt;
    return ContentOf(bytes);
}

// One spelling of a file's path for every way the program reaches it.
std::string KeyOf(const fs::path& file) {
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
bool IsTableFile(const fs::path& file) {
    std::string name = file.filename().string();
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name.size() > 7 && name.compare(0, 3, "KLM") == 0 && name.compare(name.size() - 4, 4, ".DAT") == 0;
}

bool (*g_tellFilesChanged)(const std::vector<fs::path>&, const std::string&, bool) = nullptr;

// What the known files that KnownFilesChangedIn last found changed held then, by key.
std::map<std::string, Content>& SeenChanged() {
    static std::map<std::string, Content> seen;
    return seen;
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
            same = FileHoldsBytes(ResolveExistingPath(file), table->bytes);
            if (same) NoteFileLoaded(file, table->bytes);
        }
        if (!same) left.push_back(std::move(file));
    }
    return left;
}

// A fresh state has read no file.
StateResetter resetReadFiles([] { ForgetReadFiles(); });
}  // namespace

void NoteFileLoaded(const fs::path& file, std::string_view bytes) { Known()[KeyOf(file)] = ContentOf(bytes); }

void NoteFileLoadedMissing(const fs::path& file) { Known()[KeyOf(file)] = Content{}; }

bool IsKnownFile(const fs::path& file) { return Known().count(KeyOf(file)) != 0; }

void NoteFileWritten(const fs::path& file, std::string_view bytes) {
    const auto known = Known().find(KeyOf(file));
    if (known != Known().end()) known->second = ContentOf(bytes);
}

void NoteFileRemoved(const fs::path& file) {
    const auto known = Known().find(KeyOf(file));
    if (known != Known().end()) known->second = Content{};
}

void NoteFileWrittenAsItStands(const fs::path& file) {
    const auto known = Known().find(KeyOf(file));
    if (known == Known().end()) return;
    if (const auto now = ContentOnDisk(file)) known->second = *now;
    // A file this program cannot read back is no longer known to hold what it wrote.
    else Known().erase(known);
}

void NoteFileHeld(const fs::path& file) {
    if (const auto now = ContentOnDisk(file)) Known()[KeyOf(file)] = *now;
    else Known().erase(KeyOf(file));
}

bool FileChangedSinceRead(const fs::path& file) {
    const auto known = Known().find(KeyOf(file));
    if (known == Known().end()) return false;
    const auto now = ContentOnDisk(file);
    return !now || !(*now == known->second);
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
    std::vector<fs::path> known;
    for (const auto& [file, content] : Known())
        if (fs::path(file).parent_path().string() == key && IsTableFile(file)) known.emplace_back(file);
    std::vector<fs::path> changed = WithoutChangesHeldHere(FilesChangedSinceRead(known));
    SeenChanged().clear();
    for (const fs::path& file : changed)
        if (const auto now = ContentOnDisk(file)) SeenChanged()[KeyOf(file)] = *now;
    return changed;
}

void WriteOverChangesSeen(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        const auto seen = SeenChanged().find(KeyOf(file));
        if (seen != SeenChanged().end() && IsKnownFile(file)) Known()[seen->first] = seen->second;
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
        if (const auto now = ContentOnDisk(known->first)) {
            known->second = *now;
            ++known;
        } else {
            known = Known().erase(known);
        }
    }
}

void ForgetReadFiles() {
    Known().clear();
    SeenChanged().clear();
    RefusedChangedFiles().clear();
}

std::vector<fs::path>& RefusedChangedFiles() {
    static std::vector<fs::path> refused;
    return refused;
}

std::string ChangedFilesMessage(const std::vector<fs::path>& files) {
    std::string text = "次のファイルは、読み込んだ後に別のプログラムが変更しました。";
    for (const auto& file : files) text.append(1, '\n').append(file.filename().string());
    return text.append("\n保存を中止しました。");
}

bool TellFilesChangedSinceRead(const std::vector<fs::path>& files, const std::string& caption, bool saveOver) {
    if (g_tellFilesChanged) return g_tellFilesChanged(files, caption, saveOver);
    ShowMessage(ChangedFilesMessage(files), caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    return false;
}

void SetFilesChangedTeller(bool (*tell)(const std::vector<fs::path>& files, const std::string& caption, bool saveOver)) {
    g_tellFilesChanged = tell;
}
