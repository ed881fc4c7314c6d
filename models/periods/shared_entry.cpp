#include "models/periods/shared_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "data/entered_text.h"
#include "data/files/code_dict_file.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/files/read_files.h"
#include "data/files/replace_file.h"
#include "data/files/written_files.h"
#include "data/host/app_message.h"
#include "data/host/record_text.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/import_backup.h"
#include "data/store/linking.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/files/folder_file_changes.h"

namespace {

enum class PartKind { kWhole, kCode, kSlot };

struct PartSpec {
    PartKind kind;
    const char* dataFile;  // the data file it comes from and goes back into
    const char* partFile;  // its name in the exchange folder
    const char* key;       // the code kind letter, or the section key of the school's slot attributes
    bool week2;
};

constexpr char kSchoolKey[] = "B0000     ";

const std::vector<PartSpec>& CategoryParts(int category) {
    static const std::vector<PartSpec> kParts[kSharedCategoryCount] = {
        {{PartKind::kWhole, "KLMLCOB0.DAT", "KLMLCOB0.DAT", "", false}},
        {{PartKind::kSlot, "KLMATRB0.DAT", "KLMATRB0_B.KLMI", kSchoolKey, false},
         {PartKind::kSlot, "KLMATRB2.DAT", "KLMATRB2_B.KLMI", kSchoolKey, true}},
        {{PartKind::kWhole, "KLMSBJB0.DAT", "KLMSBJB0.DAT", "", false},
         {PartKind::kCode, "KLMCODB0.DAT", "KLMCODB0_S.KLMI", "S", false}},
        {{PartKind::kWhole, "KLMMEEB0.DAT", "KLMMEEB0.DAT", "", false},
         {PartKind::kCode, "KLMCODB0.DAT", "KLMCODB0_M.KLMI", "M", false},
         {PartKind::kSlot, "KLMATRB0.DAT", "KLMATRB0_M.KLMI", "M", false},
         {PartKind::kSlot, "KLMATRB2.DAT", "KLMATRB2_M.KLMI", "M", true}},
        {{PartKind::kWhole, "KLMGRAB0.DAT", "KLMGRAB0.DAT", "", false},
         {PartKind::kCode, "KLMCODB0.DAT", "KLMCODB0_G.KLMI", "G", false},
         {PartKind::kSlot, "KLMATRB0.DAT", "KLMATRB0_G.KLMI", "G", false},
         {PartKind::kSlot, "KLMATRB2.DAT", "KLMATRB2_G.KLMI", "G", true},
         {PartKind::kWhole, "KLMCLAB0.DAT", "KLMCLAB0.DAT", "", false},
         {PartKind::kCode, "KLMCODB0.DAT", "KLMCODB0_C.KLMI", "C", false},
         {PartKind::kSlot, "KLMATRB0.DAT", "KLMATRB0_C.KLMI", "C", false},
         {PartKind::kSlot, "KLMATRB2.DAT", "KLMATRB2_C.KLMI", "C", true}},
        {{PartKind::kWhole, "KLMROMB0.DAT", "KLMROMB0.DAT", "", false},
         {PartKind::kCode, "KLMCODB0.DAT", "KLMCODB0_R.KLMI", "R", false},
         {PartKind::kSlot, "KLMATRB0.DAT", "KLMATRB0_R.KLMI", "R", false},
         {PartKind::kSlot, "KLMATRB2.DAT", "KLMATRB2_R.KLMI", "R", true}},
    };
    return kParts[category];
}

// The lines of a file without their ends; false when it cannot be read.
bool ReadLines(const fs::path& path, std::vector<std::string>& lines) {
    std::string bytes;
    lines.clear();
    if (!ReadWholeFile(path, bytes)) return false;
    lines = TextLines(bytes);
    return true;
}

// Where a part refuses itself for a character: its line (from 1) and the control character, or the
// character that Shift-JIS cannot hold, the byte that it cannot read, a line that reads as either
// encoding; or the whole part is UTF-16 (line 0).
struct PartFault {
    int line = 0;
    int code = -1;
    OutsideLineFault text;
    const char* encoding = nullptr;
    bool Any() const { return line > 0 || encoding; }
};

// The lines of a part as they come from another computer, each read as what it is (ReadOutsideText:
// a line that an editor saved in UTF-8 converted to the Shift-JIS the data files hold, which gives
// each field its columns back; CR LF, LF and a lone CR end a line), each taken by the rule of every
// text from outside the keyboard, kept in its columns (TidyRecordLine: a tab becomes one blank).
// False when the file cannot be read, is UTF-16, or a line holds a character that Shift-JIS cannot
// hold, a byte that it cannot read, reads as either encoding, or holds another control character
// (fault says where; the first line at fault).
bool ReadPartLines(const fs::path& path, std::vector<std::string>& lines, PartFault* fault = nullptr) {
    std::string bytes;
    lines.clear();
    if (!ReadWholeFile(path, bytes)) return false;
    std::vector<OutsideLine> read;
    OutsideTextFault textFault;
    const bool whole = ReadOutsideText(bytes, read, textFault);
    PartFault why;
    for (std::size_t i = 0; i < read.size() && !why.Any(); ++i) {
        EnteredText line = TidyRecordLine(read[i].sjis);
        if (line.refused >= 0) {
            why.line = int(i) + 1;
            why.code = line.refused;
        }
        lines.push_back(std::move(line.text));
    }
    if (!why.Any() && !whole) {
        why.line = textFault.line;
        why.text = std::move(textFault.text);
        why.encoding = textFault.encoding;
    }
    if (!why.Any()) return true;
    if (fault) *fault = std::move(why);
    lines.clear();
    return false;
}

fs::path TempOf(const fs::path& path) { return path.parent_path() / (path.filename().string() + ".$$$"); }

bool WriteLines(const fs::path& path, const std::vector<std::string>& lines, WrittenFiles* written = nullptr) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    if (written) return written->Write(path, bytes);
    return WriteWholeFile(path, TempOf(path), bytes);
}

bool Exists(const fs::path& folder, const std::string& name) {
    return FileExists(ResolveExistingPath(folder, name));
}

std::string ShapeLine(const SharedShape& shape) {
    char line[64];
    std::snprintf(line, sizeof line, "%d,%d,%d,%d", shape.mode, shape.alternateSaturday, shape.cycleDays,
                  shape.periodsPerDay);
    return line;
}

// Writes one part of dataFolder's files into folder; a missing source writes nothing. With written,
// the file is remembered there, so that a failed export can put it back.
bool ExtractPart(const PartSpec& part, const fs::path& dataFolder, const fs::path& folder, const SharedShape& shape,
                 WrittenFiles* written = nullptr) {
    const fs::path source = ResolveExistingPath(dataFolder, part.dataFile);
    if (!FileExists(source)) return true;
    std::vector<std::string> lines, out;
    if (!ReadLines(source, lines)) return false;
    if (part.kind == PartKind::kWhole) out = lines;
    else if (!lines.empty()) {
        out.push_back(lines[0]);
        if (part.kind == PartKind::kCode) {
            for (std::size_t i = 1; i < lines.size(); ++i)
                if (!lines[i].empty() && lines[i][0] == part.key[0]) out.push_back(lines[i]);
        } else {
            out.push_back(ShapeLine(shape));
            const std::string key = part.key;
            bool inside = false;
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                if (!line.empty() && line[0] != ' ') inside = line.compare(0, key.size(), key) == 0;
                if (inside) out.push_back(line);
            }
        }
    }
    return WriteLines(ResolveExistingPath(folder, part.partFile), out, written);
}

// Appends a part to its data file (its header and, for slot attributes, its shape line left out),
// or makes the data file of it. A part whose header names another layout than the data file's is
// refused. A missing part does nothing.
bool AppendPart(const fs::path& importFolder, const PartSpec& part, const fs::path& dataFolder) {
    const fs::path partPath = ResolveExistingPath(importFolder, part.partFile);
    if (!FileExists(partPath)) return true;
    std::vector<std::string> partLines, data;
    if (!ReadLines(partPath, partLines)) return false;
    if (partLines.empty()) return true;
    const std::size_t skip = part.kind == PartKind::kSlot ? 2 : 1;
    const fs::path target = ResolveExistingPath(dataFolder, part.dataFile);
    if (FileExists(target)) {
        if (!ReadLines(target, data)) return false;
        if (!data.empty() && data[0] != partLines[0]) return false;
    } else {
        data.push_back(partLines[0]);
    }
    for (std::size_t i = skip; i < partLines.size(); ++i) data.push_back(partLines[i]);
    return WriteLines(target, data);
}

bool CopyWhole(const fs::path& from, const fs::path& to) {
    std::string bytes;
    if (!FileExists(from)) return true;
    return ReadWholeFile(from, bytes) && WriteWholeFile(to, TempOf(to), bytes);
}

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A name against a pattern of the import's deletions ("*" any run, "?" one character), case ignored.
bool Matches(const std::string& name, const std::string& pattern) {
    const std::string n = Upper(name), p = Upper(pattern);
    if (p.rfind("*.", 0) == 0) {
        const std::string ext = p.substr(1);
        if (n.size() < ext.size()) return false;
        for (std::size_t i = 0; i < ext.size(); ++i) {
            const char want = ext[i], have = n[n.size() - ext.size() + i];
            if (want != '?' && want != have) return false;
        }
        return true;
    }
    return n == p;
}

// The backups of the deleted kinds go with them: "*.BK?" and "*.BP?" are the backups of the
// timetables' second week, the layout sets and the exam timetables (BackupExtensionOf), "*.KPT" the
// mark that keeps a working timetable's backup, and the Saturday preferences kept for the lessons
// and special subjects deleted here (a lesson imported under a kept code is not the one they were
// kept for).
const char* const kDeletedFiles[] = {"gakibo.dat",   "jiseki.dat",   "KLMAFFB0.DAT", "KLMCRSB0.DAT", "KLMLESB0.DAT",
                                     "KLMPIEB0.DAT", "KLMSLCB0.DAT", "KLMSLLB0.DAT", "KLMSPEB0.DAT", "KLMSTDB0.DAT",
                                     "KLMTEAB0.DAT", "*.klm",        "*.kl2",        "*.PL?",        "*.SKD",
                                     "*.SKN",        "*.BAK",        "*.BK?",        "*.BP?",        "*.$$$",
                                     "tangen.dat",   "KLMATRB0.DAT", "KLMATRB2.DAT", "KLMCLAB0.DAT", "KLMGRAB0.DAT",
                                     "KLMLCOB0.DAT", "KLMMEEB0.DAT", "KLMROMB0.DAT", "KLMSBJB0.DAT",
                                     "*.KPT",        "KLMLESB0.SAT", "KLMSPEB0.SAT"};


bool DeleteDataFiles(const fs::path& dataFolder) {
    for (const fs::path& file : RegularFilesIn(dataFolder)) {
        const std::string name = file.filename().string();
        const bool listed = std::any_of(std::begin(kDeletedFiles), std::end(kDeletedFiles),
                                        [&](const char* pattern) { return Matches(name, pattern); });
        if (listed && !RemoveFolderFile(file)) return false;
        // The file is this program's removal: a write in its place later is no write over another's.
        if (listed) NoteFileRemoved(file);
    }
    return true;
}

// Keeps the header line and the lines that keep(line) accepts.
template <class Keep>
bool FilterDataFile(const fs::path& dataFolder, const char* name, Keep keep) {
    const fs::path path = ResolveExistingPath(dataFolder, name);
    if (!FileExists(path)) return true;
    std::vector<std::string> lines, out;
    if (!ReadLines(path, lines)) return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i == 0 || keep(lines[i])) out.push_back(lines[i]);
    return WriteLines(path, out);
}

bool EmptyFolder(const fs::path& folder) {
    for (const fs::path& file : RegularFilesIn(folder))
        if (!RemoveFolderFile(file)) return false;
    return true;
}

// The file actions and the merge of the selected parts of directory, on folder: the data folder,
// or a copy of its files apart from it when the parts are checked.
ImportResult ApplyImport(const fs::path& folder, const fs::path& directory, const SharedSelection& selection,
                         const SharedShape& shape) {
    const fs::path importFolder = folder / kImportFolderName;
    // The parts of an earlier import are not merged again.
    if (!MakeFolder(importFolder) || !EmptyFolder(importFolder)) return ImportResult::kUpdateFailed;
    for (int c = 0; c < kSharedCategoryCount; ++c)
        for (const PartSpec& part : CategoryParts(c))
            if (!ExtractPart(part, folder, importFolder, shape)) return ImportResult::kUpdateFailed;
    if (!DeleteDataFiles(folder) ||
        !FilterDataFile(folder, "KLMCODB0.DAT", [](const std::string& l) { return !l.empty() && l[0] == 'Z'; }) ||
        !FilterDataFile(folder, "KLMEVTB0.DAT",
                        [](const std::string& l) { return l.empty() || (l[0] != 'G' && l[0] != 'C'); }) ||
        !FilterDataFile(folder, "KLMRULB0.DAT", [](const std::string& l) { return l.empty() || l[0] != 'L'; }))
        return ImportResult::kUpdateFailed;

    for (int c = 0; c < kSharedCategoryCount; ++c) {
        if (!selection[std::size_t(c)]) continue;
        for (const PartSpec& part : CategoryParts(c)) {
            const fs::path from = ResolveExistingPath(directory, part.partFile);
            std::vector<std::string> lines;
            if (FileExists(from) && !(ReadPartLines(from, lines) && WriteLines(importFolder / part.partFile, lines)))
                return ImportResult::kExtractFailed;
        }
    }
    // The data files again from the parts, in the order of the categories.
    for (int c = 0; c < kSharedCategoryCount; ++c)
        for (const PartSpec& part : CategoryParts(c)) {
            const bool done = part.kind == PartKind::kWhole
                                  ? CopyWhole(ResolveExistingPath(importFolder, part.partFile),
                                              ResolveExistingPath(folder, part.dataFile))
                                  : AppendPart(importFolder, part, folder);
            if (!done) return ImportResult::kExtractFailed;
        }
    return ImportResult::kDone;
}

// Every table of the data store kept as it is while files are loaded for a check or an import, and
// put back unless Keep() is called: a refused import leaves the tables as they were.
class TablesKept {
public:
    TablesKept()
        : store_(g_store), grid_(g_grid), gridWork_(g_gridWork), pieces_(g_pieceState), settings_(g_settings),
          buffers_(g_fileBuffers), flags_(g_flags), loads_(g_tableLoads), tally_(LastLoadTally()) {}
    ~TablesKept() {
        if (kept_) return;
        g_store = std::move(store_);
        g_grid = std::move(grid_);
        g_gridWork = std::move(gridWork_);
        g_pieceState = std::move(pieces_);
        g_settings = std::move(settings_);
        g_fileBuffers = std::move(buffers_);
        g_flags = flags_;
        g_tableLoads = std::move(loads_);
        LastLoadTally() = tally_;
    }
    TablesKept(const TablesKept&) = delete;
    TablesKept& operator=(const TablesKept&) = delete;
    void Keep() { kept_ = true; }

private:
    StoreState store_;
    GridState grid_;
    GridWorkState gridWork_;
    PieceOrderState pieces_;
    SettingsState settings_;
    FileBufferState buffers_;
    ChangeFlagState flags_;
    TableLoadState loads_;
    LoadTally tally_;
    bool kept_ = false;
};

// The data files the reload after an import reads, by loader number, and the category whose part
// becomes each file (-1: a file the import only filters or keeps, or one of several categories).
struct ReloadedFile {
    int number;
    int category;
};
std::vector<ReloadedFile> ReloadedFiles() {
    std::vector<ReloadedFile> files;
    for (int number = 2; number <= 16; ++number) {
        int category = -1;
        if (number == 3) category = kSharedSubjectNames;
        if (number == 16) category = kSharedSubjectAreas;
        if (number == 12) category = kSharedMeetings;
        if (number == 5 || number == 10) category = kSharedGradesClasses;
        if (number == 6) category = kSharedRooms;
        files.push_back({number, category});
    }
    if (g_settings.g_edition == EDITION_SENIOR_HIGH)
        for (int number = 17; number <= 20; ++number) files.push_back({number, -1});
    return files;
}

// Loads the data files of folder into the tables. The first file whose load did not read it whole:
// its loader number in failed (0 when every file was read whole or is missing), the loader's result,
// and its name with why (UTF-8) as the returned line.
std::string LoadImportedFiles(const fs::path& folder, int& failed, int& result) {
    auto& s = g_settings;
    const fs::path keptData = s.g_dataFolder, keptFile = s.g_fileFolder;
    s.g_dataFolder = s.g_fileFolder = folder;
    failed = 0;
    result = kLoadRead;
    std::string line;
    for (const ReloadedFile& file : ReloadedFiles()) {
        const int loaded = LoadDataFile(file.number);
        if (loaded != kLoadRead && loaded != kLoadMissing && failed == 0) {
            failed = file.number;
            result = loaded;
            line = NotReadWholeLine(LastLoadReport(file.number));
        }
    }
    s.g_dataFolder = keptData;
    s.g_fileFolder = keptFile;
    return line;
}

std::string Refusal(int category, const std::string& reason) {
    const std::string heading = category >= 0 ? std::string(SharedCategoryText(category)) + "が不正のため"
                                              : std::string("読込後のデータが読み込めないため");
    return heading + "、読込みを中止します。\r\n\r\n" + reason;
}
std::string EmptyPart(const std::string& file) { return file + " にデータがありません。\r\n"; }
std::string OtherFile(int category, const std::string& file) {
    return file + " は" + SharedCategoryText(category) + "のファイルではありません。\r\n";
}
// A part with a line that its loader does not read, and which line when it is known.
std::string NotReadWhole(const std::string& file, int line = 0) {
    return file + " に読み込めない行があります" + (line > 0 ? "（" + std::to_string(line) + "行目）" : "") + "。\r\n";
}
std::string ControlInLine(const std::string& file, const PartFault& fault) {
    if (fault.encoding)
        return file + " の文字コード（" + fault.encoding + "）は読み込めません。\r\nShift-JISかUTF-8で保存したファイルを選択してください。\r\n";
    return file + " の" + std::to_string(fault.line) + "行目：" +
           (fault.code >= 0 ? ControlCharacterText(fault.code) : OutsideLineFaultText(fault.text)) + "\r\n";
}

// What one part shows without the other files: empty, no data-file header, a code or slot part
// holding lines of another kind, a code part that the code loader does not read whole.
std::string PartAloneRefusal(int category, const PartSpec& part, const fs::path& partPath, const fs::path& scratch) {
    std::vector<std::string> lines;
    PartFault fault;
    if (!ReadPartLines(partPath, lines, &fault))
        return Refusal(category, fault.Any() ? ControlInLine(part.partFile, fault) : NotReadWhole(part.partFile));
    const bool blank = std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_not_of(" \t") == std::string::npos;
    });
    if (blank) return Refusal(category, EmptyPart(part.partFile));
    std::string header = lines[0];
    header.resize(std::size_t(kDataLineWidth), ' ');
    if (ReadDataFileHeader(header.c_str()) <= 0) return Refusal(category, OtherFile(category, part.partFile));
    if (part.kind == PartKind::kCode) {
        for (std::size_t i = 1; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i][0] != part.key[0]) return Refusal(category, OtherFile(category, part.partFile));
        // The code loader reads the part, as the import takes it, as a dictionary of its own.
        if (!WriteLines(scratch / "KLMCODB0.DAT", lines)) return Refusal(category, NotReadWhole(part.partFile));
        TablesKept tables;
        const int loaded = LoadCodeDict(scratch, "KLMCODB0");
        if (loaded == kLoadMissing) return Refusal(category, EmptyPart(part.partFile));
        if (loaded == kLoadNotDataFile) return Refusal(category, OtherFile(category, part.partFile));
        if (loaded != kLoadRead) return Refusal(category, NotReadWhole(part.partFile, LastLoadTally().firstDamagedLine));
    }
    if (part.kind == PartKind::kSlot) {
        const std::string key = part.key;
        for (std::size_t i = 2; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i][0] != ' ' && lines[i].compare(0, key.size(), key) != 0)
                return Refusal(category, OtherFile(category, part.partFile));
    }
    return {};
}

// The flags and the week shape as the merged data are read: the working timetable and the piece
// order are to be rebuilt, no table is modified.
void PrepareReload() {
    auto& f = g_flags;
    f.g_timetableUnsaved = 0;
    f.g_linkState = 2;
    f.g_dataChangeLevel = 1;
    f.g_workTimetableValid = 1;
    auto& s = g_settings;
    if (s.g_timetableMode == TT_MODE_WEEKLY) {
        s.g_cycleDaysCopy = s.g_cycleDays;
    } else {
        s.g_week1Days = s.g_alternateSaturday == 1 ? 6 : 5;
        s.g_cycleDays = s.g_cycleDaysCopy = s.g_alternateSaturday == 1 ? 11 : 10;
    }
    s.g_slotsPerCycle = s.g_cycleDays * s.g_periodsPerDay;
    auto& t = g_store;
    for (int* flag : {&t.g_piecesDirty, &t.g_lessonsDirty, &t.g_classesDirty, &t.g_specialSubjectsDirty,
                      &t.g_codeDictDirty, &t.g_teachersDirty, &t.g_subjectNamesDirty, &t.g_roomsDirty,
                      &t.g_gradesDirty, &t.g_subjectAreasDirty, &t.g_dutiesDirty, &t.g_meetingsDirty,
                      &t.g_rulesDirty, &t.g_eventsDirty, &t.g_coursesDirty, &t.g_studentsDirty,
                      &t.g_electiveGroupsDirty, &t.g_electiveClassesDirty, &t.g_slotAttributesDirty})
        *flag = 0;
}

// Reads the data files of the data folder after an import; the first file not read whole (UTF-8,
// a line of the message), empty when every file was read whole or is missing.
std::string LoadAfterImport(const fs::path& dataFolder) {
    PrepareReload();
    int failed = 0, result = kLoadRead;
    const std::string line = LoadImportedFiles(dataFolder, failed, result);
    return failed == 0 ? std::string() : line + "\r\n";
}

// What follows the reload of the data files: the plan lists whose files the import deleted (so that
// no save writes them back), the piece kinds, the fixed names, the unusable Saturday cells.
void FinishReload(const fs::path& dataFolder) {
    static_cast<void>(ReadTeachingUnitFile(dataFolder));
    static_cast<void>(ReadActualHoursFile(dataFolder));
    RefreshPieceKinds();
    SyncOtherNames();
    const auto& s = g_settings;
    if (s.g_timetableMode == TT_MODE_FIXED)
        for (int p = 1; p <= s.g_periodsPerDay && p <= g_maxPeriodsPerDay; ++p) {
            const int link = s.g_saturdayLinks[std::size_t(p)];
            if (link != 0) SetSchoolSlotState(link / 10, link % 10, CELL_UNUSABLE);
        }
    RefreshSlotTables();
}

constexpr char kImportCheckFailed[] = "読込ファイルの確認に失敗しました。";

// A folder of its own under the system's temporary folder, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder() : path_(MakeTemporaryFolder("kelmor-import")) {}
    ~ScratchFolder() {
        if (!path_.empty()) static_cast<void>(RemoveFolderTree(path_));
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool IsWeekly(const SharedShape& shape) { return shape.mode == TT_MODE_WEEKLY; }

ImportOutcome Outcome(ImportResult result) {
    ImportOutcome outcome;
    outcome.result = result;
    return outcome;
}

}  // namespace

SharedShape CurrentSharedShape() {
    const auto& s = g_settings;
    return {s.g_timetableMode, s.g_alternateSaturday, s.g_cycleDaysCopy, s.g_periodsPerDay};
}

const char* SharedCategoryText(int category) {
    static const char* const kTexts[kSharedCategoryCount] = {"科目名称", "学校情報", "教科情報",
                                                             "会議情報", "学年・クラス情報", "教室情報"};
    return category >= 0 && category < kSharedCategoryCount ? kTexts[category] : "";
}

std::vector<std::string> SharedCategoryFiles(int category, bool twoWeeks) {
    std::vector<std::string> files;
    for (const PartSpec& part : CategoryParts(category))
        if (!part.week2 || twoWeeks) files.push_back(part.partFile);
    return files;
}

std::string SharedFolderRefusal(const fs::path& dataFolder, const fs::path& directory) {
    std::error_code error;
    auto same = [&](const fs::path& a, const fs::path& b) {
        std::error_code e;
        return fs::equivalent(a, b, e) || fs::weakly_canonical(a, e) == fs::weakly_canonical(b, e);
    };
    if (directory.empty()) return {};
    if (same(directory, dataFolder)) return "データのフォルダは指定できません。";
    if (same(directory, dataFolder / kImportFolderName) || same(directory, dataFolder / kImportBackupFolderName))
        return "「読込/書出」の作業用フォルダは指定できません。";
    // A period folder holds the period's own data files, which an export would write over.
    if (IsWithinFolder(WholePath(directory), WholePath(dataFolder))) return "データのフォルダは指定できません。";
    return {};
}

std::string ExistingExportCategories(const fs::path& directory, const SharedSelection& selection, bool twoWeeks) {
    std::string text;
    for (int c = 0; c < kSharedCategoryCount; ++c) {
        if (!selection[std::size_t(c)]) continue;
        for (const std::string& file : SharedCategoryFiles(c, twoWeeks))
            if (Exists(directory, file)) {
                text += std::string(SharedCategoryText(c)) + "\r\n";
                break;
            }
    }
    return text;
}

std::string EmptyExportCategories(const SharedSelection& selection) {
    // An unticked category is not written, so it may well be empty.
    const auto& d = g_store;
    std::string text;
    if (selection[kSharedSubjectNames] && d.g_subjectNameCount <= 1) text += "科目名称情報\r\n";
    if (selection[kSharedSubjectAreas] && d.g_subjectAreaCount <= 0) text += "教科情報\r\n";
    if (selection[kSharedMeetings] && d.g_meetingCount <= 0) text += "会議情報\r\n";
    if (selection[kSharedGradesClasses] && d.g_gradeCount <= 0 && d.g_classCount <= 0) text += "学年・クラス情報\r\n";
    if (selection[kSharedRooms] && d.g_roomCount <= 0) text += "教室情報\r\n";
    return text;
}

bool ExportSharedData(const fs::path& dataFolder, const fs::path& directory, const SharedSelection& selection,
                      const SharedShape& shape) {
    // All the files or none: a failure puts back every file the export wrote.
    WrittenFiles written;
    for (int c = 0; c < kSharedCategoryCount; ++c) {
        if (!selection[std::size_t(c)]) continue;
        for (const PartSpec& part : CategoryParts(c))
            if ((!part.week2 || !IsWeekly(shape)) && !ExtractPart(part, dataFolder, directory, shape, &written)) {
                written.Undo();
                return false;
            }
    }
    return true;
}

std::string MissingImportFiles(const fs::path& directory, const SharedSelection& selection) {
    auto has = [&](const char* name) { return Exists(directory, name); };
    std::string text;
    if (selection[kSharedSubjectNames] && !has("KLMLCOB0.DAT")) text += "科目名称 ： KLMLCOB0.DAT\r\n";
    if (selection[kSharedSchool] && !has("KLMATRB0_B.KLMI")) text += "学校情報 ： KLMATRB0_B.KLMI\r\n";
    if (selection[kSharedSubjectAreas] && !(has("KLMSBJB0.DAT") && has("KLMCODB0_S.KLMI")))
        text += "教科情報 ： KLMSBJB0.DAT ,KLMCODB0_S.KLMI\r\n";
    if (selection[kSharedMeetings] && !(has("KLMMEEB0.DAT") && has("KLMCODB0_M.KLMI")))
        text += "会議情報 ： KLMMEEB0.DAT ,KLMCODB0_M.KLMI\r\n";
    if (selection[kSharedGradesClasses] && !(has("KLMGRAB0.DAT") && has("KLMCODB0_G.KLMI")) &&
        !(has("KLMCLAB0.DAT") && has("KLMCODB0_C.KLMI")))
        text += "学年・クラス情報 ： KLMGRAB0.DAT ,KLMCODB0_G.KLMI または KLMCLAB0.DAT ,KLMCODB0_C.KLMI\r\n";
    if (selection[kSharedRooms] && !(has("KLMROMB0.DAT") && has("KLMCODB0_R.KLMI")))
        text += "教室情報 ： KLMROMB0.DAT ,KLMCODB0_R.KLMI\r\n";
    return text;
}

std::string ImportMismatch(const fs::path& dataFolder, const fs::path& directory, const SharedSelection& selection,
                           const SharedShape& shape) {
    for (int c = 0; c < kSharedCategoryCount; ++c) {
        if (!selection[std::size_t(c)]) continue;
        bool modeDiffers = false, cycleDiffers = false, periodsDiffer = false, layoutDiffers = false;
        for (const PartSpec& part : CategoryParts(c)) {
            if (part.kind == PartKind::kWhole) continue;
            std::vector<std::string> lines, data;
            PartFault fault;
            // A part that cannot be read is refused for what it holds, never for a shape it may not have.
            if (!ReadPartLines(ResolveExistingPath(directory, part.partFile), lines, &fault)) {
                if (fault.Any()) return Refusal(c, ControlInLine(part.partFile, fault));
                continue;
            }
            if (lines.empty()) continue;
            if (ReadLines(ResolveExistingPath(dataFolder, part.dataFile), data) && !data.empty() && data[0] != lines[0])
                layoutDiffers = true;
            if (part.kind != PartKind::kSlot) continue;
            std::string shapeLine = lines.size() > 1 ? lines[1] : std::string();
            shapeLine.erase(std::remove(shapeLine.begin(), shapeLine.end(), ' '), shapeLine.end());
            int values[4] = {-1, -1, -1, -1};
            if (std::sscanf(shapeLine.c_str(), "%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3]) != 4)
                return Refusal(c, NotReadWhole(part.partFile, 2));
            if (values[0] != shape.mode || values[1] != shape.alternateSaturday) modeDiffers = true;
            if (values[2] != shape.cycleDays) cycleDiffers = true;
            if (values[3] != shape.periodsPerDay) periodsDiffer = true;
        }
        if (!(modeDiffers || cycleDiffers || periodsDiffer || layoutDiffers)) continue;
        std::string text = std::string(SharedCategoryText(c)) + "が不正のため、読込みを中止します。\r\n\r\n";
        if (modeDiffers) text += "時間割作成モードが異なります。\r\n";
        if (cycleDiffers) text += "サイクルが異なります。\r\n";
        if (periodsDiffer) text += "時限数が異なります。\r\n";
        if (layoutDiffers) text += "データファイルの形式が異なります。\r\n";
        return text;
    }
    return {};
}

std::string ImportPartsRefusal(const fs::path& dataFolder, const fs::path& directory, const SharedSelection& selection,
                               const SharedShape& shape) {
    ScratchFolder scratch;
    if (scratch.path().empty()) return kImportCheckFailed;
    for (int c = 0; c < kSharedCategoryCount; ++c) {
        if (!selection[std::size_t(c)]) continue;
        for (const PartSpec& part : CategoryParts(c)) {
            const fs::path partPath = ResolveExistingPath(directory, part.partFile);
            if (!FileExists(partPath)) continue;
            const std::string refusal = PartAloneRefusal(c, part, partPath, scratch.path());
            if (!refusal.empty()) return refusal;
        }
    }
    // The import made on a copy of the data folder's files, and every file it leaves loaded by its
    // own loader.
    const fs::path copy = scratch.path() / "data";
    if (!MakeFolder(copy)) return kImportCheckFailed;
    for (const fs::path& file : FilesInCopyOrder(dataFolder))
        if (!CopyWhole(file, copy / file.filename())) return kImportCheckFailed;
    if (ApplyImport(copy, directory, selection, shape) != ImportResult::kDone) return kImportCheckFailed;
    int failed = 0, result = kLoadRead;
    std::string line;
    {
        TablesKept tables;
        PrepareReload();
        line = LoadImportedFiles(copy, failed, result);
    }
    if (failed == 0) return {};
    int category = -1;
    for (const ReloadedFile& file : ReloadedFiles())
        if (file.number == failed && file.category >= 0 && selection[std::size_t(file.category)]) category = file.category;
    if (category >= 0 && result == kLoadNotDataFile)
        return Refusal(category, OtherFile(category, DataFileNameOf(failed)));
    return Refusal(category, line + "\r\n");
}

ImportOutcome RunSharedImport(const fs::path& dataFolder, const fs::path& directory, const SharedSelection& selection,
                              const SharedShape& shape) {
    const ImportBackupFolders folders(dataFolder);
    // The backup folders are this import's from the first to the last step: no other program's
    // start or import takes them for what a crash left.
    const FolderLock lock(dataFolder);
    if (!lock.Held()) {
        ImportOutcome busy;
        busy.result = ImportResult::kBusy;
        busy.holder = lock.Holder();
        return busy;
    }
    // The import works on the files as they stand under its lock, whatever another program changed
    // since this program read them, and reads its tables from the folder again once it is done.
    NoteFilesAsTheyStand(dataFolder);
    // An import cut short before is finished or undone first: its backup is never taken for a copy
    // of the data folder, nor removed while the folder may need it.
    const ImportRecovery recovered = RecoverCutShortImport(dataFolder);
    if (recovered == ImportRecovery::kFailed || recovered == ImportRecovery::kWritingOff ||
        recovered == ImportRecovery::kBusy)
        return Outcome(ImportResult::kBackupFailed);
    // The new backup: every file of the data folder, copied into a folder of its own that becomes
    // import_backup.new in one rename when it is whole. Until then the data folder is not touched.
    if (!RemoveFolderTree(folders.copying) || !MakeFolder(folders.copying)) {
        static_cast<void>(RemoveFolderTree(folders.copying));
        return Outcome(ImportResult::kBackupFailed);
    }
    for (const fs::path& file : FilesInCopyOrder(dataFolder))
        if (!CopyWhole(file, folders.copying / file.filename())) {
            static_cast<void>(RemoveFolderTree(folders.copying));
            return Outcome(ImportResult::kBackupFailed);
        }
    if (!RenameFolderFile(folders.copying, folders.fresh)) {
        static_cast<void>(RemoveFolderTree(folders.copying));
        return Outcome(ImportResult::kBackupFailed);
    }
    SyncFolder(dataFolder);
    // A failure puts the data folder back from the new backup, which goes only once that is done.
    // A folder that cannot be put back stays as it stands, with the backup when there is one, for
    // the next start.
    auto fail = [&](ImportResult result, std::string problems) -> ImportOutcome {
        ImportOutcome failed;
        failed.result = result;
        failed.problems = std::move(problems);
        failed.restored = RestoreFolderFiles(dataFolder, folders.fresh);
        if (failed.restored) static_cast<void>(DiscardImportFolder(folders, folders.fresh));
        return failed;
    };
    const ImportResult applied = ApplyImport(dataFolder, directory, selection, shape);
    if (applied != ImportResult::kDone) return fail(applied, {});

    TablesKept tables;
    const std::string problems = LoadAfterImport(dataFolder);
    if (!problems.empty()) return fail(ImportResult::kReloadFailed, problems);
    // Only now does the new backup take the place of the last one: two renames, the last backup
    // moved aside first. Cut between them, the next start finishes the import.
    const bool hadBackup = EntryExists(folders.backup);
    if (hadBackup && !RenameFolderFile(folders.backup, folders.old)) return fail(ImportResult::kBackupFailed, {});
    if (!RenameFolderFile(folders.fresh, folders.backup)) {
        // The last backup back in its place before the folder is put back; when it cannot be, the
        // data folder stays as the import made it, and the next start finishes the import.
        if (hadBackup && !RenameFolderFile(folders.old, folders.backup)) {
            tables.Keep();
            FinishReload(dataFolder);
            return Outcome(ImportResult::kDone);
        }
        return fail(ImportResult::kBackupFailed, {});
    }
    SyncFolder(dataFolder);
    tables.Keep();
    FinishReload(dataFolder);
    // A last backup left here by a failed removal goes at the next start or import.
    static_cast<void>(DiscardImportFolder(folders, folders.old));
    return Outcome(ImportResult::kDone);
}
