#pragma once
// A complete small school written straight from the record layouts, line by line and column by
// column, in any layout the loaders read: not through our savers, so that what a school written by
// hand (or by another version) holds reaches the loaders. Every file uses the lenient forms its
// layout allows too (both kind fields of a piece, "**", blank numbers read as 0, an event without
// periods, the old lines of the 5-byte layouts without their optional fields).
#include <filesystem>

namespace fs = std::filesystem;

struct LayoutSchool {
    // The header's type character: '1' (5-byte codes), '5', '8', 'C', 'E', 'F', 'G' or 'H'.
    char type = 'G';
    // 0 weekly, 1 the 10-day cycle, 2 the fixed two-week mode, 3 the variable one.
    int timetableMode = 0;
    // 3 junior high; 2 senior high (with courses, students and elective groups).
    int edition = 3;
    // In the two-week modes, a first week of six days (隔週5日制).
    bool alternateSaturday = false;
};

// Writes the school into folder (created when missing): klmdefs8.env and Kelmor.ini to start on
// it, the basic settings and every record file.
void WriteLayoutSchool(const fs::path& folder, const LayoutSchool& school);
