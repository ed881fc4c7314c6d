#pragma once
// 割当 (dialog 217): the teachers (or rooms) for one placed piece. The list shows every teacher or
// room, marked "○" when chosen and in red when busy at the piece's period (it can still be
// chosen); a click on a row marks or unmarks it. The choice covers every period of the piece
// (preselected) or the clicked period alone, which splits the lesson. 登 録 ends the dialog when
// as many rows are marked as the piece's lesson has rows; 終 了 ends it without a choice.
#include <array>
#include <string>

#include <QDialog>

#include "data/host/draw_context.h"
#include "models/creation/allocation.h"
#include "ui/master_code_list.h"

class DrawnCanvas;
class QLabel;
class QPushButton;
class QRadioButton;
class TableScrollBar;

class CAllocationDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 217;
    static constexpr int kWholePiece = 531;  // 指定ｸﾗｽの全ｺﾏを対象
    static constexpr int kPeriodOnly = 532;  // 指定時限のｺﾏのみを対象
    static constexpr int kRegister = 552;
    static constexpr int kClose = 108;
    static constexpr int kScrollBarId = 418;

    // The piece of the class cell at the day (of the cycle) and period; kind ALLOCATE_TEACHERS or
    // ALLOCATE_ROOMS.
    CAllocationDlg(QWidget* owner, int kind, int classRow, int day, int period, int piece);
    ~CAllocationDlg() override;

    // Lays the dialog out and runs it: IDOK with the choice after 登 録, IDCANCEL after 終 了.
    int DoModal();

    // A click at a point of the list: the row under it is marked or unmarked.
    void OnListClick(int x, int y);
    // A point inside a row of the list (the row scrolled into view first).
    DrawPoint RowPoint(int row);
    // 登 録: the scope from the radios and the marked rows; with the count the lesson needs the
    // dialog ends with IDOK, otherwise the user is told and the dialog stays.
    void OnRegister();

    bool IsMarked(int row) const;
    // The three information lines (UTF-8).
    std::string LabelText(int k) const;
    const QImage& Picture() const;
    DrawnCanvas* ListCanvas() const { return canvas_; }

    // Filled by 登 録.
    AllocationChoice choice;

private:
    void Paint(IDrawContext& dc);

    int classRow_, day_, period_, piece_;
    CMasterCodeList list_;
    DrawnCanvas* canvas_ = nullptr;
    TableScrollBar* bar_ = nullptr;
    std::array<QLabel*, 3> labels_{};
    QRadioButton* wholePiece_ = nullptr;
    QRadioButton* periodOnly_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* close_ = nullptr;
};
