#include "screens/basic/other_names_view.h"

#include <QResizeEvent>

#include "app/screen_table.h"
#include "app/screen_views.h"
#include "data/code_dict.h"
#include "data/message_service.h"
#include "data/sjis_text.h"
#include "data/styled_line.h"
#include "data/tables.h"
#include "models/basic/master_list.h"
#include "models/basic/cell_text.h"
#include "models/basic/other_names.h"
#include "platform/dialog_items.h"
#include "platform/table_scroll_bar.h"
#include "screens/basic/name_dialogs.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

COtherNamesView::COtherNamesView(CChildFrame& frame) : CScreenView(frame) {
    canvas_ = new DrawnCanvas(this);
    canvas_->SetBackground(g_drawing.g_btnFaceColor);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onLeftPress = [this](int x, int y) { OnLButtonDown(x, y); };
    canvas_->onDoubleClick = [this](int x, int y) { OnLButtonDblClk(x, y); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, kScrollBarId);
    bar_->onScroll = [this](int code, int position) {
        if (table_.OnVScroll(code, position, bar_, bar_) == 1) Redraw();
    };
    table_.SetListKind(NAME_LIST_FIXED_NAMES);
}

void COtherNamesView::OnInitialUpdate() { LayOut(); }

void COtherNamesView::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    LayOut();
}

void COtherNamesView::LayOut() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    canvas_->setGeometry(0, 0, width(), height());
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        table_.SetProp(1, l);
        table_.SetProp(2, 2 * c);
        table_.Setup(*dc, {0, 0, width(), height() - l}, bar_);
    }
    Redraw();
}

void COtherNamesView::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    table_.DrawFrame(dc);
    table_.DrawRows(dc);
    table_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}

void COtherNamesView::Redraw() { canvas_->Redraw(); }

const QImage& COtherNamesView::Picture() const { return canvas_->BackingImage(); }

void COtherNamesView::OnLButtonDown(int x, int y) {
    if (table_.HitTest(x, y) >= 0) Redraw();
}

void COtherNamesView::OnLButtonDblClk(int x, int y) {
    const int row = table_.HitTest(x, y);
    if (row < 0) return;
    Redraw();
    const int k = row + 1;
    const int entry = OtherNameEntry(k);
    if (entry < 0) return;
    if (!ScreenEditableNow(SCREEN_OTHER_NAMES)) {
        ShowMessage(kPeriodNoChangeText, kOtherNamesTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    const CodeDictRec& e = g_store.g_codeDict[std::size_t(entry - 1)];
    COtherNameDlg dialog(window());
    dialog.entry = k;
    dialog.name = FieldHead(e.name, 10, 8);
    dialog.abbreviation = FieldHead(e.abbreviation, 5, 3);
    dialog.onRenamed = [this](int) {
        table_.SetProp(5, table_.CountRows());
        table_.UpdateScrollRange(bar_);
        Redraw();
    };
    dialog.DoModal();
    Redraw();
}

namespace {
const ScreenViewRegistration kOtherNames{SCREEN_OTHER_NAMES,
                                         [](CChildFrame& frame) -> QWidget* { return new COtherNamesView(frame); }};
}  // namespace
