#include "data/files/folder_lock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/files/file_util.h"
#include "data/host/clock.h"
#include "data/host/message_service.h"
#include "data/state.h"

namespace {

constexpr char kLockMark[] = "KELMOR FOLDER LOCK";
// The line of a lock whose holder keeps its file under a byte-range lock of the system for as long
// as it holds the folder. A lock without it is an older version's, judged by its process alone.
constexpr char kByteLockKey[] = "lock";
constexpr char kByteLockValue[] = "byte-range";
// The period list, which a data folder holds beside its periods' folders.
constexpr char kDataFolderPeriodList[] = "klmkik00.dat";
// KLMLOCK0.LCK.gone.N.PID.BOOT.TOKEN.SEQ: the mark of a program that removes the lock file numbered N
// on disk, held under its maker's byte-range lock while it stands.
constexpr char kGoneTail[] = ".gone.";
// KLMLOCK0.LCK.new.PID.BOOT.TOKEN.SEQ: a lock file being written before it takes the lock's name.
constexpr char kNewTail[] = ".new.";
// The most of a lock file that is read: a lock names its holder in a few lines.
constexpr std::size_t kMostLockBytes = 4096;
// MakeLockFile's answer when the file this program was making was taken from it by a program that
// removes what a stalled or killed maker left: it makes another.
constexpr int kLostMade = -1;

// This process's holds, by the folder's identity: how many operations of the process hold it now,
// and the file it made (kept open under the byte-range lock), which alone its release removes.
struct Hold {
    int count = 0;
    std::uint64_t serial = 0;  // this hold's own number among every hold the process took
    int fd = -1;
    std::string text;
    bool byteLocked = true;  // false where the folder's file system keeps no byte-range locks
    fs::path file;           // the lock's file
    // Found no longer this process's own (another program removed it): nothing more is committed
    // under this hold.
    bool lost = false;
};
std::mutex g_holdsMutex;
std::map<std::string, Hold>& Holds() {
    static std::map<std::string, Hold> holds;
    return holds;
}

std::uint64_t g_lastHoldSerial = 0;
bool g_takeOverOffered = false;
void (*g_settle)(const fs::path& dataFolder) = nullptr;
thread_local FolderLockHolder t_refusal;
// What this thread has to tell the user once the process holds no folder lock (WhenFolderLockGoes).
thread_local std::vector<std::function<void()>> t_waitingForTheLock;

// Tells what waited for the last hold to go, in the order it was said, once none is left: a box that
// waits for the user keeps no other program from the folder.
void TellWhatWaitedForTheLock() {
    while (!t_waitingForTheLock.empty() && !AnyFolderLockHeldByThisProcess()) {
        const std::function<void()> tell = std::move(t_waitingForTheLock.front());
        t_waitingForTheLock.erase(t_waitingForTheLock.begin());
        tell();
    }
}

void HoldPoint(const char* point) {
    if (TestFolderLockHooks().holdPoint) TestFolderLockHooks().holdPoint(point);
}

// The error a test makes the lock's step fail with; 0 when none.
int TestFault(const char* step) {
    const FolderLockTestHooks& hooks = TestFolderLockHooks();
    return hooks.failAt && hooks.failError != 0 && std::strcmp(hooks.failAt, step) == 0 ? hooks.failError : 0;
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

// The kernel's id of this boot of the computer; empty where the system gives none.
std::string BootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    if (!in || !std::getline(in, id)) return std::string();
    return id;
}

// The process-number space this process runs in ("pid:[N]"); empty where the system gives none.
std::string ProcessNumberSpace() {
    char link[128] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    return n > 0 ? std::string(link, std::size_t(n)) : std::string();
}

std::string RandomToken() {
    std::random_device device;
    std::string token;
    static const char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < 4; ++i) {
        unsigned value = device();
        for (int j = 0; j < 8; ++j, value >>= 4) token += kDigits[value & 0xF];
    }
    return token;
}

// This process as its locks name it, read once for the run (again in a child after fork).
const FolderLockHolder& Self() {
    if (const FolderLockHolder* identity = TestFolderLockHooks().identity) return *identity;
    static std::mutex mutex;
    static long readFor = 0;
    static FolderLockHolder self;
    std::lock_guard<std::mutex> guard(mutex);
    const long pid = long(::getpid());
    if (readFor != pid) {
        self.host = HostName();
        self.pid = pid;
        self.started = ProcessStartTime(pid);
        self.boot = BootId();
        self.space = ProcessNumberSpace();
        self.token = RandomToken();
        readFor = pid;
    }
    return self;
}

std::string TimeText(int year, int month, int day, int hour, int minute) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", year, month, day, hour, minute);
    return text;
}

std::string NowText() {
    const LocalDateTime now = GetClock().Now();
    return TimeText(now.year, now.month, now.day, now.hour, now.minute);
}

std::string LocalTimeText(std::time_t at) {
    std::tm local{};
    if (!::localtime_r(&at, &local)) return std::string();
    return TimeText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

// The bytes of a lock file that names holder; byteLocked: its holder keeps it under a byte-range
// lock (else it is judged by its process, as an older version's lock is).
std::string LockTextOf(const FolderLockHolder& holder, bool byteLocked) {
    std::string text = std::string(kLockMark) + "\r\nhost," + holder.host + "\r\npid," + std::to_string(holder.pid) +
                       "\r\nstarted," + std::to_string(holder.started) + "\r\n";
    if (byteLocked) text += std::string(kByteLockKey) + "," + kByteLockValue + "\r\n";
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"boot", holder.boot},
                                     {"space", holder.space}, {"token", holder.token}, {"since", holder.since}})
        if (!value.empty()) text += std::string(key) + "," + value + "\r\n";
    return text;
}

// The holder a lock file names; false when the file is not whole. byteLocked: the file says its
// holder keeps it under a byte-range lock.
bool ParseFolderLockText(const std::string& text, FolderLockHolder& holder, bool& byteLocked) {
    std::istringstream lines(text);
    std::string line;
    bool marked = false, hasHost = false, hasPid = false, hasStart = false;
    byteLocked = false;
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
        } else if (key == kByteLockKey) {
            byteLocked = value == kByteLockValue;
        } else if (key == "boot") {
            holder.boot = value;
        } else if (key == "space") {
            holder.space = value;
        } else if (key == "token") {
            holder.token = value;
        } else if (key == "since") {
            holder.since = value;
        }
    }
    return marked && hasHost && hasPid && hasStart;
}

// True when the holder runs where this program cannot see its process: another host, or a host of
// the same name with another boot or another process-number space.
bool IsForeignHolder(const FolderLockHolder& holder, const FolderLockHolder& self) {
    if (holder.host != self.host) return true;
    if (!holder.boot.empty() && !self.boot.empty() && holder.boot != self.boot) return true;
    return !holder.space.empty() && !self.space.empty() && holder.space != self.space;
}

// True when the holder is gone: of this computer and process-number space, and its process no
// longer runs or its number now names a process started at another time (where the holder's start is
// known: 0 says it is not). A lock naming this process's number that none of its holds keeps is a
// run's before it, or one it failed to remove.
bool HolderIsGone(const FolderLockHolder& holder, const FolderLockHolder& self) {
    if (IsForeignHolder(holder, self)) return false;
    if (holder.pid == self.pid) return true;
    if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH) return true;
    const unsigned long long started = ProcessStartTime(holder.pid);
    return started != 0 && holder.started != 0 && started != holder.started;
}

// Where a test keeps the byte-range locks per name (FolderLockTestHooks::locksPerName): the file
// that stands for the locks of each open file of the lock's code, by its descriptor, and the name
// and file it stands for.
struct LocksOfName {
    int fd = -1;
    std::string path;
};
std::mutex g_locksOfNamesMutex;
std::map<int, LocksOfName>& LocksOfNames() {
    static std::map<int, LocksOfName> kept;
    return kept;
}

// The file in the test's folder that stands for the byte-range locks of fd's file taken through the
// name fd was opened by (the system's own record of that name, a removed name included) and of that
// very file; empty where the test keeps no locks per name, or it cannot be told.
std::string LocksOfNamePath(int fd) {
    const char* folder = TestFolderLockHooks().locksPerName;
    if (!folder) return std::string();
    char opened[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), opened, sizeof opened - 1);
    struct stat status {};
    if (n <= 0 || ::fstat(fd, &status) != 0) return std::string();
    std::string name(opened, std::size_t(n));
    constexpr char kRemoved[] = " (deleted)";
    if (name.size() > sizeof kRemoved - 1 && name.compare(name.size() - (sizeof kRemoved - 1), sizeof kRemoved - 1, kRemoved) == 0)
        name.resize(name.size() - (sizeof kRemoved - 1));
    return (fs::path(folder) / (fs::path(name).filename().string() + "." + std::to_string(status.st_ino))).string();
}

// Closes a descriptor of the lock's code, and what stands for its byte-range locks with it.
void CloseLockFd(int fd) {
    if (fd < 0) return;
    {
        std::lock_guard<std::mutex> guard(g_locksOfNamesMutex);
        const auto kept = LocksOfNames().find(fd);
        if (kept != LocksOfNames().end()) {
            ::close(kept->second.fd);
            LocksOfNames().erase(kept);
        }
    }
    ::close(fd);
}

// A file descriptor closed with the last copy that keeps it.
using SharedFd = std::shared_ptr<int>;
SharedFd KeepFd(int fd) {
    return SharedFd(new int(fd), [](int* kept) {
        CloseLockFd(*kept);
        delete kept;
    });
}

// The status of a file as the file system gives it. Its number may be made up (a share that gives
// numbers of its own, a lookup cache, a FUSE mount): nothing here tells one file from another by it,
// only by what the file holds and the byte-range locks held on it.
int StatusOf(int result, struct stat& status) {
    if (result == 0 && TestFolderLockHooks().fileNumber) status.st_ino = ino_t(TestFolderLockHooks().fileNumber(status.st_ino));
    return result;
}
int LinkStatus(const fs::path& path, struct stat& status) { return StatusOf(::lstat(path.c_str(), &status), status); }
int OpenStatus(int fd, struct stat& status) { return StatusOf(::fstat(fd, &status), status); }

// The answers of a file system that keeps no byte-range locks (NFSv3 without its lock daemon, 9P, some
// FUSE mounts).
bool IsNoByteLockError(int error) { return error == ENOLCK || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP; }

// Takes (type F_WRLCK or F_RDLCK) or lets go (F_UNLCK) of the byte-range lock of the whole file,
// owned by the open file, not the process: another open of the file by this process does not let it
// go. 0, or the error (EAGAIN or EACCES: another holds a lock that conflicts, or the file system
// refuses it; IsNoByteLockError: the file system keeps none).
int LockBytes(int fd, short type) {
    if (type != F_UNLCK)
        if (const int error = TestFolderLockHooks().byteLockError) return error;
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    if (const std::string locks = LocksOfNamePath(fd); !locks.empty()) {
        // A test's locks kept per name: taken on the file that stands for the name's, kept open with fd.
        std::lock_guard<std::mutex> guard(g_locksOfNamesMutex);
        LocksOfName& kept = LocksOfNames()[fd];
        if (kept.path != locks) {
            if (kept.fd >= 0) ::close(kept.fd);
            kept.fd = ::open(locks.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            kept.path = locks;
        }
        if (kept.fd < 0) return EIO;
        return ::fcntl(kept.fd, F_OFD_SETLK, &range) == 0 ? 0 : errno;
    }
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0 ? 0 : errno;
}

// The kind of byte-range lock another open file holds on fd's file (F_UNLCK when none, F_WRLCK a
// holder's or maker's, F_RDLCK a remover's) into type: 0, or the error of the question.
int QueryLockOfOthers(int fd, short& type) {
    if (const int error = TestFolderLockHooks().byteLockError) return error;
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    if (const std::string locks = LocksOfNamePath(fd); !locks.empty()) {
        // A test's locks kept per name: asked of the file that stands for the name's (with fd's own
        // locks, which are not another's, where fd took any).
        std::lock_guard<std::mutex> guard(g_locksOfNamesMutex);
        const auto kept = LocksOfNames().find(fd);
        const bool own = kept != LocksOfNames().end() && kept->second.path == locks && kept->second.fd >= 0;
        const int asked = own ? kept->second.fd : ::open(locks.c_str(), O_RDONLY | O_CLOEXEC);
        if (asked < 0) {
            type = F_UNLCK;
            return 0;
        }
        const int answer = ::fcntl(asked, F_OFD_GETLK, &range) == 0 ? 0 : errno;
        if (!own) ::close(asked);
        if (answer != 0) return answer;
        type = range.l_type;
        return 0;
    }
    if (::fcntl(fd, F_OFD_GETLK, &range) != 0) return errno;
    type = range.l_type;
    return 0;
}

// What LockOfOthers answers where the file system keeps no byte-range locks: nobody's lock can be seen.
constexpr short kLockUnknown = -1;

// The kind of byte-range lock another open file holds on fd's file; kLockUnknown where the file
// system keeps none; F_WRLCK also when the system cannot say for another reason.
short LockOfOthers(int fd) {
    short type = F_UNLCK;
    const int error = QueryLockOfOthers(fd, type);
    if (error == 0) return type;
    return IsNoByteLockError(error) ? kLockUnknown : F_WRLCK;
}

bool IsRefusedLock(int error) { return error == EAGAIN || error == EACCES; }

// At most kMostLockBytes of an open file, from its start.
std::string ReadLockBytes(int fd) {
    std::string text;
    char buffer[1024];
    while (text.size() < kMostLockBytes) {
        const ssize_t n = ::pread(fd, buffer, std::min(sizeof buffer, kMostLockBytes - text.size()), off_t(text.size()));
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
    }
    return text;
}

// True when the file under path is a file that holds text, a text no other file holds (the run's
// token and the file's serial): the file this program made, whatever number the file system gives it.
bool NameHoldsText(const fs::path& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    const bool holds = OpenStatus(fd, status) == 0 && S_ISREG(status.st_mode) && ReadLockBytes(fd) == text;
    CloseLockFd(fd);
    return holds;
}

// What stands under a lock's name.
enum class LockEntryKind { kNone, kFile, kFolder, kLink, kPipe, kOther };
struct FoundLock {
    LockEntryKind kind = LockEntryKind::kNone;
    std::time_t changed = 0;       // for the words alone: no decision rests on it
    int openError = 0;             // a file this program could not open
    std::string text;              // a file's bytes (the first kMostLockBytes); a link's target
    bool whole = false;            // a file that names its holder
    bool byteLocked = false;       // whose text says its holder keeps it under a byte-range lock
    short lockOfOthers = F_UNLCK;  // the byte-range lock another program holds on it
    FolderLockHolder holder;
    SharedFd fd;                   // the entry kept open (a file's read lock lives with it)
};

LockEntryKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return LockEntryKind::kFile;
    if (S_ISDIR(mode)) return LockEntryKind::kFolder;
    if (S_ISLNK(mode)) return LockEntryKind::kLink;
    if (S_ISFIFO(mode)) return LockEntryKind::kPipe;
    return LockEntryKind::kOther;
}

// The words for what stands under the lock's name when it is no file.
std::string EntryWords(LockEntryKind kind) {
    switch (kind) {
    case LockEntryKind::kFolder: return "フォルダー";
    case LockEntryKind::kLink: return "シンボリックリンク";
    case LockEntryKind::kPipe: return "名前付きパイプ（FIFO）";
    case LockEntryKind::kOther: return "特殊なファイル";
    default: return std::string();
    }
}

// Reads a found file's text and the locks others hold on it.
void ReadFound(FoundLock& found) {
    found.text = ReadLockBytes(*found.fd);
    found.holder = FolderLockHolder{};
    found.whole = found.text.size() < kMostLockBytes && ParseFolderLockText(found.text, found.holder, found.byteLocked);
    found.lockOfOthers = LockOfOthers(*found.fd);
}

// What stands under the lock's name now, as what it is: a file opened (never through a link) and
// read, a link's target, a folder's or another entry's kind. kNone when nothing stands, or it changed
// kind between the two looks (looked at again).
FoundLock LookAt(const fs::path& path) {
    FoundLock found;
    struct stat status {};
    if (LinkStatus(path, status) != 0) return found;
    found.changed = status.st_mtime;
    const LockEntryKind kind = KindOf(status.st_mode);
    if (kind != LockEntryKind::kFile) {
        const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return found;
        found.fd = KeepFd(fd);
        struct stat opened {};
        if (OpenStatus(fd, opened) != 0 || KindOf(opened.st_mode) != kind) return found;
        found.kind = kind;
        if (kind == LockEntryKind::kLink) {
            char target[4096];
            const ssize_t n = ::readlinkat(fd, "", target, sizeof target);
            if (n > 0) found.text.assign(target, std::size_t(n));
        }
        return found;
    }
    found.kind = LockEntryKind::kFile;
    const int fault = TestFault("read");
    const int fd = fault != 0 ? -1 : ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        found.openError = fault != 0 ? fault : errno;
        if (found.openError == ENOENT) found.kind = LockEntryKind::kNone;
        // Replaced by a link or another entry between the two looks: looked at again.
        if (found.openError == ELOOP) found.kind = LockEntryKind::kNone;
        return found;
    }
    found.fd = KeepFd(fd);
    struct stat opened {};
    if (OpenStatus(fd, opened) != 0 || !S_ISREG(opened.st_mode)) {
        found.kind = LockEntryKind::kNone;
        return found;
    }
    ReadFound(found);
    return found;
}

// What this program may do with a lock it found.
enum class Verdict {
    kGone,          // its holder is gone: taken over
    kLive,          // its holder runs
    kForeign,       // this program cannot tell: taken over only on the user's word
    kBeingWritten,  // a lock file not yet whole, its maker holding it (or, where no byte-range
                    // locks are kept, perhaps still writing it)
    kUnreadable,    // a lock file that could not be read for another reason than another user's rights
};

// No decision here rests on a file's age or this computer's clock: a holder that keeps its file
// under a byte-range lock runs while the lock stands (the system lets it go when the process ends;
// a file server when the computer is gone), and a file not yet whole is its maker's while the maker
// holds it so. A remover's read lock (F_RDLCK) is no holder's: its removal is left to the marks.
// Where the file system keeps no byte-range locks, a lock is judged as another computer's: only a
// holder of this computer whose process is gone is gone. A holder of this computer whose process
// runs holds the folder whatever the byte-range lock seen through the lock's name says: a mount that
// keeps byte-range locks per name (FUSE) does not show the lock its holder took before the link.
Verdict Judge(const FoundLock& found) {
    if (found.kind != LockEntryKind::kFile) return Verdict::kForeign;
    // Another user's lock, made where this program may not read it: another program's live lock.
    if (found.openError == EACCES || found.openError == EPERM) return Verdict::kLive;
    if (found.openError != 0) return Verdict::kUnreadable;
    const FolderLockHolder& self = Self();
    if (found.lockOfOthers == kLockUnknown) {
        if (!found.whole) return Verdict::kBeingWritten;
        if (IsForeignHolder(found.holder, self)) return Verdict::kForeign;
        return HolderIsGone(found.holder, self) ? Verdict::kGone : Verdict::kLive;
    }
    const bool heldByOther = found.lockOfOthers == F_WRLCK;
    if (!found.whole) return heldByOther ? Verdict::kBeingWritten : Verdict::kGone;
    if (heldByOther) return Verdict::kLive;
    if (HolderIsGone(found.holder, self)) return Verdict::kGone;
    return IsForeignHolder(found.holder, self) ? Verdict::kForeign : Verdict::kLive;
}

// A host name as the name of a file beside the lock gives it: letters, digits, '-', '_' and '.' as
// they are, every other byte '_', at most 64 bytes.
std::string HostInFileName(const std::string& host) {
    std::string name = host.substr(0, 64);
    for (char& c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          c == '-' || c == '_' || c == '.';
        if (!kept) c = '_';
    }
    return name;
}

// PID.BOOT.TOKEN.SEQ.HOST of the name of a file this process makes beside the lock: never the name of
// another file this process made, so that a program removing one left by a stalled maker never
// removes another in its place.
std::string MadeFileTail() {
    static std::atomic<unsigned long> sequence{0};
    const FolderLockHolder& self = Self();
    const std::string host = HostInFileName(self.host);
    return std::to_string(::getpid()) + "." + self.boot.substr(0, 8) + "." + self.token.substr(0, 8) + "." +
           std::to_string(++sequence) + (host.empty() ? "" : "." + host);
}

// The text of a lock file (or removal mark) this process makes now: this process as its locks name
// it, since now, and a serial of the process, so that no two files it makes hold the same text.
std::string MadeLockText(bool byteLocked) {
    static std::atomic<unsigned long> serial{0};
    FolderLockHolder self = Self();
    self.since = NowText();
    return LockTextOf(self, byteLocked) + "serial," + std::to_string(++serial) + "\r\n";
}

// The words of an error of the lock's own files, said inside a sentence of a box.
std::string ErrorText(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "アクセスが許可されていません";
    case EAGAIN: return "ファイルが使用中です";
    case EIO: return "読み書きのエラーが起きました";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの使用量の上限を超えています";
    case EROFS: return "読み取り専用のファイルシステムです";
    case ENOENT: return "ファイルまたはフォルダーがありません";
    case ENOTDIR: return "フォルダーではありません";
    case ENAMETOOLONG: return "ファイル名が長すぎます";
    case ELOOP: return "シンボリックリンクをたどれません";
    case EMLINK: return "リンクの数が上限を超えています";
    case ESTALE: return "共有フォルダーのファイルが見えなくなりました";
    case ETIMEDOUT: return "応答がありません（時間切れ）";
    case ENOLCK: return "ファイルのロックを扱えません";
    case EBUSY: return "使用中です";
    case EEXIST: return "同じ名前のファイルがあります";
    case EINVAL:
    case EILSEQ: return "ファイルシステムがこの名前を扱えません";
    case ENOMEM: return "メモリーが足りません";
    case ENXIO:
    case ENODEV: return "装置がありません";
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNRESET:
    case ECONNABORTED: return "ネットワークにつながりません";
    default: return "システムのエラー（番号 " + std::to_string(error) + "）";
    }
}

// The maker of a file made beside the lock, as the file's name names it after tail
// (PID.BOOT.TOKEN.SEQ.HOST; an older version's names end at SEQ).
struct NamedMaker {
    FolderLockHolder holder;    // its process, its host where the name gives one (or it is this computer's)
    bool thisComputer = false;  // the first part of this boot's id, and this host's name where one is given
};
NamedMaker MakerNamedBy(const std::string& name, const std::string& tail) {
    NamedMaker maker;
    if (name.size() <= tail.size() || name.compare(0, tail.size(), tail) != 0) return maker;
    // PID, BOOT, TOKEN and SEQ, each ended by a dot but the last; what follows SEQ's dot is HOST.
    const std::string rest = name.substr(tail.size());
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (parts.size() < 4 && at != std::string::npos) {
        const std::size_t dot = rest.find('.', at);
        parts.push_back(rest.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        at = dot == std::string::npos ? dot : dot + 1;
    }
    if (parts.size() < 2 || parts[0].empty() || parts[0].size() > 9 || parts[0].find_first_not_of("0123456789") != std::string::npos)
        return maker;
    const FolderLockHolder& self = Self();
    const std::string boot = parts[1].substr(0, 8), host = at != std::string::npos ? rest.substr(at) : std::string();
    const bool thisBoot = !boot.empty() && self.boot.size() >= boot.size() && self.boot.compare(0, boot.size(), boot) == 0;
    maker.thisComputer = thisBoot && (host.empty() || host == HostInFileName(self.host));
    maker.holder.pid = std::strtol(parts[0].c_str(), nullptr, 10);
    maker.holder.host = !host.empty() ? host : thisBoot ? self.host : std::string();
    maker.holder.boot = maker.thisComputer ? self.boot : boot;
    maker.holder.space = maker.thisComputer ? self.space : std::string();
    return maker;
}

// The maker a file made beside the lock names by its name's tail: true when it is this computer's
// and its process no longer runs. For a file of a folder whose file system keeps no byte-range locks,
// whose text does not name its maker.
bool TailNamesGoneMaker(const std::string& name, const std::string& tail) {
    const NamedMaker maker = MakerNamedBy(name, tail);
    return maker.thisComputer && maker.holder.pid > 0 && HolderIsGone(maker.holder, Self());
}

// Removes path when it is a file that its maker no longer holds: this program takes the file's
// byte-range lock first (a maker stalled before it took its own is then refused its own), and
// removes it only while path still names a file so locked by it. Where the file system keeps no
// byte-range locks, only a file whose maker is of this computer and gone (as its text, or else its
// name, says) goes. False when it stays.
bool RemoveUnheldFile(const fs::path& path, const std::string& tail) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    const int locked = LockBytes(fd, F_RDLCK);
    bool goes = locked == 0;
    if (IsNoByteLockError(locked)) {
        FolderLockHolder maker;
        bool byteLocked = false;
        const std::string text = ReadLockBytes(fd);
        goes = ParseFolderLockText(text, maker, byteLocked)
                   ? !IsForeignHolder(maker, Self()) && HolderIsGone(maker, Self())
                   : TailNamesGoneMaker(path.filename().string(), tail);
    }
    // The name is its maker's alone, never made again: the file under it is the one looked at.
    if (goes) {
        BeforeOwnChange(path);
        removed = ::unlink(path.c_str()) == 0;
        AfterOwnChange(path);
    }
    CloseLockFd(fd);
    return removed;
}

// The key of a found entry for the removal marks: what it holds (its kind and text), never its
// number, so that all the programs that found one lock mark its removal under one key.
std::string RemovalKey(const FoundLock& found) {
    std::uint64_t hash = 14695981039346656037ull;
    const std::string what = std::to_string(int(found.kind)) + ":" + found.text;
    for (const unsigned char c : what) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// This program's removal mark for the entry of key: made, held under its byte-range lock (where the
// file system keeps them) and naming this program; -1 when it could not be made so.
int MakeRemovalMark(const fs::path& path, const std::string& key, fs::path& mark) {
    mark = path;
    mark += kGoneTail + key + "." + MadeFileTail();
    BeforeOwnChange(mark);
    const int fd = ::open(mark.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    AfterOwnChange(mark);
    if (fd < 0) return -1;
    HoldPoint("marking");
    static_cast<void>(::fchmod(fd, 0644));
    const int locked = LockBytes(fd, F_WRLCK);
    const std::string text = MadeLockText(locked == 0);
    // Taken from this program between its creation and its lock: another removes it.
    if ((locked != 0 && !IsNoByteLockError(locked)) || ::pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size()) ||
        !NameHoldsText(mark, text)) {
        CloseLockFd(fd);
        return -1;
    }
    return fd;
}

// True when another program's removal mark for the entry of key stands held (or, where the file
// system keeps no byte-range locks, names a program that may still run): that program removes the
// entry. remover: that program, as its mark names it.
bool AnotherRemoves(const fs::path& path, const std::string& key, const fs::path& mine, FolderLockHolder& remover) {
    const std::string prefix = path.filename().string() + kGoneTail + key + ".";
    const fs::path folder = path.parent_path();
    for (const std::string& name : FolderEntryNames(folder)) {
        if (name.compare(0, prefix.size(), prefix) != 0 || folder / name == mine) continue;
        const int fd = ::open((folder / name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) continue;
            remover = MakerNamedBy(name, prefix).holder;
            remover.file = name;
            return true;
        }
        const short lock = LockOfOthers(fd);
        FolderLockHolder maker;
        bool byteLocked = false;
        const bool named = ParseFolderLockText(ReadLockBytes(fd), maker, byteLocked);
        CloseLockFd(fd);
        bool held = lock == F_WRLCK;
        // Where no byte-range lock can be seen, a mark is judged as a lock is: by the process its text
        // names, or else its name (a remover killed before it wrote it); only this computer's can be
        // told gone.
        if (lock == kLockUnknown)
            held = named ? IsForeignHolder(maker, Self()) || !HolderIsGone(maker, Self()) : !TailNamesGoneMaker(name, prefix);
        if (held) {
            remover = named ? maker : MakerNamedBy(name, prefix).holder;
            remover.file = name;
            return true;
        }
    }
    return false;
}

// What came of an attempt to remove an entry found under the lock's name.
enum class Removal { kRemoved, kAnotherRemoves, kStays };

// Removes the entry found under the lock's name when what stands there now, looked at anew once this
// program's own removal mark stands and no other program's, is what was found (its kind and text,
// the text naming its maker's run) and is still so (stillSo, judged from that look, never from the
// first). A file goes only under this program's read lock on the file standing there now (a maker or
// holder keeps it out; a maker stalled before it took its own lock is then refused its own); the
// mark, made before it looks for another program's, keeps every other program that found the same
// entry from removing it meanwhile (of two, the later sees the earlier's mark and leaves it), so
// that nothing is made under the name before this program removes it. remover: the program that
// removes it, for kAnotherRemoves.
Removal RemoveFoundEntry(const fs::path& path, const FoundLock& found, const std::function<bool(const FoundLock&)>& stillSo,
                         FolderLockHolder& remover) {
    if (found.kind == LockEntryKind::kFolder) {
        const FoundLock now = LookAt(path);
        if (now.kind != LockEntryKind::kFolder || !stillSo(now)) return Removal::kStays;
        BeforeOwnChange(path);
        // A folder goes only empty: a file put into it meanwhile keeps it.
        const bool removed = ::rmdir(path.c_str()) == 0;
        AfterOwnChange(path);
        SyncFolder(path.parent_path());
        return removed ? Removal::kRemoved : Removal::kStays;
    }
    const std::string key = RemovalKey(found);
    fs::path mark;
    const int markFd = MakeRemovalMark(path, key, mark);
    if (markFd < 0) return Removal::kStays;
    HoldPoint("marked");
    Removal removal = Removal::kStays;
    if (AnotherRemoves(path, key, mark, remover)) {
        removal = Removal::kAnotherRemoves;
    } else {
        FoundLock now = LookAt(path);
        bool mayGo = now.kind == found.kind;
        if (mayGo && now.kind == LockEntryKind::kFile) {
            const int locked = LockBytes(*now.fd, F_RDLCK);
            mayGo = locked == 0 || IsNoByteLockError(locked);
            // Read again under the read lock: no maker writes it meanwhile.
            if (mayGo) ReadFound(now);
        }
        if (mayGo && now.text == found.text && stillSo(now)) {
            BeforeOwnChange(path);
            if (::unlink(path.c_str()) == 0) removal = Removal::kRemoved;
            AfterOwnChange(path);
        }
    }
    BeforeOwnChange(mark);
    ::unlink(mark.c_str());
    AfterOwnChange(mark);
    CloseLockFd(markFd);
    SyncFolder(path.parent_path());
    return removal;
}

// The lock's text put on disk: no program finds the lock's name on a file whose text a crash may
// still lose. A test sees each sync (FolderLockTestHooks::syncText).
int SyncLockText(int fd) {
    int (*const sync)(int) = TestFolderLockHooks().syncText ? TestFolderLockHooks().syncText : ::fsync;
    return sync(fd);
}

bool WriteAll(int fd, const std::string& text, int& error) {
    if (const int fault = TestFault("write")) {
        error = fault;
        return false;
    }
    errno = 0;
    if (::write(fd, text.data(), text.size()) != ssize_t(text.size()) || SyncLockText(fd) != 0) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

// MakeLockFile's and LockMadeFile's answer where the file system keeps no byte-range locks: the lock
// is made without one.
constexpr int kNoByteLocks = -2;
// MakeLockFile's answer where the byte-range lock of the file made is not seen through the lock's
// name: made again, saying none.
constexpr int kByteLockNotSeen = -3;

// True when the file under the lock's name is seen held under a byte-range lock through that name:
// the lock this program took on it through the name it made it under, where the file system shows
// one file's locks through every name of it.
bool ByteLockSeenThroughName(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    short type = F_UNLCK;
    const bool seen = QueryLockOfOthers(fd, type) == 0 && type == F_WRLCK;
    CloseLockFd(fd);
    return seen;
}

// Takes the byte-range lock of the file just made as fd: 0 when taken; kLostMade when another
// program holds a lock on it (one that removes what a stalled maker left, and removes it);
// kNoByteLocks where the file system keeps none; else the error, the file system's own refusal
// (EACCES, EAGAIN) included where no other program holds a lock on the file.
int LockMadeFile(int fd) {
    static_cast<void>(::fchmod(fd, 0644));
    if (const int fault = TestFault("lock")) return fault;
    const int locked = LockBytes(fd, F_WRLCK);
    if (locked == 0) return 0;
    if (IsNoByteLockError(locked)) return kNoByteLocks;
    short others = F_UNLCK;
    if (IsRefusedLock(locked) && QueryLockOfOthers(fd, others) == 0 && others != F_UNLCK) return kLostMade;
    return locked;
}

// Removes the file under the lock's name when it is empty and no maker holds it under its
// byte-range lock (nor may, where the system cannot say).
void RemoveEmptyUnheldLock(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    short others = F_UNLCK;
    const int asked = QueryLockOfOthers(fd, others);
    if (OpenStatus(fd, status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0 && (asked != 0 || others != F_WRLCK)) {
        BeforeOwnChange(path);
        ::unlink(path.c_str());
        AfterOwnChange(path);
    }
    CloseLockFd(fd);
}

// Makes the lock file, kept open as made.fd under its byte-range lock where the file system keeps
// them: written whole under its own name, locked before it takes the lock's name by a hard link (so
// that it is held from the first moment it stands there), which fails where a lock stands. Whether
// the lock's name then names it is told by its text (the run's token and the file's serial), never
// by a number the file system gives. 0 made; EEXIST when a lock stands; kLostMade when the file was
// taken from this program as it made it; kByteLockNotSeen when its byte-range lock was not seen
// through the lock's name (the lock let go again: made again with byteLockSeen false, its text then
// saying no byte-range lock); another errno when the lock cannot be made there (which refuses). The
// file made under its own name never outlives the attempt.
int MakeLockFile(const fs::path& path, Hold& made, bool byteLockSeen) {
    const fs::path folder = path.parent_path();
    int failed = 0;
    if (!TestFileFaults().withoutHardLinks) {
        fs::path named = path;
        named += kNewTail + MadeFileTail();
        if (const int fault = TestFault("create")) return fault;
        BeforeOwnChange(named);
        int fd = -1;
        if (const int refused = TestFault("name")) errno = refused;
        else fd = ::open(named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        const int error = errno;
        // The file made is this program's own change before any other is made beside it.
        AfterOwnChange(named);
        // A file system that cannot make the file's long name (a FUSE FAT mount says it is missing,
        // its folder standing) makes the lock under the lock's own name at once, as one without hard
        // links does.
        struct stat standing {};
        if (fd < 0 && error != ENAMETOOLONG && (error != ENOENT || ::stat(folder.c_str(), &standing) != 0)) return error;
        if (fd >= 0) {
            // The name is this program's alone: whatever stands under it is the file this program made
            // (or nothing, where a program removing what a stalled maker left removed it).
            const auto unlinkNamed = [&] {
                BeforeOwnChange(named);
                ::unlink(named.c_str());
                AfterOwnChange(named);
            };
            HoldPoint("creating");
            const int locked = LockMadeFile(fd);
            if (locked != 0 && locked != kNoByteLocks) {
                unlinkNamed();
                CloseLockFd(fd);
                return locked;
            }
            const bool saysByteLock = locked == 0 && byteLockSeen;
            const std::string text = MadeLockText(saysByteLock);
            HoldPoint("writing");
            if (!WriteAll(fd, text, failed)) {
                unlinkNamed();
                CloseLockFd(fd);
                return failed;
            }
            HoldPoint("linking");
            int linked = TestFault("link");
            if (linked == 0) {
                BeforeOwnChange(path);
                linked = ::link(named.c_str(), path.c_str()) == 0 ? 0 : errno;
                // A share may lose the answer of a link that was made.
                if (linked != 0 && linked != EEXIST && NameHoldsText(path, text)) linked = 0;
                AfterOwnChange(path);
            }
            if (linked == 0 && !NameHoldsText(path, text)) linked = kLostMade;
            // Where the file's byte-range lock, taken through its own name, is not seen through the
            // lock's name (a mount that keeps them per name), no program sees it held: the lock is made
            // again, saying none, as on a file system without them.
            if (linked == 0 && saysByteLock && !ByteLockSeenThroughName(path)) {
                BeforeOwnChange(path);
                ::unlink(path.c_str());
                AfterOwnChange(path);
                linked = kByteLockNotSeen;
            }
            unlinkNamed();
            if (linked == 0) {
                made.fd = fd;
                made.text = text;
                made.byteLocked = saysByteLock;
                SyncFolder(folder);
                return 0;
            }
            CloseLockFd(fd);
            if (linked == kByteLockNotSeen) return linked;
            if (linked != EPERM && linked != EOPNOTSUPP && linked != ENOSYS && linked != EMLINK) return linked;
        }
    }
    // No hard links on this file system: the lock's name is created exclusively, locked and written
    // at once. Until its byte-range lock is taken, a program that finds it empty may remove it: this
    // one then finds its lock refused, or its text not under the lock's name.
    if (const int fault = TestFault("create")) return fault;
    BeforeOwnChange(path);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const int error = errno;
    AfterOwnChange(path);
    if (fd < 0) return error;
    HoldPoint("creating");
    const int locked = LockMadeFile(fd);
    if (locked != 0 && locked != kNoByteLocks) {
        // Taken by a program that removes what a stalled maker left, the empty file is that program's
        // to remove. Refused by the file system, it is removed while it is still an empty file that no
        // maker holds, as any program removes such a file: the refusal leaves nothing behind.
        if (locked != kLostMade) RemoveEmptyUnheldLock(path);
        CloseLockFd(fd);
        return locked;
    }
    const std::string text = MadeLockText(locked == 0);
    HoldPoint("writing");
    if (!WriteAll(fd, text, failed)) {
        // What was written, if anything, is no holder's: the next program that finds it unheld
        // removes it. Removed by this one, it might be another's made since.
        CloseLockFd(fd);
        return failed;
    }
    if (!NameHoldsText(path, text)) {
        CloseLockFd(fd);
        return kLostMade;
    }
    made.fd = fd;
    made.text = text;
    made.byteLocked = locked == 0;
    SyncFolder(folder);
    return 0;
}

// The holder named to the user for a lock found: what its text names (the time by the holder's
// clock); a file that names none, by the file's time; an entry that is no file, as what it is.
FolderLockHolder HolderOf(const FoundLock& found) {
    FolderLockHolder holder = found.whole ? found.holder : FolderLockHolder{};
    holder.entry = EntryWords(found.kind);
    if (holder.since.empty() && found.kind == LockEntryKind::kFile) {
        holder.since = LocalTimeText(found.changed);
        holder.sinceIsFileTime = true;
    }
    return holder;
}

// Lets the lock this process made go: removed while its name still holds the text this process
// wrote (its run's token and its serial), then its byte-range lock let go with the file.
void ReleaseLockFile(const fs::path& path, const Hold& mine) {
    if (mine.fd < 0) return;
    HoldPoint("releasing");
    if (NameHoldsText(path, mine.text)) {
        BeforeOwnChange(path);
        ::unlink(path.c_str());
        AfterOwnChange(path);
        SyncFolder(path.parent_path());
    }
    CloseLockFd(mine.fd);
}

fs::path NormalFolder(const fs::path& folder) {
    fs::path whole = fs::absolute(folder).lexically_normal();
    if (!whole.has_filename() && whole.has_parent_path()) whole = whole.parent_path();
    return whole;
}

// The key of a folder's holds: the folder's path with every link resolved, whatever spelling of
// its path reaches it (never its number, which a share may make up); its path where it cannot be
// resolved.
std::string HoldKey(const fs::path& folder) {
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        std::string key = real;
        std::free(real);
        return key;
    }
    return folder.string();
}

// Whether the folder's file system was told to the user to keep no byte-range locks (once a run).
std::set<std::string>& ToldWithoutByteLocks() {
    static std::set<std::string> told;
    return told;
}

// The folders (by their holds' keys) whose lock, taken through the name of the file made, was not
// seen through the lock's name: their locks are made saying no byte-range lock from then on.
std::set<std::string>& ByteLocksUnseenThroughName() {
    static std::set<std::string> unseen;
    return unseen;
}

// Tells the user, with the folder free, that the data folder's file system keeps no byte-range
// locks: another computer's program at work there cannot be seen.
void TellNoByteLocks() {
    WhenFolderLockGoes([] { ShowMessage(FolderWithoutByteLocksText(), "時間割作成システム", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL); });
}

}  // namespace

std::string FolderLockText(const FolderLockHolder& holder) { return LockTextOf(holder, true); }

FolderLockHolder ThisProcessAsHolder() { return Self(); }

FolderLockTestHooks& TestFolderLockHooks() {
    static FolderLockTestHooks hooks;
    return hooks;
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
    path_ = NormalFolder(FolderLockFolderOf(folder)) / kFolderLockFileName;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        static_cast<void>(Take(false));
    }
    TellWhatTakingFound();
}

void FolderLock::TellWhatTakingFound() {
    if (!toldNoByteLocks_) return;
    toldNoByteLocks_ = false;
    TellNoByteLocks();
}

bool FolderLock::Take(bool takeOverFound) {
    const std::string key = HoldKey(path_.parent_path());
    if (Hold& hold = Holds()[key]; hold.count > 0) {
        ++hold.count;
        key_ = key;
        held_ = true;
        return true;
    }
    Holds().erase(key);
    // The lock found last, and the program that removes it where another does: where the lock could
    // not be taken, the program at work is named, not nobody, nor a holder that is gone.
    FoundLock last;
    FolderLockHolder remover;
    bool anotherRemoves = false;
    // The lock's own file said missing as it was made, the folder standing: where that lasts (a FUSE
    // mount that cannot make the lock's long name), the error is named, not a program at work.
    int madeMissing = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        Hold made;
        const int result = MakeLockFile(path_, made, ByteLocksUnseenThroughName().count(key) == 0);
        if (result == kLostMade) continue;
        if (result == kByteLockNotSeen) {
            ByteLocksUnseenThroughName().insert(key);
            continue;
        }
        if (result == ENOENT || result == ENOTDIR) {
            struct stat folder {};
            // The file this program was making was removed meanwhile (the leftovers of another's
            // start): made again.
            if (::stat(path_.parent_path().c_str(), &folder) == 0) {
                madeMissing = result;
                continue;
            }
            // No folder: nothing the lock guards can be written there either, and the operation
            // reports its own failure.
            held_ = true;
            return true;
        }
        if (result == 0) {
            // Told once a run, once the holds' bookkeeping is let go.
            if (!made.byteLocked) toldNoByteLocks_ = ToldWithoutByteLocks().insert(key).second || toldNoByteLocks_;
            made.count = 1;
            made.serial = ++g_lastHoldSerial;
            made.file = path_;
            Holds()[key] = made;
            key_ = key;
            held_ = true;
            foreign_ = false;
            return true;
        }
        if (result != EEXIST) {
            // A lock that cannot be made is not held: nothing is written beside a holder that this
            // program could not see.
            holder_ = FolderLockHolder{};
            holder_.error = ErrorText(result);
            foreign_ = false;
            return false;
        }
        const FoundLock found = LookAt(path_);
        if (found.kind == LockEntryKind::kNone) continue;  // gone between the two looks: try again
        last = found;
        anotherRemoves = false;
        if (found.kind == LockEntryKind::kFile && found.lockOfOthers == kLockUnknown)
            toldNoByteLocks_ = ToldWithoutByteLocks().insert(key).second || toldNoByteLocks_;
        Verdict verdict = Judge(found);
        if (verdict == Verdict::kUnreadable) {
            holder_ = FolderLockHolder{};
            holder_.error = std::string(kFolderLockFileName) + ": " + ErrorText(found.openError);
            foreign_ = false;
            return false;
        }
        const bool namedToTheUser = takeOverFound && int(found.kind) == foundKind_ && found.text == foundText_;
        if (verdict == Verdict::kBeingWritten) {
            // Where no byte-range lock shows its maker at work, a lock that stays cut may be a
            // leftover: the user, who can know, is asked, and their word is taken.
            const bool unknown = found.lockOfOthers == kLockUnknown;
            if (unknown && (namedToTheUser || attempt + 1 == 20)) {
                verdict = Verdict::kForeign;
            } else if (attempt + 1 < 20) {
                // Its maker writes it now.
                ::usleep(2000);
                continue;
            }
        }
        const bool asked = namedToTheUser && verdict != Verdict::kLive && verdict != Verdict::kBeingWritten;
        if (verdict != Verdict::kGone && !asked) {
            holder_ = HolderOf(found);
            foreign_ = verdict == Verdict::kForeign;
            foundKind_ = int(found.kind);
            foundText_ = found.text;
            return false;
        }
        if (found.kind == LockEntryKind::kFolder) {
            // A folder holding files is not removed with them: they are named.
            std::vector<std::string> names = FolderEntryNames(path_);
            if (!names.empty()) {
                std::string named;
                for (std::size_t i = 0; i < names.size() && i < 3; ++i) named += (i ? "、" : "") + names[i];
                if (names.size() > 3) named += " ほか";
                holder_ = FolderLockHolder{};
                holder_.error = std::string(kFolderLockFileName) + " がフォルダーで、中に " + named + " があります";
                foreign_ = false;
                return false;
            }
        }
        HoldPoint("found");
        // Judged again from what stands under the name once this program's removal mark stands: a
        // lock made while this program was stopped is another's, whatever number it was given.
        const Removal removal = RemoveFoundEntry(
            path_, found, [&](const FoundLock& now) { return asked || Judge(now) == Verdict::kGone; }, remover);
        anotherRemoves = removal == Removal::kAnotherRemoves;
        if (removal != Removal::kRemoved) ::usleep(useconds_t(2000 + std::random_device()() % 2000));
        // Taken over once: a lock made meanwhile is another program's, not the one the user named.
        takeOverFound = false;
    }
    foreign_ = false;
    if (!anotherRemoves && last.kind == LockEntryKind::kNone && madeMissing != 0) {
        holder_ = FolderLockHolder{};
        holder_.error = ErrorText(madeMissing);
        return false;
    }
    if (anotherRemoves) {
        // The program that removes the lock found works on the folder now; the holder it removes is gone.
        holder_ = remover;
        if (holder_.host.empty()) holder_.since = "?";
    } else if (last.kind != LockEntryKind::kNone) {
        holder_ = HolderOf(last);
    }
    return false;
}

bool FolderLock::TakeOver(bool settle) {
    if (held_) return true;
    if (path_.empty() || !foreign_) return false;
    bool taken = false;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        taken = Take(true);
    }
    TellWhatTakingFound();
    if (!taken) return false;
    // What the program that is gone left in hand is settled now, under the lock taken over.
    const fs::path folder = path_.parent_path();
    RemoveFolderLockLeftovers(folder);
    if (settle && g_settle) g_settle(folder);
    return true;
}

FolderLock::~FolderLock() {
    if (key_.empty()) return;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        Hold& hold = Holds()[key_];
        if (--hold.count > 0) return;
        const Hold mine = hold;
        Holds().erase(key_);
        ReleaseLockFile(path_, mine);
    }
    TellWhatWaitedForTheLock();
}

bool AnyFolderLockHeldByThisProcess() {
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    return std::any_of(Holds().begin(), Holds().end(), [](const auto& hold) { return hold.second.count > 0; });
}

std::uint64_t FolderLockHoldSerial(const fs::path& folder) {
    if (folder.empty() || WritingSwitchedOff()) return 0;
    // The folder last asked for is not looked up again while the hold found for it lasts: a save
    // asks for each file it compares.
    static std::string lastFolder, lastKey;
    static std::uint64_t lastSerial = 0;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        const bool anyHeld =
            std::any_of(Holds().begin(), Holds().end(), [](const auto& hold) { return hold.second.count > 0; });
        if (!anyHeld) return 0;
        if (lastSerial != 0 && folder.native() == lastFolder) {
            const auto hold = Holds().find(lastKey);
            if (hold != Holds().end() && hold->second.count > 0 && hold->second.serial == lastSerial) return lastSerial;
        }
    }
    const std::string key = HoldKey(NormalFolder(FolderLockFolderOf(folder)));
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    const auto hold = Holds().find(key);
    if (hold == Holds().end() || hold->second.count <= 0) return 0;
    lastFolder = folder.native();
    lastKey = key;
    lastSerial = hold->second.serial;
    return lastSerial;
}

void WhenFolderLockGoes(std::function<void()> tell) {
    if (!tell) return;
    if (!AnyFolderLockHeldByThisProcess()) {
        tell();
        return;
    }
    t_waitingForTheLock.push_back(std::move(tell));
}

void RemoveFolderLockLeftovers(const fs::path& folder) {
    if (WritingSwitchedOff()) return;
    const std::string gone = std::string(kFolderLockFileName) + kGoneTail, made = std::string(kFolderLockFileName) + kNewTail;
    // Only the names that begin as the lock's are taken from the listing.
    for (const std::string& name : FolderEntryNamesStartingWith(folder, kFolderLockFileName)) {
        const bool isMark = name.compare(0, gone.size(), gone) == 0;
        if (!isMark && name.compare(0, made.size(), made) != 0) continue;
        const fs::path path = folder / name;
        struct stat status {};
        if (LinkStatus(path, status) != 0) continue;
        if (S_ISREG(status.st_mode)) {
            // A mark or a lock being made by a program that runs now is held by it, and left to it.
            // A mark's name goes on with its key before its maker's tail.
            std::string tail = isMark ? gone : made;
            if (isMark) {
                const std::size_t dot = name.find('.', gone.size());
                tail = dot == std::string::npos ? name : name.substr(0, dot + 1);
            }
            static_cast<void>(RemoveUnheldFile(path, tail));
        } else if (S_ISDIR(status.st_mode)) {
            // An older version's mark: an empty folder. One holding files stays with them.
            BeforeOwnChange(path);
            ::rmdir(path.c_str());
            AfterOwnChange(path);
        } else {
            // A link goes itself; what it names is never touched.
            BeforeOwnChange(path);
            ::unlink(path.c_str());
            AfterOwnChange(path);
        }
    }
}

bool WritesUnderFolderLock(const fs::path& folder) {
    if (folder.empty()) return false;
    const std::string key = HoldKey(NormalFolder(FolderLockFolderOf(folder)));
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        const auto hold = Holds().find(key);
        if (hold != Holds().end() && hold->second.count > 0) return true;
    }
    const fs::path& data = g_settings.g_dataFolder;
    return !data.empty() && HoldKey(NormalFolder(data)) == key;
}

const FolderLockHolder& LastFolderLockRefusal() { return t_refusal; }
void ClearFolderLockRefusal() { t_refusal = FolderLockHolder{}; }
bool HoldFolderLockForWrite(const fs::path& path, std::shared_ptr<void>& hold) {
    hold.reset();
    const fs::path folder = path.parent_path();
    if (!WritesUnderFolderLock(folder)) return true;
    auto lock = std::make_shared<FolderLock>(folder);
    if (!lock->Held()) {
        NoteFolderLockRefusal(lock->Holder());
        return false;
    }
    // A hold joined that was found no longer this program's writes nothing more.
    if (lock->Lost()) {
        NoteFolderLockRefusal(FolderLockHolder{});
        return false;
    }
    hold = std::move(lock);
    return true;
}

bool FolderLock::Lost() const {
    if (key_.empty()) return false;
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    const auto hold = Holds().find(key_);
    return hold != Holds().end() && hold->second.lost;
}

bool FolderLockStillOwn(const fs::path& path) {
    if (WritingSwitchedOff() || !AnyFolderLockHeldByThisProcess()) return true;
    // The folder last asked for is not resolved again while the hold found for it lasts: a save
    // commits file after file of one folder.
    static std::string lastFolder, lastKey;
    static std::uint64_t lastSerial = 0;
    const fs::path folder = path.parent_path();
    std::string key;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        const auto hold = Holds().find(lastKey);
        if (lastSerial != 0 && folder.native() == lastFolder && hold != Holds().end() && hold->second.count > 0 &&
            hold->second.serial == lastSerial)
            key = lastKey;
    }
    if (key.empty()) key = HoldKey(NormalFolder(FolderLockFolderOf(folder)));
    fs::path file;
    std::string text;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        const auto hold = Holds().find(key);
        if (hold == Holds().end() || hold->second.count <= 0 || hold->second.fd < 0) return true;
        lastFolder = folder.native();
        lastKey = key;
        lastSerial = hold->second.serial;
        if (hold->second.lost) return false;
        file = hold->second.file;
        text = hold->second.text;
    }
    if (NameHoldsText(file, text)) return true;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        const auto hold = Holds().find(key);
        if (hold != Holds().end()) hold->second.lost = true;
    }
    // Who holds the folder now, where a lock names a program: said with the refusal.
    const FoundLock now = LookAt(file);
    const FolderLockHolder holder = now.kind == LockEntryKind::kNone ? FolderLockHolder{} : HolderOf(now);
    WhenFolderLockGoes([holder] {
        ShowMessage(FolderLockLostText(holder), "時間割作成システム", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    });
    return false;
}

void NoteFolderLockRefusal(const FolderLockHolder& holder) {
    t_refusal = holder;
    // A refusal by a lock that names no program is still a refusal.
    if (t_refusal.host.empty() && t_refusal.since.empty()) t_refusal.since = "?";
}

bool FolderLockLeftBeforeRestart(const FolderLockHolder& holder) {
    const FolderLockHolder& self = Self();
    return !holder.host.empty() && holder.host == self.host && !holder.boot.empty() && !self.boot.empty() &&
           holder.boot != self.boot && (holder.space.empty() || self.space.empty() || holder.space == self.space);
}

namespace {
// What the user is to do about a lock found standing.
std::string FolderBusyAdvice(const FolderLockHolder& holder) {
    return holder.entry.empty() ? "その作業が終わってから、もう一度行ってください。"
                                : "それを取り除いてから、もう一度行ってください。";
}
}  // namespace

namespace {
// Who the holder is and since when, for the words of a box: its computer and process, the holder's
// clock's time (or the lock file's) on a line of its own, and the file that names it where that is
// not the lock (a removal mark). Empty when it names none of them.
std::string HolderWhere(const FolderLockHolder& holder) {
    std::string where;
    if (!holder.host.empty()) where = "コンピューター " + holder.host + "、プロセス " + std::to_string(holder.pid);
    // The time goes on a line of its own after the holder: a box breaks no line of its own. It is
    // the holder's clock's (or, for a lock that names no time, the file's), which may differ from
    // this computer's: it is said whose it is.
    if (!holder.since.empty() && holder.since != "?") {
        std::string when;
        if (holder.sinceIsFileTime) when = "ロックのファイルの日時 " + holder.since;
        else if (!holder.host.empty()) when = holder.host + " の時計で " + holder.since + " から";
        else when = holder.since + " から";
        where += (where.empty() ? "" : "、\n") + when;
    }
    if (!holder.file.empty()) {
        // A removal mark's name is longer than a box's line: broken after its key, where its maker's
        // process, boot, run and host begin.
        std::string file = holder.file;
        const std::string gone = std::string(kFolderLockFileName) + kGoneTail;
        if (const std::size_t key = file.find('.', gone.size()); file.compare(0, gone.size(), gone) == 0 && key != std::string::npos)
            file.insert(key + 1, "\n");
        where += (where.empty() ? "" : "、\n") + std::string("ファイル ") + file;
    }
    return where;
}
}  // namespace

std::string FolderBusyText(const FolderLockHolder& holder) {
    if (!holder.error.empty()) return "データフォルダーのロックを取れませんでした（" + holder.error + "）。";
    // What stands under the lock's name is said as what it is: no program is named by it.
    if (!holder.entry.empty())
        return "データフォルダーのロックの名前 " + std::string(kFolderLockFileName) + " に、\nロックのファイルではなく" + holder.entry +
               "があります。";
    const std::string where = HolderWhere(holder);
    if (FolderLockLeftBeforeRestart(holder))
        return "このコンピューターを再起動する前のプログラムのロックが\nデータフォルダーに残っています。\n（" + where + "）";
    if (where.empty()) return "別のプログラムがデータフォルダーで作業中です。";
    return "別のプログラムがデータフォルダーで作業中です。\n（" + where + "）";
}

std::string FolderLockLostText(const FolderLockHolder& now) {
    std::string text = std::string("作業の途中で、データフォルダーのロック ") + kFolderLockFileName +
                       " が\nこのプログラムのものではなくなっていました。\n";
    if (const std::string where = HolderWhere(now); !now.host.empty() && !where.empty())
        text += "いまは次のプログラムのロックです。\n（" + where + "）\n";
    return text + "ほかのプログラムの作業を上書きしないよう、\nそれ以降の書き込みは行っていません。";
}

std::string FolderWithoutByteLocksText() {
    return "データフォルダーのあるファイルシステムは、\n"
           "ファイルのロック（バイト範囲ロック）を扱えません。\n"
           "ほかのコンピューターのプログラムが\n"
           "データフォルダーで作業中かどうかを確かめられません。\n"
           "データフォルダーのロックが残っているときは、\n"
           "そのコンピューターでこのプログラムが\n"
           "動いていないことを確かめてから引き継いでください。";
}

std::string FolderLockTakeOverCondition(const FolderLockHolder& holder) {
    if (!holder.entry.empty())
        return std::string("データフォルダーの ") + kFolderLockFileName + " の" + holder.entry + "を\nロックとして作ったプログラムがもう動いていない";
    if (holder.host.empty())
        return std::string("データフォルダーの ") + kFolderLockFileName + " を\n作ったプログラムがもう動いていない";
    if (FolderLockLeftBeforeRestart(holder)) return "このコンピューターの再起動前のロックで、\nそのプログラムがもう動いていない";
    return "コンピューター " + holder.host + " で\nこのプログラムがもう動いていない\n（電源が切れている）";
}

void TellFolderBusy(const FolderLockHolder& holder, const char* caption) {
    if (!holder.error.empty()) {
        ShowMessage(FolderBusyText(holder), caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return;
    }
    ShowMessage(FolderBusyText(holder) + "\n" + FolderBusyAdvice(holder), caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

bool TellFolderBusy(FolderLock& lock, const char* caption) {
    if (lock.Held()) return true;
    if (!g_takeOverOffered || !lock.MayBeTakenOver()) {
        TellFolderBusy(lock.Holder(), caption);
        return false;
    }
    const FolderLockHolder& holder = lock.Holder();
    const std::string text = FolderBusyText(holder) + "\n" + FolderBusyAdvice(holder) + "\n\n" +
                             FolderLockTakeOverCondition(holder) +
                             "\nときに限り、「はい」を押してください。\nロックを引き継ぎ、中断された処理の\n後始末をしてから続けます。";
    // Enter answers No: the lock may be another computer's live work.
    if (ShowMessage(text, caption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL) != IDYES) return false;
    if (lock.TakeOver()) return true;
    // Another program took the folder meanwhile: it is named.
    TellFolderBusy(lock.Holder(), caption);
    return false;
}

namespace {
FolderLockHolder g_leftTo, g_toldAtStart;
bool g_leftToNoted = false, g_toldAtStartNoted = false;
StateResetter leftToResetter([] {
    ClearFolderLockLeftToHolder();
    ForgetFolderLockToldAtStart();
});

// The very lock: a lock made since by another program names another run, or another time.
bool SameLock(const FolderLockHolder& a, const FolderLockHolder& b) {
    return a.error.empty() && a.host == b.host && a.pid == b.pid && a.started == b.started && a.boot == b.boot &&
           a.space == b.space && a.token == b.token && a.since == b.since;
}
// A fresh program's state has told nothing yet.
StateResetter toldResetter([] {
    ToldWithoutByteLocks().clear();
    ByteLocksUnseenThroughName().clear();
});
}  // namespace

void NoteFolderLockLeftToHolder(const FolderLockHolder& holder) {
    g_leftTo = g_toldAtStart = holder;
    g_leftToNoted = g_toldAtStartNoted = true;
}
void ClearFolderLockLeftToHolder() {
    g_leftTo = FolderLockHolder{};
    g_leftToNoted = false;
}
bool FolderLockLeftToHolder(const FolderLockHolder& holder) { return g_leftToNoted && SameLock(holder, g_leftTo); }
bool FolderLockToldAtStart(const FolderLockHolder& holder) { return g_toldAtStartNoted && SameLock(holder, g_toldAtStart); }
void ForgetFolderLockToldAtStart() {
    g_toldAtStart = FolderLockHolder{};
    g_toldAtStartNoted = false;
}

void SetFolderLockTakeOverOffered(bool offered) { g_takeOverOffered = offered; }
bool FolderLockTakeOverOffered() { return g_takeOverOffered; }
void SetFolderSettling(void (*settle)(const fs::path& dataFolder)) { g_settle = settle; }
