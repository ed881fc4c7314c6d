#pragma once
// What the commands of the creation screen (時間割作成) do to the timetable store, without a window:
// the twelve counters it shows, the automatic run and the optimisation loop on the store, the
// initialising and fixing of pieces over a week chosen in their dialogs (the working timetable
// TEMP9999 written when the screen closes is engine/timetable_load.h's). The screen
// (screens/creation/) asks the user and draws; everything it changes in the store goes through
// these.
#include <array>

class CreationHost;
class IDrawContext;

// What the creation screen leaves for the screens it opens.
struct CreationScreenState {
    // The week chosen in the fix dialog (0, 1, or 2 for both weeks); the partial-fix view reads it.
    int g_fixWeek = 0;
};
extern CreationScreenState g_creationScreen;

// The counter table of the screen: two rows (普通 the pieces of kind 1, 特別 all others) by six
// columns in the order the screen shows them.
inline constexpr int kCounterRowsShown = 2;
inline constexpr int kCounterColumnsShown = 6;
enum CounterColumnShown : int {
    SHOWN_UNPLACED = 0,  // 未定
    SHOWN_FIXED = 1,     // 確定
    SHOWN_CLEAN = 2,     // ○
    SHOWN_CONSIDERED = 3,  // △
    SHOWN_ABSOLUTE = 4,  // ×
    SHOWN_GIVEN_UP = 5,  // 不可
};
using ShownCounters = std::array<std::array<int, kCounterColumnsShown>, kCounterRowsShown>;

// The counters of the week the screen shows (week 2 only in the variable mode with week 2
// targeted), row by row in the screen's column order.
ShownCounters CountersShown();

// The week choice of the initialise and fix dialogs.
enum WeekChoice : int {
    WEEK_CHOICE_FIRST = 0,   // 1週目
    WEEK_CHOICE_SECOND = 1,  // 2週目
    WEEK_CHOICE_BOTH = 2,    // 全部
};
// The days a week choice covers: every day of the cycle outside the variable mode or for 全部;
// in the variable mode days 1 to g_week1Days for week 1 and the five days after them for week 2.
void WeekChoiceDays(int choice, int& firstDay, int& lastDay);

// Actions of the initialise dialog (コマ初期化).
enum InitialiseAction : int {
    INITIALISE_ALL = 1,         // 全コマ初期化: fixed cells go too
    INITIALISE_KEEP_FIXED = 2,  // 確定コマ以外初期化
};
// Takes the pieces out of the days of the week choice. INITIALISE_KEEP_FIXED removes every piece
// of a cell that is not fixed (fixed cells and slot codes stay); INITIALISE_ALL empties the week
// (its fixed cells too) and counts the units to place again. The working timetable is marked
// changed, so that the close writes it. The number of class cells of the days emptied.
int InitialisePieces(IDrawContext* dc, int choice, int action);

// 全コマ確定: every class cell of the days of the week choice that holds a piece and is not unusable
// (-90) becomes fixed (-1); the counters are counted again from the cells, and the working
// timetable is marked changed when a cell was fixed. The number of cells fixed.
int FixAllPieces(int choice);

// 全コマ確定解除: every fixed class cell of the days of the week choice is released, its piece scored
// where it stands (a piece that can no longer stand there unfixed stays fixed). The number of cells
// released.
int ReleaseAllFixedPieces(IDrawContext* dc, int choice);

// The automatic run as the run dialog starts it, with the options of g_engine: every placed piece
// scored again, the run on the target week, the grids rebuilt, the overview and the counters drawn
// through the host. The 不可 cells of the counter week when the run ended.
int RunAutomaticCreation(CreationHost& host);

// The optimisation loop of the 最適化 command on the target week: exchange passes forward and
// backward until one improves nothing or the user confirms a stop, then the grids rebuilt. The
// result of the last pass.
int RunOptimisationLoop(CreationHost& host);
