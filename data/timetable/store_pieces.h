#pragma once
// The cells of the timetable store name their pieces by row of the piece table (data/timetable/
// pieces.h), so that they follow the piece table when its rows change: a cell of a piece that goes
// is emptied, a cell of a later piece names the piece's new row, and a class that leaves a piece
// shared by several classes loses the piece's cells. What the store holds, the user's changes not
// yet written included, and every timetable file written from it, then names the piece each cell
// held. Pieces that are made again under their codes (those of the elective groups) are taken out
// of the store by their codes first and put back where they stood once they are there again.
#include <string>
#include <vector>

#include "data/records.h"

// Row n of the piece table, which held removed, has just gone and the rows after it have moved up
// by one. The class cells of a head that went are emptied as a cleared week empties them (piece,
// mask, and a state that does not block), its teacher and room cells lose it, and every cell of a
// later row names that row's new place; the timetable loaded for comparison follows too. When
// removed continued a piece with a class, that class's cells keep only pieces that still name it.
void FollowPieceRowRemoval(int n, const PieceRec& removed);

// Empties the class cells of class row c whose piece is no piece of the class: no row of the piece
// (its head and the continuation rows under it) names the class's code. The number of cells emptied.
int EmptyCellsOfPiecesLeftByClass(int c);

// A placed class cell by codes: the class, the day, the period, the piece and the cell's state.
struct PlacedPieceCell {
    std::string classCode;
    std::string pieceCode;
    int day = 0;
    int period = 0;
    int state = 0;
};

// Every class cell that holds a piece whose head row passes the test, by codes.
std::vector<PlacedPieceCell> PlacedCellsOf(bool (*test)(const PieceRec&));
// Puts each cell back into the class cells where its class is there, a piece of its code is there
// with the class among its classes, and the cell is empty; its state as it was. The teacher and room
// cells are left for the rebuild of the timetable. The number of cells put back.
int PutPlacedCellsBack(const std::vector<PlacedPieceCell>& cells);
