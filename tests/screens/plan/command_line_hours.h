#pragma once
// What kelmor-cli hours prints for a folder, read back for comparison with the window's table.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/test_support.h"

using ClassSubjectHours = std::map<std::pair<std::string, std::string>, int>;

// kelmor-cli hours for the grade over the whole year: hours by class and subject code.
inline ClassSubjectHours CommandLineHours(const fs::path& folder, int grade) {
    const ProgramRun run = RunProgram("\"" + std::string(KELMOR_CLI_PATH) + "\" hours \"" + folder.string() +
                                      "\" --grade " + std::to_string(grade) + " 2>/dev/null");
    EXPECT_EQ(run.status, 0);
    ClassSubjectHours hours;
    std::istringstream in(run.output);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string cls, subject, count;
        std::getline(fields, cls, '\t');
        std::getline(fields, subject, '\t');
        std::getline(fields, count, '\t');
        hours[{cls, subject}] = std::stoi(count);
    }
    return hours;
}
