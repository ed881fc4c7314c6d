#pragma once
// The master codes added and deleted while the whole year is current, recorded by their kind until
// the propagation (data/master/propagation.h) has carried them into every period. What a period
// does to its own tables is not recorded: master data change only in the whole year.
#include <string>
#include <vector>

// The codes recorded since the last propagation: the 10 bytes of each code, no duplicates.
struct PropagationState {
    std::vector<std::string> g_addedCodes;
    std::vector<std::string> g_removedCodes;
};
extern PropagationState g_propagation;

// 1 for a master code of a kind that is carried into the periods: a subject name (L), subject area
// (S), meeting (M), grade (G), class (C), room (R) or teacher (T) code of nine digits that is not
// the kind's none code. Lesson codes ("L" and four digits) are not.
int IsTrackedCode(const char* code);
// While the whole year is current, records a tracked code as added (once).
void TrackAddedCode(const char* code);
// While the whole year is current, takes a tracked code out of the added codes and records it as
// removed (once).
void TrackRemovedCode(const char* code);
// 1 when the code is in neither list.
int IsUntrackedCode(const char* code);
