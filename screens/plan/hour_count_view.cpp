/*
 * Shows a table of lesson hours for a chosen grade or teacher between two dates, with rows down
 * the side and classes across, and prints it. Nearly all of the screen's state lives in table_:
 * the date cells, the mode commands, the target list and the settings dialog change it, functions
 * of the model do the counting, and Paint draws from it. Choosing a target or changing a date does
 * not count hours; that waits for the calculate command, which needs a target and acceptable dates
 * first. Anything that may change the number or width of rows and columns ends in LayOut, so that
 * the scroll ranges are worked out again.
 */
#include "screens/plan/hour_count_view.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "platform/app_cursor.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "screens/common/list_commands.h"
#include "screens/common/screen_printing.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"

namespace {

// Registered during static initialization: the screen number is tied to a factory that builds the
// view for a given frame.
const ScreenViewRegistration kHourCount{SCREEN_HOUR_COUNT, [](IScreenFrame& frame) { return new CScr3X0v(frame); }};

// Upper limit for class columns side by side, however wide the window is; further classes are
// reached with the horizontal scroll bar.
constexpr int kMaxShownColumns = 12;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

QString Q(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

// A date cell: the spin arrows go through the model's rules, a typed number only within its range.
class DateSpinBox : public QSpinBox {
public:
    // spin must be callable, since stepBy calls it without a check.
    DateSpinBox(QWidget* parent, std::function<void(bool up)> spin) : QSpinBox(parent), spin_(std::move(spin)) {}
    // Replaces the built-in stepping: the cell's own value is not touched here, and the callback
    // must show the new one. Only the direction is passed on, so a page key worth ten steps still
    // moves the date by one.
    void stepBy(int steps) override {
        if (steps != 0) spin_(steps > 0);
    }
    // Both arrows stay enabled at the ends of the range. By default the up arrow would go dead at
    // month 12, and the model would never hear of the step.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<void(bool)> spin_;
};

}  // namespace

// ---- 表示モード設定 ----

CHourCountDisplayDlg::CHourCountDisplayDlg(HourCountTable& table, QWidget* parent) : QDialog(parent), table_(table) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("表示モード設定"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("項目"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("科目名長さ"), this), 1, 0);
    subjectLength_ = new QSpinBox(this);
    subjectLength_->setRange(1, 20);
    // The value is set before the signal is connected below, so opening the dialog writes nothing
    // into the table.
    subjectLength_->setValue(table.subjectNameLength);
    SetDlgCtrlID(subjectLength_, kSubjectLengthId);
    grid->addWidget(subjectLength_, 1, 1);
    subjectAbbreviation_ = new QCheckBox(QStringLiteral("科目名略号表示する"), this);
    subjectAbbreviation_->setChecked(table.subjectAbbreviations);
    SetDlgCtrlID(subjectAbbreviation_, kSubjectAbbreviationId);
    grid->addWidget(subjectAbbreviation_, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("クラス名長さ"), this), 3, 0);
    classLength_ = new QSpinBox(this);
    classLength_->setRange(1, 8);
    classLength_->setValue(table.classNameLength);
    SetDlgCtrlID(classLength_, kClassLengthId);
    grid->addWidget(classLength_, 3, 1);
    classAbbreviation_ = new QCheckBox(QStringLiteral("クラス名略号表示する"), this);
    classAbbreviation_->setChecked(table.classAbbreviations);
    SetDlgCtrlID(classAbbreviation_, kClassAbbreviationId);
    grid->addWidget(classAbbreviation_, 4, 0, 1, 2);
    auto* close = new QPushButton(QStringLiteral("終 了(&X)"), this);
    SetDlgCtrlID(close, kCloseId);
    grid->addWidget(close, 5, 1);
    // The numbers change at once; the check boxes are taken by 終了 alone.
    connect(subjectLength_, &QSpinBox::valueChanged, this, [this](int v) { table_.subjectNameLength = v; });
    connect(classLength_, &QSpinBox::valueChanged, this, [this](int v) { table_.classNameLength = v; });
    // Closing the window any other way leaves the two abbreviation flags as they were, while
    // changed lengths stay changed, as there is no cancel that restores them.
    connect(close, &QPushButton::clicked, this, [this] {
        table_.subjectAbbreviations = subjectAbbreviation_->isChecked();
        table_.classAbbreviations = classAbbreviation_->isChecked();
        accept();
    });
}

int CHourCountDisplayDlg::DoModal() { return RunModalDialog(*this); }

// ---- The screen ----

CScr3X0v::CScr3X0v(IScreenFrame& frame) : CDrawnScreenView(frame) {
    targetLabel_ = new QLabel(this);
    targetList_ = new QComboBox(this);
    SetDlgCtrlID(targetList_, kTargetListId);
    // activated is sent for a choice by the user and not for setCurrentIndex, so OnSelectTarget
    // and FillTargetList can set the index without calling back into the selection.
    connect(targetList_, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { OnSelectTarget(index); });
    // Five texts surround four cells: text i stands to the left of cell i, and the last one closes
    // the line.
    static const char* const kTexts[] = {"開 始 日", "月 ", "日 ～ 終 了 日", "月 ", "日 "};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kTexts[i]), this);
        dateLabels_.push_back(label);
        auto* cell = new DateSpinBox(this, [this, i](bool up) { OnDateSpin(i, up); });
        // Even cells are months and odd cells are days: 0 and 1 the start, 2 and 3 the end. The
        // day limit does not follow the month, so 31 can be typed beside month 4. The range is set
        // before the connection below, because it moves the value from 0 to 1 and that would
        // otherwise overwrite the table's date.
        cell->setRange(1, i % 2 == 0 ? 12 : 31);
        cell->setStyleSheet(QStringLiteral("color: blue"));
        SetDlgCtrlID(cell, kStartMonthId + i);
        // Takes typed numbers into the table. The order of fields must match the cell numbering
        // and the values array in ShowDates.
        connect(cell, &QSpinBox::valueChanged, this, [this, i](int value) {
            if (filling_) return;
            int* fields[] = {&table_.startMonth, &table_.startDay, &table_.endMonth, &table_.endDay};
            *fields[i] = value;
        });
        dateCells_[std::size_t(i)] = cell;
    }
    dateLabels_.push_back(new QLabel(QString::fromUtf8(kTexts[4]), this));
    rowBar_ = new QScrollBar(Qt::Vertical, this);
    columnBar_ = new QScrollBar(Qt::Horizontal, this);
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int v) {
        firstRow_ = v;
        canvas_->Redraw();
    });
    // The first visible class is kept in the table, unlike the first visible row, which belongs to
    // the view.
    connect(columnBar_, &QScrollBar::valueChanged, this, [this](int v) {
        table_.firstShownClass = v;
        canvas_->Redraw();
    });
    columnBar_->setPageStep(5);
    AddCommands();
}

CScr3X0v::~CScr3X0v() = default;

// The dates and the list are filled before LayOut, which measures the labels and sizes the scroll
// bars from the table. Without a shell the mode buttons are left out and the rest still works.
void CScr3X0v::OnInitialUpdate() {
    if (IShell* shell = Shell()) {
        shell->AddDialogBarCommand(304, kGradeModeCommand, "学年", true);
        shell->AddDialogBarCommand(304, kTeacherModeCommand, "先生", true);
    }
    FillTargetList();
    ShowDates();
    LayOut();
}

void CScr3X0v::FillTargetList() {
    targetLabel_->setText(table_.mode == HOUR_TARGET_GRADE ? QStringLiteral("学　年") : QStringLiteral("先　生"));
    // targets_ and the combo box are filled in the same order, so an index in the list is also an
    // index in targets_.
    targets_ = HourCountTargets(table_.mode);
    targetList_->clear();
    for (const HourTarget& t : targets_) targetList_->addItem(Q(t.name).trimmed());
    // Qt makes the first item added to an empty combo box current. Clearing the index keeps the
    // list from showing a target that nobody has chosen.
    targetList_->setCurrentIndex(-1);
}

void CScr3X0v::ShowDates() {
    // While filling_ is set, the cells' change handler does not write back. A value outside a
    // cell's range would otherwise be clamped by the cell and then stored in the table.
    filling_ = true;
    const int values[] = {table_.startMonth, table_.startDay, table_.endMonth, table_.endDay};
    for (int i = 0; i < 4; ++i) dateCells_[std::size_t(i)]->setValue(values[i]);
    filling_ = false;
}

void CScr3X0v::AddCommands() {
    commands_.Add(kCalculateCommand, [this] { OnCalculate(); });
    commands_.Add(kDisplayCommand, [this] { OnDisplaySettings(); });
    // Both mode commands share one handler and one state function, and the id tells them apart.
    // The lambda is captured by copy because the stored handlers outlive this call.
    const auto modeOf = [](int id) { return id == kGradeModeCommand ? HOUR_TARGET_GRADE : HOUR_TARGET_TEACHER; };
    commands_.Add({kGradeModeCommand, kTeacherModeCommand}, [this, modeOf](int id) { SwitchMode(modeOf(id)); },
                  [this, modeOf](int id) { return CommandUiState{true, table_.mode == modeOf(id)}; });
    commands_.Add(CMD_PRINT, [this] { OnFilePrint(); });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CScr3X0v::OnSelectTarget(int index) {
    // A list closed without a choice chooses nothing.
    if (index < 0 || index >= int(targets_.size())) return;
    targetList_->setCurrentIndex(index);
    SelectHourCountTarget(table_, targets_[std::size_t(index)]);
    firstRow_ = 0;
    LayOut();
}

void CScr3X0v::SwitchMode(int mode) {
    // Choosing the current mode again does nothing, which keeps the chosen target and the scroll
    // position.
    if (table_.mode == mode) return;
    // The model goes first, since FillTargetList reads the mode from the table to pick its label
    // and its entries.
    SwitchHourCountMode(table_, mode);
    FillTargetList();
    firstRow_ = 0;
    LayOut();
}

// The second argument of the model calls is true for the start date and false for the end date:
// cell 2 with the up arrow steps the end month up. All four cells are shown again, so a step that
// also alters another field becomes visible.
void CScr3X0v::OnDateSpin(int cell, bool up) {
    if (cell % 2 == 0) SpinHourCountMonth(table_, cell == 0, up);
    else SpinHourCountDay(table_, cell == 1, up);
    ShowDates();
}

void CScr3X0v::OnCalculate() {
    // The result is 0 for acceptable dates and otherwise the number of the message to show.
    // Checking here also catches what was typed, which bypasses the spin rules.
    if (const int bad = CheckHourCountDates(table_); bad != 0) {
        ShowAppMessage(bad);
        return;
    }
    // With no target chosen the command ends silently, leaving the table as it is.
    if (table_.selection < 1) return;
    YearTimetables year;
    bool listed = false;
    {
        // The wait cursor lasts for this block, so it is gone before the message boxes below
        // appear.
        AppWaitCursor wait(*this);
        // The current period counts the timetable in hand, saved or not; the other periods the saved
        // timetable the period list names for them.
        listed = ReadYearTimetables(year, CurrentTimetableInHand()) == 0;
        if (listed) static_cast<void>(CalculateHourCountTable(table_, year));
    }
    canvas_->Redraw();
    // A timetable set but not read is said below, with the line that could not be read.
    if (listed && NoTimetableSet(year)) ShowMessage(kNoPeriodTimetableText, kHourCountCaption, MB_OK | MB_ICONINFORMATION);
    if (!table_.unread.empty()) {
        std::string text = "次の期間の時間割を読めませんでした。その期間の時数は0になります。";
        for (const auto& [position, why] : table_.unread) {
            // position is an index into the period list, which must still be the list that the
            // calculation used.
            const PeriodRec& node = g_periods.g_periodList[std::size_t(position)];
            text += '\n';
            // Exactly four characters are taken from each date field, so no terminator is relied
            // on. Each line reads start, hyphen, end, colon and reason.
            text.append(node.start, 4);
            text += '-';
            text.append(node.end, 4);
            text += ": ";
            text += why;
        }
        ShowMessage(text, kHourCountCaption, MB_OK | MB_ICONWARNING);
    }
}

void CScr3X0v::OnDisplaySettings() {
    CHourCountDisplayDlg dialog(table_, this);
    // The dialog's result is ignored because the lengths may have changed however it was closed.
    static_cast<void>(dialog.DoModal());
    // The labels come from the rows: the settings change them at once.
    LayOut();
}

void CScr3X0v::OnFilePrint() {
    if (ShowMessage("印字してもよろしいですか。", kHourCountCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return;
    // Printing and preview build their job from the table as it stands; neither counts the hours
    // again.
    PrintListJob(this, HourListPrintJob(table_));
}

void CScr3X0v::OnFilePrintPreview() { PreviewListJob(this, HourListPrintJob(table_)); }

int CScr3X0v::ShownColumns() const {
    const int w = g_frameFonts.g_charWidth;
    const int labelWidth = (table_.subjectNameLength + 4) * w;
    const int columnWidth = (table_.classNameLength + 1) * w;
    // At least one column counts as fitting, even in a very narrow window. With a character width
    // of 8, name lengths 10 and 4, a window of 800 and a bar of 16, the labels take 112 and a
    // column 40, so 672 / 40 gives 16, which the limit cuts to 12. With 5 classes the result is 5,
    // and with none it is 0.
    const int fit = std::max(1, (width() - labelWidth - rowBar_->sizeHint().width()) / std::max(columnWidth, 1));
    return std::clamp(std::min(fit, kMaxShownColumns), 0, int(table_.classes.size()));
}

int CScr3X0v::ShownRows() const {
    const int h = g_frameFonts.g_rowHeight;
    const int top = 6 * g_frameFonts.g_lineHeight;
    // One row is taken off for the class headings. For example, 488 usable pixels at a row height
    // of 20 hold 24 rows, which leaves 23 for data. The result is at least 1, so it can exceed the
    // rows the table has.
    return std::max(1, (height() - top - columnBar_->sizeHint().height()) / std::max(h, 1) - 1);
}

void CScr3X0v::PlaceScrollBars() {
    const int top = 5 * g_frameFonts.g_lineHeight;
    const int barW = rowBar_->sizeHint().width(), barH = columnBar_->sizeHint().height();
    rowBar_->setGeometry(width() - barW, top, barW, height() - top - barH);
    columnBar_->setGeometry(0, height() - barH, width() - barW, barH);
    // The maximum is the first row at which the last page is full: 30 rows with 23 shown give 0 to
    // 7. A table that fits gives 0 to 0. Shrinking a range can move the bar's value, which runs
    // its change handler at once.
    rowBar_->setRange(0, std::max(0, int(table_.rows.size()) - ShownRows()));
    rowBar_->setPageStep(ShownRows());
    columnBar_->setRange(0, std::max(0, int(table_.classes.size()) - ShownColumns()));
    // Fewer classes or wider columns can leave the old position past the end. With 20 classes and
    // 12 shown the maximum is 8, so a first class of 10 is pulled back to 8 and Paint does not
    // read beyond the last class.
    table_.firstShownClass = std::clamp(table_.firstShownClass, 0, columnBar_->maximum());
    firstRow_ = std::clamp(firstRow_, 0, rowBar_->maximum());
}

void CScr3X0v::LayOut() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    targetLabel_->setGeometry(2 * w, h, 8 * w, h + 6);
    targetList_->setGeometry(10 * w, h - 2, 14 * w, h + 8);
    int x = 2 * w;
    const int y = 3 * h;
    for (int i = 0; i < 4; ++i) {
        QLabel* label = dateLabels_[std::size_t(i)];
        // Each label is as wide as its text in its own font plus 4 pixels, and x runs on from item
        // to item, so a changed text or font shifts everything to its right.
        const int labelWidth = label->fontMetrics().horizontalAdvance(label->text()) + 4;
        label->setGeometry(x, y, labelWidth, h + 6);
        x += labelWidth;
        dateCells_[std::size_t(i)]->setGeometry(x, y - 2, 6 * w, h + 8);
        x += 6 * w + 4;
    }
    dateLabels_.back()->setGeometry(x, y, 4 * w, h + 6);
    PlaceScrollBars();
    CDrawnScreenView::LayOut();
}

void CScr3X0v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const int w = g_frameFonts.g_charWidth, rowH = g_frameFonts.g_rowHeight;
    const int top = 5 * g_frameFonts.g_lineHeight;
    const int labelWidth = (table_.subjectNameLength + 4) * w;
    const int columnWidth = (table_.classNameLength + 1) * w;
    // The last page may hold fewer rows than fit, so the count is cut to those left after
    // firstRow_. Paint must use the same column count as PlaceScrollBars, or the last classes
    // could not be scrolled into view.
    const int columns = ShownColumns(), rows = std::min(ShownRows(), int(table_.rows.size()) - firstRow_);
    const int right = labelWidth + columns * columnWidth;
    // The extra row is the heading. With 3 data rows the table is 4 rows high, and an empty table
    // still shows its heading row.
    const int bottom = top + (std::max(rows, 0) + 1) * rowH;
    // The white area goes one pixel past the right and bottom edges so that the closing rules lie
    // on it.
    dc.FillSolidRect({0, top, std::max(right, labelWidth) + 1, bottom + 1}, kWhite);
    dc.SetTextColor(kBlack);
    for (int c = 0; c < columns; ++c) {
        const int column = table_.firstShownClass + c;
        dc.TextOut(labelWidth + c * columnWidth + w / 2, top + 2, HourCountClassHeading(table_, column));
    }
    for (int r = 0; r < rows; ++r) {
        const int row = firstRow_ + r;
        const int y = top + (r + 1) * rowH;
        dc.SetTextColor(kBlack);
        dc.TextOut(w, y + 2, HourCountRowLabel(table_, row));
        dc.SetTextColor(kBlue);
        for (int c = 0; c < columns; ++c)
            dc.TextOut(labelWidth + c * columnWidth, y + 2, HourCountCellText(table_, row, table_.firstShownClass + c));
    }
    // The rules of the table.
    for (int r = 0; r <= std::max(rows, 0) + 1; ++r) {
        dc.MoveTo(0, top + r * rowH);
        dc.LineTo(right + 1, top + r * rowH);
    }
    // The rule at c = 0 divides the labels from the first class; the table's left edge is drawn
    // separately after the loop.
    for (int c = 0; c <= columns; ++c) {
        dc.MoveTo(labelWidth + c * columnWidth, top);
        dc.LineTo(labelWidth + c * columnWidth, bottom);
    }
    dc.MoveTo(0, top);
    dc.LineTo(0, bottom);
    // The font that was selected on entry is put back for whoever uses the context next.
    dc.SelectFont(previous);
}
