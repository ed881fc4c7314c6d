/*
 * Lists the lessons or special subjects a detail screen can add, and turns a chosen row with its
 * marked classes into piece rows. List rows are worked out afresh from the tables on each call, so
 * a row number holds only while those tables stay as they were. Registration resolves the row,
 * checks the classes and the room, adds the piece rows with a fresh code on each head, and last
 * raises the load counters. A refusal shows its message and returns 0 before a counter is touched.
 */
#include "models/pieces/add_lesson.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/host/message_service.h"
#include "data/master/block_rows.h"
#include "data/master/special_subjects.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "models/basic/user_edit.h"

namespace {
constexpr int kTeacherDetail = 308;
constexpr int kMaxPieceNumber = 9999;
constexpr int kMaxUnits = 99;

bool StartsWith(const char* field, const char* prefix) {
    return std::strncmp(field, prefix, std::strlen(prefix)) == 0;
}
bool IsLessonHead(const LessonRec& l) { return !StartsWith(l.code, CONT_MARK_LESSON) && l.code[0] != ' '; }
bool IsOrdinarySpecialHead(const SpecialSubjectRec& s) {
    return !StartsWith(s.code, CONT_MARK_SPECIAL_SUBJECT) && !StartsWith(s.code, SPECIAL_SUBJECT_JS_PREFIX) &&
           !StartsWith(s.code, GENERATED_SPECIAL_SUBJECT_PREFIX);
}

// The count is capped by the array size, so the loops below can index without a further test.
int LessonRows() { return std::min(g_store.g_lessonCount, int(g_store.g_lessons.size())); }

// The lesson whose head is row `head` (1-based) names the teacher in one of its rows.
bool LessonHasTeacher(int head, int teacher) {
    const auto& rows = g_store.g_lessons;
    for (int i = head - 1; i < LessonRows(); ++i) {
        // The head is exempt from the mark test; the first later row without the mark belongs to
        // the next lesson.
        if (i > head - 1 && !StartsWith(rows[std::size_t(i)].code, CONT_MARK_LESSON)) break;
        if (rows[std::size_t(i)].teacherIndex == teacher) return true;
    }
    return false;
}

// The rows (1-based) the mode lists, in table order.
std::vector<int> ListedRows(int mode, int entity) {
    std::vector<int> rows;
    const auto& d = g_store;
    if (mode == ADD_TEACHER_LESSON || mode == ADD_CLASS_LESSON) {
        for (int i = 0; i < LessonRows(); ++i) {
            if (!IsLessonHead(d.g_lessons[std::size_t(i)])) continue;
            if (mode == ADD_TEACHER_LESSON && !LessonHasTeacher(i + 1, entity)) continue;
            rows.push_back(i + 1);
        }
        return rows;
    }
    // The finder takes a running number n and ends the walk with a row of 0 or less; rows skipped
    // below still use up their n.
    for (int n = 1;; ++n) {
        const int row = mode == ADD_TEACHER_SPECIAL ? FindNthSpecialSubjectOfTeacher(n, entity)
                                                    : GetSpecialSubjectHeadIndex(n);
        if (row <= 0) break;
        if (mode == ADD_CLASS_SPECIAL && !IsOrdinarySpecialHead(d.g_specialSubjects[std::size_t(row - 1)])) continue;
        rows.push_back(row);
    }
    return rows;
}

bool IsClassMode(int mode) { return mode == ADD_CLASS_LESSON || mode == ADD_CLASS_SPECIAL; }

// Fills all ten bytes without a closing zero: 7 gives "P0007" and five blanks. Just five
// characters are copied, so a number above 9999 is cut: 10000 would read "P1000".
void NumberCode(char (&code)[10], int number) {
    char text[16];
    std::snprintf(text, sizeof text, "P%04d", number);
    std::memset(code, ' ', sizeof code);
    std::memcpy(code, text, 5);
}

void Refuse(const char* text, const char* caption) { ShowMessage(text, caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL); }

int PieceRoom() {
    const auto& d = g_store;
    return std::min(g_settings.g_pieceCapacity, int(d.g_pieces.size())) - d.g_pieceCount;
}

PieceRec PieceRow(const char* code, const AddLessonChoice& choice, int classRow) {
    PieceRec p{};
    CopyCodeField(p.code, code);
    CopyCodeField(p.lessonCode, choice.code);
    p.lessonIndex = choice.row;
    p.shareCount = choice.classCount;
    p.classIndex = classRow;
    CopyCodeField(p.classCode, g_store.g_classes[std::size_t(classRow - 1)].code);
    return p;
}

// Week 2 goes into the same counter, multiplied by WEEK2_COUNT_FACTOR, but only in the fixed and
// variable modes; otherwise the sum is week 1 alone.
int Counted(const AddLessonChoice& choice) {
    const int mode = g_settings.g_timetableMode;
    const bool twoWeeks = mode == TT_MODE_FIXED || mode == TT_MODE_VARIABLE;
    return choice.units1 + (twoWeeks ? choice.units2 * WEEK2_COUNT_FACTOR : 0);
}
}  // namespace

int AddLessonModeOf(int screen, bool special) {
    if (screen == kTeacherDetail) return special ? ADD_TEACHER_SPECIAL : ADD_TEACHER_LESSON;
    return special ? ADD_CLASS_SPECIAL : ADD_CLASS_LESSON;
}

const char* AddLessonCaption(int mode) {
    return mode == ADD_TEACHER_SPECIAL || mode == ADD_CLASS_SPECIAL ? "追加（特別科目）" : "追加（普通科目）";
}

int AddLessonListKind(int mode) {
    switch (mode) {
    case ADD_TEACHER_LESSON: return 1;
    case ADD_TEACHER_SPECIAL: return 3;
    case ADD_CLASS_LESSON: return 0;
    default: return 2;
    }
}

int CountAddLessonRows(int mode, int entity) { return int(ListedRows(mode, entity).size()); }

AddLessonChoice AddLessonChoiceOf(int mode, int row, int entity) {
    AddLessonChoice choice;
    const std::vector<int> rows = ListedRows(mode, entity);
    if (row < 0 || row >= int(rows.size())) return choice;
    choice.row = rows[std::size_t(row)];
    const auto& d = g_store;
    int week2Change = 0;
    if (mode == ADD_TEACHER_LESSON || mode == ADD_CLASS_LESSON) {
        const LessonRec& l = d.g_lessons[std::size_t(choice.row - 1)];
        CopyCodeField(choice.code, l.code);
        choice.classCount = l.classCount;
        choice.units1 = l.hours;
        week2Change = l.week2Change;
    } else {
        const SpecialSubjectRec& s = d.g_specialSubjects[std::size_t(choice.row - 1)];
        CopyCodeField(choice.code, s.code);
        choice.classCount = s.classCount;
        choice.units1 = s.hours;
        week2Change = s.week2Change;
    }
    // week2Change is a difference from week 1: 3 periods with a change of -5 give 0, and 97 with
    // +5 give 99.
    choice.units2 = std::clamp(choice.units1 + week2Change, 0, kMaxUnits);
    return choice;
}

bool AddLessonShowsClasses(int mode, const AddLessonChoice& choice) {
    return !IsClassMode(mode) || choice.classCount > 1;
}

bool NextPieceCode(char (&code)[10]) {
    NumberCode(code, g_store.g_pieceCount + 1);
    // The limit is tested before the lookup because a number above 9999 does not fit the code.
    if (g_store.g_pieceCount + 1 <= kMaxPieceNumber && FindPieceByCode(code) <= 0) return true;
    const int last = std::min(g_settings.g_pieceCapacity, kMaxPieceNumber);
    for (int n = 1; n <= last; ++n) {
        NumberCode(code, n);
        if (FindPieceByCode(code) <= 0) return true;
    }
    return false;
}

int RegisterAddLesson(int mode, int row, int entity, const std::vector<int>& markedClasses, bool classListShown,
                      const char* caption) {
    const AddLessonChoice choice = AddLessonChoiceOf(mode, row, entity);
    if (choice.row <= 0) return 0;
    std::vector<int> classes;
    // Rows outside the class table and repeats are dropped first, so m counts distinct classes.
    for (int c : markedClasses)
        if (c >= 1 && c <= g_store.g_classCount && std::find(classes.begin(), classes.end(), c) == classes.end())
            classes.push_back(c);
    std::sort(classes.begin(), classes.end());
    const int c = choice.classCount;
    // With no list shown in a class mode, the one class counted is the screen's own.
    const int m = classListShown ? int(classes.size()) : 1;
    if (IsClassMode(mode)) {
        if (m > c) return Refuse(kClassesTooManyText, caption), 0;
        if (m < c) return Refuse(kClassesTooFewText, caption), 0;
        // The screen's class heads the piece; the others follow in class-table order.
        classes.erase(std::remove(classes.begin(), classes.end(), entity), classes.end());
        classes.insert(classes.begin(), entity);
        // Later steps index the class table with this row unchecked, so it must lie within 1 to
        // g_classCount.
        if (entity < 1 || entity > g_store.g_classCount) return 0;
    } else if (c < 1 || m == 0 || m % c != 0) {
        // Teacher modes need a multiple of c: with c = 2, four classes make two pieces and three
        // are refused. Testing c < 1 first keeps the remainder from dividing by zero.
        return Refuse(kClassesTooFewText, caption), 0;
    }
    // Every row must fit, and every piece get a code, before the first one is written.
    const int pieces = IsClassMode(mode) ? 1 : m / c;
    // Each class takes a row of its own, CONT rows included, so the room is held against classes
    // and not against pieces.
    if (PieceRoom() < int(classes.size())) return Refuse(kPieceTableFullText, caption), 0;

    UserEdit edit;
    char contCode[10];
    std::memset(contCode, ' ', sizeof contCode);
    std::memcpy(contCode, CONT_MARK_PIECE, std::strlen(CONT_MARK_PIECE));
    // The row count to fall back to when a later piece finds no free code.
    const int added = g_store.g_pieceCount;
    for (int piece = 0; piece < pieces; ++piece) {
        char code[10];
        if (!NextPieceCode(code)) {
            // Nothing half-made: the pieces of this registration go again.
            while (g_store.g_pieceCount > added) (void)DeletePiece(g_store.g_pieceCount);
            return Refuse(kPieceTableFullText, caption), 0;
        }
        const int groupSize = IsClassMode(mode) ? int(classes.size()) : c;
        for (int k = 0; k < groupSize; ++k) {
            // Pieces take consecutive groups of the sorted classes in the teacher modes: with c =
            // 2 and classes 1, 3, 5, 8 the first gets 1 and 3, the second 5 and 8.
            const int classRow = classes[std::size_t(piece * groupSize + k)];
            (void)AddPiece(PieceRow(k == 0 ? code : contCode, choice, classRow));
        }
    }
    // Class modes charge every class of the piece once; teacher modes charge the teacher per
    // piece, so 3 periods and 2 pieces add 6.
    const int counted = Counted(choice);
    if (IsClassMode(mode)) {
        for (int classRow : classes) g_store.g_classes[std::size_t(classRow - 1)].lessonHours += counted;
    } else if (entity >= 1 && entity <= g_store.g_teacherCount) {
        g_store.g_teachers[std::size_t(entity - 1)].assignedHours += counted * pieces;
    }
    return pieces;
}
