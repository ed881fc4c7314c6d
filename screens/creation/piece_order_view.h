#pragma once
// The piece order screen (コマ順決定, screen 404): every piece in the order automatic creation places
// them, with a ● on the pieces that take part. 順序 opens the order dialog (dialog 295) in which
// keys bring groups of pieces to the front one after another; 選択 and 解除 open it to take pieces
// in or leave them out by key; a click on a row takes one piece in or out.
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "data/host/draw_context.h"
#include "models/creation/piece_order.h"
#include "screens/common/screen_canvas.h"
#include "ui/drawn_controls.h"
#include "ui/list_table.h"
#include "ui/master_code_list.h"

class CScreenCanvas;
class QPushButton;
class TableScrollBar;

// Commands of the screen's toolbar.
inline constexpr int CMD_ORDER_ORDER = 519;    // 順序
inline constexpr int CMD_ORDER_SELECT = 518;   // 選択
inline constexpr int CMD_ORDER_EXCLUDE = 520;  // 解除

class CPieceOrderDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 295;
    static constexpr int kScrollBar = 418;
    static constexpr int kBackToTopButton = 522;
    static constexpr int kExecuteButton = 415;
    static constexpr int kCloseButton = 108;

    // mode: ORDER_MODE_ORDER, ORDER_MODE_SELECT or ORDER_MODE_EXCLUDE.
    CPieceOrderDlg(int mode, QWidget* parent = nullptr);
    ~CPieceOrderDlg() override;

    // Told after every change of the order or of the pieces taken part (the screen repaints).
    std::function<void()> onChanged;

    int DoModal();

    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    // 実 行: runs the selected key, or with the list of a key shown its selected entry.
    void OnExecute();
    // 先頭へ戻る: the next group goes to the front.
    void OnBackToTop();
    // Clicks on the rows of the list shown (the keys, or the entries of the chosen key).
    void ClickRow(int row);
    void DoubleClickRow(int row);
    bool EntryListShown() const { return entriesShown_; }
    int ChosenKey() const { return chosenKey_; }

private:
    void Paint(IDrawContext& dc);
    void LayOutKeys();
    void ShowEntries(int key);
    void RunKey(int key, int entry);

    int mode_;
    std::vector<int> keys_;
    CScreenCanvas* canvas_ = nullptr;
    TableScrollBar* bar_ = nullptr;
    QPushButton* backToTop_ = nullptr;
    QPushButton* execute_ = nullptr;
    QPushButton* close_ = nullptr;
    CListTable keyList_;
    CMasterCodeList entries_;
    bool entriesShown_ = false;
    int chosenKey_ = -1;
    int selectedKey_ = -1;
};

class CScr3g0v : public CDrawnScreenView {
    Q_OBJECT
public:
    explicit CScr3g0v(IScreenFrame& frame);
    ~CScr3g0v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();

    // The order dialog in a mode.
    void OpenOrderDialog(int mode);
    void OnLButtonDown(int x, int y);
    // A click on the row of a position of the order (1-based), as the user makes it.
    void ClickPosition(int position);
    // The rows the list shows (Shift-JIS cells), and the position label's text.
    std::vector<std::vector<std::string>> ShownRows() const;
    std::string PositionText() const { return position_.GetText(); }

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void ShowPosition();

    TableScrollBar* bar_ = nullptr;
    CListTable list_;
    CLabelBox position_;
    int dialogMode_ = 0;
};
