/*
 * Draws the curriculum table (header, class rows with plan bars, actual cells and term hours) into
 * any draw context, answers which unit lies under a point, and prints the table page by page.
 * Callers describe the place in a CurriculumGeometry; FrameOf turns it into pixel measures that
 * drawing and hit-testing share, so the popup agrees with the picture. DrawCurriculumPage builds
 * such a geometry from the page format and then calls the same DrawCurriculumPicture. Within a
 * picture the grid has to come before the rows, which paint over it. PrintCurriculumPages wraps
 * the pages in one print job.
 */
#include "models/plan/curriculum_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/periods/periods.h"
#include "data/sjis_fit.h"
#include "models/plan/curriculum_actuals.h"
#include "models/plan/teaching_units.h"
#include "data/host/message_service.h"
#include "models/print/print_jobs.h"
#include "models/print/printer.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kHeaderFace = RGB(192, 192, 192);

// ４月 ... ３月 by school month.
const char* const kMonthTexts[12] = {"\x82\x53\x8C\x8E", "\x82\x54\x8C\x8E", "\x82\x55\x8C\x8E", "\x82\x56\x8C\x8E",
                                     "\x82\x57\x8C\x8E", "\x82\x58\x8C\x8E", "10\x8C\x8E",         "11\x8C\x8E",
                                     "12\x8C\x8E",       "\x82\x50\x8C\x8E", "\x82\x51\x8C\x8E", "\x82\x52\x8C\x8E"};
constexpr char kTermText[] = "\x8A\x77\x8A\xFA";         // 学期
constexpr char kPlanText[] = "\x8C\x76\x89\xE6";         // 計画
constexpr char kActualText[] = "\x8E\xC0\x90\xD1";       // 実績
const char* const kTermDigits[3] = {"\x82\x50", "\x82\x51", "\x82\x52"};  // １ ２ ３
constexpr char kResultsCaption[] = "\x92\x50\x8C\xB3\x96\xBC\x5B\x8E\x9E\x8A\xD4\x90\x94\x28\x97\xDD\x8C\x76\x29\x5D";

const CurriculumDisplayRec& Display(const CurriculumState& s) { return s.format.display; }

// The stored width is clamped at each use, so a value outside 5-20 from a file does no harm to the
// layout: 0 counts as 5 characters, 40 pixels at cw 8.
int WeekWidth(const CurriculumState& s, int cw) { return std::clamp(Display(s).weekWidth, 5, 20) * cw; }
// The class name, and on the results the label box 計画/実績 beside it.
int ClassColumn(const CurriculumState& s, int cw) {
    // One character of gap follows the name. With classWidth 8 on the results this gives 8 + 1 + 5
    // = 14 characters, the last 5 for the label box.
    return (std::clamp(Display(s).classWidth, 5, 8) + 1 + (s.results ? 5 : 0)) * cw;
}

// Text fitted into width pixels at cw a character, without splitting a double-byte character.
std::string FitText(const std::string& text, int width, int cw) {
    // Width is in pixels, the limit in bytes: 50 pixels at cw 8 leave 6. The inner max avoids a
    // division by zero, the outer one turns a negative width into an empty text.
    const int chars = std::max(width / std::max(cw, 1), 0);
    return std::string(SjisFit(text, std::size_t(chars)));
}

// Takes exactly n bytes, so the field needs no terminator, then cuts at the first zero byte and at
// the first single-byte blank. A name with such a blank inside loses what follows it.
std::string Trimmed(const char* text, int n) {
    std::string s(text, std::size_t(n));
    s = s.substr(0, s.find('\0'));
    const std::size_t blank = s.find(' ');
    return s.substr(0, blank);
}

// unitPosition counts within the units of the chosen teacher and subject; units[] maps it to the
// row in g_teachingUnits. A position outside the pair's units gives an empty text.
std::string UnitText(const CurriculumState& s, int unitPosition) {
    const std::vector<int> units = UnitRowsOfPair(s.teacher.data(), s.subject.data());
    if (unitPosition < 0 || unitPosition >= int(units.size())) return {};
    const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(units[std::size_t(unitPosition)])];
    switch (Display(s).unitLabel) {
    case UNIT_LABEL_NUMBER: {
        char text[16];
        // The number shown is the position counted from 1, not the unit's stored unitNo.
        std::snprintf(text, sizeof text, "%2d", unitPosition + 1);
        return text;
    }
    case UNIT_LABEL_NAME: return Trimmed(unit.unitName, int(sizeof unit.unitName));
    // The abbreviation is taken as exactly two bytes without looking for a terminator. Label kinds
    // other than number and name also end here.
    default: return std::string(unit.unitAbbrev, 2);
    }
}

// A label on a coloured rectangle: centred when it fits with 4 pixels to spare, else from the left
// edge cut to the width; white on dark colours, black on light ones.
void DrawLabel(IDrawContext& dc, const std::string& label, const DrawRect& r, COLORREF colour, int cw, int dy) {
    const int width = r.right - r.left;
    // At cw 8 a label of 6 bytes is 48 pixels: in a width of 60 it is centred with 6 pixels on
    // each side, in a width of 50 it fails 48 < 46 and starts at the left edge.
    const int textWidth = int(label.size()) * cw;
    const int red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    // The plain average of the three parts decides: pure red gives 255 / 3 = 85 and white text,
    // yellow 510 / 3 = 170 and black text.
    dc.SetTextColor((red + green + blue) / 3 <= 128 ? kWhite : kBlack);
    if (textWidth < width - 4)
        dc.TextOut(r.left + (width - textWidth) / 2, r.top + dy, label);
    else {
        const std::string cut = FitText(label, width, cw);
        if (!cut.empty()) dc.TextOut(r.left, r.top + dy, cut);
    }
}

void HeaderBox(IDrawContext& dc, const DrawRect& r, const std::string& text, int cw, int lh) {
    dc.FillSolidRect(r, kHeaderFace);
    dc.FrameRectangle(r);
    dc.SetTextColor(kBlack);
    const int width = r.right - r.left;
    const int textWidth = int(text.size()) * cw;
    // Text wider than the box starts one pixel from its left edge and is cut to the box width; a
    // box lower than a line starts its text at the top.
    dc.TextOut(r.left + std::max((width - textWidth) / 2, 1), r.top + std::max((r.bottom - r.top - lh) / 2, 0),
               FitText(text, width, cw));
}

// The pixel shift of the partial first week when it is the first visible week.
int FirstWeekShift(const CurriculumState& s, int firstWeek, const std::array<int, 6>& parts) {
    // A partial first week leaves out its leading day parts, 6 - firstWeekDays of them: with
    // firstWeekDays 4 the shift is parts[0] + parts[1]. Bars, actual cells and the popup all need
    // the same shift, or they drift apart.
    if (firstWeek != 0 || !s.table.partialFirstWeek) return 0;
    int shift = 0;
    for (int i = 0; i < 6 - s.table.firstWeekDays; ++i) shift += parts[std::size_t(i)];
    return shift;
}

// Pixel measures of one picture. weekLeft and rowsTop are the corner where the week columns and
// the class rows begin; weeks is the number of columns that really exist in the table.
struct Frame {
    int cw, lh, weekW, classW, weekLeft, headerTop, rowsTop, rowH, weeks;
};

Frame FrameOf(const CurriculumState& s, const CurriculumGeometry& g) {
    Frame f{};
    f.cw = g.charWidth;
    f.lh = g.lineHeight;
    f.weekW = WeekWidth(s, f.cw);
    f.classW = ClassColumn(s, f.cw);
    f.weekLeft = g.left + f.classW;
    f.headerTop = g.top;
    f.rowsTop = g.top + CurriculumHeaderLines(s) * f.lh;
    f.rowH = CurriculumRowLines(s) * f.lh;
    // Cuts the columns to the weeks left after firstWeek, which keeps every later index
    // g.firstWeek + k inside s.table.weeks. With 53 weeks, firstWeek 50 and 8 wanted, 3 remain; a
    // firstWeek past the end leaves 0.
    f.weeks = std::clamp(g.weeks, 0, std::max(int(s.table.weeks.size()) - g.firstWeek, 0));
    return f;
}

void DrawHeader(IDrawContext& dc, const CurriculumState& s, const CurriculumGeometry& g, const Frame& f) {
    int y = f.headerTop;
    // Month row: a box over the visible weeks of each month.
    for (int k = 0; k < f.weeks;) {
        // month indexes kMonthTexts, so it has to be 0 to 11 with April as 0. The run length n is
        // at least 1, because the week at k matches itself, and so the loop always advances.
        const int month = s.table.weeks[std::size_t(g.firstWeek + k)].month;
        int n = 0;
        while (k + n < f.weeks && s.table.weeks[std::size_t(g.firstWeek + k + n)].month == month) ++n;
        HeaderBox(dc, {f.weekLeft + k * f.weekW, y, f.weekLeft + (k + n) * f.weekW, y + f.lh}, kMonthTexts[month], f.cw,
                  f.lh);
        k += n;
    }
    y += f.lh;
    if (Display(s).showWeekRow == 1) {
        for (int k = 0; k < f.weeks; ++k) {
            char text[4];
            // Only the last digit is shown, as the narrowest column has room for little more: week
            // 12 reads "2".
            std::snprintf(text, sizeof text, "%d", s.table.weeks[std::size_t(g.firstWeek + k)].ordinal % 10);
            HeaderBox(dc, {f.weekLeft + k * f.weekW, y, f.weekLeft + (k + 1) * f.weekW, y + f.lh}, text, f.cw, f.lh);
        }
        y += f.lh;
    }
    if (Display(s).showDayRow == 1) {
        for (int k = 0; k < f.weeks; ++k) {
            const CurriculumWeek& w = s.table.weeks[std::size_t(g.firstWeek + k)];
            const DrawRect r{f.weekLeft + k * f.weekW, y, f.weekLeft + (k + 1) * f.weekW, y + f.lh};
            dc.FillSolidRect(r, kHeaderFace);
            dc.FrameRectangle(r);
            dc.SetTextColor(kBlack);
            // dayText holds two day texts of two bytes each without a terminator between them; the
            // first stands at the left edge of the column, the second at the right.
            dc.TextOut(r.left + 1, y, std::string(w.dayText.data(), 2));
            dc.TextOut(r.right - 2 * f.cw - 1, y, std::string(w.dayText.data() + 2, 2));
        }
    }
}

// Places the heading one line above the rows, or two on the results. Its x and widths have to
// match DrawTermCells, which puts the columns under it.
void DrawTermHeader(IDrawContext& dc, const CurriculumState& s, const Frame& f) {
    const int x = f.weekLeft + f.weeks * f.weekW + f.cw;
    const int y = f.rowsTop - (s.results ? 2 : 1) * f.lh;
    const int termW = (s.results ? 6 : 7) * f.cw;
    HeaderBox(dc, {x, y, x + termW, y + f.lh}, kTermText, f.cw, f.lh);
    HeaderBox(dc, {x + termW, y, x + termW + 5 * f.cw, y + f.lh}, kPlanText, f.cw, f.lh);
    if (s.results) HeaderBox(dc, {x + termW + 5 * f.cw, y, x + termW + 10 * f.cw, y + f.lh}, kActualText, f.cw, f.lh);
}

void DrawTermCells(IDrawContext& dc, const CurriculumState& s, const Frame& f, int rowTop,
                   const std::array<int, 3>& planned, const std::array<int, 3>* actual) {
    const int x = f.weekLeft + f.weeks * f.weekW + f.cw;
    const int termW = (s.results ? 6 : 7) * f.cw;
    // Three cells fill one class row exactly: 3 x 2 lines on the results and 3 x 1 on the display,
    // the heights that CurriculumRowLines gives.
    const int cellH = s.results ? 2 * f.lh : f.lh;
    for (int t = 0; t < 3; ++t) {
        const int y = rowTop + t * cellH;
        HeaderBox(dc, {x, y, x + termW, y + cellH}, kTermDigits[t], f.cw, f.lh);
        char text[16];
        std::snprintf(text, sizeof text, s.results ? "%5d" : "%4d", planned[std::size_t(t)]);
        const DrawRect p{x + termW, y, x + termW + 5 * f.cw, y + cellH};
        dc.FillSolidRect(p, kWhite);
        dc.FrameRectangle(p);
        dc.SetTextColor(kBlack);
        // Numbers stand at the right of their cells.
        dc.TextOut(p.right - int(std::strlen(text)) * f.cw - 2, y + (cellH - f.lh) / 2, text);
        // actual is null on the plain display, which then has no third column.
        if (actual) {
            std::snprintf(text, sizeof text, "%5d", (*actual)[std::size_t(t)]);
            const DrawRect a{p.right, y, p.right + 5 * f.cw, y + cellH};
            dc.FillSolidRect(a, kWhite);
            dc.FrameRectangle(a);
            dc.TextOut(a.right - int(std::strlen(text)) * f.cw - 2, y + (cellH - f.lh) / 2, text);
        }
    }
}

// r is the row's place in the picture, entry the index of its class in s.classNames; they differ
// when only some classes are shown.
void DrawRow(IDrawContext& dc, const CurriculumState& s, const CurriculumGeometry& g, const Frame& f, int r, int entry) {
    const int rowTop = f.rowsTop + r * f.rowH;
    const char* teacher = s.teacher.data();
    const char* subject = s.subject.data();
    // Class column.
    dc.SetTextColor(kBlack);
    const std::string name = s.classNames[std::size_t(entry)].substr(0, std::size_t(std::clamp(Display(s).classWidth, 5, 8)));
    dc.TextOut(g.left + 2, rowTop + f.lh, std::string(SjisFit(name, name.size())));
    if (s.results) {
        // Starts in the 5 characters that ClassColumn adds on the results.
        dc.TextOut(f.weekLeft - 5 * f.cw, rowTop + f.lh, kPlanText);
        // Three and a half lines down is the top of the middle one of the three actual lines, so
        // the label stands centred beside them.
        dc.TextOut(f.weekLeft - 5 * f.cw, rowTop + 7 * f.lh / 2, kActualText);
    }
    // White cells of the bar line.
    const int barTop = rowTop + f.lh, barBottom = rowTop + 2 * f.lh;
    // One pixel on either side stays unpainted, so the vertical lines that DrawGrid drew before
    // remain visible.
    for (int k = 0; k < f.weeks; ++k)
        dc.FillSolidRect({f.weekLeft + k * f.weekW + 1, barTop, f.weekLeft + (k + 1) * f.weekW - 1, barBottom}, kWhite);
    const std::array<int, 6> parts = SplitWeekIntoDayParts(f.weekW);
    const int areaRight = f.weekLeft + f.weeks * f.weekW;
    std::array<int, 3> planned{};
    // Without day counts there are no bars, and the planned term hours stay 0.
    if (!s.counts.days.empty() && f.weeks > 0) {
        const CurriculumRowLayout layout = ComputeCurriculumRowLayout(s.table, s.counts, entry, teacher, subject,
                                                                      g.firstWeek, f.weeks, parts);
        int x = f.weekLeft + FirstWeekShift(s, g.firstWeek, parts);
        for (std::size_t b = 0; b < layout.bars.size(); ++b) {
            const CurriculumRowBar& bar = layout.bars[b];
            // A bar that runs past the last visible week is cut there, and its label is centred in
            // the part that shows.
            const int right = std::min(x + bar.width, areaRight);
            if (bar.width > 0 && right > x) {
                const COLORREF colour = RGB(bar.red, bar.green, bar.blue);
                const DrawRect rect{x, barTop, right, barBottom};
                dc.FillSolidRect(rect, colour);
                DrawLabel(dc, CurriculumBarLabel(s, layout.firstUnit + int(b)), rect, colour, f.cw, g.paper ? 4 : 1);
            }
            // x moves on by the full width even when nothing was drawn, so the following bars keep
            // their places.
            x += bar.width;
        }
        (void)SumHourCounts(s.counts, entry, "0401", planned);
    }
    std::array<int, 3> actual{};
    if (s.results) {
        // The lookup takes the whole class name, not the text shortened for the class column,
        // because the records are compared over CODE_LEN bytes.
        const std::string& cls = s.classNames[std::size_t(entry)];
        const ActualColumns columns = CurriculumActualLines(teacher, subject, cls.c_str(), g.firstWeek, f.weeks,
                                                            Display(s).showConsecutive == 1);
        const int shift = FirstWeekShift(s, g.firstWeek, parts);
        for (int k = 0; k < f.weeks; ++k)
            for (int l = 0; l < kActualLines; ++l) {
                const ActualCell& cell = columns[std::size_t(k)][std::size_t(l)];
                if (!cell.taken) continue;
                // The actual lines start at 2.5, 3.5 and 4.5 lines: with lh 16 at 40, 56 and 72
                // pixels, the last ending at 88 of the row's 96. CurriculumPopupText repeats this
                // formula.
                const int top = rowTop + (5 + 2 * l) * f.lh / 2;
                const int columnLeft = f.weekLeft + k * f.weekW + 1 + (k == 0 ? shift : 0);
                // Only the colour is widened to the left over the empty columns; the label below
                // stays within the cell's own column.
                const int left = std::max(columnLeft - cell.spanLeft * f.weekW, f.weekLeft);
                const COLORREF colour = RGB(cell.red, cell.green, cell.blue);
                dc.FillSolidRect({left, top, f.weekLeft + (k + 1) * f.weekW, top + f.lh}, colour);
                DrawLabel(dc, CurriculumActualLabel(s, cell.unitPosition, cell.hours),
                          {columnLeft, top, f.weekLeft + (k + 1) * f.weekW, top + f.lh}, colour, f.cw, 0);
            }
        // The term hours cover the whole year, whatever weeks are visible.
        actual = ActualTermHours(teacher, subject, s.classNames[std::size_t(entry)].c_str(), s.table.aprilFirstWeekday,
                                 s.table.yearDays);
    }
    if (Display(s).showTermHours == 1) DrawTermCells(dc, s, f, rowTop, planned, s.results ? &actual : nullptr);
}

void DrawGrid(IDrawContext& dc, const CurriculumState& s, const CurriculumGeometry& g, const Frame& f) {
    const int rows = int(g.rows.size());
    const int bottom = f.rowsTop + rows * f.rowH;
    const int right = f.weekLeft + f.weeks * f.weekW;
    dc.SelectPen({PS_SOLID, 1, kBlack});
    dc.FrameRectangle({g.left, f.rowsTop, right + 1, bottom + 1});
    for (int r = 1; r <= rows; ++r) {
        dc.MoveTo(g.left, f.rowsTop + r * f.rowH);
        dc.LineTo(right, f.rowsTop + r * f.rowH);
    }
    dc.MoveTo(f.weekLeft, f.rowsTop);
    dc.LineTo(f.weekLeft, bottom);
    for (int k = 1; k < f.weeks; ++k) {
        const int x = f.weekLeft + k * f.weekW;
        // Lines between weeks are dotted and become solid where the month changes. Starting at k =
        // 1 keeps the look back at k - 1 inside the table.
        const bool monthEdge =
            s.table.weeks[std::size_t(g.firstWeek + k)].month != s.table.weeks[std::size_t(g.firstWeek + k - 1)].month;
        dc.SelectPen({monthEdge ? PS_SOLID : PS_DOT, 1, kBlack});
        dc.MoveTo(x, f.rowsTop);
        dc.LineTo(x, bottom);
    }
    // Puts the solid pen back, so that the rows drawn next do not start with the dotted one
    // selected.
    dc.SelectPen({PS_SOLID, 1, kBlack});
}

}  // namespace

int CurriculumWeekLeft(const CurriculumState& state, const CurriculumGeometry& geometry) {
    return FrameOf(state, geometry).weekLeft;
}

int CurriculumRowsTop(const CurriculumState& state, const CurriculumGeometry& geometry) {
    return FrameOf(state, geometry).rowsTop;
}

// On the display the bar takes the middle one of 3 lines. The results need 6: the bar in the
// second line, then the three actual lines with half a line free above and below.
int CurriculumRowLines(const CurriculumState& state) { return state.results ? 6 : 3; }

// The month row is always there; the other two count only when switched on, under the same tests
// as in DrawHeader.
int CurriculumHeaderLines(const CurriculumState& state) {
    return 1 + (Display(state).showWeekRow == 1 ? 1 : 0) + (Display(state).showDayRow == 1 ? 1 : 0);
}

// Width of the term block in characters, from the sizes in DrawTermHeader: 1 + 6 + 5 + 5 = 17 on
// the results, 1 + 7 + 5 = 13 on the display. A change there has to be made here too.
int CurriculumTermChars(const CurriculumState& state) {
    return Display(state).showTermHours == 1 ? (state.results ? 17 : 13) : 1;
}

std::string CurriculumBarLabel(const CurriculumState& state, int unitPosition) {
    std::string label = UnitText(state, unitPosition);
    if (Display(state).showHours == 1) label += FormatUnitHoursText(state.teacher.data(), state.subject.data(), unitPosition);
    return label;
}

// Hours are limited to two digits in the cell, so 120 reads "[99]"; the popup prints the number as
// recorded.
std::string CurriculumActualLabel(const CurriculumState& state, int unitPosition, int hours) {
    std::string label = UnitText(state, unitPosition);
    if (Display(state).showHours == 1) label += std::string("[").append(std::to_string(std::clamp(hours, 0, 99))) + "]";
    return label;
}

void DrawCurriculumPicture(IDrawContext& dc, const CurriculumState& state, const CurriculumGeometry& geometry) {
    const Frame f = FrameOf(state, geometry);
    dc.SetBkMode(TRANSPARENT);
    if (state.results) {
        dc.SetTextColor(kBlack);
        // The caption lies one line above geometry.top, so a caller showing results has to leave
        // that line free.
        dc.TextOut(geometry.left + 2 * f.cw, f.headerTop - f.lh, kResultsCaption);
    }
    DrawHeader(dc, state, geometry, f);
    if (Display(state).showTermHours == 1) DrawTermHeader(dc, state, f);
    // The lines first: the white week cells and the bars of the rows lie over them.
    DrawGrid(dc, state, geometry, f);
    // Nothing is drawn in the rows until a teacher and a subject are chosen.
    for (std::size_t r = 0; r < geometry.rows.size(); ++r) {
        const int entry = geometry.rows[r];
        // An entry without a class leaves its row blank but keeps its height, since the position
        // comes from r.
        if (entry < 0 || entry >= int(state.classNames.size())) continue;
        DrawRow(dc, state, geometry, f, int(r), entry);
    }
}

// Finds the unit under (x, y) by repeating the steps of DrawRow, so any change to the placing
// there has to be made here as well. Points outside the week columns, on free lines or between
// bars give an empty text.
std::string CurriculumPopupText(const CurriculumState& state, const CurriculumGeometry& geometry, int x, int y) {
    const Frame f = FrameOf(state, geometry);
    // With no visible weeks the x range is empty, so the division by weekW further down is not
    // reached; the rowH test guards the division by the row height.
    if (x < f.weekLeft || x >= f.weekLeft + f.weeks * f.weekW || y < f.rowsTop || f.rowH <= 0) return {};
    const int r = (y - f.rowsTop) / f.rowH;
    if (r >= int(geometry.rows.size())) return {};
    const int entry = geometry.rows[std::size_t(r)];
    const int inRow = y - f.rowsTop - r * f.rowH;
    const std::vector<int> units = UnitRowsOfPair(state.teacher.data(), state.subject.data());
    const auto name = [&](int position) {
        const TeachingUnitRec& unit = g_periods.g_teachingUnits[std::size_t(units[std::size_t(position)])];
        return Trimmed(unit.unitName, int(sizeof unit.unitName));
    };
    const bool showHours = Display(state).showHours == 1;
    const std::array<int, 6> parts = SplitWeekIntoDayParts(f.weekW);
    // The bar fills the second line of the row, from lh up to but not including 2 * lh.
    if (inRow >= f.lh && inRow < 2 * f.lh && !state.counts.days.empty()) {
        const CurriculumRowLayout layout = ComputeCurriculumRowLayout(state.table, state.counts, entry, state.teacher.data(),
                                                                      state.subject.data(), geometry.firstWeek, f.weeks, parts);
        int left = f.weekLeft + FirstWeekShift(state, geometry.firstWeek, parts);
        for (std::size_t b = 0; b < layout.bars.size(); ++b) {
            const int width = layout.bars[b].width;
            if (width > 0 && x >= left && x < left + width) {
                const int position = layout.firstUnit + int(b);
                std::string text = name(position);
                if (showHours) text += FormatUnitHoursText(state.teacher.data(), state.subject.data(), position);
                return text;
            }
            left += width;
        }
        return {};
    }
    if (!state.results) return {};
    for (int l = 0; l < kActualLines; ++l) {
        const int top = (5 + 2 * l) * f.lh / 2;
        if (inRow < top || inRow >= top + f.lh) continue;
        const ActualColumns columns = CurriculumActualLines(state.teacher.data(), state.subject.data(),
                                                            state.classNames[std::size_t(entry)].c_str(),
                                                            geometry.firstWeek, f.weeks, Display(state).showConsecutive == 1);
        const int k = (x - f.weekLeft) / f.weekW;
        // The part of a partial first week before the shift belongs to no cell.
        if (k == 0 && x < f.weekLeft + FirstWeekShift(state, geometry.firstWeek, parts)) return {};
        // Over the widened part of a cell the column itself is empty, so the popup shows only
        // above the cell's own column.
        const ActualCell& cell = columns[std::size_t(k)][std::size_t(l)];
        if (!cell.taken) return {};
        std::string text = name(cell.unitPosition);
        if (showHours) text += "[" + std::to_string(cell.hours) + "]";
        return text;
    }
    return {};
}

// Gives indexes into classNames in list order; a class without a matching entry in printed counts
// as not chosen.
std::vector<int> PrintedClasses(const CurriculumState& state) {
    std::vector<int> out;
    for (std::size_t i = 0; i < state.printed.size() && i < state.classNames.size(); ++i)
        if (state.printed[i] == 1) out.push_back(int(i));
    return out;
}

CurriculumPrintPlan CurriculumPrintPlanOf(const CurriculumState& state) {
    const CurriculumPageRec& page = state.format.pages[0];
    return PlanCurriculumPrint(state.table, int(PrintedClasses(state).size()), page.classesPerPage, page.monthsPerPage,
                               state.startMonth, state.endMonth);
}

// page counts from 1. The page is laid out in screen units, so the drawing code is the same as for
// the screen.
void DrawCurriculumPage(IDrawContext& dc, const CurriculumState& state, const CurriculumPrintPlan& plan, int page) {
    const CurriculumPrintPage p = CurriculumPageOf(state.table, plan, page);
    if (p.months.empty()) return;
    const CurriculumPageRec& rec = state.format.pages[0];
    const int sx = g_printer.g_screenDpiX, sy = g_printer.g_screenDpiY;
    const int px = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1), py = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    // GDI accepts the extents only after the mapping mode is set, and in this mode the window
    // extent goes before the viewport extent. With 96 dpi on screen and 600 on the printer, 96
    // units become 600 dots, one inch.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(sx, sy);
    dc.SetViewportExt(px, py);
    // The page's own origin lies at the printable area's corner: margins are measured from the sheet.
    const int offsetX = MulDiv(dc.GetDeviceCaps(PHYSICALOFFSETX), sx, px);
    const int offsetY = MulDiv(dc.GetDeviceCaps(PHYSICALOFFSETY), sy, py);
    // The factor is 1 / 25.4, inches per mm, and the result is cut to a whole unit: 10 mm at 96
    // dpi is 37.8 and gives 37. With the offset of 24 above, left becomes 13.
    const auto mmX = [&](int mm) { return int(mm * 0.03937007874015748 * sx); };
    const auto mmY = [&](int mm) { return int(mm * 0.03937007874015748 * sy); };
    const int left = mmX(rec.leftMargin) - offsetX, top = mmY(rec.topMargin) - offsetY;
    LOGFONTA font = rec.printFont;
    // A format without a font height gets 12 points: at 96 dpi -16, the negative sign meaning
    // character height rather than cell height.
    if (font.lfHeight == 0) font.lfHeight = -MulDiv(12, sy, 72);
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    // Measured after SelectFont, since the sizes below must not fall under what this font needs.
    const TEXTMETRICA tm = dc.GetTextMetrics();
    const int usableWidth = mmX(rec.paperWidth - rec.rightMargin - rec.leftMargin);
    const int usableHeight = mmY(rec.paperHeight - rec.topMargin - rec.bottomMargin);
    CurriculumGeometry g;
    // A4 portrait with the default margins leaves 190 mm, 718 units at 96 dpi; 718 / 84 + 1 = 9
    // per character. The 277 mm of height give 1046 / (52 + 2) - 1 = 18 per line.
    g.charWidth = std::max(usableWidth / std::max(rec.charsPerLine, 1) + 1, int(tm.tmAveCharWidth));
    g.lineHeight = std::max(usableHeight / (std::max(rec.rowsPerPage, 1) + 2) - 1,
                            int(tm.tmHeight + tm.tmExternalLeading + 4));
    g.left = left;
    // Three lines are kept above the header: the title is printed in the first, the results
    // caption in the third.
    g.top = top + 3 * g.lineHeight;
    g.firstWeek = p.firstWeek;
    g.weeks = p.weeks;
    g.paper = true;
    const std::vector<int> printed = PrintedClasses(state);
    for (int r = p.firstClassRow; r < p.firstClassRow + p.classRows && r < int(printed.size()); ++r)
        g.rows.push_back(printed[std::size_t(r)]);
    if ((rec.titleMode == TITLE_EVERY_PAGE || (rec.titleMode == TITLE_FIRST_PAGE && page == 1)) && rec.titleText[0] != 0) {
        dc.SetTextColor(kBlack);
        // strnlen stops at the field's end, so a title that fills all its bytes needs no
        // terminator.
        dc.TextOut(left, top, std::string(rec.titleText, strnlen(rec.titleText, sizeof rec.titleText)));
    }
    DrawCurriculumPicture(dc, state, g);
}

DevModeRec CurriculumDevMode(const CurriculumState& state) {
    const CurriculumPageRec& rec = state.format.pages[0];
    return FormatDevMode(rec.paperKind, rec.orientation, rec.paperHeight, rec.paperWidth);
}

// Once BeginJob has run, each way out calls EndJob exactly once, and before a message is shown.
// The two returns above it happen before the host knows of a job.
int PrintCurriculumPages(const CurriculumState& state, IPrintJobHost& host) {
    const CurriculumPrintPlan plan = CurriculumPrintPlanOf(state);
    if (plan.pages <= 0) return PRINT_NO_PAGES;
    std::unique_ptr<IPrinterDC> printer = Printers().CreateDC(CurriculumDevMode(state));
    if (!printer) {
        ShowMessage(kNoDriverText, kPrintCaption, MB_OK | MB_ICONINFORMATION);
        return PRINT_NO_PRINTER;
    }
    // Common end for a failed StartDoc, StartPage or EndPage: the document is aborted and the
    // printer's own text shown, or the general one when it has none.
    const auto fail = [&](int result) {
        printer->AbortDoc();
        host.EndJob();
        const char* text = printer->FailureText();
        ShowMessage(text ? text : kNoDriverText, kPrintCaption, MB_OK | MB_ICONINFORMATION);
        return result;
    };
    host.BeginJob();
    const std::string name = state.results ? "\x83\x4A\x83\x8A\x83\x4C\x83\x85\x83\x89\x83\x80\x8E\xC0\x90\xD1\x95\x5C\x8E\xA6"
                                           : "\x83\x4A\x83\x8A\x83\x4C\x83\x85\x83\x89\x83\x80\x95\x5C\x8E\xA6";
    if (!printer->StartDoc(name)) return fail(PRINT_FAILED);
    for (int page = 1; page <= plan.pages; ++page) {
        host.Pump();
        // Asked once per page, after Pump and before StartPage, so a page that was begun is
        // finished before the job stops.
        if (host.StopRequested()) {
            printer->AbortDoc();
            host.EndJob();
            ShowMessage("ユーザによって印字を中止させました。", kPrintCaption, MB_OK | MB_ICONINFORMATION);
            return PRINT_STOPPED;
        }
        if (!printer->StartPage()) return fail(PRINT_FAILED);
        DrawCurriculumPage(printer->DC(), state, plan, page);
        if (!printer->EndPage()) return fail(PRINT_FAILED);
    }
    // The result is kept until EndJob has run; a failure here is reported without AbortDoc, unlike
    // in fail.
    const bool sent = printer->EndDoc();
    host.EndJob();
    if (!sent) {
        const char* text = printer->FailureText();
        ShowMessage(text ? text : kNoDriverText, kPrintCaption, MB_OK | MB_ICONINFORMATION);
        return PRINT_FAILED;
    }
    return PRINT_DONE;
}
