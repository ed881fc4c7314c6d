#pragma once
// What every program of the project does first, before it reads an argument or names a file: the
// window program, kelmor-cli and kelmor-cli-print, kelmor-shots, the benchmark tools, make-demo,
// the test programs and the fuzz targets all start through here, so that each names and finds the
// user's files (a timetable named 本番) as the others do. A main() that does not call it fails the
// suite (cmake/check_program_start.cmake).
void StartProgram();
