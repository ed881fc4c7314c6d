/*
 * Lets the user cut the school year into periods and spread each subject's units over them. The
 * constructor loads the model, and Fill copies it into the grid, where the two scroll bars and the
 * grade tab choose what is seen. A double-click or Enter leads to EditCell, which asks for a
 * number or a date range, changes the model and fills the grid again, so the grid never holds data
 * of its own. Row 0 of the model is the whole year and the rows after it are the periods. Files
 * are written from OnExecute alone, after a confirmation.
 */
#include "screens/periods/period_split_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "shell/screen_views.h"
#include "ui/cell_grid.h"
#include "ui/month_calendar.h"
#include "ui/numeric_keypad.h"

namespace {

constexpr char kSplitCaption[] = "期間分割";
constexpr unsigned kRightAligned = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

std::string Sjis(const std::string& utf8) { return Utf8ToSjis(utf8); }

// The blank after the digits keeps a right-aligned number off the border of its cell.
std::string Number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d ", value);
    return text;
}

// A date without month or day shows as blanks around the two characters; the year is neither
// tested nor shown. Month 4 and day 1 give 4月1日.
std::string DateText(const SplitDate& date) {
    if (date.month == 0 || date.day == 0) return "  月  日";
    char text[32];
    std::snprintf(text, sizeof text, "%d月%d日", date.month, date.day);
    return text;
}

// Subject names without their trailing blanks.
std::string NameOf(const SubjectNameRec& record) {
    // The name is a fixed-width field, so its length comes from sizeof and not from a terminating
    // zero.
    std::string name(record.name, sizeof record.name);
    // For a name of blanks alone find_last_not_of gives npos; npos + 1 wraps to 0 and the whole
    // string is erased, which leaves an empty name.
    name.erase(name.find_last_not_of(' ') + 1);
    return name;
}

// Runs during static initialisation and stores the function that opens the dialog, so a caller can
// start the split through the registered pointer without including this class. The data folder is
// read when the dialog is opened, not when the function is stored. The dialog's result is dropped:
// a finished and a skipped split look the same to the caller.
const bool kInstalled = [] {
    RegisteredPeriodSplitDialog() = [](QWidget* owner) {
        CPeriodSplitDlg dialog(owner, g_settings.g_dataFolder);
        static_cast<void>(dialog.DoModal());
    };
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// 期間入力

CPeriodEntryDlg::CPeriodEntryDlg(QWidget* parent, const SplitDate& start_, const SplitDate& end_, bool canDelete)
    : QDialog(parent), start(start_), end(end_) {
    // The parameters are copied into the public start and end, and every pick changes those
    // copies. They may therefore hold new dates after a cancel too, and callers take them over on
    // IDOK only.
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("期間入力"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("実施期間"), this);
    auto* row = new QHBoxLayout(box);
    // Makes one date label with its pick button. The lambda may capture the local layout by
    // reference because it is used up inside the constructor; the click handler lives longer, so
    // it takes isEnd by value.
    auto addDate = [&](int labelId, int pickId, bool isEnd) {
        auto* label = new QLabel(box);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Wide enough for two-digit months and days, so the row does not shift when a date is
        // picked.
        label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00月00日")) + 12);
        SetDlgCtrlID(label, labelId);
        auto* pick = new QToolButton(box);
        pick->setText(QStringLiteral("▼"));
        SetDlgCtrlID(pick, pickId);
        connect(pick, &QToolButton::clicked, this, [this, isEnd] { Pick(isEnd); });
        row->addWidget(label);
        row->addWidget(pick);
        return label;
    };
    startLabel_ = addDate(kStartLabel, kStartPick, false);
    row->addWidget(new QLabel(QStringLiteral("～"), box));
    endLabel_ = addDate(kEndLabel, kEndPick, true);
    layout->addWidget(box);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* decide = new QPushButton(QStringLiteral("決定(&G)"), this);
    decide->setDefault(true);
    SetDlgCtrlID(decide, kDecideId);
    auto* cancel = new QPushButton(QStringLiteral("取 消(&C)"), this);
    SetDlgCtrlID(cancel, kCancelId);
    auto* remove = new QPushButton(QStringLiteral("削除(&D)"), this);
    SetDlgCtrlID(remove, kDeleteId);
    // A period not yet in the model has nothing to delete: AddPeriod passes false, EditCell true.
    remove->setEnabled(canDelete);
    buttons->addWidget(decide);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    connect(decide, &QPushButton::clicked, this, &CPeriodEntryDlg::OnDecide);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    // Closes with a result of its own, so that EditCell can tell a deletion from IDOK and from a
    // cancel. The model is not touched here; the caller removes the row.
    connect(remove, &QPushButton::clicked, this, [this] { done(kDeleted); });
    ShowDates();
}

int CPeriodEntryDlg::DoModal() { return RunModalDialog(*this); }

void CPeriodEntryDlg::ShowDates() {
    startLabel_->setText(QString::fromStdString(DateText(start)));
    endLabel_->setText(QString::fromStdString(DateText(end)));
}

// Takes the date unchecked. The start may lie after the end for a while, as when both are being
// moved; OnDecide compares them once the user is done.
void CPeriodEntryDlg::TakePickedDate(bool isEnd, const SplitDate& date) {
    (isEnd ? end : start) = date;
    ShowDates();
}

void CPeriodEntryDlg::Pick(bool isEnd) {
    SplitDate date = isEnd ? end : start;
    // A blank date, or one outside the school year, would give the calendar no month to open on,
    // so it opens on 1 April. The 0 for the year does no harm: only month and day are handed to
    // the popup.
    if (!IsValidSchoolYearDate(date.month, date.day, g_settings.g_schoolYear)) date = {0, 4, 1};
    QWidget* button = GetDlgItem(this, isEnd ? kEndPick : kStartPick);
    // The popup opens 5 pixels below the button and 65 pixels to the left of it, in screen
    // coordinates.
    const QPoint at = button->mapToGlobal(QPoint(-65, button->height() + 5));
    CCalendarPopupDlg popup(at.x(), at.y(), date.month, date.day, this);
    static_cast<void>(popup.DoModal());
    // Escape changes nothing: a date not yet given stays blank.
    if (popup.escaped) return;
    // The year comes from the calendar along with the month and day; OnDecide needs it to compare
    // dates on both sides of New Year.
    TakePickedDate(isEnd, {popup.year, popup.month, popup.day});
}

void CPeriodEntryDlg::OnDecide() {
    // Dates are compared as one number, year * 10000 + month * 100 + day: 1 April 2024 becomes
    // 20240401 and 31 March 2025 becomes 20250331, which is greater although its month is smaller.
    // Equal dates pass, so a period of one day is allowed. The tests stop at the first refusal,
    // and the dialog stays open with the dates as they were.
    auto unset = [](const SplitDate& d) { return d.year == 0 || d.month == 0 || d.day == 0; };
    const char* refusal = nullptr;
    if (unset(start)) refusal = "開始日付がありません。";
    else if (unset(end)) refusal = "終了日付がありません。";
    else if (end.year * 10000 + end.month * 100 + end.day < start.year * 10000 + start.month * 100 + start.day)
        refusal = "実施期間が正しくありません。";
    if (refusal) {
        ShowMessage(refusal, "期間入力", MB_OK | MB_ICONINFORMATION);
        return;
    }
    done(IDOK);
}

// ---------------------------------------------------------------------------------------------
// Confirmation

CPeriodSplitConfirmDlg::CPeriodSplitConfirmDlg(QWidget* parent, const std::string& periods) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(kSplitCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("下記の期間で期間分割を行います。\nよろしいでしょうか？"), this));
    auto* list = new QPlainTextEdit(this);
    list->setReadOnly(true);
    SetDlgCtrlID(list, kListEdit);
    // The caller joins the periods with CR LF; the text box needs a plain line feed for each line
    // end.
    list->setPlainText(QString::fromStdString(periods).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* execute = new QPushButton(QStringLiteral("実行(&G)"), this);
    SetDlgCtrlID(execute, kExecuteId);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(cancel, kCancelId);
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(execute, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

int CPeriodSplitConfirmDlg::DoModal() { return RunModalDialog(*this); }

// ---------------------------------------------------------------------------------------------
// The split

CPeriodSplitDlg::CPeriodSplitDlg(QWidget* parent, const fs::path& folder) : QDialog(parent), folder_(folder) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(kSplitCaption));
    // The model is loaded before any widget is made, because SetScrollRanges and Fill below read
    // it, and Fill takes rows[0] without a test. What LoadSplitAnnualUnits returns is ignored, so
    // the dialog opens even when it reports a failure.
    LoadSplitSubjects(model_, folder_);
    static_cast<void>(LoadSplitAnnualUnits(model_, folder_));
    FillAnnualRowFromTable(model_);

    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    SetDlgCtrlID(tabs_, kTabId);
    // The first tab added becomes current and makes the tab bar emit currentChanged. The signal is
    // connected further down, after the grid and scroll bars exist; connected earlier, it would
    // run ShowGroup on pointers not yet set.
    for (const char* tab : {"１年", "２年", "３年"}) tabs_->addTab(QString::fromUtf8(tab));
    layout->addWidget(tabs_);
    grid_ = new CSelectCellGrid(this);
    SetDlgCtrlID(grid_, kGridId);
    grid_->SetSize(kColumns, kRows);
    const int cw = std::max(1, fontMetrics().averageCharWidth());
    const int lh = fontMetrics().height();
    // Column widths in characters: subject, reference units, annual units, three periods, total.
    // The horizontal scroll bar repeats these figures: its width 36 is 3 * 12, and its offset 22 +
    // 8 + 8 puts it under column 3. Change them together.
    static const int kWidths[kColumns] = {22, 8, 8, 12, 12, 12, 6};
    int width = 0, height = 0;
    for (int c = 0; c < kColumns; ++c) {
        grid_->SetColumnWidth(c, kWidths[c] * cw);
        width += kWidths[c] * cw;
    }
    for (int r = 0; r < kRows; ++r) {
        // The heading row holds two lines of text, the others one. The product comes before the
        // division to keep the fraction: with a line height of 20 the heading is 44 high and the
        // other rows 24.
        const int h = r == 0 ? lh * 22 / 10 : lh * 12 / 10;
        grid_->SetRowHeight(r, h);
        height += h;
    }
    grid_->setFixedSize(width + 3, height + 3);
    grid_->SetLinePen(1, kSubjectRows, GridPenRec(PS_SOLID, 1, RGB(0, 0, 0)));
    grid_->SetHighlightMode(2);
    grid_->SetMarkSelected(1);
    grid_->SetHighlightColor(2, RGB(0, 0, 0));
    grid_->SetHighlightColor(3, RGB(0, 255, 255));
    grid_->SetHighlightColor(4, RGB(255, 255, 255));
    grid_->SetHighlightColor(5, RGB(0, 0, 255));
    if (g_settings.g_edition == 3) grid_->SetHighlightColor(6, RGB(164, 200, 240));
    auto* middle = new QHBoxLayout;
    middle->addWidget(grid_);
    vertical_ = new QScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(vertical_, kVScrollId);
    // Repeats the height of an ordinary row from the loop above, times the eleven subject rows;
    // both must change together.
    vertical_->setFixedHeight(lh * 12 / 10 * kSubjectRows);
    middle->addWidget(vertical_, 0, Qt::AlignBottom);
    middle->setAlignment(vertical_, Qt::AlignTop);
    middle->addStretch();
    layout->addLayout(middle);
    horizontal_ = new QScrollBar(Qt::Horizontal, this);
    SetDlgCtrlID(horizontal_, kHScrollId);
    horizontal_->setFixedWidth(36 * cw);
    auto* under = new QHBoxLayout;
    under->addSpacing((22 + 8 + 8) * cw);
    under->addWidget(horizontal_);
    under->addStretch();
    layout->addLayout(under);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* execute = new QPushButton(QStringLiteral("実行(&G)"), this);
    SetDlgCtrlID(execute, kExecuteId);
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    SetDlgCtrlID(cancel, kCancelId);
    for (QPushButton* b : {execute, cancel}) b->setMinimumWidth(12 * cw);
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(execute, &QPushButton::clicked, this, &CPeriodSplitDlg::OnExecute);
    connect(cancel, &QPushButton::clicked, this, &CPeriodSplitDlg::OnSkip);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { ShowGroup(index + 1); });
    connect(vertical_, &QScrollBar::valueChanged, this, [this] { Fill(); });
    connect(horizontal_, &QScrollBar::valueChanged, this, [this] { Fill(); });
    // The cell arrives packed as column * 65536 + row: 131077 is column 2, row 5. Clicks on the
    // heading, the names, the reference units or the totals are dropped, and the selection stays
    // where it was.
    connect(grid_, &CCellGrid::cellGridNotify, this, [this](unsigned message, int, int cell) {
        const int column = cell / 65536, row = cell % 65536;
        if (column < 2 || column > 5 || row < 1) return;
        grid_->Select(column, row);
        if (message == WM_CELLGRID_DBLCLK) EditCell(column, row);
    });
    SetScrollRanges();
    grid_->Select(2, 1);
    Fill();
}

int CPeriodSplitDlg::DoModal() { return RunModalDialog(*this); }

// Shows another grade from its first subject; the period columns keep their position. group_ is
// set first because the calls below can signal back at once: setCurrentIndex re-enters this
// method, where the index already matches and the recursion ends, and setValue may run Fill, which
// must see the new group.
void CPeriodSplitDlg::ShowGroup(int group) {
    group_ = std::clamp(group, 1, 3);
    if (tabs_->currentIndex() != group_ - 1) tabs_->setCurrentIndex(group_ - 1);
    vertical_->setValue(0);
    SetScrollRanges();
    Fill();
}

// The bar limits the position to its range, and its valueChanged signal fills the grid again.
void CPeriodSplitDlg::ScrollPeriods(int position) { horizontal_->setValue(position); }
void CPeriodSplitDlg::ScrollSubjects(int position) { vertical_->setValue(position); }

// Must follow every change of the group or of the number of periods. The period range leaves room
// for one empty column after the last period, where a new one is added. With four periods the
// model has 5 rows, so the last position is 2; columns 3 to 5 then stand for rows 3, 4 and 5, and
// row 5 does not exist yet.
void CPeriodSplitDlg::SetScrollRanges() {
    const int subjects = int(model_.groups[std::size_t(group_ - 1)].size());
    vertical_->setRange(0, std::max(0, subjects - kSubjectRows));
    vertical_->setPageStep(kSubjectRows);
    horizontal_->setRange(0, std::max(0, int(model_.rows.size()) - 3));
    horizontal_->setPageStep(3);
}

// Column 2 is the whole year and does not scroll. Column 3 shows period 1 at position 0 and period
// 3 at position 2. The result can lie past the last row of the model, so callers compare it with
// rows.size() before they use it.
int CPeriodSplitDlg::PeriodRowOfColumn(int column) const {
    return column == 2 ? 0 : horizontal_->value() + column - 2;
}

// Empties every cell first, so nothing remains of a longer subject list or a removed period; the
// code below writes just the cells that have data.
void CPeriodSplitDlg::Fill() {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            grid_->SetCellText(c, r, "");
            grid_->SetCellColor(0, c, r, RGB(0, 0, 0));
            grid_->SetCellFormat(c, r, r == 0 || c == 0 || c == 1 ? kCentred : kRightAligned);
        }
    grid_->SetCellText(0, 0, Sjis("科目名"));
    grid_->SetCellText(1, 0, Sjis("参考\n単位数"));
    grid_->SetCellText(2, 0, Sjis("年間\n単位数"));
    // Without DT_SINGLELINE, since that flag would keep the line feed in these two headings from
    // breaking the line.
    grid_->SetCellFormat(1, 0, DT_CENTER | DT_VCENTER);
    grid_->SetCellFormat(2, 0, DT_CENTER | DT_VCENTER);
    grid_->SetCellText(6, 0, Sjis("計"));
    grid_->SetCellFormat(0, 12, kCentred);
    grid_->SetCellText(0, 12, Sjis("計"));
    grid_->SetCellText(0, 13, Sjis("週数"));
    grid_->SetCellText(0, 14, Sjis("期間"));
    const auto& members = model_.groups[std::size_t(group_ - 1)];
    const SplitPeriodRow& annual = model_.rows[0];
    for (int r = 1; r <= kSubjectRows; ++r) {
        // Grid row 1 shows the subject at the scroll position: at position 4, row 1 is member 4 of
        // the group and row 11 is member 14.
        const int n = vertical_->value() + r - 1;
        if (n >= int(members.size())) break;
        // The group holds indices into model_.subjects, and the same index finds the subject's
        // units in each row of the model.
        const std::size_t s = std::size_t(members[std::size_t(n)]);
        const SplitSubject& subject = model_.subjects[s];
        // A units list may be shorter than the subject list; the missing entry counts as 0.
        const int annualUnits = s < annual.units.size() ? annual.units[s] : 0;
        // Blue when the periods add up to the annual units, red when they exceed them, black while
        // units are still to be given out. With 35 annual units a total of 35 is blue, 40 red and
        // 30 black.
        const COLORREF color = subject.total == annualUnits ? RGB(0, 0, 255)
                               : subject.total > annualUnits ? RGB(255, 0, 0)
                                                              : RGB(0, 0, 0);
        grid_->SetCellText(0, r, NameOf(subject.record));
        grid_->SetCellFormat(0, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        char range[32];
        if (subject.annual.referenceMin == subject.annual.referenceMax)
            std::snprintf(range, sizeof range, "%d", subject.annual.referenceMin);
        else
            std::snprintf(range, sizeof range, "%d-%d", subject.annual.referenceMin, subject.annual.referenceMax);
        grid_->SetCellText(1, r, range);
        grid_->SetCellText(2, r, Number(annualUnits));
        for (int c = 3; c <= 5; ++c) {
            const int p = PeriodRowOfColumn(c);
            if (p < int(model_.rows.size()) && s < model_.rows[std::size_t(p)].units.size())
                grid_->SetCellText(c, r, Number(model_.rows[std::size_t(p)].units[s]));
        }
        grid_->SetCellText(6, r, Number(subject.total));
        for (int c = 0; c < kColumns; ++c) grid_->SetCellColor(0, c, r, color);
    }
    grid_->SetCellText(2, 12, Number(annual.groupSums[std::size_t(group_ - 1)]));
    for (int c = 3; c <= 5; ++c) {
        const int p = PeriodRowOfColumn(c);
        if (p >= int(model_.rows.size())) {
            // The empty column keeps a blank heading and no values; a double-click in it adds a
            // period.
            grid_->SetCellText(c, 0, " ");
            continue;
        }
        const SplitPeriodRow& row = model_.rows[std::size_t(p)];
        char text[48];
        // The number is the period's row in the model, which starts at 1 because row 0 is the
        // whole year.
        std::snprintf(text, sizeof text, "No.%d", p);
        grid_->SetCellText(c, 0, text);
        grid_->SetCellText(c, 12, Number(row.groupSums[std::size_t(group_ - 1)]));
        grid_->SetCellText(c, 13, Number(row.weeks));
        grid_->SetCellText(c, 14, SplitPeriodText(row));
    }
    // The grid keeps a picture of its cells: it is drawn again from the texts just set.
    grid_->Redraw();
}

// The grid holds its texts in Shift_JIS, as the headings in Fill are set, so they are converted
// back here.
std::string CPeriodSplitDlg::CellText(int column, int row) const { return SjisToUtf8(grid_->GetCellText(column, row)); }

// Opens the keypad at the upper right corner of the cell, limited to 0 up to maximum. value is
// written only when true is returned; on a cancel or an invalid entry the caller must leave the
// model alone.
bool CPeriodSplitDlg::AskUnits(int column, int row, int maximum, int& value) {
    DrawRect rect{};
    grid_->GetCellRect(column, row, &rect);
    const QPoint at = grid_->mapToGlobal(QPoint(rect.right, rect.top));
    CNumberInputDlg keypad(this);
    keypad.upperLimit = maximum;
    keypad.lowerLimit = 0;
    keypad.pointX = at.x();
    keypad.pointY = at.y();
    if (keypad.DoModal() != IDOK || keypad.value == kNumberInputInvalid) return false;
    value = keypad.value;
    return true;
}

void CPeriodSplitDlg::EditCell(int column, int row) {
    if (column < 2 || column > 5 || row < 1 || row >= kRows) return;
    const int p = PeriodRowOfColumn(column);
    // Tested before the meaning of the row, so any row of an empty column offers a new period.
    // Past this point p is a valid row of the model.
    if (p >= int(model_.rows.size())) {
        AddPeriod();
        return;
    }
    if (row == 13 && p > 0) {
        int weeks = 0;
        if (!AskUnits(column, row, kMaxSplitWeeks, weeks)) return;
        // The keypad accepts 0, but a period has at least one week: 0 is stored as 1.
        static_cast<void>(SetWeeks(model_, std::max(weeks, 1), p));
    } else if (row == 14 && p > 0) {
        // A copy, because the row it comes from is removed from the model below.
        SplitPeriodRow current = model_.rows[std::size_t(p)];
        CPeriodEntryDlg entry(this, current.start, current.end, true);
        const int result = entry.DoModal();
        if (result == CPeriodEntryDlg::kDeleted) {
            static_cast<void>(RemoveSplitPeriod(model_, p));
            SetScrollRanges();
        } else if (result == IDOK) {
            // The check comes before the removal, so a refusal leaves the model whole. p names the
            // row being edited; AddPeriod passes -1, as its period has no row yet.
            if (!CheckSplitPeriod(model_, entry.start, entry.end, p)) {
                ShowMessage("この期間は他の期間と重複しています。", "実施期間入力", MB_OK | MB_ICONINFORMATION);
                return;
            }
            current.start = entry.start;
            current.end = entry.end;
            // The row is taken out and inserted again with its new dates; current carries its
            // weeks and units across. p is not used after this.
            static_cast<void>(RemoveSplitPeriod(model_, p));
            static_cast<void>(InsertSplitPeriod(model_, current));
        }
    } else if (row <= kSubjectRows) {
        const int n = vertical_->value() + row - 1;
        // Rows below the last subject of a short group have nothing to edit.
        if (GetSubjectIndex(model_, group_, n) < 0) return;
        int units = 0;
        if (!AskUnits(column, row, p == 0 ? kMaxAnnualUnits : kMaxPeriodUnits, units)) return;
        static_cast<void>(SetSplitUnits(model_, units, group_, n, p));
    }
    // A cancelled date dialog ends here too, and so do cells without an edit, such as the sums or
    // the weeks of the whole year; the grid is then drawn from an unchanged model.
    Fill();
}

void CPeriodSplitDlg::AddPeriod() {
    // The limit counts the whole-year row as well, as rows.size() does.
    if (int(model_.rows.size()) >= kMaxSplitRows) {
        ShowMessage("これ以上期間を追加できません。", "期間追加", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (ShowMessage("期間を追加しますか？", "期間追加", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    CPeriodEntryDlg entry(this, {}, {}, false);
    if (entry.DoModal() != IDOK) return;
    if (!CheckSplitPeriod(model_, entry.start, entry.end, -1)) {
        ShowMessage("この期間は他の期間と重複しています。", "実施期間入力", MB_OK | MB_ICONINFORMATION);
        return;
    }
    static_cast<void>(InsertSplitPeriod(model_, NewSplitPeriodRow(model_, entry.start, entry.end)));
    // The new period lengthens the range, so this comes after the insertion.
    SetScrollRanges();
    Fill();
}

void CPeriodSplitDlg::OnExecute() {
    // A single row is the whole year alone, so there is no period to write.
    if (model_.rows.size() < 2) {
        ShowMessage("期間が登録されていません。", kSplitCaption, MB_OK | MB_ICONERROR);
        return;
    }
    std::string periods;
    // Starts at 1 to leave out the whole year. The separator stands before each period except the
    // first, so the text has no empty last line.
    for (std::size_t r = 1; r < model_.rows.size(); ++r)
        periods += (r > 1 ? "\r\n" : "") + SplitPeriodText(model_.rows[r]);
    CPeriodSplitConfirmDlg confirm(this, periods);
    if (confirm.DoModal() != IDOK) return;
    const SplitWriteResult result = WriteSplit(model_, folder_);
    if (result.busy) {
        // Nothing was written: the user may try again once the other program is done, or skip.
        TellFolderBusy(result.holder, kSplitCaption);
        return;
    }
    if (!result.failed.empty()) {
        std::string text = "次の期間のフォルダーを作成できませんでした。";
        // failed holds rows of the model, which give the period texts for the message.
        for (int r : result.failed) text += std::string("\n").append(SplitPeriodText(model_.rows[std::size_t(r)]));
        ShowMessage(text, kSplitCaption, MB_OK | MB_ICONERROR);
    }
    if (!result.listWritten)
        ShowMessage("実施期間情報ファイルは 作成できませんでした。", "実施期間情報", MB_OK | MB_ICONINFORMATION);
    // Failed folders or a missing list file have been reported but do not keep the dialog open; a
    // busy folder does, by the return above.
    done(IDOK);
}

// Serves the cancel button and Escape alike. Without a yes the dialog stays open with the edits
// made so far.
void CPeriodSplitDlg::OnSkip() {
    if (ShowMessage("期間分割を行わずに次に進んでもよろしいでしょうか？", kSplitCaption, MB_YESNO | MB_ICONQUESTION) ==
        IDYES)
        done(IDCANCEL);
}

// Enter and Escape are handled here and not passed on, because QDialog would press the default
// button for the one and close without a question for the other. The arrows move the selection
// within columns 2 to 5 and scroll when it reaches the edge.
void CPeriodSplitDlg::keyPressEvent(QKeyEvent* event) {
    int column = 2, row = 1;
    grid_->GetSelection(&column, &row);
    const int subjects = std::max(kSubjectRows, int(model_.groups[std::size_t(group_ - 1)].size()));
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: EditCell(column, row); return;
    case Qt::Key_Escape: OnSkip(); return;
    case Qt::Key_Left:
        // Column 2 does not scroll, so the periods must be back at position 0 before the selection
        // steps from column 3 into it.
        if (column > 3 || (column == 3 && horizontal_->value() == 0)) grid_->Select(column - 1, row);
        else if (column == 3) horizontal_->setValue(horizontal_->value() - 1);
        return;
    case Qt::Key_Right:
        if (column < 5) grid_->Select(column + 1, row);
        else if (horizontal_->value() < horizontal_->maximum()) horizontal_->setValue(horizontal_->value() + 1);
        return;
    case Qt::Key_Up:
        if (row > 1) grid_->Select(column, row - 1);
        else if (vertical_->value() > 0) vertical_->setValue(vertical_->value() - 1);
        return;
    case Qt::Key_Down:
        // On the last subject row the list scrolls until its end is seen, then the selection goes
        // on to the sums. With 15 subjects it scrolls at positions 0 to 3; at 4, 4 + 11 is no
        // longer below 15 and row 12 is selected.
        if (row == kSubjectRows && vertical_->value() + kSubjectRows < subjects) vertical_->setValue(vertical_->value() + 1);
        else if (row < kRows - 1) grid_->Select(column, row + 1);
        return;
    default: QDialog::keyPressEvent(event);
    }
}
