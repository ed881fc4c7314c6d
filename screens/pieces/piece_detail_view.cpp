/*
 * Shows the pieces of one teacher, class or room as a summary band above a list, and adds or
 * deletes them on command. The constructor only wires the controls; the entity arrives in
 * OnInitialUpdate from g_pieceScreens. After a change of data Refill has the model list the pieces
 * again and LayOut then sizes the table to the new line count, so the two run in that order. Paint
 * keeps no copy of the lines but asks the model for their cells. The flag full_ must be the same
 * for counting lines, for their texts and for finding the piece behind a line.
 */
#include "screens/pieces/piece_detail_view.h"

#include <algorithm>
#include <cstdio>

#include <QGroupBox>
#include <QRadioButton>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "models/pieces/add_lesson.h"
#include "models/pieces/entity_loads.h"
#include "models/pieces/piece_detail.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/pieces/add_lesson_dialog.h"
#include "screens/common/list_surface.h"
#include "screens/common/screen_switch.h"
#include "screens/pieces/piece_printing.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr int kScrollBarId = 418;
constexpr int kModeGroupId = 463;
// The detail screen of each list is its code plus six.
constexpr int kDetailOffset = 6;
// The summary band starts right of the mode box, in characters; its cells in characters.
constexpr int kSummaryLeft = 17;
constexpr int kCaptionChars = 9;
constexpr int kValueChars = 7;
constexpr int kNameChars = 11;

// Pads to at least four columns with a blank on each side, so 12 becomes "   12 ". The widest int
// takes 11 characters, which with the two blanks and the terminator still fits the 16 bytes.
std::string Value(int value) {
    char text[16];
    std::snprintf(text, sizeof text, " %4d ", value);
    return text;
}
// Two weekly counts are packed into one int, the first week in the low byte and the second in the
// next. 0x0503 therefore gives 3 for week one and 5 for week two.
int Week1(int value) { return value & 0xFF; }
int Week2(int value) { return (value >> 8) & 0xFF; }
}  // namespace

CScr240v::CScr240v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    bar_ = AttachListTable(this, *canvas_, list_, kScrollBarId);
    auto* group = new QGroupBox(QString::fromUtf8("モード設定"), this);
    SetDlgCtrlID(group, kModeGroupId);
    brief_ = new QRadioButton(QString::fromUtf8("簡易表示"), group);
    fullButton_ = new QRadioButton(QString::fromUtf8("詳細表示"), group);
    SetDlgCtrlID(brief_, kBriefId);
    SetDlgCtrlID(fullButton_, kFullId);
    brief_->setChecked(true);
    // QRadioButton emits clicked for the user's clicks but not for setChecked, so SetFullListing
    // can set both buttons without being called again from here.
    connect(brief_, &QRadioButton::clicked, this, [this] { SetFullListing(false); });
    connect(fullButton_, &QRadioButton::clicked, this, [this] { SetFullListing(true); });
    modeFrame_.SetAttr(CLabelBox::kTransparent, 1);
    AddCommands();
}

CScr240v::~CScr240v() = default;

const char* CScr240v::Title() const { return PieceDetailTitle(Screen()); }

void CScr240v::OnInitialUpdate() {
    // Copied once at opening; a later change of the global selection does not move this screen to
    // another entity.
    entity_ = g_pieceScreens.g_selEntity;
    // The room screen has a window title of its own, while its message boxes still use Title().
    Frame().Window().setWindowTitle(QString::fromUtf8(Screen() == SCREEN_ROOM_LESSON_DETAIL ? "教室別コマ一覧（詳細）" : Title()));
    // Agrees with the brief button, which the constructor checked.
    full_ = false;
    list_.SetProp(11, LIST_SELECT_ROW);
    Refill();
    // LayOut measures the list against the canvas, so the canvas must have its size first.
    canvas_->setGeometry(rect());
    LayOut();
}

void CScr240v::OnTablesChanged() {
    // Comes before the refill, so that whatever the summary takes from the loads is already up to
    // date.
    RecountEntityLoads();
    Refill();
    LayOut();
}

void CScr240v::Refill() {
    FillPieceDetailList(Screen(), entity_);
    BuildSummary();
}

// Lays out a name row and below it one row of counts per week, as boxes with fixed pixel
// positions. It starts from an empty vector each time, so it can be called again after a change of
// data, font or size.
void CScr240v::BuildSummary() {
    const PieceDetailSummary s = PieceDetailSummaryOf(Screen(), entity_);
    const bool variable = g_settings.g_timetableMode == TT_MODE_VARIABLE;
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int rowHeight = l + l / 2;
    summary_.clear();
    // Adds one box and returns the x where the next one starts. The right edge is one pixel less
    // than that: with 8-pixel characters a 9-character caption at 136 covers 136 to 207 and
    // returns 208, so neighbours touch without overlapping.
    auto cell = [&](const std::string& text, int x, int y, int chars, bool caption) {
        CLabelBox box;
        box.SetRect(x, y, x + chars * c - 1, y + rowHeight - 1);
        box.SetText(text);
        box.SetAttr(CLabelBox::kStyle3d, caption ? 0 : 1);
        if (!caption) box.SetColor(CLabelBox::kTextColor, RGB(0, 0, 255));
        summary_.push_back(box);
        return x + chars * c;
    };
    // The mode box placed in LayOut ends at character 15, which leaves two characters free before
    // the band.
    int x = kSummaryLeft * c, y = l;
    const char* nameCaption = Screen() == SCREEN_TEACHER_LESSON_DETAIL ? "先生名"
                              : Screen() == SCREEN_CLASS_LESSON_DETAIL ? "ｸﾗｽ 名"
                                                                       : "教室名";
    x = cell(Utf8ToSjis(nameCaption), x, y, kCaptionChars, true);
    x = cell(s.name, x, y, kNameChars, false);
    // A teacher's limit is one plain number and stands beside the name. For classes and rooms the
    // limit is packed by week and is shown in the week rows instead.
    if (Screen() == SCREEN_TEACHER_LESSON_DETAIL) {
        x = cell(Utf8ToSjis("持ちｺﾏ数"), x, y, kCaptionChars, true);
        cell(Value(s.limit), x, y, kValueChars, false);
    }
    const int weeks = variable ? 2 : 1;
    for (int week = 0; week < weeks; ++week) {
        // With a line height of 16 the name row starts at 16 and the week rows at 44 and 72. The
        // second week ends just before 96, above the list, which starts at seven lines, 112.
        y += rowHeight + l / 4;
        x = kSummaryLeft * c;
        if (variable) x = cell(Utf8ToSjis(week == 0 ? "１週目" : "２週目"), x, y, kCaptionChars, true);
        // Outside the variable timetable mode the loop runs for week 0 alone, so only the low byte
        // is shown.
        auto pick = [week](int value) { return week == 0 ? Week1(value) : Week2(value); };
        if (Screen() != SCREEN_TEACHER_LESSON_DETAIL) {
            x = cell(Utf8ToSjis(Screen() == SCREEN_CLASS_LESSON_DETAIL ? "基準ｺﾏ数" : "可能ｺﾏ数"), x, y, kCaptionChars, true);
            x = cell(Value(pick(s.limit)), x, y, kValueChars, false);
        }
        x = cell(Utf8ToSjis("総ｺﾏ数"), x, y, kCaptionChars, true);
        x = cell(Value(pick(s.total)), x, y, kValueChars, false);
        x = cell(Utf8ToSjis("普通"), x, y, 5, true);
        // The totals are not packed but lie in the order ordinary week one, special week one,
        // ordinary week two, special week two. Week one reads elements 0 and 1, week two 2 and 3.
        x = cell(Value(s.totals[std::size_t(week == 0 ? 0 : 2)]), x, y, kValueChars, false);
        x = cell(Utf8ToSjis("特別"), x, y, 5, true);
        cell(Value(s.totals[std::size_t(week == 0 ? 1 : 3)]), x, y, kValueChars, false);
    }
}

// Recomputes positions from the current font and canvas size, then redraws. It also passes on the
// number of lines, so it has to run whenever that number may have changed.
void CScr240v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    if (QWidget* group = GetDlgItem(this, kModeGroupId)) {
        for (int id : {kModeGroupId, kBriefId, kFullId}) SetDisplayFont(this, id);
        group->setGeometry(2 * c, l / 2, 13 * c, 5 * l);
        // The buttons are children of the group box, so these coordinates count from its corner
        // and not from the screen's.
        brief_->setGeometry(c, 3 * l / 2, 11 * c, l + 4);
        fullButton_->setGeometry(c, 3 * l, 11 * c, l + 4);
    }
    // The boxes hold pixels worked out from the font sizes, so they are rebuilt together with the
    // rest of the layout.
    BuildSummary();
    LayOutListTable(list_, *canvas_, bar_, PieceDetailWidths(), Utf8ToSjis(PieceDetailHeader()),
                    PieceDetailLineCount(full_), {2 * c, 7 * l, canvas_->width() - 2 * c, canvas_->height() - l});
    canvas_->Redraw();
}

// The background is filled first because it covers the whole canvas. The previous font is selected
// again at the end, leaving the context as the caller had it.
void CScr240v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    for (CLabelBox& box : summary_) box.Draw(dc);
    list_.DrawFrame(dc);
    DrawListCells(list_, dc, ShownLines());
    dc.SelectFont(previous);
}

// Builds the cells afresh at each call, for the lines scrolled out of view too. Lines count from
// 0.
std::vector<std::vector<std::string>> CScr240v::ShownLines() const {
    std::vector<std::vector<std::string>> lines;
    const int count = PieceDetailLineCount(full_);
    for (int line = 0; line < count; ++line) lines.push_back(PieceDetailCells(Screen(), entity_, line, full_));
    return lines;
}

std::vector<std::string> CScr240v::SummaryTexts() const {
    std::vector<std::string> texts;
    for (const CLabelBox& box : summary_) texts.push_back(box.GetText());
    return texts;
}

void CScr240v::SetFullListing(bool full) {
    full_ = full;
    // Needed for calls that do not come from a click, so that the buttons agree with full_.
    brief_->setChecked(!full);
    fullButton_->setChecked(full);
    list_.SetProp(7, 0);
    LayOut();
}

// Takes a point inside the line's cell and runs the table's hit test on it, instead of setting the
// row directly. A negative result means no row was hit, and nothing is redrawn.
void CScr240v::SelectLine(int line) {
    const DrawPoint p = ListCellPoint(list_, bar_, line);
    if (list_.HitTest(p.x, p.y) >= 0) canvas_->Redraw();
}

void CScr240v::OnPiecesAdded() {
    Refill();
    LayOut();
}

void CScr240v::AddPieces(bool special) {
    const int mode = AddLessonModeOf(Screen(), special);
    // Checked before the dialog is built: with no subject to offer, the user gets a message and
    // the dialog does not open.
    if (CountAddLessonRows(mode, entity_) == 0) {
        ShowMessage("科目がありません。", Title(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    CAddLessonDlg dialog(this, mode, Screen(), entity_);
    // Called while the dialog is still open, so the list behind it follows each registration and
    // not just the closing.
    dialog.onPiecesAdded = [this](int) { OnPiecesAdded(); };
    dialog.DoModal();
}

void CScr240v::DeleteSelected() {
    if (ShowMessage("削除してもよろしいですか。", Title(), MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES) return;
    // A row of the table is a line, not a piece, and which piece it belongs to depends on the
    // listing. Zero or less means no piece, and then nothing is deleted.
    const int piece = PieceOfDetailLine(list_.selectedRow, full_);
    if (piece > 0) (void)DeleteDetailPiece(piece);
    Refill();
    LayOut();
}

void CScr240v::DeleteAll() {
    if (ShowMessage("全てのﾃﾞｰﾀを削除してもよろしいですか。", Title(), MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    (void)DeleteAllDetailPieces(Screen());
    Refill();
    list_.SetProp(7, 0);
    LayOut();
}

void CScr240v::AddCommands() {
    // The entity is passed as a function because the constructor calls this while entity_ is still
    // 0. A copied 0 would make the print commands take the whole list instead of this entity.
    AddPieceListPrintCommands(commands_, this, Screen(), [this] { return entity_; });
    // Pieces are added on the teachers' and classes' detail screens, not on the rooms'.
    const auto canAdd = [this](int) { return CommandUiState{Screen() != SCREEN_ROOM_LESSON_DETAIL}; };
    commands_.Add({CMD_ADD_LESSON, CMD_ADD_SPECIAL_SUBJECT}, [this](int id) { AddPieces(id == CMD_ADD_SPECIAL_SUBJECT); }, canAdd);
    // Both delete commands share this test, which takes the selected line and the listing into
    // account.
    const auto canDelete = [this](int) { return CommandUiState{PieceDetailDeleteEnabled(Screen(), list_.selectedRow, full_)}; };
    commands_.Add({CMD_DELETE_RECORD, CMD_DELETE_ALL},
                  [this](int id) { id == CMD_DELETE_RECORD ? DeleteSelected() : DeleteAll(); }, canDelete);
}

// By the screen numbers, teacher detail 308 leads back to list 302 and room detail 310 to 304.
void CScr240v::OnScreenDestroy() {
    // The list comes back once this screen is gone, counting the loads again.
    ReopenAfterClose(Frame(), Screen() - kDetailOffset);
}

namespace {
// A single factory serves the three screens; the view tells them apart at run time through
// Screen().
const ScreenViewRegistration kPieceDetails{
    {SCREEN_TEACHER_LESSON_DETAIL, SCREEN_CLASS_LESSON_DETAIL, SCREEN_ROOM_LESSON_DETAIL},
    [](IScreenFrame& frame) -> QWidget* { return new CScr240v(frame); }};
}  // namespace
