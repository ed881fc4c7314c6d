/*
 * Draws the school's summary panel, its slot grid and the table of Saturday links on one canvas,
 * and turns mouse presses back into cells. Drawing and hit-testing share the same geometry
 * helpers, which work from the frame font's character size and the settings, so a change to a
 * helper moves the picture and the click areas together. A press goes to the slot or link function
 * of the model and is followed by a redraw that reads the state anew; the view itself keeps just
 * the summary. Closing runs in two steps: QueryCloseScreen may refuse, and OnScreenDestroy then
 * brings the link targets up to date and writes the settings file if they are marked dirty.
 */
#include "screens/basic/school_info_view.h"

#include <algorithm>

#include "data/files/basic_settings.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "platform/sjis_codec.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/drawn_canvas.h"
#include "ui/drawn_controls.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kWeekLine = RGB(0, 0, 255);
constexpr COLORREF kMorningLine = RGB(255, 0, 0);
// Week, day and period of the link's target, in this order; the click handler relies on the period
// being column 2.
constexpr int kLinkColumns = 3;
// Wide enough for "２週目" in the display font.
constexpr int kLinkColumnChars = 7;

int C() { return g_frameFonts.g_charWidth; }
int L() { return g_frameFonts.g_lineHeight; }
const auto& S() { return g_settings; }
// Decides three things alike: whether the link table is painted, whether it takes clicks and
// whether the grid shows "D" marks.
bool FixedMode() { return S().g_timetableMode == TT_MODE_FIXED; }
// The smaller of the day's periods and the program's maximum, so painting and hit-testing never
// ask for a link beyond that maximum.
int LinkRows() { return std::min(S().g_periodsPerDay, g_maxPeriodsPerDay); }

// The drawing calls take Shift_JIS while the literals here are UTF-8, so literals pass through
// this first.
std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

// A box with a text, as the panel, its labels and values are drawn.
void Box(IDrawContext& dc, int left, int top, int width, int height, const std::string& sjis, int style3d, bool leftAlign,
         COLORREF back) {
    CLabelBox box;
    box.SetAttr(CLabelBox::kTop, top);
    box.SetAttr(CLabelBox::kLeft, left);
    box.SetAttr(CLabelBox::kHeight, height);
    box.SetAttr(CLabelBox::kWidth, width);
    box.SetAttr(CLabelBox::kStyle3d, style3d);
    box.SetAttr(CLabelBox::kLeftAlign, leftAlign ? 1 : 0);
    box.SetColor(CLabelBox::kBackColor, back);
    box.SetText(sjis);
    box.Draw(dc);
}

// A text centred in a cell.
void CentredText(IDrawContext& dc, int left, int top, int width, int height, const std::string& sjis) {
    // The size is measured in the font selected at the moment, so Paint selects the display font
    // before any cell is drawn. In a cell 31 wide a text of 16 starts 7 pixels in; a text wider
    // than the cell sticks out on both sides.
    const DrawSize size = dc.GetTextExtent(sjis);
    dc.TextOut(left + (width - size.cx) / 2, top + (height - size.cy) / 2, sjis);
}

std::string PeriodName(int p) {
    // Entry 0 is passed over because periods count from 1; a number outside the table gives an
    // empty text and so a blank cell.
    const auto& names = g_texts.g_periodNumerals;
    return p >= 1 && p < int(names.size()) ? names[std::size_t(p)] : std::string();
}
std::string DayName(int d) {
    const auto& names = g_texts.g_weekdayNames;
    return d >= 1 && d < int(names.size()) ? names[std::size_t(d)] : std::string();
}
}  // namespace

CSchoolInfoView::CSchoolInfoView(IScreenFrame& frame) : CScreenView(frame) {
    // The canvas fills the whole view, so the points it reports can be used as view coordinates
    // without conversion.
    canvas_ = new DrawnCanvas(this);
    canvas_->SetBackground(g_drawing.g_btnFaceColor);
    canvas_->onDraw = [this](IDrawContext& dc) { Paint(dc); };
    canvas_->onLeftPress = [this](int x, int y) { OnLButtonDown(x, y); };
    canvas_->onRightPress = [this](int x, int y) { OnRButtonDown(x, y); };
}

void CSchoolInfoView::OnInitialUpdate() {
    // The counts are taken once as the screen opens; redraws reuse them, while the grid and the
    // links are read again at each paint.
    summary_ = SchoolSummary();
    canvas_->setGeometry(rect());
    Redraw();
}

void CSchoolInfoView::resizeEvent(QResizeEvent* event) {
    CScreenView::resizeEvent(event);
    // Just the canvas follows the window. The panel and the tables hang from the top left corner
    // and depend on the font, not on the view's size.
    canvas_->setGeometry(rect());
}

// Leaves room for the period names, which are drawn one day width to the left. With characters 10
// wide the grid starts at 42 and the names at 42 - 31 = 11.
int CSchoolInfoView::GridLeft() const { return 4 * C() + 2; }
int CSchoolInfoView::DayWidth() const { return 3 * C() + 1; }
// Must stay below the summary panel, which ends at half a line plus 5 * (l + 1) + l: with lines of
// 16 the panel ends at 109 and the header starts at 129.
int CSchoolInfoView::HeaderTop() const { return 8 * L() + 1; }
int CSchoolInfoView::RowHeight() const { return L() + 1; }
// The link table stands two characters right of the last day, so it shifts when the days per cycle
// change.
int CSchoolInfoView::LinkLeft() const { return GridLeft() + S().g_cycleDays * DayWidth() + 2 * C(); }
// Columns of the link table after the Saturday column (3 characters) and the arrow (2 characters).
int CSchoolInfoView::LinkColumnLeft(int column) const {
    return LinkLeft() + DayWidth() + 2 * C() + column * (kLinkColumnChars * C() + 1);
}

bool CSchoolInfoView::GridCellAt(int x, int y, int& day, int& period) const {
    // Points left of or above the cells have to be refused before the division: it rounds toward
    // zero, so a point just outside would otherwise count as day 1 or period 1.
    if (x < GridLeft() || y < HeaderTop() + RowHeight()) return false;
    // With characters 10 wide and lines of 16, the point (104, 180) gives (104 - 42) / 31 + 1 =
    // day 3 and (180 - 146) / 17 + 1 = period 3. Both outputs are written even when the point lies
    // past the last day or period and the result is false.
    day = (x - GridLeft()) / DayWidth() + 1;
    period = (y - HeaderTop() - RowHeight()) / RowHeight() + 1;
    return day <= S().g_cycleDays && period <= S().g_periodsPerDay;
}

bool CSchoolInfoView::LinkCellAt(int x, int y, int& period, int& column) const {
    if (!FixedMode() || x < LinkColumnLeft(0) || y < HeaderTop() + RowHeight()) return false;
    // The column counts from 0, the period from 1. The extra pixel in the divisor is the column's
    // line, as in LinkColumnLeft.
    column = (x - LinkColumnLeft(0)) / (kLinkColumnChars * C() + 1);
    period = (y - HeaderTop() - RowHeight()) / RowHeight() + 1;
    return column < kLinkColumns && period <= LinkRows();
}

QPoint CSchoolInfoView::GridCellCentre(int day, int period) const {
    // The header is row 0, so period p starts p rows below HeaderTop. GridCellAt gives the same
    // day and period back for this point.
    return {GridLeft() + (day - 1) * DayWidth() + DayWidth() / 2, HeaderTop() + period * RowHeight() + RowHeight() / 2};
}

QPoint CSchoolInfoView::LinkCellCentre(int period, int column) const {
    return {LinkColumnLeft(column) + kLinkColumnChars * C() / 2, HeaderTop() + period * RowHeight() + RowHeight() / 2};
}

void CSchoolInfoView::OnLButtonDown(int x, int y) {
    int day = 0, period = 0, column = 0;
    if (GridCellAt(x, y, day, period)) {
        // A press inside the grid ends here even if the slot did not step, and the picture is
        // redrawn just when it did.
        if (StepSchoolSlot(day, period)) Redraw();
        return;
    }
    if (LinkCellAt(x, y, period, column)) {
        // The week and day columns step the same value, because the day number runs through both
        // weeks and so carries the week with it.
        if (column == 2 ? StepSaturdayLinkPeriod(period) : StepSaturdayLinkDay(period)) Redraw();
    }
}

void CSchoolInfoView::OnRButtonDown(int x, int y) {
    int day = 0, period = 0, column = 0;
    if (GridCellAt(x, y, day, period)) {
        ClearSchoolSlot(day, period);
        Redraw();
        return;
    }
    if (LinkCellAt(x, y, period, column)) {
        ClearSaturdayLink(period);
        Redraw();
    }
}

bool CSchoolInfoView::QueryCloseScreen() {
    // The text names what is still unset, in Shift_JIS; an empty text means that the screen may
    // close.
    const std::string unset = UnsetLinkPartners();
    if (unset.empty()) return true;
    // The screen stays until every partner cell of the other week is set.
    ShowMessage(SjisToUtf8(unset) + "に何かを設定してください。", ScreenCaption(SCREEN_SCHOOL_INFO, false),
                MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
}

void CSchoolInfoView::OnScreenDestroy() {
    // Comes before the dirty flag is tested, so the test and the write both see the settings as
    // the refresh leaves them.
    RefreshSaturdayLinkTargets();
    if (g_settings.g_basicSettingsDirty != 1) return;
    const int result = WriteBasicSettingsFile(g_settings.g_dataFolder, kBasicSettingsBaseName);
    // A write that was switched off is no failure; any other is told.
    if (result != 0 && !WritingSwitchedOff())
        ShowMessage("KLMBAS00.DATが書き込めませんでした。", ScreenCaption(SCREEN_SCHOOL_INFO, false),
                    MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

const QImage& CSchoolInfoView::Picture() const { return canvas_->BackingImage(); }

void CSchoolInfoView::Redraw() { canvas_->Redraw(); }

void CSchoolInfoView::Paint(IDrawContext& dc) {
    // The background goes first, since the text is drawn transparently and would otherwise lie
    // over the former picture.
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    PaintSummary(dc);
    PaintGrid(dc);
    if (FixedMode()) PaintLinks(dc);
    dc.SelectFont(previous);
}

void CSchoolInfoView::PaintSummary(IDrawContext& dc) {
    const int c = C(), l = L();
    Box(dc, c, l / 2, 71 * c, 5 * (l + 1) + l, "", 0, false, g_drawing.g_btnFaceColor);
    // Positions and widths in characters, indexed by the cell's column from 0 to 2. Each value box
    // starts where its label ends: 2 + 12 = 14, 25 + 12 = 37, 48 + 16 = 64.
    static const int labelLeft[] = {2, 25, 48};
    static const int labelWidth[] = {12, 12, 16};
    static const int valueLeft[] = {14, 37, 64};
    static const int valueWidth[] = {9, 9, 4};
    for (const SchoolSummaryCell& cell : summary_) {
        const int top = l + cell.row * (l + 1);
        Box(dc, labelLeft[cell.column] * c, top, labelWidth[cell.column] * c, l, Sjis(cell.label), 9, true,
            g_drawing.g_btnFaceColor);
        Box(dc, valueLeft[cell.column] * c, top, valueWidth[cell.column] * c, l, cell.value, 1, false, kWhite);
    }
}

void CSchoolInfoView::PaintGrid(IDrawContext& dc) {
    const auto& s = S();
    const int days = s.g_cycleDays, periods = s.g_periodsPerDay;
    const int left = GridLeft(), w = DayWidth(), top = HeaderTop(), h = RowHeight();
    const int right = left + days * w, bottom = top + (periods + 1) * h;
    // White covers the cells below the header and has to come before the lines and marks, which it
    // would otherwise wipe out.
    dc.FillSolidRect({left, top + h, right, bottom}, kWhite);
    dc.SetTextColor(kBlack);
    for (int d = 1; d <= days; ++d) CentredText(dc, left + (d - 1) * w, top, w, h, SchoolDayHeader(d));
    for (int p = 1; p <= periods; ++p) CentredText(dc, left - w, top + p * h, w, h, PeriodName(p));
    for (int d = 0; d <= days; ++d) {
        // Line d is the right edge of day d, so with 6 days in week 1 the blue line runs between
        // days 6 and 7. The weekly mode has no such border.
        const bool weekLine = s.g_timetableMode != TT_MODE_WEEKLY && d == s.g_week1Days;
        DrawPenLine(dc, weekLine ? kWeekLine : kBlack, left + d * w, top, left + d * w, bottom);
    }
    for (int p = 0; p <= periods + 1; ++p) {
        const bool morningLine = p == s.g_morningPeriods + 1;
        DrawPenLine(dc, morningLine ? kMorningLine : kBlack, left, top + p * h, right, top + p * h);
    }
    // The marks: "D" and the Saturday period on the target cells of the links.
    for (int d = 1; d <= days; ++d)
        for (int p = 1; p <= periods; ++p) {
            // A link is stored as day * 10 + period, so 83 is day 8, period 3. Where a link points
            // at the cell, its "D" mark takes the place of the slot's own; if several do, the
            // highest Saturday period is shown.
            std::string mark = SchoolSlotMark(GetSchoolSlotState(d, p));
            if (FixedMode())
                for (int q = 1; q <= LinkRows(); ++q)
                    if (SaturdayLink(q) == d * 10 + p) mark = std::string("D").append(std::to_string(q));
            if (!mark.empty()) dc.TextOut(left + (d - 1) * w + C() / 2, top + p * h + (h - L()) / 2, mark);
        }
}

void CSchoolInfoView::PaintLinks(IDrawContext& dc) {
    const int top = HeaderTop(), h = RowHeight(), c = C();
    const int satLeft = LinkLeft(), w = DayWidth();
    const int columnWidth = kLinkColumnChars * c + 1;
    const int rows = LinkRows();
    const int right = LinkColumnLeft(kLinkColumns);
    CentredText(dc, satLeft, top, w, h, DayName(kSaturday));
    // One heading spans both the week and the day column.
    CentredText(dc, LinkColumnLeft(0), top, 2 * columnWidth, h, Sjis("    曜日    "));
    CentredText(dc, LinkColumnLeft(2), top, columnWidth, h, Sjis(" 時限 "));
    dc.FillSolidRect({LinkColumnLeft(0), top + h, right, top + (rows + 1) * h}, kWhite);
    for (int p = 1; p <= rows; ++p) {
        const int y = top + p * h;
        CentredText(dc, satLeft, y, w, h, PeriodName(p));
        CentredText(dc, satLeft + w, y, 2 * c, h, Sjis("→"));
        const int link = SaturdayLink(p);
        // A Saturday period without a link keeps its name and arrow, and its three cells stay
        // blank.
        if (link <= 0) continue;
        const int day = link / 10;
        // Days below 7 belong to the first week and the rest to the second: 83 shows the second
        // week, the name of day 8 and period 3.
        CentredText(dc, LinkColumnLeft(0), y, columnWidth, h, Sjis(day < 7 ? "１週目" : "２週目"));
        CentredText(dc, LinkColumnLeft(1), y, columnWidth, h, DayName(day));
        CentredText(dc, LinkColumnLeft(2), y, columnWidth, h, PeriodName(link % 10));
    }
    for (int k = 0; k <= kLinkColumns; ++k)
        DrawPenLine(dc, kBlack, LinkColumnLeft(k), top, LinkColumnLeft(k), top + (rows + 1) * h);
    for (int p = 0; p <= rows + 1; ++p) DrawPenLine(dc, kBlack, LinkColumnLeft(0), top + p * h, right, top + p * h);
}

namespace {
// Built during the program's static initialisation; it ties the screen's number to the function
// that creates the view.
const ScreenViewRegistration kSchoolInfo{SCREEN_SCHOOL_INFO,
                                         [](IScreenFrame& frame) -> QWidget* { return new CSchoolInfoView(frame); }};
}  // namespace
