#pragma once
// The class list of the plan-and-actual screens: every class of the whole year's tables, in table
// order, in which a teacher teaches a subject (at most 100), with its dictionary name (10 bytes).
#include <string>
#include <vector>

#include "models/plan/hour_counts.h"

void TeacherSubjectClasses(int teacherNumber, const char* subjectCode, std::vector<Code10>& codes,
                           std::vector<std::string>& names);
// The day counts of the teacher and subject for the classes, over the timetable in hand of the
// current period and the saved timetable that the period list names for every other period
// (ReadYearTimetables). Empty counts when the period list cannot be read.
HourCounts TeacherSubjectDayCounts(const char* teacherCode, const char* subjectCode, const std::vector<Code10>& classes,
                                   int callerMode);
