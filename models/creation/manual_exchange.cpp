/*
 * Moves pieces between table cells, a one-piece hand and the parking slots, and keeps a replayable
 * history of those moves. Drags and double-clicks take a snapshot with BeginGesture, run the
 * elementary moves Lift, Place, Park and Unpark, and close with EndGesture, which restores the
 * snapshot or rebuilds the timetable. The elementary moves all pass through hand_, so another
 * piece can be shifted only while the hand is empty or set aside. Undo and Redo run the same moves
 * with recording switched off. Parking changes only members of this class; the timetable grids
 * change in Lift and Place.
 */
#include "models/creation/manual_exchange.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/auto_create.h"
#include "engine/creation_counters.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "models/creation/piece_facts.h"

namespace {


// A failed lookup gives 0, the same as no teacher, and PushOut refuses to move the piece in both
// cases.
int FirstTeacherOf(int piece) {
    int teacher = 0;
    if (GetPieceTeacher(1, piece, teacher) < 0) return 0;
    return teacher;
}

}  // namespace

// Keeps the last page full: with 8 slots visible, first 15 becomes 12 (20 - 8). If 25 would fit,
// shown is cut to 20 and the result is 0.
int FirstVisibleParkingSlot(int first, int visible) {
    const int shown = std::clamp(visible, 0, kParkingSlots);
    return std::clamp(first, 0, std::max(0, kParkingSlots - shown));
}

ManualExchange::ManualExchange(IExchangeQuestions& questions) : questions_(questions) {}

// The row of a step is a class or a teacher number depending on the mode, so old steps cannot be
// replayed in the other table. The parking area and the hand hold no rows and stay.
void ManualExchange::SetMode(int mode) {
    if (mode == mode_) return;
    steps_.clear();
    position_ = 0;
    mode_ = mode;
}

// Recorded days are relative to the week shown, and parked copies are measured against that week's
// remaining blocks, so both are dropped before the week changes.
void ManualExchange::SetWeek(int week) {
    if (week == week_ || g_settings.g_timetableMode != TT_MODE_VARIABLE) return;
    ForgetTimetable();
    week_ = week;
}

void ManualExchange::ForgetTimetable() {
    steps_.clear();
    position_ = 0;
    parking_.fill(0);
    parkedFixed_.fill(0);
    hand_ = {};
    listPick_ = false;
}

// With g_week1Days at 6, day 2 of week 1 becomes store day 8; days of week 0 pass through
// unchanged.
int ManualExchange::AbsoluteDay(int day) const {
    if (g_settings.g_timetableMode != TT_MODE_WEEKLY && week_ == 1) return day + g_settings.g_week1Days;
    return day;
}

// Negative results of the grid lookups become 0, so callers have a single value for "no piece".
int ManualExchange::CellPiece(int row, int day, int period) const {
    const int absoluteDay = AbsoluteDay(day);
    if (mode_ == EXCHANGE_TEACHER_TABLE) {
        if (row < 1 || row > g_store.g_teacherCount) return 0;
        return std::max(0, GetTeacherCellPiece(row, absoluteDay, period));
    }
    return std::max(0, GetClassCellPiece(row, absoluteDay, period));
}

// Day 1 of the week shown selects the counter week. A piece number outside 1 to g_pieceCount gives
// 0, which reads as nothing left to place.
int ManualExchange::RemainingInWeek(int piece) const {
    if (piece < 1 || piece > g_store.g_pieceCount) return 0;
    const int week = CounterWeekOfDay(AbsoluteDay(1));
    return g_grid.g_pieceRemaining[std::size_t(piece - 1)][std::size_t(week)];
}

int ManualExchange::ParkedPiece(int slot) const {
    if (slot < 0 || slot >= kParkingSlots) return 0;
    return parking_[std::size_t(slot)];
}

int ManualExchange::FreeSlot() const {
    for (int i = 0; i < kParkingSlots; ++i)
        if (parking_[std::size_t(i)] == 0) return i;
    return -1;
}

int ManualExchange::FreeSlotCount() const {
    return int(std::count(parking_.begin(), parking_.end(), 0));
}

// The first period of the block of the piece that covers the period, read in the first class
// whose cell holds it.
int ManualExchange::PieceBlockStart(int piece, int absoluteDay, int period) const {
    // For a two-period block in periods 3 and 4, asking about period 4 gives 3.
    const int block = PieceBlockLength(piece);
    for (int classRow : PieceClasses(piece))
        if (GetClassCellPiece(classRow, absoluteDay, period) == piece)
            return FindPieceBlockStart(classRow, absoluteDay, period, piece, block);
    // No class holds the piece at this time, so the period comes back unchanged.
    return period;
}

// Parking does not lower the remaining count, so once a placement brings that count to 0, a copy
// still parked stands for no block. The first copy found is cleared, and nothing happens while
// blocks remain.
void ManualExchange::DropSurplusParkedCopy(int piece) {
    if (RemainingInWeek(piece) != 0) return;
    for (int i = 0; i < kParkingSlots; ++i)
        if (parking_[std::size_t(i)] == piece) {
            parking_[std::size_t(i)] = 0;
            parkedFixed_[std::size_t(i)] = 0;
            return;
        }
}

void ManualExchange::Record(const ExchangeStep& step) {
    // Recording after an undo discards the steps that could have been redone: with 10 steps and
    // position_ at 7, three are cut and the new step becomes the eighth.
    steps_.resize(std::size_t(position_));
    if (int(steps_.size()) >= kExchangeHistorySteps) {
        // The warning appears once in the life of the object; EndGesture does not reset the flag.
        if (!warned_) {
            warned_ = true;
            // The exchange's lift of the displaced piece has words of its own.
            const char* tail = step.op == STEP_LIFT && liftingDisplaced_
                                   ? "個しか保存できません。\nこの情報保存すると、古い情報から削除されます。"
                                   : "個しか保存できません。\nこの情報を保存すると、古い保存情報から削除されます。";
            ShowMessage("「元に戻す」「やり直し」の情報は、" + std::to_string(kExchangeHistorySteps) + tail,
                        LevelCaption());
        }
        // At 500 steps the oldest goes and position_ drops to 499, so the push below brings both
        // back to 500.
        steps_.erase(steps_.begin());
        --position_;
    }
    steps_.push_back(step);
    ++position_;
}

// The flag is up only during this call, so that Record, reached through Lift, picks the wording
// for an exchange.
bool ManualExchange::LiftDisplaced(int piece, int row, int day, int period) {
    liftingDisplaced_ = true;
    const bool lifted = Lift(piece, row, day, period, true);
    liftingDisplaced_ = false;
    return lifted;
}

// Takes the piece whose block starts at (day, period) of the row out of the table into the hand.
bool ManualExchange::Lift(int piece, int row, int day, int period, bool record) {
    if (piece <= 0) return false;
    const int absoluteDay = AbsoluteDay(day);
    if (g_settings.g_timetableMode == TT_MODE_FIXED && GetSchoolSlotState(absoluteDay, period) == CELL_UNUSABLE)
        return false;
    // The piece is read through a class cell in both modes. In the teacher table row is a teacher,
    // so a class of the piece that has it at this time is searched for.
    int classRow = 0;
    if (mode_ == EXCHANGE_CLASS_TABLE) {
        if (GetClassCellPiece(row, absoluteDay, period) != piece) return false;
        classRow = row;
    } else {
        for (int c : PieceClasses(piece))
            if (GetClassCellPiece(c, absoluteDay, period) == piece) {
                classRow = c;
                break;
            }
        if (classRow == 0) return false;
    }
    const int start = FindPieceBlockStart(classRow, absoluteDay, period, piece, PieceBlockLength(piece));
    // Read before RemovePiece empties the cell; the hand, the slot and the step then carry the
    // flag on.
    const int fixed = GetClassCellState(classRow, absoluteDay, start) == CELL_FIXED ? 1 : 0;
    RemovePiece(nullptr, piece, absoluteDay, start, 0);
    // The cell is read back to learn whether the removal took place. If the piece still stands
    // there, the hand and the history stay untouched.
    if (GetClassCellPiece(classRow, absoluteDay, start) == piece) return false;
    hand_ = {piece, fixed};
    listPick_ = false;
    // Stores the block's first period rather than the one asked for, since replay passes it to
    // Place as the starting period.
    if (record) Record({STEP_LIFT, piece, 0, day, start, row, fixed});
    return true;
}

bool ManualExchange::PlaceInClassTable(int row, int day, int period) {
    const int piece = hand_.piece;
    if (RemainingInWeek(piece) <= 0) {
        ShowAppMessage(kMsgNoPieceLeft);
        return false;
    }
    if (!PieceHasClass(piece, row)) {
        ShowAppMessage(kMsgWrongClass);
        return false;
    }
    const int absoluteDay = AbsoluteDay(day);
    const int score = EvaluatePiecePair(piece, absoluteDay, period);
    // A fixed piece is placed with CELL_FIXED instead of its score, which makes it fixed again. A
    // negative score refuses before PlacePiece is called.
    if (score < 0 || PlacePiece(nullptr, piece, absoluteDay, period, hand_.fixed ? CELL_FIXED : score, 0) != 0) {
        ShowAppMessage(kMsgCannotSet);
        return false;
    }
    return true;
}

// Scans each class of the piece over the periods of its block and lists every obstructing block as
// {piece, class row, first period}. Returns their number, 0 when the way is clear, or -1 with an
// empty list when a push-out cannot help.
int ManualExchange::CollectForcedRemovals(int piece, int absoluteDay, int period,
                                          std::vector<std::array<int, 3>>& forced) const {
    forced.clear();
    // With 6 periods a day, a two-period block fits at period 5 (5 + 2 - 1 = 6) but not at 6.
    const int block = PieceBlockLength(piece);
    // A block that runs past the day would read the next day's cells.
    if (period < 1 || period + block - 1 > g_settings.g_periodsPerDay) return -1;
    for (int classRow : PieceClasses(piece))
        for (int k = 0; k < block; ++k) {
            if (GetClassCellState(classRow, absoluteDay, period + k) < CELL_BLOCKING_LIMIT) {
                forced.clear();
                return -1;
            }
            const int occupant = GetClassCellPiece(classRow, absoluteDay, period + k);
            if (occupant <= 0 || occupant == piece) continue;
            // Blocks, not pieces: two blocks of one piece in the way both go.
            const int start = FindPieceBlockStart(classRow, absoluteDay, period + k, occupant, PieceBlockLength(occupant));
            // A long block, or one shared by several classes, is met in several cells; comparing
            // piece and block start keeps it to one entry and so one parking slot.
            if (std::any_of(forced.begin(), forced.end(), [&](const auto& f) {
                    return f[0] == occupant && PieceBlockStart(occupant, absoluteDay, f[2]) == start;
                }))
                continue;
            // Eighteen blocks are accepted; a nineteenth turns the whole placement down.
            if (int(forced.size()) == kMaxForcedRemovals) {
                forced.clear();
                return -1;
            }
            forced.push_back({occupant, classRow, start});
        }
    return int(forced.size());
}

// Lifts each listed piece into the next free parking slot, with its steps.
bool ManualExchange::PushOut(int day, const std::vector<std::array<int, 3>>& forced) {
    // Lift and Park work through hand_, so the piece being placed is set aside here and put back
    // on both exits.
    const Carried kept = hand_;
    const int absoluteDay = AbsoluteDay(day);
    for (const auto& [occupant, classRow, period] : forced) {
        const int slot = FreeSlot();
        const int teacher = FirstTeacherOf(occupant);
        hand_ = {};
        const int start = FindPieceBlockStart(classRow, absoluteDay, period, occupant, PieceBlockLength(occupant));
        // The teacher number serves as the row because push-outs happen in the teacher table. A
        // failure may leave earlier blocks already parked; the refused gesture's EndGesture brings
        // them back.
        if (slot < 0 || teacher <= 0 || !Lift(occupant, teacher, day, start, true) || !Park(slot, true)) {
            hand_ = kept;
            return false;
        }
    }
    hand_ = kept;
    return true;
}

bool ManualExchange::PlaceInTeacherTable(int row, int day, int period, bool allowPushOut) {
    const int piece = hand_.piece;
    if (!PieceHasTeacher(piece, row)) return false;
    const int absoluteDay = AbsoluteDay(day);
    std::vector<std::array<int, 3>> forced;
    const int count = CollectForcedRemovals(piece, absoluteDay, period, forced);
    if (count < 0) {
        ShowAppMessage(kMsgCannotSet);
        return false;
    }
    if (count > 0) {
        // Replays pass allowPushOut as false, so an undo or redo that meets an obstacle is refused
        // without a question. Slots are counted before asking, so a confirmed push-out has room
        // for every block.
        if (!allowPushOut || FreeSlotCount() < count) return false;
        const int first = forced.front()[0];
        if (!questions_.ConfirmPushOut(first, absoluteDay, PieceBlockStart(first, absoluteDay, forced.front()[2])))
            return false;
        if (!PushOut(day, forced)) return false;
        // Emptying the cells does not guarantee that the piece fits, so it is evaluated against
        // the changed grid.
        if (EvaluatePiecePair(piece, absoluteDay, period) < 0) {
            ShowAppMessage(kMsgCannotSet);
            return false;
        }
    }
    const int score = EvaluatePiecePair(piece, absoluteDay, period);
    if (score < 0) return false;
    return PlacePiece(nullptr, piece, absoluteDay, period, hand_.fixed ? CELL_FIXED : score, 0) == 0;
}

// Puts the piece in the hand into the cell of the table shown with every check of the table.
bool ManualExchange::Place(int row, int day, int period, bool allowPushOut, bool record) {
    // A copy, because hand_ is emptied before the step is recorded. When the placement is refused,
    // the hand keeps its piece.
    const Carried carried = hand_;
    if (carried.piece <= 0) return false;
    const bool placed = mode_ == EXCHANGE_TEACHER_TABLE ? PlaceInTeacherTable(row, day, period, allowPushOut)
                                                        : PlaceInClassTable(row, day, period);
    if (!placed) return false;
    hand_ = {};
    if (record) Record({STEP_PLACE, carried.piece, 0, day, period, row, carried.fixed});
    DropSurplusParkedCopy(carried.piece);
    return true;
}

// An occupied slot or an empty hand is refused, so a parked piece is never overwritten.
bool ManualExchange::Park(int slot, bool record) {
    if (slot < 0 || slot >= kParkingSlots || parking_[std::size_t(slot)] != 0 || hand_.piece <= 0) return false;
    parking_[std::size_t(slot)] = hand_.piece;
    parkedFixed_[std::size_t(slot)] = hand_.fixed;
    if (record) Record({STEP_PARK, hand_.piece, slot, 0, 0, 0, hand_.fixed});
    hand_ = {};
    return true;
}

bool ManualExchange::Unpark(int slot, bool record) {
    if (slot < 0 || slot >= kParkingSlots || parking_[std::size_t(slot)] == 0) return false;
    // The slot is read before it is cleared below; whatever the hand held is replaced.
    hand_ = {parking_[std::size_t(slot)], parkedFixed_[std::size_t(slot)]};
    listPick_ = false;
    parking_[std::size_t(slot)] = 0;
    parkedFixed_[std::size_t(slot)] = 0;
    if (record) Record({STEP_UNPARK, hand_.piece, slot, 0, 0, 0, hand_.fixed});
    return true;
}

// Each step is undone by its opposite, with the hand loaded from the step where a piece is needed,
// because list picks and setting the hand aside leave no steps. Recording stays off, since it
// would cut away the steps still to be redone.
bool ManualExchange::ReplayBackward(const ExchangeStep& step) {
    switch (step.op) {
    case STEP_PLACE:
        hand_ = {};
        return Lift(step.piece, step.row, step.day, step.period, false);
    case STEP_LIFT:
        hand_ = {step.piece, step.fixed};
        return Place(step.row, step.day, step.period, false, false);
    case STEP_PARK:
        // Without this check the undo could bring up a different piece than the one the step
        // parked.
        if (ParkedPiece(step.slot) != step.piece) return false;
        return Unpark(step.slot, false);
    case STEP_UNPARK:
        hand_ = {step.piece, step.fixed};
        return Park(step.slot, false);
    default: return false;
    }
}

// Push-outs need no question here: their lifts and parks are steps of their own, replayed before
// the placement that needed them.
bool ManualExchange::ReplayForward(const ExchangeStep& step) {
    switch (step.op) {
    case STEP_PLACE:
        hand_ = {step.piece, step.fixed};
        return Place(step.row, step.day, step.period, false, false);
    case STEP_LIFT:
        hand_ = {};
        return Lift(step.piece, step.row, step.day, step.period, false);
    case STEP_PARK:
        hand_ = {step.piece, step.fixed};
        return Park(step.slot, false);
    case STEP_UNPARK:
        if (ParkedPiece(step.slot) != step.piece) return false;
        hand_ = {};
        return Unpark(step.slot, false);
    default: return false;
    }
}

// Reverses one elementary step, not a whole gesture: an exchange by dragging in the class table
// records lift, park, lift and place, so it takes four undos.
bool ManualExchange::Undo() {
    if (!CanUndo()) return false;
    const ExchangeStep step = steps_[std::size_t(position_ - 1)];
    if (!ReplayBackward(step)) return false;
    --position_;
    RebuildTimetable(nullptr);
    return true;
}

bool ManualExchange::Redo() {
    if (!CanRedo()) return false;
    // position_ counts the steps in effect and is also the index of the next one to redo: at
    // position 2, Undo takes steps_[1] and Redo takes steps_[2].
    const ExchangeStep step = steps_[std::size_t(position_)];
    if (!ReplayForward(step)) return false;
    ++position_;
    RebuildTimetable(nullptr);
    return true;
}

// The initializer follows the field order of Saved. There is only one snapshot, so gestures must
// not nest, and every path after this call has to reach EndGesture.
void ManualExchange::BeginGesture(bool emptyHand) {
    saved_ = {g_grid, g_pieceState.g_creationCounters, g_placement.g_timetableModified, hand_, listPick_,
              parking_, parkedFixed_, steps_, position_};
    if (emptyHand) hand_ = {};
}

// Ends a gesture: a refused one leaves the store, the parking area, the hand and the history as
// they were before it; a done one has every placement scored again. A drag ends with the hand it
// started with.
bool ManualExchange::EndGesture(bool done, bool restoreHand) {
    if (!done) {
        g_grid = std::move(saved_.grid);
        g_pieceState.g_creationCounters = saved_.counters;
        g_placement.g_timetableModified = saved_.modified;
        hand_ = saved_.hand;
        listPick_ = saved_.listPick;
        parking_ = saved_.parking;
        parkedFixed_ = saved_.parkedFixed;
        steps_ = std::move(saved_.steps);
        position_ = saved_.position;
        saved_ = {};
        return false;
    }
    // Brings back a piece that an earlier double-click left in the hand, which the drag had to
    // empty for its own use.
    if (restoreHand) {
        hand_ = saved_.hand;
        listPick_ = saved_.listPick;
    }
    saved_ = {};
    RebuildTimetable(nullptr);
    return true;
}

bool ManualExchange::DragFromCell(int row, int day, int period, const ExchangeTarget& target) {
    const int piece = CellPiece(row, day, period);
    if (piece <= 0) return false;
    const int start = PieceBlockStart(piece, AbsoluteDay(day), period);
    BeginGesture(true);
    bool done = false;
    if (target.kind == ExchangeTarget::SLOT) {
        const int parked = ParkedPiece(target.slot);
        // ParkedPiece gives 0 for a slot out of range as well as for a free one, so the range is
        // tested separately. A slot holding the same piece refuses without a message.
        if (target.slot >= 0 && target.slot < kParkingSlots && parked == 0)
            done = Lift(piece, row, day, start, true) && Park(target.slot, true);
        else if (parked != 0 && parked != piece)
            ShowMessage("退避領域の指定場所には、既にコマが入っています。", LevelCaption(),
                        MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    } else if (target.kind == ExchangeTarget::CELL) {
        // Taking the piece is passed as a function so that DropOnCell can check the target, ask
        // and park the occupant first.
        done = DropOnCell(piece, [&] { return Lift(piece, row, day, start, true); }, target);
    }
    return EndGesture(done, true);
}

bool ManualExchange::DragFromSlot(int slot, const ExchangeTarget& target) {
    const int piece = ParkedPiece(slot);
    if (piece <= 0 || target.kind != ExchangeTarget::CELL) return false;
    BeginGesture(true);
    const bool done = DropOnCell(piece, [&] { return Unpark(slot, true); }, target);
    return EndGesture(done, true);
}

// A dragged piece dropped on a cell: take it (from its cell or its slot), then place it; in the
// class table a piece in the target cell is exchanged into the parking area after the question.
bool ManualExchange::DropOnCell(int piece, const std::function<bool()>& take, const ExchangeTarget& target) {
    const int absoluteDay = AbsoluteDay(target.day);
    const int occupant = CellPiece(target.row, target.day, target.period);
    // Covers a block dropped on one of its own periods as well as on another block of the same
    // piece.
    if (occupant == piece) return false;
    if (mode_ == EXCHANGE_TEACHER_TABLE) {
        // A drop anywhere on an occupying block aims at its first period: period 4 of a block over
        // 3 and 4 becomes 3.
        const int period = occupant > 0 ? PieceBlockStart(occupant, absoluteDay, target.period) : target.period;
        return take() && Place(target.row, target.day, period, true, true);
    }
    if (!PieceHasClass(piece, target.row)) {
        ShowAppMessage(kMsgWrongClass);
        return false;
    }
    if (occupant == 0) return take() && Place(target.row, target.day, target.period, true, true);
    const int start = PieceBlockStart(occupant, absoluteDay, target.period);
    // A piece dragged from the parking area still fills its own slot here, so with all 20 taken
    // the exchange is refused.
    const int slot = FreeSlot();
    if (slot < 0 || !questions_.ConfirmExchange(occupant, absoluteDay, start)) return false;
    // The occupant goes first, because its cells and the single hand must be free before the
    // dragged piece is taken and placed.
    return LiftDisplaced(occupant, target.row, target.day, start) && Park(slot, true) && take() &&
           Place(target.row, target.day, start, true, true);
}

bool ManualExchange::DoubleClickCell(int row, int day, int period) {
    // The hand is kept, since it carries a piece from one double-click to the next.
    BeginGesture(false);
    const int piece = hand_.piece;
    const int occupant = CellPiece(row, day, period);
    if (piece <= 0) {
        const bool done = occupant > 0 && Lift(occupant, row, day, PieceBlockStart(occupant, AbsoluteDay(day), period), true);
        return EndGesture(done, false);
    }
    if (mode_ == EXCHANGE_TEACHER_TABLE) return EndGesture(Place(row, day, period, true, true), false);
    // Each refusal ends the gesture: nothing is placed into an occupied or blocked cell.
    if (RemainingInWeek(piece) <= 0) {
        ShowAppMessage(kMsgNoPieceLeft);
        return EndGesture(false, false);
    }
    if (!PieceHasClass(piece, row)) {
        ShowAppMessage(kMsgWrongClass);
        return EndGesture(false, false);
    }
    if (occupant > 0) {
        const int absoluteDay = AbsoluteDay(day);
        const int start = PieceBlockStart(occupant, absoluteDay, period);
        const int slot = FreeSlot();
        if (occupant == piece || slot < 0 || !questions_.ConfirmExchange(occupant, absoluteDay, start))
            return EndGesture(false, false);
        // Lift overwrites the hand and Park empties it, so the piece waiting to be placed is kept
        // aside until the occupant is parked.
        const Carried held = hand_;
        hand_ = {};
        if (!LiftDisplaced(occupant, row, day, start) || !Park(slot, true)) return EndGesture(false, false);
        hand_ = held;
    }
    return EndGesture(Place(row, day, period, true, true), false);
}

// The hand decides the direction: a held piece goes into the slot, while an empty hand takes the
// slot's piece.
bool ManualExchange::DoubleClickSlot(int slot) {
    if (slot < 0 || slot >= kParkingSlots) return false;
    BeginGesture(false);
    if (hand_.piece > 0) {
        if (parking_[std::size_t(slot)] != 0) {
            ShowAppMessage(kMsgCannotSet);
            return EndGesture(false, false);
        }
        return EndGesture(Park(slot, true), false);
    }
    return EndGesture(Unpark(slot, true), false);
}

bool ManualExchange::TakeFromList(int piece) {
    const int remaining = RemainingInWeek(piece);
    if (remaining <= 0) {
        ShowAppMessage(kMsgNoPieceLeft);
        return false;
    }
    // A piece that came from a cell or a slot has to be put down first; only an earlier list pick
    // may be replaced.
    if (hand_.piece > 0 && !listPick_) return false;
    const int parked = int(std::count(parking_.begin(), parking_.end(), piece));
    // Parked copies use up the remaining count: with 2 left and 1 parked the piece is taken, with
    // 2 parked the hand is emptied and the result is false.
    hand_ = parked < remaining ? Carried{piece, 0} : Carried{};
    listPick_ = true;
    return hand_.piece == piece;
}
