#pragma once
// A check of the timetable store after placement work: the agreements that the placement
// primitives keep between the class, teacher and room grids, the blocks still to place and the
// creation counters. Used by the tests after every step and by the command line on a loaded store.
#include <string>
#include <vector>

// The problems found, one line of text each (empty when the store is consistent):
// - every class cell holds nothing or a head row of the piece table whose classes include the
//   class, and every class of the piece holds it in the same slot;
// - every teacher and room cell counts the placed pieces that name it (rooms "R9999" count
//   nothing) and shows one of them, or nothing when the count is 0;
// - blocks placed plus blocks still to place make the blocks of the piece's units in every week
//   that the remaining counts keep (the first week only in the fixed mode, where week 2 follows);
// - every fixed cell (-1) holds a piece;
// - a class cell is unusable (-90) exactly where the school slot is;
// - columns 1 to 4 of the creation counters count the placed class cells by state, and column 0
//   the units of the counted pieces not yet placed (the first week only in the fixed mode).
std::vector<std::string> VerifyStore();
