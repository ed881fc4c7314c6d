/*
 * Fills list tables with rows taken from g_store and g_periods. A table's fields, such as listKind
 * or the teacher and subject codes, have to be set first; Setup then gives the columns, the row
 * count and the layout, and DrawRows writes the cells. Where the count is known beforehand,
 * counting and drawing pick rows by the same tests, so that the scroll range fits what is drawn;
 * the unit and class-hours tables learn it only while drawing. Lessons, special subjects, pieces
 * and teachers are numbered from 1, table rows and columns from 0.
 */
#include "ui/list_painters.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "data/host/display_layout.h"
#include "data/master/code_dict.h"
#include "data/master/lessons.h"
#include "data/master/special_subjects.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/cell_contents.h"
#include "models/plan/teaching_units.h"
#include "ui/frame_fonts.h"

namespace {
// Lists of names stop here.
constexpr int kNameListMaxRows = 999;

// ---- Headers (Shift-JIS) ----

// Ｎｏ@単元名@略&号@時&間@累計&時数@表示色@
constexpr char kUnitHeader[] =
    "\x82m\x82\x8F@\x92P\x8C\xB3\x96\xBC@\x97\xAA&\x8D\x86@\x8E\x9E&\x8A\xD4@\x97\xDD\x8Cv&\x8E\x9E\x90\x94@"
    "\x95\x5C\x8E\xA6\x90\x46@";
// クラス@予定&時間数@実績&時間数@予定&累計@実績&累計@差異@
constexpr char kClassHoursHeader[] =
    "\x83N\x83\x89\x83X@\x97\x5C\x92\xE8&\x8E\x9E\x8A\xD4\x90\x94@\x8E\xC0\x90\xD1&\x8E\x9E\x8A\xD4\x90\x94@"
    "\x97\x5C\x92\xE8&\x97\xDD\x8Cv@\x8E\xC0\x90\xD1&\x97\xDD\x8Cv@\x8D\xB7\x88\xD9@";
// No.@名  称@略号@先生数@単位数@
constexpr char kSubjectNameHeader[] = "No.@\x96\xBC  \x8F\xCC@\x97\xAA\x8D\x86@\x90\xE6\x90\xB6\x90\x94@\x92P\x88\xCA\x90\x94@";
// No.@教科名@略号@
constexpr char kSubjectAreaHeader[] = "No.@\x8B\xB3\x89\xC8\x96\xBC@\x97\xAA\x8D\x86@";
// No.@名  称@略号@
constexpr char kFixedNameHeader[] = "No.@\x96\xBC  \x8F\xCC@\x97\xAA\x8D\x86@";
// 科目名@先  生@教  室@ｸﾗｽ&数@連&続@単位@
constexpr char kLessonHeader[] =
    "\x89\xC8\x96\xDA\x96\xBC@\x90\xE6  \x90\xB6@\x8B\xB3  \x8E\xBA@\xB8\xD7\xBD&\x90\x94@\x98\x41&\x91\xB1@\x92P\x88\xCA@";
// ｿｰﾄ項目@
constexpr char kSortKeyHeader[] = "\xBF\xB0\xC4\x8D\x80\x96\xDA@";
// 科目属性@, 学  年@, 教  科@, クラス@
constexpr char kAttributeHeader[] = "\x89\xC8\x96\xDA\x91\xAE\x90\xAB@";
constexpr char kGradeHeader[] = "\x8Aw  \x94N@";
constexpr char kSubjectAreaChoiceHeader[] = "\x8B\xB3  \x89\xC8@";
constexpr char kClassHeader[] = "\x83N\x83\x89\x83X@";
// The first choice of the subject attributes: " なし           ".
constexpr char kNoAttribute[] = " \x82\xC8\x82\xB5           ";

// ---- Sort keys ----

constexpr const char* kSortKeys3[] = {
    " \x83N\x83\x89\x83X\x96\xBC  ",  //  クラス名
    " \x8Aw  \x94N    ",              //  学  年
};
constexpr const char* kSortKeys5[] = {
    " \x90\xE6\x90\xB6\x96\xBC    ",        //  先生名
    " \x8B\xB3\x89\xC8\x96\xBC    ",        //  教科名
    " \x92S\x94\x43\xB8\xD7\xBD\x96\xBC ",  //  担任ｸﾗｽ名
    " \x89\xEF\x8B\x63\x96\xBC\x82P  ",     //  会議名１
    " \x89\xEF\x8B\x63\x96\xBC\x82Q  ",     //  会議名２
    " \x89\xEF\x8B\x63\x96\xBC\x82R  ",     //  会議名３
    " \x89\xEF\x8B\x63\x96\xBC\x82S  ",     //  会議名４
    " \x89\xEF\x8B\x63\x96\xBC\x82T  ",     //  会議名５
};
constexpr const char* kSortKeys6[] = {
    "  \x89\xC8\x96\xDA\x96\xBC   ",  //   科目名
    "  \x8B\xB3\x89\xC8\x96\xBC   ",  //   教科名
    "  \x90\xE6\x90\xB6\x96\xBC   ",  //   先生名
    "  \x8B\xB3\x8E\xBA\x96\xBC   ",  //   教室名
};
constexpr const char* kSortKeys7[] = {
    "  \x90\xE6\x90\xB6\x96\xBC   ",    //   先生名
    "  \x8B\xB3\x89\xC8\x96\xBC   ",    //   教科名
    " \x83N\x83\x89\x83X\x96\xBC  ",    //  クラス名
    "  \x8E\xC0\x81@\x90\xD1\x81@ ",  //   実　績
};
constexpr const char* kSortKeys8[] = {
    " \x90\xB6\x93k\x96\xBC    ",  //  生徒名
    " \x90\xAB\x95\xCA      ",      //  性別
    " \x83N\x83\x89\x83X\x96\xBC  ",  //  クラス名
};

// names points to one of the static arrays above and count is its length, written out by hand in
// SortKeysOfKind, so a key added to an array needs its count raised too. A kind without keys gives
// a null pointer with count 0, so the drawing loop does not touch it.
struct SortKeyList {
    const char* const* names;
    int count;
};
SortKeyList SortKeysOfKind(int kind) {
    switch (kind) {
        case 3: return {kSortKeys3, 2};
        case 5: return {kSortKeys5, 8};
        case 6: return {kSortKeys6, 4};
        case 7: return {kSortKeys7, 4};
        case 8: return {kSortKeys8, 3};
        default: return {nullptr, 0};
    }
}

// ---- Texts ----

// The first n bytes of a name, a character cut at the end becoming a blank.
std::string Cut(const std::string& name, int n) {
    // The padding comes first because CopySjisText is asked for n bytes and a shorter name does
    // not have them. The result is n bytes long in either case: Cut("AB", 4) gives "AB" and two
    // blanks.
    std::string padded = name;
    if (int(padded.size()) < n) padded.resize(std::size_t(n), ' ');
    std::string out(std::size_t(n), ' ');
    CopySjisText(out.data(), padded.data(), n);
    return out;
}

// Codes are fixed fields compared over CODE_LEN bytes rather than up to a terminator, so both
// arguments must have that many bytes; the prefix of StartsWith, by contrast, is a terminated
// string.
bool SameCode(const char* a, const char* b) { return std::memcmp(a, b, CODE_LEN) == 0; }
bool StartsWith(const char* code, const char* prefix) { return std::memcmp(code, prefix, std::strlen(prefix)) == 0; }
bool IsLessonCont(const LessonRec& r) { return StartsWith(r.code, CONT_MARK_LESSON); }

// Row numbers start at 1, so row r is element r - 1; r has to lie between 1 and the matching count
// below.
const LessonRec& LessonRow(int r) { return g_store.g_lessons[std::size_t(r - 1)]; }
const SpecialSubjectRec& SpecialRow(int r) { return g_store.g_specialSubjects[std::size_t(r - 1)]; }
// The stored count and the vector's size are separate, and the smaller one is taken so that a loop
// up to it stays inside the vector.
int LessonCount() { return std::min(g_store.g_lessonCount, int(g_store.g_lessons.size())); }
int SpecialCount() { return std::min(g_store.g_specialSubjectCount, int(g_store.g_specialSubjects.size())); }
int DictCount() { return std::min(g_store.g_codeDictCount, int(g_store.g_codeDict.size())); }

// The rows of the lesson whose head is row `head`: the head and the LCONT rows after it.
int LessonBlockEnd(int head) {
    // The result is one past the last row: a head in row 5 with continuation rows 6 and 7 gives 8,
    // and one without any gives 6.
    int end = head + 1;
    while (end <= LessonCount() && IsLessonCont(LessonRow(end))) ++end;
    return end;
}

bool LessonHasTeacherIndex(int head, int teacher) {
    for (int r = head; r < LessonBlockEnd(head); ++r)
        if (LessonRow(r).teacherIndex == teacher) return true;
    return false;
}

bool LessonHasTeacherCode(int head, const char* teacherCode) {
    for (int r = head; r < LessonBlockEnd(head); ++r)
        if (SameCode(LessonRow(r).teacherCode, teacherCode)) return true;
    return false;
}

// The member rows of special-subject row i: the JCONT rows directly after it.
int SpecialMemberCount(int i) { return std::max(CountSpecialSubjectRows(i), 0); }

bool SpecialSubjectHasTeacherIndex(int i, int teacher) {
    // A negative count from CountSpecialSubjectRows has become 0, so a row without members ends
    // the loop at once. A member whose lesson cannot be found is passed over.
    for (int m = i + 1; m <= i + SpecialMemberCount(i); ++m) {
        const int lesson = FindLesson(SpecialRow(m).lessonCode);
        if (lesson > 0 && LessonHasTeacherIndex(lesson, teacher)) return true;
    }
    return false;
}

// Does teacher t teach subject s through the piece's lesson or special subject?
bool PieceCodeHasSubject(const char* pieceCode, int t, const char* s) {
    // A lesson has one subject, and ClassTeacherHasSubject has already matched the teacher, so t
    // is not looked at in this branch.
    if (pieceCode[0] == CODE_KIND_SUBJECT) {
        const int lesson = FindLesson(pieceCode);
        return lesson > 0 && SameCode(LessonRow(lesson).subjectCode, s);
    }
    if (t < 1 || t > std::min(g_store.g_teacherCount, int(g_store.g_teachers.size()))) return false;
    // A special subject joins several lessons, perhaps with different teachers, so subject and
    // teacher must meet in the same member lesson. The teacher's number is turned into a code
    // because the lesson rows are matched by code here.
    const char* teacherCode = g_store.g_teachers[std::size_t(t - 1)].code;
    for (int i = 1; i <= SpecialCount(); ++i) {
        if (!SameCode(SpecialRow(i).code, pieceCode)) continue;
        for (int m = i + 1; m <= i + SpecialMemberCount(i); ++m) {
            const int lesson = FindLesson(SpecialRow(m).lessonCode);
            if (lesson > 0 && SameCode(LessonRow(lesson).subjectCode, s) && LessonHasTeacherCode(lesson, teacherCode))
                return true;
        }
    }
    return false;
}

// The units column of the lesson lists: the units and, in the variable mode, the second week's.
std::string UnitsText(int hours, int week2Change) {
    // Both forms are six characters wide for numbers of up to two digits, which fills the column
    // of width 6: 4 units with a change of 1 give " 4( 5)" in the variable mode and " 4" with four
    // blanks otherwise.
    return FormatNumber("%2d", hours) +
           (g_settings.g_timetableMode == TT_MODE_VARIABLE ? FormatNumber("(%2d)", hours + week2Change) : std::string(4, ' '));
}

void SetColumns(CListTable& table, const char* header, std::initializer_list<int> widths) {
    // Property 3 is the number of columns and property 4 the width of one column. The header has
    // one heading ended by @ for each column, so the list of widths has to be as long as the
    // header has headings.
    table.SetProp(3, int(widths.size()), 0);
    int i = 0;
    for (int w : widths) table.SetProp(4, w, i++);
    table.SetHeader(header);
}
}  // namespace

int ClassTeacherHasSubject(int c, int t, const char* s) {
    const int pieces = std::min(g_store.g_pieceCount, int(g_store.g_pieces.size()));
    // A piece is a head row and the continuation rows after it, which can name further classes.
    // piece and pieceCode stay those of the head while the class is compared on each row, so a
    // class named only on a continuation row still finds the piece's teachers and lesson. Until
    // the first head is met, piece is 0 and rows are ignored.
    int piece = 0;
    const char* pieceCode = nullptr;
    for (int r = 1; r <= pieces; ++r) {
        const PieceRec& row = g_store.g_pieces[std::size_t(r - 1)];
        if (!IsPieceContRow(row)) {
            piece = r;
            pieceCode = row.lessonCode;
        }
        if (piece == 0 || row.classIndex != c) continue;
        int teacher = 0;
        for (int n = 1; GetPieceTeacher(n, piece, teacher) >= 0; ++n)
            if (teacher == t && PieceCodeHasSubject(pieceCode, t, s)) return 1;
    }
    return 0;
}

// ---- CUnitListTable ----

void CUnitListTable::Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    SetColumns(*this, kUnitHeader, {4, 40, 4, 4, 5, 6});
    // Property 5 is the row count. It is 0 until DrawRows has collected the units and sets it.
    SetProp(5, 0);
    Layout(dc, rect, bar);
}

void CUnitListTable::DrawRows(IDrawContext& dc) {
    // The rows are those the unit operations number: every unit of the teacher and subject, in
    // list order, even where a list read from a file keeps them apart.
    const std::vector<int> units = UnitRowsOfPair(teacherCode, subjectCode);
    // total is a running sum, so rows out of view have to be visited too: units of 3, 2 and 4
    // hours show 3, 5 and 9.
    int total = 0;
    for (int k = 0; k < int(units.size()); ++k) {
        const TeachingUnitRec& u = g_periods.g_teachingUnits[std::size_t(units[std::size_t(k)])];
        total += u.plannedHours;
        DrawCell(dc, 0, k, std::to_string(k + 1) + "      ");
        DrawCell(dc, 1, k, std::string(" ").append(std::string(u.unitName, sizeof u.unitName)));
        DrawCell(dc, 2, k, std::string(" ").append(std::string(u.unitAbbrev, sizeof u.unitAbbrev)));
        DrawCell(dc, 3, k, std::string(" ").append(std::to_string(u.plannedHours)));
        DrawCell(dc, 4, k, std::string(" ").append(std::to_string(total)));
        // The swatch is filled straight on the context, so this test is what keeps it off the rows
        // out of view. The white fill leaves a border of 5 pixels at the sides and 2 above and
        // below the unit's colour.
        if (IsRowVisible(k) && columnCount > 0) {
            // The swatch always takes the last column.
            const DrawRect cell = CellFillRect(columnCount - 1, k);
            dc.FillSolidRect(cell, RGB(255, 255, 255));
            dc.FillSolidRect({cell.left + 5, cell.top + 2, cell.right - 5, cell.bottom - 2},
                             RGB(u.colorRed, u.colorGreen, u.colorBlue));
        }
    }
    SetProp(5, int(units.size()));
    ClearEmptyRows(dc);
}

// ---- CClassHoursTable ----

void CClassHoursTable::Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    SetColumns(*this, kClassHoursHeader, {10, 8, 8, 6, 6, 6});
    SetProp(5, 0);
    Layout(dc, rect, bar);
}

void CClassHoursTable::DrawRows(IDrawContext& dc) {
    // The records of the teacher and subject, wherever the list keeps them, picked once for all rows.
    std::vector<const ActualHoursRec*> ours;
    for (const ActualHoursRec& a : g_periods.g_actualHoursList)
        if (SameCode(a.teacherCode, teacherCode) && SameCode(a.subjectCode, subjectCode)) ours.push_back(&a);
    // The day numbers of the range, from the MMDD of its two YYMMDD dates; 0 for a month that is none.
    const int firstDay = SchoolYearDayOfDate(ParseIntN(dateRange + 2, 2), ParseIntN(dateRange + 4, 2));
    const int lastDay = SchoolYearDayOfDate(ParseIntN(dateRange + 8, 2), ParseIntN(dateRange + 10, 2));

    const int classes = std::min(g_store.g_classCount, int(g_store.g_classes.size()));
    // r counts only the classes the teacher takes in this subject, so it falls behind c as soon as
    // a class is passed over; selectedRow is compared with r.
    int r = 0;
    for (int c = 1; c <= classes; ++c) {
        if (ClassTeacherHasSubject(c, teacherNumber, subjectCode) != 1) continue;
        const std::string name = CodeNameText(g_store.g_classes[std::size_t(c - 1)].code);
        // Drawing also records which class is selected. A selectedRow past the last class leaves
        // both fields as they were.
        if (r == selectedRow) {
            std::memcpy(selectedClass10, name.data(), sizeof selectedClass10);
            CopySjisText(selectedClass8, name.data(), int(sizeof selectedClass8));
        }

        // The week's figure takes one week, the total every week up to it: with weekIndex 3 and 4,
        // 3, 5 and 2 hours in weeks 1 to 4, weekHours is 5 and actualTotal 12.
        int weekHours = 0, actualTotal = 0;
        for (const ActualHoursRec* a : ours) {
            if (std::memcmp(a->className, name.data(), CODE_LEN) != 0) continue;
            if (a->weekNumber == weekIndex) weekHours += a->hours;
            if (a->weekNumber <= weekIndex) actualTotal += a->hours;
        }

        int planned = 0, plannedTotal = 0;
        // Without a plan the planned figures stay 0, and the difference column then shows all the
        // actual hours.
        if (planFlag != -1 && dayHourCounts && lastDay > 0) {
            int k = -1;
            for (int n = 0; n < std::min(classNameCount, kClassHoursMaxClasses); ++n)
                if (std::memcmp(classNames[std::size_t(n)].data(), name.data(), CODE_LEN) == 0) {
                    k = n;
                    break;
                }
            // A range that starts on no valid day gives no planned hours for the week, but the
            // total still runs from day 1 of the school year to lastDay.
            if (firstDay > 0) planned = SumDayRange(*dayHourCounts, k, firstDay, lastDay);
            plannedTotal = SumDayRange(*dayHourCounts, k, 1, lastDay);
        }

        DrawCell(dc, 0, r, name);
        DrawCell(dc, 1, r, std::to_string(planned));
        DrawCell(dc, 2, r, std::to_string(weekHours));
        DrawCell(dc, 3, r, std::to_string(plannedTotal));
        DrawCell(dc, 4, r, std::to_string(actualTotal));
        // Negative when the class is behind its plan: 12 hours held against 14 planned show -2.
        DrawCell(dc, 5, r, std::to_string(actualTotal - plannedTotal));
        ++r;
    }
    SetProp(5, r);
    ClearEmptyRows(dc);
}

// ---- CNameListTable ----

int CNameListTable::CountRows() const {
    int n = 0;
    switch (listKind) {
        case NAME_LIST_SUBJECT_NAMES:
            // The placeholder kept last is never shown.
            n = std::min(g_store.g_subjectNameCount, int(g_store.g_subjectNames.size())) - 1;
            break;
        case NAME_LIST_SUBJECT_AREAS:
            for (int i = 0; i < DictCount(); ++i) {
                const CodeDictRec& e = g_store.g_codeDict[std::size_t(i)];
                // The entry with nine 9s after its kind byte is left out, and DrawRows has to
                // leave out the same one or its rows would not fit the count. CChoiceListTable
                // makes no such exception.
                if (e.code[0] == CODE_KIND_SUBJECT_AREA && std::memcmp(e.code + 1, "999999999", 9) != 0) ++n;
            }
            break;
        case NAME_LIST_FIXED_NAMES:
            for (int i = 0; i < DictCount(); ++i)
                if (g_store.g_codeDict[std::size_t(i)].code[0] == CODE_KIND_FIXED_NAME) ++n;
            break;
        default: break;
    }
    // An empty store makes the subject-name count -1, which becomes 0 here.
    return std::clamp(n, 0, kNameListMaxRows);
}

void CNameListTable::Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    switch (listKind) {
        case NAME_LIST_SUBJECT_NAMES: SetColumns(*this, kSubjectNameHeader, {11, 21, 11, 8, 8}); break;
        case NAME_LIST_SUBJECT_AREAS: SetColumns(*this, kSubjectAreaHeader, {11, 10, 6}); break;
        case NAME_LIST_FIXED_NAMES: SetColumns(*this, kFixedNameHeader, {12, 10, 6}); break;
        // An unknown kind returns before the layout, so the table keeps the columns and row count
        // it had.
        default: return;
    }
    SetProp(5, CountRows());
    Layout(dc, rect, bar);
}

void CNameListTable::DrawRows(IDrawContext& dc) {
    const int rows = CountRows();
    if (listKind == NAME_LIST_SUBJECT_NAMES) {
        for (int i = 0; i < rows; ++i) {
            if (!IsRowVisible(i)) continue;
            const SubjectNameRec& s = g_store.g_subjectNames[std::size_t(i)];
            DrawCell(dc, 0, i, FormatNumber("%11d", i + 1));
            DrawCell(dc, 1, i, std::string(" ").append(std::string(s.name, sizeof s.name)));
            DrawCell(dc, 2, i, std::string(" ").append(std::string(s.abbreviation, sizeof s.abbreviation)));
            DrawCell(dc, 3, i, FormatNumber("  %4d  ", s.teacherCount));
            DrawCell(dc, 4, i, FormatNumber("  %4d  ", s.units));
        }
    } else if (listKind == NAME_LIST_SUBJECT_AREAS || listKind == NAME_LIST_FIXED_NAMES) {
        const char kind = listKind == NAME_LIST_SUBJECT_AREAS ? CODE_KIND_SUBJECT_AREA : CODE_KIND_FIXED_NAME;
        const char* numberFormat = listKind == NAME_LIST_SUBJECT_AREAS ? "%11d" : "%12d";
        int row = 0;
        // row moves on only for entries that are listed, and the test against rows keeps to the
        // limit CountRows puts on long lists.
        for (int i = 0; i < DictCount() && row < rows; ++i) {
            const CodeDictRec& e = g_store.g_codeDict[std::size_t(i)];
            if (e.code[0] != kind) continue;
            if (kind == CODE_KIND_SUBJECT_AREA && std::memcmp(e.code + 1, "999999999", 9) == 0) continue;
            DrawCell(dc, 0, row, FormatNumber(numberFormat, row + 1));
            DrawCell(dc, 1, row, std::string(" ").append(Cut(std::string(e.name, sizeof e.name), 8)));
            DrawCell(dc, 2, row, std::string(" ").append(Cut(std::string(e.abbreviation, sizeof e.abbreviation), 3)));
            ++row;
        }
    }
    ClearEmptyRows(dc);
}

// ---- CLessonListTable ----

template <class RowFn>
void CLessonListTable::ForEachRow(int electiveOnly, RowFn row) const {
    // Decides which rows are listed, for CountRows and DrawRows alike, so that their numbering
    // agrees. Kind 0 takes every lesson and kind 1 those of teacher entityIndex, or all when it is
    // 0. Kinds 4 and 5 take the special subjects with the JS prefix; of the others, without member
    // rows and generated ones, kind 3 takes those of teacher entityIndex and the remaining kinds
    // take all. electiveOnly acts on lessons alone.
    if (listKind == 0 || listKind == 1) {
        for (int r = 1; r <= LessonCount(); ++r) {
            const LessonRec& lesson = LessonRow(r);
            if (IsLessonCont(lesson)) continue;
            if (electiveOnly && lesson.elective != 1) continue;
            if (listKind == 1 && entityIndex != 0 && !LessonHasTeacherIndex(r, entityIndex)) continue;
            row(r);
        }
        return;
    }
    for (int i = 1; i <= SpecialCount(); ++i) {
        const char* code = SpecialRow(i).code;
        const bool js = StartsWith(code, SPECIAL_SUBJECT_JS_PREFIX);
        if (listKind == 4 || listKind == 5) {
            if (js) row(i);
            continue;
        }
        if (js || StartsWith(code, CONT_MARK_SPECIAL_SUBJECT) || StartsWith(code, GENERATED_SPECIAL_SUBJECT_PREFIX))
            continue;
        if (listKind == 3 && !SpecialSubjectHasTeacherIndex(i, entityIndex)) continue;
        row(i);
    }
}

int CLessonListTable::CountRows(int electiveOnly) const {
    int n = 0;
    ForEachRow(electiveOnly, [&](int) { ++n; });
    return n;
}

void CLessonListTable::SetupWith(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar, int electiveOnly,
                                 int subjectWidth) {
    SetColumns(*this, kLessonHeader, {subjectWidth, 8, 8, 3, 3, 6});
    // DrawRows has to be given the same electiveOnly as was counted here, otherwise the rows drawn
    // and the scroll range differ. Setup and SetupNarrow count with 0.
    SetProp(5, CountRows(electiveOnly));
    DrawRect shortened = rect;
    // Three text lines are left free under the table, so g_lineHeight must have been measured
    // before.
    shortened.bottom -= 3 * g_frameFonts.g_lineHeight;
    Layout(dc, shortened, bar);
}

void CLessonListTable::SetupForEntity(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar, int electiveOnly) {
    SetupWith(dc, rect, bar, electiveOnly, 20);
}

void CLessonListTable::Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    SetupWith(dc, rect, bar, 0, 20);
}

void CLessonListTable::SetupNarrow(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    SetupWith(dc, rect, bar, 0, 8);
}

void CLessonListTable::DrawRows(IDrawContext& dc, int electiveOnly) {
    int k = 0;
    if (listKind == 0 || listKind == 1) {
        DisplayLayoutRec layout;
        layout.mm = 8;
        layout.gout = 1;
        layout.gour = 1;
        ForEachRow(electiveOnly, [&](int r) {
            // The number is taken before the visibility test, so rows out of view still count and
            // later ones land in their own place.
            const int row = k++;
            if (!IsRowVisible(row)) return;
            const LessonRec& lesson = LessonRow(r);
            char teacher[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
            // Both buffers are drawn at their full size, not up to a terminator, so a byte that
            // FormatLessonCellTexts leaves untouched has to be a blank.
            std::memset(teacher, ' ', sizeof teacher);
            std::memset(room, ' ', sizeof room);
            FormatLessonCellTexts(r, layout, teacher, room);
            DrawCell(dc, 0, row, CodeNameText(lesson.subjectCode));
            DrawCell(dc, 1, row, std::string_view(teacher, sizeof teacher));
            DrawCell(dc, 2, row, std::string_view(room, sizeof room));
            DrawCell(dc, 3, row, FormatNumber("%2d ", lesson.classCount));
            DrawCell(dc, 4, row, FormatNumber("%2d ", lesson.blockLength));
            DrawCell(dc, 5, row, UnitsText(lesson.hours, lesson.week2Change));
        });
        return;
    }
    ForEachRow(electiveOnly, [&](int i) {
        const int row = k++;
        if (!IsRowVisible(row)) return;
        const SpecialSubjectRec& special = SpecialRow(i);
        // The teacher and room of the first member lesson.
        std::string teacher(10, ' '), room(10, ' ');
        // The next row counts only if it carries the member mark; without that test a special
        // subject with no members would read the row of another one. FindLessonByCode returns 0
        // when it has found the lesson, whereas FindLesson gives a row above 0. If either test
        // fails, both cells stay blank.
        LessonRec member{};
        if (i + 1 <= SpecialCount() && StartsWith(SpecialRow(i + 1).code, CONT_MARK_SPECIAL_SUBJECT) &&
            FindLessonByCode(SpecialRow(i + 1).lessonCode, member) == 0) {
            teacher = CodeNameText(member.teacherCode);
            room = CodeNameText(member.roomCode);
        }
        DrawCell(dc, 0, row, std::string(special.name, sizeof special.name));
        DrawCell(dc, 1, row, teacher);
        DrawCell(dc, 2, row, room);
        DrawCell(dc, 3, row, FormatNumber("%2d ", special.classCount));
        DrawCell(dc, 4, row, FormatNumber("%2d ", special.blockLength));
        DrawCell(dc, 5, row, UnitsText(special.hours, special.week2Change));
    });
}

// ---- CSortKeyListTable ----

void CSortKeyListTable::Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    SetColumns(*this, kSortKeyHeader, {11});
    SetProp(5, SortKeysOfKind(listKind).count);
    LayoutFixed(dc, rect, bar);
}

void CSortKeyListTable::DrawRows(IDrawContext& dc) {
    const SortKeyList keys = SortKeysOfKind(listKind);
    for (int i = 0; i < keys.count; ++i) DrawCell(dc, 0, i, keys.names[i]);
    ClearEmptyRows(dc);
}

// ---- CChoiceListTable ----

int CChoiceListTable::CountRows() const {
    switch (listKind) {
        // The + 1 is the row for no attribute, which DrawRows puts first, so there are 9 or 11
        // rows.
        case 0:
            // Without Saturdays in a two-week cycle the two Saturday attributes have no meaning.
            return (g_settings.g_timetableMode != TT_MODE_WEEKLY && g_settings.g_alternateSaturday == 0 ? 8 : 10) + 1;
        case 1: return std::min(g_store.g_gradeCount, int(g_store.g_grades.size()));
        case 2: {
            int n = 0;
            for (int i = 0; i < DictCount(); ++i)
                if (g_store.g_codeDict[std::size_t(i)].code[0] == CODE_KIND_SUBJECT_AREA) ++n;
            return n;
        }
        case 3: return std::min(g_store.g_classCount, int(g_store.g_classes.size()));
        default: return 0;
    }
}

void CChoiceListTable::Setup(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    switch (listKind) {
        case 0: SetColumns(*this, kAttributeHeader, {16}); break;
        case 1: SetColumns(*this, kGradeHeader, {10}); break;
        case 2: SetColumns(*this, kSubjectAreaChoiceHeader, {10}); break;
        case 3: SetColumns(*this, kClassHeader, {10}); break;
        default: SetProp(3, 1); break;
    }
    SetProp(5, CountRows());
    Layout(dc, rect, bar);
}

void CChoiceListTable::DrawRows(IDrawContext& dc) {
    const int rows = CountRows();
    switch (listKind) {
        case 0:
            // Row 0 has a text of its own, so g_attributeNames is read from entry 1 and must reach
            // entry 10 when all attributes are offered.
            DrawCell(dc, 0, 0, kNoAttribute);
            for (int k = 1; k < rows; ++k) DrawCell(dc, 0, k, std::string(" ").append(g_texts.g_attributeNames[std::size_t(k)]));
            break;
        case 1:
            for (int i = 0; i < rows; ++i) DrawCell(dc, 0, i, std::string(" ").append(Cut(CodeNameText(g_store.g_grades[std::size_t(i)].code), 8)));
            break;
        case 2: {
            int row = 0;
            for (int i = 0; i < DictCount(); ++i) {
                const CodeDictRec& e = g_store.g_codeDict[std::size_t(i)];
                if (e.code[0] == CODE_KIND_SUBJECT_AREA) DrawCell(dc, 0, row++, std::string(" ").append(Cut(std::string(e.name, sizeof e.name), 8)));
            }
            break;
        }
        case 3:
            for (int i = 0; i < rows; ++i)
                DrawCell(dc, 0, i, std::string(" ").append(Cut(CodeNameText(g_store.g_classes[std::size_t(i)].code), 8)));
            break;
        default: break;
    }
    ClearEmptyRows(dc);
}

// ---- CClassNameListTable ----

void CClassNameListTable::DrawRows(IDrawContext& dc) {
    // No row count is set here, so the table must already have been given one that matches the
    // classes. The names go in without the leading blank that CChoiceListTable puts before them.
    const int classes = std::min(g_store.g_classCount, int(g_store.g_classes.size()));
    for (int i = 0; i < classes; ++i) {
        if (!IsRowVisible(i)) continue;
        DrawCell(dc, 0, i, Cut(CodeNameText(g_store.g_classes[std::size_t(i)].code), 8));
    }
    ClearEmptyRows(dc);
}
