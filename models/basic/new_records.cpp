/*
 * Creates the record that belongs to a new name. For the master lists AddMasterName picks a free
 * code, enters the name in the code dictionary and then has MakeRecord add the table record,
 * taking the entry out again if that fails; AddNamedSubject writes straight to the subject name
 * table instead. Both work on g_store, and MakeRecord also sets the change flags in g_flags.
 * MasterTableFull is the capacity test for callers to make beforehand.
 */
#include "models/basic/new_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/code_tracking.h"
#include "data/master/meetings.h"
#include "data/master/rooms.h"
#include "data/master/students.h"
#include "data/master/subject_names.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/master_list.h"

namespace {
StoreState& Store() { return g_store; }
// Keeps the higher of the two levels, so adding a room or teacher (2) after a class (3) leaves the
// level at 3.
void RaiseLevel(int level) { g_flags.g_dataChangeLevel = std::max(g_flags.g_dataChangeLevel, level); }

// The table of a dictionary kind: its count and capacity, whether it holds a code, and the maker
// of a record.
struct DictionaryKind {
    int count;
    int capacity;
};
DictionaryKind KindTable(int screen) {
    const auto& d = Store();
    const auto& s = g_settings;
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return {d.g_subjectAreaCount, s.g_subjectAreaCapacity};
    case SCREEN_MEETINGS: return {d.g_meetingCount, s.g_meetingCapacity};
    case SCREEN_GRADES: return {d.g_gradeCount, s.g_gradeCapacity};
    case SCREEN_CLASSES: return {d.g_classCount, s.g_classCapacity};
    case SCREEN_ROOMS: return {d.g_roomCount, s.g_roomCapacity};
    case SCREEN_TEACHERS: return {d.g_teacherCount, s.g_teacherCapacity};
    case kStudentListScreen: return {d.g_studentCount, s.g_studentCapacity};
    // An unknown screen gets 0 of 0, which MasterTableFull reads as full because 0 >= 0.
    default: return {0, 0};
    }
}

bool TableHolds(int screen, const char* code) {
    switch (screen) {
    case SCREEN_SUBJECT_AREAS: return SubjectAreaExists(code) != 0;
    case SCREEN_MEETINGS: return MeetingExists(code) != 0;
    case SCREEN_GRADES: return GradeExists(code) != 0;
    case SCREEN_CLASSES: return ClassExists(code) != 0;
    case SCREEN_ROOMS: return RoomExists(code) != 0;
    case SCREEN_TEACHERS: return TeacherExists(code) != 0;
    case kStudentListScreen: return StudentExists(code) != 0;
    // Answering true for an unknown screen keeps AddMasterName from going on to MakeRecord.
    default: return true;
    }
}

// Makes the record of a new code; false when the table refused it.
bool MakeRecord(int screen, const char* code) {
    auto& d = Store();
    // Only receives the new record that the table function hands back; its content is not used
    // here. Dirty and change flags are set after the call has succeeded, so a refused record marks
    // nothing as changed.
    CodeRec codeRec{};
    switch (screen) {
    case SCREEN_SUBJECT_AREAS:
        if (NewSubjectArea(code, codeRec) != 0) return false;
        d.g_subjectAreasDirty = 1;
        return true;
    case SCREEN_MEETINGS:
        if (NewMeeting(code, codeRec) != 0) return false;
        d.g_meetingsDirty = 1;
        return true;
    case SCREEN_GRADES:
        if (NewGrade(code, codeRec) != 0) return false;
        d.g_gradesDirty = 1;
        return true;
    case SCREEN_CLASSES: {
        ClassRec r{};
        if (NewClass(code, r) != 0) return false;
        d.g_classesDirty = 1;
        g_flags.g_tableStructureChanged = 1;
        g_flags.g_dataChangeLevel = 3;
        return true;
    }
    case SCREEN_ROOMS: {
        RoomRec r{};
        if (NewRoom(code, r) != 0) return false;
        d.g_roomsDirty = 1;
        g_flags.g_tableStructureChanged = 1;
        RaiseLevel(2);
        return true;
    }
    case SCREEN_TEACHERS: {
        TeacherRec r{};
        if (NewTeacher(code, r) != 0) return false;
        d.g_teachersDirty = 1;
        g_flags.g_tableStructureChanged = 1;
        RaiseLevel(2);
        return true;
    }
    case kStudentListScreen: {
        StudentRec r{};
        if (NewStudent(code, r) != 0) return false;
        d.g_studentsDirty = 1;
        g_flags.g_tableStructureChanged = 1;
        g_flags.g_dataChangeLevel = 3;
        return true;
    }
    default: return false;
    }
}

}  // namespace

bool MasterTableFull(int screen) {
    const DictionaryKind table = KindTable(screen);
    // Each new name takes a dictionary entry as well as a table record, so either one being full
    // is enough. The dictionary is shared by all the lists: it can be full while this list still
    // has room.
    return Store().g_codeDictCount >= g_settings.g_codeDictCapacity || table.count >= table.capacity;
}

int AddMasterName(int screen, const char* name10, const char* abbreviation5) {
    auto& d = Store();
    char code[CODE_LEN];
    // The code starts as blanks with the kind letter in front, which tells NewCode the kind of
    // code to complete.
    std::memset(code, ' ', CODE_LEN);
    code[0] = MasterKindLetter(screen);
    // The order matters: the code is made first, then checked against the dictionary, and the
    // entry is added only if both steps pass. A return of -1 therefore leaves no entry to take
    // back.
    if (NewCode(code, d.g_codeDictCount) != 0 || FindCodeDictIndex(code, d.g_codeDictCount) >= 0 ||
        AddCodeDictEntry(code, name10, abbreviation5) < 0)
        return -1;
    // A record already stored under this code is kept as it is; the new dictionary entry alone
    // gives it the name.
    if (TableHolds(screen, code)) return 0;
    if (!MakeRecord(screen, code)) {
        // No name is left behind without its record.
        std::array<char, 20> name;
        (void)DeleteCodeDictEntry(LookupCodeName(code, name));  // the entry just added
        // LookupCodeName is called for its return value, which locates the entry to delete; the
        // name buffer is only there because the call needs one.
        return -2;
    }
    TrackAddedCode(code);
    return 0;
}

int AddNamedSubject(const char* name20) {
    auto& d = Store();
    char code[CODE_LEN];
    std::memset(code, ' ', CODE_LEN);
    code[0] = CODE_KIND_SUBJECT;
    char abbreviation[5];
    // The view needs its explicit length of 20 because name20 is a padded field, not a terminated
    // string; the caller must supply all 20 bytes.
    MakeAbbreviation(std::string_view(name20, 20), 5, abbreviation);
    if (NextFreeSubjectNameCode(code, d.g_subjectNameCount) != 0 || AddSubjectName(code, name20, abbreviation, 1, 1) < 0)
        return -1;
    TrackAddedCode(code);
    return 0;
}
