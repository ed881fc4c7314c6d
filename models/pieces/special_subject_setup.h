#pragma once
// The special subjects (特別科目設定 301) and the detail of one of them (特別科目設定（詳細） 306): the
// rows of the list, its sort and the deletion of a special subject with its pieces; the member
// lessons of one special subject (each listed row mapped to its own JCONT row), adding and removing
// members; and the values that the change dialog (特別科目修正) stores.
#include <string>
#include <vector>

inline constexpr char kSpecialSubjectsTitle[] = "特別科目設定";
inline constexpr char kSpecialSubjectDetailTitle[] = "特別科目設定（詳細）";

struct SpecialSubjectListRow {
    int head = 0;  // 1-based head row
    std::vector<std::string> cells;  // Shift-JIS
};
// The list's columns (UTF-8 headings, widths in pixels); 増減数 only in the variable mode.
struct SpecialSubjectColumn {
    const char* heading;
    int width;
};
std::vector<SpecialSubjectColumn> SpecialSubjectColumns();
// One row per head ("JCONT" and "JS" rows skipped, "JX" heads listed), in table order.
std::vector<SpecialSubjectListRow> SpecialSubjectListRows();
// The column sort (a column without a key changes no row); the table is marked as edited.
void SortSpecialSubjectList(int column, int order);
// 削除 of a special subject by its head row: a "JX" head is refused with its message; otherwise
// after the question every piece made from it is deleted, then the special subject with its
// rows. 1 deleted, 0 refused, not confirmed or no head.
[[nodiscard]] int DeleteSpecialSubjectWithPieces(int head);

// ---- One special subject ----

struct SpecialSubjectMember {
    int row = 0;  // 1-based JCONT row of the member
    std::vector<std::string> cells;  // 科目名, 略号, 先生, 教室, ｸﾗｽ数, 連続, 単位 (Shift-JIS)
};
std::string SpecialSubjectMemberHeader();  // UTF-8
std::vector<int> SpecialSubjectMemberWidths();
// The members of the head whose lesson is found; a member whose lesson is missing is not listed.
std::vector<SpecialSubjectMember> SpecialSubjectMembers(int head);
// The summary band: captions (UTF-8) and values (Shift-JIS); 増減数 in the variable mode only.
std::vector<std::pair<std::string, std::string>> SpecialSubjectSummary(int head);
// True for a special subject generated from an elective group ("JX").
bool IsGroupHead(int head);
// 新規's test: false with "これ以上は設定できません。" when the special-subject table is full.
bool SpecialSubjectHasRoom();
// After the picker added members: the structure changed and the table is marked as edited.
void MarkSpecialSubjectMembersChanged();
// 削除 of the listed member `displayRow` (0-based) after the question: its own JCONT row goes and
// the head's member count drops; the pieces stay. 1 removed, 0 otherwise.
[[nodiscard]] int RemoveSpecialSubjectMember(int head, int displayRow);

// ---- The change dialog ----

struct SpecialSubjectValues {
    std::string name;          // Shift-JIS
    std::string abbreviation;  // Shift-JIS
    int classCount = 0;
    int blockLength = 0;
    int units = 0;
    int week2Change = 0;
    int preference = 0;
};
// The dialog's fields.
enum SpecialSubjectField : int {
    SS_FIELD_NAME = 0,
    SS_FIELD_ABBREVIATION = 1,
    SS_FIELD_CLASS_COUNT = 2,
    SS_FIELD_BLOCK = 3,
    SS_FIELD_UNITS = 4,
    SS_FIELD_WEEK2 = 5,
};
SpecialSubjectValues SpecialSubjectValuesOf(int head);
// 登録: checks the numbers in order (a message with the error icon, and -1 - the field to go to),
// corrects the week-2 difference in the variable mode, stores the record (name and abbreviation
// blank-filled) and marks the table as edited; values the record already holds leave it unmarked.
// 1 stored.
int StoreSpecialSubjectValues(int head, const SpecialSubjectValues& values);
