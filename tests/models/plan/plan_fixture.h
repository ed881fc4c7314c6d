#pragma once
// A small school on disk for the plan-and-actual models: three classes (1-1 and 1-2 of grade 1, 2-1
// of grade 2), two teachers, lessons of three subjects (subject 2 taught by teacher 2 with teacher 1
// on its second row), a special subject of lesson 3, four pieces; the tables saved in the data
// folder, a period list and timetables written line by line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/test_support.h"

namespace plan_test {

using engine_test::Code;

// A cell of a timetable file: piece number, day, period, class number.
struct CellLine {
    int piece, day, period, classNumber;
};

// The code of class number c as the class lists of the hour counts hold it.
inline std::array<char, CODE_LEN> ClassCode(int c) {
    std::array<char, CODE_LEN> code{};
    const std::string text = Code('C', c);
    std::memcpy(code.data(), text.data(), CODE_LEN);
    return code;
}

inline std::string TimetableLine(const CellLine& c) {
    char line[64];
    std::snprintf(line, sizeof line, "    ,P%04d     ,%3d,%3d,  0,  %s", c.piece, c.day, c.period,
                  Code('C', c.classNumber).c_str());
    return line;
}

class PlanSchool : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllState();
        engine_test::SchoolSpec spec;
        spec.classes = 3;
        spec.classesPerGrade = 2;
        spec.teachers = 2;
        spec.rooms = 1;
        spec.lessons = {{{1}, {}, 1, 2, 1}, {{2, 1}, {}, 1, 1, 2}, {{2}, {}, 1, 1, 3}};
        spec.specials = {{{3}, 1, 1}};
        spec.pieces = {{1, 0, {1}}, {1, 0, {3}}, {2, 0, {1, 3}}, {0, 1, {2}}};
        engine_test::BuildSchool(spec);
        g_settings.g_dataFolder = dir_.path();
        g_settings.g_fileFolder = dir_.path();
        SetSchoolYear(2026);
        std::memcpy(g_store.g_termDates.data() + kTermDatesOffset, kDefaultTermDates, kTermDatesBytes);
        SaveTables(dir_.path());
    }
    void TearDown() override { ResetAllState(); }

    static void SetSchoolYear(int year) {
        g_settings.g_schoolYear = year;
        SetSchoolYearCalendar(year);
    }
    // The tables the hour counts and the whole-year lists read, saved into folder.
    static void SaveTables(const fs::path& folder) {
        fs::create_directories(folder);
        ScopedPeriodFolders to(folder, false);
        for (int number : {2, 3, 4, 5, 7, 8, 9, 10}) ASSERT_EQ(SaveDataFile(number), 0) << number;
    }
    // A saved timetable file (header, cells).
    static void WriteSaved(const fs::path& path, const std::vector<CellLine>& cells) {
        std::vector<std::string> lines{DataFileHeaderLine(g_settings.g_fileFormatType)};
        for (const CellLine& c : cells) lines.push_back(TimetableLine(c));
        WriteBytes(path, CrLf(lines));
    }
    // Appends a period to the list (the whole year first) with its timetable name.
    static void AddPeriod(const char* start, const char* end, int mode, int alternateSaturday, const std::string& name) {
        auto& list = g_periods.g_periodList;
        PeriodRec node = MakePeriodNode(int(list.size()), start, end, mode, alternateSaturday, 5);
        std::memcpy(node.timetableFile, name.data(), name.size());
        list.push_back(node);
    }
    // An event on days first to last (day numbers) in the periods of the mask.
    static void AddEvent(int first, int last, int periodMask, int targets, int classMask = 0) {
        EventRec& e = g_store.g_events[std::size_t(g_store.g_eventCount++)];
        e = EventRec{};
        e.firstDay = first;
        e.lastDay = last;
        e.periodMask = periodMask;
        e.targets = targets;
        e.classMasks[0] = classMask;
    }

    TempDir dir_;
};

}  // namespace plan_test
