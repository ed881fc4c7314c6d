#pragma once
// The period split (期間分割, 258): the subjects of one grade as rows, the reference and annual units
// and three periods at a time as columns, tabs for the grades, scroll bars for subjects and
// periods. A period's dates are entered in 期間入力 (265) and the split is confirmed in 275. The
// model and the files are models/periods/period_split.
#include <string>
#include <vector>

#include <QDialog>

#include "models/periods/period_split.h"

class CSelectCellGrid;
class QLabel;
class QPlainTextEdit;
class QScrollBar;
class QTabBar;

// Dialog 265: the start and end of a period, picked on the calendar.
class CPeriodEntryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 265;
    static constexpr int kStartLabel = 1102;
    static constexpr int kEndLabel = 1103;
    static constexpr int kStartPick = 1025;
    static constexpr int kEndPick = 1026;
    static constexpr int kDecideId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kDeleteId = 1098;
    static constexpr int kDeleted = 1098;

    CPeriodEntryDlg(QWidget* parent, const SplitDate& start, const SplitDate& end, bool canDelete);
    int DoModal();
    void TakePickedDate(bool end, const SplitDate& date);
    SplitDate start, end;

private:
    void Pick(bool end);
    void OnDecide();
    void ShowDates();
    QLabel* startLabel_;
    QLabel* endLabel_;
};

// Dialog 275: the periods to be made, confirmed.
class CPeriodSplitConfirmDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 275;
    static constexpr int kListEdit = 1101;
    static constexpr int kExecuteId = 1;
    static constexpr int kCancelId = 2;
    CPeriodSplitConfirmDlg(QWidget* parent, const std::string& periods);
    int DoModal();
};

class CPeriodSplitDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 258;
    static constexpr int kGridId = 1100;
    static constexpr int kVScrollId = 1042;
    static constexpr int kHScrollId = 1099;
    static constexpr int kTabId = 1094;
    static constexpr int kExecuteId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kColumns = 7;
    static constexpr int kRows = 15;
    static constexpr int kSubjectRows = 11;

    // folder: the data folder whose subject names and annual units are split.
    CPeriodSplitDlg(QWidget* parent, const fs::path& folder);
    int DoModal();

    SplitModel& Model() { return model_; }
    CSelectCellGrid& Grid() { return *grid_; }
    // The grade group shown (1 to 3) and the scroll positions.
    void ShowGroup(int group);
    void ScrollPeriods(int position);
    void ScrollSubjects(int position);
    // Edits a cell as a double-click or Enter does.
    void EditCell(int column, int row);
    // The text of a cell as the grid shows it (UTF-8).
    std::string CellText(int column, int row) const;
    void OnExecute();
    void OnSkip();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Fill();
    void SetScrollRanges();
    int PeriodRowOfColumn(int column) const;
    void AddPeriod();
    bool AskUnits(int column, int row, int maximum, int& value);

    fs::path folder_;
    SplitModel model_;
    CSelectCellGrid* grid_;
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    QTabBar* tabs_;
    int group_ = 1;
};
