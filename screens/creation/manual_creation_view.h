#pragma once
// The manual creation screen (手動, screen 410): the remaining pieces of one class or teacher in a
// list, and under it the timetable of that class or teacher, or (全ｸﾗｽ) of every class. A piece is
// placed by choosing its row and clicking a cell, or by dragging the row onto a cell; a placed
// piece is dragged to another cell, dragged back onto the list or taken out by a right click (it
// then stays chosen, so that the next click places it again). The moves are the ManualCreation
// model's; every change repaints every open hand-editing screen. Up to 32 of these screens may be
// open on the same store.
#include <vector>

#include <QPoint>

#include "data/host/display_layout.h"
#include "models/creation/manual_creation.h"
#include "screens/creation/cell_attribute_popup.h"
#include "screens/creation/manual_screens.h"
#include "screens/screen_view.h"

class QComboBox;
class QScrollBar;
class QTreeWidget;

// The third mode of the dialog bar (228): 全ｸﾗｽ.
inline constexpr int CMD_MANUAL_ALL_CLASSES = 1036;

class CScr350v : public CScreenView, public IManualScreen {
    Q_OBJECT
public:
    explicit CScr350v(IScreenFrame& frame);
    ~CScr350v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;
    void RefreshFromStore() override;
    void OnTimetableReplaced() override;
    void LayOutAgain() override { LayOut(); }

    ManualCreation& Model() { return model_; }
    // Chooses the class or teacher (1-based) as the combo box does.
    void ChooseEntity(int entity);
    // The pieces the list shows, in its order, and the row shown selected (-1 none).
    std::vector<int> ListedPieces() const;
    int SelectedRow() const;
    QTreeWidget* List() const { return list_; }
    QComboBox* EntityCombo() const { return entities_; }
    CManualCanvas* Canvas() const { return canvas_; }
    // A point in the middle of a grid cell (row: the class row in 全ｸﾗｽ, else ignored) and of a
    // list row, in the coordinates of the drawn surface and of the list's viewport.
    QPoint CellPoint(int row, int day, int period);
    QPoint ListRowPoint(int index) const;
    CCellAttributePopup* Popup() const { return popup_.Get(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Hit {
        bool inside = false;
        int row = 0, day = 0, period = 0;
    };
    struct Drag {
        bool active = false;
        bool fromList = false;
        int piece = 0, row = 0, day = 0, period = 0;
        QRect image;
        QPoint last;
    };

    int Unit(double w) const;
    int UnitH(double h) const;
    int GridLeft() const { return Unit(2); }
    int GridTop() const { return UnitH(18); }
    int SheetWeek() const;
    DisplayLayoutRec& LayoutInUse();
    QRect CellRect(const Hit& hit);
    Hit HitAt(QPoint point);
    QRect ListRect() const;

    void Paint(IDrawContext& dc);
    void LayOut();
    void FillEntities();
    void FillList();
    void SetMode(int mode);
    void AfterChange();
    void FollowWithPopup(const Hit& hit, int piece);

    void OnPress(QMouseEvent* event);
    void OnMove(QMouseEvent* event);
    void OnRelease(QMouseEvent* event);
    void StartDrag(int piece, const QRect& image, QPoint at, bool fromList);
    void EndDrag();

    ManualCreation model_;
    // The layouts of the modes: all classes, one class, one teacher.
    DisplayLayoutRec layouts_[3]{};
    bool opened_ = false;
    Drag drag_;
    // A press on a list row: its piece and point, until the release or the start of a drag.
    int pressedPiece_ = 0;
    QPoint pressedAt_;

    CManualCanvas* canvas_ = nullptr;
    QComboBox* entities_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QScrollBar* rowBar_ = nullptr;
    QScrollBar* columnBar_ = nullptr;
    CellAttributePopupSlot popup_;
};
