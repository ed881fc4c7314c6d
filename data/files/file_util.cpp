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

// The names of a folder's entries in the order in which it lists them.
using FolderNames = std::vector<std::string>;

FolderNames ListFolder(const fs::path& where) {
    FolderNames names;
#if defined(_WIN32)
    std::error_code ec;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
#else
    // The entries' names as the system gives them, without a path made for each: a folder of
    // thousands of timetables is read in a fraction of what directory_iterator takes.
    if (DIR* dir = ::opendir(where.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
            names.emplace_back(name);
        }
        ::closedir(dir);
    }
#endif
    return names;
}

// The folders listed while a FolderListingScope lives.
struct FolderListings {
    int scopes = 0;
    std::map<fs::path, FolderNames> folders;
};
FolderListings g_listings;

// The entry of the folder whose name differs from name only in case; empty when there is none.
std::string FindIgnoringCase(const fs::path& where, const std::string& name) {
    // Outside a scope the folder is read as it is now, and not kept.
    FolderNames now;
    const FolderNames* names = &now;
    if (g_listings.scopes == 0) {
        now = ListFolder(where);
    } else {
        auto listed = g_listings.folders.find(where);
        if (listed == g_listings.folders.end()) listed = g_listings.folders.emplace(where, ListFolder(where)).first;
        names = &listed->second;
    }
    // The first entry the folder lists wins.
    for (const std::string& entry : *names)
        if (SameIgnoringCase(entry, name)) return entry;
    return {};
}
}  // namespace

FolderListingScope::FolderListingScope() { ++g_listings.scopes; }

FolderListingScope::~FolderListingScope() {
    if (--g_listings.scopes == 0) g_listings.folders.clear();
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
    // The disk changes (or is about to): a folder listed before may no longer be what it holds.
    g_listings.folders.clear();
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
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code e;
        if (entry.is_regular_file(e) && !entry.is_symlink(e)) files.push_back(entry.path());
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
    return fs::remove(path, ec);
}

bool MakeFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(folder, ec))) return true;
    if (StepFails()) return false;
    return fs::create_directory(folder, ec) && !ec;
}

bool CopyFileAside(const fs::path& from, const fs::path& to) {
    if (StepFails()) return false;
    std::error_code ec;
    fs::remove(to, ec);
    ec.clear();
    fs::create_hard_link(from, to, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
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
    return fs::remove(folder, ec) && !ec;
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
        if (fs::create_directory(folder, ec) && !ec) return folder;
    }
    return {};
#else
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
#endif
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    if (StepFails() || TakeFault(g_faults.failRename)) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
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
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
#endif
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
