#pragma once
// The manual creation screen (手動) without its window: the pieces of a class or a teacher that
// still have units to place are listed; a listed piece is put into the timetable by choosing it and
// clicking a cell (or dragging it onto one), a placed piece is moved by dragging it to another cell
// and taken out again by dragging it onto the list or by a right click. Every change goes straight
// into the timetable store, which every open manual screen shows.
//
// Days are relative to the week shown. A cell is named by its row (the class row in the all-class
// table, ignored in the class and teacher grids, which show the chosen entity), day and period.
// A piece taken from the grid keeps its fixed state (確定) when it lands again, or when it goes
// back because its new cell refused it.
#include <vector>

class IDrawContext;

enum ManualMode : int {
    MANUAL_ALL_CLASSES = 0,  // 全ｸﾗｽ: every class, the pieces of the chosen teacher
    MANUAL_CLASS = 1,        // ｸﾗｽ
    MANUAL_TEACHER = 2,      // 先生
};

class ManualCreation {
public:
    int Mode() const { return mode_; }
    int Entity() const { return entity_; }
    int Week() const { return week_; }
    // A change of mode, entity or week empties the hand and the selection.
    void SetMode(int mode);
    void SetEntity(int entity);
    // Week 0 or 1 of the variable two-week mode; other modes keep week 0.
    void SetWeek(int week);
    // Another timetable was loaded into the store: the piece in the hand was taken from the one it
    // replaced, and the hand is emptied.
    void ForgetTimetable() { selected_ = 0; }

    int AbsoluteDay(int day) const;
    // Blocks of the piece still to place in the week shown.
    int RemainingInWeek(int piece) const;
    // The pieces of the chosen class (shares of it) or teacher that still have a block to place in
    // the week shown, in table order, each once.
    std::vector<int> ListedPieces() const;

    // The piece chosen in the list (in the hand), 0 none.
    int SelectedPiece() const { return selected_; }
    // A click on a list row: selects it and takes its piece in hand; a click on the selected row
    // deselects it.
    void ClickListRow(int piece);

    // The piece the screen shows in the cell: the chosen class's or teacher's cell, or in the
    // all-class table the class cell when the chosen teacher teaches its piece. 0 none.
    int CellPiece(int row, int day, int period) const;

    // A click on a cell with a piece selected places it there (the row must be one of its classes
    // in the all-class table: message 29; no block left: message 20; a cell that cannot take it:
    // message 73). True when placed; the selection is emptied either way.
    bool PlaceSelected(int row, int day, int period);
    // A piece dragged from the list onto a cell: placed as by a click.
    bool DropFromList(int piece, int row, int day, int period);
    // A piece of the grid dragged onto another cell: taken out and placed there; a refused target
    // puts it back as it stood. A drop on a cell of the same piece changes nothing. True when moved.
    [[nodiscard]] bool MoveOnGrid(int row, int day, int period, int toRow, int toDay, int toPeriod);
    // A right click on a cell, or a grid piece dropped on the list: the piece is taken out of the
    // timetable (not from a slot the school does not use); with keepInHand it stays selected, so
    // that the next click on a cell places it again. True when taken out.
    bool TakeOut(int row, int day, int period, bool keepInHand);

private:
    struct Source {
        int day = 0;  // absolute
        int period = 0;
        bool fixed = false;
    };
    int CellClass(int row, int piece) const;
    bool PlaceAt(int piece, int row, int day, int period, const Source* source);
    bool TakeOutPiece(int piece, int row, int day, int period, Source& source);

    int mode_ = MANUAL_CLASS;
    int entity_ = 0;
    int week_ = 0;
    int selected_ = 0;
};
