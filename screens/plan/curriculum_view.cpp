/*
 * Lets the user pick a teacher and then one of that teacher's subjects, and draws, prints and
 * previews that subject's counts per class over the weeks of the school year. One view class
 * serves two screens, the plan and the results, told apart by state_.results. Choosing a teacher
 * empties the class data in state_, choosing a subject fills it again, and LayOut then turns it
 * into scroll ranges and offsets. Painting and clicks both go through Geometry, so a click is
 * resolved against the picture as drawn. The two dialogs edit the view's own state while they are
 * open, so a cancel has to put the earlier values back.
 */
#include "screens/plan/curriculum_view.h"

#include <algorithm>
#include <cstring>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/sjis_fit.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/print/print_jobs.h"
#include "platform/app_cursor.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "platform/sjis_line_edit.h"
#include "screens/common/list_commands.h"
#include "screens/common/list_surface.h"
#include "screens/common/screen_printing.h"
#include "screens/plan/teacher_classes.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "platform/table_scroll_bar.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/spin_button.h"

namespace {

// The flag passed here ends up in state_.results, which selects the command set, the kind of hour
// count and the screen number set while painting.
const ScreenViewRegistration kCurriculum{SCREEN_CURRICULUM, [](IScreenFrame& f) { return new CCurriculumView(f, false); }};
const ScreenViewRegistration kCurriculumResults{SCREEN_CURRICULUM_RESULTS,
                                                [](IScreenFrame& f) { return new CCurriculumView(f, true); }};

QString Q(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }

constexpr unsigned kInformation = MB_OK | MB_ICONINFORMATION;

// Months compared in school-year order (January to March after December).
int SchoolOrder(int month) { return month >= 4 ? month - 4 : month + 8; }

// A click on the picture reaches the view with its point.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void(QPoint)> click) : QObject(parent), click_(std::move(click)) {}
    // Returns false so the press still goes on to the canvas after the callback has run. The
    // button is not looked at, so a right click counts as well.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) click_(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }

private:
    std::function<void(QPoint)> click_;
};

}  // namespace

// ---- 対象ｸﾗｽ選択 ----

namespace {
// The titles of the two columns, 4 and 13 characters wide.
constexpr char kTargetHeader[] = "選@対象クラス@";
// Lines of classes the list shows at a time.
constexpr int kTargetLines = 10;
}  // namespace

// Class marks change at each click, while the months are stepped in start_ and end_ and reach the
// caller's variables in OnRun. The saved copies are what a cancel puts back. Without printMode the
// month labels, cells and spin buttons stay hidden and the months are left alone.
CTargetClassDlg::CTargetClassDlg(const std::vector<std::string>& classNames, std::vector<int>& marks, int& startMonth,
                                 int& endMonth, bool printMode, QWidget* parent)
    : QDialog(parent), names_(classNames), marks_(marks), startMonth_(startMonth), endMonth_(endMonth),
      savedMarks_(marks), savedStart_(startMonth), savedEnd_(endMonth), printMode_(printMode), start_(startMonth),
      end_(endMonth) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("対象ｸﾗｽ選択"));
    const BandListSurface surface = AttachBandList(
        this, table_, kListId, kScrollBarId, [this](IDrawContext& dc) { Paint(dc); },
        [this](int x, int y) { OnLButtonDown(x, y); });
    canvas_ = surface.canvas;
    bar_ = surface.bar;

    // The list from line 2, 5 characters in (15 in the display mode), one row per class.
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    const int listLeft = (printMode_ ? 5 : 15) * w;
    table_.SetProp(1, 2 * h);
    table_.SetProp(2, listLeft);
    table_.SetProp(3, 2);
    table_.SetProp(4, 4, 0);
    table_.SetProp(4, 13, 1);
    table_.SetProp(5, int(names_.size()));
    table_.SetHeader(Utf8ToSjis(kTargetHeader));
    int listBottom = 0;
    {
        // The context is needed just to measure the font and lay the table out, so it lives in
        // this block and is released before the rest of the dialog is built.
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        const TEXTMETRICA tm = dc->GetTextMetrics();
        const int line = tm.tmHeight + tm.tmExternalLeading + 1;
        // With h = 16, line = 17 and extraPixels = 2 this gives 32 + 85 + 10 * 19 = 307.
        listBottom = 2 * h + 5 * line + kTargetLines * (line + table_.extraPixels);
        table_.Layout(*dc, {listLeft, 2 * h, listLeft + 1, listBottom}, bar_);
    }

    // 開始月 and 終了月 one above the other, their month cells and spin buttons beside them.
    CFontLabelBox* labels[] = {&startLabel_, &endLabel_};
    CInputCell* cells[] = {&startCell_, &endCell_};
    const char* const texts[] = {"開始月", "終了月"};
    for (int k = 0; k < 2; ++k) {
        // The start month sits at 2 * h and the end month at 4 * h, which leaves room for cells of
        // height h + 6.
        const int top = (2 + 2 * k) * h;
        labels[k]->SetRect(30 * w, top, 40 * w, top + h + 6);
        labels[k]->SetText(Utf8ToSjis(texts[k]));
        cells[k]->SetAttr(CInputCell::kTop, top);
        cells[k]->SetAttr(CInputCell::kLeft, 40 * w);
        cells[k]->SetAttr(CInputCell::kHeight, h + 6);
        cells[k]->SetAttr(CInputCell::kWidth, 4 * w);
        cells[k]->SetAttr(CInputCell::kNumeric, 1);
        cells[k]->SetAttr(CInputCell::kFieldWidth, 2);
        cells[k]->SetAttr(CInputCell::kValue, k == 0 ? start_ : end_);
        auto* spin = new CSpinButton(this);
        SetDlgCtrlID(spin, k == 0 ? kStartMonthId : kEndMonthId);
        spin->setGeometry(44 * w, top, 2 * w + 4, h + 6);
        spin->setVisible(printMode_);
        // k is captured by value, so each button keeps its own month. StepMonth receives a
        // reference to start_ or end_ and changes it in place.
        spin->onDelta = [this, k](int delta) { StepMonth(k == 0 ? start_ : end_, delta); };
    }

    auto* run = MakeDialogButton(this, "実 行(&G)", kRunId);
    auto* cancel = MakeDialogButton(this, "取 消(&C)", kCancelId);
    connect(run, &QPushButton::clicked, this, [this] { OnRun(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Qt emits rejected for the cancel button, Escape and the window's close box alike, so
    // restoring here covers each way out without 実行.
    connect(this, &QDialog::rejected, this, [this] {
        marks_ = savedMarks_;
        startMonth_ = savedStart_;
        endMonth_ = savedEnd_;
    });
    // The bottom row of buttons a line below the list.
    const int width = 48 * w, height = table_.top + table_.tableHeight + 3 * h;
    // The height depends on table_.top and table_.tableHeight, so the size can be fixed only after
    // the table has been laid out.
    setFixedSize(width, height);
    canvas_->setGeometry(0, 0, width, height);
    PlaceBottomButton(this, cancel, 0, 2, 0);
    PlaceBottomButton(this, run, 1, 2, 1);
    canvas_->Redraw();
}

CTargetClassDlg::~CTargetClassDlg() = default;

int CTargetClassDlg::DoModal() { return RunModalDialog(*this); }

void CTargetClassDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    table_.DrawFrame(dc);
    // A class without a mark entry is drawn as unmarked, so a marks vector shorter than the names
    // is not read past its end.
    for (int r = 0; r < int(names_.size()); ++r) {
        // " ●" for a marked class, else three blanks.
        const bool marked = r < int(marks_.size()) && marks_[std::size_t(r)] == 1;
        table_.DrawCell(dc, 0, r, marked ? Utf8ToSjis(" ●") : std::string("   "));
        std::string name = names_[std::size_t(r)];
        // Pads a short name with blanks and cuts a long one, so each name cell is drawn with
        // exactly CODE_LEN bytes.
        name.resize(CODE_LEN, ' ');
        table_.DrawCell(dc, 1, r, name);
    }
    table_.ClearEmptyRows(dc);
    if (printMode_) {
        startLabel_.Draw(dc);
        endLabel_.Draw(dc);
        startCell_.Draw(dc);
        endCell_.Draw(dc);
    }
    dc.SelectFont(previous);
}

// A negative row from HitTest means that the point is on no class, and the click is ignored.
void CTargetClassDlg::OnLButtonDown(int x, int y) {
    const int row = table_.HitTest(x, y);
    if (row >= 0) ToggleClass(row);
}

// The row is checked against marks_, not names_, because marks_ is what gets written. A mark other
// than 1 counts as unset and becomes 1.
void CTargetClassDlg::ToggleClass(int row) {
    if (row < 0 || row >= int(marks_.size())) return;
    marks_[std::size_t(row)] = marks_[std::size_t(row)] == 1 ? 0 : 1;
    canvas_->Redraw();
}

// A positive delta lowers the month and a negative one raises it. The value stops at the ends
// instead of wrapping: 12 with delta -1 gives 13 and is held at 12. Both cells are refreshed
// because the reference does not tell which month was changed.
void CTargetClassDlg::StepMonth(int& month, int delta) {
    month = std::clamp(month - delta, 1, 12);
    startCell_.SetAttr(CInputCell::kValue, start_);
    endCell_.SetAttr(CInputCell::kValue, end_);
    canvas_->Redraw();
}

// Months are compared by their place in the school year. April to March gives 0 and 11 and is
// accepted; January to December gives 9 and 8 and is refused, with the dialog left open. Equal
// months pass and mean a single month. In display mode the months are neither checked nor stored.
void CTargetClassDlg::OnRun() {
    if (printMode_) {
        if (SchoolOrder(end_) < SchoolOrder(start_)) {
            ShowMessage("終了月は開始月の関係に誤りがあります。", "", kInformation);
            return;
        }
        startMonth_ = start_;
        endMonth_ = end_;
    }
    accept();
}

// ---- 書式設定 ----

CCurriculumFormatSheet::CCurriculumFormatSheet(CurriculumFormat& format, int mode, QWidget* parent)
    : QDialog(parent), format_(format), mode_(mode) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("書式設定"));
    // The sheet starts from the file, with every page record at its defaults first.
    char face[30] = {};
    std::memcpy(face, g_settings.g_dispFontName, sizeof face);
    // The length is bounded by strnlen because a face name that fills all 30 bytes has no
    // terminator.
    SetCurriculumPageDefaults(format_, face, PointLogFont(std::string_view(face, strnlen(face, sizeof face)), 12,
                                                          g_printer.g_screenDpiY));
    (void)ReadCurriculumFormat(g_settings.g_dataFolder, mode_, format_);

    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    layout->addWidget(pages_);
    // The range is set before the signal is connected. A new QSpinBox holds 0, so a range starting
    // at 1 or 5 changes its value, and a connected signal would call Recompute while the other
    // controls do not exist yet.
    const auto spin = [this](QWidget* parent, int id, int low, int high) {
        auto* s = new QSpinBox(parent);
        s->setRange(low, high);
        SetDlgCtrlID(s, id);
        connect(s, &QSpinBox::valueChanged, this, [this] {
            if (!filling_) Recompute();
        });
        return s;
    };
    // 用紙設定
    auto* paperPage = new QWidget(pages_);
    auto* paperGrid = new QGridLayout(paperPage);
    auto* sizeBox = new QGroupBox(QStringLiteral("用紙サイズ"), paperPage);
    auto* sizeGrid = new QGridLayout(sizeBox);
    paper_ = new QComboBox(sizeBox);
    for (const char* item : {" Ａ４", " Ｂ５", " Ｂ４", " Ａ３", " 自由"}) paper_->addItem(QString::fromUtf8(item));
    SetDlgCtrlID(paper_, kPaperId);
    sizeGrid->addWidget(new QLabel(QStringLiteral(" 用   紙 "), sizeBox), 0, 0);
    sizeGrid->addWidget(paper_, 0, 1);
    static const char* const kSizeLabels[] = {" 縦   幅 ", " 横   幅 ", " 行   数 ", " 桁   数 ", "月数", "クラス数"};
    static const int kSizeIds[] = {kHeightId, kWidthId, kRowsId, kCharsId, kMonthsId, kClassesId};
    for (int i = 0; i < 6; ++i) {
        sizeGrid->addWidget(new QLabel(QString::fromUtf8(kSizeLabels[i]), sizeBox), i + 1, 0);
        // 1 to 999 is a starting range. Show narrows it for rows, characters, months and classes;
        // height and width keep it.
        size_[std::size_t(i)] = spin(sizeBox, kSizeIds[i], 1, 999);
        sizeGrid->addWidget(size_[std::size_t(i)], i + 1, 1);
        if (i < 2) sizeGrid->addWidget(new QLabel(QStringLiteral("mm"), sizeBox), i + 1, 2);
        else {
            // The first two sizes carry the unit mm, so the range labels start at the third:
            // ranges_[0] belongs to the rows and ranges_[3] to the classes.
            ranges_[std::size_t(i - 2)] = new QLabel(sizeBox);
            sizeGrid->addWidget(ranges_[std::size_t(i - 2)], i + 1, 2);
        }
    }
    paperGrid->addWidget(sizeBox, 0, 0);
    auto* orientationBox = new QGroupBox(QStringLiteral("用紙の向き"), paperPage);
    auto* orientationLayout = new QVBoxLayout(orientationBox);
    orientation_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(i == 0 ? QStringLiteral("縦") : QStringLiteral("横"), orientationBox);
        SetDlgCtrlID(b, i == 0 ? kPortraitId : kLandscapeId);
        // The group id is the orientation value itself, so Show can look the button up with
        // button(p.orientation) and the click handler can store the id directly.
        orientation_->addButton(b, i);
        orientationLayout->addWidget(b);
    }
    paperGrid->addWidget(orientationBox, 0, 1);
    pages_->addTab(paperPage, QStringLiteral("用紙設定"));
    // activated fires for a choice by the user and not for setCurrentIndex, so Show can set the
    // combo box without coming back here. The index is stored as the paper kind, which ties the
    // order of the items to the PAPER_ values.
    connect(paper_, QOverload<int>::of(&QComboBox::activated), this, [this](int kind) {
        CurriculumPageRec& p = format_.pages[0];
        p.paperKind = kind;
        CurriculumPaperSize(p.paperKind, p.orientation, p.paperHeight, p.paperWidth);
        Show();
    });
    connect(orientation_, &QButtonGroup::idClicked, this, [this](int o) {
        CurriculumPageRec& p = format_.pages[0];
        p.orientation = o;
        // The orientation takes part in the paper size, so height and width are fetched again
        // before Show derives the row and character ranges from them.
        CurriculumPaperSize(p.paperKind, p.orientation, p.paperHeight, p.paperWidth);
        Show();
    });
    // 余白設定
    auto* marginPage = new QWidget(pages_);
    auto* marginBox = new QGroupBox(QStringLiteral("マージン"), marginPage);
    auto* marginForm = new QFormLayout(marginBox);
    static const char* const kMarginLabels[] = {"上マージン", "下マージン", "左マージン", "右マージン"};
    for (int i = 0; i < 4; ++i) {
        // The four control ids must be consecutive from kTopId, in the order top, bottom, left,
        // right that Show and Recompute use for the array.
        margins_[std::size_t(i)] = spin(marginBox, kTopId + i, 1, 999);
        margins_[std::size_t(i)]->setSuffix(QStringLiteral(" mm"));
        marginForm->addRow(QString::fromUtf8(kMarginLabels[i]), margins_[std::size_t(i)]);
    }
    (new QVBoxLayout(marginPage))->addWidget(marginBox);
    pages_->addTab(marginPage, QStringLiteral("余白設定"));
    // タイトル設定
    auto* titlePage = new QWidget(pages_);
    auto* titleLayout = new QVBoxLayout(titlePage);
    auto* titleBox = new QGroupBox(QStringLiteral("タイトル出力"), titlePage);
    auto* titleModes = new QHBoxLayout(titleBox);
    titleMode_ = new QButtonGroup(this);
    static const char* const kTitleModes[] = {"全ページ", "先頭ページ", "出力なし"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kTitleModes[i]), titleBox);
        SetDlgCtrlID(b, kTitleModeId + i);
        titleMode_->addButton(b, i);
        titleModes->addWidget(b);
    }
    titleLayout->addWidget(titleBox);
    titleLayout->addWidget(new QLabel(QStringLiteral("タイトル名"), titlePage));
    title_ = new SjisLineEdit(titlePage);
    SetDlgCtrlID(title_, kTitleTextId);
    titleLayout->addWidget(title_);
    pages_->addTab(titlePage, QStringLiteral("タイトル設定"));
    // 項目設定
    auto* itemPage = new QWidget(pages_);
    auto* items = new QGridLayout(itemPage);
    // Builds one row of radio buttons. The group id is the value stored in the format, while the
    // control id counts up with the column: for 学期時間数表示, する has value 1 and id kTermHoursId, しない
    // has value 0 and id kTermHoursId + 1.
    const auto options = [&](int row, const char* label, QButtonGroup*& group, int id,
                             std::initializer_list<std::pair<const char*, int>> choices) {
        items->addWidget(new QLabel(QString::fromUtf8(label), itemPage), row, 0);
        group = new QButtonGroup(this);
        int column = 1;
        for (const auto& [text, value] : choices) {
            auto* b = new QRadioButton(QString::fromUtf8(text), itemPage);
            SetDlgCtrlID(b, id + column - 1);
            group->addButton(b, value);
            items->addWidget(b, row, column++);
        }
        // idClicked comes from the user's click and not from setChecked, so Show can set these
        // buttons without triggering this.
        connect(group, &QButtonGroup::idClicked, this, [this] { Recompute(); });
    };
    items->addWidget(new QLabel(QStringLiteral("見出し表示"), itemPage), 0, 0);
    weekRow_ = new QCheckBox(QStringLiteral("週表示"), itemPage);
    dayRow_ = new QCheckBox(QStringLiteral("日表示"), itemPage);
    SetDlgCtrlID(weekRow_, kWeekRowId);
    SetDlgCtrlID(dayRow_, kDayRowId);
    items->addWidget(weekRow_, 0, 1);
    items->addWidget(dayRow_, 0, 2);
    // toggled also fires when Show sets the box, unlike idClicked. The filling_ test at the start
    // of Recompute stops that call.
    connect(weekRow_, &QCheckBox::toggled, this, [this] { Recompute(); });
    connect(dayRow_, &QCheckBox::toggled, this, [this] { Recompute(); });
    options(1, "単元表示", unitLabel_, kUnitLabelId, {{"番号", 0}, {"略号", 1}, {"名称", 2}});
    options(2, "学期時間数表示", termHours_, kTermHoursId, {{"する", 1}, {"しない", 0}});
    options(3, "時間数表示", hours_, kHoursId, {{"する", 1}, {"しない", 0}});
    // The group is created for the results format alone, which is why Show and Recompute test
    // consecutive_ before they use it.
    if (mode_ == CURRICULUM_RESULTS_FORMAT) options(4, "連続表示", consecutive_, kConsecutiveId, {{"する", 1}, {"しない", 0}});
    items->addWidget(new QLabel(QStringLiteral("１週の長さ"), itemPage), 5, 0);
    // The limits match the clamp to 5 and 20 in Show and in the view's VisibleWeeks; change them
    // together.
    weekWidth_ = spin(itemPage, kWeekWidthId, 5, 20);
    items->addWidget(weekWidth_, 5, 1);
    items->addWidget(new QLabel(QStringLiteral("( 5～20)"), itemPage), 5, 2);
    items->addWidget(new QLabel(QStringLiteral("ｸﾗｽの長さ"), itemPage), 6, 0);
    classWidth_ = spin(itemPage, kClassWidthId, 5, 8);
    items->addWidget(classWidth_, 6, 1);
    items->addWidget(new QLabel(QStringLiteral("( 5～ 8)"), itemPage), 6, 2);
    pages_->addTab(itemPage, QStringLiteral("項目設定"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    SetDlgCtrlID(ok, kOkId);
    SetDlgCtrlID(cancel, kCancelId);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The title text and the title mode buttons have no signal connected, so this call is what
    // brings their last state into the format before the dialog closes.
    connect(ok, &QPushButton::clicked, this, [this] {
        Recompute();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Show();
    // The format as OK would take it from the cells as they are shown.
    Recompute();
    // Taken after the ranges have been applied, so a value from the file that had to be clamped
    // belongs to the starting state and does not look like an edit.
    opened_ = format_;
}

int CCurriculumFormatSheet::DoModal() { return RunModalDialog(*this); }

// The cells from the format, with the ranges of rows, characters, months and classes.
void CCurriculumFormatSheet::Show() {
    // Setting the cells below emits their change signals. Without this flag the first one would
    // run Recompute, which would copy cells not yet filled back over the format and call Show
    // again.
    filling_ = true;
    CurriculumPageRec& p = format_.pages[0];
    CurriculumDisplayRec& d = format_.display;
    // Ranges from the paper, the margins and the print font on the printer (12-point metrics at
    // 300 dpi where no printer can be measured).
    int lineHeight = 50, charWidth = 25, dpiX = 300, dpiY = 300;
    // The measured values are left in g_printer. The minimum of 1 keeps a zero character width
    // from becoming a divisor below.
    if (MeasurePrinterFont(p.paperKind, p.orientation, p.printFont)) {
        lineHeight = std::max(g_printer.g_printerLineHeight, 1);
        charWidth = std::max(g_printer.g_printerCharWidth, 1);
        dpiX = g_printer.g_printerDpiX;
        dpiY = g_printer.g_printerDpiY;
    }
    // Converts millimetres to hundredths of an inch, rounded: 297 mm gives 1169 and 10 mm gives
    // 39.
    const auto inch = [](int mm) { return int(mm * 0.03937007874015748 * 100 + 0.5); };
    // The division by 100 drops a partial inch before the dots are counted. With the fallback
    // metrics, a height of 297 mm and margins of 10 mm: 1169 - 39 - 39 = 1091, so 10 inches, and
    // 10 * 300 / 51 = 58 rows. The minimum is half of that, 29.
    rowsMax_ = std::max(1, ((inch(p.paperHeight) - inch(p.topMargin) - inch(p.bottomMargin)) / 100) * dpiY / (lineHeight + 1));
    rowsMin_ = std::max(1, rowsMax_ / 2);
    // The same calculation across the page, capped at 250. A width of 210 mm with margins of 10 mm
    // gives 827 - 78 = 749, so 7 inches and 7 * 300 / 25 = 84 characters.
    charsMax_ = std::clamp(((inch(p.paperWidth) - inch(p.leftMargin) - inch(p.rightMargin)) / 100) * dpiX / charWidth, 1, 250);
    charsMin_ = std::max(1, charsMax_ / 2);
    // Rows and characters are clamped in the format itself and first, because the limits for
    // classes and months are derived from them.
    p.rowsPerPage = std::clamp(p.rowsPerPage, rowsMin_, rowsMax_);
    p.charsPerLine = std::clamp(p.charsPerLine, charsMin_, charsMax_);
    // With 58 rows, 51 remain after the 7 taken off: 17 classes at 3 lines each for the plan, 8 at
    // 6 lines each for the results.
    classesMax_ = std::max(1, (p.rowsPerPage - 7) / (mode_ == CURRICULUM_RESULTS_FORMAT ? 6 : 3));
    // A month is reckoned as five weeks. 84 characters with a week width of 5 give 84 / 25 = 3
    // months; with a width of 20 the division gives 0 and the minimum of 1 applies.
    monthsMax_ = std::max(1, p.charsPerLine / (5 * std::clamp(d.weekWidth, 5, 20)));
    paper_->setCurrentIndex(std::clamp(p.paperKind, 0, 4));
    const bool free = p.paperKind == PAPER_FREE;
    // Height and width can be typed for the free paper alone; for the other kinds they follow from
    // the paper and its orientation.
    size_[0]->setEnabled(free);
    size_[1]->setEnabled(free);
    size_[0]->setValue(p.paperHeight);
    size_[1]->setValue(p.paperWidth);
    // The range goes in before the value, since a spin box cuts a value to the range it has at
    // that moment and the old range could change the new number.
    size_[2]->setRange(rowsMin_, rowsMax_);
    size_[2]->setValue(p.rowsPerPage);
    size_[3]->setRange(charsMin_, charsMax_);
    size_[3]->setValue(p.charsPerLine);
    size_[4]->setRange(1, monthsMax_);
    // The clamped number of months is put into the cell and not into p; it enters the format at
    // the next Recompute. The number of classes is handled the same way.
    size_[4]->setValue(std::clamp(p.monthsPerPage, 1, monthsMax_));
    size_[5]->setRange(1, classesMax_);
    size_[5]->setValue(std::clamp(p.classesPerPage, 1, classesMax_));
    const int mins[] = {rowsMin_, charsMin_, 1, 1}, maxs[] = {rowsMax_, charsMax_, monthsMax_, classesMax_};
    for (int i = 0; i < 4; ++i) ranges_[std::size_t(i)]->setText(QString::asprintf("(%3d-%3d)", mins[i], maxs[i]));
    if (auto* b = orientation_->button(p.orientation)) b->setChecked(true);
    const int marginValues[] = {p.topMargin, p.bottomMargin, p.leftMargin, p.rightMargin};
    for (int i = 0; i < 4; ++i) {
        // A margin may take at most a quarter of its side of the paper: 74 mm of a 297 mm height,
        // 52 mm of a 210 mm width. setValue cuts a larger stored margin to that limit.
        margins_[std::size_t(i)]->setRange(1, std::max(1, (i < 2 ? p.paperHeight : p.paperWidth) / 4));
        margins_[std::size_t(i)]->setValue(marginValues[i]);
    }
    if (auto* b = titleMode_->button(std::clamp(p.titleMode, 0, 2))) b->setChecked(true);
    // The stored title can fill its field without a terminator, so its length is bounded by the
    // field size.
    title_->setText(Q(std::string(p.titleText, strnlen(p.titleText, sizeof p.titleText))));
    weekRow_->setChecked(d.showWeekRow == 1);
    dayRow_->setChecked(d.showDayRow == 1);
    if (auto* b = unitLabel_->button(std::clamp(d.unitLabel, 0, 2))) b->setChecked(true);
    if (auto* b = termHours_->button(d.showTermHours == 1 ? 1 : 0)) b->setChecked(true);
    if (auto* b = hours_->button(d.showHours == 1 ? 1 : 0)) b->setChecked(true);
    if (consecutive_)
        if (auto* b = consecutive_->button(d.showConsecutive == 1 ? 1 : 0)) b->setChecked(true);
    weekWidth_->setValue(std::clamp(d.weekWidth, 5, 20));
    classWidth_->setValue(std::clamp(d.classWidth, 5, 8));
    filling_ = false;
}

// The cells into the format, then the ranges again.
void CCurriculumFormatSheet::Recompute() {
    if (filling_) return;
    CurriculumPageRec& p = format_.pages[0];
    CurriculumDisplayRec& d = format_.display;
    // For the fixed papers the size in the format stays as the paper choice set it and is not read
    // back from the disabled cells.
    if (p.paperKind == PAPER_FREE) {
        p.paperHeight = size_[0]->value();
        p.paperWidth = size_[1]->value();
    }
    p.rowsPerPage = size_[2]->value();
    p.charsPerLine = size_[3]->value();
    p.monthsPerPage = size_[4]->value();
    p.classesPerPage = size_[5]->value();
    p.topMargin = margins_[0]->value();
    p.bottomMargin = margins_[1]->value();
    p.leftMargin = margins_[2]->value();
    p.rightMargin = margins_[3]->value();
    // checkedId is -1 while no button of the group is checked; that is stored as 0, the first
    // choice.
    p.titleMode = std::max(titleMode_->checkedId(), 0);
    // The title keeps at most 30 bytes, cut at a character boundary.
    const std::string title = Utf8ToSjis(title_->text().toStdString());
    // The field is cleared first because the copy below writes no terminator and a shorter title
    // would otherwise keep the tail of the previous one.
    std::memset(p.titleText, 0, sizeof p.titleText);
    // With 29 single-byte characters followed by a double-byte one, the second half would fall on
    // byte 31, so 29 bytes are kept.
    const std::string_view fitted = SjisFit(title, 30);
    std::memcpy(p.titleText, fitted.data(), fitted.size());
    d.showWeekRow = weekRow_->isChecked() ? 1 : 0;
    d.showDayRow = dayRow_->isChecked() ? 1 : 0;
    d.unitLabel = std::max(unitLabel_->checkedId(), 0);
    d.showTermHours = termHours_->checkedId() == 1 ? 1 : 0;
    d.showHours = hours_->checkedId() == 1 ? 1 : 0;
    if (consecutive_) d.showConsecutive = consecutive_->checkedId() == 1 ? 1 : 0;
    d.weekWidth = weekWidth_->value();
    d.classWidth = classWidth_->value();
    // A new value can move the limits of others, such as fewer rows lowering the number of
    // classes, so the ranges and cells are brought up to date after each change.
    Show();
}

// ---- The screen ----

CCurriculumView::CCurriculumView(IScreenFrame& frame, bool results) : CDrawnScreenView(frame) {
    // Must be set before AddCommands at the end of the constructor, which branches on it.
    state_.results = results;
    teacherLabel_ = new QLabel(QStringLiteral(" 先生 "), this);
    subjectLabel_ = new QLabel(QStringLiteral(" 科目 "), this);
    teacherList_ = new QComboBox(this);
    subjectList_ = new QComboBox(this);
    SetDlgCtrlID(teacherList_, kTeacherListId);
    SetDlgCtrlID(subjectList_, kSubjectListId);
    // activated is not emitted by setCurrentIndex, so the handlers can set the selection
    // themselves without being called again.
    connect(teacherList_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnTeacherChosen(i); });
    connect(subjectList_, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { OnSubjectChosen(i); });
    weekBar_ = new QScrollBar(Qt::Horizontal, this);
    rowBar_ = new QScrollBar(Qt::Vertical, this);
    weekBar_->setPageStep(4);
    rowBar_->setPageStep(5);
    connect(weekBar_, &QScrollBar::valueChanged, this, [this](int v) {
        firstWeek_ = v;
        canvas_->Redraw();
    });
    connect(rowBar_, &QScrollBar::valueChanged, this, [this](int v) {
        firstRow_ = v;
        canvas_->Redraw();
    });
    // The filter has the view as its parent and is deleted with it, so the captured this does not
    // outlive the view.
    canvas_->installEventFilter(new ClickFilter(this, [this](QPoint p) { ClickAt(p.x(), p.y()); }));
    // Gives the format usable display values until OnInitialUpdate reads the file.
    SetCurriculumDisplayDefaults(state_.format);
    AddCommands();
}

// The popup is created without a parent, so Qt does not delete it with the view. OnScreenDestroy
// sets the pointer to null, which makes a second delete here harmless.
CCurriculumView::~CCurriculumView() { delete popup_; }

void CCurriculumView::OnInitialUpdate() {
    (void)ReadCurriculumFormat(g_settings.g_dataFolder, FormatMode(), state_.format);
    // The stored count is limited to the size of the array, since the span built from it below
    // would otherwise reach past the events.
    const int events = std::clamp(g_store.g_eventCount, 0, int(g_store.g_events.size()));
    state_.table = BuildCurriculumWeekTable(g_settings.g_schoolYear, std::span<const EventRec>(g_store.g_events.data(),
                                                                                                std::size_t(events)));
    teachers_ = UnitTeacherChoices();
    teacherList_->clear();
    for (const UnitTeacherChoice& t : teachers_) teacherList_->addItem(Q(t.name).trimmed());
    // A combo box selects its first item when it is filled; -1 clears that, so no teacher appears
    // chosen while state_ has none.
    teacherList_->setCurrentIndex(-1);
    LayOut();
}

void CCurriculumView::OnScreenDestroy() {
    delete popup_;
    popup_ = nullptr;
}

// Runs once, from the constructor, so the set of commands is fixed by state_.results as it is at
// that time.
void CCurriculumView::AddCommands() {
    // The plan shows its format and the unit entry, the results their format and the lesson records.
    if (state_.results) {
        commands_.Add(kResultsFormatCommand, [this] { OnFormatSettings(); });
        commands_.Add(kLessonRecordsCommand, [this] { PostCommand(CMD_LESSON_RECORDS); });
    } else {
        commands_.Add(kFormatCommand, [this] { OnFormatSettings(); });
        commands_.Add(kUnitsCommand, [this] { PostCommand(CMD_TEACHING_UNITS); });
    }
    commands_.Add(kTargetCommand, [this] { OnTargetClasses(); });
    commands_.Add(CMD_PRINT, [this] { OnFilePrint(); });
    commands_.Add(CMD_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

// Prepares the subject list for the teacher and drops what belonged to the previous one. Until a
// subject is chosen there are no classes, marks or counts. An index outside the list changes
// nothing.
void CCurriculumView::OnTeacherChosen(int index) {
    if (index < 0 || index >= int(teachers_.size())) return;
    teacherList_->setCurrentIndex(index);
    const UnitTeacherChoice& teacher = teachers_[std::size_t(index)];
    state_.teacherNumber = teacher.teacher;
    // The code is copied as exactly CODE_LEN bytes with no terminator added, and an unset subject
    // is represented by blanks.
    std::memcpy(state_.teacher.data(), teacher.code, CODE_LEN);
    state_.subject.fill(' ');
    bool truncated = false;
    subjects_ = UnitSubjectChoices(teacher, truncated);
    subjectList_->clear();
    for (const UnitSubjectChoice& s : subjects_) subjectList_->addItem(Q(s.shown));
    subjectList_->setCurrentIndex(-1);
    state_.classes.clear();
    state_.classNames.clear();
    state_.shown.clear();
    state_.printed.clear();
    state_.counts = {};
    firstWeek_ = firstRow_ = 0;
    LayOut();
}

// Works on subjects_ and state_.teacherNumber as left by OnTeacherChosen, so a teacher has to be
// chosen first; with an empty list each index is refused.
void CCurriculumView::OnSubjectChosen(int index) {
    if (index < 0 || index >= int(subjects_.size())) return;
    subjectList_->setCurrentIndex(index);
    std::memcpy(state_.subject.data(), subjects_[std::size_t(index)].code, CODE_LEN);
    // Fills the classes and their names, which the marks and the counts below depend on, so it has
    // to come first.
    TeacherSubjectClasses(state_.teacherNumber, state_.subject.data(), state_.classes, state_.classNames);
    // The marks run parallel to the classes, with 1 meaning marked. A new subject starts with each
    // class both shown and printed, whatever was marked before.
    state_.shown.assign(state_.classes.size(), 1);
    state_.printed.assign(state_.classes.size(), 1);
    firstRow_ = 0;
    {
        // The wait cursor lasts until the end of this block, which covers the counting but not the
        // layout.
        AppWaitCursor wait(*this);
        state_.counts = TeacherSubjectDayCounts(state_.teacher.data(), state_.subject.data(), state_.classes,
                                                state_.results ? HOUR_COUNT_CURRICULUM_RESULTS : HOUR_COUNT_CURRICULUM_DISPLAY);
    }
    LayOut();
}

void CCurriculumView::OnTargetClasses() {
    CTargetClassDlg dialog(state_.classNames, state_.shown, state_.startMonth, state_.endMonth, false, this);
    // The dialog has already changed state_.shown by now. An accepted choice is used for printing
    // too; after a cancel shown has been restored and printed stays as it was.
    if (dialog.DoModal() == QDialog::Accepted) state_.printed = state_.shown;
    firstRow_ = 0;
    LayOut();
}

void CCurriculumView::OnFormatSettings() {
    if (!CheckDefaultPrinter(true)) return;
    // The sheet works directly on state_.format, from reading the file in its constructor onwards,
    // so this copy is what undoes a cancel.
    const CurriculumFormat kept = state_.format;
    CCurriculumFormatSheet sheet(state_.format, FormatMode(), this);
    if (sheet.DoModal() == QDialog::Accepted) {
        // A format confirmed as it opened is not written again.
        if (sheet.Changed() &&
            WriteCurriculumFormat(g_settings.g_dataFolder, FormatMode(), state_.format) == PlanFileWrite::kFailed)
            ShowMessage("ファイルの作成に失敗しました。", "書式設定", kInformation);
    } else {
        state_.format = kept;
    }
    const CurriculumPageRec& p = state_.format.pages[0];
    // Also done after a cancel, when the format is back at its earlier values, so the printer
    // selection matches the format the view keeps.
    ApplyPrinterSelection(g_printer.g_selectedPrinter, FormatDevMode(p.paperKind, p.orientation, p.paperHeight, p.paperWidth));
    LayOut();
}

bool CCurriculumView::PrintChecks() {
    if (PrintedClasses(state_).empty()) {
        ShowMessage("科目が選択されていません。", kPrintCaption, kInformation);
        return false;
    }
    // Zero classes per page is taken to mean that no page format has been set up yet.
    if (state_.format.pages[0].classesPerPage == 0) {
        ShowMessage("初めに書式設定してください。", kPrintCaption, kInformation);
        return false;
    }
    return true;
}

// The steps are ordered so that each can still stop the job: the checks, the choice of classes and
// months, the confirmation, then the printer. A choice accepted in the dialog stays in effect on
// the screen even if the print is declined afterwards.
void CCurriculumView::OnFilePrint() {
    if (!PrintChecks()) return;
    CTargetClassDlg dialog(state_.classNames, state_.shown, state_.startMonth, state_.endMonth, true, this);
    if (dialog.DoModal() != QDialog::Accepted) return;
    state_.printed = state_.shown;
    firstRow_ = 0;
    LayOut();
    // The classes are tested again because the dialog lets the user unmark each of them. In that
    // case printing ends here without a message.
    if (PrintedClasses(state_).empty() || !ConfirmPrint(kPrintCaption)) return;
    if (!ScreenOnPreparePrinting(this)) return;
    // The format is read again before the pages are laid out; the months a page keep their value.
    const int months = state_.format.pages[0].monthsPerPage;
    (void)ReadCurriculumFormat(g_settings.g_dataFolder, FormatMode(), state_.format);
    state_.format.pages[0].monthsPerPage = months;
    QtPrintJobHost host(this);
    (void)PrintCurriculumPages(state_, host);
}

void CCurriculumView::OnFilePrintPreview() {
    if (!PrintChecks()) return;
    ScreenPrintSource source;
    source.mode = ScreenOnPrepareDC(CurriculumDevMode(state_));
    // The callbacks below hold their own copies of the state, so the page count, the drawn pages
    // and a print from the preview agree with each other even if the view's state changes.
    const CurriculumState state = state_;
    source.begin = [state](IDrawContext&) { return CurriculumPrintPlanOf(state).pages; };
    // The plan is worked out anew for each page from the same copied state, so no plan has to be
    // kept between calls.
    source.drawPage = [state](IDrawContext& dc, int page) { DrawCurriculumPage(dc, state, CurriculumPrintPlanOf(state), page); };
    // This callback also captures the view, which must therefore still exist when the preview
    // prints. It reports success for PRINT_DONE and false for other results or when the printer is
    // not prepared.
    source.print = [this, state] {
        if (!ScreenOnPreparePrinting(this)) return false;
        QtPrintJobHost host(this);
        return PrintCurriculumPages(state, host) == PRINT_DONE;
    };
    ScreenOnFilePrintPreview(this, source);
}

// Closes the popup of the previous click first, so a click where there is no text just removes it.
// Returns the text shown, or an empty string when no popup opens.
QString CCurriculumView::ClickAt(int x, int y) {
    delete popup_;
    popup_ = nullptr;
    const std::string text = CurriculumPopupText(state_, Geometry(), x, y);
    if (text.empty()) return {};
    popup_ = new QDialog(nullptr, Qt::Tool);
    popup_->setWindowTitle(QStringLiteral("単元名"));
    // The text is limited to 37 bytes and cut before the conversion from Shift-JIS, so no
    // double-byte character is split.
    auto* label = new QLabel(Q(std::string(SjisFit(text, 37))), popup_);
    (new QVBoxLayout(popup_))->addWidget(label);
    popup_->move(mapToGlobal(QPoint(x + 8, y + 8)));
    popup_->show();
    return label->text();
}

// Going through the bar keeps its position and firstWeek_ together: the bar limits the value to
// its range, and its valueChanged handler stores it and redraws.
void CCurriculumView::ScrollWeeks(int firstWeek) { weekBar_->setValue(firstWeek); }

int CCurriculumView::VisibleWeeks() const {
    const int cw = g_frameFonts.g_charWidth;
    const int weekW = std::clamp(state_.format.display.weekWidth, 5, 20) * cw;
    // Sets just the character width and the left edge. Geometry() cannot be used here, because it
    // calls VisibleWeeks itself.
    CurriculumGeometry g;
    g.charWidth = cw;
    g.left = cw;
    const int room = width() - CurriculumWeekLeft(state_, g) - rowBar_->sizeHint().width() -
                     CurriculumTermChars(state_) * cw - cw;
    // Counts whole weeks in the room left over: 830 pixels with weeks of 40 pixels give 20.
    return std::clamp(room / std::max(weekW, 1), 1, std::min(kMaxCurriculumWeeks, int(state_.table.weeks.size())));
}

int CCurriculumView::VisibleRows() const {
    const int lh = g_frameFonts.g_lineHeight;
    // Must agree with g.top in Geometry, which puts the picture three lines down; the header lines
    // come on top of that. With a line height of 16 and 2 header lines the rows start at 80.
    const int top = (3 + CurriculumHeaderLines(state_)) * lh;
    // The line under the last row is drawn one pixel below it, above the weeks' bar too.
    return std::max(1, (height() - top - weekBar_->sizeHint().height() - 1) / (CurriculumRowLines(state_) * lh));
}

// Builds the one description of the picture that Paint and ClickAt share, from the scroll offsets
// and the current window size.
CurriculumGeometry CCurriculumView::Geometry() const {
    CurriculumGeometry g;
    g.charWidth = g_frameFonts.g_charWidth;
    g.lineHeight = g_frameFonts.g_lineHeight;
    g.left = g.charWidth;
    g.top = 3 * g.lineHeight;
    g.firstWeek = firstWeek_;
    g.weeks = VisibleWeeks();
    int skip = firstRow_;
    // Collects indexes into state_.shown, not positions on the screen. Hidden classes do not count
    // towards the offset: with shown {1, 0, 1, 1}, firstRow_ = 1 and room for two rows, the result
    // is {2, 3}.
    for (std::size_t i = 0; i < state_.shown.size() && int(g.rows.size()) < VisibleRows(); ++i) {
        if (state_.shown[i] != 1) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        g.rows.push_back(int(i));
    }
    return g;
}

// Has to run after a change of the classes, the marks, the format or the week table, since the
// scroll ranges depend on them.
void CCurriculumView::LayOut() {
    const int w = g_frameFonts.g_charWidth, h = g_frameFonts.g_lineHeight;
    teacherLabel_->setGeometry(2 * w, h / 2, 6 * w, h + 6);
    teacherList_->setGeometry(8 * w, h / 2 - 2, 16 * w, h + 8);
    subjectLabel_->setGeometry(28 * w, h / 2, 6 * w, h + 6);
    subjectList_->setGeometry(34 * w, h / 2 - 2, 24 * w, h + 8);
    const int barW = rowBar_->sizeHint().width(), barH = weekBar_->sizeHint().height();
    rowBar_->setGeometry(width() - barW, 3 * h, barW, height() - 3 * h - barH);
    weekBar_->setGeometry(0, height() - barH, width() - barW, barH);
    // The largest offset puts the last week at the right edge: 52 weeks with 20 visible give 0 to
    // 32. When everything fits, the range is 0 to 0.
    weekBar_->setRange(0, std::max(0, int(state_.table.weeks.size()) - VisibleWeeks()));
    const int shown = int(std::count(state_.shown.begin(), state_.shown.end(), 1));
    rowBar_->setRange(0, std::max(0, shown - VisibleRows()));
    // A wider window or fewer marked classes can leave an offset beyond the new range, so both are
    // limited after the ranges are set and before the base class lays out.
    firstWeek_ = std::clamp(firstWeek_, 0, weekBar_->maximum());
    firstRow_ = std::clamp(firstRow_, 0, rowBar_->maximum());
    CDrawnScreenView::LayOut();
}

void CCurriculumView::Paint(IDrawContext& dc) {
    // Set again at each paint, so the global screen number follows whichever of the two screens
    // was drawn last.
    g_flags.g_curScreen = state_.results ? SCREEN_CURRICULUM_RESULTS : SCREEN_CURRICULUM;
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    DrawCurriculumPicture(dc, state_, Geometry());
    // Puts back the font that was selected before, so the caller gets its context with its own
    // font.
    dc.SelectFont(previous);
}
