#pragma once
// What the timetable display screens are, without their windows: the screens by code with their
// entity kind, layout pattern and default layout, the entities their combo box offers, the
// arithmetic of their scroll bars, and the steps of the zoomable display font.
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/display/display_env.h"
#include "models/print/layout_file.h"

struct LayoutFieldIssue;

// What the display screens share with printing: the week the last display view shows.
struct DisplayViewState {
    int g_displayWeek = 0;  // 0 the first week, 1 the second, 2 both
};
extern DisplayViewState g_displayViews;

// One display screen.
struct DisplayScreenInfo {
    int code;
    int kind;            // SHEET_CLASSES ... SHEET_STUDENTS
    bool allEntities;    // the sheet of every entity (else one entity's grid)
    bool comparison;     // the comparison view of the code's kind
    int ty;              // 0 from the template, 1 horizontal, 2 vertical (print-layout screens)
    const char* title;   // the frame's title (UTF-8)
};
// The screen's row; nullptr for a code that is no display screen.
const DisplayScreenInfo* FindDisplayScreen(int code);
// Every display and comparison screen (the codes whose last closing restores the display font).
bool IsTimetableDisplayScreen(int code);

// The default layout and print format of a screen's view, before its template or display settings
// are read: the all-entity sheets (501, 503, 505, 560, 510-515, comparisons 551, 553, 555) and the
// one-entity grids (502, 504, 506, 557, 516-518, comparisons 552, 554, 556).
void InitDisplayDefaults(int screen, DisplayLayoutRec& layout, PrintFormatRec& format);
// The template a view starts from: the selected template of the screen's kind when its file exists
// in the data folder, else the kind's default template; "" for a screen without templates.
std::string DisplayTemplateFileName(int screen);
// The display settings file of a comparison view (without ".DAT"): "KLMPRN1X", "KLMPRN1Y",
// "KLMPRN1Z" for 551, 553, 555 and "KLMPRN2M", "KLMPRN2N", "KLMPRN2O" for 552, 554, 556.
std::string ComparisonSettingsName(int screen);
// Reads the layout of a view: the defaults, then the template (or a comparison view's settings).
// A missing file leaves the defaults, whose print font then is the print face of the settings at
// the print size. The file read (without ".DAT"); the result of ReadLayoutFile in *result, the
// values it refused as out of range in *refused.
std::string LoadDisplayLayout(int screen, DisplayLayoutRec& layout, PrintFormatRec& format, int* result = nullptr,
                              std::vector<LayoutFieldIssue>* refused = nullptr);
// The print font of the settings: "ＭＳ ゴシック" or "ＭＳ 明朝" (g_printFont) at the print size of
// g_printSizeIndex (8, 9, 10, 11, 12, 14 or 16 points), as a logical font of logPixelsY.
LOGFONTA SettingsPrintFont(int logPixelsY = 96);

// ---- The entity combo box ----

struct ComboEntity {
    int row = 0;        // the entity (for students the n-th student)
    std::string name;   // the first 8 bytes of its dictionary name (Shift-JIS)
};
// The entities the combo box offers: the kind's records in table order (students: heads only),
// each that has a dictionary entry, with the first 8 bytes of its name; the comparison views offer
// the dictionary's entries of the kind in code order that name a record.
std::vector<ComboEntity> EntityComboEntries(int kind, bool dictionaryOrder = false);
// The entity (1-based) of a combo item; 0 (no entity) for an item that names none.
int EntityIndexOfComboItem(int kind, int item, bool dictionaryOrder = false);

// ---- Scrolling ----

// Scroll requests of a bar, as the classic scroll codes number them.
enum DisplayScrollCode : int {
    SCROLL_LINE_UP = 0,
    SCROLL_LINE_DOWN = 1,
    SCROLL_PAGE_UP = 2,
    SCROLL_PAGE_DOWN = 3,
    SCROLL_THUMB_POSITION = 4,
    SCROLL_THUMB_TRACK = 5,
    SCROLL_END = 8,
};
// The new position of a bar: a line moves by one, a page by page (the per-entity views page by one),
// a thumb sets thumb (tracking only when track is true); every other code keeps the position. The
// result lies in 0 .. maximum (a negative maximum counts as 0).
int ScrollPosition(int position, int code, int thumb, int page, int maximum, bool track);
// The largest scroll positions: the all-entity sheet's entity bar (shown entities - yy) and slot
// bar (slot columns of the week - xx); the one-entity grid's period bar (periods - yy) and day bar
// (days of the week - xx).
int EntityScrollMaximum(int shownEntities, const DisplayLayoutRec& layout);
int SlotScrollMaximum(const DisplayLayoutRec& layout, int week);
int PeriodScrollMaximum(const DisplayLayoutRec& layout);
int DayScrollMaximum(const DisplayLayoutRec& layout, int week);

// ---- The zoomable display font ----

// Point sizes of the display font.
inline constexpr int kDisplayFontMinPoints = 4;
inline constexpr int kDisplayFontMaxPoints = 16;
// The point size of a realised font: (cell height - internal leading) x 72 / dpi, rounded.
int FontPointSize(int cellHeight, int internalLeading, int logPixelsY);
// The size 拡大 (larger) or 縮小 (smaller) makes of the current size: one point, within 4 to 16.
int ZoomedFontSize(int points, bool larger);
