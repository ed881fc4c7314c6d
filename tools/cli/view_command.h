#pragma once
// What kelmor-cli print and export share: the arguments that name a timetable view (the data
// folder, the screen code, the timetable, the template, one entity, the week) and the store loaded
// and prepared as the view would find it in the program.
#include <string>

#include "data/files/file_util.h"

namespace cli {

struct ViewArguments {
    fs::path folder;           // the data folder (the program's folder given is followed to it)
    fs::path given;            // the folder of the command line
    fs::path iniFolder;        // where the Kelmor.ini read for the data folder lies (empty: found then)
    int edition = 0;           // 0: from that Kelmor.ini
    int screen = 0;
    std::string timetable;     // "" the one the period list names (none: an empty timetable)
    std::string compare;       // the saved timetable a comparison view compares with
    // (both the timetable's name, taken as the window's 時間割読込 takes a name)
    std::string templateName;  // "" the default template of the screen's kind
    std::string entity;        // "" every entity of the kind
    int week = 0;
    std::string output;        // --pdf FILE or --out FILE
    std::string format;        // export: text, csv or xml
    std::string filingKind;    // export --format text: "comma" or "space" ("" space)
    std::string calendar;      // print --screen 210: "year" or "month", the events screen's calendar
};

// Parses the arguments after the command name (argv[0] is the first of them). outputOption is
// "--pdf" or "--out"; withFormat accepts --format. The folder is taken as the program takes it
// (TakeSchoolFolder). False after a message on standard error.
bool ParseViewArguments(int argc, char** argv, const char* command, const char* outputOption, bool withFormat,
                        ViewArguments& args);
// True when the output file (and what is written beside it: the part file of a print, the style
// sheets of an XML export) lies outside the data folder and the folders below it, and is no file
// of the installation (OutputAllowed): print and export write nothing into the data folder, nor
// over the settings. False after a message on standard error.
bool OutputOutsideDataFolder(const ViewArguments& args);
// Loads the folder (writing off), prepares the store, opens the timetable (the one the period list
// names for the whole year when none is given, as the program has it in hand; an empty timetable
// when the list names none, said on standard error) and marks the entity alone in the view's
// selections. False after a message on standard error.
bool LoadView(const ViewArguments& args);
// The events screen (210) prints its calendars, not a timetable view: print takes it with
// --calendar and none of the options of a timetable.
bool PrintsEventCalendar(const ViewArguments& args);
// Loads the folder (writing off) and the settings of its Kelmor.ini: all that the events screen's
// calendars need. False after a message on standard error.
bool LoadEventsScreen(const ViewArguments& args);
// The usage of print or export on standard output (their --help); the exit status 0.
int ViewCommandHelp(const char* command);

}  // namespace cli
