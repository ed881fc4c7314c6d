#pragma once
// The editable list of the basic-data screens: a report list (ui/report_list.h) whose host screen
// code decides what a click on a cell does (an in-place edit, a drop-down choice, the slot-attribute
// or subject-attribute dialog, a toggle, a detail screen or nothing) and whose finished edits go
// into the tables through the cell edit rules (models/basic/cell_edit.h).
//
// The host's protocol: a click reported by the list goes to BeginEdit and, when that asks for it,
// to RunCellAction (a result of 2: refill); Enter goes to CommitEdit, Escape to EndEdit, each
// followed by a refill; the new-record command is BeginEdit with no cell.
#include <functional>
#include <vector>

#include "models/basic/cell_edit.h"
#include "ui/report_list.h"

class CEditableListCtrl : public CReportListCtrl {
    Q_OBJECT
public:
    static constexpr int kControlId = 1114;
    // RunCellAction's results.
    static constexpr int kEditorStarted = 1;
    static constexpr int kTableChanged = 2;

    explicit CEditableListCtrl(int screen, QWidget* parent = nullptr);

    int Screen() const { return screen_; }
    // The table row (0-based) of each list row, set by the host as it fills the list.
    std::vector<int> records;
    // Opens a detail screen for the record of a row (the course, student, special-subject and
    // elective-group lists); the host posts the screen's command and closes itself.
    std::function<void(int detailScreen, int record)> openDetail;

    // A click on a cell (row -1: below the rows, or the new-record command). 0 when it is done,
    // nonzero when RunCellAction follows.
    int BeginEdit(int row, int column);
    // The action of the clicked cell; *result 1 when an editor was started, 2 when a table changed.
    void RunCellAction(int row, int column, int* result);
    // Opens the cell's drop-down choice; nonzero when shown.
    int ShowCellCombo(int row, int column);
    // Applies the open edit or choice (at most once) and ends it. 1 when a table changed.
    int CommitEdit();
    // Ends the open edit or choice without applying it.
    void EndEdit();
    bool IsNewRow() const { return newRow_; }

    // The host's handling of a click that opens a cell: BeginEdit, then RunCellAction when asked;
    // true when a table changed (the host refills).
    bool OpenCell(int row, int column);
    // The host's handling of the list's keys: Enter commits the edit and refills at the same
    // scroll position, Escape ends it and refills, Delete (outside an edit) calls onDelete.
    void HandleKey(int key, const std::function<void()>& refill, const std::function<void()>& onDelete);

private:
    int RecordOf(int row) const;
    bool SubjectKnown(int row) const;
    // The in-place editor over a cell, started from the stored value.
    void StartEditor(int row, int column);

    int screen_;
    bool newRow_ = false;
    CellChoice choice_;
    // The text the open editor started from.
    std::string startText_;
};
