#pragma once
// Fixing a placed piece in its cells (確定), so that later creation passes leave it where it stands,
// and releasing it again; the timetable is rebuilt around the change.

class IDrawContext;

// Fixes the piece of a class cell (state -1) or releases a fixed one with the score it gets as a new
// placement there, then rebuilds the timetable (RebuildTimetable). 1 done; 0 for an empty cell or a
// bad class; -1 when the piece cannot be released there (its evaluation is -1): it goes back to its
// cells as it stood, and no rebuild follows. (Should even that be impossible, its block no longer
// fitting the day after its lesson changed, it stays out and counts as unplaced.)
int ToggleCellFixed(IDrawContext* dc, int classRow, int day, int period);
