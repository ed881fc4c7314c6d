#pragma once
// The print targets (印刷対象) without a window: the entities a timetable print covers, as one
// list with a row per class, teacher, room or student and beside it a list of groups (grades,
// subject areas, classes) that a double-click adds to the selection. Every click writes the
// selection array at once; there is no cancel.
#include <string>
#include <vector>

// Entity kinds of the dialog.
enum PrintTargetKind : int { TARGET_CLASSES = 0, TARGET_TEACHERS = 1, TARGET_ROOMS = 2, TARGET_STUDENTS = 10 };
// The kind of a sheet kind (SHEET_CLASSES ...).
int PrintTargetEntityKind(int sheetKind);

class CPrintTargetModel {
public:
    // The kind and the selection array edited (one entry per entity; a student's by its place
    // among the rows that are not continuation rows).
    void Open(int kind, std::vector<int>& selection, bool groupClickOff);
    // The window's caption and the main list's header ("クラス一覧" ...); the group list's header
    // ("学年", "教科", "クラス"; "" for rooms, whose group list is hidden).
    std::string Caption() const;
    std::string GroupHeader() const;
    // Rows (Shift-JIS names).
    const std::vector<std::string>& Rows() const { return rows_; }
    const std::vector<std::string>& Groups() const { return groups_; }
    bool Selected(int row) const;
    int SelectedGroup() const { return group_; }

    // A click in the main list: the selection becomes what the list shows selected.
    void SetSelectedRows(const std::vector<bool>& selected);
    void SelectAll(bool on);
    void ClickGroup(int group);
    // A double-click on a group adds its members (nothing with the group click off).
    void DoubleClickGroup(int group);

private:
    int kind_ = TARGET_CLASSES;
    std::vector<int>* selection_ = nullptr;
    bool groupClickOff_ = true;
    std::vector<std::string> rows_;
    std::vector<std::string> groups_;
    std::vector<std::string> groupCodes_;
    std::vector<std::string> memberGroups_;  // the group code of each row
    int group_ = 0;
};
