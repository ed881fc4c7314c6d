#pragma once
// The rules by which a finished cell edit of an editable list, or an entry chosen in a cell's
// drop-down choice, changes the master tables: per screen code and column, what text is accepted,
// how it is cut and padded, which field receives it, which modified flags and change level are
// set, how a new record is made from a new row, which entries a choice offers, and every message.
//
// Screens: 101 subject names, 202 subject areas, 204 meetings, 205 grades, 206 classes, 207 rooms,
// 208 teachers, 209 lessons, 301 special subjects, 604 courses, 605 students, 606 elective groups.
// The record of an existing row is its 0-based row in the screen's table (the head row for special
// subjects, courses, students and elective groups). Texts are Shift-JIS.
//
// Every accepted edit marks the tables it changed as edited by the user (models/basic/user_edit.h).
#include <string>
#include <vector>

// The drop-down choice of a cell: the entries in table order with the code each stands for (the
// none entry the kind's none code), and the entry selected when the choice opens.
struct CellChoice {
    std::vector<std::string> entries;
    std::vector<std::string> codes;  // 10 bytes each
    int selected = 0;
};

// Results of BuildCellChoice.
inline constexpr int CELL_CHOICE_NONE = -1;   // the cell has no choice
inline constexpr int CELL_CHOICE_EMPTY = 0;   // the table behind it is empty (the message was shown)
inline constexpr int CELL_CHOICE_SHOWN = 1;

// The choice of a cell: grades (206 column 2), subject areas, homeroom classes and meetings (208
// columns 3 to 9), the subject names of a new lesson row (209 column 0 with newRow), subject areas,
// teachers and rooms of a lesson (209 columns 2 to 4), classes and courses of a student (605
// columns 3 and 4).
int BuildCellChoice(int screen, int record, int column, bool newRow, CellChoice& choice);

struct CellCommit {
    int screen = 0;
    int record = -1;      // existing rows: the record's 0-based table row
    int column = 0;
    bool newRow = false;  // the row was appended for a new record
    std::string text;     // the typed text, or the chosen entry's text
    // A choice cell: the choice that was shown and the entry chosen in it.
    const CellChoice* choice = nullptr;
    int chosen = -1;
};

// What the in-place editor of a cell starts from: the value as the record stores it (a name not
// cut to the width the list shows, but to the width the rules keep, as a commit keeps it; a number
// in digits), the most Shift-JIS bytes the entry may hold (the width the rules keep, whatever the
// stored text held), and for a number cell the range of its field.
struct CellEditStart {
    std::string text;
    int limitBytes = 0;
    bool number = false;
    int low = 0;
    int high = 0;
};
// The cell of an existing record, or the name cell of a new row (newRow: the text is empty).
CellEditStart StartCellEdit(int screen, int record, int column, bool newRow);

// Applies the edit. 1 when a table changed, 0 when the edit was refused (its message shown) or
// changed nothing.
int CommitCellEdit(const CellCommit& commit);

// The week-2 clamps of the variable mode: units + change stays within 0 to 99.
int ClampUnitsToWeek2(int units, int week2Change);
int ClampWeek2Change(int change, int units);
