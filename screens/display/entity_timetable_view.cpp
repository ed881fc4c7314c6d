// The timetable of one class, teacher, room or student, chosen in a combo box (クラス別時間割 502,
// 先生別時間割 504, 教室別時間割 506, 生徒別時間割 557, and the print-layout screens 516 to 518),
// and its comparison with another saved timetable (552, 554, 556).
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/week_shape.h"
#include "models/display/all_sheet.h"
#include "models/display/entity_grid.h"
#include "models/display/hit_testing.h"
#include "platform/dialog_items.h"
#include "platform/logical_font.h"
#include "platform/sjis_codec.h"
#include "screens/display/entity_timetable_view.h"
#include "shell/screen_frame.h"
#include "shell/screen_views.h"
#include "ui/drawn_controls.h"
#include "ui/frame_fonts.h"

namespace {
int BarThickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

// DrawView indexes this directly by info_->kind, so the order must follow the SHEET_ values, and a
// new kind needs its own entry here.
constexpr const char* kKindTitles[] = {"", "クラス", "先生", "教室", "生徒"};
}  // namespace

CEntityTimetableView::CEntityTimetableView(IScreenFrame& frame) : CDisplayView(frame) {
    // As a child of the canvas, the combo box is placed in canvas coordinates, the same ones the
    // title and grid are drawn in.
    combo_ = new QComboBox(canvas_);
    SetDlgCtrlID(combo_, kEntityCombo);
    connect(combo_, &QComboBox::currentIndexChanged, this, [this](int item) { ChooseItem(item); });
}

// The base setup runs first, since info_ and week_ are read right after it. The screen opens with
// no entity chosen, so the first drawing shows only headers and title.
void CEntityTimetableView::OnInitialUpdate() {
    CDisplayView::OnInitialUpdate();
    entity_ = 0;
    FillEntityCombo();
    layout_.xx = DaysShown(week_);
    InitSelectionArray(OneEntityWorkArea(info_->kind), 0);
    PlaceCombo();
    RedrawView();
}

void CEntityTimetableView::FillEntityCombo() {
    // Without the blocker, clearing, adding the first item (which Qt then selects) and resetting
    // the index would each run ChooseItem and redraw the view.
    const QSignalBlocker quiet(combo_);
    combo_->clear();
    for (const ComboEntity& entry : EntityComboEntries(info_->kind, info_->comparison))
        combo_->addItem(QString::fromStdString(SjisToUtf8(TrimmedText(entry.name))), entry.row);
    combo_->setCurrentIndex(-1);
}

// Works from the item's position, not from the row stored with it, so the list must keep the order
// EntityComboEntries gives.
void CEntityTimetableView::ChooseItem(int item) {
    entity_ = EntityIndexOfComboItem(info_->kind, item, info_->comparison);
    RedrawView();
}

// All measures scale with the display font: with a character width of 8 and a line height of 16
// the box sits at x 344, y 16, and is 96 wide and 28 high.
void CEntityTimetableView::PlaceCombo() {
    const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
    combo_->setFont(QFontOfLogFont(g_frameFonts.g_displayFont, this));
    combo_->setGeometry(Px(43 * cw), Px(lh), Px(12 * cw), Px(1.5f * lh) + 4);
}

void CEntityTimetableView::DrawView(IDrawContext& dc) {
    const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
    const bool tooltips = !info_->comparison && g_gridWork.g_printToolMode != 1;
    DisplayEnv env = ScreenEnv(&dc, tooltips);
    // The grid gets the canvas less 6 character widths and 4 lines: an 800 by 600 canvas with 8 by
    // 16 characters leaves 752 by 536. This comes before the headers and cells because they are
    // drawn from the same layout_.
    FitGridToWindow(env, layout_, canvas_->width() - Px(6 * cw), canvas_->height() - Px(4 * lh), week_);
    const int top = Top(), left = Left();
    DrawEntityGridHeaders(env, layout_, top, left, week_);
    if (entity_ > 0) {
        switch (info_->kind) {
        case SHEET_CLASSES:
            if (info_->comparison) DrawClassGridDiffCells(env, entity_, top, left, layout_, week_);
            else DrawClassGridCells(env, entity_, top, left, layout_, week_);
            break;
        case SHEET_TEACHERS:
        case SHEET_ROOMS: {
            const int type = info_->kind == SHEET_TEACHERS ? GRID_TYPE_TEACHER : GRID_TYPE_ROOM;
            if (info_->comparison) DrawTeacherRoomGridDiffCells(env, entity_, top, left, type, layout_, week_);
            else DrawTeacherRoomGridCells(env, entity_, top, left, type, layout_, week_);
            break;
        }
        case SHEET_STUDENTS:
            // A student's timetable is drawn as the grid of the student's class, with the
            // student's head row passed along. Without a class row the cells stay empty.
            if (const int classRow = StudentClassRow(entity_); classRow > 0)
                DrawClassGridCells(env, classRow, top, left, layout_, week_, StudentHeadRow(entity_));
            break;
        default: break;
        }
        if (g_gridWork.g_printToolMode == 1 && info_->kind != SHEET_STUDENTS)
            DrawPrintToolLines(env, layout_, entity_, top - 2, left, week_);
    }
    // The title ends at 41 character widths, two short of the combo box at 43, so moving either
    // one means checking the other.
    CLabelBox title;
    title.SetAttr(CLabelBox::kTop, Px(lh));
    title.SetAttr(CLabelBox::kLeft, Px(33 * cw));
    title.SetAttr(CLabelBox::kHeight, Px(1.5f * lh));
    title.SetAttr(CLabelBox::kWidth, Px(8 * cw));
    title.SetAttr(CLabelBox::kTextEffect, 1);
    title.SetColor(CLabelBox::kTextColor, RGB(0, 0, 0));
    title.SetText(Utf8ToSjis(kKindTitles[info_->kind]));
    title.Draw(dc);
}

// Repeats the grid's geometry so that the bars touch its edges. With ml 2, mm 4, xx 6 and a
// character width of 8, the horizontal bar starts 48 past x0 and ends at 336, which is 6 days of
// 48 each.
void CEntityTimetableView::LayoutScrollBars() {
    const float cw = g_frameFonts.g_charWidthF, p = g_frameFonts.g_lineHeightF + 1;
    const int thick = BarThickness();
    const int x0 = Left() + LinePad(layout_, cw);
    const int bodyLeft = x0 + Px((layout_.ml + 4) * cw);
    const int right = x0 + Px(((layout_.ml + layout_.mm) * layout_.xx + layout_.ml + 4) * cw);
    const int bodyTop = Top() - 2 + Px(p);
    const int bottom = Top() - 2 + Px(p * (layout_.ksu * layout_.yy + 1));
    PlaceBar(vbar_, PeriodScrollMaximum(layout_), layout_.sy, 1, QRect(right + 2, bodyTop, thick, bottom - bodyTop));
    PlaceBar(hbar_, DayScrollMaximum(layout_, week_), layout_.sx, 1, QRect(bodyLeft, bottom + 2, right - bodyLeft, thick));
    // A new display font changes the character width, and the redraw that follows ends here, so
    // the combo box is moved along with the grid.
    if (combo_->x() != Px(43 * cw)) PlaceCombo();
}

void CEntityTimetableView::OnScrolled(bool vertical, int position) {
    if (vertical) layout_.sy = position;
    else layout_.sx = position;
    RedrawView();
}

int CEntityTimetableView::Top() const { return Px(4 * g_frameFonts.g_lineHeightF); }
int CEntityTimetableView::Left() const { return Px(2 * g_frameFonts.g_charWidthF); }

void CEntityTimetableView::OnCanvasClick(int x, int y) {
    // Cells can be edited only in the print-layout mode, outside a comparison and once an entity
    // is chosen.
    if (g_gridWork.g_printToolMode != 1 || info_->comparison || entity_ <= 0) return;
    int column = 0, row = 0;
    if (HitTestEntityGrid(layout_, g_frameFonts.g_charWidthF, g_frameFonts.g_lineHeightF, Left(), Top(), x, y, column,
                          row) != HIT_INSIDE)
        return;
    // The column is the shown day (the second week's days after the first week's).
    EditPrintToolCell(info_->kind, entity_, column + WeekDayOffset(week_), row);
}

namespace {
// One class serves all these screen numbers; what differs between them is read from info_, such as
// kind and comparison.
const ScreenViewRegistration kEntityTimetables{{502, 504, 506, 557, 516, 517, 518, 552, 554, 556},
                                               [](IScreenFrame& frame) -> QWidget* {
                                                   return new CEntityTimetableView(frame);
                                               }};
}  // namespace
