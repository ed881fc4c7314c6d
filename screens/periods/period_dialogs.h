#pragma once
// The period dialogs: the period list (実施期間入力, 298) with its toolbar 新規, 削除, 変更 and
// 時間割, the dates and week shape of a period (299) and the whole year's week shape (308). Every
// edit goes through models/periods/period_edits; the dialogs only collect what the user chose and
// give it back (they change no setting in memory themselves).
#include <array>
#include <string>
#include <vector>

#include <QDialog>

#include "data/records.h"
#include "models/periods/period_edits.h"

class QButtonGroup;
class QLineEdit;
class QTreeWidget;

// The six radio buttons of 時間割作成モード with the days of the weekly timetable and their spin.
class CWeekShapeBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstRadioId = 1066;
    static constexpr int kRadioIds[6] = {1066, 1067, 1068, 1003, 1069, 1004};
    static constexpr int kDaysEdit = 1097;
    static constexpr int kSpinId = 1008;

    explicit CWeekShapeBox(QWidget* parent);
    // Shows the stored week shape; Shape gives it back as it was while the choice is unchanged.
    void SetShape(int alternateSaturday, int mode, int days);
    PeriodWeekShape Shape() const;
    int Choice() const;
    int Days() const { return days_; }
    // One step of the spin (delta 0 or less: one day more): the weekly choice is taken.
    void StepDays(int delta);

private:
    void ShowDays();
    QButtonGroup* radios_;
    QLineEdit* daysEdit_;
    int days_ = 5;
    PeriodWeekShape stored_;
};

// Dialog 299: a period's start and end, picked on the calendar, and its week shape.
class CPeriodDatesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 299;
    static constexpr int kStartEdit = 1000;
    static constexpr int kEndEdit = 172;
    static constexpr int kStartPick = 1025;
    static constexpr int kEndPick = 1026;
    static constexpr int kExecuteId = 240;
    static constexpr int kCancelId = 2;

    // start and end: MMDD of the period edited, blanks for a new one. The week shape opens with
    // what the period's klmbas00.dat holds (weekly, 5 days for a new period).
    CPeriodDatesDlg(QWidget* parent, const std::string& start, const std::string& end);
    // IDOK with Start(), End() and Shape() filled, or IDCANCEL.
    int DoModal();
    // The calendar's pick for the start (end false) or the end.
    void TakePickedDate(bool end, int month, int day);
    const std::string& Start() const { return start_; }
    const std::string& End() const { return end_; }
    PeriodWeekShape Shape() const { return shape_; }
    CWeekShapeBox& WeekShape() { return *box_; }

private:
    void Pick(bool end);
    void OnExecute();
    void ShowDates();
    std::string start_, end_;
    PeriodWeekShape shape_;
    CWeekShapeBox* box_;
    QLineEdit* startEdit_;
    QLineEdit* endEdit_;
};

// Dialog 308: the whole year's week shape.
class CPeriodModeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 308;
    static constexpr int kExecuteId = 215;
    static constexpr int kCancelId = 216;

    explicit CPeriodModeDlg(QWidget* parent);
    int DoModal();
    PeriodWeekShape Shape() const { return shape_; }
    CWeekShapeBox& WeekShape() { return *box_; }

private:
    PeriodWeekShape shape_;
    CWeekShapeBox* box_;
};

// Dialog 298: the period list.
class CPeriodListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 298;
    static constexpr int kListId = 115;
    static constexpr int kAddId = 103;
    static constexpr int kDeleteId = 104;
    static constexpr int kChangeId = 1098;
    static constexpr int kTimetableId = 1016;
    static constexpr int kSwitchId = 215;
    static constexpr int kCancelId = 108;

    explicit CPeriodListDlg(QWidget* parent);
    int DoModal();
    // The row the commands work on (0 the whole year).
    void Select(int position);
    int Selected() const { return selected_; }
    // The text of a row as the list shows it (UTF-8).
    std::string RowText(int row) const;
    int RowCount() const;

    void OnAdd();
    void OnDelete();
    void OnChange();
    void OnTimetable();
    void OnSwitch();
    // Writes klmkik00.dat and the title, whichever button closed the dialog.
    void done(int result) override;

private:
    void Refill();
    // Whether the period list differs from the one the dialog opened on.
    bool ListEdited() const;
    QTreeWidget* list_;
    int selected_ = 0;
    std::vector<PeriodRec> opened_;
};

// The edit of a period by the period bar's double-click: the whole year's week shape at index 0,
// else the dates and week shape of the period at index. True when the edit was made; false when it
// was cancelled or refused (its message told why).
bool EditPeriodAt(QWidget* owner, int index);
