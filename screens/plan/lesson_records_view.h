#pragma once
// 授業実績入力 (803): a teacher, one of the subjects the teacher teaches and a week picked in the
// week calendar (カレンダー) list every class in which the teacher teaches the subject with the planned
// and actual hours of the week and from April 1; a double click on a class opens 単元内訳入力 (182),
// where the hours of the week are entered per teaching unit. 学期実績 opens 学期実績表示 (805) for the
// same teacher and subject. jiseki.dat is written at 登録 of the dialog and when the screen closes.
#include <array>
#include <vector>

#include <QDialog>

#include "models/plan/hour_counts.h"
#include "models/plan/lesson_records.h"
#include "models/plan/teaching_units.h"
#include "models/plan/term_results.h"
#include "models/plan/week_calendar.h"
#include "screens/common/screen_canvas.h"
#include "ui/band_list.h"
#include "ui/list_painters.h"

class DrawnCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class TableScrollBar;

// カレンダー (264): a month of the school year in six Sunday-to-Saturday rows; the user picks a row.
// It keeps its month and row between openings; 取消 puts back those of the opening.
class CWeekCalendarDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 264;
    static constexpr int kGridId = 1001, kPreviousId = 1002, kNextId = 1003, kTitleId = 1004;
    static constexpr int kChooseId = 1, kCancelId = 2;  // 選 択, 取 消

    explicit CWeekCalendarDlg(QWidget* parent = nullptr);
    int DoModal();
    void NextMonth();
    void PreviousMonth();
    // A click on row (1-6); rows without a day of the month take none.
    bool ChooseRow(int row);
    const WeekCalendar& Calendar() const { return calendar_; }

private:
    void Fill();

    WeekCalendar calendar_;
    WeekCalendar saved_;
    QLabel* title_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

// 単元内訳入力 (182): the hours of one class's week per teaching unit of the teacher and subject, in a
// band list (Ｎｏ, 単元名, 略称, 実績) with the total below it. A click on the 実績 cell of a unit puts
// the hours edit over it; a committed edit goes to the lesson records at once; 登録 writes
// jiseki.dat, 取消 reads it back (every change since it was last written is dropped).
class CUnitBreakdownDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 182;
    static constexpr int kListId = 1001, kHoursEditId = 1002, kScrollBarId = 1003;
    static constexpr int kRegisterId = 1, kCancelId = 2;  // 登 録, 取 消
    static constexpr int kHoursColumn = 3;

    CUnitBreakdownDlg(const char* teacherCode, const char* subjectCode, const std::string& className,
                      const std::string& subjectName, const LessonWeek& week, QWidget* parent = nullptr);
    ~CUnitBreakdownDlg() override;
    int DoModal();
    // A click at a point of the list: the hours being edited are committed, the cell clicked is
    // selected, and on the 実績 cell of a unit the hours edit is put over it.
    void OnLButtonDown(int x, int y);
    // The hours edit over the 実績 cell of a row.
    void EditRow(int row);
    // The edit loses the focus: its text is committed.
    void CommitEdit();
    void OnRegister();
    void OnCancelReload();
    QLineEdit* HoursEdit() const { return edit_; }
    const std::vector<BreakdownRow>& Rows() const { return rows_; }
    CBandListTable& Table() { return table_; }
    TableScrollBar* Bar() const { return bar_; }
    DrawnCanvas* Canvas() const { return canvas_; }

private:
    void Paint(IDrawContext& dc);
    void Fill();

    Code10 teacher_{}, subject_{};
    std::string className_, subjectName_;
    LessonWeek week_;
    std::vector<BreakdownRow> rows_;
    int editRow_ = -1;
    CBandListTable table_;
    DrawnCanvas* canvas_ = nullptr;
    TableScrollBar* bar_ = nullptr;
    QLineEdit* edit_ = nullptr;
};

// What 学期実績表示 is opened for: set by the lesson-records screen before it posts the command.
struct TermResultsInput {
    Code10 teacher{};
    Code10 subject{};
    int teacherNumber = 0;
    std::string teacherName, subjectName;  // Shift-JIS, for the printed title
};
TermResultsInput& TermResultsRequest();

class Scrreal : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kTermResultsCommand = 32934;  // 学期実績 of the toolbar
    static constexpr int kTeacherListId = 1001, kSubjectListId = 1002, kPickWeekId = 1003;

    explicit Scrreal(IScreenFrame& frame);
    ~Scrreal() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    void OnTeacherChosen(int index);
    void OnSubjectChosen(int index);
    void OnPickWeek();
    // A click on class row (0-based) of the list, and the double click that opens the breakdown.
    void SelectRow(int row);
    void OpenBreakdown();
    void OnTermResults();

    // The class list: its painter, set up for the teacher, subject and week chosen, and its bar.
    CClassHoursTable& Table() { return table_; }
    TableScrollBar* Bar() const { return bar_; }
    const LessonWeek& Week() const { return week_; }
    const UnitTeacherChoice& Teacher() const { return teacher_; }
    const Code10& Subject() const { return subject_; }
    // The planned-hour counts of the classes listed (entry k for class name k).
    const HourCounts& Counts() const { return counts_; }
    CWeekCalendarDlg& Calendar() { return *calendar_; }

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    // The list 5 lines from the top and 1 character from the left, down to 6 lines above the
    // bottom, its painter given what the screen chose; top and selected rows kept.
    void SetUpTable();
    void OnListPress(int x, int y);
    void OnListDoubleClick(int x, int y);

    std::vector<UnitTeacherChoice> teachers_;
    std::vector<UnitSubjectChoice> subjects_;
    UnitTeacherChoice teacher_;
    Code10 subject_{};
    std::string subjectName_;
    std::vector<std::string> classNames_;
    std::vector<Code10> classes_;
    HourCounts counts_;
    LessonWeek week_;
    CClassHoursTable table_;
    TableScrollBar* bar_ = nullptr;
    QLabel* teacherLabel_ = nullptr;
    QLabel* subjectLabel_ = nullptr;
    QComboBox* teacherList_ = nullptr;
    QComboBox* subjectList_ = nullptr;
    QPushButton* pickWeek_ = nullptr;
    CWeekCalendarDlg* calendar_ = nullptr;
};

// 学期実績表示 (805): per class the actual hours of terms 1 to 3 and of the year beside their
// difference from the planned hours, for the teacher and subject of the lesson-records screen.
class CScr190pv : public CDrawnScreenView {
    Q_OBJECT
public:
    explicit CScr190pv(IScreenFrame& frame);
    void OnInitialUpdate() override;
    // The term dates changed (学期設定): the rows are counted again by the new terms, for the same
    // teacher, subject and scroll position.
    void OnTablesChanged() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnFilePrint();
    void OnFilePrintPreview();
    const std::vector<TermResultRow>& Rows() const { return rows_; }
    // The first class shown, as the scroll bar sets it.
    void ScrollTo(int firstRow);
    int FirstRow() const { return firstRow_; }
    // The classes shown at a time: 12, or as many as fit between the table's header and the
    // bottom of a lower window (one at least), so that scrolled to its end the table shows its
    // last class whole.
    int VisibleRows() const;
    static constexpr int kMaxVisibleRows = 12;

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    // The rows of the teacher and subject handed over at the opening, by the terms as they are now.
    void CountRows();

    TermResultsInput input_;
    std::vector<TermResultRow> rows_;
    int firstRow_ = 0;
    QScrollBar* rowBar_ = nullptr;
};
