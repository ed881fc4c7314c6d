#pragma once
// kelmor-cli free-teachers: the self-study supervisor search's list for one day and period.

// Runs the command with the arguments that follow "free-teachers" (argv[0] is the first of them,
// argc their number). Exit status: 0 listed, 1 the folder or the timetable did not load, 2 usage.
int RunFreeTeachersCommand(int argc, char** argv);

extern const char kFreeTeachersUsage[];
