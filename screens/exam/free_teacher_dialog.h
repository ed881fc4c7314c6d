#pragma once
// 空き先生情報 (233): the teachers free in one lesson slot of an absent teacher, in the order of
// the chosen sort key; 確定 (or a double click) counts a self-study period for the chosen one.
#include <vector>

#include <QDialog>

#include "screens/common/table_pane.h"
#include "ui/list_table.h"

class QLabel;
class QPushButton;

// The drawn list of the free teachers: No., name, abbreviation, subject area, homeroom class,
// part-time mark and self-study count of each teacher of the list, in the list's order.
class CFreeTeacherTable : public CListTable {
public:
    const std::vector<int>* teachers = nullptr;  // 0-based teacher indexes in display order
    void DrawRows(IDrawContext& dc);
};

class CFreeTeacherDlg : public QDialog {
public:
    enum { kDialogId = 233, kScrollBarId = 456, kConfirmButton = 204, kSortButton = 106, kCloseButton = 108 };
    // The absent teacher (1-based), the day and the period of the slot to cover.
    CFreeTeacherDlg(QWidget* parent, int absentTeacher, int day, int period);
    int sortKey = 0;
    // Centres the dialog at its opening size (it may be made larger), lays the list out with sort key
    // 0 and runs it: QDialog::Accepted after a confirmed choice, Rejected after 終 了.
    int DoModal();
    // The layout of the opening, without running the dialog.
    void InitDialog();
    void Rebuild();
    void OnConfirm(int row);
    void OnSort();
    CFreeTeacherTable& Table() { return table_; }
    const QImage& Picture() const { return pane_.Picture(); }
    TablePane& Pane() { return pane_; }
    const std::vector<int>& List() const { return list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceControls();
    void LayOut();

    int absent_, day_, period_;
    std::vector<int> list_;
    CFreeTeacherTable table_;
    TablePane pane_;
    QLabel* title_;
    QPushButton* confirm_;
    QPushButton* sort_;
    QPushButton* close_;
};
