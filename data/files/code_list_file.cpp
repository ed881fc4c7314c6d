/*
 * Loads and saves four lists of bare codes through one shared pair of routines, LoadCodeTable and
 * SaveCodeTable. ListOfKind turns a kind number into pointers to that list's records, count and
 * modified flag in g_store, and the short functions at the end just pass a fixed kind. A load
 * checks codes against the code dictionary, so the dictionary has to be in memory first. A
 * successful save registers a copy of the written file into the other periods' folders.
 */
#include "data/files/code_list_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "data/files/code_dict_file.h"
#include "data/files/data_file.h"
#include "data/files/line_fields.h"
#include "data/files/read_files.h"
#include "data/master/code_dict.h"
#include "data/master_table.h"
#include "data/state.h"
#include "data/tables.h"

namespace {
// A view of one list: the three pointers lead into g_store, so a change through them changes the
// loaded tables themselves, while capacity and letter are plain copies.
struct CodeList {
    ZeroedVector<CodeRec>* records;
    int* count;
    int* dirty;
    int capacity;
    char letter;
    const char* caption;  // of the memory message
};

// For an unknown kind it returns false and leaves list as it was; both callers then return 1
// before touching a file or a table.
bool ListOfKind(int kind, CodeList& list) {
    auto& s = g_store;
    const auto& c = g_settings;
    switch (kind) {
    case CODE_LIST_GRADES:
        list = {&s.g_grades, &s.g_gradeCount, &s.g_gradesDirty, c.g_gradeCapacity, CODE_KIND_GRADE, "学年情報"};
        break;
    case CODE_LIST_DUTIES:
        list = {&s.g_duties, &s.g_dutyCount, &s.g_dutiesDirty, c.g_dutyCapacity, CODE_KIND_DUTY, "校務情報"};
        break;
    case CODE_LIST_MEETINGS:
        list = {&s.g_meetings, &s.g_meetingCount, &s.g_meetingsDirty, c.g_meetingCapacity, CODE_KIND_MEETING,
                "会議情報"};
        break;
    case CODE_LIST_SUBJECT_AREAS:
        list = {&s.g_subjectAreas, &s.g_subjectAreaCount, &s.g_subjectAreasDirty, c.g_subjectAreaCapacity,
                CODE_KIND_SUBJECT_AREA, "教科情報"};
        break;
    default:
        return false;
    }
    // The configured capacity may exceed the allocated array; a setting of 50 with 40 records
    // gives 40, which keeps the later writes inside the array.
    list.capacity = std::min(list.capacity, int(list.records->size()));
    return true;
}

// The name itself is thrown away; a negative lookup result means the code is unknown.
bool KnownToDictionary(const char* code) {
    std::array<char, 21> name;
    return LookupCodeName(code, name) >= 0;
}

// Without a subject-area file the subject areas are the dictionary's S codes (but the none code);
// the list is marked modified so that the next save writes the file.
int SubjectAreasFromDictionary(CodeList& list) {
    const auto& s = g_store;
    const int entries = std::min(s.g_codeDictCount, int(s.g_codeDict.size()));
    int result = 0;
    for (int i = 0; i < entries; ++i) {
        const char* code = s.g_codeDict[std::size_t(i)].code;
        if (code[0] != CODE_KIND_SUBJECT_AREA || std::memcmp(code, NONE_CODE_SUBJECT_AREA, CODE_LEN) == 0) continue;
        if (!KnownToDictionary(code)) continue;
        // Room is tested before the code is stored: with a capacity of 2 and three matching codes,
        // the first two stay and the third gives -1.
        if (*list.count >= list.capacity) {
            result = -1;
            break;
        }
        std::memcpy((*list.records)[std::size_t((*list.count)++)].code, code, CODE_LEN);
    }
    *list.dirty = 1;
    return result;
}
}  // namespace

int LoadCodeTable(const fs::path& folder, const std::string& baseName, int kind) {
    CodeList list{};
    if (!ListOfKind(kind, list)) return 1;
    *list.count = 0;
    // Has to come before the restore, which takes both paths from g_fileBuffers.
    BuildDataFilePaths(folder, baseName);
    if (!RestoreMissingFromBackup(g_fileBuffers.g_dataFilePath, g_fileBuffers.g_backupFilePath)) {
        // A file that another program makes here later is not written over.
        NoteFileLoadedMissing(g_fileBuffers.g_dataFilePath);
        if (kind == CODE_LIST_SUBJECT_AREAS) return SubjectAreasFromDictionary(list);
        return 1;
    }
    // Every layout is the code alone: 5 bytes in type 1, else 10 bytes.
    int formatType = 0;
    int result = LoadDataFileWith(folder, baseName, list.caption, [&](const char* line, int type, int length) {
        const int width = CodeWidthOfType(type);
        // The line's one field: the code, of the list's kind.
        const LineField code[] = {{0, width, ReadsCode, list.letter}};
        if (!IsLineOfFields(line, length, code, width, width)) return LineOutcome::Damaged;
        // Compares what follows the letter, 4 bytes in a narrow line and 9 in a wide one. It runs
        // before the dictionary check, so a none code counts as skipped and not as dropped.
        if (std::memcmp(line + 1, NONE_CODE_DIGITS, std::size_t(width - 1)) == 0) return LineOutcome::Skipped;
        CodeRec record{};
        ReadCodeField(line, width, record.code);
        // A code the dictionary does not know has no name: it is dropped, so it never fills the table.
        if (!KnownToDictionary(record.code)) return LineOutcome::Dropped;
        // Tested last, so that just a code worth keeping can stop the load: with a full table, a
        // line with an unknown code is dropped and reading goes on, while a known code ends it.
        if (*list.count >= list.capacity) return LineOutcome::Stop;
        (*list.records)[std::size_t((*list.count)++)] = record;
        return LineOutcome::Taken;
    }, &formatType);
    *list.dirty = formatType == 1 ? 1 : 0;
    return result;
}

int SaveCodeTable(const fs::path& folder, const std::string& baseName, int kind) {
    CodeList list{};
    if (!ListOfKind(kind, list)) return 1;
    const bool narrow = CodeWidthOfType(WrittenFormatType(g_settings.g_fileFormatType)) == 5;
    // Keeps the loop inside the array even if the count is larger than the table.
    const int count = std::min(*list.count, int(list.records->size()));
    int result = SaveDataFileWith(folder, baseName, *list.dirty, [&](TextFileWriter& out) {
        for (int i = 0; i < count; ++i) {
            const char* code = (*list.records)[std::size_t(i)].code;
            char code5[5];
            if (narrow) NarrowCode(code, code5);
            // The view points at code5 or the record without copying and carries its length, as
            // neither has a terminator. A failed write ends the loop and reports false to the
            // saver.
            if (!out.WriteLine(narrow ? std::string_view(code5, 5) : std::string_view(code, CODE_LEN))) return false;
        }
        return true;
    });
    if (result == 0) {
        // Copied out of the shared buffers because the callback may run later, when another table
        // may have set new paths there; the lambda likewise holds its own folder, name and period
        // list.
        const fs::path written = g_fileBuffers.g_dataFilePath;
        // Copied once the file holds what was written (a set of tables commits it later).
        WhenTableWritten(written, [folder, baseName, written, periods = OtherPeriodFolders()] {
            CopyCodeDictToPeriods(folder, baseName, written, periods);
        });
    }
    // Tells of the save alone; the number of period copies made is not looked at.
    return result;
}

// The kind is fixed here but the file name comes from the caller, who must pass the one belonging
// to grades; the same holds for the other pairs below.
int LoadGrades(const fs::path& folder, const std::string& baseName) {
    return LoadCodeTable(folder, baseName, CODE_LIST_GRADES);
}
int SaveGrades(const fs::path& folder, const std::string& baseName) {
    return SaveCodeTable(folder, baseName, CODE_LIST_GRADES);
}
int LoadDuties(const fs::path& folder, const std::string& baseName) {
    return LoadCodeTable(folder, baseName, CODE_LIST_DUTIES);
}
int SaveDuties(const fs::path& folder, const std::string& baseName) {
    return SaveCodeTable(folder, baseName, CODE_LIST_DUTIES);
}
int LoadMeetings(const fs::path& folder, const std::string& baseName) {
    return LoadCodeTable(folder, baseName, CODE_LIST_MEETINGS);
}
int SaveMeetings(const fs::path& folder, const std::string& baseName) {
    return SaveCodeTable(folder, baseName, CODE_LIST_MEETINGS);
}
// Unlike the other three loads, this one can return 0 without a file, since the list is then built
// from the dictionary.
int LoadSubjectAreas(const fs::path& folder, const std::string& baseName) {
    return LoadCodeTable(folder, baseName, CODE_LIST_SUBJECT_AREAS);
}
int SaveSubjectAreas(const fs::path& folder, const std::string& baseName) {
    return SaveCodeTable(folder, baseName, CODE_LIST_SUBJECT_AREAS);
}
