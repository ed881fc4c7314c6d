#include "data/files/folder_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/files/file_util.h"
#include "data/host/message_service.h"
#include "data/state.h"

namespace {

constexpr char kLockMark[] = "KELMOR FOLDER LOCK";
// The period list, which a data folder holds beside its periods' folders.
constexpr char kDataFolderPeriodList[] = "klmkik00.dat";
// A lock file left empty or cut (a crash between its creation and its write) counts as gone once
// it is this old: its writer would have filled it within a moment.
constexpr auto kUnfinishedLockAge = std::chrono::seconds(30);

// This process's holds, by the lock file's path: how many operations of the process hold it now.
std::mutex g_holdsMutex;
std::map<std::string, int>& Holds() {
    static std::map<std::string, int> holds;
    return holds;
}

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return std::string();
    return name;
}

// The start of process pid in clock ticks since boot (field 22 of /proc/PID/stat); 0 when it
// cannot be read (no such process, or no /proc).
unsigned long long ProcessStartTime(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!in || !std::getline(in, text)) return 0;
    // The command name in parentheses may hold spaces: fields are counted after its closing one.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // Fields 3 to 21, then the start time.
    for (int i = 3; i <= 21; ++i)
        if (!(fields >> field)) return 0;
    unsigned long long started = 0;
    return fields >> started ? started : 0;
}

// The holder a lock file names; false when the file cannot be read or is not whole.
bool ParseFolderLockText(const std::string& text, FolderLockHolder& holder) {
    std::istringstream lines(text);
    std::string line;
    bool marked = false, hasHost = false, hasPid = false, hasStart = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == kLockMark) {
            marked = true;
            continue;
        }
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos) continue;
        const std::string key = line.substr(0, comma), value = line.substr(comma + 1);
        char* end = nullptr;
        if (key == "host") {
            holder.host = value;
            hasHost = true;
        } else if (key == "pid") {
            holder.pid = std::strtol(value.c_str(), &end, 10);
            hasPid = end && *end == '\0' && holder.pid > 0;
        } else if (key == "started") {
            holder.started = std::strtoull(value.c_str(), &end, 10);
            hasStart = end && *end == '\0';
        }
    }
    return marked && hasHost && hasPid && hasStart;
}

bool ReadLockFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

// True when the holder is gone: of this host, and its process no longer runs or its number now
// names a process started at another time. A holder of another host is never gone for this one.
bool HolderIsGone(const FolderLockHolder& holder) {
    if (holder.host != HostName()) return false;
    // A lock naming this process that none of its holds keeps is one it failed to remove.
    if (holder.pid == long(::getpid())) return true;
    if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH) return true;
    const unsigned long long started = ProcessStartTime(holder.pid);
    return started != 0 && started != holder.started;
}

// True when the lock file at path was left unfinished long enough ago to count as gone.
bool IsOldUnfinishedLock(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return false;
    const auto written = std::chrono::system_clock::from_time_t(status.st_mtime);
    return std::chrono::system_clock::now() - written > kUnfinishedLockAge;
}

// Makes the lock file naming this process, exclusively. 0 made; EEXIST when a lock file stands;
// another errno when none can be made there.
int MakeLockFile(const fs::path& path) {
    BeforeOwnChange(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const int error = errno;
    AfterOwnChange(path);
    if (fd < 0) return error;
    const std::string text = FolderLockText(ThisProcessAsHolder());
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        AfterOwnChange(path);
        return EIO;
    }
    if (const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return 0;
}

// Takes the lock file of a gone holder away: renamed aside (one program of those that found it
// gone gets it), checked to be the file found gone, removed. A lock that another program made in
// the meantime is put back.
void TakeAwayGoneLock(const fs::path& path, const std::string& goneText) {
    fs::path aside = path;
    aside += ".gone." + std::to_string(::getpid());
    BeforeOwnChange(path);
    BeforeOwnChange(aside);
    if (::rename(path.c_str(), aside.c_str()) == 0) {
        std::string text;
        if (ReadLockFile(aside, text) && text != goneText) {
            if (::link(aside.c_str(), path.c_str()) != 0) static_cast<void>(::rename(aside.c_str(), path.c_str()));
        }
        ::unlink(aside.c_str());
    }
    AfterOwnChange(path);
    AfterOwnChange(aside);
}

}  // namespace

std::string FolderLockText(const FolderLockHolder& holder) {
    return std::string(kLockMark) + "\r\nhost," + holder.host + "\r\npid," + std::to_string(holder.pid) +
           "\r\nstarted," + std::to_string(holder.started) + "\r\n";
}

FolderLockHolder ThisProcessAsHolder() {
    FolderLockHolder self;
    self.host = HostName();
    self.pid = long(::getpid());
    self.started = ProcessStartTime(self.pid);
    return self;
}

fs::path FolderLockFolderOf(const fs::path& folder) {
    const std::string name = folder.filename().string();
    const bool dated = name.size() == 8 && name.find_first_not_of("0123456789") == std::string::npos;
    if (dated && FileExists(ResolveExistingPath(folder.parent_path(), kDataFolderPeriodList))) return folder.parent_path();
    return folder;
}

FolderLock::FolderLock(const fs::path& folder) {
    if (WritingSwitchedOff()) {
        held_ = true;
        return;
    }
    const fs::path path = fs::absolute(FolderLockFolderOf(folder)).lexically_normal() / kFolderLockFileName;
    const std::string key = path.string();
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    if (int& holds = Holds()[key]; holds > 0) {
        ++holds;
        key_ = key;
        held_ = true;
        return;
    }
    Holds().erase(key);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int made = MakeLockFile(path);
        if (made == 0) {
            Holds()[key] = 1;
            key_ = key;
            held_ = true;
            return;
        }
        if (made != EEXIST) {
            // No file can be made in the folder: nothing the lock guards can be written there either,
            // and the operation reports its own failure.
            held_ = true;
            return;
        }
        std::string text;
        FolderLockHolder holder;
        if (!ReadLockFile(path, text)) continue;  // gone between the two looks: try again
        if (!ParseFolderLockText(text, holder)) {
            // Being written now, or cut by a crash long ago.
            if (!IsOldUnfinishedLock(path)) {
                holder_ = FolderLockHolder{};
                return;
            }
        } else if (!HolderIsGone(holder)) {
            holder_ = holder;
            return;
        }
        TakeAwayGoneLock(path, text);
    }
    holder_ = FolderLockHolder{};
}

FolderLock::~FolderLock() {
    if (key_.empty()) return;
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    int& holds = Holds()[key_];
    if (--holds > 0) return;
    Holds().erase(key_);
    // Removed only while it is still this process's lock.
    std::string text;
    const fs::path path = key_;
    if (ReadLockFile(path, text) && text == FolderLockText(ThisProcessAsHolder())) {
        BeforeOwnChange(path);
        ::unlink(path.c_str());
        AfterOwnChange(path);
        if (const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
}

std::string FolderBusyText(const FolderLockHolder& holder) {
    if (holder.host.empty()) return "別のプログラムがデータフォルダーで作業中です。";
    return "別のプログラムがデータフォルダーで作業中です。\n（コンピューター " + holder.host + "、プロセス " +
           std::to_string(holder.pid) + "）";
}

void TellFolderBusy(const FolderLockHolder& holder, const char* caption) {
    ShowMessage(FolderBusyText(holder) + "\nその作業が終わってから、もう一度行ってください。", caption,
                MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
