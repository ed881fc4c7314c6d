#include "models/creation/allocation.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "data/master/lessons.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/creation_counters.h"
#include "engine/placement.h"
#include "models/basic/user_edit.h"
#include "models/creation/piece_facts.h"

namespace {

PieceRec& Piece(int piece) { return g_store.g_pieces[std::size_t(piece - 1)]; }
LessonRec& Lesson(int row) { return g_store.g_lessons[std::size_t(row - 1)]; }

// Rows of the piece: its head and its continuation rows.
int PieceRows(int piece) { return std::max(1, Piece(piece).shareCount); }

bool OtherPieceUsesLesson(int piece) {
    for (int p = 1; p <= g_store.g_pieceCount; ++p)
        if (p != piece && !IsPieceContRow(Piece(p)) && Piece(p).lessonIndex == Piece(piece).lessonIndex &&
            !IsSpecialSubjectPiece(Piece(p)))
            return true;
    return false;
}

// A lesson code no lesson uses: "L" and the smallest free four-digit number.
std::string FreeLessonCode() {
    for (int j = 1; j <= 9999; ++j) {
        char text[8];
        std::snprintf(text, sizeof text, "L%04d", j);
        char code[10];
        SetField(code, text);
        if (FindLesson(code) < 0) return text;
    }
    return {};
}

// The same for pieces: "P" and the smallest free four-digit number.
std::string FreePieceCode() {
    for (int j = 1; j <= 9999; ++j) {
        char text[8];
        std::snprintf(text, sizeof text, "P%04d", j);
        char code[10];
        SetField(code, text);
        if (FindPieceByCode(code) == 0) return text;
    }
    return {};
}

// Appends a copy of the lesson's rows under a new code; the new head row, or -1.
int DuplicateLesson(int lesson) {
    const int rows = std::max(1, Lesson(lesson).rowCount);
    const int head = g_store.g_lessonCount + 1;
    for (int k = 0; k < rows; ++k) {
        LessonRec copy = Lesson(lesson + k);
        if (k == 0) SetField(copy.code, FreeLessonCode());
        if (AppendLesson(copy) != 0) return -1;
    }
    return head;
}

// Writes the marked teachers (rooms) into the lesson's rows, head first, in table order.
void ApplyMarkedResources(int kind, int lesson, std::vector<int> marked) {
    std::sort(marked.begin(), marked.end());
    const int rows = std::max(1, Lesson(lesson).rowCount);
    for (int k = 0; k < rows && k < int(marked.size()); ++k) {
        LessonRec row = Lesson(lesson + k);
        const int entity = marked[std::size_t(k)];
        if (kind == ALLOCATE_TEACHERS) {
            std::copy_n(g_store.g_teachers[std::size_t(entity - 1)].code, 10, row.teacherCode);
            row.teacherIndex = entity;
        } else {
            std::copy_n(g_store.g_rooms[std::size_t(entity - 1)].code, 10, row.roomCode);
            row.roomIndex = entity;
        }
        SetLesson(lesson + k, row);
    }
}

// The piece moves to a lesson row of its own (code and index).
void MovePieceToLesson(int piece, int lesson) {
    for (int r = piece; r < piece + PieceRows(piece); ++r) {
        std::copy_n(Lesson(lesson).code, 10, Piece(r).lessonCode);
        Piece(r).lessonIndex = lesson;
    }
    g_store.g_piecesDirty = 1;
}

// Appends a copy of the piece's rows with the lesson; the new head row, or -1.
int DuplicatePiece(int piece, int lesson) {
    const int head = g_store.g_pieceCount + 1;
    for (int r = piece; r < piece + PieceRows(piece); ++r) {
        PieceRec copy = Piece(r);
        if (r == piece) SetField(copy.code, FreePieceCode());
        std::copy_n(Lesson(lesson).code, 10, copy.lessonCode);
        copy.lessonIndex = lesson;
        if (AddPiece(copy) != 0) return -1;
    }
    return head;
}

// The new piece joins the ordered range of the placement order right after its last ordered
// piece; its continuation rows follow the others at the end.
void InsertIntoPieceOrder(int piece, int oldRows) {
    auto& order = g_grid.g_pieceOrder;
    int& ordered = g_pieceState.g_orderedPieceCount;
    const int rows = PieceRows(piece);
    if (oldRows + rows > int(order.size())) return;
    ordered = std::clamp(ordered, 0, oldRows);
    std::copy_backward(order.begin() + ordered, order.begin() + oldRows, order.begin() + oldRows + 1);
    order[std::size_t(ordered)] = piece;
    ++ordered;
    for (int k = 1; k < rows; ++k) order[std::size_t(oldRows + k)] = piece + k;
    for (int j = 1; j <= oldRows + rows; ++j)
        if (const int row = order[std::size_t(j - 1)]; row >= 1 && row <= g_store.g_pieceCount)
            Piece(row).orderPosition = j;
}

struct PlacedBlock {
    int day = 0;
    int period = 0;
    bool fixed = false;
};

// Takes every block of the piece out of the grids, with where it stood and whether it was fixed.
std::vector<PlacedBlock> TakeOutBlocks(IDrawContext* dc, int piece) {
    std::vector<PlacedBlock> blocks;
    int classRow = 0;
    GetPieceClass(1, piece, classRow);
    const int block = PieceBlockLength(piece);
    for (int day = 1; day <= g_settings.g_cycleDays; ++day)
        for (int period = 1; period <= g_settings.g_periodsPerDay; ++period)
            if (GetClassCellPiece(classRow, day, period) == piece &&
                FindPieceBlockStart(classRow, day, period, piece, block) == period)
                blocks.push_back({day, period, GetClassCellState(classRow, day, period) == CELL_FIXED});
    for (const PlacedBlock& b : blocks) RemovePiece(dc, piece, b.day, b.period, 0);
    return blocks;
}

// Puts a block back, scored where it stands, or fixed again.
void PutBack(IDrawContext* dc, int piece, const PlacedBlock& b) {
    const int score = EvaluatePiecePair(piece, b.day, b.period);
    PlacePiece(dc, piece, b.day, b.period, b.fixed ? CELL_FIXED : std::max(score, 0), 0);
}

}  // namespace

int AllocatablePiece(int classRow, int day, int period) {
    const int piece = GetClassCellPiece(classRow, day, period);
    if (piece <= 0 || piece > g_store.g_pieceCount) return 0;
    if (IsSpecialSubjectPiece(Piece(piece)) || Piece(piece).kind > PIECE_KIND_PAIR_BASE) return 0;
    const int lesson = Piece(piece).lessonIndex;
    if (lesson < 1 || lesson > g_store.g_lessonCount) return 0;
    return piece;
}

int RequiredAllocationCount(int piece) {
    if (piece <= 0 || piece > g_store.g_pieceCount) return 0;
    const int lesson = Piece(piece).lessonIndex;
    if (lesson < 1 || lesson > g_store.g_lessonCount) return 0;
    return std::max(1, Lesson(lesson).rowCount);
}

bool IsAllocationRowBusy(int kind, int entity, int day, int period) {
    if (kind == ALLOCATE_TEACHERS) return GetTeacherCellPiece(entity, day, period) > 0;
    if (entity < 1 || entity > g_store.g_roomCount) return false;
    const int capacity = std::max(1, g_store.g_rooms[std::size_t(entity - 1)].simultaneousLessons);
    return GetRoomCellCount(entity, day, period) >= capacity;
}

std::string AllocationChoiceProblem(int piece, const AllocationChoice& choice) {
    if (int(choice.marked.size()) == RequiredAllocationCount(piece)) return {};
    return choice.kind == ALLOCATE_TEACHERS ? "先生を選択して下さい。" : "教室を選択してください";
}

std::string AllocationRefusalText(int result) {
    if (result == ALLOCATION_LESSON_TABLE_FULL) return "科目数の制限を越えました。割当てできません。";
    if (result == ALLOCATION_PIECE_TABLE_FULL) return "コマ数の制限を越えました。割当てできません。";
    return {};
}

int Reallocate(IDrawContext* dc, int classRow, int day, int period, const AllocationChoice& choice) {
    int piece = AllocatablePiece(classRow, day, period);
    if (piece == 0 || !AllocationChoiceProblem(piece, choice).empty()) return ALLOCATION_NOTHING;
    const int original = piece;
    UserEdit edit;
    const int block = PieceBlockLength(piece);
    const int start = FindPieceBlockStart(classRow, day, period, piece, block);
    // Every block leaves the grids while the lesson's rows change, so that the teacher and room
    // cells follow the rows; all but the clicked one go back as they stood.
    std::vector<PlacedBlock> blocks = TakeOutBlocks(dc, piece);
    PlacedBlock clicked{day, start, false};
    for (auto b = blocks.begin(); b != blocks.end(); ++b)
        if (b->day == day && b->period == start) {
            clicked = *b;
            blocks.erase(b);
            break;
        }

    int result = ALLOCATION_DONE;
    int lesson = Piece(piece).lessonIndex;
    const int lessonRows = std::max(1, Lesson(lesson).rowCount);
    const bool lessonRoom = lessonRows + g_store.g_lessonCount <= g_settings.g_lessonCapacity;
    if (OtherPieceUsesLesson(piece)) {
        if (!lessonRoom || (lesson = DuplicateLesson(lesson)) < 0) {
            result = ALLOCATION_LESSON_TABLE_FULL;
            lesson = Piece(piece).lessonIndex;
        } else {
            MovePieceToLesson(piece, lesson);
        }
    }
    // A lesson placed once a week has no other period to keep apart from the clicked one.
    const bool split = choice.scope == ALLOCATION_SCOPE_PERIOD && Lesson(lesson).hours > block;
    if (result == ALLOCATION_DONE && !split) {
        ApplyMarkedResources(choice.kind, lesson, choice.marked);
    } else if (result == ALLOCATION_DONE) {
        const int rows = PieceRows(piece);
        const bool lessonsFit = lessonRows + g_store.g_lessonCount <= g_settings.g_lessonCapacity;
        const bool piecesFit = rows + g_store.g_pieceCount <= std::min(g_settings.g_pieceCapacity, int(g_store.g_pieces.size()));
        if (!lessonsFit || !piecesFit) {
            result = lessonsFit ? ALLOCATION_PIECE_TABLE_FULL : ALLOCATION_LESSON_TABLE_FULL;
        } else {
            const int week = CounterWeekOfDay(day);
            LessonRec head = Lesson(lesson);
            head.hours -= block;
            SetLesson(lesson, head);
            --g_grid.g_pieceRemaining[std::size_t(piece - 1)][std::size_t(week)];
            const int newLesson = DuplicateLesson(lesson);
            LessonRec newHead = Lesson(newLesson);
            newHead.hours = block;
            newHead.week2Change = 0;
            SetLesson(newLesson, newHead);
            ApplyMarkedResources(choice.kind, newLesson, choice.marked);
            const int oldRows = g_store.g_pieceCount;
            const int newPiece = DuplicatePiece(piece, newLesson);
            for (int r = newPiece; r < newPiece + rows; ++r) g_grid.g_pieceRemaining[std::size_t(r - 1)] = {0, 0};
            g_grid.g_pieceRemaining[std::size_t(newPiece - 1)][std::size_t(week)] = 1;
            InsertIntoPieceOrder(newPiece, oldRows);
            piece = newPiece;
        }
    }
    for (const PlacedBlock& b : blocks) PutBack(dc, original, b);
    PutBack(dc, piece, clicked);
    return result;
}
