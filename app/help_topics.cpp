/*
 * Maps a screen code to the name of its help page by a linear search through a fixed list, with
 * the contents page as the answer when nothing matches.
 */
#include "app/help_topics.h"

#include "platform/help_window.h"
#include "shell/screen_table.h"

const std::vector<ScreenHelpTopic>& ScreenHelpTopics() {
    // Built at the first call and kept until the program ends, so the returned reference may be
    // held. The horizontal and vertical forms of a print tool are separate codes that share one
    // page, so a page name does not lead back to a single screen.
    static const std::vector<ScreenHelpTopic> topics = {
        {SCREEN_SUBJECT_NAMES, "subject_names.html"},
        {SCREEN_OTHER_NAMES, "other_names.html"},
        {SCREEN_SUBJECT_AREAS, "subject_areas.html"},
        {SCREEN_SCHOOL_DUTIES, "school_duties.html"},
        {SCREEN_MEETINGS, "meetings.html"},
        {SCREEN_GRADES, "grades.html"},
        {SCREEN_CLASSES, "classes.html"},
        {SCREEN_ROOMS, "rooms.html"},
        {SCREEN_TEACHERS, "teachers.html"},
        {SCREEN_SUBJECTS, "subjects.html"},
        {SCREEN_LESSON_CHECK, "lesson_check.html"},
        {SCREEN_CREATION_CONDITIONS, "creation_conditions.html"},
        {SCREEN_CREATE, "create.html"},
        {SCREEN_ALL_CLASSES, "all_classes.html"},
        {SCREEN_ALL_TEACHERS, "all_teachers.html"},
        {SCREEN_ALL_ROOMS, "all_rooms.html"},
        {SCREEN_TOOL_ALL_CLASSES_H, "print_tool_classes.html"},
        {SCREEN_TOOL_ALL_CLASSES_V, "print_tool_classes.html"},
        {SCREEN_TOOL_ALL_TEACHERS_H, "print_tool_teachers.html"},
        {SCREEN_TOOL_ALL_TEACHERS_V, "print_tool_teachers.html"},
        {SCREEN_TOOL_ALL_ROOMS_H, "print_tool_rooms.html"},
        {SCREEN_TOOL_ALL_ROOMS_V, "print_tool_rooms.html"},
        {SCREEN_SUPERVISOR_SEARCH, "supervisor_search.html"},
        {SCREEN_EXAM_TIMETABLE, "exam_timetable.html"},
    };
    return topics;
}

std::string HelpPageOfScreen(int screen) {
    // The first match wins, so a second row for the same code would have no effect.
    for (const ScreenHelpTopic& topic : ScreenHelpTopics())
        if (topic.screen == screen) return topic.page;
    // A code missing from the list still gets a page to open, never an empty name.
    return CHelpWindow::kContentsPage;
}
