#pragma once
// A small school built in memory for the engine tests: classes, teachers, rooms, lessons, special
// subjects and pieces with every index that the engine reads already set (no linking needed), the
// kinds and staff rows of the pieces computed and the blocks still to place counted.
#include <string>
#include <vector>

#include "data/records.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"

namespace engine_test {

// A lesson: one teacher-and-room row per teacher (the head row and LCONT rows).
struct LessonSpec {
    std::vector<int> teachers;  // teacher index of each row
    std::vector<int> rooms;     // room index of each row; a row without one needs no room (R9999)
    int block = 1;
    int hours = 1;
    int subject = 0;  // subject-name number shared by lessons of one subject; 0: a subject of its own
    int area = 0;     // subject-area number; 0: the none area
    int preference = 0;
    int week2Change = 0;
};

// A special subject binding member lessons (numbers from 1 into SchoolSpec::lessons).
struct SpecialSpec {
    std::vector<int> members;
    int block = 1;
    int hours = 1;
    int preference = 0;
    int week2Change = 0;
};

// A piece of a lesson or a special subject (numbers from 1 into the setup's lists) for its classes.
struct PieceSpec {
    int lesson = 0;
    int special = 0;
    std::vector<int> classes;
    int kind = 0;  // 0: computed; above 50 a half of a split pair
};

struct SchoolSpec {
    int classes = 1;
    int teachers = 1;
    int rooms = 1;
    int classesPerGrade = 0;  // 0: every class in grade 1
    int days = 5;
    int periods = 6;
    int morning = 4;
    int mode = TT_MODE_WEEKLY;
    int week1Days = 5;
    std::vector<LessonSpec> lessons;
    std::vector<SpecialSpec> specials;
    std::vector<PieceSpec> pieces;
};

// The rows BuildSchool made, in the order of the setup's lists.
struct School {
    std::vector<int> lessons;   // head row of each lesson
    std::vector<int> specials;  // head row of each special subject
    std::vector<int> pieces;    // head row of each piece
};

// Allocates small tables (junior-high level), sets the week shape and fills the tables. Teachers
// take the whole day (periods per day and consecutive limit = periods), rooms one lesson and one
// grade at once; classes are named "1-1", "1-2" ... in the code dictionary, subject names "S1",
// "S2" ... Then the blocks still to place are counted (RecountRemaining).
School BuildSchool(const SchoolSpec& setup);

// The blocks still to place and the unplaced counters of every week the mode keeps.
void RecountRemaining();

// A teacher's, class's or room's own slot attribute as the slot-attribute screen sets it: stored
// (so that every rebuild derives it again) and taken by the entity's cell at once, which keeps its
// piece.
void SetOwnSlotAttribute(GridFamily family, int row, int day, int period, int state);

// Gives a dictionary entry a name and an abbreviation (UTF-8, converted to Shift-JIS).
void Rename(const std::string& code, const std::string& name, const std::string& abbreviation);

// A master code: kind letter and nine digits.
std::string Code(char kind, int n);

TeacherRec& TeacherAt(int t);
RoomRec& RoomAt(int r);
LessonRec& LessonAt(int row);
PieceRec& PieceAt(int row);

// The verifier's problems joined into one text, for assertion messages.
std::string StoreProblems();

// Everything a placement or an exchange may change, to compare before and after a refusal.
struct StoreSnapshot {
    GridState grids;
    CreationCounters counters;
    int modified;
    bool operator==(const StoreSnapshot& other) const;
};
StoreSnapshot Snapshot();

}  // namespace engine_test
