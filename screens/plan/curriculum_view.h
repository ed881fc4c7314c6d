#pragma once
// カリキュラム表示 (802) and カリキュラム実績表示 (804): for a teacher and a subject, the teaching units
// as coloured bars over the weeks of the school year, one row per class in which the teacher teaches
// the subject, with the planned hours of the terms beside; the results screen adds below each plan
// the units the lesson records show week by week and the actual hours of the terms. Both print
// through their own format (print1.dat, prinr1.dat) edited in the format sheet 書式設定, for the
// classes and months picked in 対象ｸﾗｽ選択.
#include <array>
#include <vector>

#include <QDialog>

#include "models/plan/curriculum_picture.h"
#include "models/plan/teaching_units.h"
#include "screens/common/screen_canvas.h"
#include "ui/band_list.h"
#include "ui/input_cells.h"

class DrawnCanvas;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class TableScrollBar;

// 対象ｸﾗｽ選択: the classes to show or print in a band list (選, 対象クラス; a click on a row switches
// its mark) and, for printing, the first and last month in two month cells stepped by their spin
// buttons. Cancel puts the marks and months back.
class CTargetClassDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 265;
    static constexpr int kListId = 1001, kStartMonthId = 1002, kEndMonthId = 1003, kScrollBarId = 1004;
    static constexpr int kRunId = 1, kCancelId = 2;  // 実 行, 取 消

    CTargetClassDlg(const std::vector<std::string>& classNames, std::vector<int>& marks, int& startMonth,
                    int& endMonth, bool printMode, QWidget* parent = nullptr);
    ~CTargetClassDlg() override;
    int DoModal();
    // A click at a point of the list, and the switch of the mark of a class (row, from 0).
    void OnLButtonDown(int x, int y);
    void ToggleClass(int row);
    // A step of a month cell's spin button (the up arrow gives -1 and raises the month).
    void StepMonth(int& month, int delta);
    void OnRun();
    CBandListTable& Table() { return table_; }
    DrawnCanvas* Canvas() const { return canvas_; }
    int StartMonth() const { return start_; }
    int EndMonth() const { return end_; }

private:
    void Paint(IDrawContext& dc);

    std::vector<std::string> names_;
    std::vector<int>& marks_;
    int& startMonth_;
    int& endMonth_;
    std::vector<int> savedMarks_;
    int savedStart_, savedEnd_;
    bool printMode_;
    int start_, end_;
    CBandListTable table_;
    CFontLabelBox startLabel_, endLabel_;
    CInputCell startCell_, endCell_;
    DrawnCanvas* canvas_ = nullptr;
    TableScrollBar* bar_ = nullptr;
};

// 書式設定 (CScr270p): the pages 用紙設定, 余白設定, タイトル設定 and 項目設定 over page record 0
// and the display block of the format. It starts from the file of the mode; the caller writes the
// file on OK and puts its copy back on Cancel.
class CCurriculumFormatSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 270;
    static constexpr int kPaperId = 1001, kHeightId = 1002, kWidthId = 1003, kRowsId = 1004, kCharsId = 1005,
                         kMonthsId = 1006, kClassesId = 1007, kPortraitId = 1008, kLandscapeId = 1009;
    static constexpr int kTopId = 1010, kBottomId = 1011, kLeftId = 1012, kRightId = 1013;
    static constexpr int kTitleModeId = 1020, kTitleTextId = 1023;
    static constexpr int kWeekRowId = 1030, kDayRowId = 1031, kUnitLabelId = 1032, kTermHoursId = 1035,
                         kHoursId = 1037, kConsecutiveId = 1039, kWeekWidthId = 1041, kClassWidthId = 1042;
    static constexpr int kOkId = 1, kCancelId = 2;

    CCurriculumFormatSheet(CurriculumFormat& format, int mode, QWidget* parent = nullptr);
    int DoModal();
    QTabWidget* Pages() const { return pages_; }
    // After OK: whether the format is another than the sheet showed when it opened (an unchanged
    // one is not written again).
    bool Changed() const { return !(format_ == opened_); }

private:
    void Show();
    void Recompute();

    CurriculumFormat& format_;
    CurriculumFormat opened_;
    int mode_;
    bool filling_ = false;
    int rowsMin_ = 1, rowsMax_ = 999, charsMin_ = 1, charsMax_ = 250, monthsMax_ = 12, classesMax_ = 99;
    QTabWidget* pages_ = nullptr;
    QComboBox* paper_ = nullptr;
    std::array<QSpinBox*, 6> size_{};   // height, width, rows, characters, months, classes
    std::array<QLabel*, 4> ranges_{};   // rows, characters, months, classes
    std::array<QSpinBox*, 4> margins_{};
    QButtonGroup* orientation_ = nullptr;
    QButtonGroup* titleMode_ = nullptr;
    QLineEdit* title_ = nullptr;
    QCheckBox* weekRow_ = nullptr;
    QCheckBox* dayRow_ = nullptr;
    QButtonGroup* unitLabel_ = nullptr;
    QButtonGroup* termHours_ = nullptr;
    QButtonGroup* hours_ = nullptr;
    QButtonGroup* consecutive_ = nullptr;
    QSpinBox* weekWidth_ = nullptr;
    QSpinBox* classWidth_ = nullptr;
};

class CCurriculumView : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kFormatCommand = 32891;         // 書式設定 (802)
    static constexpr int kResultsFormatCommand = 1010;   // 書式 (804)
    static constexpr int kUnitsCommand = 1009;           // 単元入力
    static constexpr int kLessonRecordsCommand = 32911;  // 授業実績
    static constexpr int kTargetCommand = 472;           // 表示
    static constexpr int kTeacherListId = 1001, kSubjectListId = 1002;

    CCurriculumView(IScreenFrame& frame, bool results);
    ~CCurriculumView() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    void OnTeacherChosen(int index);
    void OnSubjectChosen(int index);
    void OnTargetClasses();
    void OnFormatSettings();
    void OnFilePrint();
    void OnFilePrintPreview();
    // A click on the picture (the unit-name popup); the popup's text, empty when none opened.
    QString ClickAt(int x, int y);
    void ScrollWeeks(int firstWeek);

    const CurriculumState& State() const { return state_; }
    CurriculumState& MutableState() { return state_; }
    CurriculumGeometry Geometry() const;

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    bool PrintChecks();
    int VisibleWeeks() const;
    int VisibleRows() const;
    int FormatMode() const { return state_.results ? CURRICULUM_RESULTS_FORMAT : CURRICULUM_DISPLAY_FORMAT; }

    CurriculumState state_;
    std::vector<UnitTeacherChoice> teachers_;
    std::vector<UnitSubjectChoice> subjects_;
    QLabel* teacherLabel_ = nullptr;
    QLabel* subjectLabel_ = nullptr;
    QComboBox* teacherList_ = nullptr;
    QComboBox* subjectList_ = nullptr;
    QScrollBar* weekBar_ = nullptr;
    QScrollBar* rowBar_ = nullptr;
    QDialog* popup_ = nullptr;
    int firstWeek_ = 0;
    int firstRow_ = 0;
};
