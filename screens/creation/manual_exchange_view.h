#pragma once
// The manual exchange screen (手差替, screen 409): the table of every class or every teacher of the
// week shown, the hand and the twenty parking slots (退避領域) above it, the class or teacher whose
// remaining pieces the second combo box lists, and the advice box that tells, for the cell under
// the mouse, which conditions it breaks (or, while a piece is dragged, which the piece would break
// there). A placed piece is dragged with the mouse onto another cell or a slot, a piece in a slot
// back into the table; a double-click takes a piece into the hand or puts the hand's piece down.
// The moves, their questions and their history (元に戻す, やり直し) are the ManualExchange model's;
// the screen turns the mouse into its gestures and draws what the store holds. Closing it writes
// the working timetable and opens the creation screen again.
#include <algorithm>
#include <vector>

#include <QPoint>

#include "data/host/display_layout.h"
#include "models/creation/manual_exchange.h"
#include "models/print/layout_file.h"
#include "screens/creation/cell_attribute_popup.h"
#include "screens/creation/manual_screens.h"
#include "screens/screen_view.h"

class QComboBox;
class QPlainTextEdit;
class QScrollBar;

// Commands of the screen's dialog bar (302).
inline constexpr int CMD_MANUAL_WEEK1 = 1009;     // １週目
inline constexpr int CMD_MANUAL_WEEK2 = 1006;     // ２週目
inline constexpr int CMD_EXCHANGE_ADVICE = 1037;  // 助言機能を有効にする
inline constexpr int CMD_MANUAL_CLASSES = 1005;   // ｸﾗｽ
inline constexpr int CMD_MANUAL_TEACHERS = 1035;  // 先生
// 属性表示 of the toolbars 238 and 242: the lesson-attribute popup.
inline constexpr int CMD_PIECE_ATTRIBUTES = 494;

class CScr370v : public CScreenView, public IExchangeQuestions, public IManualScreen {
    Q_OBJECT
public:
    explicit CScr370v(IScreenFrame& frame);
    ~CScr370v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;
    void RefreshFromStore() override;
    void OnTimetableReplaced() override;
    void LayOutAgain() override { LayOut(); }

    // IExchangeQuestions: the Yes/No boxes captioned "手差替".
    bool ConfirmExchange(int piece, int day, int period) override;
    bool ConfirmPushOut(int piece, int day, int period) override;

    ManualExchange& Exchange() { return exchange_; }
    const DisplayLayoutRec& Layout() const { return layout_; }
    bool AdviceOn() const { return advice_; }
    // The week as the sheet takes it: 2 (the whole cycle) in the cycle mode, else the week shown.
    int SheetWeek() const;
    // A point in the middle of a table cell (scrolled into view first), of a visible parking slot,
    // and of the hand's label, in the coordinates of the drawn surface.
    QPoint CellPoint(int row, int day, int period);
    QPoint SlotPoint(int slot);
    CManualCanvas* Canvas() const { return canvas_; }
    QComboBox* EntityCombo() const { return entities_; }
    QComboBox* PieceCombo() const { return pieces_; }
    QString AdviceText() const;
    bool Dragging() const { return drag_.active; }
    // The colour codes of the hint row as last drawn (empty when none was drawn).
    const std::vector<int>& HintColours() const { return hints_; }
    CCellAttributePopup* Popup() const { return popup_.Get(); }
    // The first parking slot shown and how many are shown from it.
    int FirstParkingSlot() const { return firstSlot_; }
    int ParkingSlotsShown() const { return std::max(0, std::min(VisibleSlots(), kParkingSlots - firstSlot_)); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddEditKeys();
    struct Hit {
        enum Kind { NOWHERE, CELL, SLOT } kind = NOWHERE;
        int row = 0, day = 0, period = 0, slot = 0;
    };
    struct Drag {
        bool active = false;
        bool fromSlot = false;
        int piece = 0, row = 0, day = 0, period = 0, slot = 0;
        QPoint last;
        QRect image;
    };

    int Unit(double w) const;
    int UnitH(double h) const;
    int TableLeft() const;
    int TableTop() const;
    int RowCount() const;
    int VisibleSlots() const;
    QRect SlotRect(int visibleIndex) const;
    QRect HandRect() const;
    QRect CellRect(int visibleColumn, int visibleRow) const;
    Hit HitAt(QPoint point) const;

    void Paint(IDrawContext& dc);
    void DrawLabels(IDrawContext& dc);
    void DrawHintRow(IDrawContext& dc);
    void LayOut();
    void LayOutControls();
    // The least height of the screen: the parts above the table, two rows and its bar.
    void KeepRoomForTheTable();
    void PlaceScrollBars();
    void FillEntities();
    void FillPieces();
    void SetMode(int mode);
    void SetWeek(int week);
    void UpdateAdvice(const Hit& hit);
    void AfterChange();
    void ShowPopupAt(const Hit& hit);

    void OnPress(QMouseEvent* event);
    void OnMove(QMouseEvent* event);
    void OnRelease(QMouseEvent* event);
    void OnDoubleClick(QMouseEvent* event);

    ManualExchange exchange_;
    DisplayLayoutRec classLayout_{}, teacherLayout_{};
    PrintFormatRec classFormat_, teacherFormat_;
    DisplayLayoutRec layout_{};
    bool advice_ = true;
    int firstSlot_ = 0;
    bool opened_ = false;
    Drag drag_;
    std::vector<int> hints_;

    CManualCanvas* canvas_ = nullptr;
    QComboBox* entities_ = nullptr;
    QComboBox* pieces_ = nullptr;
    QPlainTextEdit* adviceBox_ = nullptr;
    QScrollBar* rowBar_ = nullptr;
    QScrollBar* columnBar_ = nullptr;
    QScrollBar* slotBar_ = nullptr;
    CellAttributePopupSlot popup_;
};
