#include "data/periods/work_timetable.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/written_files.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/timetable/pieces.h"

namespace {
// The working timetable of each period this run worked in, by the period's folder.
std::map<fs::path, WorkTimetableFile> g_workTimetables;
StateResetter resetter([] { g_workTimetables.clear(); });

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
    TimetableCellLine cell;
    return ReadTimetableCellLine(line, 0, INT_MAX, INT_MAX, cell) != TIMETABLE_LINE_CELL;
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
    // A period takes up the work its folder holds; the whole year's is the timetable chosen at start.
    if (n > 0) {
        const fs::path folder = WorkTimetableFolder(n);
        if (FileExists(ResolveExistingPath(folder, std::string(kWorkTimetableName) + ".KLM")))
            return {folder, kWorkTimetableName};
    }
    return {};
}

bool HasWorkTimetable(int n) { return !WorkTimetableOf(n).Empty(); }

void RecordWorkTimetable(int n, const fs::path& folder, const std::string& name) {
    const fs::path key = PeriodKey(n);
    if (!key.empty()) g_workTimetables[key] = {folder, name};
}

void MoveWorkTimetableRecord(const fs::path& from, const fs::path& to) {
    const auto found = g_workTimetables.find(from.lexically_normal());
    if (found == g_workTimetables.end()) return;
    WorkTimetableFile work = found->second;
    g_workTimetables.erase(found);
    if (work.folder.lexically_normal() == from.lexically_normal()) work.folder = to;
    g_workTimetables[to.lexically_normal()] = work;
}

int PruneWorkTimetable(const fs::path& folder) {
    if (folder.empty() || WritingSwitchedOff()) return 0;
    const ScopedCodeIndex pieceCodes = IndexPieceCodes();
    // Both files of the pair or neither: a failure puts back what was written (and its backup).
    WrittenFiles written;
    int dropped = 0;
    for (int file = 0; file < 2; ++file) {
        BuildTimetableFilePaths(folder, kWorkTimetableName, file);
        const fs::path dat = g_fileBuffers.g_dataFilePath, bak = g_fileBuffers.g_backupFilePath,
                       tmp = g_fileBuffers.g_tempFilePath;
        std::string text;
        if (!FileExists(dat) || !ReadWholeFile(dat, text)) continue;
        // A file that is no timetable file is not the working copy's to change.
        char header[kDataLineWidth + 1] = {};
        PadLine(text, header);
        if (ReadDataFileHeader(header) <= 0) continue;
        int droppedHere = 0;
        const std::string kept = KeptLines(text, droppedHere);
        if (droppedHere == 0) continue;
        written.Before(dat, bak);
        TextFileWriter out;
        const bool filled = out.Open(tmp) && out.WriteRaw(kept);
        if (!filled) out.Discard();
        if (!filled || CommitTempFile(out, dat, bak, tmp) != 0) {
            written.Undo();
            return -1;
        }
        dropped += droppedHere;
    }
    return dropped;
}
