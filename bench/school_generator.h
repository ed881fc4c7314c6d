#pragma once
// Schools for the creation benchmark, written as data folders through the program's own savers,
// each with a planted timetable: every piece has a slot for each of its units such that no teacher,
// room or class clashes, no class has the same piece or subject twice in a day, and no teacher is
// unavailable where it teaches. A complete timetable without a × cell is therefore known to exist.
//
// The planted timetable is built first and the lessons are read off it. The week's slots are
// dealt to "rounds": a round of n hours takes n slots on n different days, and in each round every
// class meets one teacher (or has its free periods), no teacher meeting two classes. A class meets
// each of its teachers in one round only and no two of its teachers teach the same subject, so a
// lesson's units fall on different days and a class's subjects never repeat within a day. The
// teachers of each round are chosen by a least-cost assignment that keeps the teachers' loads
// level, so that the unavailable slots of the tight schools fit into every teacher's free slots.
//
// Every lesson is one teacher teaching one subject to classes of one grade, one piece per class,
// one-period blocks; special rooms go to the lessons of their subject while the round has one free.
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace bench {

struct SchoolSpec {
    std::string name;  // the folder's name and the benchmark's name of the instance
    int edition = 2;   // EDITION_SENIOR_HIGH (2) or EDITION_JUNIOR_HIGH (3)
    int classes = 9;
    int grades = 3;
    int teachers = 20;
    int specialRooms = 0;
    int days = 5;
    int periods = 6;
    int morningPeriods = 4;
    int fillPercent = 90;         // of each class's slots that hold a lesson
    int unavailablePercent = 0;   // of each teacher's slots marked ×, all among its free slots
    unsigned seed = 1;            // of the generator; the same seed gives the same folder
};

// One unit of a piece in the planted timetable: the piece's code (10 bytes, as in the piece file),
// its class (row of the class table) and the slot of its block.
struct PlantedUnit {
    std::string pieceCode;
    int classRow = 0;
    int day = 0;
    int period = 0;
};

struct GeneratedSchool {
    std::vector<PlantedUnit> planted;
    int lessons = 0;
    int pieces = 0;
    int units = 0;           // the units of every piece, as many as planted
    int minTeacherLoad = 0;  // periods a week
    int maxTeacherLoad = 0;
    int unavailableSlots = 0;  // per teacher
};

// The benchmark's schools: three easy ones and three tight ones.
const std::vector<SchoolSpec>& BenchmarkSchools();
// Schools that only the command-line benchmark uses (scripts/bench-cli): the 66-class school, and
// the small junior high school four and eleven times over (36 and 99 classes).
const std::vector<SchoolSpec>& CommandLineSchools();
// The school of that name (of either list), or null.
const SchoolSpec* FindBenchmarkSchool(const std::string& name);

// Builds the school in memory and writes its data folder (made anew; a folder that holds files but
// no Kelmor.ini is refused). Leaves the tables of the school in the global state. False with the
// reason in error when the school cannot be built (too few teachers for the classes and subjects,
// loads that leave no room for the unavailable slots, a table too small).
bool GenerateSchool(const SchoolSpec& spec, const fs::path& folder, GeneratedSchool& school, std::string& error);

// Loads the folder as automatic creation does, places every planted unit with the placement
// primitives, scores the timetable again and checks it: the store consistent (VerifyStore), every
// unit placed, no piece left to place and no cell scoring at or above the absolute threshold. The
// problems found, one line each; empty when the planted timetable is complete and free of ×. With a
// name, the planted timetable is written into the folder as that timetable when it is clean.
std::vector<std::string> CheckPlantedTimetable(const fs::path& folder, const std::vector<PlantedUnit>& planted,
                                               const std::string& saveAs = {});

}  // namespace bench
