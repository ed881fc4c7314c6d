#pragma once
// The work of a window whose period another window gave a new week shape, as it was made in the shape
// before: what the new shape cannot hold of it is kept on the user's word, beside the name the work is
// then saved under (ReadPeriodAgainInShapeOfFolder of engine/timetable_load.h asks).
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

struct TimetablePairText;

// Holds work (the pair a save in the shape before writes, StoreTimetablePairText) for the next save
// of a timetable in folder; lessons is the number of コマ the new shape cannot hold of it.
void HoldWorkOfOldShape(const fs::path& folder, const TimetablePairText& work, int lessons);
// True while such work waits for a save in folder.
bool WorkOfOldShapeHeld(const fs::path& folder);
// After the save of the timetable name in folder: the work held for folder is written as the name's
// backups that keep it (KeepBytesAsTimetableBackups of data/files/timetable_pair.h) and said, with
// the files that hold it, once the folder is free; a failure is said too. Nothing when none is held.
void KeepWorkOfOldShapeBeside(const fs::path& folder, const std::string& name);
// The words of the box after that write: the lessons and the files that hold the work.
std::string WorkOfOldShapeKeptText(const std::string& name, int lessons, const std::string& files);
