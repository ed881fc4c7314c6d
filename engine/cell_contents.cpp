/*
 * Turns the contents of a timetable cell into fixed-size texts, then draws them or writes them
 * into export lines. DrawTimetableCell asks GetCellDisplay for four texts and a colour category.
 * Slot and forbidden states are settled there, while pieces go on to FormatPieceCellTexts, which
 * finds the lesson or special subject and looks names up in the code dictionary.
 * FormatPieceClassTexts serves the view of one teacher or room, and DrawComparisonCell sets two
 * timetables' texts together. The text buffers hold CELL_TEXT_BYTES bytes, blank-padded without a
 * terminating zero, so they must be read by length. The store is only read.
 */
#include "engine/cell_contents.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "data/files/condition_file.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/master/teachers.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/conditions.h"
#include "engine/overview_map.h"

namespace {
constexpr int kText = CELL_TEXT_BYTES;
constexpr int kMissingBytes = 12;
constexpr int kNameBytes = 10;          // dictionary names of teachers, classes and rooms
constexpr int kSubjectNameBytes = 20;   // subject names
constexpr int kAbbrevBytes = 5;
constexpr int kSpecialNameBytes = 8;    // special-subject names
constexpr int kSlotNameBytes = 10;      // special-slot names as shown
constexpr int kSlotShortBytes = 3;      // their short forms
constexpr int kSideBySideAbbrevMax = 3;

constexpr char kForbiddenMark[] = "\x81~";       // ×
constexpr char kForbiddenLetter[] = "X";
constexpr char kDownArrow[] = "\x81\xAB";        // ↓
constexpr char kNoRoomPrefix[] = "R9999";

// Every label but this one begins with its own line break, so the subject label has to come first
// in the tooltip.
constexpr char kLabelSubject[] = "\x89\xC8\x96\xDA\x96\xBC\t\x81\x46";               // 科目名\t：
constexpr char kLabelTeacher[] = "\r\n\x90\xE6\x90\xB6\x96\xBC\t\x81\x46";           // 先生名\t：
constexpr char kLabelRoom[] = "\r\n\x8B\xB3\x8E\xBA\x96\xBC\t\x81\x46";              // 教室名\t：
constexpr char kLabelClass[] = "\r\n\x83N\x83\x89\x83X\x96\xBC\t\x81\x46";           // クラス名\t：
constexpr char kLabelPieceInfo[] = "\r\n\x83R\x83}\x8F\xEE\x95\xF1\x81\x46";         // コマ情報：

constexpr int kHighlightOrange = 0;
constexpr int kHighlightBlue = 1;
constexpr int kHighlightRed = 2;
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Items of the cell lines (kno1-kno3).
constexpr int kItemSubject = 1;
constexpr int kItemClass = 2;
constexpr int kItemTeacher = 3;
constexpr int kItemRoom = 4;

// The special-slot families: the highest state of the family's three levels, and the entry of the
// slot name tables.
struct SlotFamily {
    int state;
    int nameIndex;
};
// nameIndex is the entry in the name tables and not the position in this list: the club family
// uses entry 1 and the moral family entry 2. Rows may be reordered, but the indices must stay with
// their states.
constexpr SlotFamily kSlotFamilies[] = {
    {SLOT_HR, 0},         {SLOT_MORAL, 2},    {SLOT_CLUB, 1},          {SLOT_ASSEMBLY, 3},
    {SLOT_INTEGRATED, 4}, {SLOT_ELECTIVE, 5}, {SLOT_DISCRETIONARY, 6},
};
constexpr int kSlotLevels = 3;

const SlotFamily* SlotFamilyOf(int state) {
    // A family whose state is S claims S, S - 1 and S - 2. The first match wins, so the states of
    // two families must lie at least three apart.
    for (const auto& f : kSlotFamilies)
        if (state <= f.state && state > f.state - kSlotLevels) return &f;
    return nullptr;
}

// Spans three levels like a slot family, but is kept out of kSlotFamilies because these states
// show a mark and have no name entry.
bool IsForbiddenState(int state) {
    return state <= int(CELL_FORBIDDEN) && state > int(CELL_FORBIDDEN) - kSlotLevels;
}

// ---------------------------------------------------------------------------------------------
// Texts

// n bytes of text, blank-padded, cut without splitting a double-byte character.
std::string Cut(std::string_view bytes, int n) {
    if (n <= 0) return {};
    // The input is brought to exactly n bytes first, so that CopySjisText is handed a buffer as
    // long as the length it is told. A 3-byte text with n = 5 becomes the text and two blanks.
    std::string padded(bytes.substr(0, std::size_t(n)));
    padded.resize(std::size_t(n), ' ');
    std::string out(std::size_t(n), ' ');
    CopySjisText(out.data(), padded.data(), n);
    return out;
}

void Blank(char* text) { std::memset(text, ' ', kText); }
// Cut returns exactly kText bytes here, so the copy fills the whole buffer and leaves nothing of
// an earlier text. The target must have room for kText bytes.
void Put(char* text, std::string_view bytes) { std::memcpy(text, Cut(bytes, kText).data(), kText); }
void PutMissing(char* text) { Put(text, std::string_view(CELL_MISSING_TEXT, kMissingBytes)); }

// Trailing zero bytes go as well as blanks, since CodeText takes fixed lengths out of a
// zero-filled buffer.
std::string Trimmed(std::string_view bytes) {
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
    return std::string(bytes.substr(0, end));
}
std::string MissingName() { return std::string(CELL_MISSING_TEXT, kMissingBytes); }

// Appends a name to a tooltip part, after a "/" when the part already holds one.
void AppendName(std::string& part, std::string_view name) {
    std::string text = Trimmed(name);
    // An empty name adds no slash either, so the blank text of a lesson that needs no room leaves
    // no gap in the list.
    if (text.empty()) return;
    if (!part.empty()) part += '/';
    part += text;
}

// The width of the layout's cells in bytes, kept inside the text buffers.
int CellWidth(const DisplayLayoutRec& layout) { return std::clamp(layout.mm, 0, kText); }

// An abbreviation is shown for form 1, and for form 2 where the cell names several.
bool Abbreviated(int form, int count) { return form == 1 || (form == 2 && count >= 2); }
// Only the last decimal digit of flgl counts here: 1 and 11 abbreviate, 10 and 12 do not.
bool SubjectAbbreviated(const DisplayLayoutRec& layout) { return layout.flgl % 10 == 1; }

// The dictionary name (kind L: the subject name) or abbreviation of a code; nothing when the code
// has no entry.
std::optional<std::string> CodeText(const char* code, bool abbreviation) {
    // One byte longer than the longest name and zero-filled. The results are taken at fixed
    // lengths, whatever the entry's own length, so callers cut or trim them.
    std::array<char, kSubjectNameBytes + 1> buffer{};
    if (abbreviation) {
        if (LookupCodeAbbrev(code, buffer) < 0) return std::nullopt;
        return std::string(buffer.data(), kAbbrevBytes);
    }
    if (LookupCodeName(code, buffer) < 0) return std::nullopt;
    return std::string(buffer.data(), code[0] == CODE_KIND_SUBJECT ? kSubjectNameBytes : kNameBytes);
}
std::string CodeTextOrMissing(const char* code, bool abbreviation) {
    auto text = CodeText(code, abbreviation);
    return text ? *text : MissingName();
}

// Only the first five bytes are compared; whatever follows the prefix in the code makes no
// difference.
bool IsNoRoomCode(const char* code) { return std::memcmp(code, kNoRoomPrefix, 5) == 0; }
// A room named by a lesson row: blank when the lesson needs no room.
std::string RoomText(const char* code, bool abbreviation) {
    if (IsNoRoomCode(code)) return std::string(kNameBytes, ' ');
    return CodeTextOrMissing(code, abbreviation);
}

// Names side by side, each cut to (width - n + 1) / n bytes (at most 3 for abbreviations),
// joined by "/".
std::string SideBySide(const std::vector<std::string>& names, int width, bool abbreviated) {
    const int n = int(names.size());
    if (n == 0) return {};
    // The n - 1 slashes are taken off before the width is shared out. Width 12 with 3 names gives
    // (12 - 3 + 1) / 3 = 3 bytes each, 11 bytes with the slashes. Width 6 with 4 names gives 3 / 4
    // = 0, and only the slashes are left.
    int each = std::max(0, (width - n + 1) / n);
    if (abbreviated) each = std::min(each, kSideBySideAbbrevMax);
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += '/';
        out += Cut(names[std::size_t(i)], each);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Tables

const auto& Store() { return g_store; }
// The row is held against both the count and the vector's size, so a count larger than the storage
// cannot lead outside it. Piece, Lesson and SpecialSubject check nothing themselves, so these
// tests must come before them.
bool ValidPiece(int piece) { return piece >= 1 && piece <= Store().g_pieceCount && piece <= int(Store().g_pieces.size()); }
bool ValidLesson(int lesson) {
    return lesson >= 1 && lesson <= Store().g_lessonCount && lesson <= int(Store().g_lessons.size());
}
bool ValidSpecialSubject(int row) {
    return row >= 1 && row <= Store().g_specialSubjectCount && row <= int(Store().g_specialSubjects.size());
}
bool ValidClass(int c) { return c >= 1 && c <= Store().g_classCount && c <= int(Store().g_classes.size()); }

const PieceRec& Piece(int piece) { return Store().g_pieces[std::size_t(piece - 1)]; }
const LessonRec& Lesson(int lesson) { return Store().g_lessons[std::size_t(lesson - 1)]; }
const SpecialSubjectRec& SpecialSubject(int row) { return Store().g_specialSubjects[std::size_t(row - 1)]; }

// Rows of a lesson inside the table; a head always counts as one row.
int LessonRows(int lesson) {
    // The rows from this lesson to the end of the table. For lesson 9 of 10 that is 2, so a
    // rowCount of 4 is cut to 2, and a rowCount of 0 still gives 1. The lesson must be valid
    // already.
    const int left = std::min(Store().g_lessonCount, int(Store().g_lessons.size())) - lesson + 1;
    return std::clamp(Lesson(lesson).rowCount, 1, std::max(left, 1));
}

// The member lessons of a special subject (its head row), in member order; unresolved members
// are left out.
std::vector<int> MemberLessons(int head) {
    std::vector<int> lessons;
    const int rows = std::min(Store().g_specialSubjectCount, int(Store().g_specialSubjects.size()));
    // The members stand directly under their head, and rowCount counts only them, while a lesson's
    // rowCount includes its first row. A head in the last row of the table therefore has no
    // members.
    const int members = std::min(SpecialSubject(head).rowCount, rows - head);
    for (int k = 1; k <= members; ++k) {
        const int lesson = SpecialSubject(head + k).lessonIndex;
        if (ValidLesson(lesson)) lessons.push_back(lesson);
    }
    return lessons;
}

// The member lesson of a generated elective special subject that the student (head row) chose; 0
// when the student chose none of them.
int ChosenMemberLesson(int head, int studentRow) {
    const auto& students = Store().g_students;
    const int count = std::min(Store().g_studentCount, int(students.size()));
    if (studentRow < 1 || studentRow > count) return 0;
    // The student's choices are the rows under the head row, cut off at the end of the table.
    const int choices = std::min(students[std::size_t(studentRow - 1)].rowCount, count - studentRow);
    // The order of the members decides, not that of the student's choices: a student who chose two
    // of them gets the one the special subject lists first.
    for (int lesson : MemberLessons(head))
        for (int k = 1; k <= choices; ++k)
            if (std::memcmp(students[std::size_t(studentRow - 1 + k)].lessonCode, Lesson(lesson).code, CODE_LEN) == 0)
                return lesson;
    return 0;
}

// The first teacher (in teacher order) whose homeroom class is the class; 0 none.
int HomeroomTeacherOf(int classRow) {
    // A row outside the class table leaves here, so a class row of 0 is never compared with what
    // the homeroom lookup gives for a teacher.
    if (!ValidClass(classRow)) return 0;
    for (int t = 1; t <= std::min(Store().g_teacherCount, int(Store().g_teachers.size())); ++t)
        if (GetTeacherHomeroomClass(t) == classRow) return t;
    return 0;
}

// The name of a class row; CELL_MISSING_TEXT when the row does not exist or has no entry.
std::string ClassText(int classRow, bool abbreviation) {
    if (!ValidClass(classRow)) return MissingName();
    return CodeTextOrMissing(Store().g_classes[std::size_t(classRow - 1)].code, abbreviation);
}

// The subject name of a lesson's subject-name code, into the text and the tooltip.
void PutLessonSubject(int lesson, const DisplayLayoutRec& layout, char* subject, CellTooltipParts* tooltip) {
    const char* code = Lesson(lesson).subjectCode;
    // A code without an entry leaves the text alone. The callers have put the missing text there
    // beforehand, so that is what shows. The tooltip takes the full name even where the cell is
    // abbreviated.
    if (auto name = CodeText(code, SubjectAbbreviated(layout))) Put(subject, *name);
    if (tooltip) AppendName(tooltip->subject, CodeTextOrMissing(code, false));
}

// One of the texts of several lesson rows as the form (gout, gour) asks for it.
void PutRowsText(int form, const std::vector<std::string>& names, int width, bool abbreviated, char* text) {
    // Any other form leaves the text as the caller set it. Form 2 takes the first name, so the
    // list must not be empty.
    if (form == 1) Put(text, SideBySide(names, width, abbreviated));
    else if (form == 2) Put(text, names.front());
}

// ---------------------------------------------------------------------------------------------
// Drawing

int LineCount(const DisplayLayoutRec& layout) { return std::clamp(layout.ksu, 1, 3); }
int LineItem(const DisplayLayoutRec& layout, int line) {
    return line == 0 ? layout.kno1 : line == 1 ? layout.kno2 : layout.kno3;
}
bool ShowsClassItem(const DisplayLayoutRec& layout) {
    for (int u = 0; u < LineCount(layout); ++u)
        if (LineItem(layout, u) == kItemClass) return true;
    return false;
}

bool BlackPages() { return g_drawing.g_pageOutput == 1 && g_settings.g_printColor == 0; }

// The class item and unknown items become the null element. Each case here needs the same element
// name in CloseTag, or the XML would not be well formed.
const char* OpenTag(int item) {
    switch (item) {
    case kItemSubject: return "<subject>";
    case kItemTeacher: return "<teacher>";
    case kItemRoom: return "<room>";
    default: return "<null>";
    }
}
const char* CloseTag(int item) {
    switch (item) {
    case kItemSubject: return "</subject>";
    case kItemTeacher: return "</teacher>";
    case kItemRoom: return "</room>";
    default: return "</null>";
    }
}

// The lines of a cell into the export lines: text export at the cell's column, XML as elements.
void ExportLines(CellTextOutput& out, const DisplayLayoutRec& layout, int column,
                 const std::array<std::string, 3>& lines, const std::array<int, 3>& items, int count) {
    for (int u = 0; u < count; ++u) {
        std::string& line = out.lines[std::size_t(u)];
        const std::string& text = lines[std::size_t(u)];
        // XML elements are appended, so they stand in the order of the calls and the column plays
        // no part. The text export below writes each field at its column instead.
        if (out.kind == CELL_EXPORT_XML) {
            line += OpenTag(items[std::size_t(u)]) + XmlEscaped(Trimmed(text)) + CloseTag(items[std::size_t(u)]);
            continue;
        }
        // The comma belongs to the field and takes the byte at the column itself, which moves the
        // text one byte to the right.
        const std::string field = (out.commaSeparated && layout.ml != 0 ? "," : "") + text;
        const std::size_t at = std::size_t(std::max(column, 0));
        // The line grows with blanks only as far as the field reaches: 10 bytes at column 20 of an
        // empty line make it 30 bytes long. The replacement overwrites the same number of bytes,
        // so cells already written further right keep their places.
        if (line.size() < at + field.size()) line.resize(at + field.size(), ' ');
        line.replace(at, field.size(), field);
    }
}

// The lines of a cell on the drawing context, in one colour, from (x, y) down.
void DrawLines(const TimetableCellRec& cell, const std::array<std::string, 3>& lines, int count, COLORREF colour) {
    IDrawContext* dc = cell.dc;
    // Without a line height the pitch is that of the font selected in the context, so the font has
    // to be selected before the call.
    const int pitch = cell.lineHeight > 0 ? cell.lineHeight : dc->GetTextMetrics().tmHeight;
    // Colour and background mode are kept and put back below, because the context belongs to the
    // caller. The transparent mode keeps the text from painting over the cell's background.
    const COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    for (int u = 0; u < count; ++u) {
        const std::string text = Trimmed(lines[std::size_t(u)]);
        if (!text.empty()) dc->TextOut(cell.x, cell.y + u * pitch, text);
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}

// An export takes precedence over drawing: when a cell has both an export target and a context,
// its lines go only into the export. With neither, nothing happens.
void OutputLines(const TimetableCellRec& cell, const std::array<std::string, 3>& lines,
                 const std::array<int, 3>& items, int count, COLORREF colour) {
    if (cell.output && cell.output->kind != CELL_EXPORT_NONE)
        ExportLines(*cell.output, *cell.layout, cell.textColumn, lines, items, count);
    else if (cell.dc)
        DrawLines(cell, lines, count, colour);
}

std::string Centred(std::string_view mark, int width) {
    // A 2-byte mark in a width of 8 gets (8 - 2) / 2 = 3 blanks before it, and Cut fills up the 3
    // after it. An odd remainder falls on the right.
    const int lead = std::max(0, (width - int(mark.size())) / 2);
    return Cut(std::string(std::size_t(lead), ' ') + std::string(mark), width);
}
}  // namespace

// ---------------------------------------------------------------------------------------------

int CellColourCategory(int state) {
    // These two states are tested first so that no range below can claim them. Every other
    // negative state, and every state from the absolute threshold up, ends as absolute. With
    // thresholds of 10 and 50, 9 is clean, 10 and 49 are considered and 50 is absolute.
    if (state == CELL_FIXED || state == CELL_UNUSABLE) return CELL_CATEGORY_FIXED;
    if (state >= 0 && state < g_rules.g_consideredThreshold) return CELL_CATEGORY_CLEAN;
    if (state >= g_rules.g_consideredThreshold && state < g_rules.g_absoluteThreshold) return CELL_CATEGORY_CONSIDERED;
    return CELL_CATEGORY_ABSOLUTE;
}

COLORREF CellTextColour(int category) {
    // Pages printed without colour are black for every category; otherwise only fixed and
    // slot-only cells reach the black default.
    if (BlackPages()) return kBlack;
    switch (category) {
    case CELL_CATEGORY_CLEAN: return HighlightColor(kHighlightBlue);
    case CELL_CATEGORY_CONSIDERED: return HighlightColor(kHighlightOrange);
    case CELL_CATEGORY_ABSOLUTE: return HighlightColor(kHighlightRed);
    default: return kBlack;
    }
}

// The state is judged before the piece: slot families first, then forbidden states, then the
// one-character mark, and only then the piece's own texts. The result is the colour category of
// the cell and not a success code. mode is handed on as the student row, or -1 for none.
int GetCellDisplay(int piece, int state, const DisplayLayoutRec& layout, char* subject, char* teacher,
                   char* classText, char* room, int homeroomClass, int mode, CellTooltipParts* tooltip) {
    Blank(subject);
    Blank(teacher);
    Blank(classText);
    Blank(room);
    const int category = CellColourCategory(state);
    const bool oneCharacter = layout.mm == 1;

    if (const SlotFamily* family = SlotFamilyOf(state)) {
        const auto& names = g_texts.g_specialSlotNames[std::size_t(family->nameIndex)];
        const auto& shortNames = g_texts.g_specialSlotShortNames[std::size_t(family->nameIndex)];
        if (oneCharacter || SubjectAbbreviated(layout)) Put(subject, Cut(shortNames, kSlotShortBytes));
        else Put(subject, Cut(names, kSlotNameBytes));
        if (tooltip) AppendName(tooltip->subject, Cut(names, kSlotNameBytes));
        // Of the slot families only these two show a teacher, the homeroom teacher of the class.
        // They count as fixed even when no such teacher is found, and the teacher text then stays
        // blank.
        if (family->state != SLOT_HR && family->state != SLOT_MORAL) return CELL_CATEGORY_SLOT_ONLY;
        if (const int t = HomeroomTeacherOf(homeroomClass)) {
            const char* code = Store().g_teachers[std::size_t(t - 1)].code;
            Put(teacher, CodeTextOrMissing(code, layout.flgt == 1));
            if (tooltip) AppendName(tooltip->teacher, CodeTextOrMissing(code, false));
        }
        return CELL_CATEGORY_FIXED;
    }
    if (IsForbiddenState(state)) {
        // A double-byte mark does not fit into a cell one byte wide, so a single letter stands in
        // for it there.
        Put(subject, oneCharacter ? std::string(kForbiddenLetter) : Centred(kForbiddenMark, CellWidth(layout)));
        return CELL_CATEGORY_SLOT_ONLY;
    }
    if (oneCharacter && piece > 0) {
        // The marks stand in the order absolute, considered, clean, fixed. The mark goes into both
        // the subject and the teacher text, so a cell set to either item shows it; the class and
        // room texts stay blank.
        const auto& marks = g_texts.g_cellMarkTexts;  // "?", "+", "o", "*"
        const std::size_t k = category == CELL_CATEGORY_CLEAN ? 2 : category == CELL_CATEGORY_CONSIDERED ? 1
                            : category == CELL_CATEGORY_FIXED ? 3 : 0;
        Put(subject, Cut(marks[k], 1));
        Put(teacher, Cut(marks[k], 1));
        return category;
    }
    // A cell without a piece needs no test of its own: for piece 0 the call leaves all four texts
    // blank.
    FormatPieceCellTexts(piece, layout, subject, teacher, classText, room, mode, tooltip);
    return category;
}

int FormatPieceCellTexts(int piece, const DisplayLayoutRec& layout, char* subject, char* teacher, char* classText,
                         char* room, int mode, CellTooltipParts* tooltip) {
    Blank(subject);
    Blank(teacher);
    Blank(classText);
    Blank(room);
    if (!ValidPiece(piece)) return 0;
    // From here on the missing text stands in each buffer until a lookup replaces it, so the early
    // returns below leave a visible sign of what could not be found.
    PutMissing(subject);
    PutMissing(teacher);
    PutMissing(classText);
    PutMissing(room);
    const PieceRec& p = Piece(piece);

    if (auto name = CodeText(p.classCode, Abbreviated(layout.flgc, p.shareCount))) Put(classText, *name);
    if (tooltip) AppendName(tooltip->classText, CodeTextOrMissing(p.classCode, false));

    if (IsSpecialSubjectPiece(p)) {
        // For a special-subject piece lessonIndex is a row of the special-subject table, so it
        // must not be passed to Lesson.
        const int head = p.lessonIndex;
        if (!ValidSpecialSubject(head)) return 0;
        const SpecialSubjectRec& s = SpecialSubject(head);
        // Only generated subjects, known by the first two bytes of their code, are replaced by the
        // student's own choice. Without a student, or when the student chose none of the members,
        // chosen is 0 and the special subject's name is shown.
        const int chosen = (std::memcmp(s.code, GENERATED_SPECIAL_SUBJECT_PREFIX, 2) == 0 && mode != -1)
                               ? ChosenMemberLesson(head, mode) : 0;
        if (chosen > 0) {
            PutLessonSubject(chosen, layout, subject, tooltip);
        } else {
            if (SubjectAbbreviated(layout)) Put(subject, std::string_view(s.abbreviation, kAbbrevBytes));
            else Put(subject, std::string_view(s.name, kSpecialNameBytes));
            if (tooltip) AppendName(tooltip->subject, std::string_view(s.name, kSpecialNameBytes));
        }
        // The teachers and rooms of the members are shown only when the layout asks for them.
        if (layout.gout == 2 || layout.gout == 99) {
            // The first member that resolves supplies both texts; when none does, the missing text
            // stays.
            const std::vector<int> members = MemberLessons(head);
            if (!members.empty()) FormatLessonCellTexts(members.front(), layout, teacher, room, tooltip);
        }
        return 0;
    }
    if (!ValidLesson(p.lessonIndex)) return 0;
    PutLessonSubject(p.lessonIndex, layout, subject, tooltip);
    FormatLessonCellTexts(p.lessonIndex, layout, teacher, room, tooltip);
    return 0;
}

int FormatLessonCellTexts(int lesson, const DisplayLayoutRec& layout, char* teacher, char* room,
                          CellTooltipParts* tooltip) {
    if (!ValidLesson(lesson)) return 0;
    const int rows = LessonRows(lesson);
    const bool teacherAbbrev = Abbreviated(layout.flgt, rows);
    const bool roomAbbrev = Abbreviated(layout.flgr, rows);
    std::vector<std::string> teachers, rooms;
    // All rows are gathered even when only the first is shown, because the tooltip lists every
    // teacher and room by full name.
    for (int n = 0; n < rows; ++n) {
        const LessonRec& row = Lesson(lesson + n);
        teachers.push_back(CodeTextOrMissing(row.teacherCode, teacherAbbrev));
        rooms.push_back(RoomText(row.roomCode, roomAbbrev));
        if (tooltip) {
            AppendName(tooltip->teacher, CodeTextOrMissing(row.teacherCode, false));
            AppendName(tooltip->room, RoomText(row.roomCode, false));
        }
    }
    // A gout of 99 holds the rooms to the first row as well, whatever gour asks for.
    if (rows == 1 || layout.gout == 99) {
        Put(teacher, teachers.front());
        Put(room, rooms.front());
        return 0;
    }
    const int width = CellWidth(layout);
    PutRowsText(layout.gout, teachers, width, teacherAbbrev, teacher);
    PutRowsText(layout.gour, rooms, width, roomAbbrev, room);
    return 0;
}

// entity is the teacher or room row whose timetable is shown, and third receives the counterpart:
// the room for a teacher, the teacher for a room. A continuation row is refused with -1, since the
// classes are counted from the head row.
int FormatPieceClassTexts(int piece, int entity, int target, const DisplayLayoutRec& layout, char* subject,
                          char* classText, char* third, CellTooltipParts* tooltip) {
    Blank(subject);
    Blank(classText);
    Blank(third);
    if (!ValidPiece(piece) || IsPieceContRow(Piece(piece))) return -1;
    const PieceRec& p = Piece(piece);

    std::vector<int> shares;
    int classRow = 0;
    // Classes are numbered from 1 and the walk ends at the first negative result, so their count
    // comes from the walk and not from shareCount.
    for (int n = 1; GetPieceClass(n, piece, classRow) >= 0; ++n) {
        shares.push_back(classRow);
        if (tooltip) AppendName(tooltip->classText, ClassText(classRow, false));
    }
    const int count = int(shares.size());
    const bool abbreviated = Abbreviated(layout.flgc, count);
    const int width = CellWidth(layout);
    if (count >= 1 && (count == 1 || layout.gouc == 2)) {
        Put(classText, Cut(ClassText(shares.front(), abbreviated), std::min(width, kNameBytes)));
    } else if (count >= 2 && layout.gouc == 1) {
        std::vector<std::string> names;
        for (int c : shares) names.push_back(ClassText(c, abbreviated));
        Put(classText, SideBySide(names, width, abbreviated));
    } else if (count >= 2 && layout.gouc == 3) {
        // Cut pads the first abbreviation to 3 bytes, so the classes 3A, B and C give "3A /B/C", 7
        // bytes in all.
        std::string text = Cut(Trimmed(ClassText(shares.front(), true)), kSideBySideAbbrevMax);
        for (std::size_t i = 1; i < shares.size(); ++i) {
            const std::string abbreviation = ClassText(shares[i], true);
            // The first character may take two bytes, and cutting it to one would leave half a
            // character. ClassText never returns an empty text, so byte 0 is there.
            const bool wide = IsSjisLeadByte(static_cast<unsigned char>(abbreviation[0]));
            text += '/' + abbreviation.substr(0, wide ? 2 : 1);
        }
        Put(classText, Cut(text, width));
    }

    const int mode = target == CELL_TARGET_ROOM ? 2 : 1;
    if (!IsSpecialSubjectPiece(p)) {
        FormatLessonRowTexts(p.lessonIndex, entity, mode, layout, subject, third, tooltip);
        return 0;
    }
    PutMissing(subject);
    PutMissing(third);
    if (!ValidSpecialSubject(p.lessonIndex)) return 0;
    // The member lesson that names the teacher or room gives the texts.
    char memberSubject[kText], memberThird[kText];
    for (int lesson : MemberLessons(p.lessonIndex)) {
        // The members are tried in scratch buffers, because the call overwrites both texts even
        // when no row of the lesson matches. Only a result of 0 means that the member names the
        // entity.
        if (FormatLessonRowTexts(lesson, entity, mode, layout, memberSubject, memberThird) != 0) continue;
        std::memcpy(subject, memberSubject, kText);
        std::memcpy(third, memberThird, kText);
        // The tooltip is filled by a second call for the matching member alone. Given to the
        // search itself, it would also collect the subjects of members that do not match.
        if (tooltip) FormatLessonRowTexts(lesson, entity, mode, layout, memberSubject, memberThird, tooltip);
        return 0;
    }
    // No member names the entity: the special subject's own name is shown, and third keeps the
    // missing text.
    const SpecialSubjectRec& s = SpecialSubject(p.lessonIndex);
    if (SubjectAbbreviated(layout)) Put(subject, std::string_view(s.abbreviation, kAbbrevBytes));
    else Put(subject, std::string_view(s.name, kSpecialNameBytes));
    if (tooltip) AppendName(tooltip->subject, std::string_view(s.name, kSpecialNameBytes));
    return 0;
}

int FormatLessonRowTexts(int lesson, int key, int mode, const DisplayLayoutRec& layout, char* subject, char* third,
                         CellTooltipParts* tooltip) {
    PutMissing(subject);
    PutMissing(third);
    if (!ValidLesson(lesson)) return -1;
    PutLessonSubject(lesson, layout, subject, tooltip);
    const int rows = LessonRows(lesson);
    const bool byTeacher = mode == 1;
    // Modes above 2 look for a later row of the same room: mode 3 takes the first match, mode 4
    // the second.
    const int wanted = mode > 2 ? mode - 2 : 1;
    int seen = 0;
    for (int n = 0; n < rows; ++n) {
        const LessonRec& row = Lesson(lesson + n);
        // The count goes up only when the key matches, since the second test is not reached
        // otherwise; seen therefore counts matches and not rows.
        if ((byTeacher ? row.teacherIndex : row.roomIndex) != key || ++seen < wanted) continue;
        if (byTeacher) {
            Put(third, RoomText(row.roomCode, Abbreviated(layout.flgr, rows)));
            if (tooltip) AppendName(tooltip->room, RoomText(row.roomCode, false));
        } else {
            Put(third, CodeTextOrMissing(row.teacherCode, Abbreviated(layout.flgt, rows)));
            if (tooltip) AppendName(tooltip->teacher, CodeTextOrMissing(row.teacherCode, false));
        }
        return 0;
    }
    // LessonRows gives at least 1, so a lesson without a matching row cannot be taken for the
    // success value 0.
    return rows;
}

int DrawTimetableCell(const TimetableCellRec& cell) {
    if (!cell.layout) return 0;
    const DisplayLayoutRec& layout = *cell.layout;
    const int count = LineCount(layout);
    const int width = CellWidth(layout);
    const bool exporting = cell.output && cell.output->kind != CELL_EXPORT_NONE;
    std::array<std::string, 3> lines;
    std::array<int, 3> items{};
    for (int u = 0; u < count; ++u) items[std::size_t(u)] = LineItem(layout, u);

    // Edited lines are put out as they are: black, not cut to the cell's width, and without a
    // tooltip.
    if (cell.editedLines) {
        for (int u = 0; u < count; ++u) lines[std::size_t(u)] = (*cell.editedLines)[std::size_t(u)];
        OutputLines(cell, lines, items, count, kBlack);
        return 0;
    }

    // The parts are handed to GetCellDisplay only when a tooltip will be built, which spares
    // exports and page output the extra full-name lookups.
    const bool wantTooltip = cell.tooltip && !exporting && g_drawing.g_pageOutput == 0 &&
                             (cell.piece > 0 || SlotFamilyOf(cell.state) != nullptr);
    CellTooltipParts parts;
    char texts[4][kText];
    const int category = GetCellDisplay(cell.piece, cell.state, layout, texts[0], texts[1], texts[2], texts[3],
                                        cell.classRow, cell.studentRow, wantTooltip ? &parts : nullptr);
    for (int u = 0; u < count; ++u) {
        const int item = items[std::size_t(u)];
        // A class item, like an unknown one, gives a line of blanks here, so the lines after it
        // keep their positions.
        const char* text = item == kItemSubject ? texts[0] : item == kItemTeacher ? texts[1]
                         : item == kItemRoom ? texts[3] : nullptr;
        lines[std::size_t(u)] = text ? Cut(std::string_view(text, kText), width) : std::string(std::size_t(width), ' ');
    }
    OutputLines(cell, lines, items, count, CellTextColour(category));

    if (wantTooltip) {
        std::string& tip = *cell.tooltip;
        // The assignment discards any earlier tooltip. A slot without a piece ends after the
        // piece-information label, as there is no placement to explain.
        tip = kLabelSubject + parts.subject + kLabelTeacher + parts.teacher + kLabelRoom + parts.room;
        if (ShowsClassItem(layout)) tip += kLabelClass + parts.classText;
        tip += kLabelPieceInfo;
        if (cell.piece > 0) BuildViolationReasons(cell.reasonLayout, cell.piece, cell.classRow, cell.day, cell.period, tip);
    }
    return 0;
}

int DrawComparisonCell(const ComparisonCellRec& cell) {
    if (!cell.layout) return 0;
    const DisplayLayoutRec& layout = *cell.layout;
    const int count = LineCount(layout);
    const int width = CellWidth(layout);
    std::array<std::string, 3> lines;
    for (auto& line : lines) line.assign(std::size_t(width), ' ');
    // One choice selects the text for both timetables: 1 the teacher, 2 the room, anything else
    // the subject. The index follows the buffer order of GetCellDisplay, where 2 is the class
    // text, so the room is 3.
    const int textIndex = cell.compareChoice == 1 ? 1 : cell.compareChoice == 2 ? 3 : 0;
    const int item = textIndex == 1 ? kItemTeacher : textIndex == 3 ? kItemRoom : kItemSubject;
    std::array<int, 3> items{item, item, item};

    char current[4][kText], compared[4][kText];
    GetCellDisplay(cell.piece, cell.state, layout, current[0], current[1], current[2], current[3], cell.classRow,
                   cell.studentRow);
    if (IsForbiddenState(cell.state)) {
        // The mark takes the second line when there is one, and the compared timetable is not
        // consulted for such a cell.
        lines[count >= 2 ? 1 : 0] = Cut(std::string_view(current[0], kText), width);
    } else {
        // The compared timetable holds only pieces: its cell is read as a free one.
        GetCellDisplay(cell.comparedPiece, CELL_FREE, layout, compared[0], compared[1], compared[2], compared[3],
                       cell.classRow, cell.studentRow);
        // A single line has room only for the current text. Two lines put the compared text under
        // it, and three set the arrow between them.
        lines[0] = Cut(std::string_view(current[textIndex], kText), width);
        if (count == 2) {
            lines[1] = Cut(std::string_view(compared[textIndex], kText), width);
        } else if (count == 3) {
            lines[1] = Centred(kDownArrow, width);
            lines[2] = Cut(std::string_view(compared[textIndex], kText), width);
        }
    }
    // The category GetCellDisplay returns is not used here; current and compared texts share one
    // colour.
    OutputLines(cell, lines, items, count, BlackPages() ? kBlack : HighlightColor(kHighlightBlue));
    return 0;
}
