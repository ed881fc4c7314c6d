#pragma once
// Every master table, grid and work area of the data store, allocated once from the capacities
// after the basic settings are read, and the constant texts filled at start.
#include <array>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/zeroed_table.h"

// Master tables: records, count and modified flag. Records are 1-based in the operations
// (record n is element n - 1); every vector holds exactly the capacity.
struct StoreState {
    ZeroedVector<PieceRec> g_pieces;
    int g_pieceCount = 0;
    int g_piecesDirty = 0;
    ZeroedVector<LessonRec> g_lessons;
    int g_lessonCount = 0;
    int g_lessonsDirty = 0;
    ZeroedVector<LessonRec> g_lessonsByTeacher;
    ZeroedVector<ClassRec> g_classes;
    int g_classCount = 0;
    int g_classesDirty = 0;
    ZeroedVector<SpecialSubjectRec> g_specialSubjects;
    int g_specialSubjectCount = 0;
    int g_specialSubjectsDirty = 0;
    ZeroedVector<CodeDictRec> g_codeDict;
    int g_codeDictCount = 0;
    int g_codeDictDirty = 0;
    ZeroedVector<TeacherRec> g_teachers;
    int g_teacherCount = 0;
    int g_teachersDirty = 0;
    ZeroedVector<SubjectNameRec> g_subjectNames;
    int g_subjectNameCount = 0;
    int g_subjectNamesDirty = 0;
    ZeroedVector<RoomRec> g_rooms;
    int g_roomCount = 0;
    int g_roomsDirty = 0;
    ZeroedVector<CodeRec> g_grades;
    int g_gradeCount = 0;
    int g_gradesDirty = 0;
    ZeroedVector<CodeRec> g_subjectAreas;
    int g_subjectAreaCount = 0;
    int g_subjectAreasDirty = 0;
    ZeroedVector<CodeRec> g_duties;
    int g_dutyCount = 0;
    int g_dutiesDirty = 0;
    ZeroedVector<CodeRec> g_meetings;
    int g_meetingCount = 0;
    int g_meetingsDirty = 0;
    ZeroedVector<InterSubjectRuleRec> g_interSubjectRules;
    int g_interSubjectRuleCount = 0;
    int g_rulesDirty = 0;
    ZeroedVector<EventRec> g_events;
    int g_eventCount = 0;
    int g_eventsDirty = 0;
    // Senior-high level only.
    ZeroedVector<CourseRec> g_courses;
    int g_courseCount = 0;
    int g_coursesDirty = 0;
    ZeroedVector<StudentRec> g_students;
    int g_studentCount = 0;
    int g_studentsDirty = 0;
    ZeroedVector<ElectiveGroupRec> g_electiveGroups;
    int g_electiveGroupCount = 0;
    int g_electiveGroupsDirty = 0;
    ZeroedVector<ElectiveClassRec> g_electiveClasses;
    int g_electiveClassCount = 0;
    int g_electiveClassesDirty = 0;

    int g_slotAttributesDirty = 0;

    // Per class, one count per day of the cycle (entry 0 unused), filled by the piece check.
    ZeroedVector<int> g_classDayCounts;
    // Fifteen shared int arrays: row marks of list tables, selections and orders of dialogs.
    std::array<std::vector<int>, 15> g_workAreas;
    ZeroedVector<int> g_cellMarks;
    // Exam timetable: per class EXAM_MAX_SLOTS cells (class x 50 + slot), a 1-based subject-name
    // index and a 1-based teacher index, 0 for none.
    ZeroedVector<int> g_examSubjects;
    ZeroedVector<int> g_examSupervisors;
    ZeroedVector<int> g_printToolSlotCell;
    ZeroedVector<int> g_printToolSlotLines;
    ZeroedVector<char> g_printToolCells;
    ZeroedVector<char> g_printToolText;
    ZeroedVector<int> g_hourCountTable;
    std::array<char, 48> g_termDates{};
    bool allocated = false;
};

// Exam slot columns of one class row of the exam tables.
inline constexpr int EXAM_MAX_SLOTS = 50;

// Class, teacher, room and slot grids: one int per cell, indexed by SlotIndex (1-based; element 0
// is not a cell), and the piece order and the units still to place.
struct GridState {
    ZeroedVector<int> g_pieceOrder;
    ZeroedVector<std::array<int, 2>> g_pieceRemaining;  // per piece: units left in week 1 and week 2
    ZeroedVector<int> g_classGrid;
    ZeroedVector<int> g_classGridCompare;
    ZeroedVector<int> g_classCellFlags;
    ZeroedVector<int> g_classCellState;
    ZeroedVector<int> g_teacherGrid;
    ZeroedVector<int> g_teacherGridCompare;
    ZeroedVector<int> g_teacherCellCount;
    ZeroedVector<int> g_teacherCellState;
    ZeroedVector<int> g_roomGrid;
    ZeroedVector<int> g_roomGridCompare;
    ZeroedVector<int> g_roomCellCount;
    ZeroedVector<int> g_roomCellState;
    ZeroedVector<int> g_schoolSlotState;
    ZeroedVector<int> g_gradeSlotState;
    ZeroedVector<int> g_dutySlotState;
    ZeroedVector<int> g_meetingSlotState;
    // The slot attributes of each class, teacher and room as the slot-attribute file holds them and
    // the basic-data screens edit them. The cell states above are derived from these and the wider
    // entities' slot grids by the rebuild, which merges school, duty, homeroom and meeting codes in;
    // kept apart so that the merged codes never reach the saved file.
    ZeroedVector<int> g_classSlotAttributes;
    ZeroedVector<int> g_teacherSlotAttributes;
    ZeroedVector<int> g_roomSlotAttributes;
    // Per family (GridFamily 1 to 7), one past the last element of its slot-attribute and cell-state
    // grids above that may hold a value: the rows in use when they were last cleared, and the rows
    // added or written since. A load of the slot attributes clears them no further, so the part of
    // a grid that the school never uses is never touched (see ClearSlotStateGrids).
    std::array<std::size_t, 8> g_slotGridsInUse{};
};

// Texts that never change, filled once at start (Shift-JIS bytes, fixed widths, blank-padded).
struct ConstTextState {
    std::array<std::string, 20> g_dataFileNames;  // by data-file number - 2 ... ; see DataFileBaseName
    std::string g_timetableName = "KLMTIME0";
    std::array<std::string, 2> g_fontFaces;
    std::array<std::string, 7> g_specialSlotNames;       // 12 bytes each
    std::array<std::string, 7> g_specialSlotShortNames;  // 6 bytes each
    std::array<std::string, 4> g_cellMarkTexts;
    std::array<std::string, 12> g_weekdayNames;    // days 1 to 7; 7 to 11 repeat 1 to 5 in two-week cycles
    std::array<std::string, 7> g_dayLabels;
    std::array<std::string, 10> g_periodNumerals;  // periods 1 to 9
    std::array<std::string, 18> g_conditionNames;  // 40 bytes each
    std::array<std::string, 11> g_attributeNames;  // preferences 1 to 10, 14 bytes each
    std::array<std::string, 14> g_lessonKindNames;
    std::array<std::string, 10> g_lessonKindLongNames;
    std::array<std::string, 80> g_screenTitles;
};

// Blocks that a test can make fail: the order number (1 to 62) of the block whose allocation fails.
struct AllocationFaults {
    int failBlock = -1;
};

extern StoreState g_store;
extern GridState g_grid;
extern ConstTextState g_texts;
AllocationFaults& TestAllocationFaults();

void ResetTableState();

int InitConstantTexts();
int InitDataTables();
int AllocateDataTables();
void InitTableIndexes();
void FreeDataTables();
// Length of work area kind 0 to 14 (0 for other kinds).
int WorkAreaLength(int kind);
// The work areas as the selection and order arrays of the dialogs use them.
// Work area kind 0 to 14: every entry 0.
int ClearSelectionArray(int kind);
// Work area kind 0 to 14: mode 0 every entry 1 (all selected), mode 1 the natural order
// (entry i = 10 x i + 1); other modes write nothing.
int InitSelectionArray(int kind, int mode);
