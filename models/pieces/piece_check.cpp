/*
 * Looks for what would keep pieces from being placed: rows with error bits, teachers with too few
 * free slots, slots with fewer free teachers than free classes, and students whose electives
 * collide. RunPieceChecks gives a yes or no for each, and the other functions build the detailed
 * lists from the same helpers. Piece rows are 1-based throughout, student rows 0-based. Deleting
 * the abnormal pieces is the one step here meant to shorten the piece table.
 */
#include "models/pieces/piece_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/students.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/piece_counts.h"
#include "models/basic/cell_text.h"
#include "models/basic/user_edit.h"
#include "models/display/display_env.h"
#include "models/pieces/piece_detail.h"

namespace {
constexpr int kAllDays = FLAG_DAY_MASK;
constexpr int kClassListLayout = 1;
constexpr char kDeleteQuestion[] = "異常コマを全て削除してもよろしいですか。";
constexpr char kAbnormalListCaption[] = "異常コマリスト";

// Caps the stored count by the array size, so a walk from 1 to PieceRows() stays inside the table;
// Piece itself tests nothing.
int PieceRows() { return std::min(g_store.g_pieceCount, int(g_store.g_pieces.size())); }
const PieceRec& Piece(int row) { return g_store.g_pieces[std::size_t(row - 1)]; }
int Teachers() { return std::min(g_store.g_teacherCount, int(g_store.g_teachers.size())); }
int Classes() { return std::min(g_store.g_classCount, int(g_store.g_classes.size())); }

// Walks up to the nearest row without the CONT mark, and stops at row 1 in any case.
int HeadOf(int row) {
    while (row > 1 && IsPieceContRow(Piece(row))) --row;
    return row;
}

// A teacher group ("TGP...") is not held to its free slots.
bool IsTeacherGroup(const TeacherRec& t) { return t.code[1] == 'G' && t.code[2] == 'P'; }

bool TeacherFree(int teacher, int day, int period) {
    return GetTeacherCellState(teacher, day, period) >= CELL_BLOCKING_LIMIT && GetTeacherCellPiece(teacher, day, period) == 0;
}
bool ClassFree(int classRow, int day, int period) {
    return GetClassCellState(classRow, day, period) >= CELL_BLOCKING_LIMIT && GetClassCellPiece(classRow, day, period) == 0;
}

// The free slots and the periods still to place of every teacher, worked out on the teachers'
// counters and then given back to them.
std::vector<std::pair<int, int>> RemainingLoads() {
    auto& teachers = g_store.g_teachers;
    std::vector<std::pair<int, int>> kept, loads;
    // The computation overwrites these two counters with free slots and remaining periods, so both
    // are copied beforehand; until the loop below ends, the table does not hold its normal values.
    for (int t = 0; t < Teachers(); ++t) kept.emplace_back(teachers[std::size_t(t)].usableSlots, teachers[std::size_t(t)].assignedHours);
    ComputeTeacherRemainingLoads();
    for (int t = 0; t < Teachers(); ++t) {
        TeacherRec& rec = teachers[std::size_t(t)];
        loads.emplace_back(rec.usableSlots, rec.assignedHours);
        rec.usableSlots = kept[std::size_t(t)].first;
        rec.assignedHours = kept[std::size_t(t)].second;
    }
    return loads;
}

std::string Cut(const char* columns, int at, int bytes) {
    return FitField(FieldHead(columns + at, int(std::strlen(columns + at)), bytes), bytes, bytes);
}
std::string Number(const char* format, int value) { return FormatCellNumber(format, value); }
}  // namespace

PieceCheckResult RunPieceChecks() {
    PieceCheckResult r;
    r.consistency = AnyAbnormalPiece();
    const std::vector<std::pair<int, int>> loads = RemainingLoads();
    for (int t = 0; t < Teachers(); ++t)
        if (!IsTeacherGroup(g_store.g_teachers[std::size_t(t)]) && loads[std::size_t(t)].first < loads[std::size_t(t)].second)
            r.teacherHours = true;
    const SlotCounts slots = ComputeSlotCounts();
    for (std::size_t i = 0; i < slots.teachers.size(); ++i)
        if (slots.teachers[i] < slots.classes[i]) r.slotTeachers = true;
    r.students = !ConflictingStudents().empty();
    return r;
}

std::string AbnormalPieceHeader() { return "科目@クラス@先生@教室@種別@連続@単位@"; }

std::vector<int> AbnormalPieceWidths() { return {22, 10, 10, 10, 6, 4, 4}; }

bool AnyAbnormalPiece() {
    for (int row = 1; row <= PieceRows(); ++row)
        if (Piece(row).errorBits != 0) return true;
    return false;
}

std::vector<AbnormalPieceRow> AbnormalPieceRows() {
    std::vector<AbnormalPieceRow> rows;
    for (int row = 1; row <= PieceRows(); ++row) {
        if (Piece(row).errorBits == 0) continue;
        AbnormalPieceRow r;
        r.row = row;
        r.head = HeadOf(row);
        const PieceRec& head = Piece(r.head);
        char text[PIECE_LIST_ROW_BYTES + 1];
        char columns[PIECE_LIST_COLUMN_BYTES] = {};
        int block = 0, units1 = 0, units2 = 0;
        GetPieceUnits(r.head, block, units1, units2);
        // A result other than 0 leaves subject, teacher and room empty; the remaining cells are
        // filled all the same.
        if (FormatPieceListColumns(text, r.head, 1, head.classIndex, kClassListLayout, 0, LIST_TARGET_CLASS, 0, columns) == 0) {
            r.cells[0] = std::string(" ").append(Cut(columns, 0, 20));
            r.cells[2] = std::string(" ").append(Cut(columns, 22, 8));
            r.cells[3] = std::string(" ").append(Cut(columns, 66, 8));
        }
        // The class of the row itself: a CONT row's own class is the one at fault.
        std::array<char, 20> name{};
        LookupCodeName(Piece(row).classCode, name);
        r.cells[1] = std::string(" ").append(FitField(FieldHead(name.data(), 10, 8), 8, 8));
        r.cells[4] = std::string(" ").append(FitField(PieceKindLabel(head.kind), 4, 4));
        r.cells[5] = Number("%3d ", block);
        r.cells[6] = Number("%3d ", units1);
        // Class errors are read from the row itself, teacher and room errors from the head, whose
        // teacher and room are the ones shown.
        r.red[1] = (Piece(row).errorBits & LINK_ERR_CLASS) != 0;
        r.red[2] = (head.errorBits & LINK_ERR_TEACHER) != 0;
        r.red[3] = (head.errorBits & LINK_ERR_ROOM) != 0;
        // Both number cells turn red when the units do not divide into blocks: block 2 with 5
        // units leaves 1. A block of 0 counts as 1, which avoids a division by zero.
        r.red[5] = r.red[6] = units1 % std::max(block, 1) != 0;
        rows.push_back(std::move(r));
    }
    return rows;
}

int DeleteAbnormalPieces() {
    if (ShowMessage(kDeleteQuestion, kAbnormalListCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES) return 0;
    int deleted = 0;
    // The loop header has no step: a delete moves later rows up, so row advances only past rows
    // without errors, and PieceRows() is read anew each time.
    for (int row = 1; row <= PieceRows();) {
        if (Piece(row).errorBits == 0) {
            ++row;
            continue;
        }
        // The whole piece goes, and the walk goes on where its head stood.
        const int head = HeadOf(row);
        deleted += DeleteDetailPiece(head);
        // With a head at 4 and the error in its CONT row 6, the walk goes back to 4, where the
        // next piece now stands.
        row = head;
    }
    return deleted;
}

std::vector<TeacherHoursRow> TeacherHoursRows() {
    std::vector<TeacherHoursRow> rows;
    const std::vector<std::pair<int, int>> loads = RemainingLoads();
    for (int t = 0; t < Teachers(); ++t) {
        TeacherHoursRow row;
        std::array<char, 20> name{};
        LookupCodeName(g_store.g_teachers[std::size_t(t)].code, name);
        row.name = std::string(" ").append(FitField(FieldHead(name.data(), 10, 8), 8, 8));
        row.freeSlots = loads[std::size_t(t)].first;
        row.remaining = loads[std::size_t(t)].second;
        // Teacher groups are listed and can be short here too, although RunPieceChecks passes over
        // them.
        row.isShort = row.freeSlots < row.remaining;
        rows.push_back(std::move(row));
    }
    return rows;
}

SlotCounts ComputeSlotCounts() {
    SlotCounts s;
    s.days = g_settings.g_cycleDays;
    s.periods = g_settings.g_periodsPerDay;
    s.teachers.assign(std::size_t(std::max(s.days * s.periods, 0)), 0);
    s.classes.assign(s.teachers.size(), 0);
    for (int day = 1; day <= s.days; ++day)
        for (int period = 1; period <= s.periods; ++period) {
            // Slots run day by day: with 6 periods, day 2 period 3 is index 8.
            const std::size_t i = std::size_t((day - 1) * s.periods + period - 1);
            for (int t = 1; t <= Teachers(); ++t) s.teachers[i] += TeacherFree(t, day, period) ? 1 : 0;
            for (int c = 1; c <= Classes(); ++c) s.classes[i] += ClassFree(c, day, period) ? 1 : 0;
        }
    return s;
}

ClassDayCounts ComputeClassDayCounts() {
    ClassDayCounts r;
    const int days = g_settings.g_cycleDays;
    for (int day = 1; day <= days; ++day) {
        r.days.push_back(day);
        r.dayNames.push_back(DayName(day));
    }
    // The days on which each teacher has a free period.
    std::vector<int> teacherDays(std::size_t(Teachers()) + 1, 0);
    // Bit day - 1 stands for a day, and one free period sets it: free periods on days 1 and 3 give
    // 5.
    for (int t = 1; t <= Teachers(); ++t)
        for (int day = 1; day <= days; ++day)
            for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
                if (TeacherFree(t, day, period)) teacherDays[std::size_t(t)] |= 1 << (day - 1);
    // The days on which all teachers of each piece are free; a CONT row takes its head's.
    std::vector<int> pieceDays(std::size_t(PieceRows()) + 1, 0);
    // Rows are taken in ascending order because a CONT row copies the mask its head got earlier in
    // this walk.
    for (int row = 1; row <= PieceRows(); ++row) {
        if (IsPieceContRow(Piece(row))) {
            pieceDays[std::size_t(row)] = pieceDays[std::size_t(HeadOf(row))];
            continue;
        }
        // Starts with every day and keeps those the teachers share: 5 and 6 leave 4, day 3 alone.
        // A teacher number outside the table changes nothing.
        int mask = kAllDays;
        for (int n = 1;; ++n) {
            int teacher = 0;
            if (GetPieceTeacher(n, row, teacher) < 0) break;
            if (teacher >= 1 && teacher <= Teachers()) mask &= teacherDays[std::size_t(teacher)];
        }
        // A mask that nothing narrowed, as for a piece without teachers, becomes 0, so the piece
        // adds to no day.
        pieceDays[std::size_t(row)] = mask == kAllDays ? 0 : mask;
    }
    r.counts.assign(std::size_t(Classes()), std::vector<int>(std::size_t(days), 0));
    // Counts rows, not pieces: each CONT row adds to its own class, so a piece shared by two
    // classes appears under both.
    for (int row = 1; row <= PieceRows(); ++row) {
        const int c = Piece(row).classIndex;
        if (c < 1 || c > Classes()) continue;
        for (int day = 1; day <= days; ++day)
            if (pieceDays[std::size_t(row)] & (1 << (day - 1))) ++r.counts[std::size_t(c - 1)][std::size_t(day - 1)];
    }
    return r;
}

std::vector<int> ConflictingStudents() {
    std::vector<int> students;
    const int rows = std::min(g_store.g_studentCount, int(g_store.g_students.size()));
    for (int s = 0; s < rows; ++s) {
        if (std::strncmp(g_store.g_students[std::size_t(s)].code, CONT_MARK_STUDENT, std::strlen(CONT_MARK_STUDENT)) == 0)
            continue;
        // CONT rows are passed over above, so a student is listed by the head row; a result of 0
        // means the electives collide.
        if (CheckStudentElectives(s) == 0) students.push_back(s);
    }
    return students;
}
