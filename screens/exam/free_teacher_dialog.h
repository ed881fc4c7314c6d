#pragma once
// 空き先生情報 (233): the teachers free in one lesson slot of an absent teacher, in the order of
// the chosen sort key; 確定 (or a double click) counts a self-study period for the chosen one.
#include <vector>

#include <QDialog>

class QLabel;
class QTableWidget;

class CFreeTeacherDlg : public QDialog {
public:
    // The absent teacher (1-based), the day and the period of the slot to cover.
    CFreeTeacherDlg(QWidget* parent, int absentTeacher, int day, int period);
    int sortKey = 0;
    void Rebuild();
    void OnConfirm(int row);
    void OnSort();
    QTableWidget* Table() const { return table_; }
    const std::vector<int>& List() const { return list_; }

private:
    int absent_, day_, period_;
    std::vector<int> list_;
    QLabel* title_;
    QTableWidget* table_;
};
