#pragma once
// The subject names (科目名称, 101) and the master-data list screen: one view for them and for the
// subject areas (202), school duties (203),
// meetings (204), grades (205), classes (206), rooms (207), teachers (208) and lessons (209), and
// for the course (604) and student (605) lists of the senior-high level, each a list of one record
// per row edited in place (screens/common/editable_list.h). Its toolbar adds, deletes, moves,
// imports and exports names; a click on a header sorts the table by that column.
#include "screens/common/editable_list.h"
#include "screens/screen_view.h"

class CMasterListView : public CScreenView {
    Q_OBJECT
public:
    explicit CMasterListView(IScreenFrame& frame);
    ~CMasterListView() override;

    void OnInitialUpdate() override;
    // Another screen changed the tables (a subject area renamed beside the lessons): the list is
    // filled again from them, unless a cell is being edited.
    void OnTablesChanged() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    CEditableListCtrl& List() { return *list_; }
    // Empties the list and fills it again from the tables, keeping the top row and the selection.
    void Refill();
    // What the list reports: a click on a cell (row -1 below the rows), a key, a header click.
    void OnCellClick(int row, int column);
    void OnListKey(int key);
    void OnColumnClick(int column);
    // The toolbar's commands.
    void OnNew();
    void OnDelete();
    void OnMove(bool up);
    int SortOrder() const { return sortOrder_; }
    // The screen's title, the caption of its messages.
    const char* Title() const;

private:
    void SetUpColumns();
    // The list row of a record, -1 when it is not listed.
    int RowOfRecord(int record) const;

    int screen_;
    CEditableListCtrl* list_;
    int sortOrder_ = 1;
};
