/*
 * Shows the placed pieces that break a creation condition and prints them on request. The display
 * kind picks a threshold, Collect fills rows_ with it, LayOut sizes the list to those rows, and
 * Paint turns them into cells. A change of kind has to go through all of these steps, since the
 * list keeps its own row count beside rows_. The dialog can be resized, and each resize lays
 * everything out again.
 */
#include "screens/creation/violation_list_dialog.h"

#include <algorithm>
#include <memory>

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>

#include "data/files/condition_file.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "models/print/lesson_lists.h"
#include "models/print/report_writer.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/screen_canvas.h"
#include "screens/common/screen_printing.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
// The list's place: its top 4 lines down, its bottom 7 lines above the bottom of the client area.
constexpr int kListTopLines = 4;
constexpr int kListBottomLines = 7;
// The smallest the dialog may become, in characters and lines.
constexpr int kMinWidthChars = 75;
// At 14 lines the list still has three lines, from 4 to 7; at 11 or fewer its bottom would meet
// its top.
constexpr int kMinHeightLines = 14;
// The message of the empty list.
}  // namespace

CAbnormalPieceListDlg::CAbnormalPieceListDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("異常コマリスト"));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    setMinimumSize(kMinWidthChars * c, kMinHeightLines * l);
    // The dialog is still hidden, so Qt holds the resize event back until it is shown. That
    // matters because resizeEvent calls LayOut, which needs the canvas, bar and buttons created
    // below.
    resize(86 * c, 26 * l);
    canvas_ = new CScreenCanvas(this);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onPress = [this](int x, int y) { OnLButtonDown(x, y); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, kScrollBar);
    bar_->onScroll = [this](int code, int position) { OnVScroll(code, position); };

    auto* group = new QGroupBox(Q("表示種別"), this);
    SetDlgCtrlID(group, kKindGroup);
    group->setGeometry(2 * c, l / 2, 34 * c, 3 * l);
    redAndYellow_ = new QRadioButton(Q("赤・黄コマ"), group);
    SetDlgCtrlID(redAndYellow_, kRedAndYellow);
    redAndYellow_->setGeometry(c, l + 2, 15 * c, l + 6);
    redOnly_ = new QRadioButton(Q("赤コマのみ"), group);
    SetDlgCtrlID(redOnly_, kRedOnly);
    redOnly_->setGeometry(17 * c, l + 2, 15 * c, l + 6);
    // The font is set by control id, so the ids must have been given before this loop.
    for (QRadioButton* radio : {redAndYellow_, redOnly_}) SetDisplayFont(this, GetDlgCtrlID(radio));
    // clicked comes from the user and not from setChecked, so the setChecked calls in DoModal and
    // SetKind do not lead back into SetKind.
    connect(redAndYellow_, &QRadioButton::clicked, this, [this] { SetKind(KIND_CONSIDERED); });
    connect(redOnly_, &QRadioButton::clicked, this, [this] { SetKind(KIND_ABSOLUTE); });

    print_ = new QPushButton(Q("印 字(&P)"), this);
    SetDlgCtrlID(print_, kPrintButton);
    close_ = new QPushButton(Q("終 了(&X)"), this);
    SetDlgCtrlID(close_, kCloseButton);
    for (QPushButton* b : {print_, close_}) b->setAutoDefault(false);
    connect(print_, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(close_, &QPushButton::clicked, this, [this] { done(IDOK); });
}

CAbnormalPieceListDlg::~CAbnormalPieceListDlg() = default;

int CAbnormalPieceListDlg::DoModal() {
    // Each run starts at the wider kind, whatever was chosen before. setChecked only moves the
    // mark, so Collect is called directly.
    kind_ = KIND_CONSIDERED;
    redAndYellow_->setChecked(true);
    Collect();
    if (rows_.empty()) {
        ShowMessage("異常コマはありません。", "自動作成", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return IDCANCEL;
    }
    list_.SetProp(9, 0);
    list_.SetProp(7, 0);
    LayOut();
    CenterWindowHigh(this);
    return RunModalDialog(*this);
}

void CAbnormalPieceListDlg::Collect() {
    const int threshold = kind_ == KIND_ABSOLUTE ? g_rules.g_absoluteThreshold : g_rules.g_consideredThreshold;
    rows_ = CollectViolationRows(threshold);
}

void CAbnormalPieceListDlg::SetKind(int kind) {
    // A click on the radio button already chosen sends clicked again; returning here keeps the
    // selection and avoids a needless collection.
    if (kind == kind_) return;
    kind_ = kind;
    (kind == KIND_ABSOLUTE ? redOnly_ : redAndYellow_)->setChecked(true);
    Collect();
    // The new set may be shorter, so a selection left from the old one could point past its end.
    list_.SetProp(9, 0);
    list_.SetProp(7, 0);
    LayOut();
}

void CAbnormalPieceListDlg::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    canvas_->setGeometry(0, 0, width(), height());
    LayOutListTable(list_, *canvas_, bar_, ViolationListColumnWidths(), ViolationListHeader(), int(rows_.size()),
                    {2 * c, kListTopLines * l, width() - 2 * c, height() - kListBottomLines * l});
    PlaceBottomButton(this, close_, 0, 2, 0);
    PlaceBottomButton(this, print_, 1, 2, 0);
    canvas_->Redraw();
}

void CAbnormalPieceListDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

void CAbnormalPieceListDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    // The cells are made from rows_ at every paint, so there is no second copy to keep in step.
    DrawListCells(list_, dc, ShownCells());
    dc.SelectFont(previous);
}

std::vector<std::vector<std::string>> CAbnormalPieceListDlg::ShownCells() const {
    std::vector<std::vector<std::string>> cells;
    for (const ViolationRow& row : rows_) cells.push_back(ViolationRowColumns(row.line));
    return cells;
}

// The reference points into the canvas, so it must not be kept beyond the dialog's life.
const QImage& CAbnormalPieceListDlg::Picture() const { return canvas_->BackingImage(); }

void CAbnormalPieceListDlg::OnLButtonDown(int x, int y) {
    if (list_.HitTest(x, y) >= 0) canvas_->Redraw();
}

void CAbnormalPieceListDlg::OnVScroll(int code, int position) {
    if (list_.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
}

void CAbnormalPieceListDlg::OnPrint() {
    // DoModal does not open on an empty list, but a switch to the absolute kind can still empty
    // it.
    if (rows_.empty()) {
        ShowAppMessage(kMsgNoViolations);
        return;
    }
    if (!ScreenOnPreparePrinting(this)) return;
    if (!ConfirmPrint("異常コマリスト")) return;
    // The printer is given the threshold instead of rows_, so it must be chosen exactly as in
    // Collect for the paper to match the screen.
    const int threshold = kind_ == KIND_ABSOLUTE ? g_rules.g_absoluteThreshold : g_rules.g_consideredThreshold;
    QtPrintJobHost host(this);
    if (BeginReport(1, -1, host) != 1) return;
    // Without a drawing context nothing is printed, but the report that was begun is still ended.
    if (IDrawContext* dc = ReportDC()) PrintAbnormalPieceList(*dc, threshold);
    static_cast<void>(EndReport());
}
