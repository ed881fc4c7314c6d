#pragma once
// kelmor-cli create: the creation screen's automatic run on a data folder, without the window.

// Runs the command with the arguments that follow "create" (argv[0] is the first of them, argc
// their number). The exit status: 0 success, 1 the folder did not load, the store failed its
// check or the timetable was not written, 2 usage error.
int RunCreateCommand(int argc, char** argv);
