#pragma once
// The moves of the manual exchange screen (手差替) without its window: picking a placed piece up
// and dropping it on another cell or into the parking area (退避領域) of 20 slots, the hand of
// double-clicks, the exchange with the piece in the target cell of the class table and the
// push-out of the pieces in the way in the teacher table, each after a question; and the history
// of elementary steps that undo and redo replay, up to 500 of them.
//
// Days are relative to the week shown; rows are class numbers (class table) or teacher numbers
// (teacher table), 1-based. Every change goes through the placement operations of the engine, so
// the class, teacher and room grids, the blocks still to place and the counters change together.
//
// A piece keeps its fixed state (確定) wherever it is carried: in the hand, in a parking slot and in
// the history, so that a fixed piece that is moved, exchanged or undone stands fixed again.
// A refused gesture leaves the store, the parking area, the hand and the history as they were.
// Every gesture, undo and redo ends by scoring the whole timetable again (RebuildTimetable), so the
// scores shown never depend on the order of the moves.
#include <array>
#include <functional>
#include <vector>

#include "data/tables.h"
#include "data/timetable/pieces.h"

class IDrawContext;

// The elementary steps of the history.
enum ExchangeOp : int {
    STEP_PLACE = 1,   // the piece in the hand went into the cell (row, day, period)
    STEP_LIFT = 2,    // the piece of the cell (row, day, period) went into the hand
    STEP_PARK = 3,    // the piece in the hand went into the slot
    STEP_UNPARK = 4,  // the piece in the slot went into the hand
};

struct ExchangeStep {
    int op = 0;
    int piece = 0;
    int slot = 0;    // STEP_PARK, STEP_UNPARK: 0-19
    int day = 0;     // STEP_PLACE, STEP_LIFT: relative to the week shown
    int period = 0;  // the first period of the piece's block
    int row = 0;
    int fixed = 0;   // 1 when the piece was fixed as it moved
    bool operator==(const ExchangeStep&) const = default;
};

// The tables of the screen.
enum ExchangeTable : int {
    EXCHANGE_CLASS_TABLE = 1,
    EXCHANGE_TEACHER_TABLE = 2,
};

inline constexpr int kParkingSlots = 20;
inline constexpr int kExchangeHistorySteps = 500;
// Pieces a push-out may move at most.
inline constexpr int kMaxForcedRemovals = 18;

// The questions the moves ask (the screen shows them as Yes/No boxes captioned "手差替").
class IExchangeQuestions {
public:
    virtual ~IExchangeQuestions() = default;
    // The occupant of the target cell of the class table is to be moved out ("...のコマが強制的に
    // 抜かれます。"). piece, absolute day and the first period of its block.
    virtual bool ConfirmExchange(int piece, int day, int period) = 0;
    // The pieces in the way of a placement in the teacher table are to be pushed out ("強制的に
    // コマを抜いてもよろしいですか。"), asked about the first of them.
    virtual bool ConfirmPushOut(int piece, int day, int period) = 0;
};

// Where a drag ends.
struct ExchangeTarget {
    enum Kind : int { NOWHERE = 0, CELL = 1, SLOT = 2 } kind = NOWHERE;
    int row = 0;
    int day = 0;
    int period = 0;
    int slot = 0;
};

// The first parking slot shown when visible slots fit the window: the scroll position kept while
// it leaves visible slots behind it, else the last position that does (never negative).
int FirstVisibleParkingSlot(int first, int visible);

class ManualExchange {
public:
    explicit ManualExchange(IExchangeQuestions& questions);

    int Mode() const { return mode_; }
    int Week() const { return week_; }
    // The class table or the teacher table; the history is cleared when the mode changes.
    void SetMode(int mode);
    // Week 0 or 1 (the variable two-week mode only); a change clears the history, the parking area
    // and the hand.
    void SetWeek(int week);
    // Another timetable was loaded into the store: the history, the parking area and the hand
    // belonged to the one it replaced, and go with it.
    void ForgetTimetable();

    // The day of the timetable store for a day of the week shown.
    int AbsoluteDay(int day) const;
    // The piece of a cell of the table shown (class or teacher cell), 0 when empty.
    int CellPiece(int row, int day, int period) const;
    // Blocks of the piece still to place in the week shown.
    int RemainingInWeek(int piece) const;

    int HeldPiece() const { return hand_.piece; }
    bool HeldFixed() const { return hand_.fixed != 0; }
    int ParkedPiece(int slot) const;
    const std::array<int, kParkingSlots>& Parking() const { return parking_; }

    // Gestures; true when something changed.
    bool DragFromCell(int row, int day, int period, const ExchangeTarget& target);
    bool DragFromSlot(int slot, const ExchangeTarget& target);
    bool DoubleClickCell(int row, int day, int period);
    bool DoubleClickSlot(int slot);
    // A piece chosen from the remaining list goes into an empty hand, or replaces a piece that came
    // from the list, when the parking area holds fewer copies of it than its blocks still to place;
    // message 20 when none is left. True when the hand holds it.
    bool TakeFromList(int piece);

    // Undo and redo one step; false when there is none or its replay was refused.
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < int(steps_.size()); }
    bool Undo();
    bool Redo();
    int HistoryCount() const { return int(steps_.size()); }
    int HistoryPosition() const { return position_; }
    const std::vector<ExchangeStep>& History() const { return steps_; }

private:
    struct Carried {
        int piece = 0;
        int fixed = 0;
    };

    bool Lift(int piece, int row, int day, int period, bool record);
    // The lift of the piece an exchange displaces, recorded as such.
    bool LiftDisplaced(int piece, int row, int day, int period);
    bool Place(int row, int day, int period, bool allowPushOut, bool record);
    bool PlaceInClassTable(int row, int day, int period);
    bool PlaceInTeacherTable(int row, int day, int period, bool allowPushOut);
    bool PushOut(int day, const std::vector<std::array<int, 3>>& forced);
    bool DropOnCell(int piece, const std::function<bool()>& take, const ExchangeTarget& target);
    bool Park(int slot, bool record);
    bool Unpark(int slot, bool record);
    bool ReplayBackward(const ExchangeStep& step);
    bool ReplayForward(const ExchangeStep& step);
    void Record(const ExchangeStep& step);
    void BeginGesture(bool emptyHand);
    bool EndGesture(bool done, bool restoreHand);
    int FreeSlot() const;
    int FreeSlotCount() const;
    int PieceBlockStart(int piece, int absoluteDay, int period) const;
    void DropSurplusParkedCopy(int piece);
    // The pieces standing in the way of the piece's block at (absolute day, period): -1 when the
    // block does not fit the day, meets a blocked cell or more than kMaxForcedRemovals pieces.
    int CollectForcedRemovals(int piece, int absoluteDay, int period, std::vector<std::array<int, 3>>& forced) const;

    IExchangeQuestions& questions_;
    int mode_ = EXCHANGE_CLASS_TABLE;
    int week_ = 0;
    Carried hand_;
    bool listPick_ = false;
    std::array<int, kParkingSlots> parking_{};
    std::array<int, kParkingSlots> parkedFixed_{};
    std::vector<ExchangeStep> steps_;
    int position_ = 0;
    bool warned_ = false;
    bool liftingDisplaced_ = false;  // the lift being recorded is that of an exchange's displaced piece

    // What a gesture may change, kept while it runs so that a refusal restores it whole.
    struct Saved {
        GridState grid;
        CreationCounters counters{};
        int modified = 0;
        Carried hand;
        bool listPick = false;
        std::array<int, kParkingSlots> parking{};
        std::array<int, kParkingSlots> parkedFixed{};
        std::vector<ExchangeStep> steps;
        int position = 0;
    } saved_;
};
