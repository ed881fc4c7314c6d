#pragma once
// The creation conditions: every placement of a piece is judged against sixteen conditions, each
// broken condition sets one bit of the condition mask (ConditionCode) and raises the placement's
// score to the level of that condition (g_rules.g_conditionLevels, data/files/condition_file.h). A score
// below g_consideredThreshold is clean (○), from it a considered violation (△), from
// g_absoluteThreshold an absolute violation (×); -1 means the block cannot go there at all.
//
// The mask of the last evaluation is kept in g_violationFlags; the placement primitives copy it
// into the class cells of the block together with the score (engine/placement.h).
#include <string>

// The condition bits of a placement. The comment names the entry of g_conditionLevels that gives
// the level of the bit.
enum ConditionCode : int {
    COND_TEACHER_DOUBLE = 0x1,          // entry 0: a teacher already has as many pieces as it takes
    COND_TEACHER_FORBIDDEN = 0x2,       // entry 1: a teacher's slot is × or a meeting
    COND_TEACHER_UNDESIRABLE = 0x4,     // entry 2: a teacher's slot is △
    COND_TEACHER_CONSECUTIVE = 0x8,     // entry 3: over the teacher's consecutive periods
    COND_TEACHER_DAILY = 0x10,          // entry 4: over the teacher's periods per day
    COND_ROOM_CAPACITY = 0x20,          // entry 5: a room holds more pieces (or grades) than it takes
    COND_ROOM_FORBIDDEN = 0x40,         // entry 6: a room's slot is ×
    COND_SAME_PIECE_DAY = 0x80,         // entry 7: the class has the same piece again that day
    COND_SAME_SUBJECT_DAY = 0x100,      // entry 8: the class has the same subject name that day
    COND_SAME_AREA_DAY = 0x200,         // entry 9: the class has the same subject area that day
    COND_DOUBLE_ACROSS_BREAK = 0x400,   // entry 10 (lunch break), entry 13 (two periods from period 2)
    COND_CLASS_BALANCE = 0x800,         // entry 11: same period on too many days, or neighbouring days
    COND_PARTTIME_GAP = 0x1000,         // entry 12: a part-time teacher's day has a gap
    COND_SUBJECT_ATTRIBUTE = 0x2000,    // the lesson's slot preference (its own threshold)
    COND_INTER_SUBJECT = 0x4000,        // an inter-subject rule (its own threshold)
    COND_SAME_TEACHER_CLASS_DAY = 0x8000,  // entry 14: a teacher teaches the class twice that day
};

// Entries of g_conditionLevels that are not the level of the bit of the same position.
inline constexpr int LEVEL_LUNCH_BREAK = 10;
inline constexpr int LEVEL_PERIODS_2_3 = 13;
inline constexpr int LEVEL_SAME_TEACHER_CLASS = 14;

struct ConditionState {
    int g_violationFlags = 0;  // ConditionCode mask of the last evaluation
};
extern ConditionState g_conditions;

// Evaluation modes of ComputeViolations.
inline constexpr int PLACED_MODE_NEW = 1;     // the piece is in no grid (a new placement)
inline constexpr int PLACED_MODE_PLACED = 2;  // its class cells are empty, its teachers and rooms
                                              // still count it (re-evaluation where it stands)

// The score of the piece's block starting at (day, period) and the mask in g_violationFlags; -1
// when the block runs past the day, a class cell of it blocks (below -8; with allowUnusable 1 an
// unusable -90 cell does not), or the piece has no block. Allocates nothing.
int ComputeViolations(int piece, int day, int period, int placedMode, int allowUnusable);

// The score of a class cell from its mask: the largest level of its bits, the slot preference and
// the inter-subject rule tested again at the block of the piece that covers the cell. 0 when
// piece, day or period is 0 or less. Never negative.
int ScoreCellFlags(int mask, int piece, int day, int period);

// What the class's day already holds against the piece: the piece itself, a lesson of the same
// subject name, of the same subject area (-1: the piece's area is none, the test is off), a piece
// of one of its teachers (tested only while that condition's level reaches the considered
// threshold). Outputs are 1 when found, else 0.
void CheckSameDayRules(int classRow, int day, int piece, int& samePiece, int& sameSubject, int& sameArea,
                       int& sameTeacher);

// 1 when the piece stands in this period on too many other days of the week, or (two weekly
// units) on the day before or after; else 0.
int CheckClassBalance(int classRow, int day, int period, int piece);

// A teacher's day with the block period..period + block - 1 added: over its periods per day, over
// its consecutive periods, a gap in a part-time teacher's day. Outputs are 1 when broken, else 0.
void CheckTeacherDayRules(int teacher, int day, int period, int block, int placedMode, int& overDaily,
                          int& overConsecutive, int& partTimeGap);

// 0, or the considered (1 to 10) or absolute (21 to 30) threshold when the block breaks the slot
// preference of the piece's lesson or special subject.
int CheckSubjectAttribute(int piece, int day, int period, int block);

// The slot preference of the piece's lesson, or of its special subject (0 none; from 21 absolute).
int SlotPreferenceOfPiece(int piece);

// 0, or the threshold of the first inter-subject rule (level 1 or 2; rules of level 0 are off)
// that forbids the piece's subject after the subject of the period before in its first class.
int CheckInterSubjectRule(int piece, int day, int period);
// The 1-based inter-subject rule that forbids subject after previousSubject (10-byte codes); 0 none.
int FindInterSubjectRule(const char* previousSubject, const char* subject);

// The pieces of the class's grade at the slot that use the room, each counted once. In placed
// mode 2 the given class counts with the given piece.
int CountRoomPiecesOfGrade(int room, int classRow, int day, int period, int piece, int placedMode);

// 土曜に１コマ: a piece with that preference whose first placement (searching the week-1 days from
// the last) is not on the last day gets the preference's level and bit in the cells of that block.
// Fixed and unusable cells keep their state. 0.
int ApplySaturdayRule(int piece, int mode);

// Classes the bits of g_violationFlags for the exchange search: -1 a violation that moving one
// piece cannot solve; -2 two conditions to solve; else 2 (absolute), 1 (considered) or 0 (none)
// with the bit number (1 to 16) of the condition in condition. mode 2 looks at every class, modes
// 0 and 1 at absolute ones only (mode 0 returns at the first).
int ClassifyViolations(int piece, int& condition, int mode);


// How the violation reasons of a cell are laid out: plain lines, or under a "違反理由：" heading with
// each line indented by a tab (the class, teacher, room and student timetables show them so).
enum ReasonLayout : int {
    REASONS_PLAIN = 0,
    REASONS_UNDER_HEADING = 1,
};

// Appends the reasons why the piece's cell at (day, period) is in violation, one line per broken
// condition, to text, in the layout asked for. The text is Shift-JIS bytes like the names it quotes
// from the code dictionary; the window converts it when it shows it. The number of lines; 0 when
// the cell's mask is clean; -1 when an argument is below 1 or no class holds the piece at the slot
// (text unchanged).
int BuildViolationReasons(ReasonLayout layout, int piece, int classRow, int day, int period, std::string& text);
// The same reasons for a condition mask (the mask of the last evaluation, say) of the piece's block
// at (day, period) in the class row, whether or not the piece stands there: the lines of the bits
// whose condition level reaches the considered threshold (the slot-preference, inter-subject and
// same-teacher-same-class bits always), the periods and names they quote read in that class row.
// The number of lines; -1 when an argument is below 1 (text unchanged).
int AppendConditionReasons(ReasonLayout layout, int mask, int piece, int classRow, int day, int period,
                           std::string& text);
