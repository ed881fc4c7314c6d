#pragma once
// The special subjects (特別科目設定 301), a list edited in place whose 科目数 cell opens the detail
// of the special subject (特別科目設定（詳細） 306): its values and member lessons, members added
// through the subject picker and removed, and its values changed in the dialog 特別科目修正 (146).
#include <array>
#include <string>
#include <vector>

#include <QDialog>

#include "screens/common/editable_list.h"
#include "screens/common/screen_canvas.h"
#include "screens/screen_view.h"
#include "shell/command_ids.h"
#include "ui/drawn_controls.h"
#include "ui/list_table.h"

class QPushButton;
class SjisLineEdit;
class TableScrollBar;

class CScr260v : public CScreenView {
    Q_OBJECT
public:
    explicit CScr260v(IScreenFrame& frame);
    ~CScr260v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    CEditableListCtrl& List() { return *list_; }
    void Refill();
    void OnCellDoubleClick(int row, int column);
    void OnListKey(int key);
    void OnColumnClick(int column);
    void OnDelete();

private:
    CEditableListCtrl* list_;
    int sortOrder_ = 1;
};

class CSpecialSubjectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 146;
    static constexpr int kRegisterId = 415;  // 登 録
    static constexpr int kCancelId = 2;      // 取 消
    // The fields: name, abbreviation, class count, block length, units, week-2 difference.
    static constexpr std::array<int, 6> kFieldIds = {1000, 1001, 1002, 1003, 1004, 1005};
    static constexpr int kAttributeId = 1006;

    // head: the special subject's head row; group: a "JX" special subject (only its names change).
    CSpecialSubjectDlg(QWidget* parent, int head, bool group);
    ~CSpecialSubjectDlg() override;

    int DoModal();
    void InitDialog();
    // 登録: 1 stored (the dialog ends with IDOK).
    int OnRegister();
    // A click on the attribute: the subject attribute dialog picks it.
    void OnAttribute();
    int Attribute() const { return attribute_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int head_;
    bool group_;
    int attribute_ = 0;
    std::array<SjisLineEdit*, 6> fields_{};
    QPushButton* attributeButton_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class CScr270v : public CDrawnScreenView {
    Q_OBJECT
public:
    explicit CScr270v(IScreenFrame& frame);
    ~CScr270v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    int Head() const { return head_; }
    void SelectRow(int row);
    // The member rows as listed (Shift-JIS cells) and the summary values.
    std::vector<std::vector<std::string>> ShownRows() const;
    std::vector<std::string> SummaryTexts() const;
    // What the picker tells after each lesson (WM_MEMBER_ADDED).
    void OnMemberAdded();

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void BuildSummary();

    int head_ = 0;
    TableScrollBar* bar_ = nullptr;
    CListTable list_;
    std::vector<CLabelBox> summary_;
};
