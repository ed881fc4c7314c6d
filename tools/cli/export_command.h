#pragma once
// kelmor-cli export: a timetable view filed as text, or exported as CSV or XML, as the view's
// ファイリング and 時間割の書き出し write it.

// Runs the command with the arguments that follow "export" (argv[0] the first). Exit status: 0
// written, 1 the folder or timetable did not load or the file was not written whole, 2 usage.
int RunExportCommand(int argc, char** argv);
