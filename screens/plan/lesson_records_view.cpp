/*
 * Records the hours a teacher actually taught per class and week, and shows the resulting hours
 * per term on a second screen. Choosing a teacher fills the subject list, choosing a subject
 * collects its classes and planned-hour counts, and each such choice ends in a layout that hands
 * the current selection to the list painter again. A double click on a class opens a modal
 * breakdown that commits hours straight to the shared records and saves them to the data folder on
 * registration. The term screen takes its teacher and subject from one static request object,
 * which has to be filled before the command that opens the screen is posted.
 */
#include "screens/plan/lesson_records_view.h"

#include <algorithm>
#include <cstring>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/files/read_files.h"
#include "data/state.h"
#include "models/plan/actual_hours.h"
#include "models/print/report_writer.h"
#include "platform/app_cursor.h"
#include "platform/dialog_items.h"
#include "platform/logical_font.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/table_scroll_bar.h"
#include "screens/common/list_commands.h"
#include "screens/common/list_surface.h"
#include "screens/common/screen_printing.h"
#include "screens/plan/teacher_classes.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

// The two registrations work through their constructors: each ties a screen id to a factory that
// creates the view with new for the frame it is given.
const ScreenViewRegistration kLessonRecords{SCREEN_LESSON_RECORDS, [](IScreenFrame& f) { return new Scrreal(f); }};
const ScreenViewRegistration kTermResults{SCREEN_TERM_RESULTS, [](IScreenFrame& f) { return new CScr190pv(f); }};

// Record strings are Shift-JIS while QString::fromStdString expects UTF-8, so text from the models
// passes through here before it reaches a Qt widget.
QString Q(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The format must hold exactly one int conversion. With "%4d" a value of 7 gives three blanks and
// the digit; a 32-bit int needs at most 11 characters, so the buffer is not exceeded, and snprintf
// would cut a longer text rather than overrun.
std::string Number(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

// The function-local static is created at the first call and shared by all callers, so a new
// request overwrites the one before it.
TermResultsInput& TermResultsRequest() {
    static TermResultsInput input;
    return input;
}

// ---- カレンダー ----

CWeekCalendarDlg::CWeekCalendarDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("カレンダー"));
    calendar_.Fill();
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* previous = new QPushButton(QStringLiteral("◀"), this);
    auto* next = new QPushButton(QStringLiteral("▶"), this);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    SetDlgCtrlID(previous, kPreviousId);
    SetDlgCtrlID(next, kNextId);
    SetDlgCtrlID(title_, kTitleId);
    top->addWidget(previous);
    top->addWidget(title_, 1);
    top->addWidget(next);
    layout->addLayout(top);
    // Six rows are needed for the longest case: a month of 31 days that begins on a Saturday
    // leaves six cells empty in front and takes 37 cells, more than the 35 of five rows.
    grid_ = new QTableWidget(6, 7, this);
    SetDlgCtrlID(grid_, kGridId);
    static const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    QStringList header;
    for (const char* d : kDays) header << QString::fromUtf8(d);
    grid_->setHorizontalHeaderLabels(header);
    grid_->setVerticalHeaderLabels({"1", "2", "3", "4", "5", "6"});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setMinimumSize(30 * g_frameFonts.g_charWidth, 12 * g_frameFonts.g_lineHeight);
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("選 択(&G)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取 消(&C)"), this);
    SetDlgCtrlID(choose, kChooseId);
    SetDlgCtrlID(cancel, kCancelId);
    buttons->addWidget(choose, 1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(previous, &QPushButton::clicked, this, [this] { PreviousMonth(); });
    connect(next, &QPushButton::clicked, this, [this] { NextMonth(); });
    // Qt counts grid rows from 0, the calendar from 1, hence the added 1 here and in the double
    // click.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { ChooseRow(row + 1); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        // A double click accepts the dialog in rows 1 to 5 when the calendar takes the row; in the
        // sixth row it selects and leaves the dialog open.
        if (ChooseRow(row + 1) && row + 1 <= 5) accept();
    });
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal comes from the cancel button, Escape and the window's close box alike, so each
    // way out restores the state saved by DoModal. The grid is not redrawn here; the next DoModal
    // does that.
    connect(this, &QDialog::rejected, this, [this] {
        calendar_ = saved_;
        calendar_.Fill();
    });
}

int CWeekCalendarDlg::DoModal() {
    // The copy must be taken before the user can change month or row, since the rejected handler
    // restores from it.
    saved_ = calendar_;
    calendar_.Fill();
    Fill();
    return RunModalDialog(*this);
}

void CWeekCalendarDlg::Fill() {
    // The school year runs from April to March, so January to March fall in the following calendar
    // year: for school year 2024, month 4 is titled 2024 and month 2 is titled 2025.
    const int year = calendar_.month >= 4 ? g_settings.g_schoolYear : g_settings.g_schoolYear + 1;
    title_->setText(QString::asprintf("%4d年%2d月", year, calendar_.month));
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c) {
            const int cell = r * 7 + c;
            // April's first row leaves the end of March (the last school year) empty.
            const bool blank = calendar_.month == 4 && !calendar_.InMonth(cell) && r == 0;
            auto* item = new QTableWidgetItem(blank ? QString() : QString::asprintf("%2d", calendar_.days[std::size_t(cell)]));
            item->setTextAlignment(Qt::AlignCenter);
            if (!calendar_.InMonth(cell)) item->setForeground(Qt::gray);
            // The chosen row is marked by its background because the grid's own selection is
            // switched off; the calendar's row counts from 1.
            if (r + 1 == calendar_.row) item->setBackground(QColor(0, 255, 255));
            // The grid takes ownership of the item and deletes the one it replaces, so filling the
            // same cells again leaks nothing.
            grid_->setItem(r, c, item);
        }
}

void CWeekCalendarDlg::NextMonth() {
    if (calendar_.NextMonth()) Fill();
}

void CWeekCalendarDlg::PreviousMonth() {
    if (calendar_.PreviousMonth()) Fill();
}

bool CWeekCalendarDlg::ChooseRow(int row) {
    if (!calendar_.ChooseRow(row)) return false;
    Fill();
    return true;
}

// ---- 単元内訳入力 ----

namespace {
// The titles and the widths of the four columns in characters.
constexpr char kBreakdownHeader[] = "Ｎｏ@単元名@略称@実績@";
// The order must match the titles above and kHoursColumn, which is the index of the last entry.
constexpr int kBreakdownWidths[] = {4, 30, 6, 6};
// Body lines the list shows; the dialog is made to hold them.
constexpr int kBreakdownLines = 10;
}  // namespace

CUnitBreakdownDlg::CUnitBreakdownDlg(const char* teacherCode, const char* subjectCode, const std::string& className,
                                     const std::string& subjectName, const LessonWeek& week, QWidget* parent)
    : QDialog(parent), className_(className), subjectName_(subjectName), week_(week) {
    // Exactly CODE_LEN bytes are copied without looking for a terminator, so the caller must pass
    // pointers to at least that many bytes.
    std::memcpy(teacher_.data(), teacherCode, CODE_LEN);
    std::memcpy(subject_.data(), subjectCode, CODE_LEN);
    // Cut or padded with blanks to the fixed code length, whatever length the caller passed.
    className_.resize(CODE_LEN, ' ');
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("単元内訳入力"));
    // A scroll first commits the hours being edited: the edit stays over its cell.
    const BandListSurface surface = AttachBandList(
        this, table_, kListId, kScrollBarId, [this](IDrawContext& dc) { Paint(dc); },
        [this](int x, int y) { OnLButtonDown(x, y); }, [this] { CommitEdit(); });
    canvas_ = surface.canvas;
    bar_ = surface.bar;
    // The hours of a week are two digits: the edit takes no third.
    edit_ = new QLineEdit(this);
    SetDlgCtrlID(edit_, kHoursEditId);
    edit_->setMaxLength(2);
    // An empty text is not acceptable to this validator, so Qt sends no editingFinished for it.
    // Scrolling, clicking in the list and registering call CommitEdit directly and can therefore
    // still pass an empty text on.
    edit_->setValidator(new QIntValidator(0, kMaxWeekHours, edit_));
    edit_->setFont(QFontOfLogFont(g_frameFonts.g_displayFont, edit_));
    edit_->hide();
    connect(edit_, &QLineEdit::editingFinished, this, [this] { CommitEdit(); });
    auto* reg = MakeDialogButton(this, "登 録(&T)", kRegisterId);
    auto* cancel = MakeDialogButton(this, "取 消(&C)", kCancelId);
    connect(reg, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancelReload(); });

    // The list 5 lines from the top and 2 characters from the left, single cells selected.
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    // Single-cell selection is what makes selectedColumn meaningful; OnLButtonDown depends on it
    // to tell a click on the hours from one on the other columns.
    table_.SetProp(11, LIST_SELECT_CELL);
    table_.SetProp(1, 5 * h);
    table_.SetProp(2, 2 * w);
    table_.SetProp(3, 4);
    for (int c = 0; c < 4; ++c) table_.SetProp(4, kBreakdownWidths[c], c);
    table_.SetHeader(Utf8ToSjis(kBreakdownHeader));
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        const TEXTMETRICA tm = dc->GetTextMetrics();
        const int line = tm.tmHeight + tm.tmExternalLeading + 1;
        // Five text lines are allowed above the ten body rows. With a line height of 16, a text
        // line of 17 and 4 extra pixels this gives 80 + 85 + 10 * 21 = 375.
        const int bottom = 5 * h + 5 * line + kBreakdownLines * (line + table_.extraPixels);
        // The rectangle is one pixel wide because its right edge is not used for sizing: the
        // dialog's width and height below are computed from the table's own measures, which have
        // to be read after this call.
        table_.Layout(*dc, {2 * w, 5 * h, 2 * w + 1, bottom}, bar_);
        // The total's line under the list, then the bottom row of buttons a line below it.
        const int width = 2 * w + table_.tableWidth + VScrollBarWidth() + 3 * w;
        const int height = table_.top + table_.tableHeight + line + table_.extraPixels + 3 * h;
        setFixedSize(width, height);
        canvas_->setGeometry(0, 0, width, height);
    }
    PlaceBottomButton(this, cancel, 0, 2, 0);
    PlaceBottomButton(this, reg, 1, 2, 0);
    Fill();
}

CUnitBreakdownDlg::~CUnitBreakdownDlg() = default;

int CUnitBreakdownDlg::DoModal() { return RunModalDialog(*this); }

// Rereads the rows from the records, so the list shows what was really stored, and then fits the
// scroll bar to them. With 14 units and 10 visible rows the range is 0 to 4; with 8 units it is 0
// to 0. A top row beyond the new range goes back to the first row, not to the last possible one.
void CUnitBreakdownDlg::Fill() {
    rows_ = BreakdownRows(teacher_.data(), subject_.data(), className_.c_str(), week_.week);
    table_.SetProp(5, int(rows_.size()));
    if (table_.topRow > std::max(int(rows_.size()) - table_.visibleRows, 0)) table_.topRow = 0;
    bar_->SetScrollRange(0, std::max(int(rows_.size()) - table_.visibleRows, 0));
    bar_->SetScrollPos(table_.topRow);
    canvas_->Redraw();
}

void CUnitBreakdownDlg::Paint(IDrawContext& dc) {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    dc.TextOut(2 * w, h, LessonWeekText(week_));
    // At most eight bytes are shown, which is four double-byte characters; the constructor's
    // padding guarantees that they exist.
    dc.TextOut(32 * w, h, className_.substr(0, 8));
    dc.TextOut(2 * w, 3 * h, subjectName_);
    table_.DrawFrame(dc);
    for (int r = 0; r < int(rows_.size()); ++r) {
        const BreakdownRow& row = rows_[std::size_t(r)];
        table_.DrawCell(dc, 0, r, row.number);
        table_.DrawCell(dc, 1, r, row.name);
        table_.DrawCell(dc, 2, r, row.abbreviation);
        // The row being edited shows its edit.
        if (r != editRow_) table_.DrawCell(dc, kHoursColumn, r, Number("%4d", row.hours));
    }
    table_.ClearEmptyRows(dc);
    // Below the last line: 合 計 across the first three columns, the sum under 実績.
    const int y = table_.LineY(table_.visibleRows);
    const int rowHeight = table_.LineHeight() + table_.extraPixels;
    CFontLabelBox label;
    label.SetRect(table_.ColumnX(0), y, table_.ColumnX(kHoursColumn), y + rowHeight);
    label.SetText(Utf8ToSjis("合 計"));
    label.Draw(dc);
    CFontLabelBox total;
    total.SetAttr(CFontLabelBox::kWhiteBox, 1);
    total.SetAttr(CFontLabelBox::kLeftAlign, 1);
    total.SetRect(table_.ColumnX(kHoursColumn), y, table_.ColumnX(kHoursColumn) + table_.ColumnSpan(kHoursColumn),
                  y + rowHeight);
    // The sum comes from the rows last read, so hours still being typed are not in it until they
    // are committed.
    total.SetText(Number("%4d", BreakdownTotal(rows_)));
    total.Draw(dc);
    dc.SelectFont(previous);
}

void CUnitBreakdownDlg::OnLButtonDown(int x, int y) {
    // Committing comes first because it refills the rows and may move the top row; a hit test made
    // earlier could name a row that is no longer under the pointer.
    CommitEdit();
    const int row = table_.HitTest(x, y);
    canvas_->Redraw();
    if (row >= 0 && table_.selectedColumn == kHoursColumn) EditRow(row);
}

// An edit still open on another row has to be committed by the caller beforehand, as OnLButtonDown
// does, since editRow_ and the text are simply replaced here. A row outside the list is ignored.
void CUnitBreakdownDlg::EditRow(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    editRow_ = row;
    if (row < table_.topRow || row >= table_.topRow + table_.visibleRows) {
        // Scrolls a hidden row into view without passing the end: for row 12 of 14 with 10
        // visible, the smaller of 12 and 4 makes row 4 the top one.
        table_.topRow = std::min(row, std::max(int(rows_.size()) - table_.visibleRows, 0));
        bar_->SetScrollPos(table_.topRow);
    }
    DrawRect cell{};
    // Asked for after the scrolling above, so the edit lands where the cell is finally drawn.
    table_.GetCellRect(&cell, kHoursColumn, row, 0);
    edit_->setText(QString::number(rows_[std::size_t(row)].hours));
    edit_->setGeometry(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    canvas_->Redraw();
    edit_->show();
    edit_->raise();
    edit_->setFocus();
    edit_->selectAll();
}

// Moves the typed hours into the records and closes the edit. Without an open edit it does
// nothing, which lets scrolling, clicking and registering call it freely.
void CUnitBreakdownDlg::CommitEdit() {
    if (editRow_ < 0) return;
    const int row = editRow_;
    // Cleared before anything else because hiding the focused edit makes it lose the focus and
    // send editingFinished, which enters this method again; the second call then stops at the
    // first check and nothing is stored twice.
    editRow_ = -1;
    const int result = CommitBreakdownHours(teacher_.data(), subject_.data(), className_.c_str(), row, week_.week,
                                            Utf8ToSjis(edit_->text().toStdString()));
    if (result == kBreakdownNoMemory) return;
    edit_->setText(QStringLiteral("0"));
    edit_->hide();
    Fill();
}

void CUnitBreakdownDlg::OnRegister() {
    // Hours still in the edit must reach the records before they are written, or the file would
    // lack them.
    CommitEdit();
    // Taken before the save, because the folder may be read again while a failed save is being
    // handled; comparing the counts afterwards is how that is noticed. After a failed save the
    // dialog stays open.
    const int reads = DataFolderReadsAgain();
    if (SaveActualHoursFile(g_settings.g_dataFolder, kActualHoursRegisterFailure)) {
        accept();
        return;
    }
    // Where the user had the folder read again instead, the week's hours are those it holds now.
    if (DataFolderReadsAgain() != reads) Fill();
}

void CUnitBreakdownDlg::OnCancelReload() {
    // Dropping the row before hiding the edit keeps the loss of focus from committing the
    // abandoned text.
    editRow_ = -1;
    edit_->hide();
    // A negative result leaves the dialog open; otherwise it closes on the records just read back.
    if (ReloadActualHoursFile(g_settings.g_dataFolder) >= 0) reject();
}

// ---- 授業実績入力 ----

Scrreal::Scrreal(IScreenFrame& frame) : CDrawnScreenView(frame) {
    teacherLabel_ = new QLabel(QStringLiteral(" 先生 "), this);
    subjectLabel_ = new QLabel(QStringLiteral(" 科目 "), this);
    teacherList_ = new QComboBox(this);
    subjectList_ = new QComboBox(this);
    pickWeek_ = new QPushButton(QStringLiteral("▼"), this);
    SetDlgCtrlID(teacherList_, kTeacherListId);
    SetDlgCtrlID(subjectList_, kSubjectListId);
    SetDlgCtrlID(pickWeek_, kPickWeekId);
    // The activated signal is sent for choices by the user and not for setCurrentIndex, so the
    // handlers can set the index themselves without being called again.
    connect(teacherList_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnTeacherChosen(i); });
    connect(subjectList_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnSubjectChosen(i); });
    connect(pickWeek_, &QPushButton::clicked, this, [this] { OnPickWeek(); });
    calendar_ = new CWeekCalendarDlg(this);
    bar_ = new TableScrollBar(Qt::Vertical, this);
    bar_->onScroll = [this](int code, int position) {
        if (table_.OnVScroll(code, position, bar_, bar_) == 1) canvas_->Redraw();
    };
    canvas_->onPress = [this](int x, int y) { OnListPress(x, y); };
    canvas_->onDoubleClick = [this](int x, int y) { OnListDoubleClick(x, y); };
    // A blank first character stands for no subject chosen; the planning flag, the breakdown and
    // the term results test it.
    subject_.fill(' ');
    AddCommands();
}

Scrreal::~Scrreal() = default;

void Scrreal::OnInitialUpdate() {
    week_ = FirstLessonWeek();
    teachers_ = UnitTeacherChoices();
    teacherList_->clear();
    for (const UnitTeacherChoice& t : teachers_) teacherList_->addItem(Q(t.name).trimmed());
    // Qt selects the first entry when a list that was empty gets one, so the index is reset to
    // show that no teacher is chosen yet.
    teacherList_->setCurrentIndex(-1);
    LayOut();
}

void Scrreal::AddCommands() {
    commands_.Add(kTermResultsCommand, [this] { OnTermResults(); });
}

void Scrreal::OnScreenDestroy() {
    // The records reach the disk as the screen closes, whether or not they can be written.
    (void)SaveActualHoursFile(g_settings.g_dataFolder, kActualHoursCloseFailure);
}

// Takes over the teacher and drops whatever belonged to the previous one: subject, classes, names
// and counts. Leaving them would list the old teacher's classes under the new name until a subject
// is picked. List positions equal positions in teachers_, so both must be filled in the same
// order.
void Scrreal::OnTeacherChosen(int index) {
    if (index < 0 || index >= int(teachers_.size())) return;
    teacherList_->setCurrentIndex(index);
    teacher_ = teachers_[std::size_t(index)];
    bool truncated = false;
    subjects_ = UnitSubjectChoices(teacher_, truncated);
    subjectList_->clear();
    for (const UnitSubjectChoice& s : subjects_) subjectList_->addItem(Q(s.shown));
    subjectList_->setCurrentIndex(-1);
    subject_.fill(' ');
    subjectName_.clear();
    classes_.clear();
    classNames_.clear();
    counts_ = {};
    table_.topRow = table_.selectedRow = 0;
    LayOut();
}

void Scrreal::OnSubjectChosen(int index) {
    if (index < 0 || index >= int(subjects_.size())) return;
    subjectList_->setCurrentIndex(index);
    std::memcpy(subject_.data(), subjects_[std::size_t(index)].code, CODE_LEN);
    subjectName_ = subjects_[std::size_t(index)].name;
    // The classes must be known before the counting below, which takes them as input and whose
    // entry k belongs to class k.
    TeacherSubjectClasses(teacher_.teacher, subject_.data(), classes_, classNames_);
    table_.topRow = table_.selectedRow = 0;
    {
        // The block limits the wait cursor to the counting; it ends before the layout.
        AppWaitCursor wait(*this);
        counts_ = TeacherSubjectDayCounts(teacher_.code, subject_.data(), classes_, HOUR_COUNT_LESSON_RECORDS);
    }
    LayOut();
}

void Scrreal::OnPickWeek() {
    if (calendar_->DoModal() != QDialog::Accepted) return;
    // The planned-hour counts stay as they are, because they are computed without the week; the
    // new week reaches the painter through the layout.
    week_ = LessonWeekOf(calendar_->Calendar());
    LayOut();
}

void Scrreal::SelectRow(int row) {
    if (row < 0 || row >= table_.rowCount) return;
    table_.SetSelectedRow(row);
    // Drawing the rows hands the selected row's class name to the screen.
    canvas_->Redraw();
}

void Scrreal::OnListPress(int x, int y) {
    if (table_.HitTest(x, y) >= 0) canvas_->Redraw();
}

void Scrreal::OnListDoubleClick(int x, int y) {
    if (table_.HitTest(x, y) < 0) return;
    // The drawing has to come before the opening: it sets the selected row's class name, which
    // OpenBreakdown copies.
    canvas_->Redraw();
    OpenBreakdown();
}

void Scrreal::OpenBreakdown() {
    // Without a listed class, a teacher or a subject there is nothing to break down, and the
    // double click is ignored without a message.
    if (table_.rowCount == 0 || teacher_.teacher == 0 || subject_[0] == ' ') return;
    if (UnitRowsOfPair(teacher_.code, subject_.data()).empty()) {
        ShowMessage("単元がありません。", "実績入力", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The class name is taken with an explicit length, so it need not be terminated.
    CUnitBreakdownDlg dialog(teacher_.code, subject_.data(), std::string(table_.selectedClass10, CODE_LEN), subjectName_,
                             week_, this);
    (void)dialog.DoModal();
    // Drawn again however the dialog ended, since committed hours enter the records before
    // registration.
    canvas_->Redraw();
}

void Scrreal::OnTermResults() {
    if (teacher_.teacher == 0 || subject_[0] == ' ' || subject_[0] == 0) return;
    TermResultsInput& input = TermResultsRequest();
    std::memcpy(input.teacher.data(), teacher_.code, CODE_LEN);
    input.subject = subject_;
    input.teacherNumber = teacher_.teacher;
    input.teacherName = teacher_.name;
    input.subjectName = subjectName_;
    // The command is posted rather than run here, so the request is kept in static storage that
    // outlives this call.
    PostCommand(CMD_TERM_RESULTS);
}

void Scrreal::SetUpTable() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    // Remembered here and put back through properties 7 and 9 after Setup, so a layout for a new
    // size or week does not lose the user's place.
    const int top = table_.topRow, selected = table_.selectedRow;
    std::memcpy(table_.teacherCode, teacher_.teacher > 0 ? teacher_.code : "          ", CODE_LEN);
    std::memcpy(table_.subjectCode, subject_.data(), CODE_LEN);
    table_.teacherNumber = teacher_.teacher;
    table_.weekIndex = week_.week;
    const std::string range = LessonWeekRangeText(week_);
    std::memcpy(table_.dateRange, range.data(), std::min(range.size(), sizeof table_.dateRange));
    // Classes beyond the painter's capacity are not listed.
    table_.classNameCount = std::min(int(classNames_.size()), kClassHoursMaxClasses);
    for (int k = 0; k < table_.classNameCount; ++k) {
        std::array<char, 12>& name = table_.classNames[std::size_t(k)];
        // Zeroing the 12 bytes first ends the name and removes the rest of a longer earlier one:
        // "1-1" fills three bytes and leaves nine zeros.
        name.fill('\0');
        std::memcpy(name.data(), classNames_[std::size_t(k)].data(), std::min<std::size_t>(CODE_LEN, classNames_[std::size_t(k)].size()));
    }
    // Without a subject nothing is planned.
    table_.planFlag = subject_[0] == ' ' ? -1 : 0;
    // The painter keeps a pointer, not a copy. Both are members of the screen, and assigning new
    // counts leaves the address unchanged.
    table_.dayHourCounts = &counts_;
    table_.SetProp(1, 5 * h);
    table_.SetProp(2, w);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        table_.Setup(*dc, {w, 5 * h, canvas_->width(), canvas_->height() - 6 * h}, bar_);
    }
    table_.SetProp(5, table_.classNameCount);
    table_.SetProp(7, top);
    table_.SetProp(9, selected);
    static_cast<void>(table_.UpdateScrollRange(bar_));
}

void Scrreal::LayOut() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    teacherLabel_->setGeometry(2 * w, h / 2, 6 * w, h + 6);
    teacherList_->setGeometry(8 * w, h / 2 - 2, 16 * w, h + 8);
    subjectLabel_->setGeometry(28 * w, h / 2, 6 * w, h + 6);
    subjectList_->setGeometry(34 * w, h / 2 - 2, 24 * w, h + 8);
    // The top repeats the expression for the week box in Paint, and the button begins one
    // character right of the box's edge at 27 characters; the two must be changed together.
    pickWeek_->setGeometry(28 * w, 5 * h / 2, 4 * w, 3 * h / 2);
    SetUpTable();
    CDrawnScreenView::LayOut();
}

void Scrreal::Paint(IDrawContext& dc) {
    g_flags.g_curScreen = SCREEN_LESSON_RECORDS;
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const int cw = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    // The week box.
    const DrawRect weekBox{2 * cw, 5 * h / 2, 27 * cw, 4 * h};
    dc.FillSolidRect(weekBox, kWhite);
    dc.FrameRectangle(weekBox);
    dc.SetTextColor(kBlack);
    // Centres the text in the box: with a line height of 16 the box runs from 40 to 64, and (24 -
    // 16) / 2 puts the text at 44.
    dc.TextOut(weekBox.left + 4, weekBox.top + (weekBox.bottom - weekBox.top - h) / 2, LessonWeekText(week_));
    table_.DrawFrame(dc);
    const int rows = table_.rowCount;
    table_.DrawRows(dc);
    // Drawing the rows can change their number, so the bar is adjusted afterwards, and only if the
    // number differs from the one noted before.
    if (table_.rowCount != rows) static_cast<void>(table_.UpdateScrollRange(bar_));
    dc.SelectFont(previous);
}

// ---- 学期実績表示 ----

CScr190pv::CScr190pv(IScreenFrame& frame) : CDrawnScreenView(frame) {
    rowBar_ = new QScrollBar(Qt::Vertical, this);
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v); });
    AddCommands();
}

// Limits the request to the last full page: of 20 classes with 12 visible, a request for row 15
// becomes 8.
void CScr190pv::ScrollTo(int firstRow) {
    firstRow = std::clamp(firstRow, 0, std::max(0, int(rows_.size()) - VisibleRows()));
    // This check also ends the loop between bar and view: setValue below sends valueChanged, which
    // comes back here with the row already stored.
    if (firstRow == firstRow_) return;
    firstRow_ = firstRow;
    rowBar_->setValue(firstRow_);
    canvas_->Redraw();
}

namespace {
// The top of the first class row: two lines of title, then the two header rows of the table.
int TermResultsBodyTop() {
    const int h = g_frameFonts.g_lineHeight;
    // With a line height of 16 this is 32 + 2 * 20 = 72.
    return 2 * h + 2 * (h + 4);
}
}  // namespace

int CScr190pv::VisibleRows() const {
    // The line under the last row is drawn one pixel below it, inside the surface too.
    const int room = canvas_->height() - 1 - TermResultsBodyTop();
    // For a surface 300 pixels high and a line height of 16, 300 - 1 - 72 = 227 leaves room for 11
    // rows of 20 pixels.
    return std::clamp(room / (g_frameFonts.g_lineHeight + 4), 1, kMaxVisibleRows);
}

void CScr190pv::LayOut() {
    const int cw = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    // At the right of the table, as high as the rows shown and the line under them.
    const int rows = VisibleRows();
    rowBar_->setGeometry(68 * cw + 1, TermResultsBodyTop(), rowBar_->sizeHint().width(), rows * (h + 4) + 1);
    // Shrinking the range makes Qt pull the bar's value inside it and send valueChanged, so
    // ScrollTo can run in the middle of this method.
    rowBar_->setRange(0, std::max(0, int(rows_.size()) - rows));
    rowBar_->setPageStep(std::min(5, rows));
    // A taller window shows more rows: the first one shown stays within the range.
    firstRow_ = std::clamp(firstRow_, 0, rowBar_->maximum());
    rowBar_->setValue(firstRow_);
    CDrawnScreenView::LayOut();
}

void CScr190pv::OnInitialUpdate() {
    // Copied, so a later request does not change what this screen shows or recounts.
    input_ = TermResultsRequest();
    // The rows are counted before the layout because the bar's range depends on their number.
    CountRows();
    LayOut();
}

void CScr190pv::OnTablesChanged() {
    CountRows();
    LayOut();
    // The rows may be fewer than before: the first row shown stays within them.
    const int kept = firstRow_;
    // No clamped position is -1, so ScrollTo cannot return early and redraws even when the
    // position stays the same.
    firstRow_ = -1;
    ScrollTo(kept);
}

void CScr190pv::CountRows() {
    std::vector<Code10> classes;
    std::vector<std::string> names;
    TeacherSubjectClasses(input_.teacherNumber, input_.subject.data(), classes, names);
    YearTimetables year;
    // After a failed read the timetables are emptied, so the results are computed from none at all
    // and not from a part of the year.
    if (ReadYearTimetables(year, CurrentTimetableInHand()) != 0) year = {};
    rows_ = ComputeTermResults(year, input_.teacher.data(), input_.subject.data(), classes);
}

void CScr190pv::AddCommands() {
    commands_.Add(CMD_PRINT, [this] { OnFilePrint(); });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CScr190pv::OnFilePrint() {
    if (!ConfirmPrint("印字")) return;
    // The job gets all rows, regardless of the scroll position, and the preview builds the same
    // one.
    PrintListJob(this, TermResultsPrintJob(rows_, input_.teacherName, input_.subjectName));
}

void CScr190pv::OnFilePrintPreview() {
    PreviewListJob(this, TermResultsPrintJob(rows_, input_.teacherName, input_.subjectName));
}

void CScr190pv::Paint(IDrawContext& dc) {
    g_flags.g_curScreen = SCREEN_TERM_RESULTS;
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const int cw = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    dc.SetTextColor(kBlack);
    dc.TextOut(2 * cw, h / 2, input_.teacherName + "  " + input_.subjectName);
    // The table's top of two lines is also the start assumed by TermResultsBodyTop; if one changes
    // without the other, the visible rows and the scroll bar no longer fit the table.
    DrawTermResultsTable(dc, rows_, firstRow_, VisibleRows(), 10 * cw, 2 * h, cw, h, true);
    dc.SelectFont(previous);
}
