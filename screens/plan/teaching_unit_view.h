#pragma once
// 単元入力 (801): the teaching units of one teacher and one of the teacher's subjects, chosen in the
// two drop-down lists (taken from the whole year's tables). 新規 opens the unit entry dialog, which
// adds a unit at every 登録; a double-click edits a unit (in the 表示色 column: its colour); a drag
// moves a unit within its pair; 削除 removes the selected unit. Closing the screen writes tangen.dat.
#include <vector>

#include <QDialog>

#include "models/plan/teaching_units.h"
#include "screens/common/screen_canvas.h"
#include "ui/list_painters.h"

class QComboBox;
class QLabel;
class QSpinBox;
class SjisLineEdit;
class TableScrollBar;

// 単元入力 (the unit entry dialog): name, abbreviation and planned hours. In new mode every 登録 hands
// the unit to onRegister and the dialog stays open; in edit mode 登録 closes it with OK.
class CUnitEntryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 261;
    static constexpr int kNameId = 1001, kAbbreviationId = 1002, kHoursId = 1003;
    static constexpr int kRegisterId = 1;  // 登 録
    static constexpr int kCloseId = 2;     // 終了

    explicit CUnitEntryDlg(QWidget* parent = nullptr);
    int DoModal();
    void OnRegister();

    bool newMode = true;
    // New mode: a unit registered (name and abbreviation in Shift-JIS).
    std::function<void(const std::string& name, const std::string& abbreviation, int hours)> onRegister;
    std::string name, abbreviation;
    int hours = 1;

private:
    SjisLineEdit* name_ = nullptr;
    SjisLineEdit* abbreviation_ = nullptr;
    QSpinBox* hours_ = nullptr;
};

class SCRUNITINPUT : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kTeacherBoxId = 1010, kSubjectBoxId = 1011;
    static constexpr int kColorColumn = 5;

    explicit SCRUNITINPUT(IScreenFrame& frame);
    ~SCRUNITINPUT() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    void OnTeacherChosen(int index);
    void OnSubjectChosen(int index);
    void OnNewUnits();
    void OnDeleteUnit();
    // A double click in the list: on the 表示色 column the colour of the unit, elsewhere its entry.
    void OnRowDoubleClick(int x, int y);
    // A press, a move and a release of the left button in the list: a unit dragged to another row.
    void OnRowPress(int x, int y);
    void OnRowDrag(int x, int y);
    void OnRowDrop(int x, int y);
    int Rows() const;
    int SelectedRow() const { return table_.selectedRow; }
    void SetSelectedRow(int row);
    // Moves the unit of a row to in front of the unit at another, as a drag from one to the other.
    void DragRow(int from, int to);
    CUnitListTable& Table() { return table_; }
    TableScrollBar* Bar() const { return bar_; }

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* Teacher() const;
    const char* Subject() const;
    // The list in the client area from the third line down to three lines above the bottom, its
    // rows those of the teacher and subject chosen; top and selected rows kept.
    void SetUpTable();
    // The row of the pair under a point (it becomes the selected row); -1 when none.
    int HitRow(int x, int y);

    std::vector<UnitTeacherChoice> teachers_;
    std::vector<UnitSubjectChoice> subjects_;
    int teacherIndex_ = -1, subjectIndex_ = -1;
    QComboBox* teacherBox_ = nullptr;
    QComboBox* subjectBox_ = nullptr;
    CUnitListTable table_;
    TableScrollBar* bar_ = nullptr;
    int dragRow_ = -1;
};
