#pragma once
// The inter-subject conditions screen (科目間条件設定, screen 402): the rules "after subject A, do
// not set subject B" with their levels. 新規 opens the subject list (科目一覧, dialog 214) in which
// the user picks A, B, A, B ...; a double click on a rule's 条件 cycles off, 考慮, 絶対; 削除 takes
// the selected rule away after a question. The rules are saved with the conditions file when the
// screen closes.
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "data/host/draw_context.h"
#include "models/creation/inter_subject_rules.h"
#include "screens/common/screen_canvas.h"
#include "shell/command_ids.h"
#include "ui/list_table.h"
#include "ui/master_code_list.h"

class QPushButton;
class TableScrollBar;

class CSubjectPairDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 214;
    static constexpr int kScrollBar = 456;
    static constexpr int kRegisterButton = 415;
    static constexpr int kCancelButton = 2;

    explicit CSubjectPairDlg(QWidget* parent = nullptr);
    ~CSubjectPairDlg() override;

    // Told after every pick that changed the rules (the screen lists them again).
    std::function<void()> onPicked;

    int DoModal();
    // The picking so far (the next pick is A or B).
    SubjectPairPicker& Picker() { return picker_; }

    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    // 登 録: picks the selected subject; nothing without a selection.
    void OnRegister();
    // A click and a double click on a row of the list, as the user makes them.
    void ClickRow(int row);
    void DoubleClickRow(int row);
    int SelectedRow() const { return selected_; }

private:
    void Pick(int row);
    void Paint(IDrawContext& dc);

    CScreenCanvas* canvas_ = nullptr;
    TableScrollBar* bar_ = nullptr;
    CMasterCodeList list_;
    SubjectPairPicker picker_;
    int selected_ = -1;
};

class CScr3A0v : public CDrawnScreenView {
    Q_OBJECT
public:
    explicit CScr3A0v(IScreenFrame& frame);
    ~CScr3A0v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();

    void OnNew();
    void OnDelete();
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    // The point of a cell of the list, for a click.
    DrawPoint CellPoint(int row, int column);
    // The rows the list shows (Shift-JIS cells).
    std::vector<std::vector<std::string>> ShownRows() const;
    int SelectedRow() const { return selected_; }

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    TableScrollBar* bar_ = nullptr;
    CListTable list_;
    int selected_ = -1;
};
