#pragma once
// New records from a name, as a new row of a list and a line of a name file make them: a new code of
// the list's kind with its dictionary entry and the record of the code; a new subject name.

// True when the dictionary or the table of the list (202, 204 to 208, 605) holds its capacity.
bool MasterTableFull(int screen);
// Adds a dictionary entry for a new code of the list's kind with the name (10 bytes) and the
// abbreviation (5 bytes), and the record of the code when the table lacks it, with the flags a new
// record sets; the code is recorded for the periods. 0; -1 when the code or the entry could not be
// made, -2 when the record could not (its entry is taken out again).
[[nodiscard]] int AddMasterName(int screen, const char* name10, const char* abbreviation5);
// Adds a subject name (20 bytes) with the next free L code, the first 5 bytes of the name as its
// abbreviation and teacher count and units 1; the code is recorded for the periods. 0, -1 when the
// code or the record could not be made.
[[nodiscard]] int AddNamedSubject(const char* name20);
