#pragma once
// kelmor-cli print: a timetable view printed as its 印刷 prints it, to a PDF file.

// Runs the command with the arguments that follow "print" (argv[0] the first). Exit status: 0
// printed, 1 the folder or timetable did not load or the print failed or was stopped, 2 usage.
int RunPrintCommand(int argc, char** argv);
// The usage lines of print and export.
extern const char kViewCommandsUsage[];
