#include "data/files/file_util.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <system_error>
#if defined(_WIN32)
#include <io.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
FileFaults g_faults;

char SmallLetter(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// True when the two names differ at most in the case of their ASCII letters.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (SmallLetter(a[i]) != SmallLetter(b[i])) return false;
    return true;
}

// What stands under a name of a folder, as far as a listing tells it.
enum class EntryKind : unsigned char {
    Unknown,  // the file system did not say: asked of the entry itself when it matters
    File,     // a regular file (not a link)
    Folder,
    Other,    // a link, a device, ...
    Missing,  // nothing stands there
};

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

// The entries of a folder in the order in which it lists them.
using FolderEntries = std::vector<FolderEntry>;

EntryKind KindOf(const fs::path& path) {
    std::error_code ec;
    switch (fs::symlink_status(path, ec).type()) {
    case fs::file_type::regular: return EntryKind::File;
    case fs::file_type::directory: return EntryKind::Folder;
    case fs::file_type::not_found: return EntryKind::Missing;
    case fs::file_type::none: return EntryKind::Unknown;
    default: return EntryKind::Other;
    }
}

FolderEntries ListFolder(const fs::path& where) {
    FolderEntries entries;
#if defined(_WIN32)
    std::error_code ec;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back({it->path().filename().string(), KindOf(it->path())});
#else
    // The entries' names as the system gives them, without a path made for each: a folder of
    // thousands of timetables is read in a fraction of what directory_iterator takes.
    if (DIR* dir = ::opendir(where.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            EntryKind kind = EntryKind::Other;
            switch (entry->d_type) {
            case DT_REG: kind = EntryKind::File; break;
            case DT_DIR: kind = EntryKind::Folder; break;
            case DT_UNKNOWN: kind = EntryKind::Unknown; break;
            default: break;
            }
            entries.push_back({name, kind});
        }
        ::closedir(dir);
    }
#endif
    return entries;
}

// A folder as the system knows it, whatever path names it: a folder renamed keeps its entries, and
// a path through a link, or spelled another way, finds what was listed through another.
#if defined(_WIN32)
using FolderKey = fs::path::string_type;
bool KeyOfFolder(const fs::path& folder, FolderKey& key) {
    std::error_code ec;
    const fs::path whole = fs::absolute(folder, ec);
    if (ec || !fs::is_directory(whole, ec)) return false;
    key = whole.lexically_normal().native();
    return true;
}
#else
using FolderKey = std::pair<std::uintmax_t, std::uintmax_t>;
bool KeyOfFolder(const fs::path& folder, FolderKey& key) {
    struct stat status {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    key = {std::uintmax_t(status.st_dev), std::uintmax_t(status.st_ino)};
    return true;
}
#endif

// The folders listed while a FolderListingScope lives, and not paused.
struct FolderListings {
    int scopes = 0;
    int pauses = 0;
    std::map<FolderKey, FolderEntries> folders;
    bool Keeping() const { return scopes > 0 && pauses == 0; }
};
FolderListings g_listings;

// The entries of a folder: those kept in a scope (listed now when not yet), else listed now into
// now.
const FolderEntries& EntriesOf(const fs::path& where, FolderEntries& now) {
    FolderKey key;
    if (!g_listings.Keeping() || !KeyOfFolder(where, key)) {
        now = ListFolder(where);
        return now;
    }
    auto listed = g_listings.folders.find(key);
    if (listed == g_listings.folders.end()) listed = g_listings.folders.emplace(key, ListFolder(where)).first;
    return listed->second;
}

// The entry of the folder whose name differs from name only in case; empty when there is none.
std::string FindIgnoringCase(const fs::path& where, const std::string& name) {
    FolderEntries now;
    // The first entry the folder lists wins.
    for (const FolderEntry& entry : EntriesOf(where, now))
        if (SameIgnoringCase(entry.name, name)) return entry.name;
    return {};
}

// After the program changed (or tried to change) what stands at path: what a scope keeps of its
// folder says what the disk says of that one name, so that the next look-up sees it without
// listing the folder again.
void Relook(const fs::path& path) {
    if (g_listings.folders.empty()) return;
    const std::string name = path.filename().string();
    FolderKey key;
    if (name.empty() || name == "." || name == ".." || !KeyOfFolder(path.parent_path(), key)) {
        // No folder to bring in line: nothing kept is trusted.
        g_listings.folders.clear();
        return;
    }
    const auto listed = g_listings.folders.find(key);
    if (listed == g_listings.folders.end()) return;
    FolderEntries& entries = listed->second;
    const auto same = std::find_if(entries.begin(), entries.end(), [&](const FolderEntry& e) { return e.name == name; });
    const EntryKind kind = KindOf(path);
    if (kind == EntryKind::Unknown) {
        // The entry cannot be asked: the folder is read again when it is looked in.
        g_listings.folders.erase(listed);
        return;
    }
    if (kind == EntryKind::Missing) {
        if (same != entries.end()) entries.erase(same);
        return;
    }
    if (same != entries.end()) {
        same->kind = kind;
        return;
    }
    // A new name beside one of the same letters in another case: which of them a look-up finds is
    // the order of the folder's own listing, read again.
    if (std::any_of(entries.begin(), entries.end(), [&](const FolderEntry& e) { return SameIgnoringCase(e.name, name); })) {
        g_listings.folders.erase(listed);
        return;
    }
    entries.push_back({name, kind});
}
}  // namespace

FolderListingScope::FolderListingScope() { ++g_listings.scopes; }

FolderListingScope::~FolderListingScope() {
    if (--g_listings.scopes == 0) g_listings.folders.clear();
}

FolderListingPause::FolderListingPause() {
    ++g_listings.pauses;
    g_listings.folders.clear();
}

FolderListingPause::~FolderListingPause() { --g_listings.pauses; }

void ForgetFolderListings() { g_listings.folders.clear(); }

std::vector<std::string> FolderEntryNames(const fs::path& folder) {
    FolderEntries now;
    const FolderEntries& entries = EntriesOf(folder, now);
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const FolderEntry& entry : entries) names.push_back(entry.name);
    return names;
}

FileFaults& TestFileFaults() { return g_faults; }

bool TakeFault(int& counter) {
    if (counter < 0) return false;
    if (counter == 0) {
        counter = -1;
        return true;
    }
    --counter;
    return false;
}

namespace {
// One step that changes the disk: counted, and failed when the test's step counter says so.
bool StepFails() {
    if (g_faults.beforeStep) g_faults.beforeStep(g_faults.steps);
    ++g_faults.steps;
    return TakeFault(g_faults.failStep);
}
}  // namespace

fs::path ResolveExistingPath(const fs::path& folder, const std::string& name) {
    fs::path exact = folder.empty() ? fs::path(name) : folder / name;
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    const std::string entry = FindIgnoringCase(folder.empty() ? fs::path(".") : folder, name);
    if (entry.empty()) return exact;
    return folder.empty() ? fs::path(entry) : folder / entry;
}

fs::path ResolveExistingPath(const fs::path& path) {
    return ResolveExistingPath(path.parent_path(), path.filename().string());
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool EntryExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WholePath(const fs::path& path) {
    std::error_code ec;
    fs::path whole = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) whole = fs::absolute(path, ec).lexically_normal();
    while (whole.has_relative_path() && whole.filename().empty()) whole = whole.parent_path();
    return whole;
}

bool IsWithinFolder(const fs::path& wholePath, const fs::path& wholeFolder) {
    if (wholeFolder.empty()) return false;
    const auto [f, p] = std::mismatch(wholeFolder.begin(), wholeFolder.end(), wholePath.begin(), wholePath.end());
    return f == wholeFolder.end();
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    return WholePath(a) == WholePath(b);
}

std::vector<fs::path> RegularFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    FolderEntries now;
    for (const FolderEntry& entry : EntriesOf(folder, now)) {
        const fs::path path = folder / entry.name;
        if (entry.kind == EntryKind::File || (entry.kind == EntryKind::Unknown && KindOf(path) == EntryKind::File))
            files.push_back(path);
    }
    return files;
}

bool PathHoldsNoFile(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) && !fs::is_regular_file(path, ec);
}

bool RemoveFile(const fs::path& path) {
    if (StepFails()) return false;
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    Relook(path);
    return removed;
}

bool MakeFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(folder, ec))) return true;
    if (StepFails()) return false;
    const bool made = fs::create_directory(folder, ec) && !ec;
    Relook(folder);
    return made;
}

bool CopyFileAside(const fs::path& from, const fs::path& to) {
    if (StepFails()) return false;
    std::error_code ec;
    fs::remove(to, ec);
    ec.clear();
    fs::create_hard_link(from, to, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    }
    Relook(to);
    return !ec;
}

bool RemoveFolderTree(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (!fs::exists(status)) return true;
    if (fs::is_directory(status)) {
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
        if (ec) return false;
        for (const fs::path& entry : entries) {
            std::error_code e;
            if (fs::is_directory(fs::symlink_status(entry, e)) ? !RemoveFolderTree(entry) : !RemoveFile(entry))
                return false;
        }
    }
    if (StepFails()) return false;
    const bool removed = fs::remove(folder, ec) && !ec;
    // What was kept of the folder and of those below it goes with them.
    ForgetFolderListings();
    return removed;
}

bool DiscardFolder(const fs::path& folder, const fs::path& spent) {
    if (!EntryExists(folder)) return true;
    if (!RemoveFolderTree(spent) || !RenameFile(folder, spent)) return false;
    SyncFolder(spent.parent_path());
    static_cast<void>(RemoveFolderTree(spent));
    return true;
}

fs::path MakeTemporaryFolder(const std::string& prefix) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
#if defined(_WIN32)
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = base / (prefix + "-" + std::to_string(tick) + "-" + std::to_string(attempt));
        if (fs::create_directory(folder, ec) && !ec) {
            Relook(folder);
            return folder;
        }
    }
    return {};
#else
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    Relook(pattern);
    return pattern;
#endif
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (StepFails() || TakeFault(g_faults.failRename)) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    // A folder keeps its entries under its new name, but it may have replaced another one.
    if (KindOf(to) == EntryKind::Folder) {
        ForgetFolderListings();
    } else {
        Relook(from);
        Relook(to);
    }
    return !ec;
}

TextFileWriter::~TextFileWriter() {
    if (file_) std::fclose(file_);
}

bool TextFileWriter::Open(const fs::path& path) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    failed_ = false;
    path_.clear();
    if (StepFails() || TakeFault(g_faults.failCreate)) return false;
#if defined(_WIN32)
    RemoveFile(path);
    file_ = std::fopen(path.string().c_str(), "wbx");
#else
    // A stale temporary file, or a link planted under its name, goes; the new file is created
    // exclusively, so nothing under that name is ever followed or truncated.
    const bool cleared = ::unlink(path.c_str()) == 0 || errno == ENOENT;
    const int fd = cleared ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666) : -1;
    if (fd >= 0) {
        file_ = ::fdopen(fd, "wb");
        if (!file_) {
            ::close(fd);
            ::unlink(path.c_str());
        }
    }
#endif
    Relook(path);
    if (file_) path_ = path;
    return file_ != nullptr;
}



bool TextFileWriter::WriteRaw(std::string_view bytes) {
    if (!file_ || failed_) return false;
    if (TakeFault(g_faults.failWriteLine) ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())) {
        failed_ = true;
        return false;
    }
    return true;
}

bool TextFileWriter::WriteLine(std::string_view bytes) {
    if (!WriteRaw(bytes)) return false;
    if (std::fwrite("\r\n", 1, 2, file_) != 2) {
        failed_ = true;
        return false;
    }
    return true;
}

bool TextFileWriter::Close() {
    if (!file_) return false;
    bool ok = !failed_ && std::fflush(file_) == 0;
#if defined(_WIN32)
    if (ok) ok = _commit(_fileno(file_)) == 0;
#else
    if (ok) ok = fsync(fileno(file_)) == 0;
#endif
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    if (StepFails() || TakeFault(g_faults.failClose)) ok = false;
    return ok;
}

void TextFileWriter::Discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!path_.empty()) RemoveFile(path_);
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) return false;
    bytes.assign(std::size_t(size), '\0');
    if (size && !in.read(bytes.data(), std::streamsize(size))) return false;
    return true;
}

bool FileHoldsSameBytes(const fs::path& written, const fs::path& target) {
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() != fs::file_type::regular) return false;
    const auto size = fs::file_size(target, ec);
    if (ec || fs::file_size(written, ec) != size || ec) return false;
    std::ifstream a(written, std::ios::binary), b(target, std::ios::binary);
    if (!a || !b) return false;
    char left[8192], right[8192];
    for (std::uintmax_t done = 0; done < size;) {
        const auto part = std::streamsize(std::min<std::uintmax_t>(sizeof left, size - done));
        if (!a.read(left, part) || !b.read(right, part) || std::memcmp(left, right, std::size_t(part)) != 0) return false;
        done += std::uintmax_t(part);
    }
    return true;
}

bool DropSameBytes(const fs::path& written, const fs::path& target) {
    if (RemoveFile(written)) return true;
    if (!RenameFile(written, target)) return false;
    SyncFolder(target.parent_path());
    return true;
}

void SyncFolder(const fs::path& folder) {
#if !defined(_WIN32)
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)folder;
#endif
}
