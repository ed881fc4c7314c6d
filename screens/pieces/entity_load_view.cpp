/*
 * Shows one row per teacher, class or room with its limit and counted load, for whichever of three
 * screens the view was opened as. CountRows recounts the loads and settles the selection, LayOut
 * fits the table to the canvas and asks for a redraw, and Paint draws the kept rows, so new counts
 * appear only after both have run in that order. g_pieceScreens.g_selEntity links this list with
 * the detail screens: it is 1-based, while rows here are 0-based.
 */
#include "screens/pieces/entity_load_view.h"

#include <algorithm>

#include "data/host/styled_line.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/list_surface.h"
#include "screens/common/screen_switch.h"
#include "screens/pieces/piece_printing.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kScrollBarId = 418;
// The detail screen of each list is its code plus six.
constexpr int kDetailOffset = 6;
}  // namespace

CScr210v::CScr210v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    canvas_->onDoubleClick = [this](int x, int y) { OnLButtonDblClk(x, y); };
    bar_ = AttachListTable(this, *canvas_, list_, kScrollBarId);
    // The list's bar holds the keyboard; the frame gives it back when it is active again.
    bar_->setFocusPolicy(Qt::ClickFocus);
    AddCommands();
}

CScr210v::~CScr210v() = default;

void CScr210v::AddCommands() {
    AddPieceListPrintCommands(commands_, this, Screen(), [] { return 0; });
}

void CScr210v::OnInitialUpdate() {
    // The counts are made afresh each time the list opens, so a return from the detail shows them.
    list_.SetProp(11, LIST_SELECT_ROW);
    CountRows(g_pieceScreens.g_selEntity - 1);
    canvas_->setGeometry(rect());
    LayOut();
    // The keys go to the list's bar: the arrow keys move the selection, the page keys scroll.
    bar_->setFocus();
}

void CScr210v::OnTablesChanged() {
    CountRows(list_.selectedRow);
    LayOut();
}

// The selection is clamped after the rows are rebuilt, because the list may have shrunk: row 9 of
// a list now 6 long becomes row 5. An empty list gives row 0.
void CScr210v::CountRows(int selected) {
    RecountEntityLoads();
    rows_ = EntityLoadRows(Screen());
    const int last = std::max(int(rows_.size()) - 1, 0);
    list_.SetSelectedRow(std::clamp(selected, 0, last));
}

void CScr210v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    LayOutListTable(list_, *canvas_, bar_, EntityLoadWidths(), Utf8ToSjis(EntityLoadHeader(Screen())), int(rows_.size()),
                    {2 * c, l, canvas_->width() - 2 * c, canvas_->height() - l});
    canvas_->Redraw();
}

COLORREF CScr210v::RowColour(int row) const {
    if (row < 0 || row >= int(rows_.size())) return list_.colors[LIST_COLOR_TEXT];
    switch (rows_[std::size_t(row)].colour) {
    case LOAD_UNDER: return kBlack;
    case LOAD_OVER: return kRed;
    // A fresh table supplies the default colour, since Paint overwrites list_.colors for every row
    // and reading it here would return the previous row's colour.
    default: return CListTable().colors[LIST_COLOR_TEXT];
    }
}

void CScr210v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    const COLORREF normal = list_.colors[LIST_COLOR_TEXT];
    std::vector<std::vector<std::string>> cells;
    for (const EntityLoadRow& row : rows_) cells.push_back({row.name, row.limit, row.count});
    DrawListCells(list_, dc, cells, [this](int row) { list_.colors[LIST_COLOR_TEXT] = RowColour(row); });
    list_.colors[LIST_COLOR_TEXT] = normal;
    dc.SelectFont(previous);
}

void CScr210v::OnLButtonDblClk(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row < 0 || row >= int(rows_.size())) return;
    // The entity is stored before the switch so that the detail screen finds it. Row 0 on screen
    // 302 sets entity 1 and opens 308.
    g_pieceScreens.g_selEntity = row + 1;
    CloseAndOpen(*this, Screen() + kDetailOffset);
}

// Goes through the row's point and the hit test, so it takes the same path as a real double click.
void CScr210v::DoubleClickRow(int row) {
    const DrawPoint p = ListCellPoint(list_, bar_, row);
    OnLButtonDblClk(p.x, p.y);
}

namespace {
const ScreenViewRegistration kLoadLists{{SCREEN_LESSONS_BY_TEACHER, SCREEN_LESSONS_BY_CLASS, SCREEN_LESSONS_BY_ROOM},
                                        [](IScreenFrame& frame) -> QWidget* { return new CScr210v(frame); }};
}  // namespace
