#pragma once
// Operations on the elective groups (選択群): g_store.g_electiveGroups holds a head row per group
// followed by one XCONT row per member lesson; g_store.g_electiveClasses one entry per group and
// class it is open to, in descending group-code order. A row is a head when its code begins "X"
// and its second byte is not "C". Group ordinals n are 0-based unless said.
#include <cstdint>

#include "data/records.h"

// A group head: code "X" with a second byte other than "C"; member rows are "XCONT".
inline bool IsElectiveGroupHead(const char* code) { return code[0] == CODE_KIND_ELECTIVE_GROUP && code[1] != 'C'; }

// Copies row `row` (0-based); 0, -1 out of range.
int GetElectiveGroupRow(int row, ElectiveGroupRec& record);
// Stores row `row` (1-based), marks g_electiveGroupsDirty; 0, -1 out of range.
int SetElectiveGroupRow(int row, const ElectiveGroupRec& record);
// Appends a row; 0, -1 when the table is full.
[[nodiscard]] int AddElectiveGroup(const ElectiveGroupRec& record);
// Copies the n-th head; its 1-based row; 0 when there is no n-th head; -1 for n negative or above
// the row count.
int GetNthElectiveGroup(int n, ElectiveGroupRec& record);
// Stores the record over the n-th head (marks nothing); results as GetNthElectiveGroup.
int SetNthElectiveGroup(int n, const ElectiveGroupRec& record);
// 0-based row of the n-th head (n from 1); -1 when there is none (n not positive, above the row
// count, or beyond the heads).
int GetElectiveGroupHeadRow(int n);
// Copies the row k rows below the n-th head (k = 0 the head, 1 its first member); that row's
// 0-based number; -1 when group n or its row k does not exist.
int GetElectiveGroupMember(int n, int k, ElectiveGroupRec& record);
// Appends a member row for lesson row L after group n's last member; a member whose lesson's
// hours equal the group's total units runs in all the group's periods. 0, -1 when full or n or L
// names nothing.
[[nodiscard]] int InsertElectiveGroupMember(int n, int lessonRow);
// Removes the k-th member (0-based) of group n and lowers the head's row count; 0, -1 when group n
// or that member does not exist.
[[nodiscard]] int DeleteElectiveGroupMember(int n, int k);
// Removes group n with its member rows (marks nothing); 0.
[[nodiscard]] int DeleteElectiveGroup(int n);
// The first code "XX%06d00" (1, 2, 3, ...) that no row has, into the 10-byte buffer; 0, -1 when
// none is free.
int NewElectiveGroupCode(char* code);
// Key 0 name (20 bytes), 1 row count, 2 total units; heads only, blocks moving whole. -1 for
// another key.
int SortElectiveGroups(int key, int order);
// Moves the block that starts at row b (0-based) in front of row a (a < b); 0, or -1.
[[nodiscard]] int MoveElectiveGroup(int a, int b);

// Inserts the entry (count, 0, group, class), keeping the list in descending group-code order
// with the new entry before the older ones of its group. 0, -1 when the list is full.
[[nodiscard]] int AddElectiveGroupClass(const char* classCode, const char* groupCode, int classCount);
// 1 when an entry holds the pair, else 0.
int ElectiveGroupHasClass(const char* groupCode, const char* classCode);
int ClassHasElectiveGroup(const char* classCode, const char* groupCode);
// Removes every entry of the group, the others keeping their order (marks nothing); 0.
int DeleteElectiveGroupClasses(const char* groupCode);
// Takes the class off the group of the head at or above row `row` (0-based); a group left
// without classes is deleted with its members. Marks both elective tables; 0, -1 out of range.
[[nodiscard]] int RemoveClassFromElectiveGroup(int row, const char* classCode);

// Period masks: bit k is the group's period k + 1. A group's periods beyond the mask's bits are
// never set, read as clear and not counted.
inline constexpr int kPeriodMaskBits = 32;
// 1 when bit b of the mask is set, else 0.
int TestBit(std::uint32_t mask, int b);
// Set bits among bits 0 to n - 1.
int CountBits(std::uint32_t mask, int n);
// Sets (on 1) or clears (on 0) bit b.
void SetBit(int* mask, int b, int on);
