/*
 * Draws the timetable of every class or every teacher as one table, with a hand box and a row of
 * parking slots above it, and turns mouse actions into moves of the exchange_ model. The canvas
 * passes its events to the view by callbacks; HitAt turns a point into a cell or slot, the model
 * carries out the move, and AfterChange has the hand-editing screens repainted. Drawing, hit
 * testing and scroll bars share layout_, whose sx and sy are the zero-based first column and row
 * shown. Paint refits that layout to the window and then places the table's bars. OnInitialUpdate
 * has to load the layouts and set opened_ first; until then painting gives only the background and
 * LayOut does nothing.
 */
#include "screens/creation/manual_exchange_view.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>

#include "data/host/message_service.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/piece_counts.h"
#include "engine/timetable_load.h"
#include "models/creation/exchange_advice.h"
#include "models/display/all_sheet.h"
#include "models/display/display_env.h"
#include "models/display/hit_testing.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "screens/common/display_font.h"
#include "screens/creation/cell_attribute_popup.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"

namespace {

constexpr int kDialogBar = 302;
constexpr COLORREF kButtonFace = RGB(212, 208, 200);
// The list of piece list 2 of the engine: the remaining pieces of the class or teacher chosen.
constexpr int kScreenList = 2;
// The column captions over the remaining-piece combo box, their widths in characters.
constexpr int kCaptionWidths[] = {20, 10, 10, 6, 6, 6};

// Asked of the style at each call, so the minimum height, the row fitting in Paint and the placing
// of the bars all reckon with the same thickness.
int BarThickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace

// The child widgets get this view as parent, so Qt deletes them with it and the plain pointers
// need no clean-up. The layouts are not loaded here but in OnInitialUpdate.
CScr370v::CScr370v(IScreenFrame& frame) : CScreenView(frame), exchange_(*this), popup_(this) {
    canvas_ = new CManualCanvas(this);
    canvas_->SetBackground(kButtonFace);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onPress = [this](QMouseEvent* e) { OnPress(e); };
    canvas_->onMove = [this](QMouseEvent* e) { OnMove(e); };
    canvas_->onRelease = [this](QMouseEvent* e) { OnRelease(e); };
    canvas_->onDoubleClick = [this](QMouseEvent* e) { OnDoubleClick(e); };
    // Two points count as the same place when they hit the same cell or slot, however many pixels
    // lie between them. Two points outside both the table and the slots also compare equal,
    // because HitAt then returns an untouched Hit.
    canvas_->samePlace = [this](QPoint a, QPoint b) {
        const Hit first = HitAt(a), second = HitAt(b);
        return first.kind == second.kind && first.row == second.row && first.day == second.day &&
               first.period == second.period && first.slot == second.slot;
    };
    entities_ = new QComboBox(this);
    pieces_ = new QComboBox(this);
    adviceBox_ = new QPlainTextEdit(this);
    adviceBox_->setReadOnly(true);
    // Neither a click nor the Tab key gives the advice box the focus, so reading advice does not
    // take the keyboard away from the screen.
    adviceBox_->setFocusPolicy(Qt::NoFocus);
    rowBar_ = new QScrollBar(Qt::Vertical, this);
    columnBar_ = new QScrollBar(Qt::Horizontal, this);
    slotBar_ = new QScrollBar(Qt::Horizontal, this);
    connect(entities_, qOverload<int>(&QComboBox::activated), this, [this](int) { FillPieces(); });
    // The activated signal comes from the user's choice only, not from clear or setCurrentIndex,
    // so FillPieces can rebuild the list without a piece being taken into the hand. The piece
    // number is read from the item's data, because rows skipped in filling make the index differ
    // from the place in the engine's list.
    connect(pieces_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const int piece = pieces_->itemData(index).toInt();
        exchange_.TakeFromList(piece);
        popup_.Clear(exchange_.Mode());
        canvas_->Redraw();
    });
    // Unlike activated, valueChanged also comes when code moves the bar. CellPoint and SlotPoint
    // depend on this: their setValue changes the scroll position through these handlers before the
    // rectangle is worked out.
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int value) {
        layout_.sy = value;
        canvas_->Redraw();
    });
    connect(columnBar_, &QScrollBar::valueChanged, this, [this](int value) {
        layout_.sx = value;
        canvas_->Redraw();
    });
    connect(slotBar_, &QScrollBar::valueChanged, this, [this](int value) {
        firstSlot_ = value;
        canvas_->Redraw();
    });
    AddCommands();
    AddEditKeys();
    KeepRoomForTheTable();
}

void CScr370v::KeepRoomForTheTable() {
    // The table stands below the parking slots and the advice box: the window keeps room for
    // its two header lines, two rows of three lines and its bar under them, in the font of the
    // moment, so that its bars can reach every row.
    const float pitch = g_frameFonts.g_lineHeightF + 1;
    // With a line height of 15 the pitch is 16: the table top is at 285, the header takes 32, two
    // rows take 96, and the gap and a bar of 17 take 19, which makes 432. The parts are cut to
    // whole pixels one by one, as CellRect does it, so that the sum agrees with the drawn table.
    setMinimumHeight(TableTop() + int(2 * pitch) + 2 * int(3 * pitch) + 2 + BarThickness());
}

CScr370v::~CScr370v() = default;

void CScr370v::AddEditKeys() {
    // The edit keys of every desktop program, while this screen has the focus (an edit field with
    // the focus keeps its own): Ctrl+Z takes a step back, Ctrl+Y or Ctrl+Shift+Z carries it out
    // again, as the toolbar's 元に戻す and やり直し do.
    const std::pair<int, QList<QKeySequence>> keys[] = {
        {CMD_UNDO, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {CMD_REDO, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}}};
    for (const auto& [command, sequences] : keys) {
        auto* key = new QAction(this);
        key->setShortcuts(sequences);
        // The command number is copied into the lambda, which outlives the loop variable.
        connect(key, &QAction::triggered, this, [this, id = command] {
            bool enabled = false, checked = false;
            // A key can be pressed when there is no step to take back or repeat, so the command's
            // state is asked first. The command then goes through the shell instead of straight to
            // the model.
            if (!ScreenCommandState(id, enabled, checked) || !enabled) return;
            if (IShell* shell = Shell()) shell->DispatchCommand(id);
        });
        addAction(key);
    }
}

// ---- Layout ----

int CScr370v::Unit(double w) const { return int(w * g_frameFonts.g_charWidthF); }
// Heights are given in lines and cut to whole pixels, so separately cut parts can add up to less
// than the whole: at 15.5 pixels a line, UnitH(1) twice is 30 but UnitH(2) is 31.
int CScr370v::UnitH(double h) const { return int(h * g_frameFonts.g_lineHeightF); }
int CScr370v::TableLeft() const { return Unit(2); }
// The advice box ends at 18.5 lines (11.5 + 7), which leaves half a line above the table.
int CScr370v::TableTop() const { return UnitH(19); }

// Rows are numbered from 1 up to this count, which follows the mode; HitAt rejects rows beyond it
// and Paint keeps the scroll position within it.
int CScr370v::RowCount() const {
    return exchange_.Mode() == EXCHANGE_TEACHER_TABLE ? g_store.g_teacherCount : g_store.g_classCount;
}

// In the cycle mode the sheet is always 2, whatever week the model holds; otherwise it is the
// model's week, 0 for the first and 1 for the second.
int CScr370v::SheetWeek() const {
    return g_settings.g_timetableMode == TT_MODE_CYCLE ? 2 : exchange_.Week();
}

// The slots start 14 characters from the left and leave 2 free on the right, hence the 16. At 8
// pixels a character and a width of 1000, (1000 - 128) / 81 gives 10 slots, before the limit of
// kParkingSlots. A window too narrow for one gives 0, not a negative count.
int CScr370v::VisibleSlots() const {
    const int step = Unit(10) + 1;
    return std::clamp(step > 0 ? (width() - Unit(16)) / step : 0, 0, kParkingSlots);
}

QRect CScr370v::HandRect() const { return QRect(Unit(2), UnitH(1), Unit(10), UnitH(3.5)); }

// The index counts from 0 at the first slot shown, not from the first slot that exists; callers
// subtract firstSlot_ from a slot number.
QRect CScr370v::SlotRect(int visibleIndex) const {
    return QRect(Unit(14) + visibleIndex * (Unit(10) + 1), UnitH(1), Unit(10), UnitH(3.5));
}

// Column and row count from 1 at the first ones shown, so sx and sy must already be subtracted. At
// a line height of 15 and ksu 3 a row is 48 pixels high and the header 32, so row 2 starts 80
// pixels below the table top.
QRect CScr370v::CellRect(int visibleColumn, int visibleRow) const {
    const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
    const int left = TableLeft() + int(cw * float(layout_.ml + layout_.mch)) + LinePad(layout_, cw);
    const int top = TableTop() + int(2 * (lh + 1));
    const int w = int(cw * float(layout_.ml + layout_.mm)), h = int((lh + 1) * float(layout_.ksu));
    return QRect(left + (visibleColumn - 1) * w, top + (visibleRow - 1) * h, w, h);
}

// The table is tried before the slots. Callers must look at kind before they use the other fields,
// because a point in the grid beyond the last row or day still gets a row, day and period.
CScr370v::Hit CScr370v::HitAt(QPoint point) const {
    Hit hit;
    int column = 0, row = 0;
    if (HitTestAllTable(layout_, g_frameFonts.g_charWidthF, g_frameFonts.g_lineHeightF, TableLeft(), TableTop(),
                        point.x(), point.y(), column, row) == HIT_INSIDE) {
        const int ppd = std::max(g_settings.g_periodsPerDay, 1);
        // s is the zero-based column of the whole sheet. With sx 10, column 3 and 6 periods a day,
        // s is 12, which is day 3, period 1.
        const int s = layout_.sx + column - 1;
        hit.row = layout_.sy + row;
        hit.day = s / ppd + 1;
        hit.period = s % ppd + 1;
        if (hit.row <= RowCount() && hit.day <= DaysShown(SheetWeek())) hit.kind = Hit::CELL;
        return hit;
    }
    for (int i = 0; i < VisibleSlots() && firstSlot_ + i < kParkingSlots; ++i)
        if (SlotRect(i).contains(point)) {
            hit.kind = Hit::SLOT;
            hit.slot = firstSlot_ + i;
            return hit;
        }
    return hit;
}

// Scrolls the cell into view if needed and only then takes its rectangle, since the bars' handlers
// change sx and sy. The column counts from 0 (day 3, period 1 at 6 periods a day is 12), and so
// does sy, hence row - 1.
QPoint CScr370v::CellPoint(int row, int day, int period) {
    const int column = (day - 1) * g_settings.g_periodsPerDay + period - 1;
    if (column < layout_.sx || column >= layout_.sx + layout_.xx) columnBar_->setValue(column);
    if (row <= layout_.sy || row > layout_.sy + layout_.yy) rowBar_->setValue(row - 1);
    return CellRect(column - layout_.sx + 1, row - layout_.sy).center();
}

QPoint CScr370v::SlotPoint(int slot) {
    if (slot < firstSlot_ || slot >= firstSlot_ + VisibleSlots()) slotBar_->setValue(slot);
    return SlotRect(slot - firstSlot_).center();
}

QString CScr370v::AdviceText() const { return adviceBox_->toPlainText(); }

void CScr370v::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    LayOut();
}

void CScr370v::LayOutControls() {
    // Worked out again at each layout, because the display font can have changed its size since
    // the constructor ran.
    KeepRoomForTheTable();
    // The canvas fills the whole window, since the labels, the hand, the slots and the table are
    // all drawn on it.
    canvas_->setGeometry(0, 0, width(), height());
    entities_->setGeometry(Unit(2), UnitH(8.5), Unit(12), UnitH(1.5));
    pieces_->setGeometry(Unit(16), UnitH(8.5), Unit(61), UnitH(1.5));
    adviceBox_->setGeometry(Unit(2), UnitH(11.5), Unit(80), UnitH(7));
    for (QWidget* w : {static_cast<QWidget*>(entities_), static_cast<QWidget*>(pieces_),
                       static_cast<QWidget*>(adviceBox_)})
        w->setFont(ControlFont());
    // The controls overlap the canvas, so they are raised above it; beneath it they could be
    // neither seen nor clicked.
    for (QWidget* w : {static_cast<QWidget*>(entities_), static_cast<QWidget*>(pieces_),
                       static_cast<QWidget*>(adviceBox_), static_cast<QWidget*>(rowBar_),
                       static_cast<QWidget*>(columnBar_), static_cast<QWidget*>(slotBar_)})
        w->raise();
}

void CScr370v::LayOut() {
    if (!opened_) return;
    LayOutControls();
    // The first slot shown keeps the visible slots filled.
    const int visible = VisibleSlots();
    firstSlot_ = FirstVisibleParkingSlot(firstSlot_, visible);
    // The furthest first slot is kParkingSlots - visible, where the last slot stands at the right
    // end of the row.
    PlaceScrollBar(*slotBar_, kParkingSlots - visible, visible, firstSlot_,
                   QRect(Unit(14), UnitH(4.5) + 1, visible * (Unit(10) + 1), BarThickness()));
    slotBar_->setVisible(visible < kParkingSlots);
    canvas_->Redraw();
}

// Depends on the xx and yy that Paint has just settled, so it runs at the end of painting and not
// in LayOut. The limits are the last first positions that still fill the table: 30 rows with 12
// shown give 18.
void CScr370v::PlaceScrollBars() {
    const int thick = BarThickness();
    const QRect first = CellRect(1, 1);
    const int right = first.left() + layout_.xx * first.width();
    const int bottom = first.top() + layout_.yy * first.height();
    PlaceScrollBar(*rowBar_, RowCount() - layout_.yy, layout_.yy, layout_.sy,
                   QRect(right + 2, first.top(), thick, bottom - first.top()));
    PlaceScrollBar(*columnBar_, SheetSlotCount(SheetWeek()) - layout_.xx, g_settings.g_periodsPerDay, layout_.sx,
                   QRect(first.left(), bottom + 2, right - first.left(), thick));
}

// ---- Drawing ----

void CScr370v::Paint(IDrawContext& dc) {
    // The background is filled even before the screen is opened, when there is no layout to draw a
    // table from.
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, kButtonFace);
    if (!opened_) return;
    const LOGFONTA font = dc.SelectFont(g_frameFonts.g_displayFont);
    const int bk = dc.SetBkMode(TRANSPARENT);
    DrawLabels(dc);
    DisplayEnv env;
    env.dc = &dc;
    env.charW = g_frameFonts.g_charWidthF;
    env.lineH = g_frameFonts.g_lineHeightF;
    env.allRows = true;
    const int week = SheetWeek();
    // The fitting works on layout_ itself, so HitAt and CellRect afterwards measure by the same
    // grid as the one drawn.
    FitGridToWindow(env, layout_, canvas_->width() - Unit(6), canvas_->height() - UnitH(20), week);
    // The rows that fit with the columns' bar under them inside the window (the table's header
    // may take more than the one line the fitting leaves it).
    const QRect firstCell = CellRect(1, 1);
    // With a canvas of 432, a first cell at 317, rows of 48 and a bar of 17, three rows would need
    // 480, so yy falls to 2, which needs exactly 432. One row is kept however low the window is.
    while (layout_.yy > 1 &&
           firstCell.top() + layout_.yy * firstCell.height() + 2 + BarThickness() > canvas_->height())
        --layout_.yy;
    const int count = RowCount();
    // When more rows fit than remain below sy, the table is pulled back to end at the last row: 30
    // rows, sy 25 and yy 12 give sy 18. With only 5 rows sy becomes 0, and the next step cuts yy
    // to 5.
    if (layout_.sy + layout_.yy > count) layout_.sy = std::max(0, count - layout_.yy);
    layout_.yy = std::min(layout_.yy, count);
    const QRect first = CellRect(1, 1);
    dc.FillSolidRect({TableLeft(), TableTop() - 5, first.left() + layout_.xx * first.width() + 2,
                      first.top() + layout_.yy * first.height() + 2},
                     RGB(255, 255, 255));
    const int kind = exchange_.Mode() == EXCHANGE_TEACHER_TABLE ? SHEET_TEACHERS : SHEET_CLASSES;
    DrawAllTableRules(env, layout_, TableTop(), TableLeft(), week, kind);
    DrawAllTable(env, layout_, TableTop(), TableLeft(), kind, week);
    // Comes after the table because it fills label areas inside the two header lines; drawn
    // earlier, its colours could be covered.
    DrawHintRow(dc);
    dc.SetBkMode(bk);
    dc.SelectFont(font);
    PlaceScrollBars();
}

void CScr370v::DrawLabels(IDrawContext& dc) {
    auto box = [&dc](const QRect& r, const std::string& text, bool sunken) {
        // QRect's right and bottom are the last pixels inside, while this rectangle ends one past
        // them: a box from 0 with width 80 has right() 79 and ends at 80.
        const DrawRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        dc.FillSolidRect(rect, RGB(255, 255, 255));
        dc.SelectPen({PS_SOLID, 1, sunken ? RGB(128, 128, 128) : RGB(0, 0, 0)});
        dc.FrameRectangle(rect);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(text, {rect.left + 3, rect.top + 2, rect.right - 2, rect.bottom - 1}, DT_LEFT);
    };
    box(HandRect(), PieceLabelText(exchange_.HeldPiece()), true);
    // Only the slots that exist: a first slot left over from a narrower row shows no more.
    for (int i = 0; i < VisibleSlots() && firstSlot_ + i < kParkingSlots; ++i) {
        const int slot = firstSlot_ + i;
        const int piece = exchange_.ParkedPiece(slot);
        // An empty slot shows its own number, counted from 1 although slots are numbered from 0 in
        // the code.
        box(SlotRect(i), piece > 0 ? PieceLabelText(piece) : std::to_string(slot + 1), false);
    }
    dc.SetTextColor(RGB(0, 0, 0));
    const bool teachers = exchange_.Mode() == EXCHANGE_TEACHER_TABLE;
    dc.TextOut(Unit(2), UnitH(7), teachers ? "\x90\xE6\x90\xB6" : "\x83\x4E\x83\x89\x83\x58");  // 先生, クラス
    // The second caption is left null because it depends on the mode; the loop below fills it in.
    static const char* const kCaptions[] = {"\x89\xC8\x96\xDA\x96\xBC", nullptr, "\x8B\xB3\x8E\xBA\x96\xBC",
                                            "\x98\x41\x91\xB1", "\x92\x50\x88\xCA", "\x8E\x63\x90\x94"};
    // The captions start at 16, 36, 46, 56, 62 and 68 characters, the first in line with the left
    // edge of the remaining-piece combo box.
    int x = Unit(16);
    for (int c = 0; c < 6; ++c) {
        const char* caption = kCaptions[c];
        // 先生名 in the class table, ｸﾗｽ名 in the teacher table.
        if (!caption) caption = teachers ? "\xB8\xD7\xBD\x96\xBC" : "\x90\xE6\x90\xB6\x96\xBC";
        dc.TextOut(x, UnitH(7), caption);
        x += Unit(kCaptionWidths[c]);
    }
}

void CScr370v::DrawHintRow(IDrawContext& dc) {
    // Cleared before the early return, so that no hints of an earlier piece remain when advice is
    // off or no piece is in play.
    hints_.clear();
    // A piece being dragged goes before the one in the hand.
    const int piece = drag_.active ? drag_.piece : exchange_.HeldPiece();
    if (!advice_ || piece <= 0) return;
    // Day 0 stands for a piece that comes from no cell, that is from a slot or the hand. The drag
    // keeps the day of the sheet, so it is turned into the absolute day here.
    const int sourceDay = drag_.active && !drag_.fromSlot ? exchange_.AbsoluteDay(drag_.day) : 0;
    const int week = SheetWeek();
    hints_ = exchange_.Mode() == EXCHANGE_TEACHER_TABLE
                 ? TeacherHintColours(piece, sourceDay, drag_.period, week, layout_.sx, layout_.xx)
                 : ClassHintColours(piece, sourceDay, drag_.period, week, layout_.sx, layout_.xx);
    DisplayEnv env;
    env.dc = &dc;
    env.charW = g_frameFonts.g_charWidthF;
    env.lineH = g_frameFonts.g_lineHeightF;
    const float cw = env.charW;
    const int ppd = std::max(g_settings.g_periodsPerDay, 1);
    for (int c = 0; c < int(hints_.size()); ++c) {
        const int s = layout_.sx + c;
        // The header text needs the absolute day, so the week's offset is added to the day counted
        // within the sheet.
        const int day = s / ppd + 1 + WeekDayOffset(week), period = s % ppd + 1;
        const int x = TableLeft() + Px((2 * layout_.ml + layout_.mch) * cw + c * (layout_.ml + layout_.mm) * cw);
        const int colour = hints_[std::size_t(c)];
        const DrawRect label{x, TableTop(), x + Px(layout_.mm * cw), TableTop() + Px(2 * env.lineH)};
        // A negative hint carries its colour in the absolute value: the sign turns the label grey,
        // and the text is drawn with the sign removed.
        dc.FillSolidRect(label, colour < 0 ? RGB(160, 160, 160) : RGB(255, 255, 255));
        DrawTableCellText(env, layout_, TableTop(), x, day, period, colour < 0 ? -colour : colour, week, 0,
                          c == 0 || period == 1);
    }
}

// ---- Screen ----

void CScr370v::OnInitialUpdate() {
    UseZoomableDisplayFont(this);
    // The presets are set again below if a layout file is not read, so nothing that a failed
    // reading left in the record is used.
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, classLayout_);
    InitGridLayoutPreset(LAYOUT_ALL_TEACHERS, teacherLayout_);
    // The screen's own layouts, when the school keeps them.
    if (ReadLayoutFile(g_settings.g_dataFolder, "KLMPRN1-000", classLayout_, classFormat_) != LAYOUT_FILE_READ)
        InitGridLayoutPreset(LAYOUT_ALL_CLASSES, classLayout_);
    if (ReadLayoutFile(g_settings.g_dataFolder, "KLMPRN3-000", teacherLayout_, teacherFormat_) != LAYOUT_FILE_READ)
        InitGridLayoutPreset(LAYOUT_ALL_TEACHERS, teacherLayout_);
    // Set after the files are read, so that pat and the scroll start are this screen's own
    // whatever a file held.
    classLayout_.pat = 11;
    teacherLayout_.pat = 12;
    classLayout_.sx = classLayout_.sy = teacherLayout_.sx = teacherLayout_.sy = 0;
    // layout_ is a working copy; SetMode stores it back in the record of the mode that is left.
    layout_ = classLayout_;
    if (IShell* shell = Shell()) {
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_WEEK1, "１週目", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_WEEK2, "２週目", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_EXCHANGE_ADVICE, "助言機能を有効にする", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_CLASSES, "ｸﾗｽ", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_TEACHERS, "先生", true);
    }
    // Has to be set before LayOut, which returns at once while it is false.
    opened_ = true;
    FillEntities();
    LayOut();
}

void CScr370v::AddCommands() {
    // The target is worked out each time it is asked for, so the sheet commands act on the layout
    // and file name of the mode then shown.
    AddManualSheetCommands(commands_, this, [this] {
        const bool teachers = exchange_.Mode() == EXCHANGE_TEACHER_TABLE;
        return ManualSheetCommandTarget{&layout_, teachers ? "KLMPRN3-000" : "KLMPRN1-000", 0, 1, teachers ? 3 : 2};
    });
    // A step is taken back while there is one before the position, carried out again while there
    // is one after it.
    commands_.Add(CMD_UNDO, [this] {
        exchange_.Undo();
        AfterChange();
    }, [this] { return CommandUiState{exchange_.CanUndo()}; });
    commands_.Add(CMD_REDO, [this] {
        exchange_.Redo();
        AfterChange();
    }, [this] { return CommandUiState{exchange_.CanRedo()}; });
    commands_.Add(CMD_MANUAL_CLASSES, [this] { SetMode(EXCHANGE_CLASS_TABLE); },
                  [this] { return CommandUiState{true, exchange_.Mode() == EXCHANGE_CLASS_TABLE}; });
    commands_.Add(CMD_MANUAL_TEACHERS, [this] { SetMode(EXCHANGE_TEACHER_TABLE); },
                  [this] { return CommandUiState{true, exchange_.Mode() == EXCHANGE_TEACHER_TABLE}; });
    // The second week is there in the two-week mode only.
    commands_.Add({CMD_MANUAL_WEEK1, CMD_MANUAL_WEEK2}, [this](int id) { SetWeek(id == CMD_MANUAL_WEEK2 ? 1 : 0); }, [this](int id) {
        return CommandUiState{g_settings.g_timetableMode == TT_MODE_VARIABLE, exchange_.Week() == (id == CMD_MANUAL_WEEK2 ? 1 : 0)};
    });
    commands_.Add(CMD_EXCHANGE_ADVICE, [this] {
        advice_ = !advice_;
        canvas_->Redraw();
    }, [this] { return CommandUiState{true, advice_}; });
    // The tick follows the popup itself and not a flag, so it also goes when the popup is closed
    // in another way.
    commands_.Add(CMD_PIECE_ATTRIBUTES, [this] { popup_.Toggle(exchange_.Mode()); },
                  [this] { return CommandUiState{true, popup_.Get() != nullptr}; });
}

void CScr370v::OnScreenDestroy() {
    popup_.Close();
    if (!opened_) return;
    // From here on LayOut, RefreshFromStore and OnTimetableReplaced do nothing, and a second call
    // of this method ends at the check above.
    opened_ = false;
    if (!KeepWorkTimetable()) return;
    RestoreDisplayFont();
    // The creation screen comes back, with the store as this screen left it.
    if (g_app.g_wizardOpen == 0 && g_app.g_mainFrameClosing == 0) PostCommand(CMD_CREATE);
}

void CScr370v::RefreshFromStore() {
    if (!opened_) return;
    if (entities_->currentIndex() >= 0) FillPieces();
    canvas_->Redraw();
}

void CScr370v::OnTimetableReplaced() {
    if (!opened_) return;
    // The steps, the parked pieces and the hand were the replaced timetable's: undoing one on the
    // loaded timetable would lift a piece out of it.
    exchange_.ForgetTimetable();
    // A drag under way is dropped too, since its piece and source cell belonged to the replaced
    // timetable.
    drag_ = Drag{};
    canvas_->ClearDragImage();
    popup_.Clear(exchange_.Mode());
    adviceBox_->clear();
    RefreshFromStore();
}

// The question is composed in Shift-JIS and converted, as the message text is given in UTF-8. Any
// answer but Yes returns false.
bool CScr370v::ConfirmExchange(int piece, int day, int period) {
    return ShowMessage(SjisToUtf8(ExchangeQuestionText(piece, day, period, false)), "手差替",
                       MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}

// The last argument, true here, selects the wording for pushing a piece out instead of exchanging
// it.
bool CScr370v::ConfirmPushOut(int piece, int day, int period) {
    return ShowMessage(SjisToUtf8(ExchangeQuestionText(piece, day, period, true)), "手差替",
                       MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}

// The piece list belonged to an entry of the old combo box contents, so it is emptied until
// FillPieces runs again.
void CScr370v::FillEntities() {
    FillEntityCombo(*entities_, exchange_.Mode() == EXCHANGE_TEACHER_TABLE ? SHEET_TEACHERS : SHEET_CLASSES);
    pieces_->clear();
}

void CScr370v::FillPieces() {
    const int entity = entities_->currentData().toInt();
    // The row position is remembered, not the piece. If the piece in row 2 leaves the list, the
    // one that moves up into row 2 is shown; if the row no longer exists, nothing is selected.
    const int kept = pieces_->currentIndex();
    pieces_->clear();
    // An empty combo box has no data and gives 0, so the list then stays empty.
    if (entity <= 0) return;
    const bool teachers = exchange_.Mode() == EXCHANGE_TEACHER_TABLE;
    // The engine writes into the shared list kScreenList, which is read straight afterwards,
    // before another listing can replace it.
    if (teachers) ListPiecesOfTeacherOrRoom(entity, 1, kScreenList);
    else ListPiecesOfClass(entity, kScreenList);
    const PieceList& list = g_pieceListing.g_pieceLists[kScreenList];
    for (int i = 0; i < list.count; ++i) {
        const int piece = list.pieces[std::size_t(i)];
        char row[PIECE_LIST_ROW_BYTES + 1] = {};
        if (FormatPieceListRow(row, piece, 1, entity, 1, 0, teachers ? LIST_TARGET_TEACHER : LIST_TARGET_CLASS,
                               SheetWeek() == 1 ? 1 : 0) != 0)
            continue;
        // The piece number travels as the item's data, since the row text is only for display.
        pieces_->addItem(SjisText(TrimmedText(row)), piece);
    }
    pieces_->setCurrentIndex(kept < pieces_->count() ? kept : -1);
    // The hand and the slots follow the store; the combo boxes rest while a piece is in the hand.
    const bool free = exchange_.HeldPiece() <= 0;
    entities_->setEnabled(free);
    pieces_->setEnabled(free);
}

// The working layout goes back into the record of the old mode before the model changes;
// afterwards Mode() would name the wrong record. Each mode so keeps its own scroll position.
void CScr370v::SetMode(int mode) {
    if (mode == exchange_.Mode()) return;
    (exchange_.Mode() == EXCHANGE_TEACHER_TABLE ? teacherLayout_ : classLayout_) = layout_;
    exchange_.SetMode(mode);
    layout_ = mode == EXCHANGE_TEACHER_TABLE ? teacherLayout_ : classLayout_;
    FillEntities();
    popup_.Clear(mode);
    canvas_->Redraw();
}

// The table returns to its first column, and the piece list is rebuilt because its rows are
// formatted for the week shown.
void CScr370v::SetWeek(int week) {
    if (g_settings.g_timetableMode != TT_MODE_VARIABLE || week == exchange_.Week()) return;
    exchange_.SetWeek(week);
    layout_.sx = 0;
    FillPieces();
    canvas_->Redraw();
}

void CScr370v::AfterChange() {
    // Every hand-editing screen shows the store as it now stands.
    RefreshManualScreens();
}

// ---- Popup ----

void CScr370v::ShowPopupAt(const Hit& hit) {
    CCellAttributePopup& popup = popup_.Open(exchange_.Mode());
    if (hit.kind == Hit::CELL) {
        const int day = exchange_.AbsoluteDay(hit.day);
        if (exchange_.Mode() == EXCHANGE_TEACHER_TABLE) {
            const int piece = exchange_.CellPiece(hit.row, hit.day, hit.period);
            // The popup is set by class, but a row of the teacher table is a teacher. The first
            // class holding the same piece in that day and period is therefore looked up; with an
            // empty cell or no such class, no new cell is set.
            int classRow = 0;
            for (int c = 1; piece > 0 && c <= g_store.g_classCount && classRow == 0; ++c)
                if (GetClassCellPiece(c, day, hit.period) == piece) classRow = c;
            if (classRow > 0) popup.SetCell(classRow, hit.row, day, hit.period, 2);
        } else {
            popup.SetCell(hit.row, -1, day, hit.period, 1);
        }
    }
    popup.Refresh();
}

// ---- Mouse ----

void CScr370v::UpdateAdvice(const Hit& hit) {
    if (!advice_) return;
    std::string text;
    // Outside a cell the text stays empty, which clears the box.
    if (hit.kind == Hit::CELL) {
        const int table = exchange_.Mode();
        const int day = exchange_.AbsoluteDay(hit.day);
        // Without a drag the advice is about the cell itself. During a drag it is about dropping
        // there, and only for a piece from a slot or within the row it came from; over another row
        // the box is empty.
        if (!drag_.active)
            text = CellAdviceText(table, hit.row, day, hit.period);
        else if (drag_.fromSlot || hit.row == drag_.row)
            text = DropAdviceText(table, drag_.piece, drag_.fromSlot ? 0 : exchange_.AbsoluteDay(drag_.day),
                                  drag_.period, hit.row, day, hit.period);
    }
    const QString shown = SjisText(text);
    // This runs at every mouse move, and setting the text again would put the box back to its
    // start, so unchanged text is left alone.
    if (adviceBox_->toPlainText() != shown) adviceBox_->setPlainText(shown);
}

void CScr370v::OnPress(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Hit hit = HitAt(at);
    if (event->button() == Qt::RightButton) {
        if (hit.kind == Hit::CELL) ShowPopupAt(hit);
        return;
    }
    // A second press during a drag must not replace the piece and source being dragged.
    if (event->button() != Qt::LeftButton || drag_.active) return;
    Drag drag;
    QRect source;
    if (hit.kind == Hit::SLOT) {
        drag.piece = exchange_.ParkedPiece(hit.slot);
        drag.fromSlot = true;
        drag.slot = hit.slot;
        source = SlotRect(hit.slot - firstSlot_);
    } else if (hit.kind == Hit::CELL) {
        drag.piece = exchange_.CellPiece(hit.row, hit.day, hit.period);
        // A link holds day * 10 + period, so day 8, period 3 is looked for as 83. A match returns
        // before drag_ is touched, and no drag begins.
        const int day = exchange_.AbsoluteDay(hit.day);
        // The second-week cells linked to Saturday periods stay where they are.
        if (drag.piece > 0 && g_settings.g_timetableMode == TT_MODE_FIXED)
            for (int p = 1; p < int(g_settings.g_saturdayLinks.size()); ++p)
                if (g_settings.g_saturdayLinks[std::size_t(p)] == day * 10 + hit.period) return;
        drag.row = hit.row;
        drag.day = hit.day;
        drag.period = hit.period;
        const int ppd = std::max(g_settings.g_periodsPerDay, 1);
        // The reverse of the sum in HitAt: day 3, period 1 with 6 periods a day and sx 10 is
        // visible column 3.
        source = CellRect((hit.day - 1) * ppd + hit.period - layout_.sx, hit.row - layout_.sy);
    }
    if (drag.piece <= 0) return;
    drag.active = true;
    drag.last = at;
    // One pixel is taken off each side, so that the picture moves without the border of the cell.
    drag.image = source.adjusted(1, 1, -1, -1);
    drag_ = drag;
    // For a block over periods 3 and 4 pressed at 4, drag_ records 3, while the picture stays that
    // of the pressed cell. A piece from a slot has no period to go back from.
    if (!drag.fromSlot) {
        // The period of the block's first cell, as the history records it.
        int period = drag.period;
        while (period > 1 && exchange_.CellPiece(drag.row, drag.day, period - 1) == drag.piece) --period;
        drag_.period = period;
    }
    // The image of the cell goes with the mouse.
    const QImage picture = canvas_->BackingImage().copy(drag_.image);
    canvas_->SetDragImage(picture, drag_.image, QRect());
    // drag_ is active by now, so this repaint colours the header for the dragged piece.
    canvas_->Redraw();
}

void CScr370v::OnMove(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Hit hit = HitAt(at);
    UpdateAdvice(hit);
    if (!drag_.active) return;
    // Moving the picture by the pointer's step keeps it held at the point where it was gripped.
    drag_.image.translate(at - drag_.last);
    drag_.last = at;
    // Stays empty when the pointer is not over a cell, so no cell is marked then, not even over a
    // slot.
    QRect marker;
    if (hit.kind == Hit::CELL) {
        const int ppd = std::max(g_settings.g_periodsPerDay, 1);
        marker = CellRect((hit.day - 1) * ppd + hit.period - layout_.sx, hit.row - layout_.sy);
    }
    canvas_->MoveDragImage(drag_.image, marker);
}

void CScr370v::OnRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drag_.active) return;
    const Hit hit = HitAt(event->position().toPoint());
    const Drag drag = drag_;
    // The drag is ended before the model acts, because the model may put a question in a message
    // box; events that come while it is open must find no drag. The copy above keeps the source.
    drag_ = Drag{};
    canvas_->ClearDragImage();
    ExchangeTarget target;
    if (hit.kind == Hit::CELL) {
        target.kind = ExchangeTarget::CELL;
        target.row = hit.row;
        target.day = hit.day;
        target.period = hit.period;
    } else if (hit.kind == Hit::SLOT) {
        target.kind = ExchangeTarget::SLOT;
        target.slot = hit.slot;
    }
    if (drag.fromSlot) exchange_.DragFromSlot(drag.slot, target);
    else exchange_.DragFromCell(drag.row, drag.day, drag.period, target);
    // An open popup follows the piece to the cell where it was dropped; a closed one is not opened
    // by a drop.
    if (popup_.Get() && hit.kind == Hit::CELL) ShowPopupAt(hit);
    AfterChange();
    // The drag's advice goes with the drag: the box tells of the cell under the pointer as it now is.
    UpdateAdvice(hit);
}

void CScr370v::OnDoubleClick(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Hit hit = HitAt(event->position().toPoint());
    bool changed = false;
    if (hit.kind == Hit::CELL) changed = exchange_.DoubleClickCell(hit.row, hit.day, hit.period);
    else if (hit.kind == Hit::SLOT) changed = exchange_.DoubleClickSlot(hit.slot);
    // An open popup moves to the cell only if the model reports a change, while the screens are
    // refreshed either way.
    if (changed && popup_.Get() && hit.kind == Hit::CELL) ShowPopupAt(hit);
    AfterChange();
}

namespace {
// Constructed when the program starts, it ties the screen number to a function that makes a new
// view for the frame given.
const ScreenViewRegistration kManualExchange{SCREEN_MANUAL_SWAP,
                                             [](IScreenFrame& frame) { return new CScr370v(frame); }};
}  // namespace
