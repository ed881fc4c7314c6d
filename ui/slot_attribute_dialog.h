#pragma once
// The slot-attribute dialog (時間割属性): the day-by-period grid of one entity (the school, a grade, a
// school duty, a room, a class, a teacher or a meeting), on which a left click steps a slot to its
// next marker and a right click clears it. Slots that a wider entity fixes show that entity's
// marker in colour and cannot be changed from the narrower one. Two further modes only show a
// teacher's slots, or let the user pick a slot where the teacher teaches.
//
// Every change goes into the grids at once; the buttons only close the dialog.
#include <string>

#include <QDialog>

#include "data/host/draw_context.h"
#include "models/basic/slot_attributes.h"
#include "ui/drawn_controls.h"

class QPushButton;

// Colours of the markers: the entity's own (black), the school's (red), the grade's, duties',
// homeroom class's and meetings' (blue).
inline constexpr COLORREF kSlotOwnColor = RGB(0, 0, 0);
inline constexpr COLORREF kSlotSchoolColor = RGB(255, 0, 0);
inline constexpr COLORREF kSlotGroupColor = RGB(0, 0, 255);

// What a slot shows: two Shift-JIS bytes ("" for nothing) in a colour.
struct SlotMarker {
    std::string text;
    COLORREF color = kSlotOwnColor;
    bool operator==(const SlotMarker&) const = default;
};

// The marker of a slot of the entity in the mode; a wider entity's marker comes before the
// entity's own.
SlotMarker GetSlotMarker(int mode, int index, int day, int period);

// The day label of a day of the cycle: the weekday name, and in the two-week modes the names of
// the second week again from 月.
std::string SlotDayLabel(int day);

// Where things lie in the dialog for characters w wide and lines h high.
struct SlotGridGeometry {
    int w = 8;
    int h = 16;

    // Day column i (0-based) and period row j (0-based) header boxes, corners included.
    DrawRect DayBox(int i) const;
    DrawRect PeriodBox(int j) const;
    // The left grid line of day column i and the upper grid line of period row j.
    int ColumnX(int i) const;
    int RowY(int j) const;
    // The day and period (1-based) under a point of the grid of days x periods; 0 when the point
    // lies outside it.
    int HitTest(int x, int y, int days, int periods, int* day, int* period) const;
    // The dialog's client size for days x periods.
    DrawSize DialogSize(int days, int periods) const;
};

class CSlotAttributeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 107;
    static constexpr int kDayBoxes = 11;
    static constexpr int kPeriodBoxes = 9;
    static constexpr int kCloseId = 108;     // 終 了
    static constexpr int kRegisterId = 415;  // 登 録

    explicit CSlotAttributeDlg(QWidget* parent = nullptr);
    ~CSlotAttributeDlg() override;

    // Set by the opener before DoModal.
    int mode = SLOT_MODE_SCHOOL;
    int entityIndex = 1;
    // Where the dialog's top-left corner opens, in screen coordinates; with openAtX < 0 it is
    // centred a third of the way down the screen.
    int openAtX = -1;
    int openAtY = -1;
    // Mode 8: the slot picked.
    int pickedDay = 0;
    int pickedPeriod = 0;

    // Lays the dialog out for the week shape and the mode, then runs it: QDialog::Accepted after
    // 登 録 or a pick, Rejected after 終 了.
    int DoModal();
    // The layout of the opening, without running the dialog.
    void InitDialog();

    // A mouse button went down at a point of the client area (Qt::LeftButton or Qt::RightButton).
    void OnMouseDown(int x, int y, Qt::MouseButton button);

    // The whole picture: the header boxes, the grid and every cell's marker.
    void Paint(IDrawContext& dc);
    SlotGridGeometry Geometry() const { return geometry_; }
    // The picture as it was last drawn.
    const QImage& Picture() const;
    QPushButton* RegisterButton() const { return register_; }
    QPushButton* CloseButton() const { return close_; }

private:
    class Canvas;
    void DrawCells(IDrawContext& dc);
    void DrawGridLines(IDrawContext& dc);

    Canvas* canvas_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* register_ = nullptr;
    SlotGridGeometry geometry_;
    CLabelBox dayBoxes_[kDayBoxes];
    CLabelBox periodBoxes_[kPeriodBoxes];
    // The corner above the periods, and the box under the grid that names the entity.
    CLabelBox cornerBox_;
    CLabelBox nameBox_;
};
