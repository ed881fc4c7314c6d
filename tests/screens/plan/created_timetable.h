#pragma once
// The demo prepared with the timetable of a creation run, named by the period list for the whole
// year (the prepare step of a started program).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

inline void CreatedTimetable(const fs::path& folder) {
    ASSERT_EQ(RunProgram(std::string("\"").append(std::string(KELMOR_CLI_PATH)) + "\" create \"" + folder.string() +
                         "\" --seed 1 --optimise none >/dev/null 2>&1")
                  .status,
              0);
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331,TEMP9999\r\n");
}
