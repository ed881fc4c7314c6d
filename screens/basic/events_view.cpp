/*
 * Draws one month of school events and the input panel of one event on a single surface,
 * CEventForm, and turns presses on it into changes of the event state in screen_. A press goes to
 * the input cells first and then to OnPress, which tests the same rectangles the painting uses.
 * Handlers outside the cells first end the cell being typed in, so that its text reaches screen_
 * through OnCellCommitted; they then change the state and bring the result back to the surface
 * with Sync. The print formats are loaded on opening, changed in memory and written in
 * OnScreenDestroy.
 */
#include "screens/basic/events_view.h"

#include <cstdio>

#include <QMouseEvent>
#include <QPushButton>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/periods/school_calendar.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/event_calendar.h"
#include "models/print/printer.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "screens/basic/event_dialogs.h"
#include "screens/common/event_print_format_dialog.h"
#include "screens/common/list_commands.h"
#include "screens/common/screen_printing.h"
#include "shell/app_state.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/input_cell_form.h"
#include "ui/layout.h"
#include "ui/spin_button.h"

namespace {
constexpr char kCaption[] = "行事情報設定";
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Indexed by the target kind less one, so the order must follow the kinds from kEventTargetWhole
// to kEventTargetClasses.
constexpr const char* kTargetTexts[3] = {"全 部", "学 年", "クラス"};
// PaintPanel indexes this by the period less one up to kEventPeriods, which must therefore not
// exceed the nine texts here.
constexpr const char* kPeriodTexts[9] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
// Sunday comes first: the index is the calendar column, and FirstColumn and the red and blue day
// colours count the same way.
constexpr const char* kWeekdayTexts[7] = {"日", "月", "火", "水", "木", "金", "土"};

// Read at each call, so positions follow the font metrics in force at that moment.
int Cw() { return g_frameFonts.g_charWidth; }
int Ch() { return g_frameFonts.g_lineHeight; }

// A drawn button: on has blue text and the raised look, off white text and the sunken look.
void DrawToggle(IDrawContext& dc, const DrawRect& r, const char* utf8, bool on) {
    CLabelBox box;
    box.SetRect(r.left, r.top, r.right, r.bottom);
    // The literals are UTF-8 while the drawn controls and TextOut are given Shift-JIS; ShowMessage
    // is given UTF-8.
    box.SetText(Utf8ToSjis(utf8));
    box.SetAttr(6, on ? 0 : 1);
    box.SetAttr(7, on ? 1 : 3);
    box.SetColor(7, on ? kBlue : kWhite);
    box.Draw(dc);
}

void DrawCaption(IDrawContext& dc, int x, int y, int chars, const char* utf8) {
    CLabelBox box;
    box.SetRect(x, y, x + chars * Cw(), y + Ch() * 3 / 2);
    box.SetText(Utf8ToSjis(utf8));
    box.SetAttr(5, 0);
    box.SetAttr(6, 9);
    box.SetAttr(7, 1);
    box.Draw(dc);
}

// The right and bottom edges are outside, so a point on the border of two adjoining days belongs
// to one of them only. At a character width of 8 the first column covers x 32 to 71 and the second
// starts at 72.
bool Inside(const DrawRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
}  // namespace

// The surface of the screen: the calendar, the panel and its input cells.
class CEventForm : public InputCellForm {
public:
    explicit CEventForm(CScr170v& view) : InputCellForm(&view), view_(view) {}

protected:
    void OnDraw(IDrawContext& dc) override {
        // The base draws first, so the calendar and the panel lie over its picture.
        InputCellForm::OnDraw(dc);
        const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
        dc.SetBkMode(TRANSPARENT);
        view_.Paint(dc);
        dc.SelectFont(previous);
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        // The cells take input only while an event is made or changed.
        for (int k = 0; k < CellCount(); ++k)
            if (Cell(k).HitTest(p.x(), p.y())) {
                // A press on a cell is used up here even while browsing; it does not go on to
                // OnPress.
                if (view_.screen_.editMode != kEventBrowse) view_.ClickCell(k);
                return;
            }
        view_.OnPress(p.x(), p.y());
    }

private:
    CScr170v& view_;
};

CScr170v::CScr170v(IScreenFrame& frame) : CScreenView(frame) {
    form_ = new CEventForm(*this);
    // The order of adding gives each cell its index, which LayOut, Sync and OnCellCommitted use as
    // the index into screen_.cells and the EventCell value.
    for (int k = 0; k < 5; ++k) {
        auto cell = std::make_unique<CInputCell>();
        cell->SetAttr(9, k == kEventNameCell ? 20 : 2);
        cell->SetColor(7, kBlue);
        form_->AddCell(std::move(cell));
    }
    connect(form_, &InputCellForm::cellCommitted, this, [this](int cell) { OnCellCommitted(cell); });
    spin_ = new CSpinButton(form_);
    SetDlgCtrlID(spin_, kSpinId);
    // A negative delta goes forward: it calls StepMonth(true), which steps by one month.
    spin_->onDelta = [this](int delta) { StepMonth(delta < 0); };
    auto button = [this](const char* text, int id) {
        auto* b = new QPushButton(QString::fromUtf8(text), form_);
        b->setAutoDefault(false);
        // A click on the button leaves the keyboard focus with the cell editor, so the editor does
        // not end by losing focus; the handlers call EndCellEdit themselves.
        b->setFocusPolicy(Qt::NoFocus);
        SetDlgCtrlID(b, id);
        return b;
    };
    refer_ = button("参 照(&S)", kReferId);
    register_ = button("登 録(&E)", kRegisterId);
    cancel_ = button("取 消(&C)", kCancelId);
    connect(refer_, &QPushButton::clicked, this, [this] { OnRefer(); });
    connect(register_, &QPushButton::clicked, this, [this] { OnRegister(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { OnCancel(); });
    AddCommands();
}

CScr170v::~CScr170v() {
    // The members are destroyed after this body, so a commit the form reports later must not reach
    // OnCellCommitted, which writes to screen_.
    disconnect(form_, nullptr, this, nullptr);
    g_app.g_eventsEdited = 0;
}

void CScr170v::OnScreenDestroy() {
    const struct {
        bool changed;
        const EventPrintFormatRec& format;
        bool yearly;
    } formats[] = {{monthlyFormatChanged_, formats_.monthly, false}, {yearlyFormatChanged_, formats_.yearly, true}};
    // The entries refer to the records in formats_ and are not copies. An unchanged format is not
    // written, and each failed write gets its own message with the file's name. Both flags are
    // cleared afterwards, so a second call writes nothing.
    for (const auto& f : formats)
        if (f.changed && SaveEventPrintFormat(f.format, f.yearly) == LAYOUT_FILE_WRITE_ERROR)
        {
            std::string text = f.yearly ? "KLMPRNEY.DAT" : "KLMPRNEM.DAT";
            text.append("に書き込めませんでした。");
            ShowMessage(text, kCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        }
    yearlyFormatChanged_ = monthlyFormatChanged_ = false;
}

void CScr170v::OnInitialUpdate() {
    formats_ = LoadEventPrintFormats();
    g_app.g_eventsEdited = 0;
    // The state must be filled before Sync, which copies its texts to the cells and its edit mode
    // to the buttons.
    OpenEventScreen(screen_, g_settings.g_schoolYear);
    LayOut();
    Sync();
}

void CScr170v::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    LayOut();
    form_->Redraw();
}

// The panel keeps to the right edge but never slides over the calendar frame, which ends at
// character 41. At a character width of 8, a view 800 wide puts it at 528, while a view 600 wide
// would give 328 and gets 336.
int CScr170v::PanelLeft() const { return std::max(42 * Cw(), width() - 34 * Cw()); }

// The column of the month's first day, 0 for Sunday; it is also the number of empty places before
// that day.
int CScr170v::FirstColumn() const { return DayOfWeekInSchoolYear(screen_.shownMonth, 1); }

// day is 0-based. When the month starts on a Wednesday (column 3), day 11, the 12th, has slot 14:
// column 0 of the third row, 4 characters from the left and 8 lines down.
DrawRect CScr170v::DayRect(int day) const {
    const int slot = FirstColumn() + day;
    const int x = 4 * Cw() + (slot % 7) * 5 * Cw();
    const int y = 5 * Ch() + (slot / 7) * Ch() * 3 / 2;
    return {x, y, x + 5 * Cw(), y + Ch() * 3 / 2};
}

// Kinds count from 1. The three buttons cover characters 9 to 15, 16 to 22 and 23 to 29 from the
// panel's left edge.
DrawRect CScr170v::TargetRect(int kind) const {
    const int x = PanelLeft() + 9 * Cw() + (kind - 1) * 7 * Cw();
    return {x, 10 * Ch(), x + 6 * Cw(), 10 * Ch() + Ch() * 3 / 2};
}

DrawRect CScr170v::PeriodRect(int period) const {
    // The step is two and a half characters, multiplied out before it is halved so that rounding
    // does not add up. At a width of 7, period 4 lies 105 / 2 = 52 to the right of period 1, where
    // three rounded steps of 17 would give 51.
    const int x = PanelLeft() + 9 * Cw() + (period - 1) * 5 * Cw() / 2;
    return {x, 12 * Ch(), x + 2 * Cw(), 12 * Ch() + Ch() * 3 / 2};
}

DrawRect CScr170v::LongTermRect() const {
    return {PanelLeft() + Cw(), 15 * Ch(), PanelLeft() + 8 * Cw(), 15 * Ch() + Ch() * 3 / 2};
}

void CScr170v::LayOut() {
    form_->setGeometry(rect());
    const int c = Cw(), l = Ch(), right = PanelLeft() + 34 * c;
    const int cellHeight = g_frameFonts.g_rowHeight;
    // Tied to the texts in PaintPanel: the month cells end at right - 17 characters, where 月 is
    // written, and the day cells at right - 9, where 日 is written. Moving a cell means moving its
    // text.
    const int lefts[5] = {right - 29 * c, right - 21 * c, right - 13 * c, right - 21 * c, right - 13 * c};
    const int tops[5] = {4 * l, 6 * l, 6 * l, 8 * l, 8 * l};
    for (int k = 0; k < 5; ++k) {
        CInputCell& cell = form_->Cell(k);
        const int chars = k == kEventNameCell ? 22 : 4;
        cell.SetRect(lefts[k], tops[k], lefts[k] + chars * c, tops[k] + cellHeight);
    }
    spin_->setGeometry(29 * c, l / 2, 2 * c, l * 3 / 2);
    refer_->setGeometry(right - 12 * c, 2 * l - l / 4, 10 * c, l * 3 / 2);
    register_->setGeometry(right - 23 * c, 15 * l - l / 4, 10 * c, l * 3 / 2);
    cancel_->setGeometry(right - 12 * c, 15 * l - l / 4, 10 * c, l * 3 / 2);
}

// Carries screen_ to the surface after a change: cell texts, the two buttons shown only while
// editing, the program's edited flag and a redraw. It overwrites the cell texts, so a cell being
// typed in must be ended first or its text is not yet in screen_.
void CScr170v::Sync() {
    for (int k = 0; k < 5; ++k) form_->Cell(k).SetText(screen_.cells[std::size_t(k)]);
    const bool editing = screen_.editMode != kEventBrowse;
    register_->setVisible(editing);
    cancel_->setVisible(editing);
    g_app.g_eventsEdited = editing && screen_.edited ? 1 : 0;
    form_->Redraw();
}

const QImage& CScr170v::Picture() const { return form_->BackingImage(); }

void CScr170v::Paint(IDrawContext& dc) {
    PaintCalendar(dc);
    PaintPanel(dc);
}

void CScr170v::PaintCalendar(IDrawContext& dc) {
    const int c = Cw(), l = Ch();
    CFrameBox frame;
    frame.SetRect(2 * c, l * 5 / 2, 41 * c, l * 5 / 2 + l * 49 / 4);
    frame.Draw(dc);
    char title[32];
    std::snprintf(title, sizeof title, "%4d \x94\x4E %2d \x8C\x8E", screen_.shownYear, screen_.shownMonth);  // 年, 月
    dc.SetTextColor(kBlue);
    dc.TextOut(14 * c, l / 2, title);
    for (int w = 0; w < 7; ++w) {
        dc.SetTextColor(w == 0 ? kRed : w == 6 ? kBlue : RGB(0, 0, 0));
        const std::string name = Utf8ToSjis(kWeekdayTexts[w]);
        // Half of what the name leaves of the five-character column goes before it, which centres
        // it over the days.
        dc.TextOut(4 * c + w * 5 * c + (5 * c - dc.GetTextExtent(name).cx) / 2, 3 * l + l / 2, name);
    }
    const int days = ShownMonthDays(screen_);
    for (int day = 0; day < days; ++day) {
        const DrawRect r = DayRect(day);
        const int column = (FirstColumn() + day) % 7;
        char text[16];
        std::snprintf(text, sizeof text, "%2d%s", day + 1, screen_.dayMarkers[std::size_t(day)] ? "*" : "");
        CLabelBox box;
        // One unit is left free at the right and bottom to part the days. OnPress tests the full
        // rectangle, so a press in that gap still counts for the day.
        box.SetRect(r.left, r.top, r.right - 1, r.bottom - 1);
        box.SetText(text);
        box.SetAttr(6, day == screen_.selectedDay ? 1 : 0);
        box.SetColor(7, column == 0 ? kRed : column == 6 ? kBlue : RGB(0, 0, 0));
        box.Draw(dc);
    }
    // The weekday loop ends with Saturday's blue, and PaintPanel writes 月 and 日 without choosing a
    // colour.
    dc.SetTextColor(RGB(0, 0, 0));
}

void CScr170v::PaintPanel(IDrawContext& dc) {
    const int c = Cw(), l = Ch(), left = PanelLeft();
    CFrameBox frame;
    frame.SetRect(left, l, left + 33 * c, l + l * 33 / 2);
    frame.Draw(dc);
    DrawCaption(dc, left + c, 2 * l - l / 4, 8, "行 事 名");
    DrawCaption(dc, left + c, 6 * l - l / 4, 8, "開 始 日");
    DrawCaption(dc, left + c, 8 * l - l / 4, 8, "終 了 日");
    DrawCaption(dc, left + c, 10 * l, 8, "対象 ｸﾗｽ");
    DrawCaption(dc, left + c, 12 * l, 8, "実施時限");
    const int right = left + 34 * c;
    for (int row : {6, 8}) {
        dc.TextOut(right - 17 * c, row * l, Utf8ToSjis("月"));
        dc.TextOut(right - 9 * c, row * l, Utf8ToSjis("日"));
    }
    // While set, the targets and periods are all drawn off, whatever screen_ holds for them; 長期 is
    // not affected.
    const bool off = screen_.togglesShownOff;
    for (int kind = kEventTargetWhole; kind <= kEventTargetClasses; ++kind)
        DrawToggle(dc, TargetRect(kind), kTargetTexts[kind - 1], !off && screen_.targetKind == kind);
    for (int p = 1; p <= kEventPeriods; ++p)
        DrawToggle(dc, PeriodRect(p), kPeriodTexts[p - 1], !off && screen_.periodFlags[std::size_t(p - 1)]);
    CRadioBox longTerm;
    const DrawRect r = LongTermRect();
    longTerm.SetRect(r.left, r.top, r.right, r.bottom);
    longTerm.SetText(Utf8ToSjis("長期"));
    longTerm.SetAttr(11, CurrentEventLongTerm(screen_));
    longTerm.Draw(dc);
}

// Taken from the rectangle OnPress tests, so a press at this point hits the same day.
QPoint CScr170v::DayCentre(int day) const {
    const DrawRect r = DayRect(day);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

QPoint CScr170v::CellCentre(int cell) const {
    const DrawRect r = form_->Cell(cell).GetRect();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Both the days and their number come from the shown month, so the test always matches the
// calendar as painted. The first rectangle hit ends the search.
void CScr170v::OnPress(int x, int y) {
    for (int day = 0; day < ShownMonthDays(screen_); ++day)
        if (Inside(DayRect(day), x, y)) return ClickDay(day);
    for (int kind = kEventTargetWhole; kind <= kEventTargetClasses; ++kind)
        if (Inside(TargetRect(kind), x, y)) return ClickTarget(kind);
    for (int p = 1; p <= kEventPeriods; ++p)
        if (Inside(PeriodRect(p), x, y)) return ClickPeriod(p);
    if (Inside(LongTermRect(), x, y)) ClickLongTerm();
}

void CScr170v::OpenCurrentCell() {
    if (screen_.editMode != kEventBrowse && screen_.currentCell != kEventNoCell) form_->BeginCellEdit(screen_.currentCell);
}

void CScr170v::ClickDay(int day) {
    // Takes the typed text into screen_ before ClickEventDay works on the event.
    form_->EndCellEdit();
    std::vector<int> several;
    const int result = ClickEventDay(screen_, day, several);
    if (result == kEventDayPick) {
        // More than one event can be meant: the user picks one from a dialog listing that day's
        // events. Leaving it without a pick keeps the panel as ClickEventDay left it.
        CEventListDlg dialog(this, ShownDayNumber(screen_, screen_.selectedDay));
        if (dialog.DoModal() == IDOK && dialog.PickedEvent() >= 0) ShowEvent(screen_, dialog.PickedEvent());
    }
    Sync();
    // The click gave a date to the event being entered. Sync has put it into the cells by now, and
    // typing goes on in the cell the state names.
    if (result == kEventDayDateTaken) OpenCurrentCell();
}

// Opening a cell already counts as an edit, before anything is typed: from then on 参照 does nothing
// and 新規 asks first.
void CScr170v::ClickCell(int cell) {
    if (screen_.editMode == kEventBrowse || cell < kEventNameCell || cell > kEventEndDay) return;
    screen_.currentCell = cell;
    screen_.edited = 1;
    form_->BeginCellEdit(cell);
    g_app.g_eventsEdited = 1;
}

void CScr170v::TypeIntoCell(int cell, const std::string& utf8) {
    ClickCell(cell);
    // ClickCell opens nothing while browsing; without this test the text would go to an editor
    // that is not on this cell.
    if (form_->EditingIndex() != cell) return;
    form_->Editor().SetSjisText(Utf8ToSjis(utf8));
    form_->EndCellEdit();
}

void CScr170v::OnCellCommitted(int cell) {
    SetEventCellText(screen_, cell, form_->Cell(cell).GetText());
    g_app.g_eventsEdited = screen_.editMode != kEventBrowse && screen_.edited ? 1 : 0;
    if (form_->EndingByTab()) {
        // Tab goes round the five cells: from cell 1 to cell 2, and from the last, 4, back to 0.
        const int next = (cell + 1) % 5;
        screen_.currentCell = next;
        // Queued, because this runs while the current cell is still ending its edit; the next one
        // opens once control is back in the event loop.
        QMetaObject::invokeMethod(this, [this, next] { form_->BeginCellEdit(next); }, Qt::QueuedConnection);
    }
}

void CScr170v::ClickTarget(int kind) {
    form_->EndCellEdit();
    if (kind == kEventTargetWhole) {
        SetEventWholeSchool(screen_);
    } else if (screen_.editMode != kEventBrowse && screen_.currentEvent >= 0) {
        CEventTargetDlg dialog(this, kind == kEventTargetClasses, screen_.targetGrades, screen_.targetClasses);
        const bool confirmed = dialog.DoModal() == IDOK;
        // The setter is called after a cancel too and learns of it from confirmed, so what a
        // cancelled dialog does to the target is decided there.
        if (kind == kEventTargetGrades) SetEventGrades(screen_, dialog.gradeBits, confirmed);
        else SetEventClasses(screen_, dialog.classMasks, confirmed);
    }
    Sync();
}

void CScr170v::ClickPeriod(int period) {
    form_->EndCellEdit();
    if (ToggleEventPeriod(screen_, period)) Sync();
}

void CScr170v::ClickLongTerm() {
    form_->EndCellEdit();
    if (ToggleEventLongTerm(screen_)) Sync();
}

void CScr170v::StepMonth(bool up) {
    form_->EndCellEdit();
    if (StepEventMonth(screen_, up ? 1 : -1)) Sync();
}

void CScr170v::OnRegister() {
    form_->EndCellEdit();
    const int result = RegisterEvent(screen_);
    // A positive result is the number of a message. The user stays in the input, and the cell
    // named by currentCell is opened again if the state is still editing.
    if (result > 0) {
        ShowAppMessage(result);
        Sync();
        OpenCurrentCell();
        return;
    }
    Sync();
}

void CScr170v::OnCancel() {
    form_->EndCellEdit();
    CancelEventInput(screen_);
    Sync();
}

// Takes the event picked in the list to the panel. Without a pick the panel is cleared only when
// clearWithoutPick is set. The caller must call Sync, since only screen_ is changed here.
void CScr170v::ShowPicked(int filterDay, bool clearWithoutPick) {
    CEventListDlg dialog(this, filterDay);
    if (dialog.DoModal() == IDOK && dialog.PickedEvent() >= 0) ShowEvent(screen_, dialog.PickedEvent());
    else if (clearWithoutPick) ClearEventPanel(screen_);
}

void CScr170v::OnRefer() {
    form_->EndCellEdit();
    // With unsaved input the list is not offered, since showing another event would replace it.
    if (g_store.g_eventCount <= 0 || screen_.edited) return;
    ShowPicked(-1, true);
    Sync();
}

void CScr170v::AddCommands() {
    // 新規 and the commands below end the cell being typed in first.
    commands_.Add(CMD_NEW_RECORD, [this] {
        form_->EndCellEdit();
        // Only real changes are asked about; any answer but Yes goes back to the event being
        // entered.
        if (screen_.editMode != kEventBrowse && screen_.edited &&
            ShowMessage("行事が変更されています", kCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // A result other than 0 is the number of a message, and no new event was begun.
        if (const int message = NewEvent(screen_); message != 0) {
            ShowAppMessage(message);
            return;
        }
        Sync();
        OpenCurrentCell();
    });
    // 削除 and 変更 work on an event of the chosen day.
    const auto dayHasEvent = [this] {
        // Looks only at the selected day, not at whether the panel shows an event, so the handlers
        // below must still check the current event or a result.
        return CommandUiState{!EventsCoveringDay(ShownDayNumber(screen_, screen_.selectedDay)).empty()};
    };
    commands_.Add(CMD_DELETE_RECORD, [this] {
        form_->EndCellEdit();
        if (screen_.editMode != kEventBrowse || screen_.currentEvent < 0 || screen_.currentEvent >= g_store.g_eventCount)
            return;
        // The name is read before the deletion, and turned into UTF-8 for the message.
        const std::string name = SjisToUtf8(EventNameText(g_store.g_events[std::size_t(screen_.currentEvent)]));
        if (ShowMessage("「" + name + "」 を削除してもよろしいですか。", kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES &&
            DeleteCurrentEvent(screen_))
            Sync();
    }, dayHasEvent);
    commands_.Add(kChangeCommand, [this] {
        form_->EndCellEdit();
        if (ChangeEvent(screen_)) Sync();
    }, dayHasEvent);
    commands_.Add(CMD_PRINT, [this] {
        form_->EndCellEdit();
        CEventPrintSelectDlg select(this, false, printKind_);
        // kind stays negative when no choice was taken, even if the dialog ended with OK.
        if (select.DoModal() != IDOK || select.kind < 0) return;
        if (!ConfirmPrint(kCaption)) return;
        // Remembered as the kind checked first in the next dialog, for printing and preview alike.
        // Declining the print question leaves the old choice.
        printKind_ = select.kind;
        // A month in which no event starts gives the list no page: nothing is printed.
        if (printKind_ == kEventPrintList && EventListRows(screen_.shownMonth).empty()) return;
        PrintListJob(this, EventPrintJob(formats_, printKind_, screen_.shownMonth));
    });
    commands_.Add(CMD_PRINT_PREVIEW, [this] {
        form_->EndCellEdit();
        CEventPrintSelectDlg select(this, true, printKind_);
        if (select.DoModal() != IDOK || select.kind < 0) return;
        printKind_ = select.kind;
        if (printKind_ == kEventPrintList && EventListRows(screen_.shownMonth).empty()) return;
        PreviewListJob(this, EventPrintJob(formats_, printKind_, screen_.shownMonth));
    });
    // 年間/月別印刷書式設定: the format dialog on a copy of the record, taken back on 終了 when it
    // changed and written when the screen closes.
    commands_.Add({kYearlyFormatCommand, kMonthlyFormatCommand}, [this](int id) {
        form_->EndCellEdit();
        if (!CheckDefaultPrinter(true)) return;
        const bool yearly = id == kYearlyFormatCommand;
        // The dialog works on the record in formats_, so printing and preview use a changed format
        // at once; the changed flag has OnScreenDestroy write it to its file.
        if (RunEventPrintFormatDialog(this, yearly ? formats_.yearly : formats_.monthly, yearly ? 0 : 1)) {
            (yearly ? yearlyFormatChanged_ : monthlyFormatChanged_) = true;
            (yearly ? formats_.yearlyRead : formats_.monthlyRead) = true;
        }
    });
}

namespace {
// Not used by name: constructing it ties SCREEN_EVENTS to the function that makes the view.
const ScreenViewRegistration kEventsScreen{SCREEN_EVENTS, [](IScreenFrame& frame) -> QWidget* { return new CScr170v(frame); }};
}  // namespace
