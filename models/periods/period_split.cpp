#include "models/periods/period_split.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/files/subject_name_file.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/import_backup.h"
#include "data/tables.h"
#include "data/files/folder_file_changes.h"

namespace {

// The base data files a split period receives (lessons, special subjects, pieces and the week-2
// slot attributes are made anew in the period).
const char* const kSplitCopiedFiles[] = {"klmbas00.dat", "klmcodb0.dat", "klmmeeb0.dat", "klmaffb0.dat",
                                         "klmatrb0.dat", "klmgrab0.dat", "klmclab0.dat", "klmromb0.dat",
                                         "klmteab0.dat", "klmrulb0.dat", "klmsbjb0.dat"};

// The loaded subject-name table set aside for the life of the object, another in its place.
class SubjectTableSwap {
public:
    explicit SubjectTableSwap(ZeroedVector<SubjectNameRec> table) {
        auto& s = g_store;
        keptTable_ = std::move(s.g_subjectNames);
        keptCount_ = s.g_subjectNameCount;
        keptDirty_ = s.g_subjectNamesDirty;
        s.g_subjectNameCount = int(table.size());
        s.g_subjectNames = std::move(table);
    }
    ~SubjectTableSwap() {
        auto& s = g_store;
        s.g_subjectNames = std::move(keptTable_);
        s.g_subjectNameCount = keptCount_;
        s.g_subjectNamesDirty = keptDirty_;
    }
    SubjectTableSwap(const SubjectTableSwap&) = delete;
    SubjectTableSwap& operator=(const SubjectTableSwap&) = delete;

private:
    ZeroedVector<SubjectNameRec> keptTable_;
    int keptCount_ = 0, keptDirty_ = 0;
};

int GroupOf(const SubjectNameRec& record) {
    const char last = record.code[9];
    return last >= '1' && last <= '3' ? last - '0' : 0;
}

bool ValidRow(const SplitModel& model, int row) { return row >= 0 && row < int(model.rows.size()); }

void RecomputeRow(SplitModel& model, SplitPeriodRow& row) {
    for (int g = 0; g < 3; ++g) {
        int sum = 0;
        for (int subject : model.groups[std::size_t(g)])
            if (subject < int(row.units.size())) sum += row.units[std::size_t(subject)];
        row.groupSums[std::size_t(g)] = sum;
    }
}

void RecomputeTotals(SplitModel& model) {
    for (std::size_t s = 0; s < model.subjects.size(); ++s) {
        int total = 0;
        for (std::size_t r = 1; r < model.rows.size(); ++r)
            if (s < model.rows[r].units.size()) total += model.rows[r].units[s] * model.rows[r].weeks;
        model.subjects[s].total = total;
    }
}

int Key(const SplitDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

// The overlap rule of the period list on full dates.
bool Conflicts(int s, int e, int b, int c) {
    if (b <= s && s <= c && b <= e && e <= c) return s == b && e == c;
    if (s <= b && c <= e) return s == b && e == c;
    return (b <= s && s <= c) || (b <= e && e <= c) || (s <= b && b <= e) || (s <= c && c <= e);
}

bool IsFolderAt(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// A folder of regular files only: what a period folder holds, and what the split can move aside
// and put back whole.
bool HoldsFilesOnly(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code e;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), e))) return false;
    }
    return !error;
}

bool CopyInto(const fs::path& from, const fs::path& to) {
    std::string bytes;
    return ReadWholeFile(from, bytes) && WriteWholeFile(to, to.parent_path() / (to.filename().string() + ".$$$"), bytes);
}

// Writes period row into its folder inside into, with the files of dataFolder. A folder of the
// period that stands in dataFolder already gives its own files first, which the split's files then
// replace; a period whose name stands there as anything else fails. A period that fails leaves
// nothing in into.
bool WriteOnePeriod(const SplitModel& model, std::size_t row, const fs::path& dataFolder, const fs::path& into) {
    const std::string name = SplitPeriodFolderName(model.rows[row]);
    const fs::path standing = dataFolder / name, folder = into / name;
    const bool stands = EntryExists(standing);
    if (stands && (!IsFolderAt(standing) || !HoldsFilesOnly(standing))) return false;
    if (!MakeFolder(folder)) return false;
    auto fail = [&] {
        static_cast<void>(RemoveFolderTree(folder));
        return false;
    };
    if (stands)
        for (const fs::path& file : FilesInCopyOrder(standing))
            if (!CopyInto(file, folder / file.filename())) return fail();
    for (const char* copied : kSplitCopiedFiles) {
        const fs::path source = ResolveExistingPath(dataFolder, copied);
        if (!EntryExists(source)) continue;  // a file the data set does not have
        if (!CopyInto(source, ResolveExistingPath(folder, copied))) return fail();
    }
    ZeroedVector<SubjectNameRec> table;
    for (std::size_t s = 0; s < model.subjects.size(); ++s) {
        SubjectNameRec record = model.subjects[s].record;
        record.units = s < model.rows[row].units.size() ? model.rows[row].units[s] : 0;
        table.push_back(record);
    }
    int saved = 0;
    {
        SubjectTableSwap swap(std::move(table));
        saved = SaveSubjectNames(folder, kSubjectNameFileBase);
    }
    if (saved != 0) return fail();
    return true;
}

// The folders of a split's work in the data folder.
struct SplitFolders {
    explicit SplitFolders(const fs::path& dataFolder)
        : work(dataFolder / (std::string(kSplitWorkFolderName) + ".tmp")),
          fresh(dataFolder / (std::string(kSplitWorkFolderName) + ".new")),
          spent(dataFolder / (std::string(kSplitWorkFolderName) + ".del")) {}
    fs::path work, fresh, spent;
};

// The name a period's folder that stood in the data folder takes inside period_split.new while the
// split's folder takes its place.
std::string AsideName(const std::string& period) { return period + ".old"; }

// The period folders of a whole split, by name.
std::vector<std::string> SplitPeriodNames(const fs::path& fresh) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(fresh, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsFolderAt(it->path()) && name.find('.') == std::string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// What the end of a split did to one period's folder, to take it back.
struct MovedPeriod {
    std::string name;
    bool setAside = false;  // the folder that stood there went into period_split.new
    bool moved = false;     // the split's folder took its place
};

// Puts a whole split in place: each period's folder (one that stood there moved aside first), the
// period list last (committed as a data file is, the list before kept as its backup). Each step is
// one rename, and a folder or a list already in place is passed over, so that running it again
// finishes a split cut short anywhere in it. moved, when given, says what was done.
bool MoveSplitInPlace(const fs::path& dataFolder, std::vector<MovedPeriod>* moved) {
    const SplitFolders f(dataFolder);
    for (const std::string& name : SplitPeriodNames(f.fresh)) {
        MovedPeriod step{name};
        const fs::path target = dataFolder / name;
        if (EntryExists(target)) {
            step.setAside = RenameFolderFile(target, f.fresh / AsideName(name));
            if (!step.setAside) return false;
        }
        step.moved = RenameFolderFile(f.fresh / name, target);
        if (moved) moved->push_back(step);
        if (!step.moved) return false;
    }
    const fs::path list = f.fresh / kPeriodListFileName;
    // A list that stood there before the split becomes its backup, as every rewrite of it keeps one.
    const fs::path target = ResolveExistingPath(dataFolder, kPeriodListFileName);
    if (EntryExists(list) && ReplaceDataFile(target, PeriodListBackupOf(target), list) != 0) return false;
    SyncFolder(dataFolder);
    return true;
}

// Takes back what MoveSplitInPlace did when a step of it failed, in the reverse order: every state
// on the way is a whole split that the next start finishes, so the taking back stops at a step
// that fails too. True when the data folder is as before the split.
bool TakeBackSplit(const fs::path& dataFolder, const std::vector<MovedPeriod>& moved) {
    const SplitFolders f(dataFolder);
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        const fs::path target = dataFolder / it->name;
        if (it->moved && !RenameFolderFile(target, f.fresh / it->name)) return false;
        if (it->setAside && !RenameFolderFile(f.fresh / AsideName(it->name), target)) return false;
    }
    SyncFolder(dataFolder);
    return DiscardFolder(f.fresh, f.spent);
}

SplitWriteResult NothingWritten(const SplitModel& model) {
    SplitWriteResult result;
    for (std::size_t r = 1; r < model.rows.size(); ++r) result.failed.push_back(int(r));
    result.listWritten = false;
    return result;
}

}  // namespace

void LoadSplitSubjects(SplitModel& model, const fs::path& folder) {
    model = SplitModel{};
    std::vector<SubjectNameRec> loaded;
    const int codes = LoadSubjectNameList(folder, kSubjectNameFileBase);
    if (codes > 0) {
        // A table of the file's size (and the placeholder) in place of the loaded one.
        SubjectTableSwap swap(ZeroedVector<SubjectNameRec>(std::size_t(codes) + 1));
        const int capacity = std::exchange(g_settings.g_subjectNameCapacity, codes + 1);
        static_cast<void>(LoadSubjectNames(folder, kSubjectNameFileBase));
        g_settings.g_subjectNameCapacity = capacity;
        loaded.assign(g_store.g_subjectNames.begin(),
                      g_store.g_subjectNames.begin() + std::clamp(g_store.g_subjectNameCount, 0, codes + 1));
    }
    for (const SubjectNameRec& record : loaded) {
        SplitSubject subject;
        subject.record = record;
        const int group = GroupOf(record);
        if (group > 0) model.groups[std::size_t(group - 1)].push_back(int(model.subjects.size()));
        model.subjects.push_back(subject);
    }
    SplitPeriodRow annual;
    annual.units.assign(model.subjects.size(), 0);
    model.rows.push_back(annual);
    RecomputeRow(model, model.rows[0]);
}

int LoadSplitAnnualUnits(SplitModel& model, const fs::path& folder) {
    AnnualUnitTable table;
    if (LoadAnnualUnitTable(table, folder) != 1) return 0;
    for (SplitSubject& subject : model.subjects) {
        AnnualUnitRec entry;
        if (GetAnnualUnit(table, std::string(subject.record.code, 10), entry)) subject.annual = entry;
    }
    return 1;
}

void FillAnnualRowFromTable(SplitModel& model) {
    if (model.rows.empty()) return;
    SplitPeriodRow& annual = model.rows[0];
    for (std::size_t s = 0; s < model.subjects.size() && s < annual.units.size(); ++s)
        annual.units[s] = model.subjects[s].annual.annualUnits;
    RecomputeRow(model, annual);
}

int GetSubjectIndex(const SplitModel& model, int group, int n) {
    if (group < 1 || group > 3) return -1;
    const auto& members = model.groups[std::size_t(group - 1)];
    return n >= 0 && n < int(members.size()) ? members[std::size_t(n)] : -1;
}

int GetSplitUnits(const SplitModel& model, int group, int n, int row) {
    const int subject = GetSubjectIndex(model, group, n);
    if (subject < 0 || !ValidRow(model, row) || subject >= int(model.rows[std::size_t(row)].units.size())) return -1;
    return model.rows[std::size_t(row)].units[std::size_t(subject)];
}

bool SetSplitUnits(SplitModel& model, int value, int group, int n, int row) {
    const int subject = GetSubjectIndex(model, group, n);
    if (value < 0 || subject < 0 || !ValidRow(model, row)) return false;
    if (value > (row == 0 ? kMaxAnnualUnits : kMaxPeriodUnits)) return false;
    SplitPeriodRow& target = model.rows[std::size_t(row)];
    if (subject >= int(target.units.size())) return false;
    target.units[std::size_t(subject)] = value;
    RecomputeRow(model, target);
    RecomputeTotals(model);
    return true;
}

int GetGroupSum(const SplitModel& model, int group, int row) {
    if (group < 1 || group > 3 || !ValidRow(model, row)) return -1;
    return model.rows[std::size_t(row)].groupSums[std::size_t(group - 1)];
}

int GetSubjectTotal(const SplitModel& model, int group, int n) {
    const int subject = GetSubjectIndex(model, group, n);
    return subject < 0 ? -1 : model.subjects[std::size_t(subject)].total;
}

bool GetSubjectAnnualUnit(const SplitModel& model, int group, int n, AnnualUnitRec& entry) {
    const int subject = GetSubjectIndex(model, group, n);
    if (subject < 0) return false;
    entry = model.subjects[std::size_t(subject)].annual;
    return true;
}

bool SetWeeks(SplitModel& model, int weeks, int row) {
    if (weeks <= 0 || weeks > kMaxSplitWeeks || !ValidRow(model, row)) return false;
    model.rows[std::size_t(row)].weeks = weeks;
    RecomputeTotals(model);
    return true;
}

bool CheckSplitPeriod(const SplitModel& model, const SplitDate& start, const SplitDate& end, int skipped) {
    for (int r = 1; r < int(model.rows.size()); ++r) {
        if (r == skipped) continue;
        const SplitPeriodRow& row = model.rows[std::size_t(r)];
        if (Conflicts(Key(start), Key(end), Key(row.start), Key(row.end))) return false;
    }
    return true;
}

int InsertSplitPeriod(SplitModel& model, const SplitPeriodRow& row) {
    if (int(model.rows.size()) >= kMaxSplitRows || model.rows.empty()) return -1;
    std::size_t at = 1;
    while (at < model.rows.size()) {
        const SplitPeriodRow& other = model.rows[at];
        if (Key(other.start) > Key(row.start) || (Key(other.start) == Key(row.start) && Key(other.end) < Key(row.end)))
            break;
        ++at;
    }
    model.rows.insert(model.rows.begin() + std::ptrdiff_t(at), row);
    RecomputeRow(model, model.rows[at]);
    RecomputeTotals(model);
    return int(at);
}

bool RemoveSplitPeriod(SplitModel& model, int row) {
    if (row < 1 || row >= int(model.rows.size())) return false;
    model.rows.erase(model.rows.begin() + row);
    RecomputeTotals(model);
    return true;
}

SplitPeriodRow NewSplitPeriodRow(const SplitModel& model, const SplitDate& start, const SplitDate& end) {
    SplitPeriodRow row;
    row.units.assign(model.subjects.size(), 0);
    row.start = start;
    row.end = end;
    return row;
}

std::string SplitPeriodFolderName(const SplitPeriodRow& row) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d%02d%02d%02d", row.start.month, row.start.day, row.end.month, row.end.day);
    return name;
}

std::string SplitPeriodText(const SplitPeriodRow& row) {
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d-%d/%d", row.start.month, row.start.day, row.end.month, row.end.day);
    return text;
}

bool WriteSplitPeriods(const SplitModel& model, const fs::path& dataFolder, const fs::path& into,
                       std::vector<int>& written, std::vector<int>& failed) {
    written.clear();
    failed.clear();
    if (WritingSwitchedOff()) return true;
    for (std::size_t r = 1; r < model.rows.size(); ++r) {
        if (WriteOnePeriod(model, r, dataFolder, into)) written.push_back(int(r));
        else failed.push_back(int(r));
    }
    return failed.empty();
}

SplitWriteResult WriteSplit(const SplitModel& model, const fs::path& dataFolder) {
    SplitWriteResult result;
    if (WritingSwitchedOff() || model.rows.size() < 2) return result;
    const SplitFolders f(dataFolder);
    // The work folders are this split's from the first to the last step: no other program's start
    // takes them for what a crash left.
    const FolderLock lock(dataFolder);
    if (!lock.Held()) {
        SplitWriteResult busy = NothingWritten(model);
        busy.busy = true;
        busy.holder = lock.Holder();
        return busy;
    }
    // A split cut short before is finished or undone first: its work folders are this one's.
    const SplitRecovery recovered = RecoverCutShortSplit(dataFolder);
    if (recovered == SplitRecovery::kFailed || recovered == SplitRecovery::kWritingOff ||
        recovered == SplitRecovery::kBusy)
        return NothingWritten(model);
    // Everything is written into a work folder first; the data folder is not touched until the
    // whole split is there.
    if (!RemoveFolderTree(f.work) || !MakeFolder(f.work)) {
        static_cast<void>(RemoveFolderTree(f.work));
        return NothingWritten(model);
    }
    static_cast<void>(WriteSplitPeriods(model, dataFolder, f.work, result.written, result.failed));
    if (result.written.empty()) {
        static_cast<void>(RemoveFolderTree(f.work));
        return result;
    }
    if (!WriteSplitPeriodList(model, f.work, result.written) || !RenameFolderFile(f.work, f.fresh)) {
        // Periods without their list would be folders no period names: none is written.
        static_cast<void>(RemoveFolderTree(f.work));
        return NothingWritten(model);
    }
    SyncFolder(dataFolder);
    // From here the split is whole on disk: cut short, the next start finishes it.
    std::vector<MovedPeriod> moved;
    if (!MoveSplitInPlace(dataFolder, &moved)) {
        static_cast<void>(TakeBackSplit(dataFolder, moved));
        return NothingWritten(model);
    }
    // The folders that stood in the periods' places go with the work folder; a failed removal
    // leaves them for the next start.
    static_cast<void>(DiscardFolder(f.fresh, f.spent));
    return result;
}

bool WriteSplitPeriodList(const SplitModel& model, const fs::path& dataFolder, const std::vector<int>& rows) {
    if (rows.empty() || WritingSwitchedOff()) return true;
    std::string bytes = "01,0401,0331\r\n";
    int number = 2;
    for (int r : rows) {
        if (!ValidRow(model, r) || r == 0) continue;
        const SplitPeriodRow& row = model.rows[std::size_t(r)];
        char line[64];
        std::snprintf(line, sizeof line, "%02d,%02d%02d,%02d%02d,\r\n", number++, row.start.month, row.start.day,
                      row.end.month, row.end.day);
        bytes += line;
    }
    const fs::path target = ResolveExistingPath(dataFolder, kPeriodListFileName);
    return WriteWholeFile(target, dataFolder / "klmkik00.$$$", bytes);
}

SplitRecovery RecoverCutShortSplit(const fs::path& dataFolder) {
    const SplitFolders f(dataFolder);
    const bool whole = IsFolderAt(f.fresh), begun = EntryExists(f.work);
    if (!whole && !begun && !EntryExists(f.spent) && !EntryExists(f.fresh)) return SplitRecovery::kNothing;
    // Only a split that got through its writing changes what the program reads.
    if (WritingSwitchedOff()) return whole ? SplitRecovery::kWritingOff : SplitRecovery::kNothing;
    // The work folders of a split another program has in hand are no leftovers.
    const FolderLock lock(dataFolder);
    if (!lock.Held()) return SplitRecovery::kBusy;
    // A link holding the name of one of the split's folders is none of them: left as it is.
    const bool spentLinked = LeftAsLink(f.spent), workLinked = LeftAsLink(f.work);
    static_cast<void>(LeftAsLink(f.fresh));
    // A folder on its way out, and a split's work that never became whole: the data folder never
    // depended on them.
    if ((!spentLinked && !RemoveFolderTree(f.spent)) || (!workLinked && !RemoveFolderTree(f.work)))
        return SplitRecovery::kFailed;
    if (workLinked && !whole) return SplitRecovery::kNothing;
    if (!whole) return begun ? SplitRecovery::kUndone : SplitRecovery::kNothing;
    // A split whose every folder and list are in place left only its folder, which a failed removal
    // kept: its end was done.
    const bool inPlace = SplitPeriodNames(f.fresh).empty() && !EntryExists(f.fresh / kPeriodListFileName);
    if (!inPlace && !MoveSplitInPlace(dataFolder, nullptr)) return SplitRecovery::kFailed;
    static_cast<void>(DiscardFolder(f.fresh, f.spent));
    return inPlace ? SplitRecovery::kNothing : SplitRecovery::kFinished;
}
