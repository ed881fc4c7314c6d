#pragma once
// kelmor-cli hours: the table of the hour-count screen (時数計算) for a grade or a teacher.

// Runs the command with the arguments that follow "hours" (argv[0] is the first of them, argc their
// number). The exit status: 0 success, 1 the folder did not load, the target does not exist or a
// period's timetable could not be read, 2 usage error.
int RunHoursCommand(int argc, char** argv);
