/*
 * Edits the live timetable for the manual screen. Pieces from the list go straight to PlaceAt; a
 * piece on the grid first passes through TakeOutPiece, which records where it stood, and
 * MoveOnGrid hands that record to PlaceAt so that a refused piece can go back. Callers give days
 * relative to the week shown, and AbsoluteDay converts them before the store is read or changed.
 */
#include "models/creation/manual_creation.h"

#include <algorithm>
#include <cstddef>

#include "data/host/app_message.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/creation_counters.h"
#include "engine/piece_counts.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "models/creation/piece_facts.h"

namespace {

// The entry of the shared g_pieceLists that this screen uses; each listing for a chosen entity
// fills it anew.
constexpr int kListOfScreen = 2;

}  // namespace

// The entity is cleared as well, because the same number means a class in MANUAL_CLASS and a
// teacher in the other two modes.
void ManualCreation::SetMode(int mode) {
    mode_ = mode;
    entity_ = 0;
    selected_ = 0;
}

void ManualCreation::SetEntity(int entity) {
    entity_ = entity;
    selected_ = 0;
}

void ManualCreation::SetWeek(int week) {
    // In the other modes the call has no effect at all, so the selection stays too.
    if (g_settings.g_timetableMode != TT_MODE_VARIABLE) return;
    week_ = week;
    selected_ = 0;
}

int ManualCreation::AbsoluteDay(int day) const {
    // With 5 days in the first week, day 2 of week 1 is absolute day 7, and day 2 of week 0 stays
    // 2.
    return g_settings.g_timetableMode == TT_MODE_VARIABLE && week_ == 1 ? day + g_settings.g_week1Days : day;
}

int ManualCreation::RemainingInWeek(int piece) const {
    if (piece < 1 || piece > g_store.g_pieceCount) return 0;
    // The first day of the week shown is enough to find the counter's week. Pieces count from 1,
    // the counter table from 0.
    const int week = CounterWeekOfDay(AbsoluteDay(1));
    return g_grid.g_pieceRemaining[std::size_t(piece - 1)][std::size_t(week)];
}

std::vector<int> ManualCreation::ListedPieces() const {
    std::vector<int> pieces;
    if (entity_ <= 0) return pieces;
    // Both calls leave their result in the shared list read below. The all-class table takes the
    // second branch, as its entity is a teacher.
    if (mode_ == MANUAL_CLASS) ListPiecesOfClass(entity_, kListOfScreen);
    else ListPiecesOfTeacherOrRoom(entity_, 1, kListOfScreen);
    const PieceList& list = g_pieceListing.g_pieceLists[kListOfScreen];
    for (int i = 0; i < list.count; ++i) {
        const int piece = list.pieces[std::size_t(i)];
        if (RemainingInWeek(piece) > 0 && std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
            pieces.push_back(piece);
    }
    return pieces;
}

void ManualCreation::ClickListRow(int piece) { selected_ = piece == selected_ ? 0 : piece; }

// The class row whose cell the screen shows for the row: the chosen class, the row of the
// all-class table, or for the teacher grid the first class of the piece.
int ManualCreation::CellClass(int row, int piece) const {
    if (mode_ == MANUAL_CLASS) return entity_;
    if (mode_ == MANUAL_ALL_CLASSES) return row;
    int classRow = 0;
    GetPieceClass(1, piece, classRow);
    return classRow;
}

int ManualCreation::CellPiece(int row, int day, int period) const {
    if (entity_ <= 0) return 0;
    const int absoluteDay = AbsoluteDay(day);
    if (mode_ == MANUAL_TEACHER) {
        if (entity_ > g_store.g_teacherCount) return 0;
        // Negative results become 0, so callers have a single value for an empty cell.
        return std::max(0, GetTeacherCellPiece(entity_, absoluteDay, period));
    }
    // Teacher mode has returned by now, so CellClass does not use the piece and 0 will do.
    const int piece = std::max(0, GetClassCellPiece(CellClass(row, 0), absoluteDay, period));
    // A piece the chosen teacher does not teach counts as no piece, so it can be neither dragged
    // nor taken out from this table.
    if (mode_ == MANUAL_ALL_CLASSES && piece > 0 && !PieceHasTeacher(piece, entity_)) return 0;
    return piece;
}

// Places the piece with its block at (day, period) of the week shown. A piece from the grid
// (source given) needs no block left to place and goes back to its source when refused.
bool ManualCreation::PlaceAt(int piece, int row, int day, int period, const Source* source) {
    // The old cell is scored afresh, since a piece that is not fixed carries its score as the cell
    // state. A negative score is raised to 0 so that the piece is still put back. For a piece from
    // the list there is nothing to do.
    auto putBack = [&] {
        if (!source) return;
        const int score = EvaluatePiecePair(piece, source->day, source->period);
        PlacePiece(nullptr, piece, source->day, source->period, source->fixed ? CELL_FIXED : std::max(score, 0), 0);
    };
    const int absoluteDay = AbsoluteDay(day);
    int firstDay = 1, lastDay = g_settings.g_cycleDays;
    // Only the variable mode limits the target to one week; otherwise 2 asks for the whole cycle.
    // A target outside the range is refused without a message.
    WeekDayRange(g_settings.g_timetableMode == TT_MODE_VARIABLE ? week_ : 2, firstDay, lastDay);
    if (absoluteDay < firstDay || absoluteDay > lastDay || period < 1 || period > g_settings.g_periodsPerDay) {
        putBack();
        return false;
    }
    if (mode_ == MANUAL_ALL_CLASSES && !PieceHasClass(piece, row)) {
        ShowAppMessage(kMsgWrongClass);
        putBack();
        return false;
    }
    if (!source && RemainingInWeek(piece) <= 0) {
        ShowAppMessage(kMsgNoPieceLeft);
        return false;
    }
    const int score = EvaluatePiecePair(piece, absoluteDay, period);
    // The score must be tested first: PlacePiece is then reached only with a valid one, which
    // becomes the cell's state unless the piece was fixed.
    if (score < 0 ||
        PlacePiece(nullptr, piece, absoluteDay, period, source && source->fixed ? CELL_FIXED : score, 0) != 0) {
        ShowAppMessage(kMsgPieceNotPlaced);
        putBack();
        return false;
    }
    return true;
}

bool ManualCreation::TakeOutPiece(int piece, int row, int day, int period, Source& source) {
    const int absoluteDay = AbsoluteDay(day);
    if (piece <= 0 || GetSchoolSlotState(absoluteDay, period) == CELL_UNUSABLE) return false;
    const int classRow = CellClass(row, piece);
    // Any period of a block may be grabbed, but removal and record both use its first one:
    // grabbing period 4 of a block that starts in period 3 records 3.
    const int start = FindPieceBlockStart(classRow, absoluteDay, period, piece, PieceBlockLength(piece));
    // Must come before the removal, as the fixed state is read from the cell that is about to be
    // emptied.
    source = {absoluteDay, start, GetClassCellState(classRow, absoluteDay, start) == CELL_FIXED};
    RemovePiece(nullptr, piece, absoluteDay, start, 0);
    // Reading the cell again shows whether the piece really went; if it did not, nothing is
    // rebuilt and the caller stops.
    if (GetClassCellPiece(classRow, absoluteDay, start) == piece) return false;
    RebuildTimetable(nullptr);
    return true;
}

bool ManualCreation::PlaceSelected(int row, int day, int period) {
    const int piece = selected_;
    // Cleared before the attempt, so a refused cell empties the hand as well.
    selected_ = 0;
    return piece > 0 && PlaceAt(piece, row, day, period, nullptr);
}

bool ManualCreation::DropFromList(int piece, int row, int day, int period) {
    selected_ = 0;
    return piece > 0 && PlaceAt(piece, row, day, period, nullptr);
}

bool ManualCreation::MoveOnGrid(int row, int day, int period, int toRow, int toDay, int toPeriod) {
    const int piece = CellPiece(row, day, period);
    selected_ = 0;
    // The target is compared while the piece still stands, so a drop inside its own block ends
    // here without touching the timetable.
    if (piece <= 0 || CellPiece(toRow, toDay, toPeriod) == piece) return false;
    Source source;
    if (!TakeOutPiece(piece, row, day, period, source)) return false;
    return PlaceAt(piece, toRow, toDay, toPeriod, &source);
}

bool ManualCreation::TakeOut(int row, int day, int period, bool keepInHand) {
    const int piece = CellPiece(row, day, period);
    Source source;
    // An empty cell gives piece 0, which TakeOutPiece refuses; the selection then stays as it was.
    if (!TakeOutPiece(piece, row, day, period, source)) return false;
    selected_ = keepInHand ? piece : 0;
    return true;
}
