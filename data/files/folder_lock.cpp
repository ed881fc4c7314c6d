#include "data/files/folder_lock.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <system_error>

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
// The period list, which a data folder holds beside its periods' folders.
constexpr char kDataFolderPeriodList[] = "klmkik00.dat";
// KLMLOCK0.LCK.gone.N: the mark of the one program that removes the lock file numbered N on disk.
constexpr char kGoneTail[] = ".gone.";
// KLMLOCK0.LCK.new.PID.BOOT.TOKEN: a lock file being written before it takes the lock's name; its
// name says which process of which boot writes it, so that one left by a killed process of this
// computer is known at once.
constexpr char kNewTail[] = ".new.";
// A lock file left empty or cut where no hard links are made (a crash between its creation and its
// write) counts as gone once it is this old: its writer would have filled it within a moment. So
// does a removal mark: a removal takes a moment.
constexpr auto kUnfinishedLockAge = std::chrono::seconds(30);

// This process's holds, by the lock file's path: how many operations of the process hold it now,
// and the file it made (its number on disk and its bytes), which alone its release removes.
struct Hold {
    int count = 0;
    unsigned long long file = 0;
    std::string text;
};
std::mutex g_holdsMutex;
std::map<std::string, Hold>& Holds() {
    static std::map<std::string, Hold> holds;
    return holds;
}

bool g_takeOverOffered = false;
void (*g_settle)(const fs::path& dataFolder) = nullptr;
thread_local FolderLockHolder t_refusal;

void HoldPoint(const char* point) {
    if (TestFolderLockHooks().holdPoint) TestFolderLockHooks().holdPoint(point);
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

// The holder a lock file names; false when the file is not whole.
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
// longer runs or its number now names a process started at another time. A lock naming this
// process's number that none of its holds keeps is a run's before it, or one it failed to remove.
bool HolderIsGone(const FolderLockHolder& holder, const FolderLockHolder& self) {
    if (IsForeignHolder(holder, self)) return false;
    if (holder.pid == self.pid) return true;
    if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH) return true;
    const unsigned long long started = ProcessStartTime(holder.pid);
    return started != 0 && started != holder.started;
}

// What stands under a lock's name.
enum class LockEntryKind { kNone, kFile, kFolder, kOther };
struct FoundLock {
    LockEntryKind kind = LockEntryKind::kNone;
    unsigned long long file = 0;   // its number on disk
    std::time_t changed = 0;
    std::string text;              // a file's bytes
    bool whole = false;            // a file that names its holder
    FolderLockHolder holder;
};

FoundLock LookAt(const fs::path& path) {
    FoundLock found;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return found;
    found.file = status.st_ino;
    found.changed = status.st_mtime;
    if (S_ISDIR(status.st_mode)) {
        found.kind = LockEntryKind::kFolder;
        return found;
    }
    if (!S_ISREG(status.st_mode)) {
        found.kind = LockEntryKind::kOther;
        return found;
    }
    found.kind = LockEntryKind::kFile;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return found;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_ino == status.st_ino) {
        char buffer[1024];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) found.text.append(buffer, std::size_t(n));
        found.whole = ParseFolderLockText(found.text, found.holder);
    }
    ::close(fd);
    return found;
}

bool IsOlderThanUnfinishedAge(std::time_t changed) {
    return std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(changed) > kUnfinishedLockAge;
}

// What this program may do with a lock it found.
enum class Verdict {
    kGone,          // its holder is gone: taken over
    kLive,          // its holder runs on this computer
    kForeign,       // this program cannot tell: taken over only on the user's word
    kBeingWritten,  // a lock file not yet whole
};

Verdict Judge(const FoundLock& found) {
    if (found.kind == LockEntryKind::kFolder || found.kind == LockEntryKind::kOther) return Verdict::kForeign;
    if (!found.whole) return IsOlderThanUnfinishedAge(found.changed) ? Verdict::kGone : Verdict::kBeingWritten;
    const FolderLockHolder& self = Self();
    if (HolderIsGone(found.holder, self)) return Verdict::kGone;
    return IsForeignHolder(found.holder, self) ? Verdict::kForeign : Verdict::kLive;
}

fs::path MarkOf(const fs::path& path, unsigned long long file) {
    fs::path mark = path;
    mark += kGoneTail + std::to_string(file);
    return mark;
}

void RemoveEntryTree(const fs::path& path) {
    BeforeOwnChange(path);
    std::error_code ec;
    fs::remove_all(path, ec);
    AfterOwnChange(path);
}

// A removal mark that stands where this program would make its own: left by a program killed while
// it removed a lock (the file it names no longer stands under the lock's name, or the mark is
// old), it goes.
void ClearLeftMark(const fs::path& path, const fs::path& mark, unsigned long long file) {
    struct stat status {};
    if (::lstat(mark.c_str(), &status) != 0) return;
    struct stat lock {};
    const bool named = ::lstat(path.c_str(), &lock) == 0 && lock.st_ino == file;
    if (!named || IsOlderThanUnfinishedAge(status.st_mtime)) RemoveEntryTree(mark);
}

// Removes the entry found under the lock's name, when this program makes its removal mark and finds
// the very entry still there and still so (stillSo). False when another program removes it now, or
// it is no longer the entry found, or it could not be removed.
bool RemoveFoundEntry(const fs::path& path, const FoundLock& found, const std::function<bool(const FoundLock&)>& stillSo) {
    const fs::path mark = MarkOf(path, found.file);
    BeforeOwnChange(mark);
    const int made = ::mkdir(mark.c_str(), 0755) == 0 ? 0 : errno;
    AfterOwnChange(mark);
    if (made != 0) {
        if (made == EEXIST) ClearLeftMark(path, mark, found.file);
        return false;
    }
    HoldPoint("marked");
    // While the mark stands, no other program removes the entry numbered so: what stands under the
    // lock's name now stays until this program removes it.
    const FoundLock now = LookAt(path);
    bool removed = false;
    if (now.kind == found.kind && now.file == found.file && now.text == found.text && stillSo(now)) {
        BeforeOwnChange(path);
        // A folder takes the place of the empty mark (a rename that no file could make), and goes with it.
        removed = found.kind == LockEntryKind::kFolder ? ::rename(path.c_str(), mark.c_str()) == 0 : ::unlink(path.c_str()) == 0;
        AfterOwnChange(path);
    }
    RemoveEntryTree(mark);
    SyncFolder(path.parent_path());
    return removed;
}

// PID.BOOT.TOKEN of the name of a lock file being written.
std::string MadeFileTail(const FolderLockHolder& self) {
    return std::to_string(::getpid()) + "." + self.boot.substr(0, 8) + "." + self.token.substr(0, 8);
}

// True when name (KLMLOCK0.LCK.new.PID.BOOT.TOKEN) is the file of a process of this boot that no
// longer runs.
bool MadeByEndedProcess(const std::string& tail) {
    const std::size_t dot = tail.find('.');
    if (dot == std::string::npos) return false;
    const std::string boot = tail.substr(dot + 1, tail.find('.', dot + 1) - dot - 1);
    char* end = nullptr;
    const long pid = std::strtol(tail.c_str(), &end, 10);
    return end == tail.c_str() + dot && pid > 0 && !boot.empty() && boot == Self().boot.substr(0, 8) &&
           ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool WriteAll(int fd, const std::string& text) {
    return ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
}

// Makes the lock file with text: written whole under its own name, then linked to the lock's name.
// 0 made (file its number on disk); EEXIST when a lock stands; another errno when none can be made
// there.
int MakeLockFile(const fs::path& path, const std::string& text, unsigned long long& file) {
    const fs::path folder = path.parent_path();
    if (!TestFileFaults().withoutHardLinks) {
        fs::path made = path;
        made += kNewTail + MadeFileTail(Self());
        BeforeOwnChange(made);
        ::unlink(made.c_str());
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        const int error = errno;
        // The file made is this program's own change before any other is made beside it.
        AfterOwnChange(made);
        if (fd < 0) return error;
        HoldPoint("writing");
        struct stat status {};
        const bool written = WriteAll(fd, text) && ::fstat(fd, &status) == 0;
        ::close(fd);
        int linked = EIO;
        if (written) {
            BeforeOwnChange(path);
            linked = ::link(made.c_str(), path.c_str()) == 0 ? 0 : errno;
            // A share may lose the answer of a link that was made.
            struct stat after {};
            if (linked != 0 && linked != EEXIST && ::lstat(made.c_str(), &after) == 0 && after.st_nlink == 2) linked = 0;
            AfterOwnChange(path);
        }
        BeforeOwnChange(made);
        ::unlink(made.c_str());
        AfterOwnChange(made);
        if (linked == 0) {
            file = status.st_ino;
            SyncFolder(folder);
            return 0;
        }
        if (linked != EPERM && linked != EOPNOTSUPP && linked != ENOSYS && linked != EMLINK) return linked;
    }
    // No hard links on this file system: the lock's name is created exclusively and written at once.
    BeforeOwnChange(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const int error = errno;
    AfterOwnChange(path);
    if (fd < 0) return error;
    struct stat status {};
    const bool written = WriteAll(fd, text) && ::fstat(fd, &status) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        AfterOwnChange(path);
        return EIO;
    }
    file = status.st_ino;
    SyncFolder(folder);
    return 0;
}

// The holder named to the user for a lock found.
FolderLockHolder HolderOf(const FoundLock& found) {
    FolderLockHolder holder = found.whole ? found.holder : FolderLockHolder{};
    if (holder.since.empty() && found.kind != LockEntryKind::kNone) holder.since = LocalTimeText(found.changed);
    return holder;
}

// Lets the lock this process made go: removed while it is the file this process made.
void ReleaseLockFile(const fs::path& path, const Hold& mine) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const FoundLock found = LookAt(path);
        if (found.kind != LockEntryKind::kFile || found.file != mine.file || found.text != mine.text) return;
        HoldPoint("releasing");
        if (RemoveFoundEntry(path, found, [](const FoundLock&) { return true; })) return;
        // Another program's removal mark stands a moment.
        ::usleep(5000);
    }
}

fs::path NormalFolder(const fs::path& folder) {
    fs::path whole = fs::absolute(folder).lexically_normal();
    if (!whole.has_filename() && whole.has_parent_path()) whole = whole.parent_path();
    return whole;
}

}  // namespace

std::string FolderLockText(const FolderLockHolder& holder) {
    std::string text = std::string(kLockMark) + "\r\nhost," + holder.host + "\r\npid," + std::to_string(holder.pid) +
                       "\r\nstarted," + std::to_string(holder.started) + "\r\n";
    for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"boot", holder.boot},
                                     {"space", holder.space}, {"token", holder.token}, {"since", holder.since}})
        if (!value.empty()) text += std::string(key) + "," + value + "\r\n";
    return text;
}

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
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    static_cast<void>(Take(false));
}

bool FolderLock::Take(bool takeOverFound) {
    const std::string key = path_.string();
    if (Hold& hold = Holds()[key]; hold.count > 0) {
        ++hold.count;
        key_ = key;
        held_ = true;
        return true;
    }
    Holds().erase(key);
    for (int attempt = 0; attempt < 20; ++attempt) {
        FolderLockHolder self = Self();
        self.since = NowText();
        const std::string text = FolderLockText(self);
        unsigned long long file = 0;
        const int made = MakeLockFile(path_, text, file);
        // The file this program was making was removed meanwhile (the leftovers of another's start);
        // where the folder itself is missing, nothing can be made there and the loop ends below.
        if (made == ENOENT && ::access(path_.parent_path().c_str(), F_OK) == 0) continue;
        if (made == 0) {
            Holds()[key] = Hold{1, file, text};
            key_ = key;
            held_ = true;
            foreign_ = false;
            return true;
        }
        if (made != EEXIST) {
            // No file can be made in the folder: nothing the lock guards can be written there either,
            // and the operation reports its own failure.
            held_ = true;
            return true;
        }
        const FoundLock found = LookAt(path_);
        if (found.kind == LockEntryKind::kNone) continue;  // gone between the two looks: try again
        const Verdict verdict = Judge(found);
        const bool asked = takeOverFound && verdict != Verdict::kLive && verdict != Verdict::kBeingWritten &&
                           found.file == foundFile_ && found.text == foundText_;
        if (verdict != Verdict::kGone && !asked) {
            holder_ = HolderOf(found);
            foreign_ = verdict == Verdict::kForeign;
            foundFile_ = found.file;
            foundText_ = found.text;
            return false;
        }
        HoldPoint("found");
        if (!RemoveFoundEntry(path_, found, [&](const FoundLock& now) { return asked || Judge(now) == Verdict::kGone; }))
            ::usleep(2000);
        // Taken over once: a lock made meanwhile is another program's, not the one the user named.
        takeOverFound = false;
    }
    return false;
}

bool FolderLock::TakeOver(bool settle) {
    if (held_) return true;
    if (path_.empty() || !foreign_) return false;
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        if (!Take(true)) return false;
    }
    // What the program that is gone left in hand is settled now, under the lock taken over.
    const fs::path folder = path_.parent_path();
    RemoveFolderLockLeftovers(folder);
    if (settle && g_settle) g_settle(folder);
    return true;
}

FolderLock::~FolderLock() {
    if (key_.empty()) return;
    std::lock_guard<std::mutex> guard(g_holdsMutex);
    Hold& hold = Holds()[key_];
    if (--hold.count > 0) return;
    const Hold mine = hold;
    Holds().erase(key_);
    ReleaseLockFile(path_, mine);
}

void RemoveFolderLockLeftovers(const fs::path& folder) {
    if (WritingSwitchedOff()) return;
    const std::string gone = std::string(kFolderLockFileName) + kGoneTail, made = std::string(kFolderLockFileName) + kNewTail;
    for (const std::string& name : FolderEntryNames(folder)) {
        const fs::path path = folder / name;
        if (name.compare(0, gone.size(), gone) == 0) {
            RemoveEntryTree(path);
        } else if (name.compare(0, made.size(), made) == 0) {
            // A lock being written by a program that runs now is left to it.
            const FoundLock found = LookAt(path);
            if (found.kind != LockEntryKind::kFile || (found.whole && HolderIsGone(found.holder, Self())) ||
                MadeByEndedProcess(name.substr(made.size())) || IsOlderThanUnfinishedAge(found.changed))
                RemoveEntryTree(path);
        }
    }
}

bool WritesUnderFolderLock(const fs::path& folder) {
    if (folder.empty()) return false;
    const fs::path lockFolder = NormalFolder(FolderLockFolderOf(folder));
    {
        std::lock_guard<std::mutex> guard(g_holdsMutex);
        const auto hold = Holds().find((lockFolder / kFolderLockFileName).string());
        if (hold != Holds().end() && hold->second.count > 0) return true;
    }
    const fs::path& data = g_settings.g_dataFolder;
    return !data.empty() && NormalFolder(data) == lockFolder;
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
    hold = std::move(lock);
    return true;
}

void NoteFolderLockRefusal(const FolderLockHolder& holder) {
    t_refusal = holder;
    // A refusal by a lock that names no program is still a refusal.
    if (t_refusal.host.empty() && t_refusal.since.empty()) t_refusal.since = "?";
}

std::string FolderBusyText(const FolderLockHolder& holder) {
    std::string where;
    if (!holder.host.empty()) where = "コンピューター " + holder.host + "、プロセス " + std::to_string(holder.pid);
    // The time goes on a line of its own after the holder: a box breaks no line of its own.
    if (!holder.since.empty() && holder.since != "?") where += (where.empty() ? "" : "、\n") + holder.since + " から";
    if (where.empty()) return "別のプログラムがデータフォルダーで作業中です。";
    return "別のプログラムがデータフォルダーで作業中です。\n（" + where + "）";
}

void TellFolderBusy(const FolderLockHolder& holder, const char* caption) {
    ShowMessage(FolderBusyText(holder) + "\nその作業が終わってから、もう一度行ってください。", caption,
                MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

bool TellFolderBusy(FolderLock& lock, const char* caption) {
    if (lock.Held()) return true;
    if (!g_takeOverOffered || !lock.MayBeTakenOver()) {
        TellFolderBusy(lock.Holder(), caption);
        return false;
    }
    const FolderLockHolder& holder = lock.Holder();
    const std::string who = holder.host.empty()
                                ? std::string("データフォルダーの ") + kFolderLockFileName + " を\n作ったプログラムがもう動いていない"
                                : "コンピューター " + holder.host + " で\nこのプログラムがもう動いていない\n（電源が切れている）";
    const std::string text = FolderBusyText(holder) + "\nその作業が終わってから、もう一度行ってください。\n\n" + who +
                             "\nときに限り、「はい」を押してください。\nロックを引き継ぎ、中断された処理の\n後始末をしてから続けます。";
    if (ShowMessage(text, caption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES) return false;
    if (lock.TakeOver()) return true;
    // Another program took the folder meanwhile: it is named.
    TellFolderBusy(lock.Holder(), caption);
    return false;
}

void SetFolderLockTakeOverOffered(bool offered) { g_takeOverOffered = offered; }
bool FolderLockTakeOverOffered() { return g_takeOverOffered; }
void SetFolderSettling(void (*settle)(const fs::path& dataFolder)) { g_settle = settle; }
