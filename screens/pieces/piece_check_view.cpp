/*
 * Runs the piece checks, shows a normal or abnormal status beside them and opens a modal dialog
 * with the details of the one asked for. The screen's RunChecks stores the results through
 * SetStatus, and LayOut then places the controls and redraws. Each dialog builds its controls in
 * the constructor, while DoModal calls InitDialog for sizes and contents before the modal loop
 * starts. The check numbers 0 to 4 index the labels, buttons and status boxes alike and select the
 * case in Show.
 */
#include "screens/pieces/piece_check_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/display/display_env.h"
#include "models/display/entity_grid.h"
#include "models/pieces/piece_check.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/list_surface.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/drawn_canvas.h"
#include "ui/layout.h"

namespace {
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
// These two are positions in kLabels, so reordering the labels means changing them and the cases
// in Show as well.
constexpr int kStudentCheck = 4;
constexpr int kClassDayCheck = 3;
constexpr int kDialogChars = 64;
constexpr int kDialogLines = 24;

constexpr std::array<const char*, 5> kLabels = {"コマ整合性チェック", "先生別授業可能時間数チェック",
                                                 "曜日・時限別授業可能先生数チェック",
                                                 "クラス・曜日別授業可能先生数チェック", "生徒・科目選択状況チェック"};

// The buffer takes 15 characters and a terminator; snprintf cuts off anything longer. With "%3d "
// the value 7 becomes two blanks, the digit and a blank, which fills a column four characters
// wide.
std::string Number(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::vector<CCheckListDlg::Row> ConsistencyRows() {
    std::vector<CCheckListDlg::Row> rows;
    for (const AbnormalPieceRow& r : AbnormalPieceRows())
        rows.push_back({std::vector<std::string>(r.cells.begin(), r.cells.end()), std::vector<bool>(r.red.begin(), r.red.end())});
    return rows;
}

// The one isShort flag is copied to all three cells, so a teacher with too few free slots gets a
// wholly red row.
std::vector<CCheckListDlg::Row> TeacherRows() {
    std::vector<CCheckListDlg::Row> rows;
    for (const TeacherHoursRow& r : TeacherHoursRows())
        rows.push_back({{r.name, Number("%3d ", r.freeSlots), Number("%3d ", r.remaining)},
                        std::vector<bool>(3, r.isShort)});
    return rows;
}

// Position c indexes both the counts and g_store.g_classes, so the counts must follow the order of
// the class table. The red flags stay empty, which Paint takes as a wholly blue row.
std::vector<CCheckListDlg::Row> ClassDayRows(const ClassDayCounts& counts) {
    std::vector<CCheckListDlg::Row> rows;
    for (std::size_t c = 0; c < counts.counts.size(); ++c) {
        CCheckListDlg::Row row;
        std::array<char, 20> name{};
        LookupCodeName(g_store.g_classes[c].code, name);
        row.cells.push_back(std::string(" ").append(FitField(FieldHead(name.data(), 10, 8), 8, 8)));
        for (int n : counts.counts[c]) row.cells.push_back(Number("%3d ", n));
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

// ---- The lists ----

CCheckListDlg::CCheckListDlg(int id, const char* caption, const std::string& header, const std::vector<int>& widths,
                             QWidget* parent)
    : QDialog(parent), header_(Utf8ToSjis(header)), widths_(widths) {
    SetDlgCtrlID(this, id);
    setWindowTitle(QString::fromUtf8(caption));
    canvas_ = new CScreenCanvas(this);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    bar_ = AttachListTable(this, *canvas_, list_, kScrollBarId);
    close_ = MakeDialogButton(this, "終 了(&X)", kCloseId);
    delete_ = MakeDialogButton(this, "削 除(&D)", kDeleteId);
    connect(close_, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(delete_, &QPushButton::clicked, this, [this] { OnDelete(); });
}

CCheckListDlg::~CCheckListDlg() = default;

// The owner must set rows and onDelete before this call: InitDialog reads both, to fill the list
// and to decide whether the delete button is shown.
int CCheckListDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CCheckListDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    // Every column counts its width plus one, on top of ten characters for the surroundings.
    // Widths 10, 4 and 4 give 10 + 11 + 5 + 5 = 31, so the minimum of 32 applies.
    int chars = 10;
    for (int w : widths_) chars += w + 1;
    setFixedSize(std::max(chars, kDialogChars / 2) * c, kDialogLines * l);
    canvas_->setGeometry(0, 0, width(), height());
    list_.SetProp(11, LIST_SELECT_ROW);
    Fill();
    // With a delete action the two buttons share the bottom row; otherwise the close button is
    // placed as the only one.
    if (onDelete) {
        PlaceBottomButton(this, close_, 0, 2, 0);
        PlaceBottomButton(this, delete_, 1, 2, 0);
    } else {
        delete_->hide();
        PlaceBottomButton(this, close_, 0, 1, 0);
    }
    CenterWindowHigh(this);
}

// Serves both the first filling and the one after a deletion, so the table is laid out again for
// the new row count. Without a rows function the list is empty. The list ends three text lines
// above the bottom edge, which leaves room for the buttons.
void CCheckListDlg::Fill() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    shown_ = rows ? rows() : std::vector<Row>{};
    list_.SetProp(7, 0);
    LayOutListTable(list_, *canvas_, bar_, widths_, header_, int(shown_.size()), {2 * c, l, width() - 2 * c, height() - 3 * l});
    canvas_->Redraw();
}

void CCheckListDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    list_.DrawFrame(dc);
    const COLORREF normal = list_.colors[LIST_COLOR_TEXT];
    for (int r = 0; r < int(shown_.size()); ++r) {
        // Rows scrolled out of view are skipped; r stays the index in the whole list, which is
        // what the table's drawing calls take.
        if (!list_.IsRowVisible(r)) continue;
        const Row& row = shown_[std::size_t(r)];
        for (int column = 0; column < int(row.cells.size()); ++column) {
            // The flags may be fewer than the cells: a cell without a flag is blue.
            const bool red = column < int(row.red.size()) && row.red[std::size_t(column)];
            if (red) {
                list_.DrawCellAlert(dc, column, r, row.cells[std::size_t(column)], 0);
            } else {
                list_.colors[LIST_COLOR_TEXT] = kBlue;
                list_.DrawCell(dc, column, r, row.cells[std::size_t(column)]);
            }
        }
    }
    // Blue was set in the table's own colours, so the normal text colour is put back before
    // anything else uses the table.
    list_.colors[LIST_COLOR_TEXT] = normal;
    list_.ClearEmptyRows(dc);
    dc.SelectFont(previous);
}

void CCheckListDlg::OnDelete() {
    // The rows are fetched again only when the action reports a deletion; otherwise the list and
    // its scroll position stay as they are.
    if (onDelete && onDelete()) Fill();
}

const QImage& CCheckListDlg::Picture() const { return canvas_->BackingImage(); }

// ---- The slot grid (195) ----

namespace {
// The grid's cells are six characters wide and two lines high; seven days at most are in view.
constexpr int kSlotCellChars = 6;
constexpr int kSlotCellLines = 2;
constexpr int kSlotDaysInView = 7;

// Carries the fractional character and line sizes, unlike the whole-pixel ones used for the lists.
// The context is the one of the current paint, so the result must not be kept beyond it.
DisplayEnv SlotGridEnv(IDrawContext* dc) {
    DisplayEnv env;
    env.dc = dc;
    env.charW = g_frameFonts.g_charWidthF;
    env.lineH = g_frameFonts.g_lineHeightF;
    return env;
}
}  // namespace

CSlotTeacherCheckDlg::CSlotTeacherCheckDlg(const SlotCounts& counts, QWidget* parent) : QDialog(parent), counts_(counts) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("曜日・時限別授業可能先生数チェック"));
    canvas_ = new CScreenCanvas(this);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    days_ = new QScrollBar(Qt::Horizontal, this);
    SetDlgCtrlID(days_, kDayBarId);
    connect(days_, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(value); });
    auto* explanation = new QLabel(QString::fromUtf8("（授業可能先生数）／（授業のあるクラス数）"), this);
    SetDlgCtrlID(explanation, kExplanationId);
    close_ = MakeDialogButton(this, "終 了(&X)", kCloseId);
    connect(close_, &QPushButton::clicked, this, [this] { done(IDOK); });
    // The preset comes first because the lines below replace some of its fields; ml, used in the
    // width sums, is not set here and keeps the preset's value.
    InitGridLayoutPreset(LAYOUT_ONE_TEACHER, layout_);
    layout_.mm = kSlotCellChars;
    layout_.ksu = kSlotCellLines;
    // A cycle of 10 days shows 7 columns, one of 5 days shows 5.
    layout_.xx = std::min(counts_.days, kSlotDaysInView);
    layout_.yy = counts_.periods;
    layout_.sx = 0;
    layout_.sy = 0;
}

CSlotTeacherCheckDlg::~CSlotTeacherCheckDlg() = default;

int CSlotTeacherCheckDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CSlotTeacherCheckDlg::InitDialog() {
    const float c = g_frameFonts.g_charWidthF, l = g_frameFonts.g_lineHeightF;
    // The sums here must agree with the cell positions in Paint, or columns and rows would run
    // past the space reserved for them. Six periods of two lines plus two more give 14 lines, each
    // one pixel higher than the text line.
    const int gridWidth = Px((layout_.xx * (layout_.mm + layout_.ml) + 2 * layout_.ml + 6) * c);
    const int gridHeight = Px((layout_.yy * layout_.ksu + 2) * (l + 1));
    const int width = std::max(gridWidth + Px(4 * c), Px(46 * c));
    const int height = gridHeight + Px(8 * l);
    setFixedSize(width, height);
    canvas_->setGeometry(0, 0, width, height);
    SetDisplayFont(this, kExplanationId);
    if (QWidget* explanation = GetDlgItem(this, kExplanationId)) explanation->setGeometry(Px(2 * c), Px(l / 2), width, Px(1.5f * l));
    days_->setGeometry(Px(2 * c), Px(2.5f * l) + gridHeight, gridWidth, Px(l));
    // The range ends where the last day reaches the last column: 10 days with 7 shown give offsets
    // 0 to 3. When all days fit, the range is only 0 and the bar is hidden.
    days_->setRange(0, std::max(counts_.days - layout_.xx, 0));
    days_->setPageStep(std::max(layout_.xx, 1));
    days_->setSingleStep(1);
    days_->setVisible(counts_.days > layout_.xx);
    PlaceBottomButton(this, close_, 0, 1, 0);
    CenterWindowHigh(this);
    canvas_->Redraw();
}

void CSlotTeacherCheckDlg::ScrollTo(int offset) {
    const int first = std::clamp(offset, 0, std::max(counts_.days - layout_.xx, 0));
    if (first == layout_.sx) return;
    // The offset is stored before the bar is moved. Setting the bar's value calls this method
    // again, and that inner call then finds the offset unchanged and returns.
    layout_.sx = first;
    if (days_->value() != first) days_->setValue(first);
    canvas_->Redraw();
}

std::string CSlotTeacherCheckDlg::CellText(int day, int period, int line) const {
    if (line == 0) return Number("%3d ", counts_.Teachers(day, period));
    return std::string("/").append(Number("%3d", counts_.Classes(day, period)));
}

// Equal numbers are enough: 3 teachers for 3 classes stay blue, 2 for 3 turn red.
bool CSlotTeacherCheckDlg::CellShort(int day, int period) const {
    return counts_.Teachers(day, period) < counts_.Classes(day, period);
}

void CSlotTeacherCheckDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const DisplayEnv env = SlotGridEnv(&dc);
    const float c = env.charW, rh = env.Pitch();
    const int top = Px(2 * g_frameFonts.g_lineHeightF), left = Px(2 * c);
    DrawEntityGridHeaders(env, layout_, top, left, 0);
    for (int j = 1; j <= layout_.xx; ++j) {
        // Days and periods count from 1 while sx is a 0-based offset, so with sx = 3 the first
        // column shows day 4.
        const int day = layout_.sx + j;
        const int x = left + Px(((j - 1) * (layout_.mm + layout_.ml) + 2 * layout_.ml + 4) * c);
        for (int period = 1; period <= layout_.yy; ++period) {
            // One line pitch is left for the headings: period 1 starts one pitch below the top and
            // period 2, with two lines per cell, three pitches below.
            const int y = top + Px(rh * ((period - 1) * layout_.ksu + 1));
            dc.SetTextColor(CellShort(day, period) ? kRed : kBlue);
            for (int line = 0; line < kSlotCellLines; ++line) {
                const std::string text = CellText(day, period, line);
                dc.TextOut(x + Px(c / 2), y + Px(rh * line) + 1, text);
            }
        }
    }
    dc.SelectFont(previous);
}

const QImage& CSlotTeacherCheckDlg::Picture() const { return canvas_->BackingImage(); }

// ---- The students whose electives conflict (206) ----

namespace {
// The dialog's size in pixels, widened where the display font needs more for the list's columns.
constexpr int kStudentDialogWidth = 560;
constexpr int kStudentDialogHeight = 360;
}  // namespace

// The pane is given table_ while it is being constructed, so table_ has to stay declared before
// pane_ in the class.
CStudentSelectionCheckDlg::CStudentSelectionCheckDlg(QWidget* parent)
    : QDialog(parent), pane_(this, table_, kScrollBarId, g_frameFonts.g_displayFont) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8("生徒選択状況チェック"));
    close_ = MakeDialogButton(this, "終 了(&X)", kCloseId);
    connect(close_, &QPushButton::clicked, this, [this] { done(IDOK); });
    table_.SetKind(MASTER_LIST_STUDENTS_FAILING_ELECTIVES);
    pane_.drawRows = [this](IDrawContext& dc) { table_.DrawRows(dc); };
}

CStudentSelectionCheckDlg::~CStudentSelectionCheckDlg() = default;

int CStudentSelectionCheckDlg::DoModal() {
    InitDialog();
    return RunModalDialog(*this);
}

void CStudentSelectionCheckDlg::InitDialog() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    int columnChars = 0;
    const int kind = MASTER_LIST_STUDENTS;
    for (int i = 0; i < table_.columnCounts[kind]; ++i)
        columnChars += MasterColumnWidth(table_.columnKinds[kind][std::size_t(i)], kind) + 1;
    // Two characters and the scroll bar are added to the columns, then two more characters for the
    // margins. With 60 column characters of 8 pixels and a 17 pixel bar that is 496 + 17 + 16 =
    // 529, so the dialog keeps its 560.
    const int needed = (columnChars + 2) * c + VScrollBarWidth() + 2 * c;
    setFixedSize(std::max(kStudentDialogWidth, needed), kStudentDialogHeight);
    const int listHeight = height() - 3 * l;
    pane_.Canvas()->setGeometry(0, 0, width(), listHeight);
    table_.SetProp(1, l);
    table_.SetProp(2, c);
    table_.SetProp(11, LIST_SELECT_CELL);
    {
        // The context is needed only while the table is set up; the block releases it before the
        // pane is redrawn.
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*pane_.Canvas());
        // The rows that fit below the list's top, so that the last one shows whole at the end.
        table_.Setup(*dc, {c, l, width() - c, listHeight}, pane_.Bar());
    }
    // Nothing is chosen here: no row is drawn as the selected one.
    table_.selectedRow = -1;
    PlaceBottomButton(this, close_, 0, 1, 0);
    CenterWindowHigh(this);
    pane_.Redraw();
}

const QImage& CStudentSelectionCheckDlg::Picture() const { return pane_.Picture(); }

// ---- The screen ----

CScr390v::CScr390v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        labels_[i] = new QLabel(QString::fromUtf8(kLabels[i]), this);
        // The labels get the ids 392 to 396, and LayOut uses the same sum to find them when it
        // sets their font.
        SetDlgCtrlID(labels_[i], 392 + int(i));
        buttons_[i] = new QPushButton(QString::fromUtf8("表示"), this);
        buttons_[i]->setAutoDefault(false);
        SetDlgCtrlID(buttons_[i], kShowIds[i]);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Show(int(i)); });
        status_[i].SetAttr(CLabelBox::kBorderLines, 1);
        status_[i].SetAttr(CLabelBox::kStyle3d, 1);
    }
}

CScr390v::~CScr390v() = default;

// The junior high edition has no student check: its label, button and status are all left out by
// this one test.
bool CScr390v::StudentCheckShown() const { return g_settings.g_edition != EDITION_JUNIOR_HIGH; }

void CScr390v::OnInitialUpdate() {
    RunChecks();
    canvas_->setGeometry(rect());
    LayOut();
}

void CScr390v::OnTablesChanged() {
    RunChecks();
    LayOut();
}

// Only four results are stored. The class and day check merely lists numbers, so its status box
// never gets a text and its flag stays false.
void CScr390v::RunChecks() {
    const PieceCheckResult r = RunPieceChecks();
    SetStatus(0, r.consistency);
    SetStatus(1, r.teacherHours);
    SetStatus(2, r.slotTeachers);
    SetStatus(kStudentCheck, r.students);
    labels_[kStudentCheck]->setVisible(StudentCheckShown());
    buttons_[kStudentCheck]->setVisible(StudentCheckShown());
}

// The flag is kept besides the text because Show reads it to decide whether the consistency list
// is worth opening.
void CScr390v::SetStatus(int check, bool abnormal) {
    abnormal_[std::size_t(check)] = abnormal;
    CLabelBox& box = status_[std::size_t(check)];
    box.SetText(Utf8ToSjis(abnormal ? "異 常" : "正 常"));
    box.SetColor(CLabelBox::kTextColor, abnormal ? kRed : kBlue);
}

// The text is held in Shift-JIS for drawing and converted back to UTF-8 for the caller.
std::string CScr390v::StatusText(int check) const {
    if (check == kClassDayCheck || (check == kStudentCheck && !StudentCheckShown())) return "";
    return SjisToUtf8(status_[std::size_t(check)].GetText());
}

COLORREF CScr390v::StatusColour(int check) const { return status_[std::size_t(check)].textColor; }

void CScr390v::LayOut() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        // Rows are three text lines apart, starting one and a half lines down: with a line height
        // of 20 they begin at 30, 90, 150, 210 and 270. The status box stands between the label,
        // which ends at 42 characters, and the button at 53.
        const int y = 3 * l / 2 + int(i) * 3 * l;
        SetDisplayFont(this, 392 + int(i));
        SetDisplayFont(this, kShowIds[i]);
        labels_[i]->setGeometry(2 * c, y, 40 * c, 3 * l / 2);
        buttons_[i]->setGeometry(53 * c, y, 8 * c, 3 * l / 2);
        status_[i].SetRect(44 * c, y, 50 * c - 1, y + 3 * l / 2 - 1);
    }
    canvas_->Redraw();
}

void CScr390v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    // The status boxes are drawn rather than being widgets, so hiding the student check's label
    // and button does not remove its box; the test here does.
    for (int check : {0, 1, 2, kStudentCheck})
        if (check != kStudentCheck || StudentCheckShown()) status_[std::size_t(check)].Draw(dc);
    dc.SelectFont(previous);
}

void CScr390v::Show(int check) {
    switch (check) {
    case 0: {
        // Relies on the flag from the last check run; when nothing was abnormal a message replaces
        // the empty list.
        if (!abnormal_[0]) {
            ShowAppMessage(kMsgNoAbnormalPiece);
            return;
        }
        CCheckListDlg dialog(kConsistencyDialog, "コマ整合性チェック", AbnormalPieceHeader(), AbnormalPieceWidths(), this);
        dialog.rows = ConsistencyRows;
        // The number of deleted pieces becomes the yes or no that tells the dialog to fill its
        // list again.
        dialog.onDelete = [] { return DeleteAbnormalPieces() > 0; };
        dialog.DoModal();
        // Pieces may have been deleted while the dialog was open, so this status is worked out
        // anew once it closes.
        SetStatus(0, AnyAbnormalPiece());
        canvas_->Redraw();
        return;
    }
    case 1: {
        CCheckListDlg dialog(kTeacherHoursDialog, "先生別授業可能時間数チェック", "先生数@可能@ｺﾏ数@", {10, 4, 4}, this);
        dialog.rows = TeacherRows;
        dialog.DoModal();
        return;
    }
    case 2: {
        CSlotTeacherCheckDlg dialog(ComputeSlotCounts(), this);
        dialog.DoModal();
        return;
    }
    case kClassDayCheck: {
        const ClassDayCounts counts = ComputeClassDayCounts();
        std::string header = "クラス@";
        std::vector<int> widths = {8};
        for (const std::string& name : counts.dayNames) {
            // The day names are held in Shift-JIS, but the dialog converts its whole header from
            // UTF-8, so they are converted here first. Each day adds a heading and a width
            // together, which keeps the two in step.
            header += SjisToUtf8(name) + "@";
            widths.push_back(4);
        }
        CCheckListDlg dialog(kClassDayDialog, "クラス・曜日授業可能先生数チェック", header, widths, this);
        // The counts are captured by value, so the rows match the headings built from the same
        // counts.
        dialog.rows = [counts] { return ClassDayRows(counts); };
        dialog.DoModal();
        return;
    }
    // Takes the student check and every number without a case of its own.
    default: {
        CStudentSelectionCheckDlg dialog(this);
        dialog.DoModal();
        return;
    }
    }
}

namespace {
// Constructed at program start, it ties the screen code to a function that makes the view when
// asked.
const ScreenViewRegistration kPieceCheck{SCREEN_LESSON_CHECK,
                                         [](IScreenFrame& frame) -> QWidget* { return new CScr390v(frame); }};
}  // namespace
