// The timetables of every class, teacher, room or student on one sheet (全クラス時間割 501,
// 全先生時間割 503, 全教室時間割 505, 全生徒時間割 560, and the print-layout screens 510 to 515), and
// their comparison with another saved timetable (551, 553, 555).
#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/week_shape.h"
#include "models/display/all_sheet.h"
#include "models/display/hit_testing.h"
#include "screens/display/display_view.h"
#include "shell/screen_frame.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"

namespace {

// The bars are placed by hand, so their thickness is asked of the current style.
int BarThickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// A sheet has an entity axis, scrolled by layout_.sy, and an axis of time slots, scrolled by
// layout_.sx; layout_.ty of 2 puts the entities across instead of down. DrawView fits the grid to
// the window first, and the canvas then calls LayoutScrollBars, which relies on the fitted sizes.
// OnScrolled stores the new position and redraws, which starts the same round again.
class CAllTimetableView : public CDisplayView {
public:
    using CDisplayView::CDisplayView;

    void OnInitialUpdate() override {
        CDisplayView::OnInitialUpdate();
        // Has to follow the base call, which loads the layout and would bring back any position
        // stored in it.
        layout_.sx = layout_.sy = 0;
        InitSelectionArray(AllEntityWorkArea(info_->kind), 0);
        RedrawView();
    }

protected:
    // The entities the sheet shows: the selected ones; a comparison shows every one.
    int ShownCount() {
        const DisplayEnv env = ScreenEnv(nullptr, false);
        return int(ShownEntities(env, info_->kind, info_->comparison).size());
    }
    // Drawing, bars and hit test all start from Left and Top, so a click finds the cell that was
    // drawn there.
    int Left() const { return Px(2 * g_frameFonts.g_charWidthF); }
    int Top() const { return Px(g_frameFonts.g_lineHeightF); }

    void DrawView(IDrawContext& dc) override {
        const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
        // info_->ty belongs to the screen and is not the orientation in layout_.ty.
        const bool tooltips = !info_->comparison && info_->ty == 0;
        DisplayEnv env = ScreenEnv(&dc, tooltips);
        FitGridToWindow(env, layout_, canvas_->width() - Px(6 * cw), canvas_->height() - Px(3 * lh), week_);
        const int count = ShownCount();
        // Pulls the sheet back when it is scrolled past its end: with 30 entities, 12 shown and a
        // start of 25, the start becomes 18. With 8 entities the difference is negative and the
        // start becomes 0.
        if (layout_.sy + layout_.yy > count) layout_.sy = std::max(0, count - layout_.yy);
        // A window taller than the entities need rules no empty rows below them.
        layout_.yy = std::min(layout_.yy, count);
        const int kind = info_->kind;
        if (g_gridWork.g_printToolMode == 1 && info_->ty != 0) {
            if (layout_.ty == 2) DrawPrintToolRulesV(env, layout_, kind, Top(), Left(), week_);
            else DrawPrintToolRulesH(env, layout_, kind, Top(), Left(), week_);
        } else {
            DrawAllTableRules(env, layout_, Top(), Left(), week_, kind);
        }
        if (info_->comparison) DrawAllCompareTable(env, layout_, Top(), Left(), kind, week_);
        else DrawAllTable(env, layout_, Top(), Left(), kind, week_);
    }

    void LayoutScrollBars() override {
        // Each text line takes one pixel more than the font's line height, and the bars must count
        // it to meet the grid's edges.
        const float cw = g_frameFonts.g_charWidthF, p = g_frameFonts.g_lineHeightF + 1;
        const int pad = LinePad(layout_, cw), thick = BarThickness();
        const int entityMaximum = EntityScrollMaximum(ShownCount(), layout_);
        const int slotMaximum = SlotScrollMaximum(layout_, week_);
        const int cell = Px((layout_.ml + layout_.mm) * cw);
        if (layout_.ty != 2) {
            const int bodyLeft = Left() + pad + Px((layout_.ml + layout_.mch) * cw);
            const int bodyTop = Top() - 2 + Px(2 * p);
            const int right = bodyLeft + layout_.xx * cell;
            const int bottom = bodyTop + Px(layout_.yy * layout_.ksu * p);
            PlaceBar(vbar_, entityMaximum, layout_.sy, layout_.yy, QRect(right + 2, bodyTop, thick, bottom - bodyTop));
            // The page step is one day: with six periods a day, a click beside the slider moves
            // six slots.
            PlaceBar(hbar_, slotMaximum, layout_.sx, g_settings.g_periodsPerDay,
                     QRect(bodyLeft, bottom + 2, right - bodyLeft, thick));
            return;
        }
        // With the entities across, the bars swap roles: the vertical one scrolls slots and the
        // horizontal one entities.
        const int bodyLeft = Left() + pad + Px((2 * layout_.ml + 4) * cw);
        const int bodyTop = Top() - 2 + Px(layout_.mch * p);
        const int right = bodyLeft + layout_.yy * cell;
        const int bottom = bodyTop + Px(layout_.xx * layout_.ksu * p);
        PlaceBar(vbar_, slotMaximum, layout_.sx, g_settings.g_periodsPerDay, QRect(right + 2, bodyTop, thick, bottom - bodyTop));
        PlaceBar(hbar_, entityMaximum, layout_.sy, layout_.yy, QRect(bodyLeft, bottom + 2, right - bodyLeft, thick));
    }

    void OnScrolled(bool vertical, int position) override {
        // True for the vertical bar in the normal orientation and for the horizontal bar when
        // layout_.ty is 2, the same pairing as in LayoutScrollBars.
        const bool entityBar = vertical == (layout_.ty != 2);
        if (entityBar) layout_.sy = position;
        else layout_.sx = position;
        RedrawView();
    }

    int LineStyleMode() const override {
        // The base class leaves out three of the nine line styles in mode 1 only, so both values
        // returned here keep all nine.
        if (info_->comparison || info_->kind == SHEET_ROOMS) return 2;
        return 0;
    }

    // In the print-layout mode a click on a cell edits its printed text, which the print-layout
    // tool offers.
    void OnCanvasClick(int x, int y) override {
        if (g_gridWork.g_printToolMode != 1 || info_->ty == 0) return;
        const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
        int column = 0, row = 0;
        const int hit = layout_.ty == 2 ? HitTestAllTableVertical(layout_, cw, lh, Left(), Top(), x, y, column, row)
                                        : HitTestAllTable(layout_, cw, lh, Left(), Top(), x, y, column, row);
        if (hit != HIT_INSIDE) return;
        // The slot position and the entity position among the shown entities, from 1.
        const int slot = layout_.ty == 2 ? row + layout_.sx : column + layout_.sx;
        // The hit test counts within the visible part, so the scroll start is added: row 3 with a
        // start of 10 is entity 13.
        const int position = layout_.ty == 2 ? column + layout_.sy : row + layout_.sy;
        const std::vector<int> entities = ShownEntities(ScreenEnv(nullptr, false), info_->kind);
        if (position < 1 || position > int(entities.size()) || slot < 1) return;
        // Keeps the division below from failing when no periods are set.
        const int ppd = std::max(g_settings.g_periodsPerDay, 1);
        // With six periods a day, slot 9 gives (9 - 1) / 6 + 1 = day 2 and (9 - 1) % 6 + 1 =
        // period 3; the offset then moves the day into the week shown.
        const int day = (slot - 1) / ppd + 1 + WeekDayOffset(week_), period = (slot - 1) % ppd + 1;
        const int gridKind = (layout_.ty == 2 ? 6 : 3) + info_->kind;
        // Positions count from 1 and the vector from 0. The call redraws the view itself once the
        // editor returns.
        EditPrintToolCell(gridKind, entities[std::size_t(position - 1)], day, period);
    }
};

// One class serves all these codes; the base constructor looks up info_ by screen code, and that
// sets the kind and whether it compares.
const ScreenViewRegistration kAllTimetables{{501, 503, 505, 560, 510, 511, 512, 513, 514, 515, 551, 553, 555},
                                            [](IScreenFrame& frame) -> QWidget* {
                                                return new CAllTimetableView(frame);
                                            }};

}  // namespace
