/*
 * Runs a modal chooser that draws a table of sort keys on a canvas and leaves the confirmed row
 * index in result, or -1 without a confirmation. DoModal lays everything out before the modal loop
 * starts. Mouse presses and scrolling go to table_, which holds the selected row, and a repaint
 * follows when it reports a hit or OnVScroll returns 1. A double click and the execute button both
 * end in Confirm, which asks first.
 */
#include "screens/basic/sort_key_dialog.h"

#include <QPushButton>

#include "data/message_service.h"
#include "data/styled_line.h"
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

CSortKeyDlg::CSortKeyDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("ソート項目"));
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
    execute_ = new QPushButton(QString::fromUtf8("実 行(&G)"), this);
    cancel_ = new QPushButton(QString::fromUtf8("取 消(&C)"), this);
    // Push buttons in a QDialog are auto-default, so Enter would otherwise click one of them.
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
    canvas_->setGeometry(0, 0, kClientWidth, kClientHeight);
    // A second run of the same dialog must not keep the row of the first.
    result = -1;
    // listKind is read here, so the caller has to set it before DoModal.
    table_.SetListKind(SortKeyTableKind(listKind));
    {
        std::unique_ptr<IDrawContext> dc = GetSmallFontDC(*canvas_);
        table_.SetProp(1, 12);
        table_.SetProp(2, 6);
        table_.Setup(*dc, {0, 0, kClientWidth, kClientHeight - kButtonRowHeight}, bar_);
    }
    PlaceBottomButtonFixed(this, cancel_, 0, 2, 0);
    PlaceBottomButtonFixed(this, execute_, 1, 2, 0);
    CenterWindowHigh(this);
    Redraw();
}

void CSortKeyDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_smallFont);
    dc.SetBkMode(TRANSPARENT);
    table_.DrawFrameFixed(dc);
    table_.DrawRows(dc);
    dc.SelectFont(previous);
}

void CSortKeyDlg::Redraw() { canvas_->Redraw(); }

const QImage& CSortKeyDlg::Picture() const { return canvas_->BackingImage(); }

void CSortKeyDlg::OnLButtonDown(int x, int y) {
    if (table_.HitTest(x, y) >= 0) Redraw();
}

void CSortKeyDlg::OnLButtonDblClk(int x, int y) {
    const int row = table_.HitTest(x, y);
    if (row < 0) return;
    // Repainted before Confirm, whose message box waits for an answer.
    Redraw();
    Confirm(row);
}

void CSortKeyDlg::OnExecute() {
    // An empty table has no row to confirm, so the dialog just stays open.
    if (table_.rowCount <= 0) return;
    Confirm(table_.selectedRow);
}

void CSortKeyDlg::Confirm(int row) {
    const int answer = ShowMessage("ソートしてよろしいですか。", "ソート", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL);
    // Both answers close the dialog with IDOK, so the caller must read result to tell them apart:
    // yes on row 3 gives 3, no gives -1.
    result = answer == IDYES ? row : -1;
    done(IDOK);
}
