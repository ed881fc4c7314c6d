/*
 * Lets the user place, move and take out timetable pieces with the mouse, on a drawn grid and a
 * list of pieces lying over the same canvas. The model holds mode, week, entity and selected
 * piece; a layout record for each mode holds cell sizes and scroll position, shared by painting,
 * hit testing and the scroll bars. Mouse events of the canvas and, during a drag, of the list meet
 * in OnMove and OnRelease, which change the timetable through the model and then refresh the
 * manual screens. Layout and refreshes wait for opened_, set in OnInitialUpdate and cleared in
 * OnScreenDestroy.
 */
#include "screens/creation/manual_creation_view.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/piece_counts.h"
#include "engine/timetable_load.h"
#include "models/creation/piece_facts.h"
#include "models/display/all_sheet.h"
#include "models/display/display_env.h"
#include "models/display/entity_grid.h"
#include "models/display/hit_testing.h"
#include "models/print/layout_file.h"
#include "screens/common/display_font.h"
#include "screens/creation/cell_attribute_popup.h"
#include "screens/creation/manual_exchange_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"

namespace {

constexpr int kDialogBar = 228;
constexpr COLORREF kButtonFace = RGB(212, 208, 200);
// The screen's own layout file of each mode, and the built-in layout used without it.
constexpr const char* kLayoutFiles[] = {"KLMPRN1-000", "KLMPRN2-000", "KLMPRN4-000"};
// Indexed by mode like kLayoutFiles and layouts_; the three must keep the same order.
constexpr int kPresets[] = {LAYOUT_ALL_CLASSES, LAYOUT_ONE_CLASS, LAYOUT_ONE_TEACHER};

int BarThickness() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

}  // namespace

CScr350v::CScr350v(IScreenFrame& frame) : CScreenView(frame), popup_(this) {
    canvas_ = new CManualCanvas(this);
    canvas_->SetBackground(kButtonFace);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onPress = [this](QMouseEvent* e) { OnPress(e); };
    canvas_->onMove = [this](QMouseEvent* e) { OnMove(e); };
    canvas_->onRelease = [this](QMouseEvent* e) { OnRelease(e); };
    entities_ = new QComboBox(this);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An item view gets its mouse events on its viewport, not on the tree itself, so the filter
    // sits there. eventFilter swallows presses and releases, which keeps Qt's own click selection
    // from competing with the model's.
    list_->viewport()->installEventFilter(this);
    list_->viewport()->setMouseTracking(true);
    rowBar_ = new QScrollBar(Qt::Vertical, this);
    columnBar_ = new QScrollBar(Qt::Horizontal, this);
    // activated is sent for a choice by the user only, so ChooseEntity can set the combo's index
    // without calling itself again.
    connect(entities_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { ChooseEntity(entities_->itemData(index).toInt()); });
    // valueChanged is also sent when code moves the bar. CellPoint relies on this: the layout's
    // scroll position is already updated when setValue returns.
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int value) {
        LayoutInUse().sy = value;
        canvas_->Redraw();
    });
    connect(columnBar_, &QScrollBar::valueChanged, this, [this](int value) {
        LayoutInUse().sx = value;
        canvas_->Redraw();
    });
    AddCommands();
}

CScr350v::~CScr350v() = default;

// ---- Layout ----

int CScr350v::Unit(double w) const { return int(w * g_frameFonts.g_charWidthF); }
// The fraction is cut only after multiplying: 15.5 lines of 16.5 pixels make 255.75 and give 255.
int CScr350v::UnitH(double h) const { return int(h * g_frameFonts.g_lineHeightF); }

// In the cycle mode the sheet is always 2, whatever week the model holds; otherwise it is the
// model's week, 0 or 1.
int CScr350v::SheetWeek() const { return g_settings.g_timetableMode == TT_MODE_CYCLE ? 2 : model_.Week(); }

// Returns a reference, so scrolling and fitting change the record of the present mode and each
// mode keeps its own scroll position. The clamp keeps the index within the three records.
DisplayLayoutRec& CScr350v::LayoutInUse() { return layouts_[std::clamp(model_.Mode(), 0, 2)]; }

// Also the zone where a piece dragged off the grid is taken out. It can be compared with canvas
// points because the canvas starts at 0,0 of the same parent.
QRect CScr350v::ListRect() const { return QRect(Unit(2), UnitH(1), Unit(85), UnitH(13)); }

// Gives the cell's rectangle at the present scroll position. It does not check that the cell is in
// view, so a scrolled-out cell gets a rectangle outside the visible grid.
QRect CScr350v::CellRect(const Hit& hit) {
    const DisplayLayoutRec& l = LayoutInUse();
    const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
    const int w = int(cw * float(l.ml + l.mm)), h = int((lh + 1) * float(l.ksu));
    if (model_.Mode() == MANUAL_ALL_CLASSES) {
        const int left = GridLeft() + int(cw * float(l.ml + l.mch)) + LinePad(l, cw);
        const int top = GridTop() + int(2 * (lh + 1));
        // Days and periods form one run of columns. With 6 periods a day, day 2 period 3 is column
        // 1 * 6 + 3 - 1 = 8; scrolled by sx = 6 it is drawn at position 2, the third visible
        // column.
        const int column = (hit.day - 1) * g_settings.g_periodsPerDay + hit.period - 1 - l.sx;
        return QRect(left + column * w, top + (hit.row - 1 - l.sy) * h, w, h);
    }
    const int left = GridLeft() + int(cw * float(l.ml + 4)) + LinePad(l, cw);
    const int top = GridTop() + int(lh + 1);
    // Here days run across and periods down; hit.row plays no part.
    return QRect(left + (hit.day - 1 - l.sx) * w, top + (hit.period - 1 - l.sy) * h, w, h);
}

CScr350v::Hit CScr350v::HitAt(QPoint point) {
    Hit hit;
    const DisplayLayoutRec& l = LayoutInUse();
    const float cw = g_frameFonts.g_charWidthF, lh = g_frameFonts.g_lineHeightF;
    int column = 0, row = 0;
    // At least 1, because the slot is divided by it below.
    const int ppd = std::max(g_settings.g_periodsPerDay, 1);
    if (model_.Mode() == MANUAL_ALL_CLASSES) {
        if (HitTestAllTable(l, cw, lh, GridLeft(), GridTop(), point.x(), point.y(), column, row) != HIT_INSIDE)
            return hit;
        // The way back from CellRect: with sx = 6 and 6 periods a day, visible column 3 is slot 8,
        // hence day 8 / 6 + 1 = 2 and period 8 % 6 + 1 = 3.
        const int s = l.sx + column - 1;
        hit = {true, l.sy + row, s / ppd + 1, s % ppd + 1};
        // The table can reach below the last class; such a row is no target.
        hit.inside = hit.row <= g_store.g_classCount;
    } else {
        // Until a class or teacher is chosen the grid has only headers, and no cell can be hit.
        if (model_.Entity() <= 0 ||
            HitTestEntityGrid(l, cw, lh, GridLeft(), GridTop(), point.x(), point.y(), column, row) != HIT_INSIDE)
            return hit;
        hit = {true, 0, column, row};
        hit.inside = row <= ppd;
    }
    hit.inside = hit.inside && hit.day <= DaysShown(SheetWeek());
    return hit;
}

// Gives the middle of a cell, in the all-classes mode scrolling it into view first. Setting a bar
// runs its slot at once, so CellRect below already sees the new position.
QPoint CScr350v::CellPoint(int row, int day, int period) {
    DisplayLayoutRec& l = LayoutInUse();
    if (model_.Mode() == MANUAL_ALL_CLASSES) {
        const int column = (day - 1) * g_settings.g_periodsPerDay + period - 1;
        if (column < l.sx || column >= l.sx + l.xx) columnBar_->setValue(column);
        // Rows count from 1 and sy from 0: with sy = 5 and yy = 10, rows 6 to 15 are in view. Row
        // 16 sets the bar to 15 and becomes the top row, as far as the bar's range allows.
        if (row <= l.sy || row > l.sy + l.yy) rowBar_->setValue(row - 1);
    }
    Hit hit{true, row, day, period};
    return CellRect(hit).center();
}

QPoint CScr350v::ListRowPoint(int index) const {
    QTreeWidgetItem* item = list_->topLevelItem(index);
    // An index without an item gives a null point. The point is in the coordinates of the list's
    // viewport, not of the canvas.
    return item ? list_->visualItemRect(item).center() : QPoint();
}

void CScr350v::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    LayOut();
}

void CScr350v::LayOut() {
    // Resize events can come before OnInitialUpdate has filled the layouts.
    if (!opened_) return;
    canvas_->setGeometry(0, 0, width(), height());
    list_->setGeometry(ListRect());
    entities_->setGeometry(Unit(13), UnitH(15.5), Unit(12), UnitH(1.5));
    list_->setFont(ControlFont());
    entities_->setFont(ControlFont());
    // The canvas fills the whole view and is a sibling of these controls, so they must lie above
    // it to be seen and clicked.
    for (QWidget* w : {static_cast<QWidget*>(list_), static_cast<QWidget*>(entities_),
                       static_cast<QWidget*>(rowBar_), static_cast<QWidget*>(columnBar_)})
        w->raise();
    canvas_->Redraw();
}

// ---- Drawing ----

void CScr350v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, kButtonFace);
    if (!opened_) return;
    const LOGFONTA font = dc.SelectFont(g_frameFonts.g_displayFont);
    const int bk = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // クラス in the class mode, 先生 otherwise.
    dc.TextOut(UnitH(1), UnitH(15.5), model_.Mode() == MANUAL_CLASS ? "\x83\x4E\x83\x89\x83\x58" : "\x90\xE6\x90\xB6");
    DisplayEnv env;
    env.dc = &dc;
    env.charW = g_frameFonts.g_charWidthF;
    env.lineH = g_frameFonts.g_lineHeightF;
    env.allRows = true;
    DisplayLayoutRec& l = LayoutInUse();
    const int week = SheetWeek();
    FitGridToWindow(env, l, canvas_->width() - Unit(6), canvas_->height() - UnitH(20), week);
    const bool all = model_.Mode() == MANUAL_ALL_CLASSES;
    const int rows = all ? g_store.g_classCount : g_settings.g_periodsPerDay;
    const int columns = all ? SheetSlotCount(week) : DaysShown(week);
    // Pulls the scroll position back when fewer rows remain below it than fit: with 15 rows, yy =
    // 10 and sy = 8, 18 > 15 gives sy = 5, the last full page. When all rows fit, sy becomes 0.
    if (l.sy + l.yy > rows) l.sy = std::max(0, rows - l.yy);
    l.yy = std::min(l.yy, rows);
    // The first visible cell, from which the extent of the table is measured. In the all-classes
    // mode sx is split back into day and period: sx = 8 with 6 periods a day is day 2, period 3.
    const QRect first = CellRect({true, l.sy + 1, all ? l.sx / std::max(g_settings.g_periodsPerDay, 1) + 1 : l.sx + 1,
                                  all ? l.sx % std::max(g_settings.g_periodsPerDay, 1) + 1 : l.sy + 1});
    const int right = first.left() + l.xx * first.width(), bottom = first.top() + l.yy * first.height();
    dc.FillSolidRect({GridLeft(), GridTop() - 5, right + 2, bottom + 2}, RGB(255, 255, 255));
    if (all) {
        DrawAllTableRules(env, l, GridTop(), GridLeft(), week, SHEET_CLASSES);
        DrawAllTable(env, l, GridTop(), GridLeft(), SHEET_CLASSES, week);
    } else {
        DrawEntityGridHeaders(env, l, GridTop(), GridLeft(), week);
        if (model_.Entity() > 0) {
            if (model_.Mode() == MANUAL_CLASS)
                DrawClassGridCells(env, model_.Entity(), GridTop(), GridLeft(), l, week);
            else
                DrawTeacherRoomGridCells(env, model_.Entity(), GridTop(), GridLeft(), GRID_TYPE_TEACHER, l, week);
        }
    }
    dc.SetBkMode(bk);
    dc.SelectFont(font);
    const int thick = BarThickness();
    // The bars are placed while painting because their range and position depend on how many cells
    // fit. The range is what lies out of view: 15 rows with 10 shown leave 5.
    PlaceScrollBar(*rowBar_, rows - l.yy, l.yy, l.sy, QRect(right + 2, first.top(), thick, bottom - first.top()));
    PlaceScrollBar(*columnBar_, columns - l.xx, all ? g_settings.g_periodsPerDay : 1, l.sx,
                   QRect(first.left(), bottom + 2, right - first.left(), thick));
}

// ---- Screen ----

void CScr350v::OnInitialUpdate() {
    UseZoomableDisplayFont(this);
    for (int m = 0; m < 3; ++m) {
        DisplayLayoutRec& l = layouts_[m];
        // The preset fills the record before the file is read over it, and is put back if the read
        // fails, so that nothing half read remains.
        InitGridLayoutPreset(kPresets[m], l);
        PrintFormatRec format;
        if (ReadLayoutFile(g_settings.g_dataFolder, kLayoutFiles[m], l, format) != LAYOUT_FILE_READ)
            InitGridLayoutPreset(kPresets[m], l);
        // Set after the file is read, so a stored pattern or scroll position does not count.
        l.pat = m == 0 ? 11 : m == 1 ? 21 : 22;
        l.sx = l.sy = 0;
    }
    if (IShell* shell = Shell()) {
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_WEEK1, "１週目", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_WEEK2, "２週目", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_CLASSES, "ｸﾗｽ", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_TEACHERS, "先生", true);
        shell->AddDialogBarCommand(kDialogBar, CMD_MANUAL_ALL_CLASSES, "全ｸﾗｽ", true);
    }
    // Must come before LayOut, which returns at once while it is false.
    opened_ = true;
    SetMode(MANUAL_CLASS);
    LayOut();
}

void CScr350v::AddCommands() {
    // The target is worked out by the function at the time of asking, not here, so these commands
    // follow a later change of mode.
    AddManualSheetCommands(commands_, this, [this] {
        const int mode = std::clamp(model_.Mode(), 0, 2);
        return ManualSheetCommandTarget{&LayoutInUse(), kLayoutFiles[mode], mode == MANUAL_ALL_CLASSES ? 0 : 1,
                                        mode == MANUAL_ALL_CLASSES ? 1 : 0, mode == MANUAL_TEACHER ? 3 : 2};
    });
    const auto modeOf = [](int id) {
        return id == CMD_MANUAL_CLASSES ? MANUAL_CLASS : id == CMD_MANUAL_TEACHERS ? MANUAL_TEACHER : MANUAL_ALL_CLASSES;
    };
    // One handler serves the three commands; the state marks as checked the one whose mode the
    // model is in.
    commands_.Add({CMD_MANUAL_CLASSES, CMD_MANUAL_TEACHERS, CMD_MANUAL_ALL_CLASSES}, [this, modeOf](int id) { SetMode(modeOf(id)); },
                  [this, modeOf](int id) { return CommandUiState{true, model_.Mode() == modeOf(id)}; });
    // The second week is there in the two-week mode only.
    commands_.Add({CMD_MANUAL_WEEK1, CMD_MANUAL_WEEK2}, [this](int id) {
        // Weeks count from 0 in the model: 0 is the first, 1 the second.
        model_.SetWeek(id == CMD_MANUAL_WEEK2 ? 1 : 0);
        FillList();
        canvas_->Redraw();
    }, [this](int id) {
        return CommandUiState{g_settings.g_timetableMode == TT_MODE_VARIABLE, model_.Week() == (id == CMD_MANUAL_WEEK2 ? 1 : 0)};
    });
    commands_.Add(CMD_PIECE_ATTRIBUTES, [this] { popup_.Toggle(model_.Mode()); },
                  [this] { return CommandUiState{true, popup_.Get() != nullptr}; });
}

void CScr350v::OnScreenDestroy() {
    popup_.Close();
    if (!opened_) return;
    // Cleared before the rest, so that a refresh or resize arriving from now on does nothing and a
    // second call ends above.
    opened_ = false;
    if (!KeepWorkTimetable()) return;
    // The last manual screen gives the screens back the display font of the settings.
    if (!OtherScreenOpen(SCREEN_MANUAL, this)) RestoreDisplayFont();
}

void CScr350v::RefreshFromStore() {
    if (!opened_) return;
    FillList();
    canvas_->Redraw();
}

void CScr350v::OnTimetableReplaced() {
    if (!opened_) return;
    // The old timetable's piece numbers and cells mean nothing in the new one. The model forgets
    // them, and a drag under way is dropped, before the list is filled again.
    model_.ForgetTimetable();
    drag_ = Drag{};
    canvas_->ClearDragImage();
    popup_.Clear(model_.Mode());
    RefreshFromStore();
}

// Switches model, list headings, combo and popup together. FillList is not called here, and
// filling the combo sends no activated, so the list stays empty until an entity is chosen or a
// refresh fills it.
void CScr350v::SetMode(int mode) {
    model_.SetMode(mode);
    const bool classes = mode == MANUAL_CLASS;
    list_->clear();
    list_->setHeaderLabels({"科目名", classes ? "先生名" : "クラス名", "教室名", "連続", "単位", "残数"});
    static constexpr int kWidths[] = {150, 100, 100, 50, 50, 40};
    for (int c = 0; c < 6; ++c) list_->setColumnWidth(c, kWidths[c]);
    FillEntities();
    drag_ = Drag{};
    popup_.Clear(mode);
    canvas_->Redraw();
}

void CScr350v::FillEntities() {
    // The all-classes mode, too, lists teachers in the combo, in line with the label Paint draws
    // beside it.
    FillEntityCombo(*entities_, model_.Mode() == MANUAL_CLASS ? SHEET_CLASSES : SHEET_TEACHERS);
}

void CScr350v::ChooseEntity(int entity) {
    model_.SetEntity(entity);
    // The entity may be set from elsewhere than the combo, so the combo is brought into line. An
    // entity it does not hold gives -1, which leaves it showing no choice.
    const int index = entities_->findData(entity);
    if (index != entities_->currentIndex()) entities_->setCurrentIndex(index);
    FillList();
    canvas_->Redraw();
}

// Reads the piece numbers back from the items in the order shown; pieces FillList skipped are
// missing.
std::vector<int> CScr350v::ListedPieces() const {
    std::vector<int> pieces;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) pieces.push_back(list_->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return pieces;
}

int CScr350v::SelectedRow() const {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->isSelected()) return i;
    return -1;
}

// Rebuilds the list from the model. The highlighted row is only a picture of the model's selected
// piece, which is why the mouse code changes the model first and then calls this.
void CScr350v::FillList() {
    const QSignalBlocker block(list_);
    list_->clear();
    const bool classes = model_.Mode() == MANUAL_CLASS;
    // Only sheet week 1 asks for the second week; the cycle mode's 2 falls to 0 with the first.
    const int week = SheetWeek() == 1 ? 1 : 0;
    for (int piece : model_.ListedPieces()) {
        char row[PIECE_LIST_ROW_BYTES + 1] = {};
        char columns[PIECE_LIST_COLUMN_BYTES + 1] = {};
        // A result other than 0 means there are no columns to show, and the piece is left out of
        // the list.
        if (FormatPieceListColumns(row, piece, 1, model_.Entity(), 1, 0,
                                   classes ? LIST_TARGET_CLASS : LIST_TARGET_TEACHER, week, columns) != 0)
            continue;
        // Each column is a zero-terminated text at a fixed offset in the one buffer. The class
        // mode takes the text at 22 and the others the one at 44, to match the second heading set
        // in SetMode.
        auto text = [&columns](int at) { return SjisText(TrimmedText(std::string(columns + at))); };
        auto* item = new QTreeWidgetItem(
            QStringList{text(0), classes ? text(22) : text(44), text(66), text(88), text(93), text(98)});
        // The piece number travels with the row; ListedPieces and the mouse code find the piece
        // through it, not through the row's position.
        item->setData(0, Qt::UserRole, piece);
        list_->addTopLevelItem(item);
        if (piece == model_.SelectedPiece()) item->setSelected(true);
    }
}

void CScr350v::AfterChange() { RefreshManualScreens(); }

void CScr350v::FollowWithPopup(const Hit& hit, int piece) {
    // The popup follows the placements while it is open.
    if (!popup_.Get()) return;
    CCellAttributePopup& popup = popup_.Open(model_.Mode());
    if (hit.inside && piece > 0) {
        const std::vector<int> classes = PieceClasses(piece);
        // The popup wants a class row. The class mode gives the chosen class, the all-classes mode
        // the row hit, and the teacher mode the first class of the piece, or 0 if it has none.
        const int classRow = model_.Mode() == MANUAL_CLASS ? model_.Entity() : model_.Mode() == MANUAL_ALL_CLASSES
                                                                                   ? hit.row
                                                                                   : (classes.empty() ? 0 : classes[0]);
        popup.SetCell(classRow, model_.Mode() == MANUAL_CLASS ? -1 : model_.Entity(), model_.AbsoluteDay(hit.day),
                      hit.period, model_.Mode());
    }
    popup.Refresh();
}

// ---- Mouse ----

void CScr350v::StartDrag(int piece, const QRect& image, QPoint at, bool fromList) {
    drag_.active = true;
    drag_.fromList = fromList;
    drag_.piece = piece;
    drag_.image = image;
    drag_.last = at;
    // The pointer crosses both widgets during a drag, so both get the cursor.
    canvas_->setCursor(Qt::DragMoveCursor);
    list_->viewport()->setCursor(Qt::DragMoveCursor);
    QImage picture(image.size(), QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 224));
    // From the grid the piece is carried as a copy of its drawn cell; from the list there is no
    // such cell, and the plain pale block stays.
    if (!fromList) picture = canvas_->BackingImage().copy(image);
    canvas_->SetDragImage(picture, image, QRect());
}

void CScr350v::EndDrag() {
    // Wipes piece and source cell as well, so a caller that still needs them must copy drag_
    // first.
    drag_ = Drag{};
    canvas_->ClearDragImage();
    canvas_->unsetCursor();
    list_->viewport()->unsetCursor();
}

void CScr350v::OnPress(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Hit hit = HitAt(at);
    // A second button pressed during a drag must not place or take out anything.
    if (!hit.inside || drag_.active) return;
    if (event->button() == Qt::RightButton) {
        if (model_.TakeOut(hit.row, hit.day, hit.period, true)) {
            AfterChange();
            list_->setFocus();
        }
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // A piece selected in the list goes before dragging: while one is selected, a left press on
    // the grid places it and starts no drag. The number is kept first, so the popup follows the
    // piece placed, whatever the model has selected afterwards.
    if (model_.SelectedPiece() > 0) {
        // Click-to-place.
        const int piece = model_.SelectedPiece();
        model_.PlaceSelected(hit.row, hit.day, hit.period);
        FollowWithPopup(hit, piece);
        AfterChange();
        return;
    }
    const int piece = model_.CellPiece(hit.row, hit.day, hit.period);
    if (piece <= 0) return;
    // The source cell, needed on release to move or take out the piece. StartDrag sets its own
    // fields and leaves these alone.
    drag_.row = hit.row;
    drag_.day = hit.day;
    drag_.period = hit.period;
    // One pixel less on each side keeps the grid lines out of the carried picture.
    StartDrag(piece, CellRect(hit).adjusted(1, 1, -1, -1), at, false);
}

void CScr350v::OnMove(QMouseEvent* event) {
    if (!drag_.active) return;
    const QPoint at = event->position().toPoint();
    // Moved by the pointer's step, not to the pointer, so the piece stays held where it was
    // gripped: from (100, 50) to (110, 45) shifts it by +10, -5.
    drag_.image.translate(at - drag_.last);
    drag_.last = at;
    const Hit hit = HitAt(at);
    // Outside the cells an empty rectangle is passed instead of a target.
    canvas_->MoveDragImage(drag_.image, hit.inside ? CellRect(hit) : QRect());
}

void CScr350v::OnRelease(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !drag_.active) return;
    const QPoint at = event->position().toPoint();
    // Copied before EndDrag, which clears drag_.
    const Drag drag = drag_;
    EndDrag();
    const Hit hit = HitAt(at);
    if (drag.fromList) {
        if (hit.inside) {
            model_.DropFromList(drag.piece, hit.row, hit.day, hit.period);
            FollowWithPopup(hit, drag.piece);
        }
    } else if (ListRect().contains(at)) {
        // Back onto the list: out of the timetable.
        model_.TakeOut(drag.row, drag.day, drag.period, false);
    } else if (hit.inside) {
        // A refused target was told and the piece put back where it stood; the view follows either way.
        (void)model_.MoveOnGrid(drag.row, drag.day, drag.period, hit.row, hit.day, hit.period);
        FollowWithPopup(hit, drag.piece);
    }
    // Refreshes even when the piece was dropped on nothing.
    AfterChange();
}

// Makes clicks and drags out of the list's mouse events. A press only notes the piece; then either
// a long enough move starts a drag or the release counts as a click, never both.
bool CScr350v::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport()) return CScreenView::eventFilter(watched, event);
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return false;
    const QPoint at = mouse->position().toPoint();
    // OnMove and OnRelease work in canvas coordinates. Qt keeps sending the events of a held
    // button to the widget that was pressed, so a drag from the list arrives here even while it is
    // over the grid.
    const QPoint onCanvas = canvas_->mapFromGlobal(list_->viewport()->mapToGlobal(at));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // The second press of a quick pair comes as a double click. Handled like a press, it too notes
    // its piece; otherwise the release after it would find none.
    case QEvent::MouseButtonDblClick: {
        QTreeWidgetItem* item = list_->itemAt(at);
        pressedPiece_ = item && mouse->button() == Qt::LeftButton ? item->data(0, Qt::UserRole).toInt() : 0;
        pressedAt_ = at;
        if (mouse->button() == Qt::RightButton) FillList();
        return true;
    }
    case QEvent::MouseMove:
        if (drag_.active) {
            QMouseEvent moved(QEvent::MouseMove, QPointF(onCanvas), mouse->globalPosition(), mouse->button(),
                              mouse->buttons(), mouse->modifiers());
            OnMove(&moved);
            return true;
        }
        // Small movements still count as a click: with Qt's usual distance of 10, a move of 6 and
        // 3 (9) does nothing, one of 6 and 4 (10) starts the drag.
        if (pressedPiece_ > 0 && (at - pressedAt_).manhattanLength() >= QApplication::startDragDistance()) {
            const int piece = pressedPiece_;
            // Cleared so that the release does not also count as a click on the row.
            pressedPiece_ = 0;
            FillList();
            // With a row chosen a drag of a row starts nothing.
            if (model_.SelectedPiece() > 0) return true;
            // A block of 10 characters by 2 lines with the pointer at its middle.
            const QRect image(onCanvas - QPoint(Unit(5), UnitH(1)), QSize(Unit(10), UnitH(2)));
            StartDrag(piece, image, onCanvas, true);
        }
        return true;
    case QEvent::MouseButtonRelease: {
        if (drag_.active) {
            QMouseEvent released(QEvent::MouseButtonRelease, QPointF(onCanvas), mouse->globalPosition(),
                                 mouse->button(), mouse->buttons(), mouse->modifiers());
            OnRelease(&released);
            return true;
        }
        if (pressedPiece_ > 0) {
            // The click takes effect on release: the model decides what is selected, and FillList
            // shows it.
            model_.ClickListRow(pressedPiece_);
            pressedPiece_ = 0;
            FillList();
        }
        return true;
    }
    default: return false;
    }
}

namespace {
// Ties the manual screen's number to the function that makes its view.
const ScreenViewRegistration kManualCreation{SCREEN_MANUAL, [](IScreenFrame& frame) { return new CScr350v(frame); }};
}  // namespace
