/*
 * Loads and saves the data tables by number and remembers how each load went. Loader and saver
 * number some tables differently, so two mapping functions translate between them, and flags and
 * load marks are kept under the saver's number. LoadDataFile marks a table that was read only in
 * part, and SaveDataFile refuses such a table until the mark is cleared. The same savers also run
 * under a DataFileLook, which yields the bytes a save would write, for comparing the tables held
 * in memory with the files.
 */
#include "data/store/data_store.h"

#include <algorithm>
#include <cctype>

#include "data/files/basic_settings.h"
#include "data/files/changed_records.h"
#include "data/files/class_room_file.h"
#include "data/files/code_dict_file.h"
#include "data/files/code_list_file.h"
#include "data/files/condition_file.h"
#include "data/files/course_file.h"
#include "data/files/data_file.h"
#include "data/files/elective_file.h"
#include "data/files/event_file.h"
#include "data/files/lesson_file.h"
#include "data/files/piece_file.h"
#include "data/files/read_files.h"
#include "data/files/slot_attribute_file.h"
#include "data/files/special_subject_file.h"
#include "data/files/student_file.h"
#include "data/files/subject_name_file.h"
#include "data/files/teacher_file.h"
#include "data/state.h"
#include "data/tables.h"

// Indexed by the saver's number, with the basic settings at 1.
TableLoadState g_tableLoads;

namespace {
// Makes ResetAllState clear the load results and marks along with the other state.
StateResetter g_tableLoadsResetter([] { g_tableLoads = TableLoadState{}; });

// Base names of the data files in the order of the constant table: numbers 2 to 20 of the loader,
// then KLMBAS00.
const char* const kBaseNames[] = {"KLMCODB0", "KLMLCOB0", "KLMTEAB0", "KLMCLAB0", "KLMROMB0",
                                  "KLMLESB0", "KLMSPEB0", "KLMPIEB0", "KLMGRAB0", "KLMAFFB0",
                                  "KLMMEEB0", "KLMATRB0", "KLMRULB0", "KLMEVTB0", "KLMSBJB0",
                                  "KLMCRSB0", "KLMSTDB0", "KLMSLCB0", "KLMSLLB0", "KLMBAS00"};
}  // namespace

// A number outside the array counts as read whole, so it holds no save back.
bool IsTableReadWhole(int saveNumber) {
    if (saveNumber < 1 || saveNumber >= int(g_tableLoads.g_notReadWhole.size())) return true;
    return g_tableLoads.g_notReadWhole[std::size_t(saveNumber)] == 0;
}

// Lifts the mark of a partial load: from here on SaveDataFile writes the table again, with what
// memory holds now. Numbers out of range are ignored.
void MarkTableEdited(int saveNumber) {
    if (saveNumber >= 1 && saveNumber < int(g_tableLoads.g_notReadWhole.size()))
        g_tableLoads.g_notReadWhole[std::size_t(saveNumber)] = 0;
}

// Resets the results and tallies too, not just the marks.
void ClearTableLoadMarks() { g_tableLoads = TableLoadState{}; }

// Returns a pointer into g_store, so callers can set the flag as well as read it. The number is
// the saver's: 16 is the courses and 20 the subject areas. Number 1, the basic settings, has no
// flag here and gives null.
int* SavedTableFlag(int number) {
    auto& d = g_store;
    switch (number) {
    case 2: return &d.g_codeDictDirty;
    case 3: return &d.g_subjectNamesDirty;
    case 4: return &d.g_teachersDirty;
    case 5: return &d.g_classesDirty;
    case 6: return &d.g_roomsDirty;
    case 7: return &d.g_lessonsDirty;
    case 8: return &d.g_specialSubjectsDirty;
    case 9: return &d.g_piecesDirty;
    case 10: return &d.g_gradesDirty;
    case 11: return &d.g_dutiesDirty;
    case 12: return &d.g_meetingsDirty;
    case 13: return &d.g_slotAttributesDirty;
    case 14: return &d.g_rulesDirty;
    case 15: return &d.g_eventsDirty;
    case 16: return &d.g_coursesDirty;
    case 17: return &d.g_studentsDirty;
    case 18: return &d.g_electiveClassesDirty;
    case 19: return &d.g_electiveGroupsDirty;
    case 20: return &d.g_subjectAreasDirty;
    default: return nullptr;
    }
}

// Copies the flags of tables 2 to 20, not the tables, so that Restore can undo flag changes made
// in between.
TableFlagsKept::TableFlagsKept() {
    for (int number = 2; number <= 20; ++number)
        if (const int* flag = SavedTableFlag(number)) flags_[std::size_t(number)] = *flag;
}

// Overwrites each flag with its value at construction, so a flag set since then is lost.
void TableFlagsKept::Restore() const {
    for (int number = 2; number <= 20; ++number)
        if (int* flag = SavedTableFlag(number)) *flag = flags_[std::size_t(number)];
}

// Loader number 16 becomes saver number 20 and so gives the subject areas' flag; 1 maps to 0 and
// gives null.
int* LoadedTableFlag(int number) { return SavedTableFlag(SaveNumberOfLoaded(number)); }

// The loader has the subject areas at 16, which moves courses, students and both elective tables
// up by one. Saver 16 (courses) is loader 17, and saver 20 (subject areas) is loader 16. A result
// of 0 means no such table.
int LoadNumberOfSaved(int saveNumber) {
    if (saveNumber >= 2 && saveNumber <= 15) return saveNumber;
    if (saveNumber >= 16 && saveNumber <= 19) return saveNumber + 1;
    if (saveNumber == 20) return 16;
    return 0;
}

// The inverse of LoadNumberOfSaved for 2 to 20. Loader number 1 gives 0, so LoadDataFile treats it
// separately.
int SaveNumberOfLoaded(int loadNumber) {
    if (loadNumber >= 2 && loadNumber <= 15) return loadNumber;
    if (loadNumber >= 17 && loadNumber <= 20) return loadNumber - 1;
    if (loadNumber == 16) return 20;
    return 0;
}

// Takes the loader's number. The basic settings are number 1 but stand last in the array; the
// others sit at number - 2, so 16 gives index 14, KLMSBJB0.
std::string LoadFileBaseName(int number) {
    if (number == 1) return kBaseNames[19];
    if (number >= 2 && number <= 20) return kBaseNames[number - 2];
    return {};
}

// Goes through the loader's number, since the names are in that order: saver 16 becomes 17 and
// gives KLMCRSB0. Number 1 gives an empty name.
std::string SaveFileBaseName(int number) {
    const int loadNumber = LoadNumberOfSaved(number);
    return loadNumber != 0 ? LoadFileBaseName(loadNumber) : std::string();
}

namespace {
// The case numbers are the loader's and must agree with LoadFileBaseName. The basic settings come
// from g_dataFolder, the other tables from g_fileFolder.
int LoadByNumber(int number) {
    const fs::path& folder = g_settings.g_fileFolder;
    const std::string base = LoadFileBaseName(number);
    switch (number) {
    case 1: return ReadBasicSettingsFile(g_settings.g_dataFolder, base);
    case 2: return LoadCodeDict(folder, base);
    case 3: return LoadSubjectNames(folder, base);
    case 4: return LoadTeachers(folder, base);
    case 5: return LoadClasses(folder, base);
    case 6: return LoadRooms(folder, base);
    case 7: return LoadLessons(folder, base);
    case 8: return LoadSpecialSubjects(folder, base);
    case 9: return LoadPieces(folder, base);
    case 10: return LoadGrades(folder, base);
    case 11: return LoadDuties(folder, base);
    case 12: return LoadMeetings(folder, base);
    case 13: return LoadSlotAttributes(folder, base);
    case 14: return LoadRules(folder, base);
    case 15: return LoadEvents(folder, base);
    case 16: return LoadSubjectAreas(folder, base);
    case 17: return LoadCourses(folder, base);
    case 18: return LoadStudents(folder, base);
    case 19: return LoadElectiveClasses(folder, base);
    case 20: return LoadElectiveGroups(folder, base);
    default: return 0;
    }
}
}  // namespace

int LoadDataFile(int number) {
    // The tally is shared by the loads, so it is emptied first and copied out straight after;
    // otherwise counts of an earlier load could be stored under this table.
    LastLoadTally() = LoadTally{};
    const int result = LoadByNumber(number);
    const int saved = number == 1 ? 1 : SaveNumberOfLoaded(number);
    if (saved > 0) {
        auto& t = g_tableLoads;
        t.g_loadResults[std::size_t(saved)] = result;
        t.g_loadTallies[std::size_t(saved)] = LastLoadTally();
        // Set or cleared by each load, so a later complete load lets the table be saved again.
        t.g_notReadWhole[std::size_t(saved)] = IsPartialLoadResult(result) ? 1 : 0;
    }
    return result;
}

namespace {
// The senior-high tables (courses, students, both elective tables), by their saver's number.
bool IsSeniorTableNumber(int number) { return number >= 16 && number <= 19; }

// What this program holds of each table of its data folder, as its save would write it now
// (data/files/read_files.h); nothing is written.
std::vector<HeldTable> HeldTablesNow() {
    // The paths a caller built stay as they were.
    const FileBufferState kept = g_fileBuffers;
    std::vector<HeldTable> held;
    for (int number = 2; number <= 20; ++number) {
        // At the junior-high level no save reads or writes the senior-high tables.
        if (IsSeniorTableNumber(number) && g_settings.g_edition != EDITION_SENIOR_HIGH) {
            // BuildDataFilePaths leaves its result in g_fileBuffers, which is why the path is read
            // from there and the buffers are put back at the end.
            BuildDataFilePaths(g_settings.g_fileFolder, SaveFileBaseName(number));
            held.push_back({g_fileBuffers.g_dataFilePath, {}, false});
            continue;
        }
        // Must stand before the save, whose output it takes in place of the disk. Declared inside
        // the loop, it gives each table a look of its own.
        const DataFileLook look;
        // The result can be dropped: for a table read only in part SaveDataFile returns before any
        // saver runs.
        static_cast<void>(SaveDataFile(number));
        for (const DataFileLook::File& file : look.Files()) held.push_back({file.path, file.bytes, true});
        // A week of one shape reads and writes no second week's slot attributes: whatever the
        // folder's KLMATRB2 holds (another window's shape change may have set it aside) is not this
        // window's to hold against a save.
        if (number == 13 && g_settings.g_timetableMode == TT_MODE_WEEKLY) {
            BuildDataFilePaths(g_settings.g_fileFolder, SlotAttributePartName(SaveFileBaseName(number), 1));
            held.push_back({g_fileBuffers.g_dataFilePath, {}, false});
        }
    }
    g_fileBuffers = kept;
    return held;
}

// The initializer does the work: it registers HeldTablesNow during static initialization, and the
// comma expression gives the bool its value.
const bool g_heldTablesLookSet = (SetHeldTablesLook(&HeldTablesNow), true);
}  // namespace

namespace {
// A table's file by its name, whatever its case: the files named are those of the folder the save
// writes into, which the look names as the save does (perhaps relative to the working folder).
bool SameTableFile(const fs::path& a, const fs::path& b) {
    // The cast matters for bytes from 0x80 up: std::toupper is undefined for a negative char value
    // other than EOF.
    const auto upper = [](std::string name) {
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    return upper(a.filename().string()) == upper(b.filename().string());
}
}  // namespace

// Runs each eligible table's save under a look, pairs the bytes with the caller's files by name
// and has ChangedRecordsText describe them. With onlyModified, tables whose flag is 0 are passed
// over; without it, tables 15 to 20 are, whatever their flags.
std::string ChangedTablesText(const std::vector<fs::path>& files, bool onlyModified) {
    const FileBufferState kept = g_fileBuffers;
    std::vector<std::pair<fs::path, std::string>> ours;
    for (int number = 2; number <= 20; ++number) {
        // These tables would not be written by a save, so they have no changes of ours to report.
        if (!IsTableReadWhole(number) || (IsSeniorTableNumber(number) && g_settings.g_edition != EDITION_SENIOR_HIGH))
            continue;
        // 基礎データ保存 writes the tables 2 to 14 that differ; the other saves, the modified ones.
        if (const int* flag = SavedTableFlag(number); onlyModified ? !flag || !*flag : number > 14) continue;
        const DataFileLook look;
        static_cast<void>(SaveDataFile(number));
        for (const DataFileLook::File& file : look.Files())
            for (const fs::path& named : files)
                if (SameTableFile(named, file.path)) ours.emplace_back(named, file.bytes);
    }
    // Put back because the saves above may have left other paths in the buffers.
    g_fileBuffers = kept;
    return ChangedRecordsText(ours);
}

// Takes the saver's number, unlike LoadDataFile: 16 saves the courses here but loads the subject
// areas there. Numbers without a case, 1 among them, write nothing and return 0.
int SaveDataFile(int number) {
    // After a partial load memory lacks some of the file's records, and a save would replace the
    // file with the rest. The 1 comes back before any file is touched.
    if (!IsTableReadWhole(number)) return 1;
    const fs::path& folder = g_settings.g_fileFolder;
    const std::string base = SaveFileBaseName(number);
    switch (number) {
    case 2: return SaveCodeDict(folder, base);
    case 3: return SaveSubjectNames(folder, base);
    case 4: return SaveTeachers(folder, base);
    case 5: return SaveClasses(folder, base);
    case 6: return SaveRooms(folder, base);
    case 7: return SaveLessons(folder, base);
    case 8: return SaveSpecialSubjects(folder, base);
    case 9: return SavePieces(folder, base);
    case 10: return SaveGrades(folder, base);
    case 11: return SaveDuties(folder, base);
    case 12: return SaveMeetings(folder, base);
    case 13: return SaveSlotAttributes(folder, base, 0);
    case 14: return SaveRules(folder, base);
    case 15: return SaveEvents(folder, base);
    case 16: return SaveCourses(folder, base);
    case 17: return SaveStudents(folder, base);
    case 18: return SaveElectiveClasses(folder, base);
    case 19: return SaveElectiveGroups(folder, base);
    case 20: return SaveSubjectAreas(folder, base);
    default: return 0;
    }
}
