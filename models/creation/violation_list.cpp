/*
 * Turns the condition masks stored with the class cells into a readable list. CollectViolationRows
 * scans the cells of the cycle, asks ViolationLevel how serious each set bit is, and for teacher
 * and room conditions searches the grids again with FindOffenders to name one culprit. Each
 * surviving row is then laid out as a fixed-width Shift-JIS line, which ViolationRowColumns cuts
 * back into columns by byte offsets, so the two layouts and the header must agree. In the variable
 * two-week mode a week column comes first and everything after it moves five bytes.
 */
#include "models/creation/violation_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/files/condition_file.h"
#include "data/host/display_layout.h"
#include "data/master/code_dict.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"
#include "engine/conditions.h"

namespace {

// Indexed by condition number: entries 0 to 15 follow the mask bits and 16 is the room grade test,
// which has no bit of its own. The line takes CODE_LEN bytes of a name, which is why short ones
// are padded.
constexpr const char* kShortNames[kViolationConditionCount] = {
    "\x90\xE6\x90\xB6\x83\x5F\x83\x75\x83\x8A",  // 先生ダブリ
    "\x90\xE6\x90\xB6\x81\x40\x81\x7E\x81\x40",  // 先生　×　
    "\x90\xE6\x90\xB6\x81\x40\x81\xA2\x81\x40",  // 先生　△　
    "\x90\xE6\x90\xB6\x98\x41\x91\xB1\x20\x20",  // 先生連続
    "\x90\xE6\x90\xB6\x88\xEA\x93\xFA\x81\x40",  // 先生一日　
    "\x8B\xB3\x8E\xBA\x97\x65\x97\xCA\x81\x40",  // 教室容量　
    "\x8B\xB3\x8E\xBA\x81\x40\x81\x7E\x81\x40",  // 教室　×　
    "\x93\xAF\x97\x6A\x93\xAF\x83\x52\x83\x7D",  // 同曜同コマ
    "\x93\xAF\x97\x6A\x93\xAF\x89\xC8\x96\xDA",  // 同曜同科目
    "\x93\xAF\x97\x6A\x93\xAF\x8B\xB3\x89\xC8",  // 同曜同教科
    "\x98\x41\x91\xB1\x8A\x4A\x8E\x6E\x20\x20",  // 連続開始
    "\xB8\xD7\xBD\x91\xA4\xCA\xDE\xD7\xDD\xBD",  // ｸﾗｽ側ﾊﾞﾗﾝｽ
    "\x94\xF1\x8F\xED\x8B\xCE\x98\x41\x91\xB1",  // 非常勤連続
    "\x89\xC8\x96\xDA\x91\xAE\x90\xAB\x81\x40",  // 科目属性　
    "\x89\xC8\x96\xDA\x8A\xD4\x8F\xF0\x8C\x8F",  // 科目間条件
    "\x93\xAF\x97\x6A\x93\xAF\x90\xE6\x90\xB6",  // 同曜同先生
    "\x8B\xB3\x8E\xBA\x93\xAF\x8A\x77\x94\x4E",  // 教室同学年
};
constexpr char kAbsoluteMark[] = "\x81\x7E";                              // ×
constexpr char kConsideredMark[] = "\x81\xA2";                            // △
constexpr char kMeetingClash[] = "\x89\xEF\x8B\x63\x82\xC6\x8F\x64\x95\xA1";  // 会議と重複
constexpr char kWeekMarks[2][3] = {"\x82\x50", "\x82\x51"};               // １, ２
constexpr char kWeekHeader[] =
    "\x8FT&\x96\xDA@\x97j&\x93\xFA@\x8E\x9E&\x8C\xC0@\x83N\x83\x89\x83X@\x8E\xF6  \x8B\xC6@\x94\xF5    \x8Dl@";
constexpr char kHeader[] = "\x97j&\x93\xFA@\x8E\x9E&\x8C\xC0@\x83N\x83\x89\x83X@\x8E\xF6  \x8B\xC6@\x94\xF5    \x8Dl@";

constexpr int kLineBytes = 78;
constexpr int kWeekShift = 5;
constexpr int kMaxOffenders = 5;
constexpr int kMaxOtherClasses = 8;

// Conditions by their mask bit.
constexpr int kTeacherDouble = 0;
constexpr int kTeacherForbidden = 1;
constexpr int kTeacherUndesirable = 2;
constexpr int kTeacherConsecutive = 3;
constexpr int kTeacherDaily = 4;
constexpr int kRoomCapacity = 5;
constexpr int kRoomForbidden = 6;
constexpr int kLunchBreak = 10;
constexpr int kPartTime = 12;
constexpr int kSubjectAttribute = 13;
constexpr int kInterSubject = 14;
constexpr int kSameTeacherClass = 15;

bool TwoWeekLines() { return g_settings.g_timetableMode == TT_MODE_VARIABLE; }
int Considered() { return g_rules.g_consideredThreshold; }
int Absolute() { return g_rules.g_absoluteThreshold; }
bool ValidPiece(int piece) { return piece >= 1 && piece <= g_store.g_pieceCount; }
const PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }

int BlockLength(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return block;
}

// Puts bytes into the line at a position (the line is long enough), cut at the line's end without
// splitting a character; zero bytes become blanks.
void Put(std::string& line, int at, const char* text, int n) {
    if (at >= int(line.size())) return;
    const int room = std::min(n, int(line.size()) - at);
    // All n bytes are read even when the line has less room, so text must really hold that many.
    std::string piece(text, std::size_t(n));
    std::replace(piece.begin(), piece.end(), '\0', ' ');
    CopySjisText(line.data() + at, piece.data(), room);
}
void Put(std::string& line, int at, const std::string& text) { Put(line, at, text.data(), int(text.size())); }

// The dictionary name (10 bytes) of a code; blanks when it has none.
std::string CodeName(const char* code) {
    // Filled with blanks first, so the CODE_LEN bytes returned are defined even if the lookup
    // writes nothing; its result is not looked at.
    std::array<char, 24> name;
    std::memset(name.data(), ' ', sizeof name);
    LookupCodeName(code, name);
    return std::string(name.data(), CODE_LEN);
}

// A day's short name; the days of the second week of a cycle are named as those of the first.
std::string DayName(int day) {
    const auto& s = g_settings;
    int d = day;
    // With six days in week 1, day 8 becomes day 2. In the weekly mode the day is used as it is.
    if (s.g_timetableMode != TT_MODE_WEEKLY && day > s.g_week1Days) d = day - s.g_week1Days;
    const auto& names = g_texts.g_weekdayNames;
    return d >= 1 && d < int(names.size()) ? names[std::size_t(d)] : std::string();
}

std::string PeriodName(int period) {
    const auto& names = g_texts.g_periodNumerals;
    return period >= 1 && period < int(names.size()) ? names[std::size_t(period)] : std::string();
}

// The class and lesson texts of a piece as its cell shows them.
void PieceTexts(int piece, std::string& classText, std::string& lessonText) {
    char subject[CELL_TEXT_BYTES], teacher[CELL_TEXT_BYTES], cls[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
    DisplayLayoutRec layout{};
    FormatPieceCellTexts(piece, layout, subject, teacher, cls, room, -1);
    // Takes the whole buffer, zero bytes included, so the caller can cut a fixed number of bytes;
    // Put blanks the zeros.
    classText.assign(cls, CELL_TEXT_BYTES);
    lessonText.assign(subject, CELL_TEXT_BYTES);
}

// The classes (names) of the teacher's pieces other than piece at the slot, each piece once.
std::vector<std::string> OtherClassesOfTeacher(int teacher, int piece, int day, int period) {
    std::vector<std::string> classes;
    // Starting with the piece itself keeps its own classes out. A piece shared by several classes
    // is entered once, under the lowest class row that holds it at the slot.
    std::vector<int> seen{piece};
    for (int c = 1; c <= g_store.g_classCount && int(classes.size()) < kMaxOtherClasses; ++c) {
        const int other = GetClassCellPiece(c, day, period);
        if (other <= 0 || std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
        int t = 0;
        for (int n = 1; GetPieceTeacher(n, other, t) >= 0; ++n) {
            if (t != teacher) continue;
            seen.push_back(other);
            classes.push_back(CodeName(g_store.g_classes[std::size_t(c - 1)].code));
            break;
        }
    }
    return classes;
}

// The teachers or rooms of the piece at fault for condition i at the cell, in the order found
// (at most five).
std::vector<ViolationOffender> FindOffenders(int i, int piece, int classRow, int day, int period) {
    std::vector<ViolationOffender> found;
    auto add = [&](int index, int condition) {
        if (int(found.size()) < kMaxOffenders) found.push_back({index, condition});
    };
    // Teacher conditions end in this branch; every other number falls through to the rooms, where
    // anything but the capacity counts as forbidden. Callers therefore filter with
    // IsRecheckedCondition first.
    if (i <= kTeacherDaily || i == kPartTime) {
        int t = 0;
        for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n) {
            if (t <= 0 || t > g_store.g_teacherCount) continue;
            bool at = false;
            if (i == kTeacherDouble) {
                at = GetTeacherCellCount(t, day, period) >= 2;
            } else if (i == kTeacherForbidden || i == kTeacherUndesirable) {
                // The state only has to be nonzero for either condition; whether it counts as
                // forbidden or undesirable comes from the mask bit that led here.
                at = GetTeacherCellState(t, day, period) != 0;
            } else {
                int daily = 0, consecutive = 0, partTime = 0;
                // One call answers all three day rules, and a 1 marks a broken one; the next line
                // picks the answer that belongs to i.
                CheckTeacherDayRules(t, day, period, BlockLength(piece), PLACED_MODE_NEW, daily, consecutive, partTime);
                at = (i == kTeacherDaily ? daily : i == kTeacherConsecutive ? consecutive : partTime) == 1;
            }
            if (at) add(t, i);
        }
        return found;
    }
    int r = 0;
    for (int n = 1; GetPieceRoom(n, piece, r) >= 0; ++n) {
        if (r < 1 || r > g_store.g_roomCount) continue;
        const RoomRec& room = g_store.g_rooms[std::size_t(r - 1)];
        // A room whose code begins with these five characters is never reported.
        if (std::memcmp(room.code, "R9999", 5) == 0) continue;
        if (i == kRoomCapacity) {
            // Lessons are tested first, so when a room breaks both limits its capacity entry
            // precedes its grade entry.
            if (GetRoomCellCount(r, day, period) > room.simultaneousLessons) add(r, kRoomCapacity);
            // Needed only where fewer grades than lessons are allowed. With limits of 3 lessons
            // and 1 grade, a count of 2 passes the lesson test, but 2 from CountRoomPiecesOfGrade
            // exceeds 1 and adds condition 16.
            if (room.simultaneousGrades < room.simultaneousLessons &&
                CountRoomPiecesOfGrade(r, classRow, day, period, -1, PLACED_MODE_NEW) > room.simultaneousGrades)
                add(r, VIOLATION_ROOM_GRADES);
        } else if (GetRoomCellState(r, day, period) != 0) {
            add(r, kRoomForbidden);
        }
    }
    return found;
}

int RemarkOf(int condition) {
    switch (condition) {
        case kTeacherDouble: return REMARK_TEACHER_AND_CLASSES;
        case kTeacherForbidden: return REMARK_TEACHER_AND_MEETING;
        case kTeacherUndesirable:
        case kTeacherConsecutive:
        case kTeacherDaily:
        case kPartTime: return REMARK_TEACHER;
        case kRoomCapacity:
        case kRoomForbidden:
        case VIOLATION_ROOM_GRADES: return REMARK_ROOM;
        default: return REMARK_NOTHING;
    }
}

// Numbers 0 to 6 and 12: those for which FindOffenders has a test. Both must change together.
bool IsRecheckedCondition(int i) { return i <= kRoomForbidden || i == kPartTime; }

}  // namespace

std::vector<ViolationOffender> FindViolationOffenders(int condition, int piece, int classRow, int day, int period) {
    return IsRecheckedCondition(condition) ? FindOffenders(condition, piece, classRow, day, period)
                                           : std::vector<ViolationOffender>{};
}

int ViolationRemarkOf(int condition) { return RemarkOf(condition); }

bool IsOffenderCondition(int condition) { return IsRecheckedCondition(condition); }

const char* ViolationShortName(int condition) {
    return condition >= 0 && condition < kViolationConditionCount ? kShortNames[condition] : "";
}

int ViolationLevel(int condition, int piece, int classRow, int day, int period) {
    const auto& levels = g_rules.g_conditionLevels;
    switch (condition) {
        case kLunchBreak: {
            // The higher threshold is tried first. With thresholds of, say, 20 and 10, a score of
            // 15 gives 10, and a score of 5 falls back to the condition's own level.
            const int score = GetClassCellState(classRow, day, period);
            if (score >= Absolute()) return Absolute();
            if (score >= Considered()) return Considered();
            return levels[kLunchBreak];
        }
        // The preference is compared with the literal 20 while the level returned comes from the
        // thresholds: 20 gives Absolute(), 19 gives Considered().
        case kSubjectAttribute: return SlotPreferenceOfPiece(piece) >= 20 ? Absolute() : Considered();
        case kInterSubject: return CheckInterSubjectRule(piece, day, period) >= Absolute() ? Absolute() : Considered();
        case kSameTeacherClass: return levels[LEVEL_SAME_TEACHER_CLASS];
        default:
            // Bits 0 to 14 index the levels directly; a number outside the mask, 16 included,
            // gives 0.
            return condition >= 0 && condition < kSameTeacherClass ? levels[std::size_t(condition)] : 0;
    }
}

std::vector<ViolationRow> CollectViolationRows(int threshold) {
    std::vector<ViolationRow> rows;
    const auto& s = g_settings;
    for (int day = 1; day <= s.g_cycleDays; ++day) {
        for (int period = 1; period <= s.g_periodsPerDay; ++period) {
            // Reset for each slot and set only when a row is added. A piece shared by classes 1 to
            // 3 is listed under class 1, but if class 1 gives no row, class 2 is tried.
            int lastListed = 0;
            for (int c = 1; c <= g_store.g_classCount; ++c) {
                const int piece = GetClassCellPiece(c, day, period);
                if (piece <= 0 || piece == lastListed) continue;
                const int mask = GetClassCellFlags(c, day, period);
                bool first = true;
                for (int i = 0; i < 16; ++i) {
                    if (!(mask & (1 << i))) continue;
                    const int level = ViolationLevel(i, piece, c, day, period);
                    if (level < threshold) continue;
                    ViolationRow row;
                    row.day = day;
                    row.period = period;
                    row.classRow = c;
                    row.piece = piece;
                    row.level = level;
                    row.condition = i;
                    if (IsRecheckedCondition(i)) {
                        const std::vector<ViolationOffender> offenders = FindOffenders(i, piece, c, day, period);
                        if (offenders.empty()) continue;
                        // A room row can turn from capacity (5) into the grade test (16) here; its
                        // level was taken before and stays that of bit 5.
                        row.condition = offenders.front().condition;
                        row.offender = offenders.front().index;
                    }
                    row.remark = RemarkOf(row.condition);
                    // The heading goes to the first row really added, since first is cleared only
                    // after push_back; a condition skipped above does not use it up.
                    row.firstOfCell = first;
                    // Comes last because the line is built from the fields set above.
                    row.line = FormatAbnormalPieceLine(row);
                    rows.push_back(std::move(row));
                    first = false;
                    lastListed = piece;
                }
            }
        }
    }
    return rows;
}

std::string FormatAbnormalPieceLine(const ViolationRow& row) {
    const bool weeks = TwoWeekLines();
    const int shift = weeks ? kWeekShift : 0;
    std::string line(std::size_t(kLineBytes + shift), ' ');
    if (row.firstOfCell) {
        // With six days in week 1, day 8 gets the second mark, and DayName then shows it as day 2.
        if (weeks) Put(line, 3, kWeekMarks[row.day > g_settings.g_week1Days ? 1 : 0], 2);
        Put(line, 3 + shift, DayName(row.day));
        Put(line, 8 + shift, PeriodName(row.period));
        std::string classText, lessonText;
        PieceTexts(row.piece, classText, lessonText);
        Put(line, 13 + shift, classText.data(), 8);
        if (ValidPiece(row.piece) && Piece(row.piece).kind != PIECE_KIND_SINGLE) Put(line, 22 + shift, "*", 1);
        Put(line, 24 + shift, lessonText.data(), 8);
    }
    Put(line, 34 + shift, row.level >= Absolute() ? kAbsoluteMark : kConsideredMark, 2);
    Put(line, 37 + shift, ViolationShortName(row.condition), CODE_LEN);
    const int name = 49 + shift, more = 59 + shift;
    switch (row.remark) {
        case REMARK_TEACHER_AND_CLASSES:
        case REMARK_TEACHER_AND_MEETING:
        case REMARK_TEACHER: {
            if (row.offender < 1 || row.offender > g_store.g_teacherCount) break;
            Put(line, name, CodeName(g_store.g_teachers[std::size_t(row.offender - 1)].code));
            if (row.remark == REMARK_TEACHER_AND_CLASSES) {
                const std::vector<std::string> others = OtherClassesOfTeacher(row.offender, row.piece, row.day, row.period);
                // Put drops names that start past the end: in the 78-byte line those at 59 and 69
                // fit, a third at 79 does not.
                for (std::size_t k = 0; k < others.size(); ++k) Put(line, more + 10 * int(k), others[k].data(), 8);
            } else if (row.remark == REMARK_TEACHER_AND_MEETING &&
                       GetTeacherCellState(row.offender, row.day, row.period) > 0) {
                // FindOffenders accepts any nonzero state, this remark only a positive one; a
                // negative state shows the teacher alone.
                Put(line, more, kMeetingClash, CODE_LEN);
            }
            break;
        }
        case REMARK_ROOM:
            if (row.offender >= 1 && row.offender <= g_store.g_roomCount)
                Put(line, name, CodeName(g_store.g_rooms[std::size_t(row.offender - 1)].code));
            break;
        default: break;
    }
    return line;
}

std::vector<std::string> ViolationRowColumns(const std::string& line) {
    const bool weeks = TwoWeekLines();
    const int shift = weeks ? kWeekShift : 0;
    // First byte and width of each column in the line.
    std::vector<std::pair<int, int>> spans;
    if (weeks) spans.push_back({2, 4});
    // Offsets follow FormatAbnormalPieceLine: the day written at 3 lies in the span 2 to 5, or 7
    // to 10 when the week column shifts it. Unshifted, the last span ends at byte 67, so a second
    // class name at 69 is in the line but not in the list.
    for (const auto& span : {std::pair{2, 4}, {7, 4}, {13, 8}, {22, 10}, {34, 34}})
        spans.push_back({span.first + shift, span.second});
    std::vector<std::string> columns;
    for (const auto& [at, width] : spans) {
        std::string text(std::size_t(width), ' ');
        if (at < int(line.size())) CopySjisText(text.data(), line.data() + at, std::min(width, int(line.size()) - at));
        columns.push_back(std::move(text));
    }
    return columns;
}

std::string ViolationListHeader() { return TwoWeekLines() ? kWeekHeader : kHeader; }

std::vector<int> ViolationListColumnWidths() {
    std::vector<int> widths;
    if (TwoWeekLines()) widths.push_back(4);
    // The same widths as the spans in ViolationRowColumns, with the week's 4 in front; change them
    // together.
    for (int w : {4, 4, 8, 10, 34}) widths.push_back(w);
    return widths;
}
