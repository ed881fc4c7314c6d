#pragma once
// The save of every modified table into the folder of the current period, with the tables relinked
// first when their structure changed and the elective special subjects generated anew when their
// groups changed.

// Writes every table whose modified flag is set into the current period's folder; 0 when every
// write succeeded (or writing is off), 1 when one failed. Relinks the tables first when their
// structure changed; at the senior-high level, changed elective groups or elective classes have
// their special subjects and pieces generated anew before the elective files are written. Each
// file is written once at the most, so that its backup holds the state before the save. Sets
// g_curScreen to -1.
[[nodiscard]] int SaveAllModifiedData();
