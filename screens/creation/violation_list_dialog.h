#pragma once
// The violation list (異常コマリスト) of the creation screen: the placed pieces that break a creation
// condition, cell by cell, at the considered level and above (赤・黄コマ) or only at the absolute
// level (赤コマのみ), in a drawn list. It reads the timetable store and changes nothing.
#include <string>
#include <vector>

#include <QDialog>

#include "data/host/draw_context.h"
#include "models/creation/violation_list.h"
#include "ui/list_table.h"

class CScreenCanvas;
class QPushButton;
class QRadioButton;
class TableScrollBar;

class CAbnormalPieceListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 164;
    static constexpr int kRedAndYellow = 533;
    static constexpr int kRedOnly = 534;
    static constexpr int kKindGroup = 463;
    static constexpr int kPrintButton = 107;
    static constexpr int kCloseButton = 108;
    static constexpr int kScrollBar = 418;
    // Display kinds.
    static constexpr int KIND_CONSIDERED = 1;  // 赤・黄コマ
    static constexpr int KIND_ABSOLUTE = 2;    // 赤コマのみ

    explicit CAbnormalPieceListDlg(QWidget* parent = nullptr);
    ~CAbnormalPieceListDlg() override;

    // Collects the rows at the considered threshold; without any, says so and shows nothing.
    // Otherwise runs the dialog. The result is of no use to the caller.
    int DoModal();

    // The display kind: the rows are collected again at its threshold and drawn.
    void SetKind(int kind);
    int Kind() const { return kind_; }
    void OnPrint();
    void OnLButtonDown(int x, int y);
    void OnVScroll(int code, int position);

    const std::vector<ViolationRow>& Rows() const { return rows_; }
    // The texts the list shows, row by row and column by column (Shift-JIS).
    std::vector<std::vector<std::string>> ShownCells() const;
    const QImage& Picture() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Collect();
    void LayOut();
    void Paint(IDrawContext& dc);

    CScreenCanvas* canvas_ = nullptr;
    TableScrollBar* bar_ = nullptr;
    QRadioButton* redAndYellow_ = nullptr;
    QRadioButton* redOnly_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    CListTable list_;
    std::vector<ViolationRow> rows_;
    int kind_ = KIND_CONSIDERED;
};
