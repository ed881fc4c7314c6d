#pragma once
// Linking the tables after they were loaded or changed: the codes by which lessons, special
// subjects and pieces refer to teachers, rooms, lessons, special subjects and classes are resolved
// into 1-based rows, every unresolved reference is marked with its LINK_ERR_ bits, and the elective
// groups of the senior-high level are turned into special subjects ("JX") and pieces ("PX").
// RefreshSlotTables brings the timetable store up to date after such a change; the sequences that
// also rebuild the grids are the engine's (engine/rebuild.h).

// Builds the elective special subjects, then resolves every reference of the lessons, the special
// subjects and the pieces and clears g_tableStructureChanged. The number of unresolved references
// (units that are not whole blocks are marked but not counted).
int LinkTableReferences();

// Resolves every reference of the lessons, the special subjects and the pieces again, as
// LinkTableReferences does, but generates no elective subject (so nothing is written) and leaves
// g_tableStructureChanged as it is: after an edit of the tables, the lessons point at the rows their
// teacher and room codes name and the pieces at their lessons and classes, so that the piece lists
// and load counters count what the tables hold. The number of unresolved references.
int RelinkTableIndexes();

// Generates the special subjects and pieces of every elective group that has member rows and is
// not built yet, marks the groups built and, when anything was generated, saves the special
// subjects, the pieces, the elective classes and the elective groups into the current period's
// folder. A table too small for a group stops the whole generation with a message: the groups
// generated before it stay built in memory, nothing of the group that did not fit is added, and
// nothing is saved. Nothing happens at the junior-high level.
void BuildElectiveSpecialSubjects();

// While one lives (they nest), BuildElectiveSpecialSubjects generates but writes nothing: the tables
// it changed stay marked modified for the save that holds the scope, so that one save writes each
// file once.
class ScopedDeferredElectiveSave {
public:
    ScopedDeferredElectiveSave();
    ~ScopedDeferredElectiveSave();
    ScopedDeferredElectiveSave(const ScopedDeferredElectiveSave&) = delete;
    ScopedDeferredElectiveSave& operator=(const ScopedDeferredElectiveSave&) = delete;
};

// Takes every generated special subject ("JX", with its member rows) and every generated piece
// ("PX", with its CONT rows) out of their tables, so that the elective groups can generate them
// anew. Marks both tables modified and the table structure changed when a row was removed.
void RemoveGeneratedElectiveData();

// Links the tables, empties the placements of the week (both weeks in the variable mode), builds
// the piece order and counts the units still to place.
void RefreshSlotTables();
