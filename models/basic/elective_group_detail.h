#pragma once
// The elective-group screens of a senior high school: the detail screen (選択群詳細設定) that shows
// the members of one group against the group's unit slots, its settings dialog (選択情報群設定),
// the print of the group list and the subject selection view (選択一覧) with its student list.
// Groups are 0-based ordinals (g_selElectiveGroup), members 1-based.
#include <string>
#include <vector>

inline constexpr int kElectiveGroupListScreen = 606;
inline constexpr int kElectiveGroupDetailScreen = 808;
inline constexpr int kSubjectSelectionScreen = 809;

// Colour types of a member's slot cells.
enum ElectiveCellColour { kElectivePlain = 0, kElectiveSlotsUnset = 1, kElectiveCollision = 2 };

// 2 when a student's choice of the member's lesson collides with another choice in a group, else
// 1 when the member's marked slots (among the group's unit count) differ from the lesson's units,
// else 0. -1 when the group or member does not exist.
int ElectiveMemberColour(int group, int member);
// A click on a member's slot (0-based) flips its bit; false when the group, member or slot does
// not exist.
bool ToggleElectiveMemberSlot(int group, int member, int slot);
// A click on the boundary after a slot flips the group's join mark of that slot.
bool ToggleElectiveJoinMark(int group, int slot);

// The settings dialog's 登録 for an existing group: name, units text (1 to 32) and the marked
// classes (0-based rows of g_classes). Refused with the dialog's messages (the dialog stays
// open): 119 empty name or units, 222 units not a number in 1 to 32, 221 no class. The table's
// capacity concerns new groups only: editing a group of a full table is allowed. 0 stored, else
// the message number shown.
int RegisterElectiveGroupSettings(int group, const std::string& name, const std::string& unitsText,
                                  const std::vector<int>& markedClasses);

// The detail screen's 削除: the member (0-based) of the group goes; false when there is none.
bool RemoveElectiveGroupMember(int group, int member);
// The list's 削除: the group with its member rows and its class entries (students keep their
// choices of its lessons); false when there is no such group.
bool DeleteElectiveGroupWithClasses(int group);
// The list's column click: the groups ordered by name (0), member count (1) or unit count (2),
// ascending (order 0) or descending (1).
void SortElectiveGroupList(int key, int order);

// The group list print: every group starts a page of its own and takes the pages its members need
// at linesPerPage; the 0-based group of each page (as many entries as pages).
std::vector<int> ElectiveGroupListPages(int linesPerPage);

// The subject selection view: the pair count of two lessons (codes), over the students: for each
// student the choices naming a times the choices naming b.
int LessonPairCount(const char* lessonA, const char* lessonB);
// The lesson code of a member (10 bytes); empty when it does not exist.
std::string ElectiveMemberLesson(int group, int member);
// The matrix of the view: cell (r, c) for r < c the pair count of members r + 1 and c + 1, -1 on
// and below the diagonal.
std::vector<std::vector<int>> SubjectSelectionCounts(int group);
// The students (0-based head rows, in table order) who chose both lessons: the rows of the
// selected-students dialog.
std::vector<int> StudentsChoosingBoth(const char* lessonA, const char* lessonB);
