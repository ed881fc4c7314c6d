/*
 * Keeps the user's list of ordered subject-pair rules: the screen draws the rules held in the
 * store, and a modal subject list feeds the rows picked to a SubjectPairPicker. After a pick that
 * changed the rules the dialog calls back and the screen behind it is laid out again while the
 * dialog stays open. Both windows draw on a canvas, turn mouse points into rows with the list's
 * HitTest and keep the selection twice, in selected_ and in list property 11, so the two must
 * change together. Rows count from 0, rules from 1.
 */
#include "screens/creation/inter_subject_view.h"

#include <memory>

#include <QPushButton>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/tables.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/screen_canvas.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr char kCaption[] = "科目間条件設定";
// The dialog's size in characters and lines.
constexpr int kPairDialogChars = 32;
constexpr int kPairDialogLines = 22;
}  // namespace

// ---- 科目一覧 ----

CSubjectPairDlg::CSubjectPairDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("科目一覧"));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    setFixedSize(kPairDialogChars * c, kPairDialogLines * l);
    canvas_ = new CScreenCanvas(this);
    canvas_->setGeometry(0, 0, width(), height());
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onPress = [this](int x, int y) { OnLButtonDown(x, y); };
    canvas_->onDoubleClick = [this](int x, int y) { OnLButtonDblClk(x, y); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, kScrollBar);
    // The rows are drawn by hand, so a scroll becomes visible only through this redraw; a result
    // other than 1 leaves the picture as it is.
    bar_->onScroll = [this](int code, int position) {
        if (list_.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
    };
    auto* cancel = new QPushButton(QStringLiteral("取 消(&C)"), this);
    SetDlgCtrlID(cancel, kCancelButton);
    auto* enter = new QPushButton(QStringLiteral("登 録(&E)"), this);
    SetDlgCtrlID(enter, kRegisterButton);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton* b : {cancel, enter}) b->setAutoDefault(false);
    PlaceBottomButton(this, cancel, 0, 2, 1);
    PlaceBottomButton(this, enter, 1, 2, 1);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(enter, &QPushButton::clicked, this, [this] { OnRegister(); });
}

CSubjectPairDlg::~CSubjectPairDlg() = default;

int CSubjectPairDlg::DoModal() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    list_.SetListType(PICK_LIST_SUBJECT_NAMES);
    list_.SetProp(1, l);
    list_.SetProp(2, 2 * c);
    // No subject is selected until the user clicks one.
    list_.SetProp(11, LIST_SELECT_NONE);
    selected_ = -1;
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        list_.Layout(*dc, {2 * c, l, width() - 2 * c, height() - l}, bar_);
    }
    canvas_->Redraw();
    CenterWindowHigh(this);
    return RunModalDialog(*this);
}

void CSubjectPairDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    list_.DrawRows(dc);
    list_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}

void CSubjectPairDlg::OnLButtonDown(int x, int y) {
    const int row = list_.HitTest(x, y);
    // A press beside the rows keeps the earlier selection.
    if (row < 0) return;
    selected_ = row;
    list_.SetProp(11, LIST_SELECT_ROW);
    canvas_->Redraw();
}

void CSubjectPairDlg::OnLButtonDblClk(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row < 0) return;
    selected_ = row;
    list_.SetProp(11, LIST_SELECT_ROW);
    // Picks at once, without 登 録. The selection is set before, so the redraw at the end of Pick
    // already shows it.
    Pick(row);
}

void CSubjectPairDlg::OnRegister() {
    // Without a subject chosen 登 録 does nothing: no rule may be touched.
    if (selected_ < 0) return;
    Pick(selected_);
}

// Hands the row to the picker, which decides whether it is A or B, and acts on its answer: a
// refused A is told to the user, an accepted A or B is reported through onPicked, and any other
// result only redraws.
void CSubjectPairDlg::Pick(int row) {
    const SubjectPairPicker::Result result = picker_.Pick(row);
    if (result == SubjectPairPicker::FIRST_REFUSED)
        ShowMessage("科目間条件はこれ以上登録できません。", kCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    // onPicked is tested because calling an empty std::function throws.
    if ((result == SubjectPairPicker::PICKED_FIRST || result == SubjectPairPicker::PICKED_SECOND) && onPicked)
        onPicked();
    canvas_->Redraw();
    canvas_->setFocus();
}

void CSubjectPairDlg::ClickRow(int row) {
    const DrawPoint p = ListCellPoint(list_, bar_, row);
    OnLButtonDown(p.x, p.y);
}

void CSubjectPairDlg::DoubleClickRow(int row) {
    const DrawPoint p = ListCellPoint(list_, bar_, row);
    // The press goes first because Qt, too, delivers a press before the double click.
    OnLButtonDown(p.x, p.y);
    OnLButtonDblClk(p.x, p.y);
}

// ---- 科目間条件設定 ----

CScr3A0v::CScr3A0v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    canvas_->onPress = [this](int x, int y) { OnLButtonDown(x, y); };
    canvas_->onDoubleClick = [this](int x, int y) { OnLButtonDblClk(x, y); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, 418);
    bar_->onScroll = [this](int code, int position) {
        if (list_.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
    };
    AddCommands();
}

CScr3A0v::~CScr3A0v() = default;

void CScr3A0v::OnInitialUpdate() {
    list_.SetProp(11, LIST_SELECT_NONE);
    selected_ = -1;
    // The canvas takes its size before LayOut, which computes the table's rectangle from the
    // canvas's width and height.
    canvas_->setGeometry(rect());
    LayOut();
}

void CScr3A0v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    LayOutListTable(list_, *canvas_, bar_, InterSubjectRuleColumnWidths(), InterSubjectRuleHeader(),
                    g_store.g_interSubjectRuleCount, {2 * c, l, canvas_->width() - 2 * c, canvas_->height() - l});
    // Drops a selection whose row no longer exists. With three rules and row 2 selected, a count
    // fallen to 2 gives 2 >= 2 and the selection goes; a lower row stays selected by its number,
    // whichever rule now stands there.
    if (selected_ >= g_store.g_interSubjectRuleCount) {
        selected_ = -1;
        list_.SetProp(11, LIST_SELECT_NONE);
    }
    canvas_->Redraw();
}

void CScr3A0v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    DrawListCells(list_, dc, ShownRows());
    dc.SelectFont(previous);
}

// Built from the store at each call, and Paint calls it each time, so no copy of the rules can go
// stale here.
std::vector<std::vector<std::string>> CScr3A0v::ShownRows() const {
    std::vector<std::vector<std::string>> rows;
    for (int n = 1; n <= g_store.g_interSubjectRuleCount; ++n) rows.push_back(InterSubjectRuleCells(n));
    return rows;
}

DrawPoint CScr3A0v::CellPoint(int row, int column) { return ListCellPoint(list_, bar_, row, column); }

void CScr3A0v::AddCommands() {
    commands_.Add(CMD_NEW_RECORD, [this] { OnNew(); });
    // 削除 is enabled by the number of rules, not by the selection; OnDelete itself returns when no
    // row is selected.
    commands_.Add(CMD_DELETE_RECORD, [this] { OnDelete(); }, [] { return CommandUiState{g_store.g_interSubjectRuleCount > 0}; });
}

// Whichever button ended the dialog, Finish runs after it. The callback captures this screen,
// which is sound because the dialog is a local that ends before the method does.
void CScr3A0v::OnNew() {
    CSubjectPairDlg dialog(this);
    dialog.onPicked = [this] { LayOut(); };
    dialog.DoModal();
    // A rule left with subject A only goes.
    dialog.Picker().Finish();
    // Finish may have shortened the list, so it is laid out once more after the last pick.
    LayOut();
}

void CScr3A0v::OnDelete() {
    if (selected_ < 0 || selected_ >= g_store.g_interSubjectRuleCount) return;
    canvas_->Redraw();
    if (ShowMessage("削除してよろしいですか", kCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES)
        (void)RemoveInterSubjectRule(selected_ + 1);  // the selected rule exists (checked above)
    LayOut();
}

void CScr3A0v::OnLButtonDown(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row < 0) return;
    selected_ = row;
    list_.SetProp(11, LIST_SELECT_ROW);
    canvas_->Redraw();
}

void CScr3A0v::OnLButtonDblClk(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row < 0) return;
    selected_ = row;
    list_.SetProp(11, LIST_SELECT_ROW);
    // The level changes only when list property 8, read after HitTest, equals the level column; a
    // double click in another column just selects the row. Row 0 is rule 1.
    if (list_.GetProp(8) == kInterSubjectLevelColumn) CycleInterSubjectRuleLevel(row + 1);
    canvas_->Redraw();
}

namespace {
// Pairs the screen's number with a function that makes the view for a given frame; no view is
// built until that function runs.
const ScreenViewRegistration kInterSubjectScreen{
    SCREEN_SUBJECT_CONDITIONS, [](IScreenFrame& frame) -> QWidget* { return new CScr3A0v(frame); }};
}  // namespace
