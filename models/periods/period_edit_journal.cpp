#include "models/periods/period_edit_journal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/replace_file.h"
#include "data/files/timetable_file.h"
#include "data/periods/periods.h"
#include "data/state.h"

namespace {

constexpr char kPlanName[] = "plan";
constexpr char kWordsName[] = "words";
constexpr char kKeptFolderName[] = "kept";
constexpr char kRemovedFolderName[] = "removed";
constexpr char kDataFolderMark[] = ".";

struct WorkFolders {
    explicit WorkFolders(const fs::path& dataFolder)
        : work(dataFolder / (std::string(kPeriodEditWorkFolderName) + ".tmp")),
          whole(dataFolder / (std::string(kPeriodEditWorkFolderName) + ".new")),
          spent(dataFolder / (std::string(kPeriodEditWorkFolderName) + ".del")) {}
    fs::path work, whole, spent;
};

// A file of the plan: kept aside as kept/<number>, or not there before the edit.
struct PlanEntry {
    std::string name;  // as on disk when kept
    bool kept = false;
    int number = 0;
};

// The plan as the work folder holds it, its folder whole.
struct Plan {
    fs::path folder;
    bool made = false, removed = false;
    std::string movedTo;
    std::vector<PlanEntry> entries;
};

bool IsFolderAt(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// A name the plan may give: one entry of a folder, never a path.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
           name.find('\r') == std::string::npos && name.find('\n') == std::string::npos;
}

// The name of a period's own folder: its start and end, two MMDD of real dates.
bool IsPeriodFolderName(const std::string& name) {
    int month = 0, day = 0;
    return name.size() == 8 && ParseMmdd(name.data(), month, day) && ParseMmdd(name.data() + 4, month, day);
}

// The folder a plan names: the data folder, or a period's own folder directly inside it.
fs::path PlanFolder(const fs::path& dataFolder, const std::string& name) {
    if (name == kDataFolderMark) return dataFolder;
    return IsPeriodFolderName(name) ? dataFolder / name : fs::path();
}

std::string PlanText(const fs::path& dataFolder, const Plan& plan) {
    std::string text = "folder,";
    text += plan.folder == dataFolder ? std::string(kDataFolderMark) : plan.folder.filename().string();
    text += "\r\n";
    if (plan.made) text += "made\r\n";
    if (!plan.movedTo.empty()) text += "move," + plan.movedTo + "\r\n";
    if (plan.removed) text += "remove\r\n";
    for (const PlanEntry& entry : plan.entries)
        text += entry.kept ? "kept," + std::to_string(entry.number) + "," + entry.name + "\r\n" : "new," + entry.name + "\r\n";
    return text;
}

// Reads the plan of a work folder; false when it is missing (the edit had not yet changed
// anything) or not a plan this program wrote.
bool ReadPlan(const fs::path& dataFolder, const fs::path& work, Plan& plan) {
    std::string bytes;
    if (!ReadWholeFile(work / kPlanName, bytes)) return false;
    std::size_t at = 0;
    bool hasFolder = false;
    while (at < bytes.size()) {
        const std::size_t feed = bytes.find('\n', at);
        std::string line = bytes.substr(at, feed == std::string::npos ? std::string::npos : feed - at);
        at = feed == std::string::npos ? bytes.size() : feed + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t comma = line.find(',');
        const std::string key = line.substr(0, comma), value = comma == std::string::npos ? "" : line.substr(comma + 1);
        if (key == "folder") {
            plan.folder = PlanFolder(dataFolder, value);
            if (plan.folder.empty()) return false;
            hasFolder = true;
        } else if (key == "made") {
            plan.made = true;
        } else if (key == "remove") {
            plan.removed = true;
        } else if (key == "move") {
            if (PlanFolder(dataFolder, value).empty() || value == kDataFolderMark) return false;
            plan.movedTo = value;
        } else if (key == "kept") {
            const std::size_t second = value.find(',');
            if (second == std::string::npos) return false;
            PlanEntry entry{value.substr(second + 1), true, std::atoi(value.substr(0, second).c_str())};
            if (!IsPlainName(entry.name)) return false;
            plan.entries.push_back(entry);
        } else if (key == "new") {
            if (!IsPlainName(value)) return false;
            plan.entries.push_back({value, false, 0});
        } else if (!line.empty()) {
            return false;
        }
    }
    // Only a period's own folder is ever made, moved or removed.
    if (!hasFolder || ((plan.made || plan.removed || !plan.movedTo.empty()) && plan.folder == dataFolder)) return false;
    return true;
}

// True when the work folder holds a plan that ReadPlan does not take: a plan written by no edit of
// this program, or one damaged since. A missing plan is no such plan: the edit stopped before it was
// written, having changed nothing.
bool PlanUnreadable(const fs::path& dataFolder, const fs::path& work) {
    Plan plan;
    return EntryExists(work / kPlanName) && !ReadPlan(dataFolder, work, plan);
}

// True when a link stands where the work folder's plan leads (the plan, the kept copies, the list,
// the removed folder, the folder the plan names or its new name): none is followed, moved or removed,
// each is noted (LeftAsLink), and the work folder is kept as it is, as one whose plan cannot be read.
bool PlanLeadsThroughLink(const fs::path& dataFolder, const fs::path& work) {
    bool linked = LeftAsLink(work / kPlanName) | LeftAsLink(work / kKeptFolderName) |
                  LeftAsLink(work / kPeriodListFileName) | LeftAsLink(work / kRemovedFolderName) |
                  LeftAsLink(work / kWordsName);
    Plan plan;
    if (linked || !ReadPlan(dataFolder, work, plan)) return linked;
    if (plan.folder != dataFolder) linked |= LeftAsLink(plan.folder);
    if (!plan.movedTo.empty()) linked |= LeftAsLink(dataFolder / plan.movedTo);
    for (const PlanEntry& entry : plan.entries)
        if (entry.kept) linked |= LeftAsLink(work / kKeptFolderName / std::to_string(entry.number));
    return linked;
}

// Takes back step 2 from the plan: each kept file back under its name, each file that was not
// there removed, a folder the edit made removed. A file already put back is passed over, so that
// running it again takes back an undoing cut short.
bool UndoInPlace(const fs::path& work, const Plan& plan) {
    if (plan.made) return RemoveFolderTree(plan.folder);
    bool undone = true;
    for (const PlanEntry& entry : plan.entries) {
        const fs::path now = ResolveExistingPath(plan.folder, entry.name);
        if (!entry.kept) {
            if (FileExists(now) && !RemoveFolderFile(now)) undone = false;
            continue;
        }
        const fs::path kept = work / kKeptFolderName / std::to_string(entry.number);
        if (!FileExists(kept)) continue;
        const fs::path path = plan.folder / entry.name;
        if (FileExists(now) && now != path && !RemoveFolderFile(now)) undone = false;
        if (!RenameFolderFile(kept, path)) undone = false;
    }
    SyncFolder(plan.folder);
    return undone;
}

// Steps 5 and 6 of a whole edit. A step already taken (the folder under its new name, or in the
// work folder; the list no longer in it) is passed over, so that running them again finishes an
// edit cut short anywhere in them. moved and removed, when given, say what was done.
PeriodEditFailure PutInPlace(const fs::path& dataFolder, const Plan& plan, bool* moved, bool* removed) {
    const WorkFolders f(dataFolder);
    // A folder moves or goes with the list that names it: a folder still to move or go while the
    // list is no longer in the work folder (it takes its place only after the folder) is a damaged
    // work folder, and nothing of it is done.
    if ((plan.removed || !plan.movedTo.empty()) && EntryExists(plan.folder) && !FileExists(f.whole / kPeriodListFileName))
        return PeriodEditFailure::kWork;
    if (!plan.movedTo.empty()) {
        const fs::path to = dataFolder / plan.movedTo;
        if (EntryExists(plan.folder)) {
            if (EntryExists(to) || !RenameFolderFile(plan.folder, to)) return PeriodEditFailure::kFolder;
            if (moved) *moved = true;
        }
    }
    if (plan.removed) {
        const fs::path trash = f.whole / kRemovedFolderName;
        if (EntryExists(plan.folder)) {
            if (EntryExists(trash) || !RenameFolderFile(plan.folder, trash)) return PeriodEditFailure::kFolder;
            if (removed) *removed = true;
        }
    }
    const fs::path list = f.whole / kPeriodListFileName;
    const fs::path target = ResolveExistingPath(dataFolder, kPeriodListFileName);
    if (FileExists(list) && ReplaceDataFile(target, PeriodListBackupOf(target), list) != 0) return PeriodEditFailure::kList;
    SyncFolder(dataFolder);
    return PeriodEditFailure::kNone;
}

// The words as the work folder keeps them: for each, a line "FLAGS,CAPTION BYTES,TEXT BYTES", then
// the caption and the text, then a line end.
std::string WordsText(const std::vector<PeriodEditWord>& words) {
    std::string text;
    for (const PeriodEditWord& word : words)
        text += std::to_string(word.flags) + "," + std::to_string(word.caption.size()) + "," +
                std::to_string(word.text.size()) + "\r\n" + word.caption + word.text + "\r\n";
    return text;
}

// The words a work folder keeps; none when it keeps none. A word cut short or not written by this
// program ends the reading: the words before it are said.
std::vector<PeriodEditWord> ReadWords(const fs::path& work) {
    std::vector<PeriodEditWord> words;
    std::string bytes;
    if (!FileExists(work / kWordsName) || !ReadWholeFile(work / kWordsName, bytes)) return words;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) break;
        const std::string head = bytes.substr(at, end - at);
        unsigned long flags = 0, captionSize = 0, textSize = 0;
        char tail = 0;
        if (std::sscanf(head.c_str(), "%lu,%lu,%lu%c", &flags, &captionSize, &textSize, &tail) != 3) break;
        const std::size_t body = end + 2;
        if (captionSize > bytes.size() || textSize > bytes.size() || body + captionSize + textSize + 2 > bytes.size()) break;
        words.push_back({bytes.substr(body + captionSize, textSize), bytes.substr(body, captionSize), unsigned(flags)});
        at = body + captionSize + textSize + 2;
    }
    return words;
}

// The names of what stands under folder, one per line.
std::string NamesUnder(const fs::path& folder) {
    std::string names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        names += '\n';
        names += it->path().lexically_relative(folder).generic_string();
    }
    return names;
}

// The folders an older version's edits left beside the period folders: a period's name (or the
// data folder's own) followed by ".$" and a number.
bool IsOlderAsideFolder(const fs::path& dataFolder, std::string_view name) {
    const std::size_t mark = name.rfind(".$");
    if (mark == std::string::npos || mark + 2 == name.size() || name.size() - mark > 4) return false;
    if (!std::all_of(name.begin() + std::ptrdiff_t(mark) + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string owner(name.substr(0, mark));
    return owner == dataFolder.filename().string() || IsPeriodFolderName(owner);
}

// False for most names of a folder (its files, with their extensions), which have no '$' before a
// last digit; true for every name IsOlderAsideFolder may take.
inline bool MayBeOlderAsideFolder(std::string_view name) {
    const std::size_t n = name.size();
    return n >= 3 && name[n - 1] >= '0' && name[n - 1] <= '9' && (name[n - 2] == '$' || (n >= 4 && name[n - 3] == '$'));
}

bool RemoveOlderAsideFolders(const fs::path& dataFolder) {
    bool removed = true;
    for (const std::string& name : FolderEntryNames(dataFolder))
        if (IsOlderAsideFolder(dataFolder, name) && IsFolderAt(dataFolder / name) && !RemoveFolderTree(dataFolder / name))
            removed = false;
    return removed;
}

// The same file name whatever its case (a name of the plan, a name as the folder spells it).
bool SameFileName(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char c, char d) {
               return std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(d));
           });
}

// The tables of folder among names that another program changed since this program read them, as
// every save of the tables finds them (KnownFilesChangedIn: a table whose file holds what this
// program holds of it is no change).
std::vector<fs::path> PlannedTablesChangedElsewhere(const fs::path& folder, const std::vector<std::string>& names) {
    std::vector<fs::path> changed;
    for (fs::path& table : KnownFilesChangedIn(folder))
        if (std::any_of(names.begin(), names.end(), [&](const std::string& name) { return SameFileName(table, name); }))
            changed.push_back(std::move(table));
    return changed;
}

// A file of the working timetable (TEMP9999 and its companions): a change of the week shape reads it
// from its file before it rewrites it, and holds what it wrote there.
bool IsWorkTimetableFile(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string stem = std::string(kWorkTimetableName) + ".";
    return name.size() > stem.size() && SameFileName(fs::path(name.substr(0, stem.size())), fs::path(stem));
}

}  // namespace

PeriodEditWordsKept::PeriodEditWordsKept() : previous_(Messages()) { SetMessageService(this); }

PeriodEditWordsKept::~PeriodEditWordsKept() { SetMessageService(&previous_); }

int PeriodEditWordsKept::Show(const std::string& text, const std::string& caption, unsigned flags) {
    words_.push_back({text, caption, flags});
    switch (flags & 0xF) {
    case MB_YESNO: return IDNO;
    case MB_YESNOCANCEL:
    case MB_OKCANCEL: return IDCANCEL;
    default: return IDOK;
    }
}

void SayPeriodEditWords(const std::vector<PeriodEditWord>& words) {
    for (const PeriodEditWord& word : words) static_cast<void>(ShowMessage(word.text, word.caption, word.flags));
}

PeriodEdit::PeriodEdit(const fs::path& dataFolder) : dataFolder_(dataFolder) {}

PeriodEdit::~PeriodEdit() {
    if (begun_) Undo();
    Release();
}

void PeriodEdit::Release() {
    editing_.reset();
    lock_.reset();
}

bool PeriodEdit::Begin(const PeriodEditPlan& given) {
    const WorkFolders f(dataFolder_);
    busy_ = finishedEarlier_ = changedElsewhere_ = false;
    changedFiles_.clear();
    changedBefore_.clear();
    // The work folder is this edit's from its making to its removal: no other program's settling
    // takes it for what a crash left.
    lock_ = std::make_unique<FolderLock>(dataFolder_);
    if (!TellFolderBusy(*lock_, "期間")) {
        busy_ = true;
        Release();
        return false;
    }
    const PeriodEditRecovery recovered = RecoverCutShortPeriodEdit(dataFolder_);
    if (recovered == PeriodEditRecovery::kFailed || recovered == PeriodEditRecovery::kWritingOff) {
        Release();
        return false;
    }
    // A link holding a work folder's name is left as it is: the edit has no work folder.
    if (IsLinkAt(f.work) || IsLinkAt(f.whole) || IsLinkAt(f.spent)) {
        Release();
        return false;
    }
    finishedEarlier_ = recovered == PeriodEditRecovery::kFinished;
    changedElsewhere_ = !finishedEarlier_ && PeriodListChangedElsewhere(dataFolder_);
    // Under the lock, before anything changes: the planned files another program changed since this
    // program read them. A table of a folder held here stops the edit; any other is rewritten by the
    // edit from what the other program left, and stays a file this program has not read.
    const fs::path folder = given.folder.empty() ? dataFolder_ : given.folder;
    std::vector<fs::path> files;
    for (const std::string& name : given.names)
        if (fs::path file = ResolveExistingPath(folder, name); std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(std::move(file));
    if (given.heldHere && !given.names.empty()) {
        changedFiles_ = PlannedTablesChangedElsewhere(folder, given.names);
        if (!changedFiles_.empty()) {
            Release();
            return false;
        }
    }
    changedBefore_ = FilesChangedSinceRead(files);
    std::erase_if(changedBefore_, IsWorkTimetableFile);
    known_ = KnownFilesKept(files);
    editing_.emplace();
    if (!RemoveFolderTree(f.work) || !MakeFolder(f.work) || !MakeFolder(f.work / kKeptFolderName)) {
        static_cast<void>(RemoveFolderTree(f.work));
        Release();
        return false;
    }
    Plan plan;
    plan.folder = given.folder.empty() ? dataFolder_ : given.folder;
    plan.made = given.made;
    plan.movedTo = given.movedTo;
    plan.removed = given.removed;
    int number = 0;
    std::set<fs::path> planned;
    for (const std::string& name : given.names) {
        const fs::path existing = ResolveExistingPath(plan.folder, name);
        const std::string disk = existing.filename().string();
        // A name given twice (or in two cases) is one file.
        if (!planned.insert(existing).second) continue;
        PlanEntry entry{FileExists(existing) ? disk : name, FileExists(existing), number};
        if (entry.kept) {
            if (!CopyFileAside(existing, f.work / kKeptFolderName / std::to_string(number))) {
                static_cast<void>(RemoveFolderTree(f.work));
                Release();
                return false;
            }
            ++number;
        }
        plan.entries.push_back(entry);
    }
    // The plan is the last file of the step: without it, nothing was changed yet.
    if (!WriteWholeFile(f.work / kPlanName, f.work / (std::string(kPlanName) + ".$$$"), PlanText(dataFolder_, plan))) {
        static_cast<void>(RemoveFolderTree(f.work));
        Release();
        return false;
    }
    SyncFolder(dataFolder_);
    begun_ = true;
    return true;
}

void PeriodEdit::RemoveMadeFiles(const std::vector<std::string>& names) {
    Plan plan;
    if (!begun_ || !ReadPlan(dataFolder_, WorkFolders(dataFolder_).work, plan)) return;
    for (const PlanEntry& entry : plan.entries) {
        if (entry.kept || std::find(names.begin(), names.end(), entry.name) == names.end()) continue;
        const fs::path now = ResolveExistingPath(plan.folder, entry.name);
        if (FileExists(now)) RemoveFolderFile(now);
    }
}

void PeriodEdit::Undo() {
    // The files go back as the journal kept them: a settling, neither refused nor noted one by one;
    // what this program knew of them goes back with them.
    const FolderSettlingScope settling;
    if (!begun_) return;
    begun_ = false;
    const WorkFolders f(dataFolder_);
    Plan plan;
    // A step that fails leaves the work folder for the next start, which undoes the edit again; so
    // does a plan that cannot be read, whose kept files are the only copy of the originals.
    if (PlanUnreadable(dataFolder_, f.work) || (ReadPlan(dataFolder_, f.work, plan) && !UndoInPlace(f.work, plan))) {
        Release();
        return;
    }
    known_.PutBack();
    ForgetFolderListings();
    static_cast<void>(RemoveFolderTree(f.work));
    Release();
}

PeriodEditFailure PeriodEdit::Commit(std::vector<PeriodRec>* list) {
    const PeriodEditFailure failure = CommitHeld(list);
    Release();
    if (failure != PeriodEditFailure::kNone) return failure;
    // The edit is in place and its work folder gone with the lock: its words are said from memory
    // with the folder free, where no other program's start takes the edit for one cut short.
    SayPeriodEditWords(std::exchange(words_, {}));
    return failure;
}

void PeriodEdit::DiscardWorkFolder() {
    const WorkFolders f(dataFolder_);
    if (!IsFolderAt(f.whole) || IsLinkAt(f.whole)) return;
    // The folders that went with the edit go with the work folder; what a failed removal leaves
    // goes at the next start.
    if (!DiscardFolder(f.whole, f.spent) || EntryExists(f.spent)) {
        leftFolder_ = (EntryExists(f.spent) ? f.spent : f.whole) / kRemovedFolderName;
        if (EntryExists(leftFolder_)) left_ = NamesUnder(leftFolder_);
    }
}

PeriodEditFailure PeriodEdit::CommitHeld(std::vector<PeriodRec>* list) {
    if (!begun_) return PeriodEditFailure::kWork;
    const WorkFolders f(dataFolder_);
    Plan plan;
    if (!ReadPlan(dataFolder_, f.work, plan)) {
        Undo();
        return PeriodEditFailure::kWork;
    }
    if (list && !WriteWholeFile(f.work / kPeriodListFileName, f.work / "klmkik00.$$$", PeriodListFileBytes(*list))) {
        Undo();
        return PeriodEditFailure::kWork;
    }
    if (!words_.empty() && !WriteWholeFile(f.work / kWordsName, f.work / (std::string(kWordsName) + ".$$$"), WordsText(words_))) {
        Undo();
        return PeriodEditFailure::kWork;
    }
    if (!RenameFolderFile(f.work, f.whole)) {
        Undo();
        return PeriodEditFailure::kWork;
    }
    SyncFolder(dataFolder_);
    begun_ = false;
    // From here the edit is whole on disk: cut short, the next start finishes it.
    bool moved = false, removed = false;
    const PeriodEditFailure failure = PutInPlace(dataFolder_, plan, &moved, &removed);
    if (failure != PeriodEditFailure::kNone) {
        // Taken back in the reverse order; every state on the way is a whole edit that the next
        // start finishes until the work folder is period_edit.tmp again, and one it undoes after.
        if (moved && !RenameFolderFile(dataFolder_ / plan.movedTo, plan.folder)) return failure;
        if (removed && !RenameFolderFile(f.whole / kRemovedFolderName, plan.folder)) return failure;
        if (!RenameFolderFile(f.whole, f.work)) return failure;
        SyncFolder(dataFolder_);
        begun_ = true;
        Undo();
        return failure;
    }
    // What the edit made of a file another program had changed is not what this program read of it:
    // a later save of that file still finds it changed. What this program knew of a moved folder's
    // files it knows of them under the folder's new name.
    known_.PutBack(changedBefore_);
    if (!plan.movedTo.empty()) NoteFolderMoved(plan.folder, dataFolder_ / plan.movedTo);
    if (list) NotePeriodListWritten(ResolveExistingPath(dataFolder_, kPeriodListFileName), *list);
    // Nothing of the edit stands in the folder once the lock is let go: a start of another program
    // meanwhile finds no edit of this program's to finish, and says none of its words.
    DiscardWorkFolder();
    return PeriodEditFailure::kNone;
}

namespace {
// True when a work folder stands at path that is no link (a link is none of this program's).
bool WorkEntryAt(const fs::path& path) { return EntryExists(path) && !IsLinkAt(path); }

// True when dataFolder holds a work folder of an edit, or a folder an older version's edit left.
bool HasPeriodEditLeft(const fs::path& dataFolder) {
    const WorkFolders f(dataFolder);
    if (IsFolderAt(f.whole) || WorkEntryAt(f.work) || WorkEntryAt(f.spent)) return true;
    // The names of the listing the command keeps, looked at where they stand; the folder's files,
    // nearly all of its entries, are none of those folders.
    return AnyFolderEntryButFiles(dataFolder, [&](std::string_view name) {
        return MayBeOlderAsideFolder(name) && IsOlderAsideFolder(dataFolder, name);
    });
}
}  // namespace

PeriodEditRecovery RecoverCutShortPeriodEdit(const fs::path& dataFolder) {
    const WorkFolders f(dataFolder);
    if (WritingSwitchedOff())
        return IsFolderAt(f.whole) || WorkEntryAt(f.work) ? PeriodEditRecovery::kWritingOff : PeriodEditRecovery::kNothing;
    // The work folder of an edit another program has in hand is no leftover: looked at only under
    // the lock.
    const FolderLock lock(dataFolder);
    if (!lock.Held()) return HasPeriodEditLeft(dataFolder) ? PeriodEditRecovery::kFailed : PeriodEditRecovery::kNothing;
    // A work folder's name that a link holds (to a folder elsewhere, maybe with a plan in it) is no
    // edit of this program: it is left as it is, and nothing is followed through it.
    static_cast<void>(LeftAsLink(f.work) | LeftAsLink(f.whole) | LeftAsLink(f.spent));
    if (!HasPeriodEditLeft(dataFolder)) return PeriodEditRecovery::kNothing;
    const bool whole = IsFolderAt(f.whole), begun = WorkEntryAt(f.work);
    if ((WorkEntryAt(f.spent) && !RemoveFolderTree(f.spent)) || !RemoveOlderAsideFolders(dataFolder))
        return PeriodEditRecovery::kFailed;
    // A link where a plan leads keeps the work folder as it stands, as a plan that cannot be read does.
    if ((begun && PlanLeadsThroughLink(dataFolder, f.work)) || (whole && PlanLeadsThroughLink(dataFolder, f.whole)))
        return PeriodEditRecovery::kFailed;
    PeriodEditRecovery result = PeriodEditRecovery::kNothing;
    if (begun) {
        // A plan that cannot be read leaves the work folder as it stands: its kept files may be the
        // only copy of the originals the edit changed.
        if (PlanUnreadable(dataFolder, f.work)) return PeriodEditRecovery::kFailed;
        Plan plan;
        if (ReadPlan(dataFolder, f.work, plan) && !UndoInPlace(f.work, plan)) return PeriodEditRecovery::kFailed;
        if (!RemoveFolderTree(f.work)) return PeriodEditRecovery::kFailed;
        result = PeriodEditRecovery::kUndone;
    }
    if (whole) {
        Plan plan;
        if (!ReadPlan(dataFolder, f.whole, plan)) return PeriodEditRecovery::kFailed;
        if (PutInPlace(dataFolder, plan, nullptr, nullptr) != PeriodEditFailure::kNone) return PeriodEditRecovery::kFailed;
        // What the edit had to say, said once the folder is free.
        if (std::vector<PeriodEditWord> words = ReadWords(f.whole); !words.empty())
            WhenFolderLockGoes([words = std::move(words)] { SayPeriodEditWords(words); });
        static_cast<void>(DiscardFolder(f.whole, f.spent));
        result = PeriodEditRecovery::kFinished;
    }
    ForgetFolderListings();
    return result;
}
