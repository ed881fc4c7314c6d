#include "data/files/run_folder.h"

#include <cctype>
#include <cerrno>
#include <system_error>
#include <vector>
#if !defined(_WIN32)
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "data/files/file_util.h"

namespace {
// The computer's name as a part of a folder's name: letters, digits and dots kept, the rest '_',
// so that the '-' between the parts stays theirs.
std::string HostPart() {
    char name[256] = {};
#if !defined(_WIN32)
    if (::gethostname(name, sizeof name - 1) != 0) name[0] = '\0';
#endif
    std::string host;
    for (const char* c = name; *c; ++c) host += std::isalnum(static_cast<unsigned char>(*c)) || *c == '.' ? *c : '_';
    return host.empty() ? "host" : host;
}

long ThisProcess() {
#if defined(_WIN32)
    return 0;
#else
    return long(::getpid());
#endif
}

// True while the process pid runs (or cannot be told from one that runs).
bool ProcessRuns(long pid) {
#if defined(_WIN32)
    static_cast<void>(pid);
    return true;
#else
    return pid == ThisProcess() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
#endif
}

// The process of a folder's name PREFIX-HOST-PID-XXXXXX of this computer; -1 for another name.
long ProcessOfFolder(const std::string& name, const std::string& stem) {
    if (name.compare(0, stem.size(), stem) != 0) return -1;
    const std::size_t dash = name.find('-', stem.size());
    if (dash == stem.size() || dash == std::string::npos || name.size() != dash + 7) return -1;
    long pid = 0;
    for (std::size_t i = stem.size(); i < dash; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) || pid > 100000000) return -1;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// True for a folder (not a link) of this user's.
bool OwnFolder(const fs::path& path) {
#if defined(_WIN32)
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
#else
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
#endif
}

// True when the folder of the runs stands as this user's alone (made now when make says so and it
// does not stand): a folder another user made or may write in, or a link, is not taken.
bool OwnRunFoldersHome(const fs::path& home, bool make) {
#if defined(_WIN32)
    std::error_code ec;
    if (make) fs::create_directory(home, ec);
    return fs::is_directory(fs::symlink_status(home, ec));
#else
    struct stat status {};
    if (::lstat(home.c_str(), &status) != 0) {
        if (!make || errno != ENOENT || (::mkdir(home.c_str(), 0700) != 0 && errno != EEXIST)) return false;
        if (::lstat(home.c_str(), &status) != 0) return false;
    }
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
#endif
}
}  // namespace

fs::path RunFoldersHome() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return {};
#if defined(_WIN32)
    return base / "kelmor-runs";
#else
    return base / ("kelmor-runs-" + std::to_string(::geteuid()));
#endif
}

std::string RunFolderStem(const std::string& prefix, long pid) {
    return prefix + "-" + HostPart() + "-" + std::to_string(pid);
}

fs::path MakeRunFolder(const std::string& prefix) {
    static_cast<void>(RemoveFoldersOfEndedRuns(prefix));
    const fs::path home = RunFoldersHome();
    if (home.empty() || !OwnRunFoldersHome(home, true)) return {};
    return MakeTemporaryFolder(RunFolderStem(prefix, ThisProcess()), home);
}

int RemoveFoldersOfEndedRuns(const std::string& prefix) {
    // Where no run made a folder yet, there is nothing to look at.
    const fs::path home = RunFoldersHome();
    if (home.empty() || !OwnRunFoldersHome(home, false)) return 0;
    // PREFIX-HOST- of this computer, the process's number after it.
    const std::string stem = prefix + "-" + HostPart() + "-";
    std::vector<fs::path> ended;
    std::error_code ec;
    for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
        const long pid = ProcessOfFolder(it->path().filename().string(), stem);
        if (pid > 0 && !ProcessRuns(pid) && OwnFolder(it->path())) ended.push_back(it->path());
    }
    int removed = 0;
    // A folder of a run's own under the temporary folder: nothing of a school is in it.
    for (const fs::path& folder : ended) {
        std::error_code e;
        fs::remove_all(folder, e);
        if (!e) ++removed;
    }
    return removed;
}

RunFolder::~RunFolder() {
    if (!path_.empty()) static_cast<void>(RemoveFolderTree(path_));
}
