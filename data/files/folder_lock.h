#pragma once
// The lock of a data folder, held by one program at a time through every operation whose files the
// settling of a cut-short operation would take for a crash's leftovers (a period edit's work
// folder, a save's temporary files, a rewrite's parked backup), through that settling itself, and
// through every commit of a file of the folder (TextFileWriter takes it where its caller does not
// hold it). Two computers may work on one data folder (the shared entry, a network share): the
// lock is a file in the folder that names the host, the process, the process's start time, the
// computer's boot, the process-number space (a container has its own), a random token of the run
// and the time it was taken, so that every program that sees the folder sees who holds it and since
// when.
//
// The holder keeps its lock file open under a byte-range lock of the system (owned by the open
// file) for as long as it holds the folder: the system lets it go when the process ends, and a file
// server when the holder's computer is gone. Whether a holder still runs is told by that lock
// alone, never by a file's age or this computer's clock; the file's text names the holder to the
// user. A lock file without the line that says so is an older version's, judged by its process.
//
// The file is written whole under a name of its own, locked, and then given the lock's name by a
// hard link, which fails where a lock stands: a lock file is never seen empty or cut, and is held
// from the first moment it stands. Where the file system makes no hard links (a FAT stick, a share
// without unix extensions) the lock's name is created exclusively, locked and written at once; a
// lock found empty or cut is one being written while its maker holds it, else its maker's leftover.
//
// A program takes the lock over by itself only from a holder that is gone: one that held its file
// under the byte-range lock and holds it no longer, or an older version's of its own host, boot and
// process-number space whose process no longer runs. A lock of another computer (another host name,
// or the same host name with another boot or another process-number space) that the system does not
// show held is never taken over unasked either: that computer's share may not tell. The user who
// knows that computer no longer runs the program takes it over (FolderLock::TakeOver, offered by
// TellFolderBusy in the window), and what it left is then settled (SetFolderSettling). A lock this
// program cannot read (another user's) is another program's live lock.
//
// Which file stands under a name is told by what it is, never by the number the file system gives
// it (a share may make numbers up or give a removed file's number to the next): a lock file's text
// names its maker's run (its random token) and the file (a serial of the run), and the byte-range
// locks held on it say who works on it now. A found lock file is removed only under the remover's
// own removal mark KLMLOCK0.LCK.gone.K.* (K drawn from the entry's kind and text, so that every
// program that found it marks under one key), held under its maker's byte-range lock and naming
// it, and then only when what stands under the name, looked at anew under the remover's read lock
// on it, is still what was found and still judged so: a remover that finds another's held mark
// leaves the entry to it (and names that program as the one at work), so no two programs remove one
// file, and none removes a lock made in the meantime, however long it was stopped. A maker stalled
// before it took its own lock finds it refused, or its text not under the lock's name, and holds
// nothing. A holder removes only the file whose text it wrote, while it holds it. Making, writing,
// locking or linking the lock failing for another reason than "no hard links here" or "no
// byte-range locks here" refuses the operation, naming the error: a byte-range lock refused on the
// program's own new file that no other program holds is the file system's error.
//
// Where the folder's file system keeps no byte-range locks (NFSv3 without its lock daemon, 9P, some
// FUSE mounts), the lock is made without one, and every lock found there is judged as another
// computer's: never taken over by itself, offered to the user, a lock of this computer whose process
// is gone taken back. The user is told so once a run (FolderWithoutByteLocksText). A mount that keeps
// byte-range locks per name (a FUSE mount that makes hard links) does not show, through the lock's
// name, the lock its holder took on the file under its own name before the link: the holder, finding
// its lock not seen through the lock's name, makes it again as on a file system without them; and a
// lock of this computer whose process runs is held, whatever byte-range lock is seen on it. A removal
// mark's name says its maker's process, boot and host (KLMLOCK0.LCK.gone.K.PID.BOOT.TOKEN.SEQ.HOST):
// where no byte-range locks are kept, a mark whose maker was killed before it wrote its text is judged
// by its name as a lock is by its text.
//
// A holder may find its lock gone: another program removed it (taken over on the user's word from a
// computer that seemed off, deleted by hand) while the holder was stopped. Before each change of a
// file of the folder (a file made, a rename, a removal, the commit of a set of files) the holder looks
// whether the file under the lock's name is still the one it made; where not, the change is refused,
// nothing more is made or committed under that hold, and the user is told once the folder is free
// (FolderLockStillOwn of file_util.h).
//
// Holds nest within a process: an operation that settles first (a save finishing a save cut short),
// and every file it writes, hold the lock once. Nothing is written while writing is switched off
// ([UPDATE] -99): the lock is then held without a file, as nothing it guards is written either.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

// The lock file's name in the data folder. A timetable, an exam timetable or a layout set is never
// given its base name (IsProgramFileBaseName).
inline constexpr char kFolderLockBaseName[] = "KLMLOCK0";
inline constexpr char kFolderLockFileName[] = "KLMLOCK0.LCK";

// Who holds a folder's lock, as its file says. A lock of an older version names the first three
// alone.
struct FolderLockHolder {
    std::string host;                 // the host name (UTF-8 as the system gives it)
    long pid = 0;                     // the process number on that host
    unsigned long long started = 0;   // the process's start, in the host's clock ticks since boot
    std::string boot;                 // the boot of the holder's computer; empty when unknown
    std::string space;                // the holder's process-number space; empty when unknown
    std::string token;                // random, drawn once for the holder's run
    std::string since;                // when the lock was taken, "YYYY/MM/DD HH:MM" (local time)
    std::string error;                // why the lock could not be taken, where no holder refused it
    // What stands under the lock's name where it is no file ("フォルダー", "シンボリックリンク" ...).
    std::string entry;
    // The file beside the lock that names the program at work where the lock does not: its removal
    // mark (KLMLOCK0.LCK.gone.*), whose name says its computer and process where its text does not.
    std::string file;
    // since is the lock file's time (a lock that names no time), not the holder's clock.
    bool sinceIsFileTime = false;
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

    // True when this process holds the lock; false when another program does (Holder), or the lock
    // could not be taken (Holder().error).
    bool Held() const { return held_; }
    // The program that holds the lock when Held is false (host empty when the lock file names no
    // program: a file being written, a link, a folder).
    const FolderLockHolder& Holder() const { return holder_; }
    // True when the lock, not held, stands where this program cannot tell whether its holder still
    // runs: another computer's (TakeOver on the user's word), or a lock file that names no program
    // and is no longer being written.
    bool MayBeTakenOver() const { return foreign_; }
    // Takes over the lock found standing, on the user's word that its holder no longer runs: removed
    // when it is still the very file found (a lock made since is left alone), then taken as the
    // constructor takes it, and what the holder left settled (SetFolderSettling) unless the caller
    // settles it itself. True when held.
    bool TakeOver(bool settle = true);
    // True when this process's hold was found no longer its own (FolderLockStillOwn): nothing more is
    // committed under it, and joining it writes nothing.
    bool Lost() const;

private:
    bool Take(bool takeOverFound);
    // Tells what taking the lock found that the user is told of once the holds' bookkeeping is let
    // go (a folder whose file system keeps no byte-range locks).
    void TellWhatTakingFound();

    std::string key_;
    fs::path path_;
    bool held_ = false;
    bool foreign_ = false;
    bool toldNoByteLocks_ = false;
    FolderLockHolder holder_;
    // What stood under the lock's name when it was found held: its kind and its bytes (a link's
    // target), which name its maker's run. Never its number, which a share may make up.
    int foundKind_ = 0;
    std::string foundText_;
};

// The message that another program works on the data folder, naming its host and process and since
// when by the holder's clock, which may differ from this computer's (UTF-8):
// "別のプログラムがデータフォルダーで作業中です。" and, on a line of its own,
// "（コンピューター HOST、プロセス PID、\nHOST の時計で YYYY/MM/DD HH:MM から）"; a lock that names no
// time gives the lock file's time as that. A lock this computer left before it was restarted is named
// so; an entry under the lock's name that is no file (a folder, a link, a named pipe) is said as what
// it is; a lock that could not be taken names the error; a program found through its removal mark is
// named with the mark's file.
std::string FolderBusyText(const FolderLockHolder& holder);
// True when holder is of this computer's host name before its last restart (another boot, the same
// process-number space).
bool FolderLockLeftBeforeRestart(const FolderLockHolder& holder);
// The condition under which the user takes the lock over, for the take-over question (UTF-8).
std::string FolderLockTakeOverCondition(const FolderLockHolder& holder);
// That the data folder's file system keeps no byte-range locks, and what follows for the user (UTF-8).
std::string FolderWithoutByteLocksText();
// That the lock this program held was no longer its own when it was about to commit a file (another
// program removed it), so that nothing more was written; now: the program whose lock stands under the
// lock's name now, if any (UTF-8).
std::string FolderLockLostText(const FolderLockHolder& now);
// FolderBusyText with what follows for an operation that is refused, in a box with caption.
void TellFolderBusy(const FolderLockHolder& holder, const char* caption);
// The same for a lock not held, in one box. Where the lock may be taken over and the program offers
// it (SetFolderLockTakeOverOffered), the box asks whether that computer no longer runs the program;
// at Yes the lock is taken over (FolderLock::TakeOver) and true is returned: the operation goes on.
// False when the operation is refused.
[[nodiscard]] bool TellFolderBusy(FolderLock& lock, const char* caption);
// Whether the boxes of TellFolderBusy offer the take-over: on in the window, where the user answers
// them; off (the default) in kelmor-cli, whose boxes answer themselves.
void SetFolderLockTakeOverOffered(bool offered);
bool FolderLockTakeOverOffered();
// The holder that the start told the user of, asking whether to take its lock over, and whose lock the
// user left to it (No): the start's later steps that this very lock refuses (the period list made
// for a folder without one) say nothing more, the question having said that the folder is held.
// Cleared by ClearFolderLockLeftToHolder (the start's end).
void NoteFolderLockLeftToHolder(const FolderLockHolder& holder);
void ClearFolderLockLeftToHolder();
// True when holder is the one the user left the lock to (NoteFolderLockLeftToHolder).
bool FolderLockLeftToHolder(const FolderLockHolder& holder);
// True when holder is the one the start last told the user of (NoteFolderLockLeftToHolder), also
// after the start's end: a close with nothing to write that this very lock refuses says nothing, the
// start having said that the folder is held. Forgotten by ForgetFolderLockToldAtStart (a start's
// beginning).
bool FolderLockToldAtStart(const FolderLockHolder& holder);
void ForgetFolderLockToldAtStart();
// What settles a data folder once its lock was taken over from a program that is gone (the start's
// settling of cut-short operations); none by default.
void SetFolderSettling(void (*settle)(const fs::path& dataFolder));

// Removes what taking and taking over the lock left in folder when a program was killed in between
// (KLMLOCK0.LCK.gone.*, KLMLOCK0.LCK.new.* of a run that is over). Only under the folder's lock.
void RemoveFolderLockLeftovers(const fs::path& folder);

// The holder that refused the last write of this thread (TextFileWriter::Open) because another
// program holds the folder's lock; host empty when none did since ClearFolderLockRefusal.
const FolderLockHolder& LastFolderLockRefusal();
void ClearFolderLockRefusal();
// Notes that holder refused a write (LastFolderLockRefusal).
void NoteFolderLockRefusal(const FolderLockHolder& holder);
// True when a write of a file in folder commits under the folder's lock: folder is the data folder
// (g_dataFolder), one of its periods' folders, or a folder whose lock this process holds now.
bool WritesUnderFolderLock(const fs::path& folder);

// True when this process holds the lock of a folder now: a box shown then would keep every other
// program from that folder for as long as the user leaves it open.
bool AnyFolderLockHeldByThisProcess();
// The number of this process's hold of the lock that guards folder, the same from the hold's taking
// until its last nested hold goes and never given to another hold; 0 when the process holds it not.
// What the process read of a file of the folder under one hold is what the file holds while that
// hold lasts: no other program changes it meanwhile.
std::uint64_t FolderLockHoldSerial(const fs::path& folder);
// Runs tell (a box for the user) now when this process holds no folder lock, else once its last hold
// goes, after what was handed over before it: an operation decides under the lock what it has to say
// and says it with the folder free. A tell handed over on a thread runs on that thread.
void WhenFolderLockGoes(std::function<void()> tell);

// This process as a lock names it (read once for the run).
FolderLockHolder ThisProcessAsHolder();
// The bytes of the lock file that names holder.
std::string FolderLockText(const FolderLockHolder& holder);

// Test hooks. holdPoint is called with a point's name where taking, taking over or letting go of the
// lock can be held ("creating", once the file of a lock being made is created, before its
// byte-range lock; "writing", once it is locked, before it is written; "linking", once it is written
// and synced, before the hard link gives it the lock's name; "found", before a lock found
// gone or to be taken over is touched; "marking", once the removal mark is made, before its
// byte-range lock and its text; "marked", once the removal mark is made and held;
// "releasing", before a holder removes its lock), so that a test lets other programs act there.
// identity stands for this process as the system names it (another computer of the same host name,
// another container). failAt names a step of making the lock that fails with failError: "create",
// "name" (creating the file under its own long name before the link), "lock", "write", "link", or
// "read" (opening a lock found).
struct FolderLockTestHooks {
    void (*holdPoint)(const char* point) = nullptr;
    const FolderLockHolder* identity = nullptr;
    const char* failAt = nullptr;
    int failError = 0;
    // Where set, a lock file's text is synced to disk through it in place of fsync (it answers as
    // fsync does): a test sees each sync as it is made, and what the file holds then.
    int (*syncText)(int fd) = nullptr;
    // Where set, the number the file system gives every file the lock's code looks at (number the
    // file's own): a share that makes numbers up, or gives a removed file's number to another.
    unsigned long long (*fileNumber)(unsigned long long number) = nullptr;
    // Where not 0, every byte-range lock taken or asked about on the lock's files answers this error:
    // ENOLCK as a file system without them, EACCES as one that refuses them.
    int byteLockError = 0;
    // Where set, a folder that the programs of a test share, in which the byte-range locks of the
    // lock's files are kept per name each file was opened through, as a FUSE mount that makes hard
    // links keeps them (a node of its own for every name): a lock taken through one name of a file is
    // not seen through another, so that a holder's lock taken before the link is not seen through
    // the lock's name.
    const char* locksPerName = nullptr;
};
FolderLockTestHooks& TestFolderLockHooks();
