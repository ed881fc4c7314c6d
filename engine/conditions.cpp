/*
 * Scores how well a piece fits at a day and period and puts the result into words.
 * ComputeViolations walks the classes, teachers and rooms of the piece, gives -1 where it cannot
 * stand, and otherwise returns the highest level among the broken conditions while collecting
 * their bits in g_conditions.g_violationFlags. ClassifyViolations reads that shared mask, so it
 * has to run before another evaluation overwrites it. ScoreCellFlags and the reason builders work
 * from a mask passed in or kept in a cell. Levels and thresholds come from g_rules, and
 * ApplySaturdayRule is the one pass here that changes cells.
 */
#include "engine/conditions.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/files/condition_file.h"
#include "data/master/code_dict.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/creation_counters.h"

ConditionState g_conditions;

namespace {
// Assigning a fresh ConditionState resets the whole state at once, so a field added to the type
// needs no extra line here.
StateResetter resetter([] { g_conditions = ConditionState{}; });

// Condition entries whose level is not that of the bit at their own position.
constexpr int kLevelTeacherDouble = 0;
// The index has to agree with the bit position, because ScoreCellFlags and ClassifyViolations go
// from bit to entry by shifting: entry 1 here belongs to bit 0x2, which ClassifyViolations meets
// as i == 2.
constexpr int kLevelTeacherForbidden = 1;
constexpr int kLevelTeacherUndesirable = 2;
constexpr int kLevelTeacherConsecutive = 3;
constexpr int kLevelTeacherDaily = 4;
constexpr int kLevelRoomCapacity = 5;
constexpr int kLevelRoomForbidden = 6;
constexpr int kLevelSamePiece = 7;
constexpr int kLevelSameSubject = 8;
constexpr int kLevelSameArea = 9;
// Entry 10 has no constant in this list; the lunch break is read through LEVEL_LUNCH_BREAK
// instead.
constexpr int kLevelClassBalance = 11;
constexpr int kLevelPartTime = 12;
// Bits 0x1 to 0x1000 take the level of the entry at their bit position.
constexpr int kLevelledBitCount = 13;

// The entry is used as an index without a range check, so it must be a valid position in
// g_conditionLevels.
int Level(int entry) { return g_rules.g_conditionLevels[std::size_t(entry)]; }
int Considered() { return g_rules.g_consideredThreshold; }
int Absolute() { return g_rules.g_absoluteThreshold; }

bool ValidClass(int c) { return c >= 1 && c <= g_store.g_classCount; }
bool ValidTeacher(int t) { return t >= 1 && t <= g_store.g_teacherCount; }
bool ValidRoom(int r) { return r >= 1 && r <= g_store.g_roomCount; }
bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }

// Pieces, teachers, rooms and classes are numbered from 1 while their records start at 0. These
// accessors do not check the number, so the matching Valid test has to come first; 0 means none
// and would index before the start.
const PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
const TeacherRec& Teacher(int t) { return g_store.g_teachers[std::size_t(t - 1)]; }
const RoomRec& Room(int r) { return g_store.g_rooms[std::size_t(r - 1)]; }
const ClassRec& Class(int c) { return g_store.g_classes[std::size_t(c - 1)]; }

// Compares just the bytes of the prefix, so the code needs no terminator but must be at least as
// long as the prefix.
bool CodeBegins(const char* code, const char* prefix) { return std::memcmp(code, prefix, std::strlen(prefix)) == 0; }

// "T9999" (no teacher) and "T9998" stand for no real teacher and are never tested.
bool IsUntestedTeacher(int t) {
    const char* code = Teacher(t).code;
    return CodeBegins(code, "T9999") || CodeBegins(code, "T9998");
}
// A teacher group takes as many pieces at once as its consecutive-limit field says.
bool IsTeacherGroup(int t) { return CodeBegins(Teacher(t).code, "TGP"); }
// Rooms with these codes are skipped by the room tests of ComputeViolations, so they have neither
// capacity nor forbidden cells there.
bool IsUntestedRoom(int r) {
    const char* code = Room(r).code;
    return CodeBegins(code, "R9999") || CodeBegins(code, "R9998");
}
bool IsPartTime(int t) { return (Teacher(t).flags & TEACHER_FLAG_PART_TIME) != 0; }

// Ｈ．Ｒ．and 道徳 codes of any level.
bool IsHomeroomSlot(int state) { return (state >= -22 && state <= -20) || (state >= -32 && state <= -30); }

// The lesson of a lesson piece; null for special-subject pieces and unknown lessons.
const LessonRec* PieceLesson(int piece) {
    if (!ValidPiece(piece)) return nullptr;
    const PieceRec& p = Piece(piece);
    if (IsPieceContRow(p) || IsSpecialSubjectPiece(p)) return nullptr;
    if (p.lessonIndex < 1 || p.lessonIndex > g_store.g_lessonCount) return nullptr;
    return &g_store.g_lessons[std::size_t(p.lessonIndex - 1)];
}

// The slot preference of the piece's lesson or special subject (0 none).
int PiecePreference(int piece) {
    if (!ValidPiece(piece)) return 0;
    const PieceRec& p = Piece(piece);
    // lessonIndex counts into a different table for each kind of piece, so the kind has to be
    // settled before the index is checked or used.
    if (IsSpecialSubjectPiece(p)) {
        if (p.lessonIndex < 1 || p.lessonIndex > g_store.g_specialSubjectCount) return 0;
        return g_store.g_specialSubjects[std::size_t(p.lessonIndex - 1)].preference;
    }
    const LessonRec* lesson = PieceLesson(piece);
    return lesson ? lesson->preference : 0;
}

int BlockLength(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return block;
}

int HeadClass(int piece) { return ValidPiece(piece) ? Piece(piece).classIndex : 0; }

// The days of the week being created that contains the day.
void CreationWeekOfDay(int day, int& first, int& last) {
    // Fixed mode gives days 1 to g_week1Days. Variable mode picks the week the day falls in: with
    // g_week1Days 6, day 4 gives 1 to 6 and day 8 gives 7 to 11. Any other mode treats the whole
    // cycle as one week.
    const auto& s = g_settings;
    first = 1;
    last = s.g_cycleDays;
    if (s.g_timetableMode == TT_MODE_FIXED) {
        last = s.g_week1Days;
    } else if (s.g_timetableMode == TT_MODE_VARIABLE) {
        if (day <= s.g_week1Days) {
            last = s.g_week1Days;
        } else {
            first = s.g_week1Days + 1;
            last = s.g_week1Days + 5;
        }
    }
    // The cycle may end before the computed week does: a second week of 7 to 11 in a cycle of 10
    // days becomes 7 to 10.
    last = std::min(last, s.g_cycleDays);
}

// True when the two pieces have a tested teacher in common.
bool ShareTeacher(int piece, int other) {
    int t = 0, u = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
        if (!ValidTeacher(t) || IsUntestedTeacher(t)) continue;
        // Testing t alone is enough, since a u equal to it is then a valid, tested teacher too.
        for (int k = 1; GetPieceTeacher(k, other, u) >= 0; ++k)
            if (u == t) return true;
    }
    return false;
}

bool PieceUsesRoom(int piece, int room) {
    int r = 0;
    for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n)
        if (r == room) return true;
    return false;
}

// The class of the piece's last share.
int LastShareClass(int piece) {
    int c = 0, last = 0;
    for (int n = 1;; ++n) {
        // A negative result means there is no n-th share, and c is not used. Zero marks the last
        // share, whose class still counts, so it is stored before the loop ends. The class loops
        // in ComputeViolations and ApplySaturdayRule follow the same rule.
        int r = GetPieceClass(n, piece, c);
        if (r < 0) break;
        last = c;
        if (r == 0) break;
    }
    return last;
}

// The attribute's broken test, with the block at period..period + block - 1 on the day.
bool BreaksPreference(int preference, int day, int period, int block) {
    const int morning = g_settings.g_morningPeriods;
    int first = 0, last = 0;
    CreationWeekOfDay(day, first, last);
    switch (preference) {
    // The start of the block decides: a double that begins in the last morning period still counts
    // as morning, and its crossing of the break is left to the lunch-break test in
    // ComputeViolations.
    case SLOT_PREF_MORNING: return period > morning;
    case SLOT_PREF_AFTERNOON: return period <= morning;
    case SLOT_PREF_FIRST_PERIOD: return period != 1;
    case SLOT_PREF_NOT_FIRST_PERIOD: return period == 1;
    // period + block is the first period after the block, so the block has to end exactly with the
    // morning. With 4 morning periods a double at 3 gives 5 and fits; at 2 it gives 4 and breaks
    // the preference.
    case SLOT_PREF_BEFORE_LUNCH: return period + block != morning + 1;
    case SLOT_PREF_NOT_BEFORE_LUNCH: return period + block == morning + 1;
    case SLOT_PREF_AFTER_LUNCH: return period != morning + 1;
    case SLOT_PREF_NOT_AFTER_LUNCH: return period == morning + 1;
    // The last day of the creation week stands in for Saturday: in a fixed week of six days, days
    // 1 to 5 break this preference and day 6 keeps it.
    case SLOT_PREF_ONE_ON_SATURDAY: return day != last;
    case SLOT_PREF_NO_SATURDAY: return day == g_settings.g_week1Days && day <= last;
    // Preference 0 and values without a case of their own count as kept.
    default: return false;
    }
}

// The period of the block of the piece that covers (day, period) in its first class.
int PieceBlockStart(int piece, int day, int period) {
    // Without a valid first class there is no grid row to search, so the given period comes back
    // and is taken as the start.
    const int c = HeadClass(piece);
    return ValidClass(c) ? FindPieceBlockStart(c, day, period, piece, BlockLength(piece)) : period;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Evaluation

int ComputeViolations(int piece, int day, int period, int placedMode, int allowUnusable) {
    const auto& s = g_settings;
    int& flags = g_conditions.g_violationFlags;
    // flags refers to the shared mask and is cleared before the first return. A -1 from the class
    // loop can come after some bits were set, so the mask belongs to a result of 0 or more.
    flags = 0;
    if (!ValidPiece(piece) || IsPieceContRow(Piece(piece))) return -1;
    if (day < 1 || day > s.g_cycleDays || period < 1) return -1;
    const int block = BlockLength(piece);
    // The whole block has to fit in the day: with 6 periods a double at 6 would end at 6 + 2 - 1 =
    // 7 and is refused.
    if (block < 1 || period + block - 1 > s.g_periodsPerDay) return -1;
    const int last = period + block - 1;
    const int morning = s.g_morningPeriods;
    const int considered = Considered();

    int score = 0;
    // Levels are not added up: broken conditions of level 1 and 3 give a score of 3. The bit is
    // set even when the level is 0, so a score of 0 does not mean an empty mask.
    auto raise = [&](int level, int bit) {
        score = std::max(score, level);
        flags |= bit;
    };

    // A single period cannot cross the break. With 4 morning periods a double at 4 ends at 5 and
    // is caught.
    if (period <= morning && last > morning) raise(std::max(0, Level(LEVEL_LUNCH_BREAK)), COND_DOUBLE_ACROSS_BREAK);
    // This shares its bit with the lunch break but has a level of its own, which is why
    // ScoreCellFlags has to look at both levels for that bit. Unlike the lunch break, it is tested
    // just for a double starting at period 2.
    if (Level(LEVEL_PERIODS_2_3) >= considered && block == 2 && period == 2)
        raise(Level(LEVEL_PERIODS_2_3), COND_DOUBLE_ACROSS_BREAK);

    // The classes of the piece.
    int c = 0;
    for (int n = 1;; ++n) {
        const int r = GetPieceClass(n, piece, c);
        if (r < 0) break;
        if (ValidClass(c)) {
            for (int p = period; p <= last; ++p) {
                const int state = GetClassCellState(c, day, p);
                // One blocked cell in one class refuses the piece as a whole, because it has to
                // stand in all its classes at the same time. With allowUnusable 1 a CELL_UNUSABLE
                // cell is let through, but other blocking states still refuse.
                if (state < CELL_BLOCKING_LIMIT && !(allowUnusable == 1 && state == CELL_UNUSABLE)) return -1;
            }
            if (CheckClassBalance(c, day, period, piece) == 1) raise(Level(kLevelClassBalance), COND_CLASS_BALANCE);
            int samePiece = 0, sameSubject = 0, sameArea = 0, sameTeacher = 0;
            CheckSameDayRules(c, day, piece, samePiece, sameSubject, sameArea, sameTeacher);
            // These bits are set without comparing the level with the considered threshold;
            // AppendConditionReasons leaves out the ones below it when the reasons are listed.
            if (samePiece) raise(Level(kLevelSamePiece), COND_SAME_PIECE_DAY);
            if (sameSubject) raise(Level(kLevelSameSubject), COND_SAME_SUBJECT_DAY);
            // The test is for 1 and not for non-zero, because -1 means the area of this lesson is
            // not compared.
            if (sameArea == 1) raise(Level(kLevelSameArea), COND_SAME_AREA_DAY);
            if (sameTeacher) raise(Level(LEVEL_SAME_TEACHER_CLASS), COND_SAME_TEACHER_CLASS_DAY);
        }
        if (r == 0) break;
    }

    // The teachers of the piece.
    const bool dayRules = Level(kLevelTeacherConsecutive) >= considered || Level(kLevelTeacherDaily) >= considered ||
                          Level(kLevelPartTime) >= considered;
    int t = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
        if (!ValidTeacher(t) || IsUntestedTeacher(t)) continue;
        const bool group = IsTeacherGroup(t);
        // A plain teacher takes one piece at a time. A group with 3 in its field accepts a third
        // piece when the count is 2, and a new one is a double booking once the count has reached
        // 3.
        const int capacity = group ? Teacher(t).consecutiveLimit : 1;
        for (int p = period; p <= last; ++p) {
            const int state = GetTeacherCellState(t, day, p);
            const int count = GetTeacherCellCount(t, day, p);
            // Positive states forbid the teacher as well as blocking ones; CheckTeacherDayRules
            // can count the same positive states as busy periods.
            if (state < CELL_BLOCKING_LIMIT || state > 0) raise(Level(kLevelTeacherForbidden), COND_TEACHER_FORBIDDEN);
            if (state == CELL_UNDESIRABLE) raise(Level(kLevelTeacherUndesirable), COND_TEACHER_UNDESIRABLE);
            if (placedMode == PLACED_MODE_NEW) {
                if (count >= capacity) raise(Level(kLevelTeacherDouble), COND_TEACHER_DOUBLE);
            } else if (placedMode == PLACED_MODE_PLACED) {
                // A placed piece is already in the count, so the limit is one higher: a plain
                // teacher is double-booked from a count of 2. The bit is then set if the teacher's
                // cell names a different piece.
                if (count >= capacity + 1 && GetTeacherCellPiece(t, day, p) != piece)
                    raise(Level(kLevelTeacherDouble), COND_TEACHER_DOUBLE);
            }
        }
        // The walk over the day is skipped when none of its three results could reach the
        // threshold. Groups are left out because their consecutive limit holds a capacity, not a
        // number of periods.
        if (dayRules && !group) {
            int overDaily = 0, overConsecutive = 0, gap = 0;
            CheckTeacherDayRules(t, day, period, block, placedMode, overDaily, overConsecutive, gap);
            if (gap && Level(kLevelPartTime) >= considered) raise(Level(kLevelPartTime), COND_PARTTIME_GAP);
            if (overDaily && Level(kLevelTeacherDaily) >= considered)
                raise(Level(kLevelTeacherDaily), COND_TEACHER_DAILY);
            if (overConsecutive && Level(kLevelTeacherConsecutive) >= considered)
                raise(Level(kLevelTeacherConsecutive), COND_TEACHER_CONSECUTIVE);
        }
    }

    // The rooms of the piece.
    if (Level(kLevelRoomCapacity) >= considered || Level(kLevelRoomForbidden) >= considered) {
        // The grade limit below is measured against the grade of this one class, also when the
        // piece is shared by several.
        const int gradeClass = LastShareClass(piece);
        int room = 0;
        for (int n = 1; GetPieceRoom(n, piece, room) >= 0; ++n) {
            if (!ValidRoom(room) || IsUntestedRoom(room)) continue;
            // A new placement adds one piece to the room for every row of it that names the room.
            int mine = 0;
            if (placedMode == PLACED_MODE_NEW) {
                // Counting the earlier rows lets the last row that names a room see the full load.
                // With two rows for an empty room that holds one lesson, the first row tests 0 + 1
                // and passes, the second tests 0 + 2 and raises the capacity condition.
                mine = 1;
                int earlier = 0;
                for (int k = 1; k < n; ++k)
                    if (GetPieceRoom(k, piece, earlier) >= 0 && earlier == room) ++mine;
            }
            const RoomRec& rec = Room(room);
            for (int p = period; p <= last; ++p) {
                const int state = GetRoomCellState(room, day, p);
                const int count = GetRoomCellCount(room, day, p);
                if (state < CELL_BLOCKING_LIMIT) raise(Level(kLevelRoomForbidden), COND_ROOM_FORBIDDEN);
                if (placedMode == PLACED_MODE_NEW) {
                    if (rec.simultaneousLessons < count + mine) raise(Level(kLevelRoomCapacity), COND_ROOM_CAPACITY);
                } else if (placedMode == PLACED_MODE_PLACED) {
                    // Nothing is added here because the count already holds the piece.
                    if (rec.simultaneousLessons < count && GetRoomCellPiece(room, day, p) != piece)
                        raise(Level(kLevelRoomCapacity), COND_ROOM_CAPACITY);
                }
                // The grade limit needs a test of its own just where it is tighter than the limit
                // on lessons; otherwise the capacity test above covers it.
                if (rec.simultaneousGrades < rec.simultaneousLessons) {
                    // For a new placement the piece is not in the grid yet and mine adds it. For a
                    // placed one mine is 0 and CountRoomPiecesOfGrade puts the piece in itself.
                    const int ofGrade = CountRoomPiecesOfGrade(room, gradeClass, day, p, piece, placedMode) + mine;
                    if (rec.simultaneousGrades < ofGrade) raise(Level(kLevelRoomCapacity), COND_ROOM_CAPACITY);
                }
            }
        }
    }

    const int attribute = CheckSubjectAttribute(piece, day, period, block);
    // The attribute and inter-subject checks return a threshold value directly, so their result is
    // the level and no entry is looked up.
    if (attribute != 0) raise(attribute, COND_SUBJECT_ATTRIBUTE);
    if (g_store.g_interSubjectRuleCount >= 1 && period != 1) {
        const int rule = CheckInterSubjectRule(piece, day, period);
        if (rule != 0) raise(rule, COND_INTER_SUBJECT);
    }
    return score;
}

int SlotPreferenceOfPiece(int piece) { return PiecePreference(piece); }

int ScoreCellFlags(int mask, int piece, int day, int period) {
    if (piece <= 0 || day <= 0 || period <= 0) return 0;
    int score = 0;
    // Turns a stored mask back into a score by the same maximum rule as ComputeViolations. A mask
    // of 0x3 gives the higher of the levels of entries 0 and 1.
    for (int entry = 0; entry < kLevelledBitCount; ++entry) {
        if (!(mask & (1 << entry))) continue;
        score = std::max(score, Level(entry));
        // The mask does not tell the lunch break from periods 2 and 3, so the higher of the two
        // levels is taken.
        if ((1 << entry) == COND_DOUBLE_ACROSS_BREAK) score = std::max(score, Level(LEVEL_PERIODS_2_3));
    }
    // This bit lies outside the levelled ones, so its entry cannot be found by bit position.
    if (mask & COND_SAME_TEACHER_CLASS_DAY) score = std::max(score, Level(LEVEL_SAME_TEACHER_CLASS));
    if (mask & (COND_SUBJECT_ATTRIBUTE | COND_INTER_SUBJECT)) {
        // Both are conditions of the block, tested where the block of the cell starts.
        const int start = PieceBlockStart(piece, day, period);
        if (mask & COND_SUBJECT_ATTRIBUTE)
            score = std::max(score, CheckSubjectAttribute(piece, day, start, BlockLength(piece)));
        if (mask & COND_INTER_SUBJECT) score = std::max(score, CheckInterSubjectRule(piece, day, start));
    }
    return score;
}

void CheckSameDayRules(int c, int day, int piece, int& samePiece, int& sameSubject, int& sameArea, int& sameTeacher) {
    samePiece = sameSubject = sameArea = sameTeacher = 0;
    if (!ValidClass(c) || !ValidPiece(piece)) return;
    const int periods = g_settings.g_periodsPerDay;
    // A special-subject piece has no lesson to compare, so being in the day already is the one
    // rule tested for it.
    if (IsSpecialSubjectPiece(Piece(piece))) {
        if (FindPieceInDay(c, day, piece) > 0) samePiece = 1;
        return;
    }
    const LessonRec* lesson = PieceLesson(piece);
    // Setting -1 switches the area test off for this lesson: the loop compares areas just while
    // sameArea is 0, and callers look for 1.
    if (lesson && CodeBegins(lesson->subjectAreaCode, "S9999")) sameArea = -1;
    const bool testTeacher = Level(LEVEL_SAME_TEACHER_CLASS) >= Considered();
    for (int p = 1; p <= periods; ++p) {
        const int other = GetClassCellPiece(c, day, p);
        if (other <= 0) continue;
        // ShareTeacher compares two teacher lists, so it is run while its level counts and no
        // shared teacher has been found yet.
        if (testTeacher && sameTeacher == 0 && ShareTeacher(piece, other)) sameTeacher = 1;
        // The same piece also matches its own subject and area below, so up to three conditions
        // can come from one cell. ClassifyViolations drops the ones already covered.
        if (other == piece) samePiece = 1;
        const LessonRec* otherLesson = PieceLesson(other);
        if (lesson && otherLesson) {
            if (std::memcmp(otherLesson->subjectCode, lesson->subjectCode, CODE_LEN) == 0) sameSubject = 1;
            if (sameArea == 0 && std::memcmp(otherLesson->subjectAreaCode, lesson->subjectAreaCode, CODE_LEN) == 0)
                sameArea = 1;
        }
    }
}

int CheckClassBalance(int c, int day, int period, int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    const int periods = g_settings.g_periodsPerDay;
    if (periods < 1) return 0;
    // The integer division gives how often a piece may repeat at one period. With 6 periods, 4
    // units give a limit of 1, so a single other day at this period breaks the balance; 8 units
    // give 2, so it takes two other days.
    const int limit = units1 / periods + 1;
    int first = 0, last = 0;
    CreationWeekOfDay(day, first, last);
    int days = 0;
    // The tested day itself is passed over, so the result is the same whether or not the piece
    // already stands there.
    for (int d = first; d <= last; ++d)
        if (d != day && GetClassCellPiece(c, d, period) == piece && ++days >= limit) return 1;
    // A piece of two weekly units should not stand on neighbouring days.
    if (units1 == 2) {
        if (day != 1 && FindPieceInDay(c, day - 1, piece) > 0) return 1;
        // At the end of the creation week or of the cycle there is no next day to compare.
        if (day != last && day != g_settings.g_cycleDays && FindPieceInDay(c, day + 1, piece) > 0) return 1;
    }
    return 0;
}

void CheckTeacherDayRules(int t, int day, int period, int block, int placedMode, int& overDaily, int& overConsecutive,
                          int& partTimeGap) {
    overDaily = overConsecutive = partTimeGap = 0;
    if (!ValidTeacher(t)) return;
    const int periods = g_settings.g_periodsPerDay;
    const int morning = g_settings.g_morningPeriods;
    const int last = period + block - 1;
    // The block is treated as taught even when it is not in the grid yet. Since a period is either
    // busy or not, a piece that is already placed is not counted twice.
    auto inBlock = [&](int i) { return i >= period && i <= last; };

    // Re-evaluating a placed piece looks no further than its block and the homeroom and meeting
    // slots that follow it directly.
    int limit = periods;
    if (placedMode == PLACED_MODE_PLACED) {
        // For a placed double at 3 and 4 with a homeroom slot at 5 and a free period 6, limit goes
        // from 4 to 5 and stops there; later lessons of the day are not looked at.
        limit = std::min(last, periods);
        while (limit < periods) {
            const int state = GetTeacherCellState(t, day, limit + 1);
            if (!IsHomeroomSlot(state) && state != 1) break;
            ++limit;
        }
    }

    if (IsPartTime(t) && limit > 0) {
        // A gap needs a busy, a free and a busy period in that order. Pieces at 1 and 3 with 2
        // free set it at period 3, while free periods before the first or after the last lesson do
        // not count.
        bool busyBefore = false, freeAfterBusy = false;
        for (int i = 1; i <= limit; ++i) {
            const bool busy = GetTeacherCellCount(t, day, i) > 0 || inBlock(i);
            if (busy) {
                if (freeAfterBusy) partTimeGap = 1;
                busyBefore = true;
            } else if (busyBefore) {
                freeAfterBusy = true;
            }
        }
    }

    const bool meetingsCount = g_rules.g_optionMeetingsInLimits() == 1;
    const bool homeroomCounts = g_rules.g_optionHomeroomSlots() == 1;
    const bool breakEndsRun = g_rules.g_optionBreakEndsRun() == 1;
    int busyCount = 0, run = 0, blockRun = 0;
    bool runHoldsBlock = false;
    for (int i = 1; i <= limit; ++i) {
        const int state = GetTeacherCellState(t, day, i);
        // Meetings and homeroom slots fill a period here if their option is on. The part-time test
        // above does not use these options and goes by pieces and the block alone.
        const bool busy = inBlock(i) || GetTeacherCellCount(t, day, i) > 0 || (meetingsCount && state > 0) ||
                          (homeroomCounts && IsHomeroomSlot(state));
        if (busy) {
            ++busyCount;
            ++run;
            // blockRun follows the run that contains the block, including the lessons before it.
            // With pieces at 1, 2, 4 and 6 and a single at 3, the run through the block is 4 long,
            // period 6 starts another run that leaves blockRun alone, and busyCount is 5.
            if (i == period) runHoldsBlock = true;
            if (runHoldsBlock) blockRun = run;
        } else {
            run = 0;
            runHoldsBlock = false;
        }
        // With the option on, a lesson in the last morning period and one in the first afternoon
        // period belong to separate runs. The reset comes after the period was counted, so that
        // period still belongs to the morning run.
        if (breakEndsRun && i == morning) {
            run = 0;
            runHoldsBlock = false;
        }
    }
    const TeacherRec& rec = Teacher(t);
    // Reaching a limit is allowed: with 5 periods per day, 5 busy periods pass and 6 are over.
    overDaily = rec.periodsPerDay < busyCount ? 1 : 0;
    overConsecutive = rec.consecutiveLimit < blockRun ? 1 : 0;
}

int CheckSubjectAttribute(int piece, int day, int period, int block) {
    const int attribute = PiecePreference(piece);
    if (attribute <= 0) return 0;
    int result = Considered();
    int preference = attribute;
    // An attribute carries both the kind and the strength: from SLOT_PREF_ABSOLUTE upward it is
    // the same preference made absolute, so the offset is taken off before BreaksPreference sees
    // it.
    if (attribute >= SLOT_PREF_ABSOLUTE) {
        result = Absolute();
        preference = attribute - SLOT_PREF_ABSOLUTE;
    }
    return BreaksPreference(preference, day, period, block) ? result : 0;
}

int FindInterSubjectRule(const char* previousSubject, const char* subject) {
    const auto& d = g_store;
    // The smaller of the stored count and the array size is used, so a count larger than the array
    // cannot lead past its end.
    const int count = std::min(d.g_interSubjectRuleCount, static_cast<int>(d.g_interSubjectRules.size()));
    for (int i = 1; i <= count; ++i) {
        const InterSubjectRuleRec& rule = d.g_interSubjectRules[std::size_t(i - 1)];
        // Since the first match is returned, skipping these lets a later active rule for the same
        // pair take effect. The result is a rule number from 1, and 0 means no rule.
        if (rule.level == 0) continue;  // a rule of level 0 is switched off
        if (std::memcmp(rule.secondCode, subject, CODE_LEN) == 0 &&
            std::memcmp(rule.firstCode, previousSubject, CODE_LEN) == 0)
            return i;
    }
    return 0;
}

int CheckInterSubjectRule(int piece, int day, int period) {
    if (period <= 1) return 0;
    char subject[CODE_LEN], previous[CODE_LEN];
    if (GetPieceSubjectCode(piece, subject) != 0) return 0;
    // The neighbour is looked up in the piece's first class, so for a shared piece that one class
    // decides. An empty cell or a piece without a subject code breaks no rule.
    const int before = GetClassCellPiece(HeadClass(piece), day, period - 1);
    if (before <= 0 || GetPieceSubjectCode(before, previous) != 0) return 0;
    const int rule = FindInterSubjectRule(previous, subject);
    if (rule == 0) return 0;
    // Level 2 is absolute; any other non-zero level counts as considered, as level 0 was passed
    // over in the search.
    return g_store.g_interSubjectRules[std::size_t(rule - 1)].level == 2 ? Absolute() : Considered();
}

int CountRoomPiecesOfGrade(int room, int c, int day, int period, int piece, int placedMode) {
    if (!ValidClass(c)) return 0;
    const char* grade = Class(c).gradeCode;
    auto sameGrade = [&](int k) { return std::memcmp(Class(k).gradeCode, grade, CODE_LEN) == 0; };
    auto pieceOf = [&](int k) {
        // For a placed piece class c is taken to hold the piece whatever its grid cell shows,
        // while the other classes are read from the grid.
        return placedMode == PLACED_MODE_PLACED && k == c ? piece : GetClassCellPiece(k, day, period);
    };
    int count = 0;
    for (int k = 1; k <= g_store.g_classCount; ++k) {
        if (!sameGrade(k)) continue;
        const int q = pieceOf(k);
        if (q <= 0 || !PieceUsesRoom(q, room)) continue;
        // A piece shared by several classes of the grade counts once.
        bool counted = false;
        // Looks back over the earlier classes of the grade: if classes 1 and 3 share a piece, it
        // is counted at 1 and found again at 3, so the result is 1.
        for (int j = 1; j < k && !counted; ++j) counted = sameGrade(j) && pieceOf(j) == q;
        if (!counted) ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Passes over placed pieces

int ApplySaturdayRule(int piece, [[maybe_unused]] int mode) {
    const int attribute = PiecePreference(piece);
    // The preference has a considered and an absolute form, and the pass applies to both. Pieces
    // with any other attribute are left untouched.
    if (attribute != SLOT_PREF_ONE_ON_SATURDAY && attribute != SLOT_PREF_ONE_ON_SATURDAY + SLOT_PREF_ABSOLUTE) return 0;
    const int level = attribute >= SLOT_PREF_ABSOLUTE ? Absolute() : Considered();
    const auto& s = g_settings;
    int foundDay = 0, foundPeriod = 0;
    // Searching backwards finds the latest day on which the piece stands. On days 2 and 4 of a
    // six-day week it stops at 4, and a piece on day 6 is found at once and needs no mark.
    for (int d = std::min(s.g_week1Days, s.g_cycleDays); d >= 1 && !foundDay; --d) {
        for (int c = 1; c <= g_store.g_classCount && !foundDay; ++c) {
            const int p = FindPieceInDay(c, d, piece);
            if (p > 0) {
                foundDay = d;
                foundPeriod = p;
            }
        }
    }
    // A piece that is not placed in the first week, or that has a lesson on its last day, needs no
    // change.
    if (foundDay == 0 || foundDay == s.g_week1Days) return 0;
    const int block = BlockLength(piece);
    int c = 0;
    for (int n = 1;; ++n) {
        const int r = GetPieceClass(n, piece, c);
        if (r < 0) break;
        for (int p = foundPeriod; ValidClass(c) && p < foundPeriod + block; ++p) {
            // A cell of the block that holds something else is left alone, so just the piece's own
            // cells are marked.
            if (GetClassCellPiece(c, foundDay, p) != piece) continue;
            SetClassCellFlags(c, foundDay, p, GetClassCellFlags(c, foundDay, p) | COND_SUBJECT_ATTRIBUTE);
            // Only a score is raised: a fixed piece stays fixed and an unusable cell unusable.
            const int state = GetClassCellState(c, foundDay, p);
            // The counter has to move with the state, from the old score to the new one, or the
            // creation counters would no longer match the grid. A cell with score 1 and level 3
            // moves from 1 to 3; one already at 3 gets the flag alone.
            if (state >= 0 && level > state) {
                MoveCellCounter(piece, foundDay, state, level);
                SetClassCellState(c, foundDay, p, level);
            }
        }
        if (r == 0) break;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Classification for the exchange search

int ClassifyViolations(int piece, int& condition, int mode) {
    // Returns 0 when no condition counts, 1 or 2 for a single considered or absolute one, -1 for
    // one that moving the piece cannot solve, and -2 when a second one counts. condition receives
    // the bit number from 1, so bit 0x8 is reported as 4.
    condition = 0;
    int result = 0;
    const int flags = g_conditions.g_violationFlags;
    const int absolute = Absolute();
    for (int i = 1; i <= 16; ++i) {
        if (!(flags & (1 << (i - 1)))) continue;
        // A teacher ×, a room × or the lunch break at absolute level cannot be solved by moving one piece.
        if ((i == 2 && Level(kLevelTeacherForbidden) >= absolute) || (i == 7 && Level(kLevelRoomForbidden) >= absolute) ||
            (i == 11 && Level(LEVEL_LUNCH_BREAK) >= absolute))
            return -1;
        // Bits 15 and 16 have no branch below, so they keep class 0 and do not count in any mode.
        int cls = 0;
        if (i == 14) {
            // The attribute bit has no level entry; its strength is read from the piece's
            // preference.
            const int attribute = PiecePreference(piece);
            cls = attribute >= SLOT_PREF_ABSOLUTE ? 2 : (attribute >= 1 ? 1 : 0);
        } else if (i <= 13) {
            const int level = Level(i - 1);
            cls = level >= absolute ? 2 : (level >= Considered() ? 1 : 0);
        }
        // A same-day condition already covered by the one found.
        if ((i == 5 && condition == 4) || (i == 9 && condition == 8) || (i == 10 && (condition == 8 || condition == 9)))
            cls = 0;
        // Mode 2 counts considered conditions as well as absolute ones. The other modes pass over
        // anything below absolute.
        if (mode == 2) {
            if (cls == 0) continue;
            if (condition != 0) return -2;
            condition = i;
            result = cls;
        } else {
            if (cls != 2) continue;
            if (condition != 0) return -2;
            condition = i;
            // Mode 0 is content with the first absolute condition. Without this return the search
            // goes on, and a second absolute condition turns the result into -2.
            if (mode == 0) return 2;
            result = 2;
        }
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Reasons shown for a cell

namespace {
// Shift-JIS texts of the reasons, by bit, and the periods-2/3 form of the lunch-break reason.
struct ReasonText {
    // Exactly one bit has to be set, since AppendConditionReasons shifts a 1 until it equals this
    // value and would not find a combined mask.
    int bit;
    const char* text;
};
constexpr ReasonText kReasons[] = {
    {COND_TEACHER_DOUBLE,  // 同曜日、同時間に先生が重複しています。（<REPLACE>）
     "\x93\xAF\x97j\x93\xFA\x81\x41\x93\xAF\x8E\x9E\x8A\xD4\x82\xC9\x90\xE6\x90\xB6\x82\xAA\x8F\x64\x95\xA1\x82\xB5"
     "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42\x81i<REPLACE>\x81j"},
    {COND_TEACHER_FORBIDDEN,  // 先生情報の属性で×が設定されています。
     "\x90\xE6\x90\xB6\x8F\xEE\x95\xF1\x82\xCC\x91\xAE\x90\xAB\x82\xC5\x81~\x82\xAA\x90\xDD\x92\xE8\x82\xB3\x82\xEA"
     "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_TEACHER_UNDESIRABLE,  // 先生情報の属性で△が設定されています。
     "\x90\xE6\x90\xB6\x8F\xEE\x95\xF1\x82\xCC\x91\xAE\x90\xAB\x82\xC5\x81\xA2\x82\xAA\x90\xDD\x92\xE8\x82\xB3\x82\xEA"
     "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_TEACHER_CONSECUTIVE,  // 先生情報で設定した１日の連続数を超えています。
     "\x90\xE6\x90\xB6\x8F\xEE\x95\xF1\x82\xC5\x90\xDD\x92\xE8\x82\xB5\x82\xBD\x82P\x93\xFA\x82\xCC\x98\x41\x91\xB1"
     "\x90\x94\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_TEACHER_DAILY,  // 先生情報で設定した１日の時間数を超えています。
     "\x90\xE6\x90\xB6\x8F\xEE\x95\xF1\x82\xC5\x90\xDD\x92\xE8\x82\xB5\x82\xBD\x82P\x93\xFA\x82\xCC\x8E\x9E\x8A\xD4"
     "\x90\x94\x82\xF0\x92\xB4\x82\xA6\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_ROOM_CAPACITY,  // 教室情報で設定した容量を超えています。
     "\x8B\xB3\x8E\xBA\x8F\xEE\x95\xF1\x82\xC5\x90\xDD\x92\xE8\x82\xB5\x82\xBD\x97\x65\x97\xCA\x82\xF0\x92\xB4\x82\xA6"
     "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_ROOM_FORBIDDEN,  // 教室情報の属性で×が設定されています。
     "\x8B\xB3\x8E\xBA\x8F\xEE\x95\xF1\x82\xCC\x91\xAE\x90\xAB\x82\xC5\x81~\x82\xAA\x90\xDD\x92\xE8\x82\xB3\x82\xEA"
     "\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_SAME_PIECE_DAY,  // 同じ曜日に同じコマがあります。（<REPLACE>）
     "\x93\xAF\x82\xB6\x97j\x93\xFA\x82\xC9\x93\xAF\x82\xB6\x83R\x83}\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x42"
     "\x81i<REPLACE>\x81j"},
    {COND_SAME_SUBJECT_DAY,  // 同じ曜日に同じ科目があります。（<REPLACE>）
     "\x93\xAF\x82\xB6\x97j\x93\xFA\x82\xC9\x93\xAF\x82\xB6\x89\xC8\x96\xDA\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7"
     "\x81\x42\x81i<REPLACE>\x81j"},
    {COND_SAME_AREA_DAY,  // 同じ曜日に同じ教科があります。（<REPLACE>）
     "\x93\xAF\x82\xB6\x97j\x93\xFA\x82\xC9\x93\xAF\x82\xB6\x8B\xB3\x89\xC8\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7"
     "\x81\x42\x81i<REPLACE>\x81j"},
    {COND_DOUBLE_ACROSS_BREAK,  // 連続授業が昼休みをはさんでいます。
     "\x98\x41\x91\xB1\x8E\xF6\x8B\xC6\x82\xAA\x92\x8B\x8Bx\x82\xDD\x82\xF0\x82\xCD\x82\xB3\x82\xF1\x82\xC5\x82\xA2"
     "\x82\xDC\x82\xB7\x81\x42"},
    {COND_CLASS_BALANCE,  // 同じ時限に同じコマが複数設定されています。
     "\x93\xAF\x82\xB6\x8E\x9E\x8C\xC0\x82\xC9\x93\xAF\x82\xB6\x83R\x83}\x82\xAA\x95\xA1\x90\x94\x90\xDD\x92\xE8\x82"
     "\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_PARTTIME_GAP,  // 非常勤の先生の授業が連続していません。
     "\x94\xF1\x8F\xED\x8B\xCE\x82\xCC\x90\xE6\x90\xB6\x82\xCC\x8E\xF6\x8B\xC6\x82\xAA\x98\x41\x91\xB1\x82\xB5\x82\xC4"
     "\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81\x42"},
    {COND_SUBJECT_ATTRIBUTE,  // 科目情報の属性（<REPLACE>）に違反しています。
     "\x89\xC8\x96\xDA\x8F\xEE\x95\xF1\x82\xCC\x91\xAE\x90\xAB\x81i<REPLACE>\x81j\x82\xC9\x88\xE1\x94\xBD\x82\xB5\x82"
     "\xC4\x82\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_INTER_SUBJECT,  // 科目間条件（<REPLACE1>の後に<REPLACE2>を設定しない）の<REPLACE3>条件に違反しています。
     "\x89\xC8\x96\xDA\x8A\xD4\x8F\xF0\x8C\x8F\x81i<REPLACE1>\x82\xCC\x8C\xE3\x82\xC9<REPLACE2>\x82\xF0\x90\xDD\x92"
     "\xE8\x82\xB5\x82\xC8\x82\xA2\x81j\x82\xCC<REPLACE3>\x8F\xF0\x8C\x8F\x82\xC9\x88\xE1\x94\xBD\x82\xB5\x82\xC4\x82"
     "\xA2\x82\xDC\x82\xB7\x81\x42"},
    {COND_SAME_TEACHER_CLASS_DAY,  // 同じ曜日に同じ先生が同じクラスで授業します。
     "\x93\xAF\x82\xB6\x97j\x93\xFA\x82\xC9\x93\xAF\x82\xB6\x90\xE6\x90\xB6\x82\xAA\x93\xAF\x82\xB6\x83N\x83\x89\x83X"
     "\x82\xC5\x8E\xF6\x8B\xC6\x82\xB5\x82\xDC\x82\xB7\x81\x42"},
};
// 連続授業が2,3時間目をはさんでいます。
constexpr char kPeriods23Text[] =
    "\x98\x41\x91\xB1\x8E\xF6\x8B\xC6\x82\xAA\x32,3\x8E\x9E\x8A\xD4\x96\xDA\x82\xF0\x82\xCD\x82\xB3\x82\xF1\x82\xC5\x82"
    "\xA2\x82\xDC\x82\xB7\x81\x42";
// The two words filled in for the strength of an inter-subject rule.
constexpr char kConsideredWord[] = "\x8Dl\x97\xB6";  // 考慮
constexpr char kAbsoluteWord[] = "\x90\xE2\x91\xCE";   // 絶対
constexpr char kReasonHeading[] = "\r\n\x88\xE1\x94\xBD\x97\x9D\x97R\x81\x46\r\n\t";  // \r\n違反理由：\r\n\t
// １限目 to ９限目; period 10 has no name.
constexpr const char* kPeriodNames[] = {
    "\x82P\x8C\xC0\x96\xDA", "\x82Q\x8C\xC0\x96\xDA", "\x82R\x8C\xC0\x96\xDA", "\x82S\x8C\xC0\x96\xDA",
    "\x82T\x8C\xC0\x96\xDA", "\x82U\x8C\xC0\x96\xDA", "\x82V\x8C\xC0\x96\xDA", "\x82W\x8C\xC0\x96\xDA",
    "\x82X\x8C\xC0\x96\xDA", "",
};
// Covers the unnamed tenth period too, so it equals the table size and serves as the upper bound
// for indexing it.
constexpr int kNamedPeriods = 10;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. This matters when the new text contains the old
    // one, as in the indenting of line breaks with a tab, which would otherwise match its own
    // result without end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string Fill(const char* pattern, const std::string& value) {
    std::string text = pattern;
    ReplaceAll(text, "<REPLACE>", value);
    return text;
}

// The dictionary name of a code (20 bytes for subject names), trimmed.
std::string TrimmedName(const char* code) {
    std::array<char, 20> name;
    LookupCodeName(code, name);
    // The length is given explicitly and does not depend on a terminator in the buffer; the
    // trimming afterwards removes the padding.
    std::string text(name.data(), code[0] == CODE_KIND_SUBJECT ? 20 : 10);
    TrimCString(&text);
    return text;
}

std::string PeriodName(int period) {
    return period >= 1 && period <= kNamedPeriods ? kPeriodNames[period - 1] : "";
}

void JoinName(std::string& list, const std::string& name) {
    if (!list.empty()) list += "/";
    list += name;
}

// The classes of the pieces that share a teacher with the piece at the slot.
std::string TeacherDoubleNames(int piece, int day, int period) {
    std::string names;
    int last = 0;
    bool any = false;
    int t = 0, u = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
        if (!ValidTeacher(t) || IsUntestedTeacher(t)) continue;
        for (int c = 1; c <= g_store.g_classCount; ++c) {
            const int q = GetClassCellPiece(c, day, period);
            if (q <= 0) continue;
            bool shares = false;
            for (int k = 1; !shares && GetPieceTeacher(k, q, u) >= 0; ++k) shares = u == t;
            // A piece shared by neighbouring classes would be named once per class, so a repeat of
            // the last listed piece is skipped. The piece itself is listed too when it stands in
            // the slot, because it shares the teacher with itself.
            if (!shares || (any && q == last)) continue;
            any = true;
            last = q;
            const int head = HeadClass(q);
            JoinName(names, ValidClass(head) ? TrimmedName(Class(head).code) : "");
        }
    }
    return any ? names : std::string();
}

// The periods of the class's day whose lesson piece has the same code as the piece's lesson, the
// code being the subject name or the subject area.
using LessonCodeField = char (LessonRec::*)[CODE_LEN];
// The member pointer lets one search serve both the subject code and the area code. A piece
// without a lesson gives an empty list, because the loop condition fails at once.
std::string SameLessonPeriods(int c, int day, int piece, LessonCodeField field) {
    const LessonRec* lesson = PieceLesson(piece);
    std::string periods;
    for (int p = 1; lesson && p <= g_settings.g_periodsPerDay; ++p) {
        const LessonRec* other = PieceLesson(GetClassCellPiece(c, day, p));
        if (other && std::memcmp(other->*field, lesson->*field, CODE_LEN) == 0) JoinName(periods, PeriodName(p));
    }
    return periods;
}
}  // namespace

int BuildViolationReasons(ReasonLayout layout, int piece, int classRow, int day, int period, std::string& text) {
    if (piece < 1 || classRow < 1 || day < 1 || period < 1) return -1;
    int c = 0;
    // The first class that holds the piece at this slot supplies the flags, which need not be
    // classRow; that argument is checked for range and not used further.
    for (int k = 1; k <= g_store.g_classCount && c == 0; ++k)
        if (GetClassCellPiece(k, day, period) == piece) c = k;
    if (c == 0) return -1;
    return AppendConditionReasons(layout, GetClassCellFlags(c, day, period), piece, c, day, period, text);
}

int AppendConditionReasons(ReasonLayout layout, int mask, int piece, int c, int day, int period, std::string& text) {
    if (piece < 1 || c < 1 || day < 1 || period < 1) return -1;
    if (mask == 0) return 0;

    const int considered = Considered();
    // The attribute and inter-subject reasons concern the block, so a cell in its middle is led
    // back to the start: the second cell of a double at 3 is tested from 3, not 4.
    const int start = FindPieceBlockStart(c, day, period, piece, BlockLength(piece));
    std::string reasons;
    int count = 0;
    for (const ReasonText& reason : kReasons) {
        if (!(mask & reason.bit)) continue;
        int entry = 0;
        while ((1 << entry) != reason.bit) ++entry;
        // Conditions below the considered threshold are not shown even though their bit is set.
        // The bits beyond the levelled ones pass this filter.
        if (entry < kLevelledBitCount && Level(entry) < considered) continue;

        std::string line;
        switch (reason.bit) {
        case COND_TEACHER_DOUBLE: {
            std::string names = TeacherDoubleNames(piece, day, period);
            // Without a name to show, the line stays empty and the reason is dropped below, so it
            // is not counted either.
            if (!names.empty()) line = Fill(reason.text, names);
            break;
        }
        case COND_SAME_PIECE_DAY: {
            std::string periods;
            for (int p = 1; p <= std::min(g_settings.g_periodsPerDay, kNamedPeriods); ++p)
                if (GetClassCellPiece(c, day, p) == piece) JoinName(periods, PeriodName(p));
            line = Fill(reason.text, periods);
            break;
        }
        case COND_SAME_SUBJECT_DAY:
            line = Fill(reason.text, SameLessonPeriods(c, day, piece, &LessonRec::subjectCode));
            break;
        case COND_SAME_AREA_DAY:
            line = Fill(reason.text, SameLessonPeriods(c, day, piece, &LessonRec::subjectAreaCode));
            break;
        // Both conditions share this bit, so the period of the cell decides which text is shown.
        case COND_DOUBLE_ACROSS_BREAK: line = period == 2 || period == 3 ? kPeriods23Text : reason.text; break;
        case COND_SUBJECT_ATTRIBUTE: {
            int attribute = PiecePreference(piece);
            // The attribute is tested again because the mask is a stored result: if the block
            // keeps its preference now, no reason is given.
            if (CheckSubjectAttribute(piece, day, start, BlockLength(piece)) == 0) break;
            if (attribute >= SLOT_PREF_ABSOLUTE) attribute -= SLOT_PREF_ABSOLUTE;
            const auto& names = g_texts.g_attributeNames;
            // An attribute without an entry in the name table leaves the brackets of the text
            // empty.
            line = Fill(reason.text, attribute >= 1 && attribute < int(names.size()) ? names[std::size_t(attribute)] : "");
            break;
        }
        case COND_INTER_SUBJECT: {
            char subject[CODE_LEN], previous[CODE_LEN];
            if (start <= 1 || GetPieceSubjectCode(piece, subject) != 0) break;
            if (GetPieceSubjectCode(GetClassCellPiece(c, day, start - 1), previous) != 0) break;
            const int rule = FindInterSubjectRule(previous, subject);
            // The rule is searched for afresh, so a rule that has since been removed or switched
            // off gives no line.
            if (rule == 0) break;
            line = reason.text;
            ReplaceAll(line, "<REPLACE1>", TrimmedName(previous));
            ReplaceAll(line, "<REPLACE2>", TrimmedName(subject));
            ReplaceAll(line, "<REPLACE3>",
                       g_store.g_interSubjectRules[std::size_t(rule - 1)].level == 2 ? kAbsoluteWord : kConsideredWord);
            break;
        }
        default: line = reason.text; break;
        }
        if (line.empty()) continue;
        if (count > 0) reasons += "\r\n";
        reasons += line;
        ++count;
    }
    if (count == 0) return 0;
    if (layout == REASONS_UNDER_HEADING) {
        // Indents the lines after the first; the heading already ends with the tab for the first
        // one.
        ReplaceAll(reasons, "\r\n", "\r\n\t");
        text += kReasonHeading;
    }
    // Reasons are added behind whatever the caller's text already holds, and the text stays
    // unchanged when the count is 0.
    text += reasons;
    return count;
}
