/*
 * Lets the user pick one row of a table of sort keys and confirm it. The canvas callbacks of the
 * pane and the two buttons lead into one confirmation step, which writes the chosen row to result
 * and ends the dialog. The kind of list must be set before the dialog is initialised, because the
 * table is filled for it there. The caller reads the outcome from result, not from the dialog's
 * return code.
 */
#include "screens/common/sort_key_dialog.h"

#include <QPushButton>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "models/basic/code_name_entry.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/table_scroll_bar.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
// 91 x 108 dialog units of an 8 x 16 font.
constexpr int kClientWidth = 182;
constexpr int kClientHeight = 216;
constexpr int kButtonRowHeight = 48;
}  // namespace

CSortKeyDlg::CSortKeyDlg(QWidget* parent)
    : QDialog(parent), pane_(this, table_, kScrollBarId, g_frameFonts.g_smallFont, true) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("ソート項目"));
    pane_.drawRows = [this](IDrawContext& dc) { table_.DrawRows(dc); };
    pane_.onDoubleClick = [this](int row) { Confirm(row); };
    execute_ = new QPushButton(QString::fromUtf8("実 行(&G)"), this);
    cancel_ = new QPushButton(QString::fromUtf8("取 消(&C)"), this);
    // Keeps Qt from making either button the one that Enter presses.
    for (QPushButton* b : {execute_, cancel_}) b->setAutoDefault(false);
    SetDlgCtrlID(execute_, kExecuteId);
    SetDlgCtrlID(cancel_, kCancelId);
    connect(execute_, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        result = -1;
        reject();
    });
}

CSortKeyDlg::~CSortKeyDlg() = default;

int CSortKeyDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CSortKeyDlg::InitDialog() {
    setFixedSize(kClientWidth, kClientHeight);
    pane_.Canvas()->setGeometry(0, 0, kClientWidth, kClientHeight);
    // Esc closes without passing through the cancel button, so the -1 has to stand before the
    // dialog runs.
    result = -1;
    table_.SetListKind(SortKeyTableKind(listKind));
    {
        std::unique_ptr<IDrawContext> dc = GetSmallFontDC(*pane_.Canvas());
        table_.SetProp(1, 12);
        table_.SetProp(2, 6);
        // The table gets the area above the buttons: 216 - 48 = 168 pixels of height.
        table_.Setup(*dc, {0, 0, kClientWidth, kClientHeight - kButtonRowHeight}, pane_.Bar());
    }
    PlaceBottomButtonFixed(this, cancel_, 0, 2, 0);
    PlaceBottomButtonFixed(this, execute_, 1, 2, 0);
    CenterWindowHigh(this);
    pane_.Redraw();
}

const QImage& CSortKeyDlg::Picture() const { return pane_.Picture(); }

void CSortKeyDlg::OnLButtonDown(int x, int y) { pane_.Click(x, y); }

void CSortKeyDlg::OnLButtonDblClk(int x, int y) { pane_.DoubleClick(x, y); }

void CSortKeyDlg::OnExecute() {
    if (table_.rowCount <= 0) return;
    Confirm(table_.selectedRow);
}

void CSortKeyDlg::Confirm(int row) {
    const int answer = ShowMessage("ソートしてよろしいですか。", "ソート", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
    // IDOK is returned after a No as well; only result tells the two apart.
    result = answer == IDYES ? row : -1;
    done(IDOK);
}
