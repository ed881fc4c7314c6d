/*
 * Draws the timetable of every class on one sheet and turns presses on it into cell clicks for the
 * derived screen. The derived class supplies the layout, whose sx and sy are the scroll origin
 * shared by painting, the scroll bars and hit testing. Paint fits the layout to the canvas, clamps
 * the origin, draws the table and then places the bars; a bar moved by the user writes the origin
 * back and lays out again. The toolbar commands change the layout or the font and end in the same
 * redraw. Closing the screen saves the work timetable before returning to the creation screen.
 */
#include "screens/creation/class_sheet_view.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/timetable_load.h"
#include "models/creation/creation_commands.h"
#include "models/display/all_sheet.h"
#include "models/display/display_views.h"
#include "models/display/hit_testing.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "screens/common/display_dialogs.h"
#include "screens/common/display_font.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr char kFontCaption[] = "表示フォント";

int BarThickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int ClassCount() { return g_store.g_classCount; }
}  // namespace

DisplayLayoutRec ClassSheetLayoutPreset() {
    DisplayLayoutRec layout{};
    // The record starts zeroed, so a field that the preset leaves alone is 0.
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, layout);
    return layout;
}

CClassSheetView::CClassSheetView(IScreenFrame& frame, int sheetTopLines)
    : CDrawnScreenView(frame), sheetTopLines_(sheetTopLines) {
    canvas_->onPress = [this](int x, int y) {
        int classRow = 0, column = 0;
        if (CellAt(x, y, classRow, column)) OnCellClick(classRow, column);
    };
    // The loop goes over the addresses of the two members, because the bars are created inside it.
    // Each handler captures by value which of the two it serves.
    for (auto* bar : {&vbar_, &hbar_}) {
        const bool vertical = bar == &vbar_;
        *bar = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, canvas_);
        (*bar)->hide();
        connect(*bar, &QAbstractSlider::valueChanged, this, [this, vertical](int value) {
            // PlaceBars runs inside Paint and moves the bars itself. Without this guard such a
            // move could start another layout from within the drawing.
            if (placingBars_) return;
            // The origin moves to the bar's position and the sheet is drawn again.
            (vertical ? Layout().sy : Layout().sx) = value;
            LayOut();
        });
    }
    AddCommands();
}

void CClassSheetView::OnInitialUpdate() {
    // The font comes first, because the margins and cell sizes of the layout are multiples of its
    // character width and line height.
    UseZoomableDisplayFont(this);
    LayOut();
}

int CClassSheetView::Left() const { return Px(2 * g_frameFonts.g_charWidthF); }

// The top margin is rounded once, after the multiplication: two lines of 15.5 give Px(31), with no
// rounding error for each line.
int CClassSheetView::Top() const { return Px(sheetTopLines_ * g_frameFonts.g_lineHeightF); }

DisplayEnv CClassSheetView::SheetEnv(IDrawContext* dc) const {
    DisplayEnv env;
    env.dc = dc;
    env.charW = g_frameFonts.g_charWidthF;
    env.lineH = g_frameFonts.g_lineHeightF;
    // Every class has its row, whatever the display screens select.
    env.allRows = true;
    return env;
}

void CClassSheetView::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
    DisplayLayoutRec& layout = Layout();
    const DisplayEnv env = SheetEnv(&dc);
    // The grid may use the canvas less six characters in width and less two lines plus the top
    // margin in height. The origin is clamped after the fit, because the scroll limits are taken
    // from the fitted layout; an origin that was valid in a smaller window can be too large now.
    FitGridToWindow(env, layout, canvas_->width() - Px(6 * cw), canvas_->height() - Px((2 + sheetTopLines_) * lh),
                    week_);
    layout.sy = std::clamp(layout.sy, 0, EntityScrollMaximum(ClassCount(), layout));
    layout.sx = std::clamp(layout.sx, 0, SlotScrollMaximum(layout, week_));
    // A window taller than the classes need rules no empty rows below them.
    layout.yy = std::min(layout.yy, ClassCount());
    DrawAllTableRules(env, layout, Top(), Left(), week_, SHEET_CLASSES);
    DrawAllTable(env, layout, Top(), Left(), SHEET_CLASSES, week_);
    dc.SetBkMode(mode);
    dc.SelectFont(previous);
    // The bars are placed last, from the layout just fitted, so their ranges and positions match
    // the sheet on the canvas.
    PlaceBars();
}

void CClassSheetView::PlaceBars() {
    const DisplayLayoutRec& layout = Layout();
    const float cw = g_frameFonts.g_charWidthF, pitch = g_frameFonts.g_lineHeightF + 1;
    // The body starts to the right of the class headings and below two heading lines. CellPoint
    // works out the same left edge, so a change to the heading size has to be made in both places.
    const int bodyLeft = Left() + LinePad(layout, cw) + Px((layout.ml + layout.mch) * cw);
    const int bodyTop = Top() - 2 + Px(2 * pitch);
    const int right = bodyLeft + layout.xx * Px((layout.ml + layout.mm) * cw);
    const int bottom = bodyTop + Px(layout.yy * layout.ksu * pitch);
    const int thick = BarThickness();
    auto place = [this](QScrollBar* bar, int maximum, int position, int page, const QRect& where) {
        placingBars_ = true;
        // Setting the range can itself move the value, so the signals are blocked before setRange
        // and stay blocked until the bar is finished.
        const QSignalBlocker block(bar);
        bar->setRange(0, std::max(maximum, 0));
        bar->setSingleStep(1);
        bar->setPageStep(std::max(page, 1));
        bar->setValue(position);
        bar->setGeometry(where);
        // A bar with nothing to scroll is hidden, as is one whose strip has no room.
        bar->setVisible(maximum > 0 && where.width() > 0 && where.height() > 0);
        placingBars_ = false;
    };
    place(vbar_, EntityScrollMaximum(ClassCount(), layout), layout.sy, layout.yy,
          QRect(right + 2, bodyTop, thick, bottom - bodyTop));
    // A page of the columns is one day.
    place(hbar_, SlotScrollMaximum(layout, week_), layout.sx, g_settings.g_periodsPerDay,
          QRect(bodyLeft, bottom + 2, right - bodyLeft, thick));
}

bool CClassSheetView::CellAt(int x, int y, int& classRow, int& column) {
    const DisplayLayoutRec& layout = Layout();
    int hitColumn = 0, hitRow = 0;
    if (HitTestAllTable(layout, g_frameFonts.g_charWidthF, g_frameFonts.g_lineHeightF, Left(), Top(), x, y, hitColumn,
                        hitRow) != HIT_INSIDE)
        return false;
    // The hit row counts from 1 and sy is the number of classes scrolled past: with sy 3, hit row
    // 2 is class 5. The column result counts from 0, so with sx 6, hit column 1 is column 6. The
    // check below turns away a class row of 0 or beyond the last class, and a column of -1.
    classRow = layout.sy + hitRow;
    column = layout.sx + hitColumn - 1;
    return classRow >= 1 && classRow <= ClassCount() && column >= 0;
}

DrawPoint CClassSheetView::CellPoint(int classRow, int column) {
    DisplayLayoutRec& layout = Layout();
    // The rows in view are sy + 1 to sy + yy. With sy 0 and yy 8, class 10 is out of view, so sy
    // becomes 9 and the class comes to the top. A cell already in view leaves the origin alone.
    if (classRow <= layout.sy || classRow > layout.sy + layout.yy) layout.sy = classRow - 1;
    if (column < layout.sx || column >= layout.sx + layout.xx) layout.sx = column;
    LayOut();
    const float cw = g_frameFonts.g_charWidthF, pitch = g_frameFonts.g_lineHeightF + 1;
    // A little inside the cell's top-left corner.
    constexpr int kInside = 3;
    const int bodyLeft = Left() + LinePad(layout, cw) + Px((layout.ml + layout.mch) * cw);
    const int bodyTop = Top() + Px(2 * pitch);
    // The column counts from 0 and the class row from 1, hence the extra 1 taken off the row. The
    // products are rounded as a whole, so the error does not grow with the distance from the
    // origin.
    return {bodyLeft + Px((column - layout.sx) * (layout.ml + layout.mm) * cw) + kInside,
            bodyTop + Px((classRow - layout.sy - 1) * layout.ksu * pitch) + kInside};
}

// ---- Commands ----

void CClassSheetView::AddCommands() {
    commands_.Add(CMD_SHEET_LINE_STYLES, [this] { OnLineStyles(); });
    commands_.Add(CMD_SHEET_DISPLAY_MODE, [this] { OnDisplayMode(); });
    commands_.Add(CMD_FONT, [this] { OnDisplayFont(); });
    commands_.Add({CMD_ZOOM_IN, CMD_ZOOM_OUT}, [this](int id) { OnZoom(id == CMD_ZOOM_IN); });
}

void CClassSheetView::OnLineStyles() {
    DisplayLayoutRec& layout = Layout();
    std::array<int, 9> styles = {layout.kei1, layout.kei2, layout.kei3, layout.kei4, layout.kei5,
                                 layout.kei6, layout.kei7, layout.kei8, layout.kei9};
    // Every press shows at once on the sheet, and the styles stay with the layout afterwards.
    auto apply = [this, &styles] {
        // The layout is fetched anew at each call, and the styles are read through the captured
        // array, so a call writes the array's present contents. The layout's fields are 8 bits
        // wide, hence the cast from int.
        DisplayLayoutRec& l = Layout();
        std::int8_t* kei[] = {&l.kei1, &l.kei2, &l.kei3, &l.kei4, &l.kei5, &l.kei6, &l.kei7, &l.kei8, &l.kei9};
        for (std::size_t i = 0; i < styles.size(); ++i) *kei[i] = std::int8_t(styles[i]);
        LayOut();
    };
    CGridLineStyleDlg dialog(this, styles, 0, apply);
    RunModalDialog(dialog);
    // The dialog's result is not looked at: the styles in the array are applied however it was
    // closed.
    apply();
}

void CClassSheetView::OnDisplayMode() {
    CDisplayModeDlg dialog(this);
    // The class item is the sheet's own row heading.
    dialog.SetLayout(Layout(), DisplayModeHeading(), 2);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    // The dialog edits its own copy of the layout, so leaving it without accepting changes nothing
    // here.
    Layout() = dialog.layout;
    LayOut();
}

void CClassSheetView::OnDisplayFont() {
    CDisplayFontDlg dialog(this);
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    WriteDisplaySettings(kFontCaption);
    // There is no paint in progress here, so a one-pixel image supplies a context in which to
    // measure the new font. This must come before LayOut, which depends on the measured character
    // sizes.
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
    LayOut();
}

void CClassSheetView::OnZoom(bool larger) {
    StepDisplayFontSize(this, larger);
    LayOut();
    // Written after the change, so that the settings hold the size now shown.
    WriteDisplaySettings(kFontCaption);
}

void CClassSheetView::OnScreenDestroy() {
    const bool written = KeepWorkTimetable();
    // The other screens draw with the display font of the settings again.
    if (IShell* shell = Shell()) MakeFrameFonts(shell->MainWindow());
    // A failed write keeps the user here, with the store still marked changed; otherwise the
    // creation screen comes back (the set-up wizard reopens its own screens).
    if (written && g_app.g_wizardOpen == 0 && g_app.g_mainFrameClosing == 0) PostCommand(CMD_CREATE);
}
