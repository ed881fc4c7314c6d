/*
 * Works out how many pages a print needs and turns a page number back into the months, weeks and
 * class rows on that page. The plan holds only counts, so the page lookup must get the week table
 * the plan was made from.
 */
#include "models/plan/curriculum_print.h"

#include <algorithm>

CurriculumPrintPlan PlanCurriculumPrint(const CurriculumWeekTable& table, int selectedClasses, int classesPerPage,
                                        int monthsPerPage, int startMonth, int endMonth) {
    CurriculumPrintPlan plan;
    plan.selectedClasses = std::max(selectedClasses, 0);
    plan.classesPerPage = std::max(classesPerPage, 1);
    plan.monthsPerPage = std::max(monthsPerPage, 1);
    plan.startMonth = startMonth;
    // The count is -1 for an invalid or reversed range; clamping it to 0 leads to no pages.
    plan.months = std::max(CountMonthsInRange(table, startMonth, endMonth), 0);
    // Rounds up: 7 classes at 3 a page give (7 + 2) / 3 = 3 pages.
    plan.classPages = (plan.selectedClasses + plan.classesPerPage - 1) / plan.classesPerPage;
    plan.monthPages = (plan.months + plan.monthsPerPage - 1) / plan.monthsPerPage;
    plan.pages = plan.monthPages * plan.classPages;
    return plan;
}

CurriculumPrintPage CurriculumPageOf(const CurriculumWeekTable& table, const CurriculumPrintPlan& plan, int page) {
    CurriculumPrintPage out;
    // This also guards the divisions below, since zero class pages make pages zero.
    if (page < 1 || page > plan.pages) return out;
    // With 3 class pages, page 5 is month group 1, class group 1.
    const int monthGroup = (page - 1) / plan.classPages;
    const int classGroup = (page - 1) % plan.classPages;
    const int monthsOnPage = std::min(plan.monthsPerPage, plan.months - monthGroup * plan.monthsPerPage);
    out.firstMonthPosition = GetMonthPosition(table, plan.startMonth) + monthGroup * plan.monthsPerPage;
    out.firstWeek = WeeksBeforeMonthPosition(table, out.firstMonthPosition);
    for (int i = 0; i < monthsOnPage; ++i) {
        const std::size_t position = std::size_t(out.firstMonthPosition + i);
        if (position >= table.months.size()) break;
        out.months.push_back(table.months[position].month);
        out.weeks += table.months[position].weeks;
    }
    out.firstClassRow = classGroup * plan.classesPerPage;
    out.classRows = std::min(plan.classesPerPage, plan.selectedClasses - out.firstClassRow);
    return out;
}
