#include "models/exam/exam_files.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "data/files/code_dict_file.h"
#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/host/file_progress.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/exam/exam_table.h"

namespace {

constexpr int kFieldBytes = CODE_LEN;

// The files of the pair in the order of its save (FileSetKind::kExam).
constexpr int kExamSlotNamesFile = 0, kExamCellsFile = 1;

struct ExamPaths {
    fs::path dat;
};

ExamPaths SlotNamePaths(const fs::path& folder, const std::string& name) {
    BuildExamFilePaths(folder, name, 1);
    return {g_fileBuffers.g_dataFilePath};
}

ExamPaths CellPaths(const fs::path& folder, const std::string& name) {
    BuildExamFilePaths(folder, name, 0);
    return {g_fileBuffers.g_dataFilePath};
}

int ClassCount() { return std::min(g_store.g_classCount, int(g_store.g_classes.size())); }

// The code of a table's row i (1-based index, 0 none) or 10 blanks.
template <class Rec>
void AppendCode(std::string& line, const ZeroedVector<Rec>& table, int count, int index) {
    if (index >= 1 && index <= std::min(count, int(table.size()))) line.append(table[std::size_t(index - 1)].code, CODE_LEN);
    else line.append(std::size_t(kFieldBytes), ' ');
}

bool WriteSlotNames(TextFileWriter& out) {
    if (!out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType))) return false;
    for (int s = 0; s < g_exam.g_examSlotCount; ++s) {
        CodeDictRec entry{};
        const std::string code = ExamSlotCode(s), name = ExamSlotName(s);
        std::memcpy(entry.code, code.data(), CODE_LEN);
        std::memcpy(entry.name, name.data(), sizeof entry.name);
        std::memset(entry.abbreviation, ' ', sizeof entry.abbreviation);
        const int i = FindCodeDictIndex(entry.code, std::min(g_store.g_codeDictCount, int(g_store.g_codeDict.size())));
        if (i >= 0) std::memcpy(entry.abbreviation, g_store.g_codeDict[std::size_t(i)].abbreviation, sizeof entry.abbreviation);
        if (!out.WriteLine(FormatCodeDictLine(entry))) return false;
    }
    return true;
}

bool WriteCells(TextFileWriter& out, FileProgress& progress) {
    const auto& d = g_store;
    if (!out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType))) return false;
    const int classes = ClassCount();
    for (int s = 0; s < g_exam.g_examSlotCount; ++s) {
        const std::string slotCode = ExamSlotCode(s);
        for (int c = 0; c < classes; ++c) {
            const int subject = ExamSubjectAt(c, s), supervisor = ExamSupervisorAt(c, s);
            if (subject != 0 || supervisor != 0) {
                std::string line = slotCode;
                line += ',';
                line.append(d.g_classes[std::size_t(c)].code, CODE_LEN);
                line += ',';
                AppendCode(line, d.g_subjectNames, d.g_subjectNameCount, subject);
                line += ',';
                AppendCode(line, d.g_teachers, d.g_teacherCount, supervisor);
                if (!out.WriteLine(line)) return false;
            }
            progress.Step(s * classes + c);
        }
    }
    progress.Step(g_exam.g_examSlotCount * classes + 1);
    return true;
}

// A line of a text file: the first line, or the next one; 0 at the end. The bytes come in a
// blank-padded window of kDataLineWidth.
struct ExamFileLines {
    std::string text;
    std::size_t position = 0;
    bool Next(std::array<char, kDataLineWidth + 1>& window, std::string_view& raw) {
        if (!NextRawLine(text.data(), text.size(), position, raw)) return false;
        window = PaddedWindow(raw);
        return true;
    }
};

// Reads the file and its first line: 0 open, the header consumed or a first line that is no
// header left to be read as data; 1 missing or empty; 2 unknown format character.
int OpenExamFile(const fs::path& path, ExamFileLines& lines) {
    try {
        if (!ReadWholeFile(path, lines.text)) {
            // One made there since is another program's.
            if (!FileExists(path)) NoteFileLoadedMissing(path);
            return 1;
        }
    } catch (const std::bad_alloc&) {
        return 1;
    }
    // What was read is this program's: a save finds another program's change to it.
    NoteFileLoaded(path, lines.text);
    if (lines.text.empty()) return 1;
    std::size_t probe = 0;
    std::string_view first;
    if (!NextRawLine(lines.text.data(), lines.text.size(), probe, first)) return 1;
    const auto window = PaddedWindow(first);
    const int type = ReadDataFileHeader(window.data());
    if (type < 0) return 2;
    if (type > 0) lines.position = probe;
    return 0;
}

template <class Rec>
int FindIndexOfCode(const ZeroedVector<Rec>& table, int count, const char* code) {
    const int n = std::min(count, int(table.size()));
    for (int i = 0; i < n; ++i)
        if (std::memcmp(table[std::size_t(i)].code, code, CODE_LEN) == 0) return i;
    return -1;
}

// The slot codes as the .SKD wrote them, in file order: the .SKN names its slots by them.
std::vector<std::string>& FileSlotCodes() {
    static std::vector<std::string> codes;
    return codes;
}

std::vector<fs::path> g_examChangedElsewhere;

}  // namespace

const std::vector<fs::path>& ExamFilesChangedElsewhere() { return g_examChangedElsewhere; }

int SaveExamTimetable(const fs::path& folder, const std::string& name) {
    g_examChangedElsewhere.clear();
    if (WritingSwitchedOff()) return 1;
    if (folder.empty() || !IsValidTimetableName(name)) return 1;
    // The save's temporary files are its own until its commit: no other program settles them.
    const FolderLock lock(folder);
    if (!lock.Held()) return 1;
    // A save of the name cut short is finished or undone first, so that the backups this save keeps
    // are those of the pair as the user last had it; and a deletion cut short is finished: neither
    // file of the pair deleted stays.
    if (!RecoverFileSetSave(folder, FileSetKind::kExam, name) || !FinishExamPairDeletion(folder, name)) return 2;
    // Both files are written under the one spelling of the name chosen now.
    const UserFileSpellingScope spelling(folder, name, UserFileEndingsOf(".SKN"));
    // Another program's work in the pair, or in the tables its cells name, is never written over:
    // the save stops before its first write.
    g_examChangedElsewhere = FileSetChangedElsewhere(folder, FileSetKind::kExam, name, g_settings.g_fileFolder);
    if (!g_examChangedElsewhere.empty()) return kExamChangedElsewhere;
    // Files left under the name's old Shift-JIS form take its UTF-8 name, as a timetable's do.
    RenameLegacyUserFiles(folder, name, UserFileEndingsOf(".SKN"), {".SKN", ".BKN", ".SKD", ".BKD"});
    FileProgress progress(FILE_PROGRESS_TIMETABLE_WRITE, g_exam.g_examSlotCount * ClassCount() + 1);
    TextFileWriter namesOut, cellsOut;
    if (!namesOut.Open(FileSetTempPath(folder, FileSetKind::kExam, name, kExamSlotNamesFile))) return 1;
    if (!cellsOut.Open(FileSetTempPath(folder, FileSetKind::kExam, name, kExamCellsFile))) {
        namesOut.Discard();
        return 1;
    }
    if (!WriteSlotNames(namesOut) || !WriteCells(cellsOut, progress) || !namesOut.Close() || !cellsOut.Close()) {
        namesOut.Discard();
        cellsOut.Discard();
        DiscardFileSetTemps(folder, FileSetKind::kExam, name);
        return 2;
    }
    // Both files or neither, each old file kept as its backup (data/files/timetable_pair.h); what the
    // commit moves is entered from its bytes.
    NoteFileSetHeld(folder, FileSetKind::kExam, name);
    if (CommitFileSet(folder, FileSetKind::kExam, name) != 0) return 2;
    g_exam.g_examDirty = 0;
    return 0;
}

int LoadExamSlotNames(const fs::path& folder, const std::string& name) {
    auto& files = FileSlotCodes();
    files.clear();
    ExamFileLines lines;
    int result = OpenExamFile(SlotNamePaths(folder, name).dat, lines);
    bool oldForm = false;
    if (result == 0) {
        auto& d = g_store;
        const int capacity = std::min(g_settings.g_codeDictCapacity, int(d.g_codeDict.size()));
        std::array<char, kDataLineWidth + 1> window{};
        std::string_view raw;
        while (lines.Next(window, raw)) {
            const char* line = window.data();
            if (line[0] == ' ' || !IsCodeDictLine(line, int(raw.size())) || line[0] != CODE_KIND_EXAM_SLOT) continue;
            CodeDictRec entry{};
            const int old = ParseCodeDictLine(entry, line);
            std::string fileCode(line, old ? 5 : CODE_LEN);
            fileCode.resize(CODE_LEN, ' ');
            if (std::find(files.begin(), files.end(), fileCode) != files.end()) continue;
            if (g_exam.g_examSlotCount >= EXAM_MAX_SLOTS) {
                ShowMessage(kExamSlotsCutText, kExamCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
                break;
            }
            if (d.g_codeDictCount >= capacity) {
                result = -1;
                break;
            }
            if (old) oldForm = true;
            const std::string code = ExamSlotCode(g_exam.g_examSlotCount);
            if (AppendCodeDictEntry(code.c_str(), entry.name, entry.abbreviation) < 0) {
                result = -1;
                break;
            }
            files.push_back(fileCode);
            ++g_exam.g_examSlotCount;
        }
    }
    EnsureNoneCodeEntries();
    SortCodeDict();
    if (oldForm) g_store.g_codeDictDirty = 1;
    return result;
}

int LoadExamTimetable(const fs::path& folder, const std::string& name) {
    const int keptDirty = g_exam.g_examDirty;
    EmptyExamTimetable();
    g_exam.g_examDirty = keptDirty;
    if (folder.empty() || !IsValidTimetableName(name)) return 1;
    // Both files are read under the one spelling of the name chosen now.
    const UserFileSpellingScope spelling(folder, name, UserFileEndingsOf(".SKN"));
    const int names = LoadExamSlotNames(folder, name);
    const int classes = ClassCount();
    const int steps = g_exam.g_examSlotCount * classes + 1;
    FileProgress progress(FILE_PROGRESS_TIMETABLE_READ, steps);
    ExamFileLines lines;
    int result = OpenExamFile(CellPaths(folder, name).dat, lines);
    if (result == 0) {
        auto& d = g_store;
        const auto& files = FileSlotCodes();
        std::array<char, kDataLineWidth + 1> window{};
        std::string_view raw;
        int count = 0;
        while (lines.Next(window, raw)) {
            const char* line = window.data();
            progress.Step(std::min(++count, steps - 1));
            // Slot and class at least, in their places.
            if (raw.size() < std::size_t(2 * kFieldBytes + 1) || line[10] != ',' || line[21] != ',' ||
                (raw.size() > std::size_t(3 * kFieldBytes + 2) && line[32] != ','))
                continue;
            const auto at = std::find(files.begin(), files.end(), std::string(line, CODE_LEN));
            const int slot = at == files.end() ? -1 : int(at - files.begin());
            const int c = FindIndexOfCode(d.g_classes, d.g_classCount, line + 11);
            // A slot or a class deleted since the file was written has no cell to go to.
            if (slot < 0 || c < 0) continue;
            const int subject = FindIndexOfCode(d.g_subjectNames, d.g_subjectNameCount, line + 22);
            int teacher = FindIndexOfCode(d.g_teachers, d.g_teacherCount, line + 33);
            // A teacher supervises one class in a slot; a second class named by a damaged file
            // keeps its subject alone.
            if (teacher >= 0 && SupervisedClass(teacher, slot) >= 0 && SupervisedClass(teacher, slot) != c) teacher = -1;
            d.g_examSubjects[std::size_t(c) * EXAM_MAX_SLOTS + std::size_t(slot)] = subject + 1;
            d.g_examSupervisors[std::size_t(c) * EXAM_MAX_SLOTS + std::size_t(slot)] = teacher + 1;
        }
        progress.Step(steps);
    }
    if (result == 0 && names == -1) result = -1;
    if (result == 0) g_exam.g_examDirty = 0;
    return result;
}
