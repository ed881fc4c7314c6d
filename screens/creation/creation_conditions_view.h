#pragma once
// The creation conditions screen (作成条件設定, screen 403): the fifteen conditions with their levels
// (優先度), the two thresholds 考慮条件 and 絶対条件, and the three counting options. A click on a
// value opens the numeric keypad (0 to 9); the value goes into the conditions at once and the names
// take the colour of their class (red absolute, orange considered, blue ignored). The options are
// taken when the screen closes; the conditions file is saved with the close.
#include <array>

#include "data/host/draw_context.h"
#include "models/creation/creation_conditions.h"
#include "screens/common/screen_canvas.h"
#include "ui/drawn_controls.h"

class QCheckBox;

class CScr380v : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kOptionMeetings = 542;
    static constexpr int kOptionBreak = 543;
    static constexpr int kOptionHomeroom = 544;

    explicit CScr380v(IScreenFrame& frame);

    void OnInitialUpdate() override;
    void OnScreenDestroy() override;

    // A click of the left button at a point of the screen: on a value, the keypad.
    void OnLButtonDown(int x, int y);
    // The value field under a point (0 to 16), -1 when none.
    int FieldAt(int x, int y) const;
    // The centre of a value field, for a click.
    DrawPoint FieldCentre(int field) const;
    // The text a value field shows (Shift-JIS).
    std::string FieldText(int field) const;
    // The colour a condition's name is drawn in now.
    COLORREF NameColour(int row) const;

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void ShowValues();

    std::array<CLabelBox, kConditionFieldCount> values_;
    std::array<QCheckBox*, 3> options_{};
    int rowHeight_ = 16;
    bool filled_ = false;
};
