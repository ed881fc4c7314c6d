#pragma once
// The tables of a demo data folder, filled by hand record by record, and written through the
// program's own savers so that every file is exactly what the program writes.
//
// Names are given as UTF-8 and stored as Shift-JIS at their field widths; a name that does not fit
// its field, a code that is not found and a table that is full stop the generator with a message.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "data/timetable/grids.h"

namespace fs = std::filesystem;

namespace demo {

// Stops the generator.
[[noreturn]] void Fail(const std::string& message);

// UTF-8 text as Shift-JIS bytes.
std::string Sjis(std::string_view utf8);
// "T" and nine digits (master codes) or "L" and four digits (lessons, special subjects, pieces),
// blank-padded to 10 bytes.
std::string MasterCode(char kind, int number);
std::string ShortCode(char kind, int number);
// A subject-name code: its subject number and the grade digit at the end, as the standard data
// number them ("L0000ss00g").
std::string SubjectNameCode(int subject, int grade);
std::string NoneCode(char kind);

// One row of staff of a lesson: a teacher and a room (0 for none), both 1-based record numbers.
struct Staff {
    int teacher;
    int room;
};

struct FolderSettings {
    int edition;
    int days;
    int periods;
    int morningPeriods;
    int schoolYear;
    std::string title;    // UTF-8
    std::string company;  // UTF-8, the school name of Kelmor.ini
};

// Starts a data folder: the basic settings are written, then the folder is loaded as the program
// loads it at start (every table allocated and empty).
void BeginFolder(const fs::path& folder, const FolderSettings& settings);
// Completes the code dictionary, writes every table and the two settings files of the
// installation; stops when a saver fails.
void FinishFolder(const fs::path& folder, const FolderSettings& settings);

// Master records; each returns the record's 1-based number in its table.
int AddGrade(int number, std::string_view name, std::string_view abbreviation);
int AddClass(int number, int grade, std::string_view name, std::string_view abbreviation);
int AddRoom(int number, std::string_view name, std::string_view abbreviation, int lessons = 1, int grades = 1);
int AddSubjectArea(int number, std::string_view name, std::string_view abbreviation);
int AddMeeting(int number, std::string_view name, std::string_view abbreviation);
// Grades 1 to grades ("1年"), each with its classes 1 to classesPerGrade ("1年1組", "1-1"); the
// classes are numbered grade by grade.
void AddGradesAndClasses(int grades, int classesPerGrade);
struct TeacherSpec {
    std::string_view name;
    std::string_view abbreviation;
    int subjectArea = 0;          // record number, 0 none
    int homeroomClass = 0;        // record number, 0 none
    std::vector<int> meetings;    // record numbers, at most five
    bool partTime = false;
    int periodsPerDay = 5;
    int consecutive = 4;
};
int AddTeacher(int number, const TeacherSpec& spec);

// A subject name with the teachers who give it together and its weekly units.
void AddSubjectName(int subject, int grade, std::string_view name, std::string_view abbreviation, int units,
                    int teachers = 1);

// A lesson: its subject name, the subject area, the staff rows (the first on the head), the
// classes taught together, block length, hours, slot preference and elective flag. Returns the
// lesson's number (the head's 1-based row).
struct LessonSpec {
    int subject;
    int grade;
    int subjectArea;
    std::vector<Staff> staff;
    int classes = 1;
    int block = 1;
    int hours = 0;
    int preference = 0;
    int elective = 0;
};
int AddLesson(const LessonSpec& spec);
// The lesson code of a lesson row.
std::string LessonCode(int lessonRow);

// A special subject binding member lessons (rows) for a number of classes; its head's row.
int AddSpecialSubject(std::string_view name, std::string_view abbreviation, int classes, int block, int hours,
                      const std::vector<int>& memberLessons);

// A piece of a lesson (or of a special subject, by its head row) for one or more classes: the first
// class on the head row, each further class on a CONT row.
void AddLessonPiece(int lessonRow, const std::vector<int>& classes);
void AddSpecialPiece(int specialRow, const std::vector<int>& classes);

// Slot attributes: a letter of the slot-attribute file at a slot of a row of a family.
void SetSlot(GridFamily family, int row, int day, int period, char letter);
void SetDay(GridFamily family, int row, int day, char letter);

void AddInterSubjectRule(int firstSubject, int firstGrade, int secondSubject, int secondGrade, int level);

// An event between two dates of the school year (month, day), for the periods listed (empty: all),
// for the whole school or for the grades and classes listed (record numbers).
struct EventSpec {
    std::string_view name;
    int firstMonth, firstDay, lastMonth, lastDay;
    std::vector<int> periods;
    std::vector<int> grades;
    std::vector<int> classes;
    bool longTerm = false;
};
void AddEvent(const EventSpec& spec);

// Senior high: courses, students and elective groups.
void AddCourse(int number, std::string_view name, const std::vector<int>& memberLessons);
void FinishCourses();
struct StudentSpec {
    int number;
    std::string_view name;
    std::string_view abbreviation;
    int sex;  // 0 男, 1 女
    int classRow;
    int course;  // course number
    std::vector<int> choices;  // lesson rows
};
void AddStudent(const StudentSpec& spec);
struct ElectiveMember {
    int lessonRow;
    int periodBits;
};
// Returns the group's code.
std::string AddElectiveGroup(int number, std::string_view name, int totalUnits, int joinMask,
                             const std::vector<ElectiveMember>& members);
// The classes of the groups: every group's entries, the groups in descending code order, each
// group's classes from the last added to the first (the order the group screens keep).
void AddElectiveGroupClasses(const std::string& groupCode, const std::vector<int>& classes);

// Sets each teacher's weekly periods (持ち) to the hours of the teacher's pieces and elective
// lessons plus the Ｈ．Ｒ．and 道徳 slots of the homeroom class, then checks that the week can
// hold what the tables ask of it: no class has more hours than slots it can be taught in, no
// teacher more hours than slots free of unavailability, meetings and the daily limit, no room more
// hours than its slots times its simultaneous lessons. Prints the loads; stops on an overload.
// Runs after every piece, elective group and slot attribute is in place.
void CheckFeasibility();

}  // namespace demo
