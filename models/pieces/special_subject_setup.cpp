/*
 * Serves the list of special subjects, the member lessons of one of them and the dialog that
 * changes its values. A special subject is a head row followed by continuation rows, each naming a
 * lesson by its code; the functions that take a head check it with IsHeadRow or hand it to the
 * table functions. Display functions turn rows into text cells, and the changing ones check, ask
 * where something is to be deleted, and open a UserEdit only after that. The timetable mode
 * decides whether the week 2 difference is shown and stored.
 */
#include "models/pieces/special_subject_setup.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "data/host/app_message.h"
#include "data/host/display_layout.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/master/lessons.h"
#include "data/master/special_subjects.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/cell_contents.h"
#include "models/basic/cell_text.h"
#include "models/basic/master_list.h"
#include "models/basic/user_edit.h"

namespace {
constexpr int kMaxCount = 99;
constexpr char kGroupRefusalText[] =
    "この特別科目は選択群情報設定画面で登録されています。\n選択群情報設定画面で削除を行ってください。";
constexpr char kDeleteQuestion[] = "削除してもよろしいですか。";

bool StartsWith(const char* field, const char* prefix) {
    return std::strncmp(field, prefix, std::strlen(prefix)) == 0;
}
int Rows() { return std::min(g_store.g_specialSubjectCount, int(g_store.g_specialSubjects.size())); }
const SpecialSubjectRec& Row(int row) { return g_store.g_specialSubjects[std::size_t(row - 1)]; }
// The range test comes first, since Row indexes the table without a check. Continuation rows and
// rows with the JS prefix are not accepted as heads.
bool IsHeadRow(int row) {
    return row >= 1 && row <= Rows() && !StartsWith(Row(row).code, CONT_MARK_SPECIAL_SUBJECT) &&
           !StartsWith(Row(row).code, SPECIAL_SUBJECT_JS_PREFIX);
}
bool Variable() { return g_settings.g_timetableMode == TT_MODE_VARIABLE; }
bool Ask(const char* caption) {
    return ShowMessage(kDeleteQuestion, caption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}
std::string Number(const char* format, int value) { return FormatCellNumber(format, value); }

// The member's lesson head row (1-based), found by the code of its JCONT row; 0 when missing.
int MemberLesson(int row) { return std::max(FindLesson(Row(row).lessonCode), 0); }

std::string Fit(const char* text, int fieldBytes, int maxBytes) { return FitField(FieldHead(text, fieldBytes, maxBytes), maxBytes, maxBytes); }
}  // namespace

// The order and number of columns must match the cells built in SpecialSubjectListRows, including
// the extra one at the end in the variable mode.
std::vector<SpecialSubjectColumn> SpecialSubjectColumns() {
    std::vector<SpecialSubjectColumn> columns = {{"特別科目名", 80}, {"略号", 45},    {"科目数", 60}, {"クラス数", 60},
                                                 {"連続数", 60},     {"単位数", 60}, {"属性", 120}};
    if (Variable()) columns.push_back({"増減数", 60});
    return columns;
}

std::vector<SpecialSubjectListRow> SpecialSubjectListRows() {
    std::vector<SpecialSubjectListRow> rows;
    // Heads are numbered from 1 without gaps here; the first n without a head row ends the list.
    for (int n = 1;; ++n) {
        const int head = GetSpecialSubjectHeadIndex(n);
        if (head <= 0) break;
        const SpecialSubjectRec& s = Row(head);
        SpecialSubjectListRow row;
        row.head = head;
        row.cells = {FieldHead(s.name, int(sizeof s.name), 8), FieldHead(s.abbreviation, int(sizeof s.abbreviation), 5),
                     Number("%6d", s.rowCount),  Number("%6d", s.classCount),
                     Number("%6d", s.blockLength), Number("%6d", s.hours),
                     PreferenceText(s.preference)};
        if (Variable()) row.cells.push_back(Number("%6d", s.week2Change));
        rows.push_back(std::move(row));
    }
    return rows;
}

void SortSpecialSubjectList(int column, int order) {
    UserEdit edit;
    // The extra column of the variable mode has index 7 and so falls outside the range: clicking
    // it sorts nothing.
    if (column >= 0 && column <= 6) (void)SortSpecialSubjects(column, order);
    g_store.g_specialSubjectsDirty = 1;
}

// A head that belongs to an elective group is refused before the question is asked. The pieces are
// deleted before the special subject, while its code still has a row in the table.
int DeleteSpecialSubjectWithPieces(int head) {
    if (!IsHeadRow(head)) return 0;
    if (IsGroupSpecialSubject(head)) {
        ShowMessage(kGroupRefusalText, kSpecialSubjectsTitle, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return 0;
    }
    if (!Ask(kSpecialSubjectsTitle)) return 0;
    UserEdit edit;
    char code[CODE_LEN];
    // A copy is passed on, so the code does not depend on the table row while the pieces are being
    // deleted.
    std::memcpy(code, Row(head).code, CODE_LEN);
    DeletePiecesOfCode(code);
    return DeleteSpecialSubject(head) > 0 ? 1 : 0;
}

std::string SpecialSubjectMemberHeader() { return "科目名@略&号@先  生@教  室@ｸﾗｽ&数@連&続@単&位@"; }

std::vector<int> SpecialSubjectMemberWidths() { return {std::clamp(g_settings.g_subjectNameLen, 8, 20), 3, 8, 8, 3, 3, 3}; }

std::vector<SpecialSubjectMember> SpecialSubjectMembers(int head) {
    std::vector<SpecialSubjectMember> members;
    if (!IsHeadRow(head)) return members;
    // The row count in the head gives the reach: head 10 with 3 members covers rows 11 to 13. The
    // size of the table caps it, and a row without the continuation mark ends the walk early.
    const int last = std::min(head + Row(head).rowCount, Rows());
    DisplayLayoutRec layout{};
    layout.gout = 1;
    layout.gour = 1;
    for (int row = head + 1; row <= last; ++row) {
        if (!StartsWith(Row(row).code, CONT_MARK_SPECIAL_SUBJECT)) break;
        const int lesson = MemberLesson(row);
        // Skipping a member makes list positions and table rows drift apart: if row 12 of rows 11
        // to 13 has no lesson, position 1 is row 13. That is why each member carries its own row
        // number.
        if (lesson <= 0) continue;
        const LessonRec& l = g_store.g_lessons[std::size_t(lesson - 1)];
        std::array<char, 6> abbreviation{};
        std::array<char, 20> name{};
        LookupCodeName(l.subjectCode, name);
        LookupCodeAbbrev(l.subjectCode, abbreviation);
        char teacher[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
        // Both buffers start out blank, so bytes the formatter leaves alone show as spaces.
        std::memset(teacher, ' ', sizeof teacher);
        std::memset(room, ' ', sizeof room);
        FormatLessonCellTexts(lesson, layout, teacher, room);
        SpecialSubjectMember m;
        m.row = row;
        m.cells = {FieldHead(name.data(), 20, std::clamp(g_settings.g_subjectNameLen, 8, 20)), FieldHead(abbreviation.data(), 5, 5),
                   Fit(teacher, CELL_TEXT_BYTES, 8), Fit(room, CELL_TEXT_BYTES, 8),
                   Number("%2d ", l.classCount), Number("%2d ", l.blockLength), Number("%2d ", l.hours)};
        members.push_back(std::move(m));
    }
    return members;
}

std::vector<std::pair<std::string, std::string>> SpecialSubjectSummary(int head) {
    std::vector<std::pair<std::string, std::string>> summary;
    if (!IsHeadRow(head)) return summary;
    const SpecialSubjectRec& s = Row(head);
    summary = {{"特別科目名", FieldHead(s.name, int(sizeof s.name), 8)},
               {"科目数", Number("%4d", s.rowCount)},
               {"ｸﾗｽ数", Number("%4d", s.classCount)},
               {"連続数", Number("%4d", s.blockLength)},
               {"単位数", Number("%4d", s.hours)}};
    if (Variable()) summary.emplace_back("増減数", Number("%3d", s.week2Change));
    summary.emplace_back("属性", PreferenceText(s.preference));
    return summary;
}

bool IsGroupHead(int head) { return IsGroupSpecialSubject(head) == 1; }

bool SpecialSubjectHasRoom() {
    // The limit is the capacity from the settings, not the current size of the table. The message
    // is shown here, so a caller only has to stop.
    if (g_store.g_specialSubjectCount < g_settings.g_specialSubjectCapacity) return true;
    ShowAppMessage(kMsgTableFull);
    return false;
}

// Changes no member itself; it only sets the flags, so it belongs after the rows have been added.
void MarkSpecialSubjectMembersChanged() {
    UserEdit edit;
    g_flags.g_tableStructureChanged = 1;
    g_store.g_specialSubjectsDirty = 1;
}

// Builds the member list again to turn the displayed position into a table row, so the position
// must come from a list built from the same table contents. Group heads and positions outside the
// list return 0 without a message.
int RemoveSpecialSubjectMember(int head, int displayRow) {
    const std::vector<SpecialSubjectMember> members = SpecialSubjectMembers(head);
    if (displayRow < 0 || displayRow >= int(members.size()) || IsGroupHead(head)) return 0;
    if (!Ask(kSpecialSubjectDetailTitle)) return 0;
    UserEdit edit;
    // DeleteSpecialSubjectRow reports success as 0, which is turned into 1 here.
    return DeleteSpecialSubjectRow(head, members[std::size_t(displayRow)].row) == 0 ? 1 : 0;
}

// A row that is no head gives the default values, with empty texts and zeros.
SpecialSubjectValues SpecialSubjectValuesOf(int head) {
    SpecialSubjectValues v;
    if (!IsHeadRow(head)) return v;
    const SpecialSubjectRec& s = Row(head);
    v.name = FieldHead(s.name, int(sizeof s.name), 8);
    v.abbreviation = FieldHead(s.abbreviation, int(sizeof s.abbreviation), 5);
    v.classCount = s.classCount;
    v.blockLength = s.blockLength;
    v.units = s.hours;
    v.week2Change = s.week2Change;
    v.preference = s.preference;
    return v;
}

int StoreSpecialSubjectValues(int head, const SpecialSubjectValues& values) {
    if (!IsHeadRow(head)) return 0;
    auto refuse = [](const char* text, int field) {
        ShowMessage(text, "特別科目情報設定", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        // The offset of 1 keeps every refusal below 0, apart from the 0 for a missing head: class
        // count gives -3, block length -4 and units -5.
        return -1 - field;
    };
    if (values.classCount < 1 || values.classCount > kMaxCount) return refuse("クラス数の入力が不正です。", SS_FIELD_CLASS_COUNT);
    if (values.blockLength < 1 || values.blockLength > kMaxCount) return refuse("連続数の入力が不正です。", SS_FIELD_BLOCK);
    if (values.units < 1 || values.units > kMaxCount) return refuse("単位数の入力が不正です。", SS_FIELD_UNITS);
    // The block length is known to be at least 1 by now, so the remainder is defined. Blocks of 2
    // accept 6 units and refuse 5.
    if (values.units % values.blockLength != 0)
        return refuse("単位数の入力が不正です。\n連続数の整数倍を入力して下さい。", SS_FIELD_UNITS);
    // Works on a copy, so fields the dialog does not offer keep their values and the table stays
    // untouched until the comparison below is done.
    SpecialSubjectRec s = Row(head);
    std::memset(s.name, ' ', sizeof s.name);
    // Text is fitted to the full field size, because the memcpy that follows reads that many bytes
    // whatever the length typed.
    const std::string name = FitField(values.name, int(sizeof s.name), int(sizeof s.name));
    std::memcpy(s.name, name.data(), sizeof s.name);
    std::memset(s.abbreviation, ' ', sizeof s.abbreviation);
    const std::string abbreviation = FitField(values.abbreviation, int(sizeof s.abbreviation), int(sizeof s.abbreviation));
    std::memcpy(s.abbreviation, abbreviation.data(), sizeof s.abbreviation);
    s.classCount = values.classCount;
    s.blockLength = values.blockLength;
    s.hours = values.units;
    // Keeps the units of week 2 between 0 and 99: with 5 units the difference may run from -5 to
    // 94, so 97 becomes 94. It needs the checked units, as the lower bound must not exceed the
    // upper. In other modes the stored difference stays.
    if (Variable()) s.week2Change = std::clamp(values.week2Change, -values.units, kMaxCount - values.units);
    s.preference = values.preference;
    // 登録 of the values the record already holds changes nothing (and writes nothing).
    const SpecialSubjectRec& held = Row(head);
    // Compared field by field after fitting and clamping, so input that ends up as the stored
    // values counts as unchanged and still returns 1.
    if (std::memcmp(held.name, s.name, sizeof s.name) == 0 &&
        std::memcmp(held.abbreviation, s.abbreviation, sizeof s.abbreviation) == 0 && held.classCount == s.classCount &&
        held.blockLength == s.blockLength && held.hours == s.hours && held.week2Change == s.week2Change &&
        held.preference == s.preference)
        return 1;
    UserEdit edit;
    return SetSpecialSubject(head, s) == 0 ? 1 : 0;
}
