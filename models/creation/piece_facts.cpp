/*
 * Reads a piece through the numbered rows of the piece tables, which run from 1, and turns them
 * into one block length, a class list or a yes or no.
 */
#include "models/creation/piece_facts.h"

#include <algorithm>

#include "data/timetable/pieces.h"

int PieceBlockLength(int piece) {
    int block = 0, units1 = 0, units2 = 0;
    GetPieceUnits(piece, block, units1, units2);
    return std::max(block, 1);
}

std::vector<int> PieceClasses(int piece) {
    std::vector<int> classes;
    for (int n = 1;; ++n) {
        int classRow = 0;
        const int result = GetPieceClass(n, piece, classRow);
        if (result < 0) break;
        classes.push_back(classRow);
        // A result of 0 still delivers a class but is the last; a negative one delivers none.
        if (result == 0) break;
    }
    return classes;
}

bool PieceHasClass(int piece, int classRow) {
    const std::vector<int> classes = PieceClasses(piece);
    return std::find(classes.begin(), classes.end(), classRow) != classes.end();
}

bool PieceHasTeacher(int piece, int teacher) {
    for (int n = 1;; ++n) {
        int t = 0;
        if (GetPieceTeacher(n, piece, t) < 0) return false;
        if (t == teacher) return true;
    }
}
