#pragma once
// The advice box of the manual exchange screen: in words, which conditions the cell under the
// mouse violates, or, while a piece is dragged, which conditions the dragged piece would violate
// at that cell. The texts are Shift-JIS bytes (names come from the code dictionary); the window
// converts them when it shows them.
#include <string>
#include <vector>

// Lines the advice box shows at most.
inline constexpr int kAdviceLines = 5;

// The violation reasons of the pieces of a cell of the table shown (EXCHANGE_CLASS_TABLE: the
// class cell; EXCHANGE_TEACHER_TABLE: every distinct piece of the teacher at the slot), joined by
// "\r\n", cut to kAdviceLines lines. absoluteDay is the day of the store.
std::string CellAdviceText(int table, int row, int absoluteDay, int period);

// The advice for a piece dragged from (sourceDay, sourcePeriod) of the store (0: from a parking
// slot) over the cell (row, absoluteDay, period): the piece is taken out of its source for the
// test and everything is put back exactly as it stood. In the class table the cell is read in the
// row of the piece's first class: a period inside a block that starts earlier gives no text, the
// occupant of the cell is taken out for the test. In the teacher table the piece is judged as a
// new placement of its first teacher. Cut to kAdviceLines lines.
std::string DropAdviceText(int table, int piece, int sourceDay, int sourcePeriod, int row, int absoluteDay,
                           int period);

// The first kAdviceLines lines of a text whose lines end in "\r\n".
std::string FirstAdviceLines(const std::string& text);

// The colour codes of the column headings while a piece is held or dragged (the hint row): 5 the
// piece would be clean there, 6 a considered violation, 2 an absolute one or no place at all; a
// negative code asks for a filled ground. One code per visible column, columns firstColumn,
// firstColumn + 1, ... (0-based over day x period of the week shown; week as the sheets take it:
// 0 the first week, 1 the second, 2 the whole cycle). A piece dragged from a cell (sourceDay > 0,
// absolute) is taken out of it for the test; the store is left exactly as it was.
//
// Class table: read in the row of the piece's first class. A column inside the block of an
// occupant that starts in an earlier period is 2; otherwise the occupant is taken out for the
// test and the piece judged there; with an occupant the colour also says how well the occupant
// could go elsewhere in the week shown.
std::vector<int> ClassHintColours(int piece, int sourceDay, int sourcePeriod, int week, int firstColumn, int columns);
// Teacher table: read for the piece's first teacher. 2 where that teacher is busy; the code is
// negative where one of the piece's classes has an empty, usable cell.
std::vector<int> TeacherHintColours(int piece, int sourceDay, int sourcePeriod, int week, int firstColumn,
                                    int columns);

// The question of an exchange (pushOut false: about the occupant of the target cell) or of a
// push-out (about the first piece to be pushed out), in Shift-JIS: the piece's subject name and
// teacher name (8 bytes each), the day's and period's names (2 bytes each) of the absolute day and
// the period, then what will happen.
std::string ExchangeQuestionText(int piece, int absoluteDay, int period, bool pushOut);
