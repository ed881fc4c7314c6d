#include "models/periods/shared_entry.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "data/files/replace_file.h"
#include "models/periods/written_files.h"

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

fs::path TempOf(const fs::path& path) { return path.parent_path() / (path.filename().string() + ".$$$"); }

bool WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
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

// Writes one part of dataFolder's files into folder; a missing source writes nothing.
bool ExtractPart(const PartSpec& part, const fs::path& dataFolder, const fs::path& folder, const SharedShape& shape) {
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
    return WriteLines(ResolveExistingPath(folder, part.partFile), out);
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

const char* const kDeletedFiles[] = {"gakibo.dat",   "jiseki.dat",   "KLMAFFB0.DAT", "KLMCRSB0.DAT", "KLMLESB0.DAT",
                                     "KLMPIEB0.DAT", "KLMSLCB0.DAT", "KLMSLLB0.DAT", "KLMSPEB0.DAT", "KLMSTDB0.DAT",
                                     "KLMTEAB0.DAT", "*.klm",        "*.kl2",        "*.PL?",        "*.SKD",
                                     "*.SKN",        "*.BAK",        "*.$$$",        "tangen.dat",   "KLMATRB0.DAT",
                                     "KLMATRB2.DAT", "KLMCLAB0.DAT", "KLMGRAB0.DAT", "KLMLCOB0.DAT", "KLMMEEB0.DAT",
                                     "KLMROMB0.DAT", "KLMSBJB0.DAT"};

std::vector<fs::path> FilesOf(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::error_code e;
        if (entry.is_regular_file(e) && !entry.is_symlink(e)) files.push_back(entry.path());
    }
    return files;
}

bool DeleteDataFiles(const fs::path& dataFolder) {
    for (const fs::path& file : FilesOf(dataFolder)) {
        const std::string name = file.filename().string();
        const bool listed = std::any_of(std::begin(kDeletedFiles), std::end(kDeletedFiles),
                                        [&](const char* pattern) { return Matches(name, pattern); });
        if (listed && !RemoveFile(file)) return false;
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
    for (const fs::path& file : FilesOf(folder))
        if (!RemoveFile(file)) return false;
    return true;
}

bool MakeFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(folder, error))) return true;
    return fs::create_directory(folder, error) && !error;
}

// Puts the data folder's files back as import_backup holds them.
void RestoreFromBackup(const fs::path& dataFolder) {
    const fs::path backup = dataFolder / kImportBackupFolderName;
    std::vector<std::string> kept;
    for (const fs::path& file : FilesOf(backup)) kept.push_back(file.filename().string());
    for (const fs::path& file : FilesOf(dataFolder))
        if (std::find(kept.begin(), kept.end(), file.filename().string()) == kept.end()) RemoveFile(file);
    for (const std::string& name : kept) static_cast<void>(CopyWhole(backup / name, dataFolder / name));
}

bool IsWeekly(const SharedShape& shape) { return shape.mode == TT_MODE_WEEKLY; }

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
    for (int c = 0; c < kSharedCategoryCount; ++c) {
        if (!selection[std::size_t(c)]) continue;
        for (const PartSpec& part : CategoryParts(c))
            if ((!part.week2 || !IsWeekly(shape)) && !ExtractPart(part, dataFolder, directory, shape)) return false;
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
            if (!ReadLines(ResolveExistingPath(directory, part.partFile), lines) || lines.empty()) continue;
            if (ReadLines(ResolveExistingPath(dataFolder, part.dataFile), data) && !data.empty() && data[0] != lines[0])
                layoutDiffers = true;
            if (part.kind != PartKind::kSlot) continue;
            std::string shapeLine = lines.size() > 1 ? lines[1] : std::string();
            shapeLine.erase(std::remove(shapeLine.begin(), shapeLine.end(), ' '), shapeLine.end());
            int values[4] = {-1, -1, -1, -1};
            std::sscanf(shapeLine.c_str(), "%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3]);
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

bool BackUpForImport(const fs::path& dataFolder) {
    const fs::path backup = dataFolder / kImportBackupFolderName;
    const fs::path fresh = dataFolder / (std::string(kImportBackupFolderName) + ".$$$");
    const fs::path old = dataFolder / (std::string(kImportBackupFolderName) + ".old");
    std::error_code error;
    if (!MakeFolder(dataFolder / kImportFolderName)) return false;
    fs::remove_all(fresh, error);
    if (!MakeFolder(fresh)) return false;
    for (const fs::path& file : FilesOf(dataFolder))
        if (!CopyWhole(file, fresh / file.filename())) {
            fs::remove_all(fresh, error);
            return false;
        }
    fs::remove_all(old, error);
    const bool hadBackup = fs::exists(fs::symlink_status(backup, error));
    if (hadBackup && !RenameFile(backup, old)) {
        fs::remove_all(fresh, error);
        return false;
    }
    if (!RenameFile(fresh, backup)) {
        if (hadBackup) static_cast<void>(RenameFile(old, backup));
        fs::remove_all(fresh, error);
        return false;
    }
    fs::remove_all(old, error);
    return true;
}

ImportResult ImportSharedData(const fs::path& dataFolder, const fs::path& directory, const SharedSelection& selection,
                              const SharedShape& shape) {
    const fs::path importFolder = dataFolder / kImportFolderName;
    auto fail = [&](ImportResult result) {
        RestoreFromBackup(dataFolder);
        return result;
    };
    // The parts of an earlier import are not merged again.
    if (!MakeFolder(importFolder) || !EmptyFolder(importFolder)) return fail(ImportResult::kUpdateFailed);
    for (int c = 0; c < kSharedCategoryCount; ++c)
        for (const PartSpec& part : CategoryParts(c))
            if (!ExtractPart(part, dataFolder, importFolder, shape)) return fail(ImportResult::kUpdateFailed);
    if (!DeleteDataFiles(dataFolder) ||
        !FilterDataFile(dataFolder, "KLMCODB0.DAT", [](const std::string& l) { return !l.empty() && l[0] == 'Z'; }) ||
        !FilterDataFile(dataFolder, "KLMEVTB0.DAT",
                        [](const std::string& l) { return l.empty() || (l[0] != 'G' && l[0] != 'C'); }) ||
        !FilterDataFile(dataFolder, "KLMRULB0.DAT", [](const std::string& l) { return l.empty() || l[0] != 'L'; }))
        return fail(ImportResult::kUpdateFailed);

    for (int c = 0; c < kSharedCategoryCount; ++c) {
        if (!selection[std::size_t(c)]) continue;
        for (const PartSpec& part : CategoryParts(c)) {
            const fs::path from = ResolveExistingPath(directory, part.partFile);
            if (FileExists(from) && !CopyWhole(from, importFolder / part.partFile)) return fail(ImportResult::kExtractFailed);
        }
    }
    // The data files again from the parts, in the order of the categories.
    for (int c = 0; c < kSharedCategoryCount; ++c)
        for (const PartSpec& part : CategoryParts(c)) {
            const bool done = part.kind == PartKind::kWhole
                                  ? CopyWhole(ResolveExistingPath(importFolder, part.partFile),
                                              ResolveExistingPath(dataFolder, part.dataFile))
                                  : AppendPart(importFolder, part, dataFolder);
            if (!done) return fail(ImportResult::kExtractFailed);
        }
    return ImportResult::kDone;
}

void ReloadAfterImport(const fs::path& dataFolder) {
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
    const fs::path keptData = s.g_dataFolder, keptFile = s.g_fileFolder;
    s.g_dataFolder = s.g_fileFolder = dataFolder;
    for (int number = 2; number <= 16; ++number) static_cast<void>(LoadDataFile(number));
    if (s.g_edition == EDITION_SENIOR_HIGH)
        for (int number = 17; number <= 20; ++number) static_cast<void>(LoadDataFile(number));
    // The plan lists whose files the import deleted, so that no save writes them back.
    static_cast<void>(ReadTeachingUnitFile(dataFolder));
    static_cast<void>(ReadActualHoursFile(dataFolder));
    s.g_dataFolder = keptData;
    s.g_fileFolder = keptFile;
    RefreshPieceKinds();
    SyncOtherNames();
    if (s.g_timetableMode == TT_MODE_FIXED)
        for (int p = 1; p <= s.g_periodsPerDay && p <= g_maxPeriodsPerDay; ++p) {
            const int link = s.g_saturdayLinks[std::size_t(p)];
            if (link != 0) SetSchoolSlotState(link / 10, link % 10, CELL_UNUSABLE);
        }
    RefreshSlotTables();
}
