/*
 * Lists the classes in which a teacher teaches a subject, and counts that pair's hours over the
 * year's timetables. The class search runs inside WithWholeYearTables, so what it needs from the
 * tables is copied out before the callback ends. The counts come from a local year record, filled
 * first and then evaluated.
 */
#include "screens/plan/teacher_classes.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/plan/scratch_tables.h"
#include "ui/list_painters.h"

void TeacherSubjectClasses(int teacherNumber, const char* subjectCode, std::vector<Code10>& codes,
                           std::vector<std::string>& names) {
    codes.clear();
    names.clear();
    WithWholeYearTables({2, 3, 4, 5, 7, 8, 9}, [&] {
        const int classes = std::min<int>(g_store.g_classCount, int(g_store.g_classes.size()));
        for (int c = 1; c <= classes && int(codes.size()) < 100; ++c) {
            if (!ClassTeacherHasSubject(c, teacherNumber, subjectCode)) continue;
            Code10 code{};
            // Class numbers start at 1 and the array at 0, so class 1 is read from element 0.
            std::memcpy(code.data(), g_store.g_classes[std::size_t(c - 1)].code, CODE_LEN);
            std::array<char, 24> name{};
            std::memset(name.data(), ' ', CODE_LEN);
            LookupCodeName(code.data(), name);
            codes.push_back(code);
            names.emplace_back(name.data(), CODE_LEN);
        }
    });
}

HourCounts TeacherSubjectDayCounts(const char* teacherCode, const char* subjectCode, const std::vector<Code10>& classes,
                                   int callerMode) {
    YearTimetables year;
    HourCounts counts;
    // Zero means the year was read; any other result returns the counts as constructed.
    if (ReadYearTimetables(year, CurrentTimetableInHand()) == 0)
        (void)ComputeSubjectDayCounts(year, teacherCode, subjectCode, classes, callerMode, counts);
    return counts;
}
