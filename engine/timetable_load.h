#pragma once
// Loading a saved timetable into the timetable store: the readers of data/files/timetable_file.h
// with the engine's writer of class cells (PutPieceCells), and the open of a timetable, which
// relinks the tables, loads the pair and rebuilds the grids around it.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class IDrawContext;

// Reads the pair into the class cells (the caller rebuilds the teacher and room grids). 0 read;
// 1 a file missing or empty, or an invalid name; 2 a file without a valid header. Lines of a
// file read before a later file failed stay placed. progress 1 shows the file progress window.
[[nodiscard]] int LoadTimetableFiles(const fs::path& folder, const std::string& name, int progress);
// Places one cell line of file fileIndex (0 .KLM, 1 .KL2; in the cycle mode the .KL2 days follow
// the first week). line must hold at least 40 readable bytes. 0 placed, -1 skipped.
int ParseTimetableLine(const char* line, int fileIndex);
// Reads a period timetable file into the class cells. 0 read; 1 the file cannot be opened.
[[nodiscard]] int LoadTimetableFromPath(const fs::path& path, int progress);

// Opens a saved timetable of folder as the current one: name without extension or ending in
// ".klm" (any case). Relinks the tables, clears the timetable, loads the pair and rebuilds the
// grids. 1 opened, 0 refused with a message (wrong extension, a name too long or not a file name,
// a file that is no timetable file: then nothing has changed, so that no save can write over it).
int OpenTimetableByName(const fs::path& folder, const std::string& name, IDrawContext* dc);
// The open of the timetable file dialog and of the start-up data dialog: opens the timetable of
// the current period's folder, makes it the period's timetable, and writes the working copy
// TEMP9999 into the timetable folder. 1 opened; 0 refused with a message (a file that is no
// timetable file leaves everything as it was), or the working copy could not be written
// ("TEMP9999が書き込めませんでした。").
int OpenTimetable(const std::string& name, IDrawContext* dc);
