/*
 * Shows one kind of master record as a drawn list of names, or as three columns for lessons. The
 * type chosen by the host picks the titles, widths and row count, which both layout calls set
 * before passing a shortened rectangle to the base table. Painting walks the store's tables afresh
 * and hands out row numbers as it goes, so its filters must match those of the row count. For the
 * display-order types on a print-tool screen, a work area translates each list position into a
 * record index first.
 */
#include "ui/master_code_list.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "data/host/display_layout.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "engine/cell_contents.h"
#include "platform/sjis_codec.h"
#include "ui/frame_fonts.h"

namespace {
// The bottom of a fixed-cell list lies this far above its rectangle's bottom.
constexpr int kFixedBottomMargin = 36;
// A leading blank, eight bytes of name and a trailing blank.
constexpr int kNameColumn = 10;
// Subject names run to 20 bytes, again with one blank on each side.
constexpr int kSubjectNameColumn = 22;
constexpr int kLessonColumn = 10;
// A row text is built in a buffer of blanks this long; the list table cuts it to its column.
constexpr int kRowBytes = 22;

// Single digits are full-width and double digits half-width, so each name takes four Shift-JIS
// bytes and the list lines up.
const char* const kMonthNames[12] = {"４月", "５月", "６月", "７月", "８月", "９月",
                                     "10月", "11月", "12月", "１月", "２月", "３月"};

// The comparison starts at the second byte, so the kind byte in front of the nines does not
// matter.
bool IsPlaceholderSubject(const SubjectNameRec& rec) { return std::memcmp(rec.code + 1, "999999999", 9) == 0; }
// A row whose code starts with the continuation mark belongs to the lesson above it and gets no
// list row.
bool IsLessonHead(const LessonRec& rec) { return std::memcmp(rec.code, CONT_MARK_LESSON, 5) != 0; }
bool IsStudentHeadRow(const StudentRec& rec) { return std::memcmp(rec.code, CONT_MARK_STUDENT, 5) != 0; }

template <class Rec>
int Count(const ZeroedVector<Rec>& table, int count) {
    // Keeps the loops inside the table: a stored count of 50 with 40 records gives 40, and a
    // negative count gives 0.
    return std::clamp(count, 0, int(table.size()));
}

// A blank and the first 8 bytes of a name (10 bytes), cut without splitting a character.
std::string BlankAndName8(const char* name10) {
    std::string row(kRowBytes, ' ');
    // Writing from byte 1 leaves byte 0 blank, which sets the name off from the grid line.
    CopySjisText(row.data() + 1, name10, 8);
    return row;
}

// The dictionary name of a master code (10 bytes; blanks when the code has no entry).
std::string DictName(const char* code) {
    std::array<char, 24> name;
    // The array starts uninitialised, so it must be blanked before the lookup; a code without an
    // entry then yields blanks.
    std::memset(name.data(), ' ', sizeof name);
    LookupCodeName(code, name);
    return std::string(name.data(), CODE_LEN);
}

// The temporary string lives until the end of the full expression, so its pointer stays valid
// during the call.
std::string RowOfCode(const char* code) { return BlankAndName8(DictName(code).data()); }

// The record shown at a position of a print-tool display order (0-based); -1 when the order names
// no record of the table.
int OrderedRecord(int area, int position, int count) {
    // Without an order area the position is itself the record index, which gives table order.
    if (area < 0) return position;
    const std::vector<int>& order = g_store.g_workAreas[std::size_t(area)];
    if (position < 0 || std::size_t(position) >= order.size()) return -1;
    // Order entries hold the record index times ten plus a last digit that is dropped here: 37
    // names record 3. An index at or past count gives -1, which the caller draws as a blank row.
    const int record = order[std::size_t(position)] / 10;
    return record >= 0 && record < count ? record : -1;
}

// Counts dictionary entries by the kind byte of their code; the subject-area table is not
// consulted.
int SubjectAreaEntryCount() {
    int n = 0;
    const int entries = Count(g_store.g_codeDict, g_store.g_codeDictCount);
    for (int i = 0; i < entries; ++i)
        if (g_store.g_codeDict[std::size_t(i)].code[0] == CODE_KIND_SUBJECT_AREA) ++n;
    return n;
}
}  // namespace

int MasterCodeListRowCount(int type) {
    const auto& d = g_store;
    switch (type) {
        case PICK_LIST_CLASSES:
        case PICK_LIST_CLASS_ORDER: return Count(d.g_classes, d.g_classCount);
        case PICK_LIST_TEACHERS:
        case PICK_LIST_TEACHER_ORDER: return Count(d.g_teachers, d.g_teacherCount);
        case PICK_LIST_ROOMS:
        case PICK_LIST_ROOM_ORDER: return Count(d.g_rooms, d.g_roomCount);
        // DrawRows skips the same placeholder records. A change to one test needs the same change
        // in the other, or the scroll range and the drawn rows drift apart.
        case PICK_LIST_SUBJECT_NAMES: {
            const int n = Count(d.g_subjectNames, d.g_subjectNameCount);
            return int(std::count_if(d.g_subjectNames.begin(), d.g_subjectNames.begin() + n,
                                     [](const SubjectNameRec& r) { return !IsPlaceholderSubject(r); }));
        }
        case PICK_LIST_LESSONS: {
            const int n = Count(d.g_lessons, d.g_lessonCount);
            return int(std::count_if(d.g_lessons.begin(), d.g_lessons.begin() + n, IsLessonHead));
        }
        case PICK_LIST_SUBJECT_AREAS: return SubjectAreaEntryCount();
        case PICK_LIST_GRADES: return Count(d.g_grades, d.g_gradeCount);
        case PICK_LIST_STUDENTS:
        case PICK_LIST_STUDENTS_TOO: {
            const int n = Count(d.g_students, d.g_studentCount);
            return int(std::count_if(d.g_students.begin(), d.g_students.begin() + n, IsStudentHeadRow));
        }
        case PICK_LIST_MONTHS: return 12;
        default: return -1;
    }
}

// Both the type and the screen must match: the class order reads area 8 on screen 516, but gets -1
// on screen 512 and then falls back to table order.
int MasterCodeListOrderArea(int type) {
    const int screen = g_flags.g_curScreen;
    switch (type) {
        case PICK_LIST_CLASS_ORDER: return screen == 510 || screen == 511 ? 5 : screen == 516 ? 8 : -1;
        case PICK_LIST_TEACHER_ORDER: return screen == 512 || screen == 513 ? 6 : screen == 517 ? 9 : -1;
        case PICK_LIST_ROOM_ORDER: return screen == 514 || screen == 515 ? 7 : screen == 518 ? 10 : -1;
        default: return -1;
    }
}

// Columns, header and row count still belong to the previous type until the next layout call, so a
// layout must follow before painting.
void CMasterCodeList::SetListType(int type) {
    listType = type;
    SelectMarkArray(0);
    ClearSelectionArray(0);
}

bool CMasterCodeList::SetUpColumns() {
    const char* header = nullptr;
    int width = kNameColumn;
    switch (listType) {
        case PICK_LIST_CLASSES:
        case PICK_LIST_CLASS_ORDER: header = " クラス @"; break;
        case PICK_LIST_TEACHERS:
        case PICK_LIST_TEACHER_ORDER: header = " 先  生 @"; break;
        case PICK_LIST_ROOMS:
        case PICK_LIST_ROOM_ORDER: header = " 教  室 @"; break;
        case PICK_LIST_SUBJECT_NAMES:
            header = " 科  目 @";
            width = kSubjectNameColumn;
            break;
        case PICK_LIST_SUBJECT_AREAS: header = " 教  科 @"; break;
        case PICK_LIST_GRADES: header = " 学  年 @"; break;
        case PICK_LIST_STUDENTS:
        case PICK_LIST_STUDENTS_TOO: header = " 生  徒 @"; break;
        case PICK_LIST_MONTHS: header = "  月  @"; break;
        // The one type with several columns sets everything itself and returns; the others share
        // the single-column code at the end.
        case PICK_LIST_LESSONS:
            SetProp(3, 3);
            for (int i = 0; i < 3; ++i) SetProp(4, kLessonColumn, i);
            SetHeader(Utf8ToSjis("科  目@先  生@教  室@"));
            SetProp(5, MasterCodeListRowCount(listType));
            return true;
        // Columns, header and row count keep the values they had before.
        default: return false;
    }
    SetProp(3, 1);
    SetProp(4, width, 0);
    // The titles are UTF-8 literals while the table works on Shift-JIS bytes, so they are
    // converted here.
    SetHeader(Utf8ToSjis(header));
    SetProp(5, MasterCodeListRowCount(listType));
    return true;
}

void CMasterCodeList::Layout(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    // Must come before the base layout, which works out the scroll range and pulls the top and
    // selected rows into range from the row count.
    SetUpColumns();
    DrawRect raised = rect;
    // With a line height of 16 a bottom of 400 becomes 352. The caller's rectangle is left as it
    // is.
    raised.bottom -= 3 * g_frameFonts.g_lineHeight;
    // The class name is needed because this method hides the base one; without it the call would
    // recurse.
    CListTable::Layout(dc, raised, bar);
}

void CMasterCodeList::LayoutFixed(IDrawContext& dc, const DrawRect& rect, TableScrollBar* bar) {
    SetUpColumns();
    DrawRect raised = rect;
    raised.bottom -= kFixedBottomMargin;
    CListTable::LayoutFixed(dc, raised, bar);
}

void CMasterCodeList::DrawRows(IDrawContext& dc) {
    const auto& d = g_store;
    int row = 0;
    // The row number advances with each call, also for rows scrolled out of view, whose cells the
    // base DrawCell drops. Skipped records must therefore not reach this call.
    auto draw = [&](const std::string& text) { DrawCell(dc, 0, row++, text); };
    switch (listType) {
        case PICK_LIST_CLASSES:
        case PICK_LIST_CLASS_ORDER:
        case PICK_LIST_TEACHERS:
        case PICK_LIST_TEACHER_ORDER:
        case PICK_LIST_ROOMS:
        case PICK_LIST_ROOM_ORDER: {
            const int count = MasterCodeListRowCount(listType);
            const int area = MasterCodeListOrderArea(listType);
            for (int position = 0; position < count; ++position) {
                const int r = OrderedRecord(area, position, count);
                const char* code = nullptr;
                if (r >= 0) {
                    if (listType == PICK_LIST_CLASSES || listType == PICK_LIST_CLASS_ORDER)
                        code = d.g_classes[std::size_t(r)].code;
                    else if (listType == PICK_LIST_TEACHERS || listType == PICK_LIST_TEACHER_ORDER)
                        code = d.g_teachers[std::size_t(r)].code;
                    else
                        code = d.g_rooms[std::size_t(r)].code;
                }
                // A position without a valid record still takes a blank row, so the rows after it
                // keep their places in the display order.
                draw(code ? RowOfCode(code) : std::string(kRowBytes, ' '));
            }
            break;
        }
        case PICK_LIST_SUBJECT_NAMES: {
            const int n = Count(d.g_subjectNames, d.g_subjectNameCount);
            for (int i = 0; i < n; ++i) {
                const SubjectNameRec& rec = d.g_subjectNames[std::size_t(i)];
                if (IsPlaceholderSubject(rec)) continue;
                std::array<char, 24> name;
                std::memset(name.data(), ' ', sizeof name);
                LookupCodeName(rec.code, name);
                std::string text(kRowBytes, ' ');
                // Bytes 1 to 20 take the name, leaving bytes 0 and 21 of the 22 blank.
                std::memcpy(text.data() + 1, name.data(), 20);
                draw(text);
            }
            break;
        }
        case PICK_LIST_LESSONS: {
            const int n = Count(d.g_lessons, d.g_lessonCount);
            DisplayLayoutRec layout{};
            layout.mm = 8;
            layout.gout = 1;
            layout.gour = 1;
            for (int i = 0; i < n; ++i) {
                const LessonRec& rec = d.g_lessons[std::size_t(i)];
                if (!IsLessonHead(rec)) continue;
                std::array<char, 24> subject;
                std::memset(subject.data(), ' ', sizeof subject);
                LookupCodeName(rec.subjectCode, subject);
                char teacher[CELL_TEXT_BYTES], room[CELL_TEXT_BYTES];
                std::memset(teacher, ' ', sizeof teacher);
                std::memset(room, ' ', sizeof room);
                // The lesson is passed by its one-based number, hence i + 1. Both buffers were
                // blanked first, so bytes the call leaves alone show as blanks.
                FormatLessonCellTexts(i + 1, layout, teacher, room);
                // Three cells share one row, so the row number is advanced by hand after the last
                // of them.
                DrawCell(dc, 0, row, std::string(subject.data(), kLessonColumn));
                DrawCell(dc, 1, row, std::string(teacher, kLessonColumn));
                DrawCell(dc, 2, row, std::string(room, kLessonColumn));
                ++row;
            }
            break;
        }
        case PICK_LIST_SUBJECT_AREAS: {
            const int areas = Count(d.g_subjectAreas, d.g_subjectAreaCount);
            const int entries = Count(d.g_codeDict, d.g_codeDictCount);
            // The area table gives the order and the dictionary the names. An area draws one row
            // for each entry with the same code, and none when no entry matches.
            for (int a = 0; a < areas; ++a)
                for (int e = 0; e < entries; ++e)
                    if (std::memcmp(d.g_codeDict[std::size_t(e)].code, d.g_subjectAreas[std::size_t(a)].code, CODE_LEN) == 0)
                        draw(BlankAndName8(d.g_codeDict[std::size_t(e)].name));
            break;
        }
        case PICK_LIST_GRADES: {
            const int n = Count(d.g_grades, d.g_gradeCount);
            for (int i = 0; i < n; ++i) draw(RowOfCode(d.g_grades[std::size_t(i)].code));
            break;
        }
        case PICK_LIST_STUDENTS:
        case PICK_LIST_STUDENTS_TOO: {
            const int n = Count(d.g_students, d.g_studentCount);
            for (int i = 0; i < n; ++i) {
                const StudentRec& rec = d.g_students[std::size_t(i)];
                if (!IsStudentHeadRow(rec)) continue;
                // Student names start at byte 0 without the leading blank, so the full ten bytes
                // fit the column of ten.
                std::string text = DictName(rec.code);
                text.resize(kRowBytes, ' ');
                draw(text);
            }
            break;
        }
        case PICK_LIST_MONTHS:
            for (const char* month : kMonthNames) {
                std::string text = std::string(" ").append(Utf8ToSjis(month));
                text.resize(kRowBytes, ' ');
                draw(text);
            }
            break;
        default: break;
    }
}
