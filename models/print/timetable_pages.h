#pragma once
// The printed pages of a timetable view: which entities and which days each page of a print
// holds, and the drawing of one page onto any drawing context (a printer's page, the preview's
// picture), laid out on a grid of lin lines by col half-width columns inside the margins, with the
// title and the sheets and grids of the timetable display.
//
// Every page finds its own entities and days from its number alone, so pages can be drawn in any
// order (a preview paging back and forth, a range of pages).
//
// Positions are in logical units of the reference resolution (one unit is one pixel of the
// screen the layout was made for); the output is mapped onto that whatever its own resolution.
#include <vector>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"
#include "models/print/layout_file.h"

// The entities a print takes, in table order: those marked 1 in the selection of the all-entity
// sheets or of the one-entity prints.
std::vector<int> SelectedPrintEntities(int kind, bool allEntities);

// The print kinds of timetable pages: the all-entity tables and the grids of one entity, and the
// comparisons of them (551 to 556), which print as their kind (PrintedScreenOf: 551 is 501 ...)
// with only the cells that differ from the compared timetable.
int PrintedScreenOf(int screen);
bool IsAllEntityPrintKind(int screen);
bool IsOneEntityPrintKind(int screen);

// One page of an all-entity print: its first slot column of the week and the number of slot
// columns, and its entities as positions among the selected ones (from 0) and their number.
struct AllEntityPage {
    int firstSlot = 0;
    int slotCount = 0;
    int firstEntity = 0;
    int entities = 0;
};
// One table of a one-entity page: the entity (for students the n-th student), its place across
// (from 0) and its top below the page's first table, in logical units.
struct GridPlacement {
    int entity = 0;
    int column = 0;
    double top = 0;
};

// The pages of a print of the layout and format for a screen's kind and week (the layout as a
// page sees it: pat + 100, sx from dx, mch recomputed). All-entity kinds: the days go in groups
// of xsu (ysu in the vertical form) days from dx; each group is cut into bands of ysu (xsu)
// selected entities; the all-rooms table outside the print-layout mode packs its rooms by their
// rows (a room takes one row per lesson of its fullest column, at most ysu), so that no room is
// left out of a page. One-entity kinds: xsu x ysu tables a page; rooms are packed by height,
// every page holding at least its first room.
std::vector<AllEntityPage> PlanAllEntityPages(const DisplayLayoutRec& pageLayout, int screen, int week);
// The rows the selected entities of a horizontal all-entity print take in all, over the whole
// printed week: one an entity, but where the all-rooms table packs its rooms by their rows, one a
// lesson of each room's fullest column.
int AllEntitySheetRows(const DisplayLayoutRec& layout, int screen, int week);
std::vector<std::vector<GridPlacement>> PlanOneEntityPages(const DisplayLayoutRec& pageLayout,
                                                           const PrintFormatRec& format, int screen, int week,
                                                           int refDpiY);

// The layout a page draws with: pat + 100, sx = dx, mch recomputed.
DisplayLayoutRec PageLayout(const DisplayLayoutRec& layout, int screen);
// The number of pages of the print (at least 1 for a print kind of pages, 0 for another kind).
int CountTimetablePages(const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen, int week,
                        int refDpiY = 96);

// Draws page n (from 1) on out. The output is put into the isotropic mapping of refDpi onto its
// own resolution; the print font is selected (smaller when a line of it does not fit a line of the
// page) and every half-width character advances one column of the page. The records are not changed. A kind without pages, or a page beyond the print,
// draws nothing.
void DrawTemplatePage(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week, int page, int screen,
                      IDrawContext& out, int refDpiX = 96, int refDpiY = 96);
// The timetable picture of the first page (the clipboard's): the page on the picture's grid (the
// printable width and height in pixels of three a millimetre over the columns and lines, a line one
// pixel less), headed by the picture header (DrawPictureHeader: mark, date, time and page, the
// school's name, the title) in seven lines unless the format prints no title (til 2), the tables
// below it as the print places them.
void DrawPicturePage(const DisplayLayoutRec& layout, const PrintFormatRec& format, int week, int screen,
                     IDrawContext& out, int refDpiX = 96, int refDpiY = 96);
