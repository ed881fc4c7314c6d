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

#include "screens/creation/screen_canvas.h"
#include "ui/drawn_controls.h"
#include "ui/list_table.h"

class QLabel;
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

    explicit CScr390v(CChildFrame& frame);
    ~CScr390v() override;

    void OnInitialUpdate() override;
    // The status of check i (0 to 4): its text (UTF-8, "" when it has none) and its colour.
    std::string StatusText(int check) const;
    COLORREF StatusColour(int check) const;
    // The 表示 button of check i.
    void Show(int check);

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void SetStatus(int check, bool abnormal);
    bool StudentCheckShown() const;

    std::array<bool, 5> abnormal_{};
    std::array<CLabelBox, 5> status_;
    std::array<QLabel*, 5> labels_{};
    std::array<QPushButton*, 5> buttons_{};
};
