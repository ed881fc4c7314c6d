#pragma once
// The school information screen (学校情報設定, 201): the counts of the master tables and the school's
// teacher limits, the school-wide slot grid (one cell per day of the cycle and period of the day)
// whose cells the user steps through ×, 学, 道, 総, 選 and 裁, and in the fixed two-week mode the
// Saturday links: for each period of the first week's Saturday, the cell of the cycle (day x 10 +
// period) where that period is held instead.
#include <array>
#include <string>
#include <vector>

// The school slot codes the grid sets.
inline constexpr int kSchoolSlotFree = 0;
inline constexpr int kSchoolSlotClosed = -11;
inline constexpr int kSchoolSlotHomeroom = -22;
inline constexpr int kSchoolSlotMoral = -32;
inline constexpr int kSchoolSlotClub = -42;
inline constexpr int kSchoolSlotAssembly = -52;
inline constexpr int kSchoolSlotIntegrated = -62;
inline constexpr int kSchoolSlotElective = -72;
inline constexpr int kSchoolSlotDiscretionary = -77;
inline constexpr int kSchoolSlotLinkTarget = -90;
// The Saturday of the first week, and the last day of a cycle.
inline constexpr int kSaturday = 6;
inline constexpr int kLastCycleDay = 11;

// One value of the summary panel: its column (0 to 2), row (0 to 4), label (UTF-8) and value text.
struct SchoolSummaryCell {
    int column;
    int row;
    const char* label;
    std::string value;
};
// The fifteen cells of the summary (the second row of the third column empty), taken now.
std::vector<SchoolSummaryCell> SchoolSummary();

// The mark of a school slot value (Shift-JIS): "×", "学", "道", "CB", "集", "総", "選", "裁"; empty
// for a free cell and any other value.
std::string SchoolSlotMark(int value);
// The value after a click: 0 → -11 → -22 → -32 → -62 → -72 → -77 → 0; -42 → -52 → -62; any other
// value (-90 among them) → 0.
int NextSchoolSlotValue(int value);

// The day names of the grid's headers (Shift-JIS): day d, or day d + 1 from day 6 on in a ten-day
// cycle, so that it reads Monday to Friday twice.
std::string SchoolDayHeader(int day);

// A left click on cell (day, period): in the fixed two-week mode a link target is left alone;
// otherwise the cell steps to its next value, the link targets are marked again, and the slot
// attributes are marked modified and edited. True when the cell changed.
bool StepSchoolSlot(int day, int period);
// A right click: the cell becomes free (link targets are not refreshed). True when it changed.
bool ClearSchoolSlot(int day, int period);
// In the fixed two-week mode: every -90 cell of the grid becomes free and the target cell of every
// Saturday link -90.
void RefreshSaturdayLinkTargets();

// The link of Saturday period p (1 to the periods per day): 0 none, else day x 10 + period.
int SaturdayLink(int period);
// A left click in the link table: the week and day columns step the link to the next day (the same
// period), the period column to the next period (the same day), skipping Saturday, the targets of
// the other links and cells that hold another slot code. When no cell is left the link keeps its
// value; an empty link then says "設定できませんでした". True when the link changed.
bool StepSaturdayLinkDay(int period);
bool StepSaturdayLinkPeriod(int period);
// A right click in the link table: the link is cleared. True when it changed.
bool ClearSaturdayLink(int period);

// The partner cells of the links in the other week that are not set (free and no link's target),
// one line each ("１週目 %s曜日 %s時間\n" or "２週目 ..."), Shift-JIS. Empty when every partner
// is set, or outside the fixed two-week mode.
std::string UnsetLinkPartners();
