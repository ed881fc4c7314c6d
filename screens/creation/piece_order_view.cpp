/*
 * Lists every piece in placing order and lets the user reorder pieces, or take them in and out, by
 * clicking a row or through a modal dialog of keys. The dialog starts with the keys; a key that
 * needs an entry swaps in a master list on the same canvas and scroll bar, and entriesShown_ tells
 * which list is live. Changes go straight to the piece order model, then onChanged makes the
 * screen behind repaint. The screen holds no copy of the order, and model positions count from 1
 * while list rows count from 0.
 */
#include "screens/creation/piece_order_view.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QPushButton>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/timetable/pieces.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/screen_canvas.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The dialog's size in characters and lines.
constexpr int kOrderDialogChars = 36;
constexpr int kOrderDialogLines = 22;

// The master list that offers the entries of a key.
int EntryListType(int key) {
    // Asked only for keys that KeyChoosesEntry accepts. A new key of that sort needs its own case,
    // or the default would offer the rooms for it.
    switch (key) {
        case KEY_SUBJECT: return PICK_LIST_SUBJECT_NAMES;
        case KEY_AREA: return PICK_LIST_SUBJECT_AREAS;
        case KEY_TEACHER: return PICK_LIST_TEACHERS;
        case KEY_CLASS: return PICK_LIST_CLASSES;
        case KEY_GRADE: return PICK_LIST_GRADES;
        default: return PICK_LIST_ROOMS;
    }
}

const char* ModeCaption(int mode) {
    switch (mode) {
        case ORDER_MODE_SELECT: return "選択";
        case ORDER_MODE_EXCLUDE: return "解除";
        default: return "順序";
    }
}

}  // namespace

// ---- The order dialog ----

CPieceOrderDlg::CPieceOrderDlg(int mode, QWidget* parent) : QDialog(parent), mode_(mode), keys_(PieceOrderKeys(mode)) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(ModeCaption(mode)));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    setFixedSize(kOrderDialogChars * c, kOrderDialogLines * l);
    canvas_ = new CScreenCanvas(this);
    canvas_->setGeometry(0, 0, width(), height());
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onPress = [this](int x, int y) { OnLButtonDown(x, y); };
    canvas_->onDoubleClick = [this](int x, int y) { OnLButtonDblClk(x, y); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, kScrollBar);
    // One bar serves both lists, so the list is looked up at each scroll; a list bound once would
    // keep scrolling the keys after the entries have replaced them.
    bar_->onScroll = [this](int code, int position) {
        CListTable& list = entriesShown_ ? static_cast<CListTable&>(entries_) : keyList_;
        if (list.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
    };
    auto button = [this](const char* text, int id) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // Qt makes the buttons of a dialog auto-default, and Enter would then press one of them;
        // here a button runs only when it is chosen itself.
        b->setAutoDefault(false);
        SetDlgCtrlID(b, id);
        return b;
    };
    backToTop_ = button("先頭へ戻る(&T)", kBackToTopButton);
    execute_ = button("実 行(&G)", kExecuteButton);
    close_ = button("終 了(&X)", kCloseButton);
    // Only the order mode has groups to restart, so it shares the bottom row among three buttons;
    // the other modes hide 先頭へ戻る and divide the row by two.
    if (mode == ORDER_MODE_ORDER) {
        PlaceBottomButton(this, close_, 0, 3, 0);
        PlaceBottomButton(this, execute_, 1, 3, 0);
        PlaceBottomButton(this, backToTop_, 2, 3, 1);
    } else {
        backToTop_->hide();
        PlaceBottomButton(this, close_, 0, 2, 0);
        PlaceBottomButton(this, execute_, 1, 2, 1);
    }
    connect(backToTop_, &QPushButton::clicked, this, [this] { OnBackToTop(); });
    connect(execute_, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(close_, &QPushButton::clicked, this, [this] { done(IDOK); });
}

CPieceOrderDlg::~CPieceOrderDlg() = default;

int CPieceOrderDlg::DoModal() {
    // The keys are laid out before the dialog runs, since Paint and the hit tests work on the
    // laid-out list.
    LayOutKeys();
    CenterWindowHigh(this);
    return RunModalDialog(*this);
}

void CPieceOrderDlg::LayOutKeys() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    keyList_.SetProp(3, 1);
    keyList_.SetProp(4, 10, 0);
    keyList_.SetHeader(Utf8ToSjis("選択一覧@"));
    keyList_.SetColor(CListTable::kTextColor, kBlue);
    keyList_.SetProp(5, int(keys_.size()));
    keyList_.SetProp(1, l);
    keyList_.SetProp(2, 2 * c);
    // No row is marked until the user presses one; OnLButtonDown then switches to row selection.
    // This matches selectedKey_, which starts at -1.
    keyList_.SetProp(11, LIST_SELECT_NONE);
    std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
    keyList_.Layout(*dc, {2 * c, l, width() - 2 * c, height() - 4 * l}, bar_);
}

void CPieceOrderDlg::ShowEntries(int key) {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    chosenKey_ = key;
    // Nothing sets this back to false: the dialog stays on the entries until it closes, and the
    // next opening builds a new dialog that starts with the keys.
    entriesShown_ = true;
    entries_.SetListType(EntryListType(key));
    entries_.SetProp(1, l);
    entries_.SetProp(2, 2 * c);
    entries_.SetProp(7, 0);
    // OnExecute reads property 9 as the entry to run, so a freshly shown list starts with its
    // first entry chosen.
    entries_.SetProp(9, 0);
    {
        // The context lives only for this block and is released before the canvas is redrawn.
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        // In the place of the keys: the master list keeps three lines under itself.
        entries_.Layout(*dc, {2 * c, l, width() - 2 * c, height() - l}, bar_);
    }
    canvas_->Redraw();
}

void CPieceOrderDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    if (entriesShown_) {
        entries_.DrawFrame(dc);
        entries_.DrawRows(dc);
        entries_.ClearEmptyRows(dc);
    } else {
        keyList_.DrawFrame(dc);
        for (int row = 0; row < int(keys_.size()); ++row)
            keyList_.DrawCell(dc, 0, row, PieceOrderKeyText(keys_[std::size_t(row)]));
        keyList_.ClearEmptyRows(dc);
    }
    dc.SelectFont(previous);
}

void CPieceOrderDlg::RunKey(int key, int entry) {
    // The order mode moves the matching pieces; the other two share one call and pass the mode on,
    // which decides between taking in and leaving out. Keys without entries come here with entry
    // 0.
    if (mode_ == ORDER_MODE_ORDER) OrderPiecesBy(key, entry);
    else SelectPiecesBy(key, entry, mode_);
    // Calling an empty std::function throws, so a dialog used without a listener needs this test.
    if (onChanged) onChanged();
    canvas_->Redraw();
}

void CPieceOrderDlg::OnLButtonDown(int x, int y) {
    if (entriesShown_) {
        // A press on an entry only repaints to show the choice; running it takes a double click or
        // 実行.
        if (entries_.HitTest(x, y) >= 0) canvas_->Redraw();
        return;
    }
    const int row = keyList_.HitTest(x, y);
    if (row < 0) return;
    // Remembered for OnExecute, which has no click position to work from.
    selectedKey_ = row;
    keyList_.SetProp(11, LIST_SELECT_ROW);
    const int key = keys_[std::size_t(row)];
    if (KeyChoosesEntry(key)) ShowEntries(key);
    else canvas_->Redraw();
}

void CPieceOrderDlg::OnLButtonDblClk(int x, int y) {
    if (entriesShown_) {
        const int entry = entries_.HitTest(x, y);
        if (entry >= 0) RunKey(chosenKey_, entry);
        return;
    }
    const int row = keyList_.HitTest(x, y);
    if (row < 0) return;
    const int key = keys_[std::size_t(row)];
    if (KeyChoosesEntry(key)) ShowEntries(key);
    else RunKey(key, 0);
}

void CPieceOrderDlg::OnExecute() {
    if (entriesShown_) {
        const int entry = entries_.GetProp(9);
        // The range test covers an empty master list: property 9 is 0 there, but 0 < rowCount
        // fails and nothing is run.
        if (entry >= 0 && entry < entries_.rowCount) RunKey(chosenKey_, entry);
        return;
    }
    // 実行 before any key was pressed does nothing; without this test -1 would index keys_.
    if (selectedKey_ < 0) return;
    const int key = keys_[std::size_t(selectedKey_)];
    if (KeyChoosesEntry(key)) ShowEntries(key);
    else RunKey(key, 0);
}

void CPieceOrderDlg::OnBackToTop() {
    RestartOrderGroups();
    // The dialog shows nothing that depends on the group position, so only the screen is told, and
    // its label then shows the new starting position.
    if (onChanged) onChanged();
}

void CPieceOrderDlg::ClickRow(int row) {
    // Finds the point of the row in the live list and goes through the mouse handler, so a
    // scripted click takes the same path as a real one.
    const DrawPoint p = ListCellPoint(entriesShown_ ? static_cast<CListTable&>(entries_) : keyList_, bar_, row);
    OnLButtonDown(p.x, p.y);
}

void CPieceOrderDlg::DoubleClickRow(int row) {
    const DrawPoint p = ListCellPoint(entriesShown_ ? static_cast<CListTable&>(entries_) : keyList_, bar_, row);
    OnLButtonDown(p.x, p.y);
    OnLButtonDblClk(p.x, p.y);
}

// ---- The screen ----

CScr3g0v::CScr3g0v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    canvas_->onPress = [this](int x, int y) { OnLButtonDown(x, y); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, 418);
    bar_->onScroll = [this](int code, int position) {
        if (list_.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
    };
    position_.SetAttr(CLabelBox::kTextEffect, 1);
    position_.SetColor(CLabelBox::kTextColor, kBlack);
    AddCommands();
}

CScr3g0v::~CScr3g0v() = default;

void CScr3g0v::OnInitialUpdate() {
    dialogMode_ = 0;
    list_.SetProp(11, LIST_SELECT_NONE);
    canvas_->setGeometry(rect());
    LayOut();
}

void CScr3g0v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    // The row count is handed to the list here only. A repaint from the dialog does not refresh
    // it, so anything that changes the number of ordered pieces has to call LayOut again.
    LayOutListTable(list_, *canvas_, bar_, PieceOrderColumnWidths(), PieceOrderHeader(),
                    g_pieceState.g_orderedPieceCount, {2 * c, 3 * l, canvas_->width() - 2 * c, canvas_->height() - l});
    // The label fits above the list: with a line height of 16 it runs from 16 to 39, and the list
    // starts at 48.
    position_.SetRect(2 * c, l, 18 * c - 1, l + 2 * l - l / 2 - 1);
    ShowPosition();
    canvas_->Redraw();
}

void CScr3g0v::ShowPosition() {
    if (dialogMode_ == ORDER_MODE_ORDER) {
        char text[32];
        // The number is padded to four places, so position 12 gives two blanks, 12 and a blank.
        // Digits and blanks are the same bytes in Shift-JIS, so the converted text can simply be
        // appended.
        std::snprintf(text, sizeof text, "%4d ", NextOrderPosition());
        position_.SetText(std::string(text) + Utf8ToSjis("番目から"));
        position_.SetAttr(CLabelBox::kStyle3d, 0);
    } else {
        position_.SetText("");
        position_.SetAttr(CLabelBox::kStyle3d, 9);
    }
}

void CScr3g0v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    // Only the rows on the visible lines are made; a piece still to place is drawn in blue.
    std::vector<std::vector<std::string>> rows(std::size_t(std::max(list_.rowCount, 0)));
    // Rows outside the window keep an empty cell vector, which holds the indexes equal to the list
    // rows without building texts nobody sees.
    for (int row = list_.topRow; row < list_.rowCount && list_.IsRowVisible(row); ++row)
        rows[std::size_t(row)] = PieceOrderRowCells(row + 1);
    // The colour is set row by row through this callback, because it depends on the piece at that
    // position.
    DrawListCells(list_, dc, rows, [this](int row) {
        const bool toPlace = PieceHasUnitsToPlace(PieceAtPosition(row + 1));
        list_.SetColor(CListTable::kTextColor, toPlace ? kBlue : kBlack);
    });
    // Puts the list back to black, so that the colour of the last row does not carry over into
    // later drawing.
    list_.SetColor(CListTable::kTextColor, kBlack);
    if (dialogMode_ == ORDER_MODE_ORDER) position_.Draw(dc);
    dc.SelectFont(previous);
}

std::vector<std::vector<std::string>> CScr3g0v::ShownRows() const {
    std::vector<std::vector<std::string>> rows;
    // Unlike Paint this goes through all positions, whether or not their rows are scrolled into
    // view.
    for (int position = 1; position <= g_pieceState.g_orderedPieceCount; ++position)
        rows.push_back(PieceOrderRowCells(position));
    return rows;
}

void CScr3g0v::AddCommands() {
    commands_.Add(CMD_ORDER_ORDER, [this] { OpenOrderDialog(ORDER_MODE_ORDER); });
    commands_.Add(CMD_ORDER_SELECT, [this] { OpenOrderDialog(ORDER_MODE_SELECT); });
    commands_.Add(CMD_ORDER_EXCLUDE, [this] { OpenOrderDialog(ORDER_MODE_EXCLUDE); });
}

void CScr3g0v::OpenOrderDialog(int mode) {
    // Set before ShowPosition, which reads it: in the order mode the label appears while the
    // dialog is open, and the reset to 0 after DoModal blanks it again.
    dialogMode_ = mode;
    ShowPosition();
    canvas_->Redraw();
    CPieceOrderDlg dialog(mode, this);
    // Runs while the dialog is still open, so the user sees each step in the list behind it.
    // Capturing this is sound because the dialog is a local that ends before the function returns.
    dialog.onChanged = [this] {
        ShowPosition();
        canvas_->Redraw();
    };
    dialog.DoModal();
    dialogMode_ = 0;
    ShowPosition();
    canvas_->Redraw();
}

void CScr3g0v::OnLButtonDown(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row < 0) return;
    // List row 0 is position 1 of the order.
    TogglePieceExclusion(row + 1);
    canvas_->Redraw();
}

void CScr3g0v::ClickPosition(int position) {
    const DrawPoint p = ListCellPoint(list_, bar_, position - 1);
    OnLButtonDown(p.x, p.y);
}

namespace {
// A namespace-scope object, so the screen is registered during static initialisation and no other
// code has to name the class.
const ScreenViewRegistration kPieceOrderScreen{
    SCREEN_LESSON_ORDER, [](IScreenFrame& frame) -> QWidget* { return new CScr3g0v(frame); }};
}  // namespace
