#pragma once
// The counters of class cells that the creation screen shows (g_pieceState.g_creationCounters,
// data/timetable/pieces.h): where a cell state counts, and the move of a count when a placed cell
// is scored again. The writers and erasers of engine/placement.h keep them with every cell they
// write; RecountCreationCounters (engine/rebuild.h) counts them afresh.
#include "data/timetable/pieces.h"

// Counter column of a class cell state: 確定 for -1, × for another negative state, ○ below the
// considered threshold, △ below the absolute threshold, else ×.
int CounterColumnOfState(int state);
// Counter week of a day: 1 for a day after g_week1Days in the fixed and variable modes, else 0.
int CounterWeekOfDay(int day);
// 0 for a piece of kind 1 (普通), 1 for every other kind (特別).
int CounterGroupOfPiece(int piece);
// A placed class cell changed its state from oldState to newState outside the writers (re-scoring):
// its count moves to the column of the new state. Cells that the counters do not count (the linked
// week-2 cells of the fixed mode) and empty cells move nothing.
void MoveCellCounter(int piece, int day, int oldState, int newState);

// The counters of the piece's group, [column][week].
CreationCounters::value_type& CountersOfPiece(int piece);
