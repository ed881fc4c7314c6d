#pragma once
// kelmor-cli print: a timetable view printed as its 印刷 prints it, to a PDF file.

// kelmor-cli print: runs kelmor-cli-print, the program beside this one that prints with Qt, in
// this process's place with the arguments that follow "print"; kelmor-cli itself loads no Qt.
// Returns only when that program cannot be run (exit status 2, with a message).
int RunPrintProgram(int argc, char** argv);

// kelmor-cli-print: runs the command with the arguments that follow "print" (argv[0] the first). Exit status: 0
// printed, 1 the folder or timetable did not load or the print failed or was stopped, 2 usage.
int RunPrintCommand(int argc, char** argv);
// The usage lines of print and export.
extern const char kViewCommandsUsage[];
