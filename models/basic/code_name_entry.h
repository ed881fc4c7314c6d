#pragma once
// The code and name entry dialog (dialog 157), which renames one entry of the code dictionary, and
// the kinds of the sort-key dialog (dialog 160).
#include <string>

// The caption and the name label of the dialog by the kind of entry (202 subject areas, 203 school
// duties, 204 meetings, 205 grades, 206 classes, 207 rooms, 208 teachers, 605 students), UTF-8;
// empty for another kind.
const char* CodeNameCaption(int kind);
const char* CodeNameLabel(int kind);

// Results of RegisterCodeName.
inline constexpr int CODE_NAME_STORED = 1;
inline constexpr int CODE_NAME_RETRY = 0;   // refused; the dialog stays open on the name
inline constexpr int CODE_NAME_CLOSE = -1;  // refused, and the tables are full: the dialog closes
// What the dialog's cells show of an entry: the first bytes of its name and of its abbreviation.
inline constexpr int kCodeNameShownBytes = 8;
inline constexpr int kCodeAbbreviationShownBytes = 3;
// Stores the name (cut to 10 bytes) and the abbreviation (3 bytes) into dictionary entry `entry`
// (0-based). A cell left as the dialog showed it keeps the whole field the entry holds (a longer
// name or abbreviation given elsewhere is not cut), and with both left so the entry and the
// dictionary's modified flag stay as they were. A name of blanks is refused with
// "名称の作成に失敗しました。"; then, when the dictionary or the kind's table is full,
// "これ以上は設定できません｡" follows and the dialog closes.
int RegisterCodeName(int kind, int entry, const std::string& name, const std::string& abbreviation);

// The key table of the sort-key dialog for a list kind (206 classes 3, 208 teachers 5, 209 lessons
// 6, 701 the supervisor search 7, 605 students 8); 0 for another kind, whose key list is empty.
int SortKeyTableKind(int listKind);
