/*
 * Lets the user mark several teachers or rooms for one lesson piece and choose whether the
 * allocation covers the whole piece or one period. The kind given at construction decides which
 * list is shown, which names are drawn and which texts stand beside it. Clicks change marks kept
 * in the list table, and painting reads them back. Registering gathers the marks and the scope
 * into choice, has the model check them, and closes only when no problem is reported. The dialog
 * changes no timetable data itself; the caller acts on choice.
 */
#include "screens/creation/allocation_dialog.h"

#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/cell_contents.h"
#include "models/display/display_env.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/screen_canvas.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
// Pixels of the dialog: the list at the left, the information lines and the choice of scope at
// the right.
constexpr int kMargin = 12;
constexpr int kLabelWidth = 144;
constexpr int kLabelHeight = 18;
constexpr int kLabelStep = 24;
// The list's name column: the mark and eight bytes of the name.
constexpr int kNameBytes = 8;

// Buttons made here are never Enter's automatic choice in the dialog.
QPushButton* Button(QDialog* dialog, const char* text, int id) {
    auto* b = new QPushButton(QString::fromUtf8(text), dialog);
    b->setAutoDefault(false);
    SetDlgCtrlID(b, id);
    return b;
}

// The piece's subject and its current teachers or rooms, as its class cell names them.
std::string PieceTexts(int piece, int kind) {
    DisplayLayoutRec layout{};
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, layout);
    char subject[256] = {}, teacher[256] = {}, classText[256] = {}, room[256] = {};
    FormatPieceCellTexts(piece, layout, subject, teacher, classText, room, -1);
    return FitText(subject, kNameBytes) + " " + TrimmedText(kind == ALLOCATE_ROOMS ? room : teacher);
}
}  // namespace

CAllocationDlg::CAllocationDlg(QWidget* owner, int kind, int classRow, int day, int period, int piece)
    : QDialog(owner), classRow_(classRow), day_(day), period_(period), piece_(piece) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("割当"));
    choice.kind = kind;
    canvas_ = new DrawnCanvas(this);
    canvas_->SetBackground(g_drawing.g_btnFaceColor);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onLeftPress = [this](int x, int y) { OnListClick(x, y); };
    bar_ = new TableScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(bar_, kScrollBarId);
    bar_->onScroll = [this](int code, int position) {
        // The table answers 1 when the scroll calls for a new picture.
        if (list_.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
    };
    for (QLabel*& label : labels_) {
        label = new QLabel(this);
        label->setStyleSheet(QStringLiteral("color: black"));
    }
    wholePiece_ = new QRadioButton(QString::fromUtf8("指定ｸﾗｽの全ｺﾏを対象"), this);
    periodOnly_ = new QRadioButton(QString::fromUtf8("指定時限のｺﾏのみを対象"), this);
    SetDlgCtrlID(wholePiece_, kWholePiece);
    SetDlgCtrlID(periodOnly_, kPeriodOnly);
    register_ = Button(this, "登 録(&E)", kRegister);
    close_ = Button(this, "終 了(&X)", kClose);
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    // A refused registration has already written to choice, so after IDCANCEL its contents do not
    // count as an answer.
    connect(close_, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

CAllocationDlg::~CAllocationDlg() = default;

std::string CAllocationDlg::LabelText(int k) const {
    const auto& s = g_settings;
    switch (k) {
    case 0: {
        // Days are numbered through both weeks: with g_week1Days at 6, day 6 is in the first week
        // and day 7 in the second.
        const char* week = day_ <= s.g_week1Days ? "１週目" : "２週目";
        // The stored names are Shift-JIS while the literals here are UTF-8, so each name is
        // converted before joining; mixing the two would garble the label.
        return SjisToUtf8(TrimmedText(EntityName(SHEET_CLASSES, classRow_, false))) + week + " " +
               SjisToUtf8(DayName(day_)) + " " + SjisToUtf8(PeriodName(period_));
    }
    case 1: return SjisToUtf8(PieceTexts(piece_, choice.kind));
    case 2:
        return std::string(choice.kind == ALLOCATE_ROOMS ? "教室数 (" : "先生数 (") +
               std::to_string(RequiredAllocationCount(piece_)) + ")";
    default: return {};
    }
}

int CAllocationDlg::DoModal() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int listWidth = 18 * c;
    // With c = 8 the list is 144 wide, the right column starts at 12 + 144 + 24 = 180, and the
    // dialog is 180 + 144 + 48 = 372 wide.
    const int right = kMargin + listWidth + 2 * kMargin;
    const int width = right + kLabelWidth + 4 * kMargin;
    // The minimum takes effect with small fonts: 26 lines of 16 pixels are 416, so the height is
    // 420 and the button strip starts at 372.
    const int height = std::max(26 * l, 420);
    setFixedSize(width, height);
    const int buttonTop = height - 3 * l;
    // The canvas begins at the dialog's origin, so the scroll bar, a child of the dialog, shares
    // its coordinates with the table drawn on the canvas. Moving the canvas would separate the
    // two.
    canvas_->setGeometry(0, 0, right - kMargin, buttonTop);
    list_.SetListType(choice.kind == ALLOCATE_ROOMS ? PICK_LIST_ROOMS : PICK_LIST_TEACHERS);
    // The marks show the choice; no row stands out as selected.
    list_.SetProp(11, LIST_SELECT_NONE);
    list_.SetProp(22, 1);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        // The layout is done in the same font that Paint uses for the frame.
        const LOGFONTA previous = dc->SelectFont(g_frameFonts.g_displayFont);
        list_.SetProp(1, kMargin);
        list_.SetProp(2, kMargin);
        list_.Layout(*dc, {kMargin, kMargin, right - kMargin, buttonTop - kMargin}, bar_);
        dc->SelectFont(previous);
    }
    for (int k = 0; k < 3; ++k) {
        labels_[std::size_t(k)]->setText(QString::fromStdString(LabelText(k)));
        labels_[std::size_t(k)]->setGeometry(right, kMargin + k * kLabelStep, kLabelWidth + 3 * kMargin, kLabelHeight);
    }
    SetSmallFont(this, kWholePiece);
    SetSmallFont(this, kPeriodOnly);
    // The labels stand at 12, 36 and 60; leaving one step free puts the radio buttons at 108 and
    // 132.
    const int radioTop = kMargin + 4 * kLabelStep;
    wholePiece_->setGeometry(right, radioTop, kLabelWidth + 3 * kMargin, kLabelHeight + 4);
    periodOnly_->setGeometry(right, radioTop + kLabelStep, kLabelWidth + 3 * kMargin, kLabelHeight + 4);
    // Every period of the piece unless the user asks for the clicked one alone: 登 録 without a
    // choice never splits a lesson.
    wholePiece_->setChecked(true);
    PlaceBottomButton(this, close_, 0, 2, 0);
    PlaceBottomButton(this, register_, 1, 2, 0);
    CenterWindowHigh(this);
    canvas_->Redraw();
    return RunModalDialog(*this);
}

void CAllocationDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    // The frame is drawn in the display font and the names in the small one; each SelectFont
    // returns the font before it, so they are put back in reverse order.
    const LOGFONTA frameFont = dc.SelectFont(g_frameFonts.g_smallFont);
    const int kind = choice.kind == ALLOCATE_ROOMS ? SHEET_ROOMS : SHEET_TEACHERS;
    for (int row = 0; row < list_.rowCount; ++row) {
        if (!list_.IsRowVisible(row)) continue;
        // The mark takes two bytes and an unmarked row gets two spaces, so the names stay in line.
        // Table rows count from 0 and the stored teachers and rooms from 1, hence row + 1.
        const std::string text = (IsMarked(row) ? std::string("\x81\x9b") : std::string("  ")) +
                                 FitText(EntityName(kind, row + 1, false), kNameBytes);
        // A teacher busy at the period, or a full room, is drawn in red.
        if (IsAllocationRowBusy(choice.kind, row + 1, day_, period_))
            list_.DrawCellAlert(dc, 0, row, text, 0);
        else
            list_.DrawCell(dc, 0, row, text);
    }
    dc.SelectFont(frameFont);
    list_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}

bool CAllocationDlg::IsMarked(int row) const { return list_.GetRowMark(row) != 0; }

void CAllocationDlg::OnListClick(int x, int y) {
    const int row = list_.HitTest(x, y);
    if (row < 0) return;
    // A click flips only the row under it and leaves the others as they are, which is how several
    // rows come to be marked.
    list_.SetRowMark(row, IsMarked(row) ? 0 : 1);
    canvas_->Redraw();
}

// The canvas is redrawn after the point is worked out, so the picture matches the list as that
// call leaves it.
DrawPoint CAllocationDlg::RowPoint(int row) {
    const DrawPoint point = ListCellPoint(list_, bar_, row);
    canvas_->Redraw();
    return point;
}

void CAllocationDlg::OnRegister() {
    choice.scope = periodOnly_->isChecked() ? ALLOCATION_SCOPE_PERIOD : ALLOCATION_SCOPE_PIECE;
    // Emptied first because a refused attempt leaves its rows here and the user may try again.
    // Marks on rows 0 and 2 are stored as 1 and 3, in ascending order.
    choice.marked.clear();
    for (int row = 0; row < list_.rowCount; ++row)
        if (IsMarked(row)) choice.marked.push_back(row + 1);
    // An empty text means the choice is acceptable. Otherwise the reason is shown and the dialog
    // stays open with its marks, so the user can correct them.
    const std::string problem = AllocationChoiceProblem(piece_, choice);
    if (!problem.empty()) {
        ShowMessage(problem, LevelCaption(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    done(IDOK);
}

const QImage& CAllocationDlg::Picture() const { return canvas_->BackingImage(); }
