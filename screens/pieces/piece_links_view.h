#pragma once
// The inter-piece attributes (コマ間属性設定 305): the pairs of pieces, "→" or "<>" between them; a
// double click switches a pair's order rule, 削除 takes a pair apart, and 新規 opens the pair
// dialog (201), in which a piece of one class and a piece of another (or the same) class are
// chosen and registered as the next pair.
#include <vector>

#include <QDialog>

#include "screens/common/screen_canvas.h"
#include "ui/list_table.h"

class QComboBox;
class QPushButton;
class TableScrollBar;

// Sent to the screen after each new pair.
inline constexpr int WM_PIECE_LINK_ADDED = 0x401;

class CPieceLinkDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 201;
    static constexpr int kFirstClassId = 134;
    static constexpr int kFirstPieceId = 478;
    static constexpr int kSecondClassId = 142;
    static constexpr int kSecondPieceId = 523;
    static constexpr int kRegisterId = 415;  // 登 録
    static constexpr int kCloseId = 108;     // 終 了

    explicit CPieceLinkDlg(QWidget* owner);
    ~CPieceLinkDlg() override;

    std::function<void(int message)> onLinkAdded;

    int DoModal();
    void InitDialog();
    // A class chosen in the first (which 0) or second (1) class box: its pieces fill the box below.
    void ChooseClass(int which, int classRow);
    void ChoosePiece(int which, int index);
    // 登録: 1 when a pair was made.
    int OnRegister();
    int PieceCount(int which) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::array<QComboBox*, 2> classBoxes_{};
    std::array<QComboBox*, 2> pieceBoxes_{};
    std::array<std::vector<int>, 2> pieces_;
    QPushButton* register_ = nullptr;
    QPushButton* close_ = nullptr;
};

class CScr290v : public CDrawnScreenView {
    Q_OBJECT
public:
    explicit CScr290v(IScreenFrame& frame);
    ~CScr290v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();

    void SelectRow(int row);
    void DoubleClickRow(int row);
    std::vector<std::vector<std::string>> ShownRows() const;

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void OnLButtonDblClk(int x, int y);

    TableScrollBar* bar_ = nullptr;
    CListTable list_;
};
