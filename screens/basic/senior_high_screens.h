#pragma once
// The senior-high screens: the course detail (コース情報詳細表示, 806) and the student subject
// screen (生徒選択科目表示, 807), which list the elective lessons with the course's members or the
// student's choices marked; the elective-group list (選択群情報設定, 606) and detail (選択群詳細設定,
// 808) with the group settings dialog (選択情報群設定, 192); and the subject selection view
// (選択一覧, 809) with its selected-students dialog (選択生徒一覧, 285).
#include <QDialog>
#include <QPoint>
#include <vector>

#include "screens/common/screen_canvas.h"
#include "screens/common/table_pane.h"
#include "ui/drawn_controls.h"
#include "ui/list_painters.h"
#include "ui/list_table.h"
#include "ui/master_list_painters.h"
#include "ui/matrix_table.h"

class CEditableListCtrl;
class QPushButton;
class TableScrollBar;
class CellDialogForm;
class CSpinButton;

// The heading boxes of a detail screen: a frame, then captions with their values.
struct DetailHeading {
    CFrameBox frame;
    std::vector<CLabelBox> boxes;  // caption, value, caption, value ...
    void Draw(IDrawContext& dc);
    // The value texts, in order.
    std::vector<std::string> Values() const;
};

// ---- 806 ----

class CScrCourse : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kAddSubjectId = 458;   // 科目追加
    static constexpr int kRenameCommand = 32877;
    static constexpr int kSortCommand = 32881;

    explicit CScrCourse(IScreenFrame& frame);
    ~CScrCourse() override;
    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    // A click on list row r (0-based).
    void ClickRow(int row);
    void OnAddSubject();
    int Head() const { return head_; }
    std::vector<std::string> HeadingValues() const { return heading_.Values(); }
    std::vector<std::vector<std::string>> ShownRows() const;
    // The list row under a point of the screen (global coordinates), -1 when none.
    int RowAtGlobal(QPoint global);

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void OnPress(int x, int y);
    int head_ = 1;
    DetailHeading heading_;
    CListTable list_;
    TableScrollBar* bar_ = nullptr;
    QPushButton* add_ = nullptr;
};

// ---- 807 ----

class CScrStudent : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kCourseCommand = 32903;   // コース設定
    static constexpr int kRenameCommand = 32904;   // 生徒名変更
    static constexpr int kSortCommand = 32881;

    explicit CScrStudent(IScreenFrame& frame);
    ~CScrStudent() override;
    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    void ClickRow(int row);
    int Head() const { return head_; }
    std::vector<std::string> HeadingValues() const { return heading_.Values(); }
    std::vector<std::vector<std::string>> ShownRows() const;
    // The marks of the rows (StudentChoiceMark).
    std::vector<int> Marks() const;
    // The list row under a point of the screen (global coordinates), -1 when none.
    int RowAtGlobal(QPoint global);

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void OnPress(int x, int y);
    int head_ = 1;
    DetailHeading heading_;
    CElectiveListTable list_;
    TableScrollBar* bar_ = nullptr;
};

// ---- 606 ----

class CScr800v : public CScreenView {
    Q_OBJECT
public:
    explicit CScr800v(IScreenFrame& frame);
    ~CScr800v() override;
    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    void Refill();
    void OnCellDoubleClick(int row, int column);
    void OnColumnClick(int column);
    CEditableListCtrl* List() const { return list_; }

private:
    void OnListKey(int key);
    void DeleteSelected(const char* caption);
    CEditableListCtrl* list_;
    int sortOrder_ = 0;
};

// ---- 808 ----

class CScr800s : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kChangeCommand = 32878;     // 変更
    static constexpr int kSelectionCommand = 32902;  // 選択一覧
    static constexpr int kVScrollId = 1007;
    static constexpr int kHScrollId = 1129;

    explicit CScr800s(IScreenFrame& frame);
    ~CScr800s() override;
    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    int Group() const { return group_; }
    // A click at a point (slot cells and join marks), and the point of a member's slot cell and
    // of the boundary after a slot in the header.
    void OnPress(int x, int y);
    QPoint SlotCellPoint(int member, int slot);
    QPoint JoinPoint(int slot);
    std::vector<std::string> HeadingValues() const { return heading_.Values(); }
    // The colour type of each member's slot cells, as drawn.
    std::vector<int> MemberColours() const;
    CElectiveListTable& List() { return list_; }

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    int group_ = 0;
    bool reopenList_ = true;
    DetailHeading heading_;
    CElectiveListTable list_;
    TableScrollBar* bar_ = nullptr;
    TableScrollBar* hbar_ = nullptr;
};

// ---- 192 ----

class CElectiveGroupDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 192;
    static constexpr int kRegisterId = 246;
    static constexpr int kCancelId = 2;
    static constexpr int kSpinId = 201;
    static constexpr int kScrollBarId = 456;
    static constexpr int kNameCell = 0;
    static constexpr int kUnitsCell = 1;

    CElectiveGroupDlg(QWidget* parent, int group);
    ~CElectiveGroupDlg() override;
    int DoModal();
    void InitDialog();
    // The cells' texts (UTF-8 in, as typed).
    void SetName(const std::string& utf8);
    void SetUnits(const std::string& utf8);
    void StepUnits(int step);
    void ToggleClass(int row);
    bool ClassMarked(int row) const;
    std::string UnitsText();
    // 登録: 0 stored (the dialog ends), else the message shown.
    int OnRegister();

private:
    int group_;
    int units_ = 0;
    CellDialogForm* form_ = nullptr;
    CClassNameListTable classes_;
    TablePane pane_;
    CSpinButton* spin_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// ---- 809 ----

class WLsSelect : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kFormatCommand = 32872;  // 表示変更
    static constexpr int kVScrollId = 1007;
    static constexpr int kHScrollId = 1008;

    explicit WLsSelect(IScreenFrame& frame);
    ~WLsSelect() override;
    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    // A double click on the cell of row r and matrix column c (both 0-based): dialog 285 for a
    // count above 0 above the diagonal. True when the dialog opened.
    bool DoubleClickCell(int row, int column);
    QPoint CellPoint(int row, int column) const;
    void SetDisplay(bool abbreviation, int width);
    // The texts of the cells (rows of the matrix) and the row headers, as drawn.
    std::vector<std::vector<std::string>> CellTexts() const;
    std::vector<std::string> RowHeaders() const;

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    int group_ = 0;
    int members_ = 0;
    bool abbreviation_ = false;
    int width_ = 8;
    CMatrixTable matrix_;
    TableScrollBar* vbar_ = nullptr;
    TableScrollBar* hbar_ = nullptr;
};

// ---- 285 ----

class CSelectedStudentsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 285;
    static constexpr int kEndId = 1;
    static constexpr int kScrollBarId = 418;

    // The two lessons (codes, 10 bytes) of the count.
    CSelectedStudentsDlg(QWidget* parent, const std::string& rowLesson, const std::string& columnLesson);
    ~CSelectedStudentsDlg() override;
    int DoModal();
    void InitDialog();
    const std::vector<std::vector<std::string>>& Rows() const { return rows_; }
    const QImage& Picture() const { return pane_.Picture(); }

private:
    std::vector<std::vector<std::string>> rows_;
    CListTable table_;
    TablePane pane_;
    QPushButton* end_ = nullptr;
};
