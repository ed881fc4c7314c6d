#pragma once
// The subject names screen (科目名称, 101): the rows of its list, the sort by a column and the
// deletion of a subject name with its lessons. Its cell edits and new rows are those of code 101 in
// models/basic/cell_edit.h, its name files models/basic/name_file.h.
#include <vector>

#include "models/basic/master_list.h"

inline constexpr char kSubjectNamesTitle[] = "科目名称";

// Every subject name with an L code other than the placeholder, in table order, at most 1000:
// name (20 bytes), abbreviation (5 bytes), teacher count ("%4d"). The record is the 0-based row of
// the subject-name table.
std::vector<MasterListRow> FillSubjectNameList();
// The columns: "科目名" 120, "略号" 45, "先生数" 60.
std::vector<MasterListColumn> SubjectNameColumns();
// Sorts by a column (0 name, 1 abbreviation, 2 teacher count) in an order and marks the table
// modified, so that the order is saved. 0, -1 for another column.
int SortSubjectNameList(int column, int order);
// Deletes the subject name after the period test, the refusal of the placeholder and the question,
// with every lesson of it; the code is recorded for the periods. 1 deleted, 0 not.
[[nodiscard]] int DeleteSubjectNameRecord(int record);
