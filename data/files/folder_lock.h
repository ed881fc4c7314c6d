#pragma once
// The lock of a data folder, held by one program at a time through every operation whose files the
// settling of a cut-short operation would take for a crash's leftovers (a period edit's work
// folder, a save's temporary files, a rewrite's parked backup), and through that settling itself.
// Two computers may work on one data folder (the shared entry, a network share): the lock is a
// file in the folder, created exclusively, that names the host, the process and the process's start
// time, so that every program that sees the folder sees it.
//
// A program takes the lock over only from a holder that is gone: one of its own host whose process
// no longer runs, or whose process number now belongs to a process started at another time. A lock
// of another host is never taken over: that host's program may still work on the folder.
//
// Holds nest within a process: an operation that settles first (a save finishing a save cut short)
// holds the lock once. Nothing is written while writing is switched off ([UPDATE] -99): the lock is
// then held without a file, as nothing it guards is written either.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The lock file's name in the data folder. A timetable, an exam timetable or a layout set is never
// given its base name (IsProgramFileBaseName).
inline constexpr char kFolderLockBaseName[] = "KLMLOCK0";
inline constexpr char kFolderLockFileName[] = "KLMLOCK0.LCK";

// Who holds a folder's lock, as its file says.
struct FolderLockHolder {
    std::string host;                 // the host name (UTF-8 as the system gives it)
    long pid = 0;                     // the process number on that host
    unsigned long long started = 0;   // the process's start, in the host's clock ticks since boot
};

// The folder whose lock guards folder: the data folder itself for a period's folder (named by its
// dates, directly inside the data folder), else folder.
fs::path FolderLockFolderOf(const fs::path& folder);

class FolderLock {
public:
    // Takes the lock of the data folder that guards folder (FolderLockFolderOf), or joins this
    // process's hold of it.
    explicit FolderLock(const fs::path& folder);
    // Lets the lock go (its file removed) when this is the last hold of the process.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // True when this process holds the lock; false when another program does (Holder).
    bool Held() const { return held_; }
    // The program that holds the lock when Held is false.
    const FolderLockHolder& Holder() const { return holder_; }

private:
    std::string key_;
    bool held_ = false;
    FolderLockHolder holder_;
};

// The message that another program works on the data folder, naming its host and process (UTF-8):
// "別のプログラムがデータフォルダーで作業中です。" and, on a line of its own,
// "（コンピューター HOST、プロセス PID）".
std::string FolderBusyText(const FolderLockHolder& holder);
// FolderBusyText with what follows for an operation that is refused, in a box with caption.
void TellFolderBusy(const FolderLockHolder& holder, const char* caption);

// This process as a lock names it.
FolderLockHolder ThisProcessAsHolder();
// The bytes of the lock file that names holder.
std::string FolderLockText(const FolderLockHolder& holder);
