#include "screens/plan/lesson_records_view.h"

#include <algorithm>
#include <cstring>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "models/plan/actual_hours.h"
#include "models/print/report_writer.h"
#include "platform/app_cursor.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "screens/common/list_commands.h"
#include "screens/common/screen_printing.h"
#include "screens/plan/teacher_classes.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"

namespace {

const ScreenViewRegistration kLessonRecords{SCREEN_LESSON_RECORDS, [](IScreenFrame& f) { return new Scrreal(f); }};
const ScreenViewRegistration kTermResults{SCREEN_TERM_RESULTS, [](IScreenFrame& f) { return new CScr190pv(f); }};

QString Q(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kHeaderFace = RGB(192, 192, 192);

// A table drawn in cells of widths (characters): header texts then rows.
void DrawTable(IDrawContext& dc, int left, int top, int cw, int rowH, const std::vector<int>& widths,
               const std::vector<std::vector<std::string>>& header, const std::vector<std::vector<std::string>>& rows,
               int selected = -1) {
    int right = left;
    for (int w : widths) right += w * cw;
    const int headerRows = int(header.size());
    const int bottom = top + (headerRows + int(rows.size())) * rowH;
    dc.FillSolidRect({left, top, right, top + headerRows * rowH}, kHeaderFace);
    dc.FillSolidRect({left, top + headerRows * rowH, right, bottom}, kWhite);
    if (selected >= 0 && selected < int(rows.size()))
        dc.FillSolidRect({left, top + (headerRows + selected) * rowH, right, top + (headerRows + selected + 1) * rowH},
                         RGB(0, 255, 255));
    dc.SetTextColor(kBlack);
    const auto line = [&](const std::vector<std::string>& cells, int y) {
        int x = left;
        for (std::size_t c = 0; c < widths.size() && c < cells.size(); ++c) {
            dc.TextOut(x + 2, y + 2, cells[c]);
            x += widths[c] * cw;
        }
    };
    for (int r = 0; r < headerRows; ++r) line(header[std::size_t(r)], top + r * rowH);
    for (std::size_t r = 0; r < rows.size(); ++r) line(rows[r], top + (headerRows + int(r)) * rowH);
    for (int r = 0; r <= headerRows + int(rows.size()); ++r) {
        dc.MoveTo(left, top + r * rowH);
        dc.LineTo(right, top + r * rowH);
    }
    int x = left;
    for (std::size_t c = 0; c <= widths.size(); ++c) {
        dc.MoveTo(x, top);
        dc.LineTo(x, bottom);
        if (c < widths.size()) x += widths[c] * cw;
    }
}

std::string Number(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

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
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { ChooseRow(row + 1); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (ChooseRow(row + 1) && row + 1 <= 5) accept();
    });
    connect(choose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, [this] {
        calendar_ = saved_;
        calendar_.Fill();
    });
}

int CWeekCalendarDlg::DoModal() {
    saved_ = calendar_;
    calendar_.Fill();
    Fill();
    return RunModalDialog(*this);
}

void CWeekCalendarDlg::Fill() {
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
            if (r + 1 == calendar_.row) item->setBackground(QColor(0, 255, 255));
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

CUnitBreakdownDlg::CUnitBreakdownDlg(const char* teacherCode, const char* subjectCode, const std::string& className,
                                     const std::string& subjectName, const LessonWeek& week, QWidget* parent)
    : QDialog(parent), className_(className), subjectName_(subjectName), week_(week) {
    std::memcpy(teacher_.data(), teacherCode, CODE_LEN);
    std::memcpy(subject_.data(), subjectCode, CODE_LEN);
    className_.resize(CODE_LEN, ' ');
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("単元内訳入力"));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(Q(LessonWeekText(week_)) + QStringLiteral("    ") + Q(className_.substr(0, 8)).trimmed(), this);
    layout->addWidget(head);
    layout->addWidget(new QLabel(Q(subjectName_).trimmed(), this));
    list_ = new QTableWidget(0, 4, this);
    SetDlgCtrlID(list_, kListId);
    list_->setHorizontalHeaderLabels({QStringLiteral("Ｎｏ"), QStringLiteral("単元名"), QStringLiteral("略称"),
                                      QStringLiteral("実績")});
    list_->verticalHeader()->hide();
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    const int cw = g_frameFonts.g_charWidth;
    const int widths[] = {4, 30, 6, 6};
    int tableWidth = 0;
    for (int c = 0; c < 4; ++c) {
        list_->setColumnWidth(c, widths[c] * cw + 8);
        tableWidth += widths[c] * cw + 8;
    }
    // The four columns whole, beside the table's vertical scroll bar.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setMinimumSize(tableWidth + list_->verticalScrollBar()->sizeHint().width() + 4, 10 * g_frameFonts.g_lineHeight);
    layout->addWidget(list_);
    auto* totalLine = new QHBoxLayout;
    totalLine->addWidget(new QLabel(QStringLiteral("合 計"), this), 1);
    total_ = new QLabel(this);
    SetDlgCtrlID(total_, kTotalId);
    totalLine->addWidget(total_);
    layout->addLayout(totalLine);
    // The hours of a week are two digits: the edit takes no third.
    edit_ = new QLineEdit(list_->viewport());
    SetDlgCtrlID(edit_, kHoursEditId);
    edit_->setMaxLength(2);
    edit_->setValidator(new QIntValidator(0, kMaxWeekHours, edit_));
    edit_->hide();
    connect(edit_, &QLineEdit::editingFinished, this, [this] { CommitEdit(); });
    auto* buttons = new QHBoxLayout;
    auto* reg = new QPushButton(QStringLiteral("登 録(&T)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取 消(&C)"), this);
    SetDlgCtrlID(reg, kRegisterId);
    SetDlgCtrlID(cancel, kCancelId);
    buttons->addStretch();
    buttons->addWidget(reg);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(list_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        CommitEdit();
        if (column == 3) EditRow(row);
    });
    connect(reg, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancelReload(); });
    Fill();
}

int CUnitBreakdownDlg::DoModal() { return RunModalDialog(*this); }

void CUnitBreakdownDlg::Fill() {
    rows_ = BreakdownRows(teacher_.data(), subject_.data(), className_.c_str(), week_.week);
    list_->setRowCount(int(rows_.size()));
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const BreakdownRow& row = rows_[r];
        const QString cells[] = {QString::fromStdString(row.number), Q(row.name).trimmed(), Q(row.abbreviation).trimmed(),
                                 QString::asprintf("%2d", row.hours)};
        for (int c = 0; c < 4; ++c) list_->setItem(int(r), c, new QTableWidgetItem(cells[c]));
    }
    total_->setText(QString::asprintf("%4d", BreakdownTotal(rows_)));
}

void CUnitBreakdownDlg::EditRow(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    editRow_ = row;
    edit_->setText(QString::number(rows_[std::size_t(row)].hours));
    edit_->setGeometry(list_->visualRect(list_->model()->index(row, 3)));
    edit_->show();
    edit_->setFocus();
    edit_->selectAll();
}

void CUnitBreakdownDlg::CommitEdit() {
    if (editRow_ < 0) return;
    const int row = editRow_;
    editRow_ = -1;
    const int result = CommitBreakdownHours(teacher_.data(), subject_.data(), className_.c_str(), row, week_.week,
                                            Utf8ToSjis(edit_->text().toStdString()));
    if (result == kBreakdownNoMemory) return;
    edit_->setText(QStringLiteral("0"));
    edit_->hide();
    Fill();
}

void CUnitBreakdownDlg::OnRegister() {
    CommitEdit();
    if (SaveActualHoursFile(g_settings.g_dataFolder, kActualHoursRegisterFailure)) accept();
}

void CUnitBreakdownDlg::OnCancelReload() {
    editRow_ = -1;
    edit_->hide();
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
    connect(teacherList_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnTeacherChosen(i); });
    connect(subjectList_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnSubjectChosen(i); });
    connect(pickWeek_, &QPushButton::clicked, this, [this] { OnPickWeek(); });
    calendar_ = new CWeekCalendarDlg(this);
    rowBar_ = new QScrollBar(Qt::Vertical, this);
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v); });
    canvas_->installEventFilter(this);
    subject_.fill(' ');
    AddCommands();
}

Scrreal::~Scrreal() = default;

void Scrreal::OnInitialUpdate() {
    week_ = FirstLessonWeek();
    teachers_ = UnitTeacherChoices();
    teacherList_->clear();
    for (const UnitTeacherChoice& t : teachers_) teacherList_->addItem(Q(t.name).trimmed());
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
    selected_ = 0;
    Refresh();
}

void Scrreal::OnSubjectChosen(int index) {
    if (index < 0 || index >= int(subjects_.size())) return;
    subjectList_->setCurrentIndex(index);
    std::memcpy(subject_.data(), subjects_[std::size_t(index)].code, CODE_LEN);
    subjectName_ = subjects_[std::size_t(index)].name;
    TeacherSubjectClasses(teacher_.teacher, subject_.data(), classes_, classNames_);
    selected_ = 0;
    {
        AppWaitCursor wait(*this);
        counts_ = TeacherSubjectDayCounts(teacher_.code, subject_.data(), classes_, HOUR_COUNT_LESSON_RECORDS);
    }
    Refresh();
}

void Scrreal::OnPickWeek() {
    if (calendar_->DoModal() != QDialog::Accepted) return;
    week_ = LessonWeekOf(calendar_->Calendar());
    Refresh();
}

void Scrreal::SelectRow(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    selected_ = row;
    canvas_->Redraw();
}

void Scrreal::OpenBreakdown() {
    if (rows_.empty() || teacher_.teacher == 0 || subject_[0] == ' ') return;
    if (UnitRowsOfPair(teacher_.code, subject_.data()).empty()) {
        ShowMessage("単元がありません。", "実績入力", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CUnitBreakdownDlg dialog(teacher_.code, subject_.data(), rows_[std::size_t(selected_)].className, subjectName_, week_,
                             this);
    (void)dialog.DoModal();
    Refresh();
}

void Scrreal::OnTermResults() {
    if (teacher_.teacher == 0 || subject_[0] == ' ' || subject_[0] == 0) return;
    TermResultsInput& input = TermResultsRequest();
    std::memcpy(input.teacher.data(), teacher_.code, CODE_LEN);
    input.subject = subject_;
    input.teacherNumber = teacher_.teacher;
    input.teacherName = teacher_.name;
    input.subjectName = subjectName_;
    PostCommand(CMD_TERM_RESULTS);
}

void Scrreal::Refresh() {
    rows_ = LessonRecordRows(counts_, teacher_.code, subject_.data(), classNames_, week_);
    if (subject_[0] == ' ')
        for (LessonRecordRow& r : rows_) r.plannedWeek = r.plannedTotal = 0;
    selected_ = std::clamp(selected_, 0, std::max(int(rows_.size()) - 1, 0));
    LayOut();
}

int Scrreal::RowAt(int y) const {
    const int top = 5 * g_frameFonts.g_lineHeight + 2 * g_frameFonts.g_rowHeight;
    if (y < top) return -1;
    const int row = firstRow_ + (y - top) / std::max(g_frameFonts.g_rowHeight, 1);
    return row < int(rows_.size()) && row < firstRow_ + VisibleRows() ? row : -1;
}

int Scrreal::VisibleRows() const {
    // Down to 6 lines above the bottom of the view.
    const int top = 5 * g_frameFonts.g_lineHeight + 2 * g_frameFonts.g_rowHeight;
    return std::max(1, (height() - top - 6 * g_frameFonts.g_lineHeight) / std::max(g_frameFonts.g_rowHeight, 1));
}

void Scrreal::ScrollTo(int firstRow) {
    firstRow = std::clamp(firstRow, 0, std::max(0, int(rows_.size()) - VisibleRows()));
    if (firstRow == firstRow_) return;
    firstRow_ = firstRow;
    rowBar_->setValue(firstRow_);
    canvas_->Redraw();
}

bool Scrreal::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const int row = RowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        if (row >= 0) {
            SelectRow(row);
            if (event->type() == QEvent::MouseButtonDblClick) OpenBreakdown();
        }
    }
    return CDrawnScreenView::eventFilter(watched, event);
}

void Scrreal::LayOut() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    teacherLabel_->setGeometry(2 * w, h / 2, 6 * w, h + 6);
    teacherList_->setGeometry(8 * w, h / 2 - 2, 16 * w, h + 8);
    subjectLabel_->setGeometry(28 * w, h / 2, 6 * w, h + 6);
    subjectList_->setGeometry(34 * w, h / 2 - 2, 24 * w, h + 8);
    pickWeek_->setGeometry(28 * w, 5 * h / 2, 4 * w, 3 * h / 2);
    // The list's scroll bar at its right edge, as high as its rows.
    const int top = 5 * h + 2 * g_frameFonts.g_rowHeight;
    rowBar_->setGeometry(45 * w + 1, top, rowBar_->sizeHint().width(), VisibleRows() * g_frameFonts.g_rowHeight);
    rowBar_->setRange(0, std::max(0, int(rows_.size()) - VisibleRows()));
    rowBar_->setPageStep(VisibleRows());
    firstRow_ = std::clamp(firstRow_, 0, rowBar_->maximum());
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
    dc.TextOut(weekBox.left + 4, weekBox.top + (weekBox.bottom - weekBox.top - h) / 2, LessonWeekText(week_));
    std::vector<std::vector<std::string>> cells;
    for (int i = firstRow_; i < int(rows_.size()) && i < firstRow_ + VisibleRows(); ++i) {
        const LessonRecordRow& r = rows_[std::size_t(i)];
        cells.push_back({r.className, Number("%6d", r.plannedWeek), Number("%6d", r.actualWeek),
                         Number("%5d", r.plannedTotal), Number("%5d", r.actualTotal), Number("%5d", r.Difference())});
    }
    DrawTable(dc, cw, 5 * h, cw, g_frameFonts.g_rowHeight, {10, 8, 8, 6, 6, 6},
              {{"\x83\x4E\x83\x89\x83\x58", "\x97\x5C\x92\xE8", "\x8E\xC0\x90\xD1", "\x97\x5C\x92\xE8", "\x8E\xC0\x90\xD1",
                "\x8D\xB7\x88\xD9"},
               {"", "\x8E\x9E\x8A\xD4\x90\x94", "\x8E\x9E\x8A\xD4\x90\x94", "\x97\xDD\x8C\x76", "\x97\xDD\x8C\x76", ""}},
              cells, rows_.empty() ? -1 : selected_ - firstRow_);
    dc.SelectFont(previous);
}

// ---- 学期実績表示 ----

CScr190pv::CScr190pv(IScreenFrame& frame) : CDrawnScreenView(frame) {
    rowBar_ = new QScrollBar(Qt::Vertical, this);
    rowBar_->setPageStep(5);
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v); });
    AddCommands();
}

void CScr190pv::ScrollTo(int firstRow) {
    firstRow = std::clamp(firstRow, 0, std::max(0, int(rows_.size()) - kVisibleRows));
    if (firstRow == firstRow_) return;
    firstRow_ = firstRow;
    rowBar_->setValue(firstRow_);
    canvas_->Redraw();
}

void CScr190pv::LayOut() {
    const int cw = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    // At the right of the table, as high as its twelve rows.
    rowBar_->setGeometry(68 * cw + 1, 2 * h + 2 * (h + 4), rowBar_->sizeHint().width(), kVisibleRows * (h + 4));
    rowBar_->setRange(0, std::max(0, int(rows_.size()) - kVisibleRows));
    CDrawnScreenView::LayOut();
}

void CScr190pv::OnInitialUpdate() {
    input_ = TermResultsRequest();
    std::vector<Code10> classes;
    std::vector<std::string> names;
    TeacherSubjectClasses(input_.teacherNumber, input_.subject.data(), classes, names);
    YearTimetables year;
    if (!ReadYearWithCurrentTimetable(year)) year = {};
    rows_ = ComputeTermResults(year, input_.teacher.data(), input_.subject.data(), classes);
    LayOut();
}

void CScr190pv::AddCommands() {
    commands_.Add(CMD_PRINT, [this] { OnFilePrint(); });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CScr190pv::OnFilePrint() {
    if (!ConfirmPrint("印字")) return;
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
    DrawTermResultsTable(dc, rows_, firstRow_, kVisibleRows, 10 * cw, 2 * h, cw, h, true);
    dc.SelectFont(previous);
}
