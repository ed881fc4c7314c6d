#include "data/master/propagation.h"

#include <algorithm>

#include "data/files/code_dict_file.h"
#include "data/host/message_service.h"
#include "data/master/classes.h"
#include "data/master/code_tracking.h"
#include "data/master/meetings.h"
#include "data/master/rooms.h"
#include "data/master/subject_names.h"
#include "data/master/teachers.h"
#include "data/master_table.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/linking.h"
#include "data/store/save_modified.h"
#include "data/tables.h"

namespace {
IPeriodUpdateProgress* g_progress = nullptr;

// The recorded codes of one kind, in the order they were recorded.
std::vector<std::string> CodesOfKind(const std::vector<std::string>& list, char kind) {
    std::vector<std::string> out;
    for (const auto& code : list)
        if (code[0] == kind) out.push_back(code);
    return out;
}

bool HasCodesOfKind(char kind) {
    const auto& p = g_propagation;
    return !CodesOfKind(p.g_addedCodes, kind).empty() || !CodesOfKind(p.g_removedCodes, kind).empty();
}

void ClearTrackedCodes() {
    g_propagation.g_addedCodes.clear();
    g_propagation.g_removedCodes.clear();
}

bool InAList(const char* code) { return IsUntrackedCode(code) == 0; }

template <class Rec>
int Rows(const ZeroedVector<Rec>& table, int count) {
    return std::clamp(count, 0, int(table.size()));
}

// Deletes, from the last record to the first, every record whose code is recorded.
template <class Rec>
void DeleteRecordedRecords(const ZeroedVector<Rec>& table, const int& count, int (*deleteRecord)(int)) {
    for (int i = Rows(table, count); i >= 1; --i)
        if (InAList(table[std::size_t(i - 1)].code)) deleteRecord(i);
}

void RaiseDataChangeLevel(int level) { g_flags.g_dataChangeLevel = std::max(g_flags.g_dataChangeLevel, level); }

// The change levels the appliers raise g_dataChangeLevel to (3 is the highest level there is, so
// raising to it sets it).
constexpr int kOrderChanged = 2;
constexpr int kRecordsChanged = 3;

// A master table whose records are made and deleted by code, as the applier of its kind of
// recorded code needs it.
template <class Rec>
struct RecordedCodeTable {
    char kind;                   // the kind letter of its codes
    ZeroedVector<Rec>& records;
    int& count;
    int& modified;
    int (*deleteRecord)(int);    // deletes record i (1-based)
    int (*cascade)(const char*); // clears what the other tables hold of a deleted code
    int (*find)(const char*);    // the record of a code, 0 for none
    int (*create)(const char*, Rec&);  // appends a record with default fields; 0, or not 0 when full
    int removedLevel;            // g_dataChangeLevel is raised to this after a cascade (0: left alone)
    bool addChangesStructure;    // an added record sets g_tableStructureChanged
    int addedLevel;              // g_dataChangeLevel is raised to this after an add (0: left alone)
};

// Deletes the records whose code is recorded, runs the cascade of every removed code of the kind
// and appends every added code of the kind that the table lacks. 1, or 0 when the table was full.
template <class Rec>
int ApplyRecordedCodes(const RecordedCodeTable<Rec>& table) {
    const auto& p = g_propagation;
    DeleteRecordedRecords(table.records, table.count, table.deleteRecord);
    for (const auto& code : CodesOfKind(p.g_removedCodes, table.kind)) {
        table.cascade(code.data());
        table.modified = 1;
        if (table.removedLevel > 0) RaiseDataChangeLevel(table.removedLevel);
    }
    int result = 1;
    for (const auto& code : CodesOfKind(p.g_addedCodes, table.kind)) {
        if (table.find(code.data()) > 0) continue;
        Rec rec{};
        if (table.create(code.data(), rec) != 0) {
            result = 0;
            continue;
        }
        if (table.addChangesStructure) g_flags.g_tableStructureChanged = 1;
        if (table.addedLevel > 0) RaiseDataChangeLevel(table.addedLevel);
        table.modified = 1;
    }
    return result;
}

// The tables that a period switch reloads from disk: one of the whole year that is still modified
// after the save would lose its changes to the switch.
bool WholeYearHasUnsavedTables() {
    const auto& d = g_store;
    for (int flag : {d.g_codeDictDirty, d.g_subjectNamesDirty, d.g_teachersDirty, d.g_classesDirty, d.g_roomsDirty,
                     d.g_lessonsDirty, d.g_specialSubjectsDirty, d.g_piecesDirty, d.g_gradesDirty, d.g_dutiesDirty,
                     d.g_meetingsDirty, d.g_slotAttributesDirty, d.g_rulesDirty, d.g_eventsDirty})
        if (flag) return true;
    // Courses and students are written only where the senior-high tables exist.
    if (g_settings.g_edition == EDITION_SENIOR_HIGH && !d.g_courses.empty())
        return d.g_coursesDirty || d.g_studentsDirty;
    return false;
}

// True when the save about to run may change the current period's pieces: the piece table, or the
// elective groups and classes whose pieces are made anew.
bool PiecesToBeSaved() {
    const auto& d = g_store;
    return d.g_piecesDirty || d.g_electiveGroupsDirty || d.g_electiveClassesDirty;
}

// SaveAllModifiedData, and then, when it wrote changed pieces, the current period's working copy
// TEMP9999 without the lines of pieces and classes gone with them, so that it still loads whole.
// 0 when every write succeeded.
int SaveKeepingWorkTimetableInStep() {
    const bool piecesChange = PiecesToBeSaved();
    if (SaveAllModifiedData() != 0) return 1;
    // Pieces or classes not read whole leave lines that only the file's own tables know.
    if (!piecesChange || g_store.g_piecesDirty || !IsTableReadWhole(5) || !IsTableReadWhole(9)) return 0;
    // A deletion moves the rows: the pieces point at their classes again before their lines are read.
    static_cast<void>(RelinkTableIndexes());
    if (PruneWorkTimetable(WorkTimetableFolder(g_periods.g_curPeriod)) >= 0) return 0;
    ShowMessage("TEMP9999が書き込めませんでした。", "終了", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return 1;
}

// Every applier whose kind has recorded codes, in the order of the screens; the subject names also
// when the subject-name screen closed with renamed subject names.
int ApplyRecordedChanges(int screen, const CTableSnapshot& snapshot) {
    int result = 1;
    int count = 0, modified = 0;
    snapshot.SubjectNames(count, modified);
    if (HasCodesOfKind(CODE_KIND_SUBJECT) || (screen == SCREEN_SUBJECT_NAMES && modified))
        result &= ApplySubjectNameChanges(snapshot);
    if (HasCodesOfKind(CODE_KIND_SUBJECT_AREA)) result &= ApplySubjectAreaChanges();
    if (HasCodesOfKind(CODE_KIND_MEETING)) result &= ApplyMeetingChanges();
    if (HasCodesOfKind(CODE_KIND_GRADE)) result &= ApplyGradeChanges();
    if (HasCodesOfKind(CODE_KIND_CLASS)) result &= ApplyClassChanges();
    if (HasCodesOfKind(CODE_KIND_ROOM)) result &= ApplyRoomChanges();
    if (HasCodesOfKind(CODE_KIND_TEACHER)) result &= ApplyTeacherChanges();
    return result;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Snapshot

int CTableSnapshot::CaptureSubjectNames() {
    const auto& d = g_store;
    return CopyTableToSnapshot(kSubjectNameSlot, d.g_subjectNames, d.g_subjectNameCount, d.g_subjectNamesDirty,
                               g_settings.g_subjectNameCapacity);
}

const void* CTableSnapshot::GetSlot(int i, int& count, int& modified) const {
    count = modified = 0;
    if (i < 0 || i >= kSlotCount) return nullptr;
    const Slot& s = slots_[std::size_t(i)];
    if (s.recordSize == 0) return nullptr;
    count = s.count;
    modified = s.modified;
    return s.bytes.data();
}

const SubjectNameRec* CTableSnapshot::SubjectNames(int& count, int& modified) const {
    const void* copy = GetSlot(kSubjectNameSlot, count, modified);
    const Slot& s = slots_[kSubjectNameSlot];
    if (!copy || s.recordSize != sizeof(SubjectNameRec)) {
        count = 0;
        return nullptr;
    }
    count = std::clamp(count, 0, int(s.bytes.size() / sizeof(SubjectNameRec)));
    return static_cast<const SubjectNameRec*>(copy);
}

void CTableSnapshot::FreeSlot(int i) {
    if (i < 0 || i >= kSlotCount) return;
    slots_[std::size_t(i)] = Slot{};
}

void CTableSnapshot::FreeAll() {
    for (int i = 0; i < kSlotCount; ++i) FreeSlot(i);
}

// ---------------------------------------------------------------------------------------------
// Recording

void SetPeriodUpdateProgress(IPeriodUpdateProgress* progress) { g_progress = progress; }

int IsTrackedScreen(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_NAMES: case SCREEN_SUBJECT_AREAS: case SCREEN_MEETINGS: case SCREEN_GRADES:
    case SCREEN_CLASSES: case SCREEN_ROOMS: case SCREEN_TEACHERS:
        return 1;
    default:
        return 0;
    }
}

int NeedsPropagation(int screen, const CTableSnapshot& snapshot) {
    const auto& p = g_propagation;
    if (!p.g_addedCodes.empty() || !p.g_removedCodes.empty()) return 1;
    int count = 0, modified = 0;
    snapshot.SubjectNames(count, modified);
    return screen == SCREEN_SUBJECT_NAMES && modified ? 1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Propagation

int PropagateChangesToPeriods(int screen, const CTableSnapshot& snapshot) {
    auto& periods = g_periods;
    // Changes made in the whole year wait there until a close in the whole year carries them.
    if (periods.g_curPeriod != 0) return 1;
    const int n = int(periods.g_periodList.size()) - 1;
    if (NeedsPropagation(screen, snapshot) == 0 || n <= 0) {
        ClearTrackedCodes();
        return 1;
    }
    // The switch reloads the tables from disk and the periods are written by the save: without
    // writing, or with a table of the whole year not written, the changes would be lost.
    if (g_settings.g_updateSetting != kUpdateOnClose || WholeYearHasUnsavedTables()) return 0;
    if (g_progress && !g_progress->Show(n, kPeriodUpdateProgressText)) return 0;

    int result = 1;
    for (int p = 1; p <= n; ++p) {
        if (PropagateToPeriod(p, screen, snapshot) == 0) result = 0;
        if (g_progress) g_progress->Step();
    }
    ClearTrackedCodes();
    if (g_progress) g_progress->Close();
    if (SwitchPeriod(0) == 0) return 0;
    RedrawPeriodBar();
    return result;
}

int PropagateToPeriod(int period, int screen, const CTableSnapshot& snapshot) {
    if (period < 1 || SwitchPeriod(period) == 0) return 0;
    int result = ApplyRecordedChanges(screen, snapshot);
    if (SaveKeepingWorkTimetableInStep() != 0) result = 0;
    return result;
}

int SaveAndPropagateOnScreenClose(int screen) {
    // The periods take the changes with the dictionary they had; the new one follows them.
    ScopedDeferredCodeDictCopy deferCopy;
    CTableSnapshot snapshot;
    // Taken before the save clears the subject names' modified flag.
    snapshot.CaptureSubjectNames();
    // A table that could not be written was named by the save; the propagation then waits (it
    // reloads the tables from disk), and the close reports the failure.
    const bool saved = SaveKeepingWorkTimetableInStep() == 0;
    const int propagated = PropagateChangesToPeriods(screen, snapshot);
    return saved ? propagated : 0;
}

int IsScreenEditable(int screen, int period) {
    switch (screen) {
    case SCREEN_SUBJECTS: case SCREEN_SPECIAL_SUBJECTS: case SCREEN_COURSES: case SCREEN_ELECTIVE_GROUPS:
        return 1;
    default:
        return period == 0 ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Appliers

int ApplyTeacherChanges() {
    auto& d = g_store;
    return ApplyRecordedCodes<TeacherRec>({CODE_KIND_TEACHER, d.g_teachers, d.g_teacherCount, d.g_teachersDirty,
                                           DeleteTeacher, DeleteLessonsOfTeacher, FindTeacher, NewTeacher,
                                           kRecordsChanged, true, 0});
}

int ApplyClassChanges() {
    auto& d = g_store;
    return ApplyRecordedCodes<ClassRec>({CODE_KIND_CLASS, d.g_classes, d.g_classCount, d.g_classesDirty, DeleteClass,
                                         ClearClassReferences, FindClass, NewClass, kRecordsChanged, true,
                                         kRecordsChanged});
}

int ApplyRoomChanges() {
    auto& d = g_store;
    return ApplyRecordedCodes<RoomRec>({CODE_KIND_ROOM, d.g_rooms, d.g_roomCount, d.g_roomsDirty, DeleteRoom,
                                        ClearRoomFromLessons, FindRoom, NewRoom, kRecordsChanged, true,
                                        kOrderChanged});
}

int ApplyGradeChanges() {
    auto& d = g_store;
    return ApplyRecordedCodes<CodeRec>({CODE_KIND_GRADE, d.g_grades, d.g_gradeCount, d.g_gradesDirty, DeleteGrade,
                                        ClearGradeReferences, FindGrade, NewGrade, 0, false, 0});
}

int ApplyMeetingChanges() {
    auto& d = g_store;
    return ApplyRecordedCodes<CodeRec>({CODE_KIND_MEETING, d.g_meetings, d.g_meetingCount, d.g_meetingsDirty,
                                        DeleteMeeting, ClearMeetingFromTeachers, FindMeeting, NewMeeting, 0, false,
                                        0});
}

int ApplySubjectAreaChanges() {
    // The subject areas are one table for the whole year; a period only loses the references.
    for (const auto& code : CodesOfKind(g_propagation.g_removedCodes, CODE_KIND_SUBJECT_AREA))
        ClearSubjectAreaReferences(code.data());
    return 1;
}

int ApplySubjectNameChanges(const CTableSnapshot& snapshot) {
    auto& d = g_store;
    int copyCount = 0, copyModified = 0;
    const SubjectNameRec* copy = snapshot.SubjectNames(copyCount, copyModified);

    int i = 1;
    while (i <= Rows(d.g_subjectNames, d.g_subjectNameCount)) {
        SubjectNameRec& record = d.g_subjectNames[std::size_t(i - 1)];
        if (InAList(record.code)) {
            char code[CODE_LEN];
            std::memcpy(code, record.code, CODE_LEN);
            DeleteLessonsOfSubjectName(code);
            const int at = FindSubjectName(code, d.g_subjectNameCount);
            if (at > 0) (void)DeleteSubjectName(at);  // found, so in range
            continue;
        }
        const int k = copy ? FindSubjectNameIn(record.code, copy, copyCount) : -1;
        if (k >= 0) {
            const SubjectNameRec& source = copy[k];
            if (std::memcmp(record.name, source.name, sizeof record.name) != 0 ||
                std::memcmp(record.abbreviation, source.abbreviation, sizeof record.abbreviation) != 0) {
                std::memcpy(record.name, source.name, sizeof record.name);
                std::memcpy(record.abbreviation, source.abbreviation, sizeof record.abbreviation);
                d.g_subjectNamesDirty = 1;
            }
        }
        ++i;
    }

    int result = 1;
    for (const auto& code : CodesOfKind(g_propagation.g_addedCodes, CODE_KIND_SUBJECT)) {
        if (FindSubjectName(code.data(), d.g_subjectNameCount) > 0) continue;
        const int k = copy ? FindSubjectNameIn(code.data(), copy, copyCount) : -1;
        if (k < 0) continue;
        if (AddSubjectName(code.data(), copy[k].name, copy[k].abbreviation, 1, 1) < 0) result = 0;
    }
    return result;
}
