#pragma once
// The advice box of the manual exchange screen: in words, which conditions the cell under the
// mouse violates, or, while a piece is dragged, which conditions the dragged piece would violate
// at that cell. The texts are Shift-JIS bytes (names come from the code dictionary); the window
// converts them when it shows them.
#include <string>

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
