#include "models/print/pld_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstring>
#include <vector>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/line_fields.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/timetable_load.h"
#include "models/display/display_env.h"
#include "models/print/print_tool.h"

namespace {
constexpr int kGroupBytes = 768;
constexpr int kCellLineFixed = 14;  // mark, scope, code, day, period
// The longest style list a cell can have: every entity of a table and every period of a day.
constexpr int kMaxStyleDigits = 4000;

PldLoadReport g_report;

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool WritingOff() { return WritingSwitchedOff(); }

// The family (1 classes, 2 teachers, 3 rooms) of a print-tool kind.
int KindFamily(int kind) { return GridKindFamily(PrintToolGridKind(kind)); }

int EntityOfCode(int family, const char* code) {
    switch (family) {
    case 1: return FindRowByCode(g_store.g_classes, g_store.g_classCount, code);
    case 2: return FindRowByCode(g_store.g_teachers, g_store.g_teacherCount, code);
    case 3: return FindRowByCode(g_store.g_rooms, g_store.g_roomCount, code);
    default: return -1;
    }
}

// Block lines per file line for a block line width.
int GroupOf(int width) { return std::max(1, kGroupBytes / std::max(width, 1)); }

// The file lines of a block of L lines of W bytes.
std::vector<std::string_view> TextLines(const char* block, int lines, int width) {
    std::vector<std::string_view> out;
    const int g = GroupOf(width);
    for (int at = 0; at < lines; at += g) {
        const int n = std::min(g, lines - at);
        out.emplace_back(block + std::size_t(at) * std::size_t(width), std::size_t(n) * std::size_t(width));
    }
    return out;
}

// The saved shape of a cell from its style digits and its text lines: rows + cols - 2 = digits, the
// text L x W bytes cut into groups as the writer cuts them. false when no shape fits.
bool SavedShape(int gridKind, int digits, const std::vector<std::string_view>& lines, int wantRows, int wantCols,
                int& rows, int& cols) {
    std::size_t total = 0;
    for (std::string_view l : lines) total += l.size();
    auto fits = [&](int r, int c) {
        if (r < 1 || c < 1) return false;
        const int width = PrintToolBlockWidth(c), count = PrintToolBlockLines(r);
        if (total != std::size_t(count) * std::size_t(width)) return false;
        const int g = GroupOf(width);
        const std::size_t expected = std::size_t((count + g - 1) / g);
        if (lines.size() != expected) return false;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].size() != std::size_t(g) * std::size_t(width)) return false;
        return true;
    };
    if (wantRows + wantCols - 2 == digits && fits(wantRows, wantCols)) {
        rows = wantRows;
        cols = wantCols;
        return true;
    }
    if (gridKind >= 1 && gridKind <= 3) {
        rows = digits + 1;
        cols = 1;
        return fits(rows, cols);
    }
    for (int c = 1; c <= digits + 1; ++c) {
        if (fits(digits + 2 - c, c)) {
            rows = digits + 2 - c;
            cols = c;
            return true;
        }
    }
    return false;
}

// Copies a saved block into a block of another shape: each line cut Shift-JIS-safely to the new
// width, lines beyond the new count left out, the rest blank.
void FitBlock(const std::string& saved, int savedRows, int savedCols, char* block, int rows, int cols) {
    const int sw = PrintToolBlockWidth(savedCols), sl = PrintToolBlockLines(savedRows);
    const int w = PrintToolBlockWidth(cols), l = PrintToolBlockLines(rows);
    std::memset(block, ' ', std::size_t(w) * std::size_t(l));
    for (int i = 0; i < std::min(sl, l); ++i) {
        const char* from = saved.data() + std::size_t(i) * std::size_t(sw);
        CopySjisText(block + std::size_t(i) * std::size_t(w), from, std::min(sw, w));
    }
}

// The saved style list fitted to a new shape: row boundaries first, then column boundaries.
std::vector<int> FitStyles(const std::vector<int>& saved, int savedRows, int savedCols, int rows, int cols) {
    std::vector<int> out(std::size_t(std::max(rows + cols - 2, 0)), 0);
    for (int i = 0; i < std::min(savedRows, rows) - 1; ++i) out[std::size_t(i)] = saved[std::size_t(i)];
    for (int j = 0; j < std::min(savedCols, cols) - 1; ++j)
        out[std::size_t(rows - 1 + j)] = saved[std::size_t(savedRows - 1 + j)];
    return out;
}

struct ParsedCellLine {
    char scope = 0;
    char code[10] = {};
    int day = 0;
    int period = 0;
    std::vector<int> styles;
};

bool ParseCellLine(std::string_view line, ParsedCellLine& out) {
    if (line.size() < std::size_t(kCellLineFixed) || line.size() > std::size_t(kCellLineFixed + kMaxStyleDigits))
        return false;
    if (line[0] != '7' || (line[1] != 'C' && line[1] != 'B' && line[1] != 'A')) return false;
    out.scope = line[1];
    std::memcpy(out.code, line.data() + 2, 10);
    out.day = int(static_cast<unsigned char>(line[12])) - '0';
    out.period = int(static_cast<unsigned char>(line[13])) - '0';
    if (out.day < 1 || out.day > g_settings.g_cycleDays || out.period < 1 || out.period > g_settings.g_periodsPerDay)
        return false;
    out.styles.clear();
    for (std::size_t i = kCellLineFixed; i < line.size(); ++i) {
        const char c = line[i];
        if (c < '0' || c > '5') return false;
        out.styles.push_back(c - '0');
    }
    return true;
}

void NoteSkipped(int lineNumber) {
    ++g_report.skippedCells;
    if (g_report.firstSkippedLine == 0) g_report.firstSkippedLine = lineNumber;
}

// Takes one cell of the file: its line, its text lines and the line number of its cell line.
// false when the tables are full (the load stops).
bool TakeCell(int kind, const ParsedCellLine& parsed, const std::vector<std::string_view>& text, int lineNumber) {
    const int gridKind = PrintToolGridKind(kind);
    const int family = KindFamily(kind);
    int entity = 0, day = parsed.day, period = parsed.period, piece = 0;
    if (parsed.scope == 'C') {
        entity = EntityOfCode(family, parsed.code);
        if (entity < 1) {
            NoteSkipped(lineNumber);
            return true;
        }
    } else {
        piece = FindPieceByCode(parsed.code);
        if (piece < 1 || !FindPieceFirstSlot(gridKind, piece, entity, day, period)) {
            NoteSkipped(lineNumber);
            return true;
        }
    }
    int rows = 1, cols = 1;
    PrintToolSlotShape(gridKind, entity, day, period, rows, cols);
    int savedRows = 0, savedCols = 0;
    if (!SavedShape(gridKind, int(parsed.styles.size()), text, rows, cols, savedRows, savedCols)) {
        NoteSkipped(lineNumber);
        return true;
    }
    const int bytes = PrintToolBlockBytes(rows, cols);
    auto& t = g_printTool;
    if (t.g_printToolCellCount >= kPrintToolMaxCells || t.g_printToolTextUsed + bytes > kPrintToolTextLimit ||
        std::size_t(t.g_printToolTextUsed + bytes) > g_store.g_printToolText.size()) {
        g_report.tableFull = true;
        return false;
    }
    std::string saved;
    for (std::string_view l : text) saved.append(l);
    FitBlock(saved, savedRows, savedCols, g_store.g_printToolText.data() + t.g_printToolTextUsed, rows, cols);
    PrintToolCellRec rec;
    rec.textOffset = t.g_printToolTextUsed;
    rec.entity = entity;
    rec.scopeKind = parsed.scope;
    rec.day = std::int8_t(day);
    rec.period = std::int8_t(period);
    rec.rows = std::int8_t(std::min(rows, 127));
    rec.cols = std::int8_t(std::min(cols, 127));
    const int n = t.g_printToolCellCount + 1;
    if (!WritePrintToolCell(n, rec)) {
        g_report.tableFull = true;
        return false;
    }
    g_printEdit.g_printEditLines = FitStyles(parsed.styles, savedRows, savedCols, rows, cols);
    if (parsed.scope == 'C')
        ApplyPrintToolCell(gridKind, entity, day, period, EDIT_SCOPE_CELL, n - 1, g_printEdit.g_printEditLines);
    else
        static_cast<void>(ApplyPrintToolCellByPiece(gridKind, piece, parsed.scope == 'B' ? EDIT_SCOPE_PIECE : EDIT_SCOPE_LESSON,
                                                    n - 1, g_printEdit.g_printEditLines));
    t.g_printToolTextUsed += bytes;
    t.g_printToolCellCount = n;
    return true;
}

// Opens the timetable that a main file names when it is not the open one. false when it was
// refused (its message shown).
bool FollowTimetable(const fs::path& folder, const std::string& line) {
    const std::string name = ExtractTimetableName(line);
    if (name.empty() || name == g_timetableFiles.g_openedTimetableName) return true;
    return OpenTimetableByName(folder, name + ".KLM", nullptr) == 1;
}

int LoadCells(const std::string& bytes, int kind) {
    std::size_t position = 0;
    std::string_view line;
    int lineNumber = 0;
    if (!NextRawLine(bytes.data(), bytes.size(), position, line)) return kPldMissing;
    ++lineNumber;
    const auto header = PaddedWindow(line);
    if (ReadDataFileHeader(header.data()) <= 0) return kPldNotLayoutFile;

    // The lines after the header, each with its number.
    std::vector<std::pair<std::string_view, int>> lines;
    while (NextRawLine(bytes.data(), bytes.size(), position, line)) lines.emplace_back(line, ++lineNumber);

    EmptyPrintToolCells();
    std::size_t i = 0;
    while (i < lines.size()) {
        const auto [cellLine, number] = lines[i++];
        if (cellLine.empty()) continue;
        if (cellLine[0] == '*') {
            // Text outside a cell belongs to a cell that was left out.
            continue;
        }
        std::vector<std::string_view> text;
        bool damaged = IsDamagedRawLine(cellLine, kCellLineFixed + kMaxStyleDigits);
        while (i < lines.size() && !lines[i].first.empty() && lines[i].first[0] == '*') {
            const std::string_view t = lines[i].first.substr(1);
            if (!IsSjisField(t.data(), int(t.size())) || t.find('\0') != std::string_view::npos) damaged = true;
            text.push_back(t);
            ++i;
        }
        ParsedCellLine parsed;
        if (damaged || !ParseCellLine(cellLine, parsed)) {
            NoteSkipped(number);
            continue;
        }
        if (!TakeCell(kind, parsed, text, number)) break;
    }
    return g_report.skippedCells > 0 || g_report.tableFull ? kPldLoadedPartly : kPldLoaded;
}

// A file of a named set read (or found missing): a save of the set finds another program's change
// to it. The work set beside the working timetable carries this window's own edits between its
// screens, and is not a set the user names.
void NoteLayoutFileRead(const std::string& setName, const fs::path& file, bool read, const std::string& bytes) {
    if (setName == kWorkTimetableName) return;
    if (read) NoteFileLoaded(file, bytes);
    else if (!FileExists(file)) NoteFileLoadedMissing(file);
}

int Commit(TextFileWriter& out) {
    const auto& f = g_fileBuffers;
    return CommitTempFile(out, f.g_dataFilePath, f.g_backupFilePath, f.g_tempFilePath) == 0 ? kPldWritten
                                                                                            : kPldWriteFailed;
}
}  // namespace

const PldLoadReport& LastPldLoadReport() { return g_report; }

std::string PldLoadProblemText() {
    const PldLoadReport& r = g_report;
    if (r.tableFull)
        return r.fileName + " は刷匠の制限を越えるため、途中までしか読込めませんでした。";
    if (r.skippedCells > 0)
        return r.fileName + " の " + std::to_string(r.firstSkippedLine) + "行目から、読めない修正 " +
               std::to_string(r.skippedCells) + " 件を読み飛ばしました。";
    return {};
}

std::string ExtractTimetableName(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\r' || line[end - 1] == '\n' || line[end - 1] == '\0'))
        --end;
    std::string name(line.substr(0, end));
    if (name.size() > 4) {
        const std::string ext = Upper(name.substr(name.size() - 4));
        if (ext == ".KLM" || ext == ".KL2") name.resize(name.size() - 4);
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

int LoadPldFile(const fs::path& folder, const std::string& setName, int kind, int /*pass*/) {
    g_report = PldLoadReport{};
    if (kind < 1 || kind > kPrintToolKinds || !IsValidTimetableName(setName)) return kPldMissing;
    // The main file and the kind's of one spelling: the set of another that another program puts
    // in place meanwhile (while the timetable it names is opened) is not taken for the kind's.
    const UserFileSpellingScope spelling(folder, setName, UserFileEndingsOf(".PLD"));
    BuildPldFilePaths(folder, setName, 0);
    std::string main;
    const bool mainRead = ReadWholeFile(g_fileBuffers.g_dataFilePath, main);
    NoteLayoutFileRead(setName, g_fileBuffers.g_dataFilePath, mainRead, main);
    if (!mainRead || main.empty()) return kPldMissing;
    std::size_t position = 0;
    std::string_view first, second;
    if (!NextRawLine(main.data(), main.size(), position, first)) return kPldMissing;
    const auto header = PaddedWindow(first);
    // A first line that is no header is the timetable line itself.
    std::string_view timetableLine = first;
    if (ReadDataFileHeader(header.data()) > 0)
        timetableLine = NextRawLine(main.data(), main.size(), position, second) ? second : std::string_view{};
    if (timetableLine.size() > 256) timetableLine = timetableLine.substr(0, 256);
    if (!FollowTimetable(folder, std::string(timetableLine))) return kPldMissing;

    BuildPldFilePaths(folder, setName, kind);
    g_report.fileName = g_fileBuffers.g_dataFilePath.filename().string();
    std::string cells;
    const bool cellsRead = ReadWholeFile(g_fileBuffers.g_dataFilePath, cells);
    NoteLayoutFileRead(setName, g_fileBuffers.g_dataFilePath, cellsRead, cells);
    if (!cellsRead || cells.empty()) return kPldMissing;
    return LoadCells(cells, kind);
}

std::string FormatPldCellLine(int cell, int kind) {
    PrintToolCellRec rec;
    if (!ReadPrintToolCell(cell, rec) || rec.scopeKind == 'X') return {};
    const int gridKind = PrintToolGridKind(kind);
    if (gridKind == 0) return {};
    std::string line = "7";
    line += rec.scopeKind;
    char code[10];
    std::memset(code, ' ', sizeof code);
    if (rec.scopeKind == 'C') {
        if (const char* c = EntityCode(KindFamily(kind), rec.entity)) std::memcpy(code, c, sizeof code);
    } else {
        const int value = PrintToolSlotValue(gridKind, rec.entity, rec.day, rec.period);
        if (value > 0 && value <= g_store.g_pieceCount)
            std::memcpy(code, g_store.g_pieces[std::size_t(value - 1)].code, sizeof code);
    }
    line.append(code, sizeof code);
    line += char('0' + rec.day);
    line += char('0' + rec.period);
    for (int style : ReadCellStyleList(gridKind, rec.entity, rec.day, rec.period, rec.rows, rec.cols))
        line += char('0' + std::clamp(style, 0, 9));
    return line;
}

int SavePldFile(const fs::path& folder, const std::string& setName, int kind) {
    if (WritingOff() || kind < 1 || kind > kPrintToolKinds || !IsValidTimetableName(setName)) return kPldNotWritten;
    BuildPldFilePaths(folder, setName, kind);
    TextFileWriter out;
    if (!out.Open(g_fileBuffers.g_tempFilePath)) return kPldNotWritten;
    bool ok = out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType));
    for (int n = 1; ok && n <= g_printTool.g_printToolCellCount; ++n) {
        PrintToolCellRec rec;
        if (!ReadPrintToolCell(n, rec) || rec.scopeKind == 'X') continue;
        const std::string line = FormatPldCellLine(n, kind);
        if (line.empty()) continue;
        ok = out.WriteLine(line);
        const int width = PrintToolBlockWidth(rec.cols), lines = PrintToolBlockLines(rec.rows);
        const std::size_t end = std::size_t(rec.textOffset) + std::size_t(width) * std::size_t(lines);
        if (rec.textOffset < 0 || end > g_store.g_printToolText.size()) continue;
        for (std::string_view text : TextLines(g_store.g_printToolText.data() + rec.textOffset, lines, width)) {
            if (!ok) break;
            std::string line = "*";
            line += text;
            ok = out.WriteLine(line);
        }
    }
    if (!ok) {
        out.Discard();
        return kPldWriteFailed;
    }
    return Commit(out);
}

int SavePldMainFile(const fs::path& folder, const std::string& setName) {
    if (WritingOff() || !IsValidTimetableName(setName)) return kPldNotWritten;
    BuildPldFilePaths(folder, setName, 0);
    TextFileWriter out;
    if (!out.Open(g_fileBuffers.g_tempFilePath)) return kPldNotWritten;
    std::string name = g_timetableFiles.g_openedTimetableName;
    if (name.size() > 256) name.resize(256);
    if (!out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType)) || !out.WriteLine(name)) {
        out.Discard();
        return kPldWriteFailed;
    }
    return Commit(out);
}

fs::path NamedLayoutSetFolder() { return CurrentPeriodFolder(); }
fs::path WorkLayoutSetFolder() { return WorkTimetableFolder(g_periods.g_curPeriod); }

namespace {
// The print tool's work of a period left for another: its kinds not yet saved into a named set and
// the named set chosen, by the period's folder.
struct PrintToolWork {
    std::array<int, 10> unsaved{};
    std::string setName;
};
std::map<fs::path, PrintToolWork> g_printToolWorkOfPeriods;
StateResetter resetter([] { g_printToolWorkOfPeriods.clear(); });
}  // namespace

int SwitchPeriodKeepingAllWork(int n, IDrawContext* dc) {
    const fs::path left = CurrentPeriodFolder().lexically_normal();
    if (SwitchPeriodKeepingWork(n, dc) == 0) return 0;
    // The work set files stay in the folder of the period left (WorkLayoutSetFolder); what says
    // which of its kinds hold unsaved work goes aside with them, and the period entered takes up
    // its own.
    g_printToolWorkOfPeriods[left] = {g_printTool.g_printToolUnsaved, g_layoutSets.g_pldSetName};
    // A period not yet entered in this run has the edits its working set holds from an earlier run.
    const fs::path key = CurrentPeriodFolder().lexically_normal();
    const auto known = g_printToolWorkOfPeriods.find(key);
    const PrintToolWork entered = known != g_printToolWorkOfPeriods.end()
                                      ? known->second
                                      : PrintToolWork{LayoutWorkSetKindsNotSaved(WorkLayoutSetFolder()), {}};
    g_printTool.g_printToolUnsaved = entered.unsaved;
    g_layoutSets.g_pldSetName = entered.setName;
    return 1;
}

bool TakeUpLayoutWorkLeftUnsaved() {
    const std::array<int, 10> left = LayoutWorkSetKindsNotSaved(WorkLayoutSetFolder());
    bool any = false;
    for (int kind = 1; kind <= kPrintToolKinds; ++kind)
        if (left[std::size_t(kind)] == 1) {
            g_printTool.g_printToolUnsaved[std::size_t(kind)] = 1;
            any = true;
        }
    return any;
}

int LoadPrintToolKind(int screen) {
    const int kind = PrintToolKindOfScreenCode(screen);
    g_printEdit.g_printEditScope = EDIT_SCOPE_CELL;
    EmptyPrintToolCells();
    ClearPrintToolEdits(screen);
    if (kind == 0) return kPldMissing;
    if (g_printTool.g_printToolUnsaved[std::size_t(kind)] == 1)
        return LoadPldFile(WorkLayoutSetFolder(), kWorkTimetableName, kind);
    const std::string& name = g_layoutSets.g_pldSetName;
    if (name.empty()) return kPldMissing;
    return LoadPldFile(NamedLayoutSetFolder(), name, kind);
}

namespace {
bool KindHoldsUnsavedEdits(int kind) {
    return kind >= 1 && kind <= kPrintToolKinds && g_printTool.g_printToolUnsaved[std::size_t(kind)] == 1;
}
}  // namespace

int SavePrintToolWork(int kind) {
    // A sheet looked at and closed, its kind holding no edit, writes nothing.
    if (!KindHoldsUnsavedEdits(kind)) return kPldWritten;
    const int main = SavePldMainFile(WorkLayoutSetFolder(), kWorkTimetableName);
    const int cells = SavePldFile(WorkLayoutSetFolder(), kWorkTimetableName, kind);
    return std::max(main, cells);
}

int SavePrintToolWorkBeforeSetSave(int kind) {
    if (KindHoldsUnsavedEdits(kind)) return SavePrintToolWork(kind);
    return SavePldMainFile(WorkLayoutSetFolder(), kWorkTimetableName);
}

void ReloadPrintToolLayout(int code, int pass) {
    const int kind = code - 509;
    if (kind < 1 || kind > kPrintToolKinds) return;
    const std::string name = g_timetableFiles.g_openedTimetableName;
    // The timetable opened is one of the current period's folder.
    if (!name.empty()) static_cast<void>(OpenTimetableByName(CurrentPeriodFolder(), name + ".KLM", nullptr));
    static_cast<void>(pass);
    static_cast<void>(LoadPrintToolKind(PrintToolScreenOfKind(kind)));
}
