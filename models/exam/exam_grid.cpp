/*
 * Turns the exam timetable into slot columns and class or teacher rows, draws them through an
 * IDrawContext, and maps a point back to the cell line beneath it. The size functions derive
 * columns, rows and headers from the view's metrics and display widths, and drawing, fitting and
 * hit-testing share them, so that a click lands on what was drawn. The view's origin and visible
 * counts must be set before it is drawn or hit-tested: FitExamGrid does this for the screen, the
 * print job for a page. Contents are read from g_store and g_exam, which stay unchanged here.
 */
#include "models/exam/exam_grid.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/exam/exam_table.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kBlue = RGB(0, 0, 128),
               kFace = RGB(192, 192, 192);

// The first n bytes of a Shift-JIS text, never cutting a character, without trailing blanks.
std::string Cut(const std::string& text, int n) {
    const int length = std::min<int>(n, int(text.size()));
    // One zero byte more than the copy can fill, so strlen finds the end even when a last
    // character was left out because only half of it fitted.
    std::string out(std::size_t(length) + 1, '\0');
    CopySjisText(out.data(), text.data(), length);
    out.resize(std::strlen(out.c_str()));
    const auto last = out.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : out.substr(0, last + 1);
}

// The lookups fill fixed fields, so the text is taken by length: an abbreviation gives at most 3
// of its 5 bytes whatever the width, a name at most 10 bytes even when width is larger.
std::string NameOf(const char* code, bool abbreviate, int width) {
    if (abbreviate) {
        std::array<char, 6> abbreviation;
        LookupCodeAbbrev(code, abbreviation);
        return Cut(std::string(abbreviation.data(), 5), 3);
    }
    std::array<char, 20> name;
    LookupCodeName(code, name);
    return Cut(std::string(name.data(), 10), width);
}

// subject is the 1-based number kept in a cell: 1 reads record 0, while 0 (an empty cell) or a
// number past the table gives an empty text. Unlike NameOf, this keeps up to 5 bytes of an
// abbreviation and up to 20 of a name.
std::string SubjectText(int subject, const ExamDisplaySettings& d) {
    const auto& s = g_store;
    if (subject <= 0 || subject > std::min(s.g_subjectNameCount, int(s.g_subjectNames.size()))) return {};
    const SubjectNameRec& rec = s.g_subjectNames[std::size_t(subject - 1)];
    if (d.abbreviateSubjects) return Cut(std::string(rec.abbreviation, 5), 5);
    return Cut(std::string(rec.name, 20), d.subjectWidth);
}

void Line(IDrawContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

void Text(IDrawContext& dc, int x, int y, const std::string& text, bool selected, COLORREF background,
          const DrawRect& box, bool printing) {
    // On the screen the box is filled even for an empty text, which wipes a highlight or a longer
    // text drawn there before. In print there is no fill, so a selected text must not turn white
    // either.
    if (!printing) dc.FillSolidRect(box, selected ? kBlue : background);
    dc.SetTextColor(selected && !printing ? kWhite : kBlack);
    dc.TextOut(x, y, text);
}

}  // namespace

// The second line names a teacher in class rows and a class in teacher rows, so the column width
// can change with the row kind alone.
int ExamCellChars(const ExamGridView& v) {
    const int second = v.rowKind == EXAM_CLASS_ROWS ? v.display.teacherWidth : v.display.classWidth;
    return std::max(second, v.display.subjectWidth);
}
// Text starts 2 units right of the column line, so the 3 extra units leave one before the next
// line: 8 characters of width 8 give 67.
int ExamColumnWidth(const ExamGridView& v) { return ExamCellChars(v) * v.charWidth + 3; }
// With a line height of 16 a row is 36 high: the first line starts at 2, the second at 19, and the
// next row's line is at 36.
int ExamRowHeight(const ExamGridView& v) { return 2 * v.lineHeight + 4; }
int ExamRowHeaderWidth(const ExamGridView& v) {
    return (v.rowKind == EXAM_CLASS_ROWS ? v.display.classWidth : v.display.teacherWidth) * v.charWidth + 3;
}
int ExamHeaderHeight(const ExamGridView& v) { return v.lineHeight + 3; }

// The smaller of the count and the table size, so that a row below this number can index the table
// directly.
int ExamRowCount(int rowKind) {
    const auto& s = g_store;
    return rowKind == EXAM_CLASS_ROWS ? std::min(s.g_classCount, int(s.g_classes.size()))
                                      : std::min(s.g_teacherCount, int(s.g_teachers.size()));
}

void FitExamGrid(ExamGridView& v, int clientWidth, int clientHeight) {
    v.left = v.charWidth;
    v.top = v.lineHeight;
    const int width = clientWidth - 5 * v.charWidth, height = clientHeight - 3 * v.lineHeight;
    v.visibleSlots = std::max(0, (width - (ExamCellChars(v) + 2) * v.charWidth - 6) / ExamColumnWidth(v));
    v.visibleRows = std::max(0, (height - v.lineHeight - 3) / ExamRowHeight(v));
}

void DrawExamGrid(IDrawContext& dc, const ExamGridView& v) {
    // The screen rules every column that fits, so that the header after the last slot can be
    // clicked; the printed page only the slots that exist.
    const int existing = std::max(0, std::min(v.visibleSlots, g_exam.g_examSlotCount - v.firstSlot));
    // With 12 slots, firstSlot 8 and room for 10 columns, 4 exist: the screen rules 10 columns,
    // the page 4. Names and cells are drawn for the existing ones alone.
    const int slots = v.printing ? existing : std::max(0, v.visibleSlots);
    const int rows = std::max(0, std::min(v.visibleRows, ExamRowCount(v.rowKind) - v.firstRow));
    const int colW = ExamColumnWidth(v), rowH = ExamRowHeight(v), headW = ExamRowHeaderWidth(v);
    const int headH = ExamHeaderHeight(v);
    const int cellsLeft = v.left + headW, cellsTop = v.top + headH;
    const bool total = v.withTotal;
    const int totalW = total ? 2 * v.charWidth + 3 : 0;
    const int right = cellsLeft + slots * colW + totalW, bottom = cellsTop + rows * rowH;
    dc.SetBkMode(TRANSPARENT);

    // Slot headers.
    for (int i = 0; i < existing; ++i) {
        const int s = v.firstSlot + i, x = cellsLeft + i * colW;
        const bool selected = v.selectionKind == 1 && v.selectedSlot == s;
        Text(dc, x + 2, v.top + 2, Cut(ExamSlotName(s), std::min(ExamCellChars(v), 10)), selected, kFace,
             {x + 1, v.top + 1, x + colW, cellsTop}, v.printing);
    }
    if (total) Text(dc, cellsLeft + slots * colW + 2, v.top + 2, "\x8C\x76", false, kFace,
                    {cellsLeft + slots * colW + 1, v.top + 1, right, cellsTop}, v.printing);  // 計

    const auto& d = g_store;
    for (int j = 0; j < rows; ++j) {
        const int r = v.firstRow + j, y = cellsTop + j * rowH;
        // Row header.
        std::string header, second;
        if (v.rowKind == EXAM_CLASS_ROWS) {
            header = NameOf(d.g_classes[std::size_t(r)].code, v.display.abbreviateClasses, v.display.classWidth);
        } else {
            const TeacherRec& t = d.g_teachers[std::size_t(r)];
            header = NameOf(t.code, v.display.abbreviateTeachers, v.display.teacherWidth);
            char counts[16];
            // Reads as examCount/annualExamCount, so 3 and 12 give "[ 3/12]". The counts are the
            // teacher's stored ones; supervisions of the timetable in memory are not added here.
            std::snprintf(counts, sizeof counts, "[%2d/%2d]", t.examCount, t.annualExamCount);
            second = counts;
        }
        Text(dc, v.left + 2, y + 2, header, false, kFace, {v.left + 1, y + 1, cellsLeft, y + rowH}, v.printing);
        // Needs no fill of its own, because the box of the header text above covers the full row
        // height.
        if (!second.empty()) dc.TextOut(v.left + 2, y + 2 + v.lineHeight, second);
        // Cells.
        for (int i = 0; i < existing; ++i) {
            const int s = v.firstSlot + i, x = cellsLeft + i * colW;
            // In teacher rows this searches the slot for the class the teacher supervises. With -1
            // both lines stay empty, but their boxes are still painted.
            const int c = ExamCellClass(v.rowKind, s, r);
            std::string line1, line2;
            if (c >= 0) {
                line1 = SubjectText(ExamSubjectAt(c, s), v.display);
                if (v.rowKind == EXAM_CLASS_ROWS) {
                    if (const int t = ExamSupervisorAt(c, s); t > 0)
                        line2 = NameOf(d.g_teachers[std::size_t(t - 1)].code, v.display.abbreviateTeachers,
                                       v.display.teacherWidth);
                } else {
                    line2 = NameOf(d.g_classes[std::size_t(c)].code, v.display.abbreviateClasses, v.display.classWidth);
                }
            }
            // A cell is highlighted by halves: the position must match, and selectionKind then
            // picks the subject line or the second line.
            const bool cellSelected = v.selectedSlot == s && v.selectedRow == r;
            const int middle = y + v.lineHeight + 2;
            Text(dc, x + 2, y + 2, line1, cellSelected && v.selectionKind == 2, kWhite, {x + 1, y + 1, x + colW, middle},
                 v.printing);
            Text(dc, x + 2, middle + 1, line2, cellSelected && v.selectionKind == 3, kWhite,
                 {x + 1, middle, x + colW, y + rowH}, v.printing);
        }
        if (total) {
            char count[8];
            // Counted over all slots in use, so the figure does not depend on which columns are in
            // view.
            std::snprintf(count, sizeof count, "%2d", CountSupervisions(v.rowKind, r));
            dc.SetTextColor(kBlack);
            dc.TextOut(cellsLeft + slots * colW + 2, y + 2, count);
        }
    }

    // Lines: frame, header line, one per row and per slot, the row headers' edge.
    dc.SelectPen(PenSpec{});
    // The lines come after the cells, so that no background fill can cover them.
    Line(dc, v.left, v.top, right, v.top);
    Line(dc, v.left, cellsTop, right, cellsTop);
    for (int j = 1; j <= rows; ++j) Line(dc, v.left, cellsTop + j * rowH, right, cellsTop + j * rowH);
    Line(dc, v.left, v.top, v.left, bottom);
    Line(dc, cellsLeft, v.top, cellsLeft, bottom);
    for (int i = 1; i <= slots; ++i) Line(dc, cellsLeft + i * colW, v.top, cellsLeft + i * colW, bottom);
    if (total) Line(dc, right, v.top, right, bottom);
}

int HitTestExamGrid(const ExamGridView& v, int x, int y, int& row, int& slot) {
    row = slot = -1;
    const int colW = ExamColumnWidth(v), rowH = ExamRowHeight(v);
    const int cellsLeft = v.left + ExamRowHeaderWidth(v), cellsTop = v.top + ExamHeaderHeight(v);
    const int rows = ExamRowCount(v.rowKind);
    if (x >= v.left && x < cellsLeft && y >= cellsTop) {
        const int r = (y - cellsTop) / rowH + v.firstRow;
        // The division gives the row within the view, firstRow turns it into a table row. Both
        // limits are needed: the table may end before the view does, and the view before the
        // table.
        if (r >= rows || (y - cellsTop) / rowH >= v.visibleRows) return EXAM_CLICK_NONE;
        row = r;
        return EXAM_CLICK_ROW;
    }
    if (x < cellsLeft || x >= cellsLeft + v.visibleSlots * colW || y < v.top) return EXAM_CLICK_NONE;
    const int s = (x - cellsLeft) / colW + v.firstSlot;
    if (y < cellsTop) {
        if (s < g_exam.g_examSlotCount) {
            slot = s;
            return EXAM_CLICK_SLOT;
        }
        // The free column right after the last slot counts as a hit in the header alone; with 12
        // slots that is slot 12, an index that has no cells yet.
        if (s == g_exam.g_examSlotCount) {
            slot = s;
            return EXAM_CLICK_AFTER_LAST;
        }
        return EXAM_CLICK_NONE;
    }
    const int r = (y - cellsTop) / rowH + v.firstRow;
    if (s >= g_exam.g_examSlotCount || r >= rows || (y - cellsTop) / rowH >= v.visibleRows) return EXAM_CLICK_NONE;
    row = r;
    slot = s;
    // With a line height of 16, offsets 0 to 18 within the row hit the subject and 19 to 35 the
    // second line.
    return (y - cellsTop) % rowH <= v.lineHeight + 2 ? EXAM_CLICK_SUBJECT : EXAM_CLICK_SECOND;
}
