/*
 * Writes the edition and fixed table sizes into g_settings, which must happen before the tables
 * are allocated, as in AllocateSmallTables. Only the grade capacity depends on the edition: 3 for
 * EDITION_JUNIOR_HIGH, 12 for any other value.
 */
#include "tests/support/small_capacities.h"

#include "data/state.h"
#include "data/tables.h"

void SetSmallCapacities(int edition) {
    auto& s = g_settings;
    s.g_edition = edition;
    s.g_teacherCapacity = 60;
    s.g_gradeCapacity = edition == EDITION_JUNIOR_HIGH ? 3 : 12;
    s.g_classCapacity = 30;
    s.g_lessonCapacity = 400;
    s.g_roomCapacity = 40;
    s.g_codeDictCapacity = 300;
    s.g_subjectNameCapacity = 100;
    s.g_dutyCapacity = 20;
    s.g_meetingCapacity = 20;
    s.g_specialSubjectCapacity = 100;
    s.g_interSubjectRuleCapacity = 50;
    s.g_eventCapacity = 50;
    s.g_courseCapacity = 50;
    s.g_studentCapacity = 300;
    s.g_electiveClassCapacity = 50;
    s.g_electiveGroupCapacity = 50;
}
