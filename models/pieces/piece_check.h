#pragma once
// The piece check (コマチェック 401): before creation, whether every piece can be placed and the
// capacities it needs are there. The checks read the tables and the timetable store and keep what
// they work out (free slots per teacher, teachers and classes free per slot, day masks of teachers
// and pieces, counts per class and day) in arrays of their own: no record is written. Only 削除 of
// the consistency list changes the tables.
#include <array>
#include <string>
#include <vector>

inline constexpr char kPieceCheckTitle[] = "コマチェック";

struct PieceCheckResult {
    bool consistency = false;   // a piece row has link error bits
    bool teacherHours = false;  // a teacher (but the "GP" groups) has fewer free slots than periods to place
    bool slotTeachers = false;  // a slot has fewer free teachers than free classes
    bool students = false;      // a student's electives collide (senior-high level)
};
// Runs the four checks on the tables and the timetable store as they stand.
PieceCheckResult RunPieceChecks();

// ---- コマ整合性チェック ----
struct AbnormalPieceRow {
    int row = 0;   // 1-based piece row with error bits
    int head = 0;  // its piece's head row
    std::array<std::string, 7> cells;  // subject, class, teacher, room, kind, block, units (Shift-JIS)
    std::array<bool, 7> red{};
};
std::string AbnormalPieceHeader();  // UTF-8
std::vector<int> AbnormalPieceWidths();
std::vector<AbnormalPieceRow> AbnormalPieceRows();
bool AnyAbnormalPiece();
// 削除 after "異常コマを全て削除してもよろしいですか。": every piece with an abnormal row goes whole.
// The number of pieces deleted (0 when not confirmed).
[[nodiscard]] int DeleteAbnormalPieces();

// ---- 先生別授業可能時間数チェック ----
struct TeacherHoursRow {
    std::string name;  // Shift-JIS
    int freeSlots = 0;
    int remaining = 0;
    bool isShort = false;
};
std::vector<TeacherHoursRow> TeacherHoursRows();

// ---- 曜日・時限別授業可能先生数チェック ----
struct SlotCounts {
    int days = 0;
    int periods = 0;
    std::vector<int> teachers;  // (day - 1) x periods + period - 1
    std::vector<int> classes;
    int Teachers(int day, int period) const { return teachers[std::size_t((day - 1) * periods + period - 1)]; }
    int Classes(int day, int period) const { return classes[std::size_t((day - 1) * periods + period - 1)]; }
};
SlotCounts ComputeSlotCounts();

// ---- クラス・曜日授業可能先生数チェック ----
struct ClassDayCounts {
    std::vector<int> days;  // the cycle's days listed (the Saturday of the other week left out when not alternating)
    std::vector<std::string> dayNames;  // Shift-JIS
    std::vector<std::vector<int>> counts;  // per class, per listed day
};
// Per class and day: the class's piece rows all of whose teachers are free on the day.
ClassDayCounts ComputeClassDayCounts();

// ---- 生徒・科目選択状況チェック ----
// The 0-based head rows of the students whose electives collide.
std::vector<int> ConflictingStudents();
