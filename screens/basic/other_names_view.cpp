/*
 * Shows the other names in a drawn list and renames one on a double click. The table holds the
 * layout and draws the rows, while the pane owns the canvas and scroll bar and passes double
 * clicks back to the view as row numbers. A rename goes through a modal dialog, whose callback
 * recounts the rows and redraws.
 */
#include "screens/basic/other_names_view.h"

#include <QResizeEvent>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/master_list.h"
#include "models/basic/other_names.h"
#include "platform/dialog_items.h"
#include "platform/table_scroll_bar.h"
#include "screens/basic/name_dialogs.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

// The pane is given the table, so table_ has to stay declared before pane_: members are built in
// that order and destroyed in reverse.
COtherNamesView::COtherNamesView(IScreenFrame& frame)
    : CScreenView(frame), pane_(this, table_, kScrollBarId, g_frameFonts.g_displayFont) {
    pane_.drawRows = [this](IDrawContext& dc) { table_.DrawRows(dc); };
    pane_.onDoubleClick = [this](int row) { Rename(row); };
    table_.SetListKind(NAME_LIST_FIXED_NAMES);
}

void COtherNamesView::OnInitialUpdate() { LayOut(); }

// The rows that fit depend on the height, so each resize sets the table up again.
void COtherNamesView::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    LayOut();
}

void COtherNamesView::LayOut() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    pane_.Canvas()->setGeometry(0, 0, width(), height());
    {
        // The inner block releases the drawing context before Redraw paints the canvas.
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane_.Canvas());
        table_.SetProp(1, l);
        table_.SetProp(2, 2 * c);
        // The rows that fit below the list's top, with the line under the last one above the
        // bottom edge.
        table_.Setup(*dc, {0, 0, width(), height() - l - 1}, pane_.Bar());
    }
    pane_.Redraw();
}

const QImage& COtherNamesView::Picture() const { return pane_.Picture(); }

void COtherNamesView::OnLButtonDown(int x, int y) { pane_.Click(x, y); }

void COtherNamesView::OnLButtonDblClk(int x, int y) { pane_.DoubleClick(x, y); }

// Three numberings meet here: row counts from 0, k from 1, and entry is a dictionary number from
// 1. Row 0 gives k = 1; if its entry were 40, the record would be g_codeDict[39]. A row without an
// entry is ignored silently.
void COtherNamesView::Rename(int row) {
    const int k = row + 1;
    const int entry = OtherNameEntry(k);
    if (entry < 0) return;
    if (!ScreenEditableNow(SCREEN_OTHER_NAMES)) {
        ShowMessage(kPeriodNoChangeText, kOtherNamesTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    const CodeDictRec& e = g_store.g_codeDict[std::size_t(entry - 1)];
    COtherNameDlg dialog(window());
    // The dialog takes k, the number in this list, not the dictionary number.
    dialog.entry = k;
    dialog.name = FieldHead(e.name, 10, 8);
    dialog.abbreviation = FieldHead(e.abbreviation, 5, 3);
    // Runs inside DoModal after the rename. The row count is set before the scroll range is
    // updated, and the redraw comes last.
    dialog.onRenamed = [this](int) {
        table_.SetProp(5, table_.CountRows());
        table_.UpdateScrollRange(pane_.Bar());
        pane_.Redraw();
    };
    dialog.DoModal();
    pane_.Redraw();
}

namespace {
// Constructed at program start, this registers the function that creates the view for its screen
// number.
const ScreenViewRegistration kOtherNames{SCREEN_OTHER_NAMES,
                                         [](IScreenFrame& frame) -> QWidget* { return new COtherNamesView(frame); }};
}  // namespace
