#pragma once
// What the hand-editing screens ask of a piece: its block length, its classes and whether a class
// or a teacher is one of its own.
#include <vector>

// The block length of the piece's lesson or special subject, at least 1.
int PieceBlockLength(int piece);
// The classes of the piece's shares, in share order.
std::vector<int> PieceClasses(int piece);
bool PieceHasClass(int piece, int classRow);
// Whether one of the piece's teacher rows names the teacher.
bool PieceHasTeacher(int piece, int teacher);
