#pragma once
// The page arithmetic of the curriculum print: pages show a group of months side by side and a
// group of classes one below the other; they run through all class groups of the first month group,
// then of the next.
#include <vector>

#include "models/plan/curriculum_weeks.h"

struct CurriculumPrintPlan {
    int selectedClasses = 0;
    int classesPerPage = 1;
    int monthsPerPage = 1;
    int startMonth = 4;  // calendar months
    int months = 0;      // months of the table from the start month to the end month
    int classPages = 0;
    int monthPages = 0;
    int pages = 0;
};

struct CurriculumPrintPage {
    std::vector<int> months;  // school months (0 April ... 11 March) of the page, in order
    int firstMonthPosition = 0;
    int firstWeek = 0;  // index into the table's weeks
    int weeks = 0;
    int firstClassRow = 0;  // among the selected classes
    int classRows = 0;
};

// The pages of a print of the selected classes over the months from startMonth to endMonth
// (calendar months). classesPerPage must be at least 1 (the print refuses before); a monthsPerPage
// below 1 counts as 1. No page when the range holds no month.
CurriculumPrintPlan PlanCurriculumPrint(const CurriculumWeekTable& table, int selectedClasses, int classesPerPage,
                                        int monthsPerPage, int startMonth, int endMonth);
// What page (1-based) shows.
CurriculumPrintPage CurriculumPageOf(const CurriculumWeekTable& table, const CurriculumPrintPlan& plan, int page);
