#include "models/periods/period_split.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/files/subject_name_file.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/files/written_files.h"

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

// The folder of a period, made by this run or there before.
bool MakePeriodFolder(const fs::path& folder, bool& created) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    created = false;
    if (fs::is_directory(status)) return true;
    if (fs::exists(status)) return false;
    created = MakeFolder(folder);
    return created;
}

// What one period wrote, to take it back when the period list cannot be written.
struct WrittenPeriod {
    WrittenFiles files;
    fs::path folder;
    bool created = false;
    void Undo() {
        files.Undo();
        if (created) static_cast<void>(RemoveFolderTree(folder));
    }
};

bool WriteOnePeriod(const SplitModel& model, std::size_t row, const fs::path& dataFolder,
                    std::vector<WrittenPeriod>* kept = nullptr) {
    const fs::path folder = dataFolder / SplitPeriodFolderName(model.rows[row]);
    bool created = false;
    if (!MakePeriodFolder(folder, created)) return false;
    WrittenFiles written;
    auto fail = [&] {
        written.Undo();
        if (created) static_cast<void>(RemoveFolderTree(folder));
        return false;
    };
    for (const char* name : kSplitCopiedFiles) {
        const fs::path source = ResolveExistingPath(dataFolder, name);
        std::string bytes;
        if (!EntryExists(source)) continue;  // a file the data set does not have
        if (!ReadWholeFile(source, bytes) || !written.Write(ResolveExistingPath(folder, name), bytes)) return fail();
    }
    ZeroedVector<SubjectNameRec> table;
    for (std::size_t s = 0; s < model.subjects.size(); ++s) {
        SubjectNameRec record = model.subjects[s].record;
        record.units = s < model.rows[row].units.size() ? model.rows[row].units[s] : 0;
        table.push_back(record);
    }
    written.Before(ResolveExistingPath(folder, std::string(kSubjectNameFileBase) + ".DAT"));
    int saved = 0;
    {
        SubjectTableSwap swap(std::move(table));
        saved = SaveSubjectNames(folder, kSubjectNameFileBase);
    }
    if (saved != 0) return fail();
    if (kept) kept->push_back(WrittenPeriod{std::move(written), folder, created});
    return true;
}

bool WriteSplitPeriodsKept(const SplitModel& model, const fs::path& dataFolder, std::vector<int>& written,
                           std::vector<int>& failed, std::vector<WrittenPeriod>* kept) {
    written.clear();
    failed.clear();
    if (WritingSwitchedOff()) return true;
    for (std::size_t r = 1; r < model.rows.size(); ++r) {
        if (WriteOnePeriod(model, r, dataFolder, kept)) written.push_back(int(r));
        else failed.push_back(int(r));
    }
    return failed.empty();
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

bool WriteSplitPeriods(const SplitModel& model, const fs::path& dataFolder, std::vector<int>& written,
                       std::vector<int>& failed) {
    return WriteSplitPeriodsKept(model, dataFolder, written, failed, nullptr);
}

SplitWriteResult WriteSplit(const SplitModel& model, const fs::path& dataFolder) {
    SplitWriteResult result;
    std::vector<WrittenPeriod> kept;
    static_cast<void>(WriteSplitPeriodsKept(model, dataFolder, result.written, result.failed, &kept));
    if (WriteSplitPeriodList(model, dataFolder, result.written)) return result;
    // Periods without their list would be folders no period names: they go again.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) it->Undo();
    result.listWritten = false;
    result.failed.insert(result.failed.end(), result.written.begin(), result.written.end());
    std::sort(result.failed.begin(), result.failed.end());
    result.written.clear();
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
