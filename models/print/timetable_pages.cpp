#include "models/print/timetable_pages.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "data/state.h"
#include "data/host/styled_line.h"
#include "data/timetable/grids.h"
#include "models/display/all_sheet.h"
#include "models/display/display_env.h"
#include "models/display/entity_grid.h"
#include "models/print/page_bounds.h"
#include "models/print/printer.h"
#include "models/print/report_writer.h"

std::vector<int> SelectedPrintEntities(int kind, bool allEntities) {
    const std::vector<int>& selection = allEntities ? AllEntitySelection(kind) : OneEntitySelection(kind);
    std::vector<int> chosen;
    const int n = EntityCount(kind);
    for (int e = 1; e <= n; ++e)
        if (std::size_t(e - 1) < selection.size() && selection[std::size_t(e - 1)] == 1) chosen.push_back(e);
    return chosen;
}

namespace {
constexpr int kFreeMm = 10;
constexpr int kUnusableSchoolSlot = -11;
constexpr int kTitleRowsAllEntity = 3;
constexpr int kTitleRowsOneEntity = 4;

int Ppd() { return std::max(g_settings.g_periodsPerDay, 1); }
bool PrintToolMode() { return g_gridWork.g_printToolMode == 1; }
// The print-layout sheets of one class (516), one teacher (517) and one room (518).
bool IsPrintToolOneEntityScreen(int screen) { return screen >= 516 && screen <= 518; }

// The page's grid of lines and columns, in logical units.
struct PageGeometry {
    double mmX = 0, mmY = 0;  // logical units per millimetre
    double cw = 0;            // one column
    double rh = 0;            // one line
    int x0 = 0, y0 = 0;       // the left and top margins
};

PageGeometry Geometry(const PrintFormatRec& f, int refDpiX, int refDpiY) {
    PageGeometry g;
    g.mmX = refDpiX / 25.4;
    g.mmY = refDpiY / 25.4;
    g.cw = (f.xln - f.rma - f.lma - kFreeMm) * g.mmX / std::max(f.col, 1);
    g.rh = (f.yln - f.dma - f.uma - kFreeMm) * g.mmY / std::max(f.lin, 1);
    g.x0 = int(f.lma * g.mmX);
    g.y0 = int(f.uma * g.mmY);
    return g;
}

// The timetable picture's grid: the printable width and height in whole pixels of a picture of
// kPicturePixelsPerMm, over the columns and lines (a line one pixel less), in logical units.
constexpr int kPicturePixelsPerMm = 3;
constexpr int kPictureHeaderLines = 7;
PageGeometry PictureGeometry(const PrintFormatRec& f, int refDpiX, int refDpiY) {
    PageGeometry g;
    g.mmX = refDpiX / 25.4;
    g.mmY = refDpiY / 25.4;
    const double unitsX = g.mmX / kPicturePixelsPerMm, unitsY = g.mmY / kPicturePixelsPerMm;
    g.cw = double(f.xln * 3 - f.rma * 3 - f.lma * 3) / std::max(f.col, 1) * unitsX;
    g.rh = (double(f.yln * 3 - f.uma * 3 - f.dma * 3) / std::max(f.lin, 1) - 1) * unitsY;
    g.x0 = int(f.lma * g.mmX);
    g.y0 = int(f.uma * g.mmY);
    return g;
}

bool TitleDue(const PrintFormatRec& f, int page) { return f.til == 0 || (f.til == 1 && page == 1); }

// The selected entities of a print, in table order (students: the n-th student).

// A slot column left out of printed sheets (prn bit 0: the periods the school does not use).
bool LeftOut(const DisplayLayoutRec& l, int week, int slot) {
    const int day = slot / Ppd() + 1 + WeekDayOffset(week), period = slot % Ppd() + 1;
    return (l.prn & 1) && GetSchoolSlotState(day, period) == kUnusableSchoolSlot;
}

// The lessons of a room's fullest printed column among the slots (at least 1).
int RoomLessonRows(const DisplayLayoutRec& l, int week, int room, int firstSlot, int slots) {
    int most = 1;
    for (int s = firstSlot; s < firstSlot + slots; ++s) {
        if (LeftOut(l, week, s)) continue;
        most = std::max(most, GetRoomCellCount(room, s / Ppd() + 1 + WeekDayOffset(week), s % Ppd() + 1));
    }
    return most;
}

// The rows of a room on a printed all-rooms page: one a lesson of its fullest column, at most ysu.
int RoomRows(const DisplayLayoutRec& l, int week, int room, int firstSlot, int slots) {
    return std::min(RoomLessonRows(l, week, room, firstSlot, slots), std::max(l.ysu, 1));
}

bool SplitsRooms(int screen) { return screen == 505 && !PrintToolMode(); }

// Whether a teacher's name and items are too wide for its table and take a second line.
bool TwoLineHeading(const DisplayLayoutRec& l, int kind, int gridColumns) {
    return kind == SHEET_TEACHERS && TeacherHeaderItemWidth(l.mcf) > 0 &&
           l.mc + TeacherHeaderItemWidth(l.mcf) >= gridColumns;
}

int GridColumns(const DisplayLayoutRec& l, int week) { return PrintedWeekDays(week) * (l.ml + l.mm) + l.ml + 4; }

// The lines of a table's periods: one a period, for a printed room as many as its busiest day holds.
int GridLines(const DisplayLayoutRec& l, int screen, int entity, int week) {
    if (screen != 506 || PrintToolMode()) return Ppd();
    const std::vector<int> rows = RoomPeriodRows(l, entity, week % 2);
    return std::max(Ppd(), std::accumulate(rows.begin(), rows.end(), 0));
}

// The height of a table with its name line(s) and header row, without the gap below it.
double GridHeight(const DisplayLayoutRec& l, int screen, int kind, int entity, int week, const PageGeometry& g) {
    const int heading = TwoLineHeading(l, kind, GridColumns(l, week)) ? 3 : 2;
    return (l.ksu * GridLines(l, screen, entity, week) + heading) * g.rh;
}

void Line(IDrawContext& dc, int x1, int y1, int x2, int y2, int style) {
    DrawStyledLine(dc, x1, y1, x2, y2, RGB(0, 0, 0), style);
}
}  // namespace

int PrintedScreenOf(int screen) { return screen >= 551 && screen <= 556 ? screen - 50 : screen; }

bool IsAllEntityPrintKind(int screen) {
    screen = PrintedScreenOf(screen);
    return screen == 501 || screen == 503 || screen == 505 || (screen >= 510 && screen <= 515) || screen == 560;
}

bool IsOneEntityPrintKind(int screen) {
    screen = PrintedScreenOf(screen);
    return screen == 502 || screen == 504 || screen == 506 || (screen >= 516 && screen <= 518) || screen == 557;
}

DisplayLayoutRec PageLayout(const DisplayLayoutRec& layout, int screen) {
    screen = PrintedScreenOf(screen);
    DisplayLayoutRec l = layout;
    l.pat = l.pat % 100 + 100;
    l.sx = IsAllEntityPrintKind(screen) ? l.dx : 0;
    l.mch = RowHeaderWidth(l);
    return l;
}

int AllEntitySheetRows(const DisplayLayoutRec& l, int screen, int week) {
    screen = PrintedScreenOf(screen);
    const std::vector<int> entities = SelectedPrintEntities(EntityKindOfScreen(screen), true);
    if (!SplitsRooms(screen)) return int(entities.size());
    int rows = 0;
    for (int room : entities) rows += RoomLessonRows(l, week, room, 0, PrintedWeekDays(week) * Ppd());
    return rows;
}

std::vector<AllEntityPage> PlanAllEntityPages(const DisplayLayoutRec& l, int screen, int week) {
    screen = PrintedScreenOf(screen);
    std::vector<AllEntityPage> pages;
    const int kind = EntityKindOfScreen(screen);
    const int selected = int(SelectedPrintEntities(kind, true).size());
    const int days = PrintedWeekDays(week);
    const bool horizontal = l.ty != 2;
    const int daysPerPage = std::max(horizontal ? l.xsu : l.ysu, 1);
    const int perPage = std::max(horizontal ? l.ysu : l.xsu, 1);
    const int start = std::max(l.sx, 0);
    const int groups = std::max(days - 1 - start, 0) / daysPerPage + 1;
    const std::vector<int> entities = SelectedPrintEntities(kind, true);
    for (int group = 0; group < groups; ++group) {
        const int firstSlot = (group * daysPerPage + start) * Ppd();
        const int slots = std::max(0, std::min(daysPerPage * Ppd(), days * Ppd() - firstSlot));
        if (horizontal && SplitsRooms(screen)) {
            // Rooms are packed by their rows, so that a page never drops the rooms it has no
            // rows left for.
            int first = 0;
            do {
                int rows = 0, count = 0;
                for (int k = first; k < selected; ++k) {
                    const int r = RoomRows(l, week, entities[std::size_t(k)], firstSlot, slots);
                    if (count > 0 && rows + r > std::max(l.ysu, 1)) break;
                    rows += r;
                    ++count;
                }
                pages.push_back({firstSlot, slots, first, count});
                first += count;
            } while (first < selected);
            continue;
        }
        const int bands = std::max(selected - 1, 0) / perPage + 1;
        for (int band = 0; band < bands; ++band)
            pages.push_back({firstSlot, slots, band * perPage, std::max(0, std::min(perPage, selected - band * perPage))});
    }
    return pages;
}

namespace {
// The tables of each page on the page's grid g, below the title band.
std::vector<std::vector<GridPlacement>> PlanOneEntityPagesOn(const DisplayLayoutRec& l, const PrintFormatRec& format,
                                                             int screen, int week, const PageGeometry& g,
                                                             double band) {
    screen = PrintedScreenOf(screen);
    std::vector<std::vector<GridPlacement>> pages;
    const int kind = EntityKindOfScreen(screen);
    const std::vector<int> entities = SelectedPrintEntities(kind, false);
    const int across = std::max(l.xsu, 1), down = std::max(l.ysu, 1);
    if (screen != 506 && screen != 518) {
        const int heading = TwoLineHeading(l, kind, GridColumns(l, week)) ? 3 : 2;
        const double rowHeight = (l.ksu * Ppd() + heading) * g.rh + l.yds * g.mmY;
        const int perPage = across * down;
        const int count = std::max(int(entities.size()) - 1, 0) / perPage + 1;
        for (int p = 0; p < count; ++p) {
            std::vector<GridPlacement> page;
            for (int i = 0; i < perPage && p * perPage + i < int(entities.size()); ++i)
                page.push_back({entities[std::size_t(p * perPage + i)], i % across, (i / across) * rowHeight});
            pages.push_back(std::move(page));
        }
        return pages;
    }
    // Rooms differ in height: tables fill a page row by row, a row as high as its tallest table;
    // a table that would end below the page starts the next one, unless it is the first of its
    // page, which is always printed.
    const double room = std::max(format.lin, 1) * g.rh - band;
    std::vector<GridPlacement> page;
    double rowTop = 0, rowHeight = 0;
    int column = 0, row = 0;
    auto newPage = [&] {
        pages.push_back(std::move(page));
        page.clear();
        rowTop = rowHeight = 0;
        column = row = 0;
    };
    for (int entity : entities) {
        const double height = GridHeight(l, screen, kind, entity, week, g);
        if (column == across) {
            rowTop += rowHeight;
            rowHeight = 0;
            column = 0;
            if (++row == down) newPage();
        }
        if (!page.empty() && row > 0 && rowTop + height > room) newPage();
        page.push_back({entity, column, rowTop});
        rowHeight = std::max(rowHeight, height + l.yds * g.mmY);
        ++column;
    }
    if (!page.empty() || pages.empty()) pages.push_back(std::move(page));
    return pages;
}
}  // namespace

std::vector<std::vector<GridPlacement>> PlanOneEntityPages(const DisplayLayoutRec& l, const PrintFormatRec& format,
                                                           int screen, int week, int refDpiY) {
    const PageGeometry g = Geometry(format, 96, refDpiY);
    return PlanOneEntityPagesOn(l, format, screen, week, g, format.til == 2 ? 0 : kTitleRowsOneEntity * g.rh);
}

namespace {
// The layout of the printed pages of an all-entity table. A vertical table (entities across, days
// down) has its days and entities a page brought down to what the page holds: its format comes
// from the horizontal table's (fourteen "days" down one page), and the days below the bottom edge
// would never print.
DisplayLayoutRec FittedPageLayout(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week) {
    DisplayLayoutRec l = PageLayout(layout, screen);
    if (!IsAllEntityPrintKind(screen) || l.ty != 2) return l;
    DisplayLayoutRec measured = l;
    PageBounds bounds;
    ComputePageMaxima(PrintedScreenOf(screen), week, measured, format, MeasuredPrinterMetrics(), true, bounds);
    l.xsu = std::clamp(l.xsu, 1, std::max(bounds.firstMax, 1));
    l.ysu = std::clamp(l.ysu, 1, std::max(bounds.secondMax, 1));
    return l;
}
}  // namespace

int CountTimetablePages(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week,
                        int refDpiY) {
    const int saved = g_drawing.g_pageOutput;
    g_drawing.g_pageOutput = 1;
    int count = 0;
    const DisplayLayoutRec l = FittedPageLayout(layout, format, screen, week);
    if (IsAllEntityPrintKind(screen)) count = int(PlanAllEntityPages(l, screen, week).size());
    else if (IsOneEntityPrintKind(screen)) count = int(PlanOneEntityPages(l, format, screen, week, refDpiY).size());
    g_drawing.g_pageOutput = saved;
    return count;
}

namespace {
void DrawAllEntityPage(const DisplayEnv& env, const PageGeometry& g, const DisplayLayoutRec& base,
                       const PrintFormatRec& f, int week, int page, int screen, bool compare, bool picture) {
    const std::vector<AllEntityPage> pages = PlanAllEntityPages(base, screen, week);
    if (page < 1 || page > int(pages.size())) return;
    const AllEntityPage& p = pages[std::size_t(page - 1)];
    IDrawContext& dc = *env.dc;
    int top = g.y0;
    if (picture) {
        DrawPictureHeader(dc, g.y0, g.x0, page, f, g.rh);
        if (f.til != 2) top += Px(kPictureHeaderLines * g.rh);
    } else if (TitleDue(f, page)) {
        DrawSheetText(dc, g.x0, g.y0, std::string(f.ctl, strnlen(f.ctl, sizeof f.ctl)));
        top += Px(kTitleRowsAllEntity * g.rh);
    }
    DisplayLayoutRec l = base;
    l.sx = p.firstSlot;
    l.xx = p.slotCount;
    l.sy = p.firstEntity;
    l.yy = std::max(p.entities, 0);
    const int kind = EntityKindOfScreen(screen);
    if (PrintToolMode()) {
        if (l.ty == 2) DrawPrintToolRulesV(env, l, kind, top, g.x0, week);
        else DrawPrintToolRulesH(env, l, kind, top, g.x0, week);
    } else if (screen == 505) {
        DrawAllRoomTableRules(env, l, top, g.x0, week);
    } else {
        DrawAllTableRules(env, l, top, g.x0, week, kind);
    }
    if (compare) DrawAllCompareTable(env, l, top, g.x0, kind, week);
    else DrawAllTable(env, l, top, g.x0, kind, week);
}

void DrawNameBox(const DisplayEnv& env, const DisplayLayoutRec& l, int x, int y, int width, const std::string& text,
                 const std::string& items) {
    IDrawContext& dc = *env.dc;
    const int pad = LinePad(l, env.charW);
    const int rh = Px(env.lineH);
    Line(dc, x + pad, y, x + pad + width, y, l.kei1);
    Line(dc, x + pad, y, x + pad, y + rh, l.kei1);
    Line(dc, x + pad + width, y, x + pad + width, y + rh, l.kei1);
    const std::string line = items.empty() ? text : text + items;
    const int columns = int(width / env.charW);
    const int textX = x + pad + Px(std::max(0, columns - int(line.size())) / 2 * env.charW);
    DrawSheetText(dc, textX, y + 2, line);
}

void DrawOneEntityPage(const DisplayEnv& env, const PageGeometry& g, const DisplayLayoutRec& base,
                       const PrintFormatRec& f, int week, int page, int screen, bool compare, bool picture) {
    DisplayLayoutRec l = base;
    l.sx = 0;
    l.sy = 0;
    l.mch = 4;
    l.xx = PrintedWeekDays(week);
    l.yy = Ppd();
    const double band = f.til == 2 ? 0 : (picture ? kPictureHeaderLines : kTitleRowsOneEntity) * g.rh;
    const std::vector<std::vector<GridPlacement>> pages = PlanOneEntityPagesOn(l, f, screen, week, g, band);
    if (page < 1 || page > int(pages.size())) return;
    IDrawContext& dc = *env.dc;
    const int kind = EntityKindOfScreen(screen);
    const int columns = GridColumns(l, week);
    const bool twoLines = TwoLineHeading(l, kind, columns);
    if (picture) DrawPictureHeader(dc, g.y0, g.x0, page, f, g.rh);
    else if (TitleDue(f, page)) DrawSheetText(dc, g.x0, g.y0, std::string(f.ctl, strnlen(f.ctl, sizeof f.ctl)));
    const double across = columns * g.cw + l.xds * g.mmX;
    for (const GridPlacement& place : pages[std::size_t(page - 1)]) {
        const int x = g.x0 + Px(place.column * across);
        const int y = g.y0 + Px(band + place.top);
        std::string name = TrimmedText(FitText(EntityName(kind, place.entity, false), l.mc));
        std::string items = kind == SHEET_TEACHERS ? TeacherHeaderItems(place.entity, l) : std::string();
        DrawNameBox(env, l, x, y, Px(columns * g.cw), name, twoLines ? std::string() : items);
        if (twoLines && !items.empty()) DrawSheetText(dc, x + LinePad(l, g.cw), y + Px(g.rh) + 2, FitText(items, columns));
        const int top = y + Px((twoLines ? 2 : 1) * g.rh);
        switch (screen) {
        case 506:
            DrawRoomGridHeaders(env, l, top, x, place.entity, week);
            if (compare) DrawTeacherRoomGridDiffCells(env, place.entity, top, x, GRID_TYPE_ROOM, l, week);
            else DrawTeacherRoomGridCells(env, place.entity, top, x, GRID_TYPE_ROOM, l, week);
            break;
        case 518:
            DrawEntityGridHeaders(env, l, top, x, week);
            DrawTeacherRoomGridCells(env, place.entity, top, x, GRID_TYPE_ROOM, l, week);
            break;
        case 504:
        case 517:
            DrawEntityGridHeaders(env, l, top, x, week);
            if (compare) DrawTeacherRoomGridDiffCells(env, place.entity, top, x, GRID_TYPE_TEACHER, l, week);
            else DrawTeacherRoomGridCells(env, place.entity, top, x, GRID_TYPE_TEACHER, l, week);
            break;
        case 557:
            DrawEntityGridHeaders(env, l, top, x, week);
            if (const int classRow = StudentClassRow(place.entity); classRow > 0)
                DrawClassGridCells(env, classRow, top, x, l, week, StudentHeadRow(place.entity));
            break;
        default:
            DrawEntityGridHeaders(env, l, top, x, week);
            if (compare) DrawClassGridDiffCells(env, place.entity, top, x, l, week);
            else DrawClassGridCells(env, place.entity, top, x, l, week);
            break;
        }
        // The print-layout sheets of one class, teacher or room print the lines edited inside
        // their merged cells over the cells, as the screen shows them.
        if (PrintToolMode() && IsPrintToolOneEntityScreen(screen))
            DrawEditedCellLines(env, l, place.entity, top - 2, x, week);
    }
}
}  // namespace

namespace {
// A text line starts two units below the rule above it and lines go down by whole units: the
// room that a line of text has in a line of the page.
constexpr int kTextLineGap = 3;

// The print font, made smaller when a line of it is taller than a line of the page leaves room for
// (many lines on a small paper), so that every line of a cell stays between the cell's rules. The
// font is left as it is when it fits.
void FitFontToLines(IDrawContext& out, const LOGFONTA& font, double lineHeight) {
    const TEXTMETRICA tm = out.GetTextMetrics();
    const int height = tm.tmHeight + tm.tmExternalLeading;
    const double room = lineHeight - kTextLineGap;
    if (height <= 0 || height <= room || room < 1 || font.lfHeight == 0) return;
    LOGFONTA fitted = font;
    const double scale = room / height;
    fitted.lfHeight =
        font.lfHeight < 0 ? std::min(-1, int(font.lfHeight * scale)) : std::max(1, int(font.lfHeight * scale));
    fitted.lfWidth = int(font.lfWidth * scale);
    out.SelectFont(fitted);
}

void DrawPage(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week, int page, int screen,
              IDrawContext& out, int refDpiX, int refDpiY, bool picture) {
    if (!IsAllEntityPrintKind(screen) && !IsOneEntityPrintKind(screen)) return;
    // A comparison prints as its view's kind, with the cells that differ.
    const bool compare = IsComparisonScreen(screen);
    screen = PrintedScreenOf(screen);
    const int savedOutput = g_drawing.g_pageOutput;
    g_drawing.g_pageOutput = 1;
    const int outX = std::max(out.GetDeviceCaps(LOGPIXELSX), 1), outY = std::max(out.GetDeviceCaps(LOGPIXELSY), 1);
    out.SetMapMode(MM_ISOTROPIC);
    out.SetWindowExt(refDpiX, refDpiY);
    out.SetViewportExt(outX, outY);
    // Nothing is drawn beyond the printable area of the sheet.
    out.IntersectClipRect({0, 0, MulDiv(out.GetDeviceCaps(HORZRES), refDpiX, outX),
                           MulDiv(out.GetDeviceCaps(VERTRES), refDpiY, outY)});
    const LOGFONTA previousFont = out.SelectFont(format.font);
    const int previousMode = out.SetBkMode(TRANSPARENT);
    const PageGeometry g = picture ? PictureGeometry(format, refDpiX, refDpiY) : Geometry(format, refDpiX, refDpiY);
    FitFontToLines(out, format.font, g.rh);
    const TEXTMETRICA tm = out.GetTextMetrics();
    const int previousExtra = out.SetTextCharacterExtra(int(g.cw) - tm.tmAveCharWidth);

    DisplayEnv env;
    env.dc = &out;
    env.charW = float(g.cw);
    env.lineH = float(g.rh);
    env.printDrawing = true;
    const DisplayLayoutRec l = FittedPageLayout(layout, format, screen, week);
    if (IsAllEntityPrintKind(screen)) DrawAllEntityPage(env, g, l, format, week, page, screen, compare, picture);
    else DrawOneEntityPage(env, g, l, format, week, page, screen, compare, picture);

    out.SetTextCharacterExtra(previousExtra);
    out.SetBkMode(previousMode);
    out.SelectFont(previousFont);
    g_drawing.g_pageOutput = savedOutput;
}
}  // namespace

void DrawTemplatePage(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week, int page, int screen,
                      IDrawContext& out, int refDpiX, int refDpiY) {
    DrawPage(layout, format, week, page, screen, out, refDpiX, refDpiY, false);
}

void DrawPicturePage(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week, int screen,
                     IDrawContext& out, int refDpiX, int refDpiY) {
    DrawPage(layout, format, week, 1, screen, out, refDpiX, refDpiY, true);
}
