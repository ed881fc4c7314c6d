#pragma once
// The events keep their target classes and grades as bits by table position (a class at position
// c is bit c-1 of the class masks, a grade at position g bit g of the targets), and the event file
// is written by naming the codes found at those positions at the time of the save. So when a class
// or grade record moves or goes, the bits move with it: a later save still names the classes and
// grades the user chose, and a deleted one is no longer named (the next load would otherwise find
// a code the tables do not hold). Positions are 1-based; the family is GRID_CLASS or GRID_GRADE,
// any other family changes nothing.
#include "data/timetable/grids.h"

// Record `position` of `count` was deleted: its bits go, the later ones move down by one. The
// events are set modified when an event named it.
void EraseEventTarget(GridFamily family, int position, int count);
// Records a and b exchanged places.
void SwapEventTargets(GridFamily family, int a, int b);
// Record `from` was taken out and put in front of the record at `to` (to may be count + 1).
void MoveEventTarget(GridFamily family, int from, int to, int count);
