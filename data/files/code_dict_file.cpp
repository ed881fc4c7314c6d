#include "data/files/code_dict_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <system_error>

#include "data/code_lookup.h"
#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/files/read_files.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
constexpr int kNameBytes = 10;
constexpr int kAbbrevBytes = 5;
// Abbreviation of an old line without one: the first bytes of the name.
constexpr int kDerivedAbbrevBytes = 3;

struct PeriodCopyState {
    std::function<std::vector<fs::path>()> periodFolderSource;
    // ScopedDeferredCodeDictCopy: how many live, and the whole year's dictionary written meanwhile.
    int deferred = 0;
    fs::path pendingFolder;
    std::string pendingBaseName;
    fs::path pendingFile;
};
PeriodCopyState g_periodCopy;
StateResetter g_periodCopyResetter([] { g_periodCopy = PeriodCopyState{}; });

// A folder path with no trailing separator, for comparing folders that may not exist.
fs::path FolderKey(const fs::path& folder) {
    fs::path p = folder.lexically_normal();
    if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p.empty() ? fs::path(".") : p;
}

bool SameEntry(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec) && !ec) return true;
    return FolderKey(a) == FolderKey(b);
}

// Writes the bytes as folder/baseName.DAT as every data file is saved: through its .$$$ file, the
// old file kept as its .BAK (a copy that changes nothing writes nothing).
bool WriteCopy(const fs::path& folder, const std::string& baseName, const std::string& bytes) {
    return WriteDataFileBytes(folder, baseName, bytes) == 0;
}
}  // namespace

namespace {
// Letters and digits (the kind letter, then digits, or the fixed names' codes), blank-padded to the
// field's width for the shorter codes.
bool ReadsDictCode(const char* field, int width, char) {
    if (!std::isalnum(static_cast<unsigned char>(field[0]))) return false;
    int i = 1;
    while (i < width && std::isalnum(static_cast<unsigned char>(field[i]))) ++i;
    return IsBlankField(field + i, width - i);
}
enum DictField { kCode, kName, kAbbreviation };
// The current form (code, name, abbreviation) and the old form of the 5-byte codes, recognised by
// the comma after its code, which may end after its name (the abbreviation is then the name's
// first bytes).
constexpr LineField kDictFields[] = {{0, 10, ReadsDictCode, 0}, {11, 10, ReadsText, 0}, {22, 5, ReadsText, 0}};
constexpr LineField kOldDictFields[] = {{0, 5, ReadsDictCode, 0}, {6, 10, ReadsText, 0}, {17, 5, ReadsText, 0}};
bool IsOldForm(const char* line) { return line[kOldDictFields[kName].column - 1] == ','; }
}  // namespace

bool IsCodeDictLine(const char* line, int length) {
    if (IsOldForm(line)) {
        const int withoutAbbreviation = kOldDictFields[kAbbreviation].column - 1;
        return IsLineOfFields(line, length, kOldDictFields, 22, length > withoutAbbreviation ? 22 : withoutAbbreviation);
    }
    return IsLineOfFields(line, length, kDictFields, 27, 27);
}

int ParseCodeDictLine(CodeDictRec& entry, const char* line) {
    if (IsOldForm(line)) {
        const LineField* f = kOldDictFields;
        WidenCode(line, entry.code);
        CopySjisText(entry.name, line + f[kName].column, kNameBytes);
        if (line[f[kAbbreviation].column - 1] == ',') {
            CopySjisText(entry.abbreviation, line + f[kAbbreviation].column, kAbbrevBytes);
        } else {
            std::memset(entry.abbreviation, ' ', kAbbrevBytes);
            CopySjisText(entry.abbreviation, entry.name, kDerivedAbbrevBytes);
        }
        return 1;
    }
    std::memcpy(entry.code, line, CODE_LEN);
    CopySjisText(entry.name, line + kDictFields[kName].column, kNameBytes);
    CopySjisText(entry.abbreviation, line + kDictFields[kAbbreviation].column, kAbbrevBytes);
    return 0;
}

std::string FormatCodeDictLine(const CodeDictRec& entry) {
    std::string line;
    if (WrittenFormatType(g_settings.g_fileFormatType) == 4) {
        char code5[5];
        NarrowCode(entry.code, code5);
        line.append(code5, 5);
    } else {
        line.append(entry.code, CODE_LEN);
    }
    line += ',';
    line.append(entry.name, kNameBytes);
    line += ',';
    line.append(entry.abbreviation, kAbbrevBytes);
    return line;
}

int LoadCodeDict(const fs::path& folder, const std::string& baseName) {
    auto& s = g_store;
    s.g_codeDictCount = 0;
    BuildDataFilePaths(folder, baseName);
    if (!RestoreMissingFromBackup(g_fileBuffers.g_dataFilePath, g_fileBuffers.g_backupFilePath)) {
        // A file that another program makes here later is not written over.
        NoteFileLoadedMissing(g_fileBuffers.g_dataFilePath);
        return 1;
    }

    const int capacity = std::min(g_settings.g_codeDictCapacity, int(s.g_codeDict.size()));
    bool oldForm = false;
    int formatType = 0;
    TakenCodes taken;
    int result = LoadDataFileWith(folder, baseName, "名称コード", [&](const char* line, int, int length) {
        if (!IsCodeDictLine(line, length)) return LineOutcome::Damaged;
        CodeDictRec entry{};
        int old = ParseCodeDictLine(entry, line);
        // The first entry of a code wins; later ones name nothing that can be reached.
        if (taken.Holds(entry.code)) return LineOutcome::Skipped;
        if (s.g_codeDictCount >= capacity) return LineOutcome::Stop;
        if (old) oldForm = true;
        CodeDictRec& stored = s.g_codeDict[std::size_t(s.g_codeDictCount++)];
        stored = entry;
        taken.Add(stored.code);
        return LineOutcome::Taken;
    }, &formatType);

    EnsureNoneCodeEntries();
    SortCodeDict();
    s.g_codeDictDirty = (oldForm || formatType == 1) ? 1 : 0;
    return result;
}

int SaveCodeDict(const fs::path& folder, const std::string& baseName) {
    const auto& s = g_store;
    const int count = std::min(s.g_codeDictCount, int(s.g_codeDict.size()));
    int result = SaveDataFileWith(folder, baseName, g_store.g_codeDictDirty, [&](TextFileWriter& out) {
        for (int i = 0; i < count; ++i) {
            const auto& entry = s.g_codeDict[std::size_t(i)];
            // Exam slot names live in the exam files.
            if (entry.code[0] == CODE_KIND_EXAM_SLOT) continue;
            if (!out.WriteLine(FormatCodeDictLine(entry))) return false;
        }
        return true;
    }, [](const char* line, int, int length) { return IsCodeDictLine(line, length); });
    if (result == 0) {
        const fs::path written = g_fileBuffers.g_dataFilePath;
        const std::vector<fs::path> periods = OtherPeriodFolders();
        auto& c = g_periodCopy;
        if (c.deferred == 0) {
            // Copied once the file holds what was written (a set of tables commits it later).
            WhenTableWritten(written, [folder, baseName, written, periods] {
                CopyCodeDictToPeriods(folder, baseName, written, periods);
            });
        } else if (std::none_of(periods.begin(), periods.end(),
                                [&](const fs::path& p) { return SameEntry(p, folder); })) {
            c.pendingFolder = folder;
            c.pendingBaseName = baseName;
            c.pendingFile = written;
        }
    }
    return result;
}

ScopedDeferredCodeDictCopy::ScopedDeferredCodeDictCopy() { ++g_periodCopy.deferred; }

ScopedDeferredCodeDictCopy::~ScopedDeferredCodeDictCopy() {
    auto& c = g_periodCopy;
    if (--c.deferred > 0 || c.pendingFile.empty()) return;
    CopyCodeDictToPeriods(c.pendingFolder, c.pendingBaseName, c.pendingFile, OtherPeriodFolders());
    c.pendingFolder.clear();
    c.pendingBaseName.clear();
    c.pendingFile.clear();
}

int CopyCodeDictToPeriods(const fs::path& folderWritten, const std::string& baseName, const fs::path& writtenFile,
                          const std::vector<fs::path>& periodFolders) {
    if (WritingSwitchedOff() || periodFolders.empty()) return 0;
    std::string bytes;
    try {
        if (!ReadWholeFile(writtenFile, bytes)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    int copied = 0;
    for (const auto& folder : periodFolders) {
        // A copy onto the file just written would destroy it.
        if (SameEntry(folder, folderWritten) || SameEntry(folder, writtenFile.parent_path())) continue;
        if (WriteCopy(folder, baseName, bytes)) ++copied;
    }
    return copied;
}

void SetPeriodFolderSource(std::function<std::vector<fs::path>()> source) {
    g_periodCopy.periodFolderSource = std::move(source);
}

std::vector<fs::path> OtherPeriodFolders() {
    if (!g_periodCopy.periodFolderSource) {
        // Every period of the list but the whole year; a damaged node names no folder.
        std::vector<fs::path> folders;
        for (int n = 1; n < int(g_periods.g_periodList.size()); ++n) {
            fs::path folder = GetPeriodFolder(n);
            if (!folder.empty()) folders.push_back(folder);
        }
        return folders;
    }
    try {
        return g_periodCopy.periodFolderSource();
    } catch (const std::exception&) {
        return {};
    }
}
