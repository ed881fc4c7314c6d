#include "data/periods/work_timetable.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/replace_file.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/timetable/pieces.h"
#include "data/files/folder_file_changes.h"

namespace {
// The working timetable of each period this run worked in, by the period's folder.
std::map<fs::path, WorkTimetableFile> g_workTimetables;
// The pairs TEMP9999 (by their path) that this run read whole or wrote, and those whose backups hold
// earlier work that this run keeps.
std::set<fs::path> g_workBroughtIn;
std::set<fs::path> g_earlierWorkKept;
// The pairs whose load left out what the store does not hold, until their next write. That their
// backups keep it until the user saves is said by the mark TEMP9999.KPT beside them, which every run
// reads.
std::set<fs::path> g_leftOutWorkOnDisk;
StateResetter resetter([] {
    g_workTimetables.clear();
    g_workBroughtIn.clear();
    g_earlierWorkKept.clear();
    g_leftOutWorkOnDisk.clear();
});

fs::path WorkPairKey(const fs::path& folder) { return (folder / kWorkTimetableName).lexically_normal(); }

// Moves the entry of the pair of folder from to the pair of folder to.
void MoveWorkPairKey(std::set<fs::path>& keys, const fs::path& from, const fs::path& to) {
    if (keys.erase(WorkPairKey(from)) > 0) keys.insert(WorkPairKey(to));
}

// The bytes a reader reads as the pair TEMP9999 of folder now; none when neither file is there.
using PairBytes = std::array<std::string, kTimetablePairFiles>;
std::optional<PairBytes> WorkPairBytes(const fs::path& folder) {
    PairBytes bytes;
    bool any = false;
    for (int file = 0; file < kTimetablePairFiles; ++file) {
        const fs::path path = TimetablePairFileToRead(folder, kWorkTimetableName, file);
        if (FileExists(path) && ReadWholeFile(path, bytes[std::size_t(file)])) any = true;
    }
    return any ? std::optional<PairBytes>(bytes) : std::nullopt;
}

// The mark of folder's TEMP9999 whose backups keep what a load left out, found whatever its case.
fs::path LeftOutWorkMark(const fs::path& folder) { return KeptBackupsMarkOf(folder, kWorkTimetableName); }

// Before the write of folder's TEMP9999 that makes the pair holding what a load left out its backup:
// the mark that keeps that backup until the user saves, written first, so that no write after this
// one (of this run or of a later one) replaces the backup unmarked. True when the mark stands (made
// is set when this call wrote it); false when it could not be written.
bool MarkLeftOutWorkKept(const fs::path& folder, bool& made) {
    return MarkTimetableBackupsKept(folder, kWorkTimetableName, made);
}

// Removes the mark of folder's TEMP9999 under the folder's lock. A mark that cannot go keeps the
// backup as it is: nothing of the user's is lost by it.
void RemoveLeftOutWorkMark(const fs::path& folder) {
    const FolderLock lock(folder);
    if (!lock.Held()) return;
    static_cast<void>(RemoveFolderFile(LeftOutWorkMark(folder)));
    SyncFolder(folder);
}

// Removes the further backups (names on disk) made for a write that did not happen, and their names
// from the mark.
void RemoveFurtherCopies(const fs::path& folder, const std::vector<std::string>& further) {
    DiscardFurtherBackups(folder, kWorkTimetableName, further);
}

// The folder that names period n: the data folder for the whole year.
fs::path PeriodKey(int n) {
    if (n == 0) return g_settings.g_dataFolder.lexically_normal();
    return GetPeriodFolder(n).lexically_normal();
}

// Columns of a cell line: the day and the period.
constexpr int kDayColumn = 16;
constexpr int kPeriodColumn = 20;

// A cell line (its separators in place, a day and a period) whose piece the piece table no longer
// holds, or whose class is no class of its piece. Any other line is kept as it is: what else a
// line may lack is not the deletion's to mend.
bool NamesARemovedPieceOrClass(const char* line) {
    for (int column : {4, 15, 19, 23, 27})
        if (line[column] != ',') return false;
    const int day = FieldToInt(line + kDayColumn, 3), period = FieldToInt(line + kPeriodColumn, 3);
    if (day < 1 || day > kLongestCycleDays || period < 1 || period > g_maxPeriodsPerDay) return false;
    // With any day and period of the line's own, what the reader can still refuse is the piece or
    // the piece's class.
    TimetableFileDays anyDay;
    anyDay.weekDays = kLongestCycleDays;
    TimetableCellLine cell;
    return ReadTimetableCellLine(line, anyDay, INT_MAX, cell) != TIMETABLE_LINE_CELL;
}

// A line of the text into a blank-padded buffer of kDataLineWidth bytes, without its line end.
void PadLine(std::string_view bytes, char* line) {
    std::memset(line, ' ', kDataLineWidth);
    const std::string_view content = bytes.substr(0, bytes.find_first_of("\r\n"));
    std::memcpy(line, content.data(), std::min<std::size_t>(content.size(), kDataLineWidth));
}

// The bytes of the text without the cell lines that name removed pieces or classes; dropped counts
// them. The header line and every other line keep their bytes and line ends.
std::string KeptLines(const std::string& text, int& dropped) {
    std::string kept;
    kept.reserve(text.size());
    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    std::size_t start = 0;
    for (int n = 0; start < text.size(); ++n) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view bytes(text.data() + start, end - start);
        PadLine(bytes, line);
        if (n > 0 && NamesARemovedPieceOrClass(line)) ++dropped;
        else kept.append(bytes);
        start = end;
    }
    return kept;
}
}  // namespace

fs::path WorkTimetableFolder(int n) {
    if (n == 0) return g_settings.g_timetableFolder.empty() ? g_settings.g_dataFolder : g_settings.g_timetableFolder;
    return GetPeriodFolder(n);
}

WorkTimetableFile WorkTimetableOf(int n) {
    const fs::path key = PeriodKey(n);
    if (key.empty()) return {};
    if (const auto found = g_workTimetables.find(key); found != g_workTimetables.end()) return found->second;
    // A period takes up the work its folder holds, found as every reader finds it (a TEMP9999.KLM
    // missing beside its backup is read from the backup); the whole year's is the timetable chosen
    // at start.
    if (n > 0) {
        const fs::path folder = WorkTimetableFolder(n);
        if (FileExists(TimetablePairFileToRead(folder, kWorkTimetableName, 0))) return {folder, kWorkTimetableName};
    }
    return {};
}

bool HasWorkTimetable(int n) { return !WorkTimetableOf(n).Empty(); }

void NoteWorkCopyAbsent(int n) {
    const fs::path folder = WorkTimetableFolder(n);
    if (folder.empty()) return;
    for (int file = 0; file < kTimetablePairFiles; ++file) {
        const fs::path path = TimetablePairFile(folder, kWorkTimetableName, file);
        if (!IsKnownFile(path) && !FileExists(path) && !IsLinkAt(path)) NoteFileLoadedMissing(path);
    }
}

bool TakeUpWorkCopyMadeElsewhere(int n) {
    const fs::path folder = WorkTimetableFolder(n);
    if (folder.empty()) return false;
    const fs::path path = TimetablePairFile(folder, kWorkTimetableName, 0);
    if (!IsKnownMissing(path) || !FileExists(path)) return false;
    const WorkTimetableFile work = WorkTimetableOf(n);
    if (work.folder.lexically_normal() == folder.lexically_normal() && SameNameIgnoringCase(work.name, kWorkTimetableName))
        return false;
    RecordWorkTimetable(n, folder, kWorkTimetableName);
    return true;
}

void RecordWorkTimetable(int n, const fs::path& folder, const std::string& name) {
    const fs::path key = PeriodKey(n);
    if (!key.empty()) g_workTimetables[key] = {folder, name};
}

void MoveWorkTimetableRecord(const fs::path& from, const fs::path& to) {
    MoveTimetablePairRecords(from, to);
    MoveWorkPairKey(g_workBroughtIn, from, to);
    MoveWorkPairKey(g_earlierWorkKept, from, to);
    MoveWorkPairKey(g_leftOutWorkOnDisk, from, to);
    const auto found = g_workTimetables.find(from.lexically_normal());
    if (found == g_workTimetables.end()) return;
    WorkTimetableFile work = found->second;
    g_workTimetables.erase(found);
    if (work.folder.lexically_normal() == from.lexically_normal()) work.folder = to;
    g_workTimetables[to.lexically_normal()] = work;
}

void NoteWorkTimetableRead(const fs::path& folder) { g_workBroughtIn.insert(WorkPairKey(folder)); }

void NoteWorkTimetableLeftOut(const fs::path& folder) { g_leftOutWorkOnDisk.insert(WorkPairKey(folder)); }

void ReleaseLeftOutWork(const fs::path& folder) {
    g_leftOutWorkOnDisk.erase(WorkPairKey(folder));
    ReleaseKeptTimetableBackups(folder, kWorkTimetableName);
}

bool LeftOutWorkKept(const fs::path& folder) { return !folder.empty() && FileExists(LeftOutWorkMark(folder)); }

bool KeepsEarlierWork(const fs::path& folder) {
    return g_earlierWorkKept.count(WorkPairKey(folder)) > 0 || LeftOutWorkKept(folder);
}

int SaveWorkTimetableFiles(const fs::path& folder) {
    const fs::path key = WorkPairKey(folder);
    // What the last load left out is in the pair on disk: this write makes that pair its backup.
    const bool leftOut = g_leftOutWorkOnDisk.count(key) > 0;
    // Backups that keep what an earlier load left out stay until the user saves: what this load left
    // out goes to further backups of its own (TEMP9999.B11, .B21 ...).
    const bool furtherKept = leftOut && LeftOutWorkKept(folder);
    const bool keepBackups = furtherKept || (!leftOut && KeepsEarlierWork(folder));
    // Work this run has not brought in: what it holds, to know whether the write replaced it.
    std::optional<PairBytes> earlier;
    if (!keepBackups && !leftOut && !g_workBroughtIn.count(key)) earlier = WorkPairBytes(folder);
    bool marked = false;
    std::vector<std::string> further;
    int number = 0;
    // Only the files the write replaces keep what the load left out, and only they are named.
    const std::array<bool, kTimetablePairFiles> replaced =
        leftOut ? PairFilesASaveReplaces(folder, kWorkTimetableName) : std::array<bool, kTimetablePairFiles>{};
    if (furtherKept && KeepPairAsFurtherBackup(folder, kWorkTimetableName, further, &number, replaced) != 0)
        return TIMETABLE_NOT_WRITTEN;
    if (leftOut && !MarkTimetableBackupsKept(folder, kWorkTimetableName, marked, replaced)) return TIMETABLE_NOT_WRITTEN;
    const int result = SaveTimetableFiles(folder, kWorkTimetableName, keepBackups);
    if (result != TIMETABLE_SAVED) {
        // The pair is as it was, its backups too: the mark and the copies made for them go.
        if (marked) RemoveLeftOutWorkMark(folder);
        RemoveFurtherCopies(folder, further);
        return result;
    }
    g_timetableFiles.g_workFurtherBackup = number;
    g_timetableFiles.g_workEarlierBackups.clear();
    if (number > 0)
        for (const std::string& file : KeptTimetableBackups(folder, kWorkTimetableName))
            if (file.size() > 4 && (file.ends_with(".BAK") || file.ends_with(".BK2")))
                g_timetableFiles.g_workEarlierBackups.push_back(file);
    g_workBroughtIn.insert(key);
    if (leftOut) {
        g_leftOutWorkOnDisk.erase(key);
        g_earlierWorkKept.erase(key);
    }
    // Replaced, the earlier work is the pair's backup now: the run's later writes keep it there.
    if (earlier && WorkPairBytes(folder) != earlier) g_earlierWorkKept.insert(key);
    return result;
}

int PruneWorkTimetable(const fs::path& folder) {
    if (folder.empty() || WritingSwitchedOff()) return 0;
    const FolderLock lock(folder);
    if (!lock.Held()) return -1;
    // A save of the pair cut short before is finished or undone first: the lines read below are
    // those of the pair as the user last had it.
    if (!RecoverTimetablePair(folder, kWorkTimetableName)) return -1;
    const ScopedCodeIndex pieceCodes = IndexPieceCodes();
    // The pair's files as they stand, each with the bytes it keeps; a pair without its .KLM is none
    // that a deletion could have made.
    std::array<std::string, kTimetablePairFiles> bytes;
    int files = 0, dropped = 0;
    for (int file = 0; file < kTimetablePairFiles; ++file) {
        BuildTimetableFilePaths(folder, kWorkTimetableName, file);
        std::string& text = bytes[std::size_t(file)];
        if (!FileExists(g_fileBuffers.g_dataFilePath) || !ReadWholeFile(g_fileBuffers.g_dataFilePath, text)) break;
        files = file + 1;
        // A file that is no timetable file is not the working copy's to change.
        char header[kDataLineWidth + 1] = {};
        PadLine(text, header);
        if (ReadDataFileHeader(header) <= 0) continue;
        int droppedHere = 0;
        std::string kept = KeptLines(text, droppedHere);
        if (droppedHere == 0) continue;
        text = std::move(kept);
        dropped += droppedHere;
    }
    if (dropped == 0) return 0;
    // Written as the pair's save writes it, whole or not at all: a file whose bytes stay is not
    // written again, and the backups hold the pair before (or earlier work the run keeps).
    for (int file = 0; file < files; ++file) {
        TextFileWriter out;
        if (!out.Open(TimetablePairTempPath(folder, kWorkTimetableName, file)) ||
            !out.WriteRaw(bytes[std::size_t(file)]) || !out.Close()) {
            out.Discard();
            DiscardTimetablePairTemps(folder, kWorkTimetableName);
            return -1;
        }
    }
    // What a load left out, in the pair on disk, becomes its backup here as at any write.
    const fs::path key = WorkPairKey(folder);
    const bool leftOut = g_leftOutWorkOnDisk.count(key) > 0;
    const bool furtherKept = leftOut && LeftOutWorkKept(folder);
    bool marked = false;
    std::vector<std::string> further;
    if ((furtherKept && KeepPairAsFurtherBackup(folder, kWorkTimetableName, further) != 0) ||
        (leftOut && !MarkLeftOutWorkKept(folder, marked))) {
        DiscardTimetablePairTemps(folder, kWorkTimetableName);
        return -1;
    }
    if (CommitTimetablePair(folder, kWorkTimetableName, files, furtherKept || (!leftOut && KeepsEarlierWork(folder))) != 0) {
        if (marked) RemoveLeftOutWorkMark(folder);
        RemoveFurtherCopies(folder, further);
        return -1;
    }
    if (leftOut) {
        g_leftOutWorkOnDisk.erase(key);
        g_earlierWorkKept.erase(key);
    }
    return dropped;
}
