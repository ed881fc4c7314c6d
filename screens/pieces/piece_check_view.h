#pragma once
// The piece check (コマチェック 401): the checks run as the screen opens, a status "正 常" in blue
// or "異 常" in red beside each, and a 表示 button that opens the list of each check's details.
// The lists are dialogs of one kind: a drawn list table whose cells may be red, with 終了 and, in
// the consistency list, 削除.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "data/host/display_layout.h"
#include "models/pieces/piece_check.h"
#include "screens/common/screen_canvas.h"
#include "screens/common/table_pane.h"
#include "ui/drawn_controls.h"
#include "ui/list_table.h"
#include "ui/master_list_painters.h"

class QLabel;
class QScrollBar;
class QPushButton;
class TableScrollBar;

// A list of a check's details.
class CCheckListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCloseId = 108;    // 終 了
    static constexpr int kDeleteId = 32880;  // 削 除
    static constexpr int kScrollBarId = 418;

    struct Row {
        std::vector<std::string> cells;  // Shift-JIS
        std::vector<bool> red;           // per cell; empty: every cell blue
    };
    // id: the dialog's id; header UTF-8; widths in characters.
    CCheckListDlg(int id, const char* caption, const std::string& header, const std::vector<int>& widths,
                  QWidget* parent = nullptr);
    ~CCheckListDlg() override;

    // Fills the rows again (after 削除); set by the owner.
    std::function<std::vector<Row>()> rows;
    // 削除, shown when set: true when something was deleted.
    std::function<bool()> onDelete;

    int DoModal();
    void InitDialog();
    void OnDelete();
    const std::vector<Row>& Shown() const { return shown_; }
    const QImage& Picture() const;

private:
    void Paint(IDrawContext& dc);
    void Fill();

    CScreenCanvas* canvas_ = nullptr;
    TableScrollBar* bar_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* delete_ = nullptr;
    CListTable list_;
    std::string header_;
    std::vector<int> widths_;
    std::vector<Row> shown_;
};

// 曜日・時限別授業可能先生数チェック (dialog 195): one column per day of the cycle (seven at most in
// view, the horizontal scroll bar moving through the days) and one row per period; each cell shows
// the teachers free there over the classes free there, red where the teachers are fewer.
class CSlotTeacherCheckDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 195;
    static constexpr int kCloseId = 108;      // 終 了
    static constexpr int kDayBarId = 391;
    static constexpr int kExplanationId = 109;

    explicit CSlotTeacherCheckDlg(const SlotCounts& counts, QWidget* parent = nullptr);
    ~CSlotTeacherCheckDlg() override;

    int DoModal();
    void InitDialog();
    // The first day shown (0-based offset), as the scroll bar sets it.
    void ScrollTo(int offset);
    int FirstDay() const { return layout_.sx; }
    int DaysShown() const { return layout_.xx; }
    // The two lines of a cell and its colour.
    std::string CellText(int day, int period, int line) const;
    bool CellShort(int day, int period) const;
    const QImage& Picture() const;

private:
    void Paint(IDrawContext& dc);

    SlotCounts counts_;
    DisplayLayoutRec layout_{};
    CScreenCanvas* canvas_ = nullptr;
    QScrollBar* days_ = nullptr;
    QPushButton* close_ = nullptr;
};

// 生徒選択状況チェック (dialog 206): the student list of the master data (No., name, abbreviation,
// sex, class, course, subjects and units) restricted to the students two of whose chosen lessons
// fall in one elective group.
class CStudentSelectionCheckDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 206;
    static constexpr int kCloseId = 1;  // 終 了
    static constexpr int kScrollBarId = 1019;

    explicit CStudentSelectionCheckDlg(QWidget* parent = nullptr);
    ~CStudentSelectionCheckDlg() override;

    int DoModal();
    void InitDialog();
    const CMasterListTable& Table() const { return table_; }
    const QImage& Picture() const;

private:
    CMasterListTable table_;
    TablePane pane_;
    QPushButton* close_ = nullptr;
};

class CScr390v : public CDrawnScreenView {
    Q_OBJECT
public:
    // The 表示 buttons of the checks, in order.
    static constexpr std::array<int, 5> kShowIds = {399, 400, 401, 402, 403};
    static constexpr int kConsistencyDialog = 191;
    static constexpr int kTeacherHoursDialog = 193;
    static constexpr int kSlotTeachersDialog = 195;
    static constexpr int kClassDayDialog = 197;
    static constexpr int kStudentsDialog = 206;

    explicit CScr390v(IScreenFrame& frame);
    ~CScr390v() override;

    void OnInitialUpdate() override;
    // Another screen changed the tables (a lesson's teacher, a limit): the checks run again.
    void OnTablesChanged() override;
    // The status of check i (0 to 4): its text (UTF-8, "" when it has none) and its colour.
    std::string StatusText(int check) const;
    COLORREF StatusColour(int check) const;
    // The 表示 button of check i.
    void Show(int check);

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    // The four checks run on the tables as they are now.
    void RunChecks();
    void SetStatus(int check, bool abnormal);
    bool StudentCheckShown() const;

    std::array<bool, 5> abnormal_{};
    std::array<CLabelBox, 5> status_;
    std::array<QLabel*, 5> labels_{};
    std::array<QPushButton*, 5> buttons_{};
};
