/*
 * Holds the rules of the exam timetable: its slots, the subject and supervisor of each class in
 * each slot, and the checks made before a supervisor is assigned. Cells lie in two flat arrays of
 * g_store, EXAM_MAX_SLOTS per class, as 1-based numbers with 0 for empty, while the parameters and
 * results of the edit functions are mostly 0-based with -1 for none. Slot names are code
 * dictionary entries whose code carries the slot number, so names, cells and g_examSlotCount must
 * change together. Teacher rows have no storage; they are found by searching a slot for the
 * teacher.
 */
#include "models/exam/exam_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/timetable/pieces.h"
#include "models/basic/user_edit.h"

ExamState g_exam;

namespace {

StateResetter resetter([] { g_exam = ExamState{}; });

constexpr int kSlotNameBytes = 8;
constexpr int kNameBytes = 10;
constexpr int kAbbrevBytes = 5;

std::function<std::string(std::string_view)>& NameDecoder() {
    // Created on first use, so a decoder can be set whatever the order in which static objects are
    // initialised.
    static std::function<std::string(std::string_view)> decoder;
    return decoder;
}

int ClassCount() { return std::min(g_store.g_classCount, int(g_store.g_classes.size())); }
int TeacherCount() { return std::min(g_store.g_teacherCount, int(g_store.g_teachers.size())); }
int SubjectCount() { return std::min(g_store.g_subjectNameCount, int(g_store.g_subjectNames.size())); }

bool ValidSlot(int slot) { return slot >= 0 && slot < g_exam.g_examSlotCount; }
// Asks for a complete row of cells in both arrays, not just for a class record: with 50 slots a
// class, class 2 needs 150 cells. The unchecked SubjectCell and SupervisorCell rely on this test.
bool ValidClass(int c) {
    return c >= 0 && c < ClassCount() && std::size_t(c + 1) * EXAM_MAX_SLOTS <= g_store.g_examSubjects.size() &&
           std::size_t(c + 1) * EXAM_MAX_SLOTS <= g_store.g_examSupervisors.size();
}
bool ValidTeacher(int t) { return t >= 0 && t < TeacherCount(); }

// Checks nothing; the caller must have validated the class and kept slot below EXAM_MAX_SLOTS.
// With 50 slots a class, class 2 and slot 3 lie at index 103.
int& SubjectCell(int c, int slot) { return g_store.g_examSubjects[std::size_t(c) * EXAM_MAX_SLOTS + std::size_t(slot)]; }
int& SupervisorCell(int c, int slot) {
    return g_store.g_examSupervisors[std::size_t(c) * EXAM_MAX_SLOTS + std::size_t(slot)];
}

// The slot name as the dictionary holds it: up to 8 bytes (never cutting a character), blanks.
void PadSlotName(std::string_view name, char* field) {
    std::memset(field, ' ', kNameBytes);
    char cut[kSlotNameBytes + 1] = {};
    // A view need not end in a zero byte, so at most 8 bytes go through a terminated buffer before
    // the copy that respects character bounds.
    std::memcpy(cut, name.data(), std::min<std::size_t>(name.size(), kSlotNameBytes));
    CopySjisText(field, cut, int(std::min<std::size_t>(name.size(), kSlotNameBytes)));
    for (int i = 0; i < kNameBytes; ++i)
        if (field[i] == '\0') field[i] = ' ';
}

// 0-based dictionary index of slot s's entry, or -1.
int SlotEntryIndex(int slot) {
    const std::string code = ExamSlotCode(slot);
    return FindCodeDictIndex(code.c_str(), std::min(g_store.g_codeDictCount, int(g_store.g_codeDict.size())));
}

// Gives the D entries, in dictionary order, the codes of slots 0, 1, 2 ...
void RenumberSlotEntries() {
    auto& d = g_store;
    int next = 0;
    const int count = std::min(d.g_codeDictCount, int(d.g_codeDict.size()));
    for (int i = 0; i < count; ++i) {
        CodeDictRec& e = d.g_codeDict[std::size_t(i)];
        if (e.code[0] != CODE_KIND_EXAM_SLOT) continue;
        const std::string code = ExamSlotCode(next++);
        if (std::memcmp(e.code, code.data(), CODE_LEN) != 0) {
            std::memcpy(e.code, code.data(), CODE_LEN);
            d.g_codeDictDirty = 1;
        }
    }
}

// Adds the entry of slot s; false (after a message) when the table or the dictionary is full.
bool AddSlotEntry(int slot, std::string_view name) {
    char field[kNameBytes];
    PadSlotName(name, field);
    char abbreviation[kAbbrevBytes];
    std::memset(abbreviation, ' ', kAbbrevBytes);
    const std::string code = ExamSlotCode(slot);
    return AddCodeDictEntry(code.c_str(), field, abbreviation) >= 0;
}

// Asked before anything is changed, so that a full table or dictionary leaves the timetable as it
// was. The dictionary's limit is the smaller of the configured capacity and the space it really
// has.
bool RoomForSlot() {
    if (g_exam.g_examSlotCount >= EXAM_MAX_SLOTS) {
        ShowMessage(kExamSlotsFullText, kExamCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    if (g_store.g_codeDictCount >= std::min(g_settings.g_codeDictCapacity, int(g_store.g_codeDict.size()))) {
        ShowMessage("名称コードが一杯で試験日時を追加できません。", kExamCaption,
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    return true;
}

// Teachers are stored 1-based, hence t + 1. Columns beyond the slots in use are not counted.
int SupervisionsOfTeacher(int t) {
    int n = 0;
    for (int c = 0; c < ClassCount(); ++c) {
        if (!ValidClass(c)) continue;
        for (int s = 0; s < g_exam.g_examSlotCount; ++s)
            if (SupervisorCell(c, s) == t + 1) ++n;
    }
    return n;
}

std::string CodeName(const char* code) {
    std::array<char, 20> name;
    LookupCodeName(code, name);
    return std::string(name.data(), kNameBytes);
}

void Inform(const char* text) { ShowMessage(text, kExamCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL); }

}  // namespace

// Accepts slots up to EXAM_MAX_SLOTS, also unused ones. The result is the stored 1-based number,
// and 0 means either an empty cell or a position outside the table.
int ExamSubjectAt(int c, int slot) {
    return ValidClass(c) && slot >= 0 && slot < EXAM_MAX_SLOTS ? SubjectCell(c, slot) : 0;
}

int ExamSupervisorAt(int c, int slot) {
    return ValidClass(c) && slot >= 0 && slot < EXAM_MAX_SLOTS ? SupervisorCell(c, slot) : 0;
}

int SupervisedClass(int teacher, int slot) {
    // A negative teacher must be turned away here: -1 would search for 0 and find the first class
    // without a supervisor.
    if (!ValidSlot(slot) || teacher < 0) return -1;
    for (int c = 0; c < ClassCount(); ++c)
        if (ValidClass(c) && SupervisorCell(c, slot) == teacher + 1) return c;
    return -1;
}

// Brings both row kinds down to a class index, so that callers can work on the cells in one way. A
// teacher row has a class only while that teacher supervises one in the slot.
int ExamCellClass(int rowKind, int slot, int row) {
    if (!ValidSlot(slot)) return -1;
    if (rowKind == EXAM_CLASS_ROWS) return ValidClass(row) ? row : -1;
    return ValidTeacher(row) ? SupervisedClass(row, slot) : -1;
}

// Entries are deleted from the last to the first, so that a deletion does not shift the ones still
// to be looked at.
void EmptyExamTimetable() {
    auto& d = g_store;
    std::fill(d.g_examSubjects.begin(), d.g_examSubjects.end(), 0);
    std::fill(d.g_examSupervisors.begin(), d.g_examSupervisors.end(), 0);
    // Every slot name goes, also one that an earlier load left beyond the slots in use.
    for (int i = std::min(d.g_codeDictCount, int(d.g_codeDict.size())); i >= 1; --i)
        if (d.g_codeDict[std::size_t(i - 1)].code[0] == CODE_KIND_EXAM_SLOT) (void)DeleteCodeDictEntry(i);
    g_exam.g_examSlotCount = 0;
    g_exam.g_examDirty = 0;
}

void DropExamTimetable(int codeDictDirtyAtOpen) {
    EmptyExamTimetable();
    // Must follow the emptying, so that whatever mark the deletions leave is replaced by the
    // caller's value.
    g_store.g_codeDictDirty = codeDictDirtyAtOpen;
}

std::string ExamSlotCode(int slot) {
    char code[CODE_LEN + 1];
    // Slot 7 gives "D0007" and five blanks, the full ten bytes by which the dictionary is
    // searched.
    std::snprintf(code, sizeof code, "D%04d     ", slot);
    return std::string(code, CODE_LEN);
}

// Gives ten bytes in either case; a slot that is not in use or has no entry yields blanks.
std::string ExamSlotName(int slot) {
    const int i = ValidSlot(slot) ? SlotEntryIndex(slot) : -1;
    if (i < 0) return std::string(kNameBytes, ' ');
    return std::string(g_store.g_codeDict[std::size_t(i)].name, kNameBytes);
}

int AppendExamSlot(std::string_view name) {
    UserEdit edit;
    if (!RoomForSlot()) return -1;
    const int slot = g_exam.g_examSlotCount;
    // The entry comes first because it can still fail; cells and count are touched only after it
    // stands.
    if (!AddSlotEntry(slot, name)) return -1;
    for (int c = 0; c < ClassCount(); ++c) {
        if (!ValidClass(c)) continue;
        // The column is cleared before the count takes it into use, so that nothing left over
        // there shows up in the new slot.
        SubjectCell(c, slot) = 0;
        SupervisorCell(c, slot) = 0;
    }
    ++g_exam.g_examSlotCount;
    g_exam.g_examDirty = 1;
    return 0;
}

// Inserting at 1 among 3 slots turns codes 2 and 1 into 3 and 2, adds the new name as 1, moves the
// cell columns the same way and empties column 1. RoomForSlot ensures that the column to the right
// of the last slot exists.
int InsertExamSlot(int slot, std::string_view name) {
    UserEdit edit;
    if (!ValidSlot(slot) || !RoomForSlot()) return -1;
    auto& d = g_store;
    const int count = g_exam.g_examSlotCount;
    // The later slots take the next numbers, from the last one down so that no code repeats.
    for (int s = count - 1; s >= slot; --s) {
        const int i = SlotEntryIndex(s);
        if (i < 0) continue;
        const std::string code = ExamSlotCode(s + 1);
        std::memcpy(d.g_codeDict[std::size_t(i)].code, code.data(), CODE_LEN);
        d.g_codeDictDirty = 1;
    }
    if (!AddSlotEntry(slot, name)) {
        // Takes the shifted codes back: the gap left for the new entry closes again, and no cells
        // have moved yet.
        RenumberSlotEntries();
        return -1;
    }
    for (int c = 0; c < ClassCount(); ++c) {
        if (!ValidClass(c)) continue;
        // From right to left, so that each column is copied before it is overwritten.
        for (int s = count; s > slot; --s) {
            SubjectCell(c, s) = SubjectCell(c, s - 1);
            SupervisorCell(c, s) = SupervisorCell(c, s - 1);
        }
        SubjectCell(c, slot) = 0;
        SupervisorCell(c, slot) = 0;
    }
    ++g_exam.g_examSlotCount;
    g_exam.g_examDirty = 1;
    return 0;
}

// Removing slot 1 of 4 deletes its name, renumbers 2 and 3 to 1 and 2, and moves their cells one
// column left. The shift runs to the end of the row, not just to the last slot in use, and the
// freed last column is emptied.
int DeleteExamSlot(int slot) {
    UserEdit edit;
    if (!ValidSlot(slot)) return -1;
    if (const int i = SlotEntryIndex(slot); i >= 0) (void)DeleteCodeDictEntry(i + 1);  // found, so in range
    RenumberSlotEntries();
    for (int c = 0; c < ClassCount(); ++c) {
        if (!ValidClass(c)) continue;
        for (int s = slot; s < EXAM_MAX_SLOTS - 1; ++s) {
            SubjectCell(c, s) = SubjectCell(c, s + 1);
            SupervisorCell(c, s) = SupervisorCell(c, s + 1);
        }
        SubjectCell(c, EXAM_MAX_SLOTS - 1) = 0;
        SupervisorCell(c, EXAM_MAX_SLOTS - 1) = 0;
    }
    --g_exam.g_examSlotCount;
    g_exam.g_examDirty = 1;
    return 0;
}

int RenameExamSlot(int slot, std::string_view name) {
    UserEdit edit;
    const int i = ValidSlot(slot) ? SlotEntryIndex(slot) : -1;
    if (i < 0) return -1;
    char field[kNameBytes];
    PadSlotName(name, field);
    // The entry's present abbreviation is handed back in, so that only the name is new. The
    // dictionary call counts from 1, hence i + 1.
    SetCodeDictEntry(i + 1, field, g_store.g_codeDict[std::size_t(i)].abbreviation);
    g_exam.g_examDirty = 1;
    return 0;
}

// value is 0-based, and -1 empties a subject or supervisor. The result is the earlier value in the
// same form: a cell holding 5 that is set to 2 then holds 3 and returns 4. Results must be
// compared with kExamCellRefused and kExamCellNoClass before they are used as a previous value.
int SetExamCell(int rowKind, int what, int slot, int row, int value) {
    if (!ValidSlot(slot)) return kExamCellRefused;
    switch (what) {
    case EXAM_SET_SUBJECT: {
        // In teacher rows the subject belongs to the class the teacher supervises, so without one
        // there is no cell to write.
        const int c = ExamCellClass(rowKind, slot, row);
        if (c < 0) return kExamCellNoClass;
        if (value < -1 || value >= SubjectCount()) return kExamCellRefused;
        const int previous = SubjectCell(c, slot) - 1;
        SubjectCell(c, slot) = value + 1;
        g_exam.g_examDirty = 1;
        return previous;
    }
    case EXAM_SET_SUPERVISOR: {
        if (rowKind != EXAM_CLASS_ROWS || !ValidClass(row)) return kExamCellRefused;
        if (value < -1 || value >= TeacherCount()) return kExamCellRefused;
        // Keeps a teacher to one class per slot. The search includes this row, so setting the
        // supervisor who already stands here is refused too.
        if (value >= 0 && SupervisedClass(value, slot) >= 0) return kExamCellRefused;
        const int previous = SupervisorCell(row, slot) - 1;
        SupervisorCell(row, slot) = value + 1;
        g_exam.g_examDirty = 1;
        return previous;
    }
    case EXAM_SET_CLASS: {
        if (rowKind != EXAM_TEACHER_ROWS || !ValidTeacher(row) || !ValidClass(value)) return kExamCellRefused;
        // Unlike a supervisor set in class rows, this never replaces one: the class must be free
        // and the teacher idle in the slot. The previous value returned is therefore -1.
        if (SupervisorCell(value, slot) != 0 || SupervisedClass(row, slot) >= 0) return kExamCellRefused;
        const int previous = SupervisorCell(value, slot) - 1;
        SupervisorCell(value, slot) = row + 1;
        g_exam.g_examDirty = 1;
        return previous;
    }
    default:
        return kExamCellRefused;
    }
}

void ClearExamCell(int rowKind, int slot, int row) {
    // Found before anything is cleared, because in teacher rows the class is known only through
    // the supervisor cell. Both lines of the cell go, the subject as well.
    const int c = ExamCellClass(rowKind, slot, row);
    if (c < 0) return;
    SubjectCell(c, slot) = 0;
    SupervisorCell(c, slot) = 0;
    g_exam.g_examDirty = 1;
}

// For a teacher, the number of cells supervised; for a class, the number of slots that have a
// supervisor.
int CountSupervisions(int rowKind, int row) {
    if (rowKind == EXAM_TEACHER_ROWS) return ValidTeacher(row) ? SupervisionsOfTeacher(row) : 0;
    if (!ValidClass(row)) return 0;
    int n = 0;
    for (int s = 0; s < g_exam.g_examSlotCount; ++s)
        if (SupervisorCell(row, s) != 0) ++n;
    return n;
}

void AddSupervisionsToCounts() {
    UserEdit edit;
    // Adds to the stored count instead of replacing it, so a second call counts the same
    // supervisions again.
    for (int t = 0; t < TeacherCount(); ++t) g_store.g_teachers[std::size_t(t)].examCount += SupervisionsOfTeacher(t);
    g_store.g_teachersDirty = 1;
}

int SetSupervisionCounts(int teacher, int examCount, int annualExamCount) {
    if (!ValidTeacher(teacher)) return -1;
    UserEdit edit;
    TeacherRec& t = g_store.g_teachers[std::size_t(teacher)];
    t.examCount = examCount;
    t.annualExamCount = annualExamCount;
    g_store.g_teachersDirty = 1;
    g_exam.g_examDirty = 1;
    return 0;
}

// Both numbers are 1-based. A piece may span a head row and continuation rows; the class is
// matched on any of them, but the teachers are asked for by the head row kept in current.
// Continuation rows before the first head are skipped.
int TeacherHasClassPiece(int classNumber, int teacher) {
    const auto& d = g_store;
    const int count = std::min(d.g_pieceCount, int(d.g_pieces.size()));
    int current = 0;
    for (int row = 1; row <= count; ++row) {
        const PieceRec& p = d.g_pieces[std::size_t(row - 1)];
        if (!IsPieceContRow(p)) current = row;
        if (current == 0 || p.classIndex != classNumber) continue;
        for (int n = 1;; ++n) {
            int t = 0;
            const int r = GetPieceTeacher(n, current, t);
            // A negative result ends the list without a teacher, while 0 still delivers one, the
            // last, which must be compared before the loop stops.
            if (r < 0) break;
            if (t == teacher) return 1;
            if (r == 0) break;
        }
    }
    return 0;
}

// Judges the supervisor already in the cell, so an assignment must be written before it is
// checked; the counts then include it. Returns 0 with all flags clear when the cell has no class
// or no valid supervisor.
int CheckExamConditions(const ExamConditionSettings& settings, int rowKind, int slot, int row,
                        ExamConditionFlags& flags) {
    flags = {0, 0, 0, 0};
    const int c = ExamCellClass(rowKind, slot, row);
    if (c < 0) return 0;
    const int t = SupervisorCell(c, slot);
    if (t <= 0 || !ValidTeacher(t - 1)) return 0;
    const TeacherRec& teacher = g_store.g_teachers[std::size_t(t - 1)];
    int sameClass = 0;
    for (int s = 0; s < g_exam.g_examSlotCount; ++s)
        if (SupervisorCell(c, s) == t) ++sameClass;
    // With n1 = 2, the second supervision of the same class in this timetable raises the flag.
    flags[0] = sameClass >= settings.n1 ? 1 : 0;
    // n2 is a 1-based slot number, so n2 = 1 concerns slot 0: the flag is raised there when the
    // class is not the teacher's homeroom.
    flags[1] = (slot + 1 == settings.n2 &&
                std::memcmp(teacher.homeroomClass, g_store.g_classes[std::size_t(c)].code, CODE_LEN) != 0)
                   ? 1
                   : 0;
    // Raised on reaching the yearly figure, not just on passing it: 8 earlier supervisions and 2
    // in this timetable meet a figure of 10.
    flags[2] = teacher.annualExamCount <= teacher.examCount + SupervisionsOfTeacher(t - 1) ? 1 : 0;
    flags[3] = TeacherHasClassPiece(c + 1, t) == 0 ? 1 : 0;
    // Conditions switched off in the settings are removed last, whatever they gave.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (settings.enabled[i] == 0) flags[i] = 0;
    return 1;
}

// entityName must already be in the encoding of this text; AssignExamSupervisor passes it through
// DecodeExamName. Without a raised flag the text is empty and 0 says that there is nothing to ask.
int BuildConditionMessage(const ExamConditionFlags& flags, const ExamConditionSettings& settings,
                          const std::string& entityName, std::string& text) {
    text.clear();
    if (std::none_of(flags.begin(), flags.end(), [](int f) { return f != 0; })) return 0;
    text = "設定 [ " + entityName + " ]\n";
    text += "以下の条件に反しています。このまま設定しますか。\n";
    char line[80];
    if (flags[0]) {
        std::snprintf(line, sizeof line, "　・同クラスに%2d回行かない\n", settings.n1);
        text += line;
    }
    if (flags[1]) {
        std::snprintf(line, sizeof line, "　・%dコマめは、担任が受け持つ\n", settings.n2);
        text += line;
    }
    if (flags[2]) text += "    ・年間監督回数のチェックをする\n";
    if (flags[3]) text += "    ・受持ち以外のクラスに行かない\n";
    return 1;
}

// An index outside the table, such as -1 for no teacher, gives ten blanks.
std::string ExamTeacherName(int teacher) {
    if (!ValidTeacher(teacher)) return std::string(kNameBytes, ' ');
    return CodeName(g_store.g_teachers[std::size_t(teacher)].code);
}

std::string ExamClassName(int classIndex) {
    if (classIndex < 0 || classIndex >= ClassCount()) return std::string(kNameBytes, ' ');
    return CodeName(g_store.g_classes[std::size_t(classIndex)].code);
}

void SetExamNameDecoder(std::function<std::string(std::string_view)> decoder) { NameDecoder() = std::move(decoder); }

std::string DecodeExamName(std::string_view sjis) {
    // Until a decoder is set, the bytes are returned as they are.
    if (NameDecoder()) return NameDecoder()(sjis);
    return std::string(sjis);
}

// Writes the assignment on trial, checks it, and asks the user when a condition is broken. Returns
// 1 when the assignment stands and 0 when it was refused or declined; value is a teacher in class
// rows and a class in teacher rows.
int AssignExamSupervisor(const ExamConditionSettings& settings, int rowKind, int slot, int row, int value) {
    const int keptDirty = g_exam.g_examDirty;
    const int what = rowKind == EXAM_CLASS_ROWS ? EXAM_SET_SUPERVISOR : EXAM_SET_CLASS;
    const int previous = SetExamCell(rowKind, what, slot, row, value);
    if (previous == kExamCellRefused || previous == kExamCellNoClass) {
        Inform("設定できません。");
        return 0;
    }
    ExamConditionFlags flags{};
    // Emptying a supervisor leaves no flag set, so it goes through without a question.
    CheckExamConditions(settings, rowKind, slot, row, flags);
    const std::string name = rowKind == EXAM_CLASS_ROWS ? ExamTeacherName(value) : ExamClassName(value);
    std::string question;
    if (BuildConditionMessage(flags, settings, DecodeExamName(name), question) == 0) return 1;
    // The earlier supervisor stays while the user is asked.
    const int classRow = rowKind == EXAM_CLASS_ROWS ? row : value;
    SupervisorCell(classRow, slot) = previous + 1;
    if (ShowMessage(question, kExamCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES) {
        // Trying the assignment had marked the timetable changed; after a no, the mark from before
        // the call is put back.
        g_exam.g_examDirty = keptDirty;
        return 0;
    }
    SetExamCell(rowKind, what, slot, row, value);
    return 1;
}

// The second line is a supervisor in class rows but a class in teacher rows, so the same click
// yields different kinds.
ExamLineKind LineKindOfClick(int clickKind, int rowKind) {
    if (clickKind == EXAM_CLICK_SUBJECT) return EXAM_LINE_SUBJECT;
    if (clickKind == EXAM_CLICK_SECOND) return rowKind == EXAM_CLASS_ROWS ? EXAM_LINE_SUPERVISOR : EXAM_LINE_CLASS;
    return EXAM_LINE_NONE;
}

bool CopyExamLine(ExamCopySource& source, int rowKind, int clickKind, int slot, int row, std::string& promptName) {
    source = ExamCopySource{};
    promptName.clear();
    const ExamLineKind kind = LineKindOfClick(clickKind, rowKind);
    if (kind == EXAM_LINE_NONE) return false;
    // Remembers the position, not the contents: a paste reads the cell as it is by then. A
    // position without a class is still accepted, with an empty prompt name.
    source = ExamCopySource{1, kind, slot, row};
    const int c = ExamCellClass(rowKind, slot, row);
    if (c < 0) return true;
    if (kind == EXAM_LINE_SUBJECT) {
        const int subject = SubjectCell(c, slot);
        if (subject > 0 && subject <= SubjectCount())
            promptName.assign(g_store.g_subjectNames[std::size_t(subject - 1)].name, 8);
    } else if (kind == EXAM_LINE_SUPERVISOR) {
        if (const int t = SupervisorCell(c, slot); t > 0) promptName = ExamTeacherName(t - 1);
    } else {
        promptName = ExamClassName(c);
    }
    return true;
}

int PasteExamLine(const ExamCopySource& source, const ExamConditionSettings& settings, int rowKind, int clickKind,
                  int slot, int row) {
    // The kinds must match, so a supervisor copied in class rows cannot be pasted onto the class
    // line of a teacher row.
    if (!source.set || LineKindOfClick(clickKind, rowKind) != source.kind) return 0;
    const int sourceClass = ExamCellClass(rowKind, source.slot, source.row);
    switch (source.kind) {
    case EXAM_LINE_SUBJECT: {
        if (rowKind == EXAM_TEACHER_ROWS && ExamCellClass(rowKind, slot, row) < 0) {
            Inform("クラスを設定して下さい。");
            return 0;
        }
        // A source teacher without a class in its slot has no subject to give.
        if (sourceClass < 0) return 0;
        // The stored number is 1-based, so an empty source gives -1 and the paste empties the
        // target's subject.
        const int r = SetExamCell(rowKind, EXAM_SET_SUBJECT, slot, row, SubjectCell(sourceClass, source.slot) - 1);
        return r == kExamCellRefused || r == kExamCellNoClass ? 0 : 1;
    }
    case EXAM_LINE_SUPERVISOR:
        if (sourceClass < 0) return 0;
        // Goes through the same checks and question as a direct assignment. Within one slot a
        // copied supervisor is refused, since that teacher is already busy there; an empty source
        // clears the target.
        return AssignExamSupervisor(settings, rowKind, slot, row, SupervisorCell(sourceClass, source.slot) - 1);
    case EXAM_LINE_CLASS:
        if (sourceClass < 0) return 0;
        return AssignExamSupervisor(settings, rowKind, slot, row, sourceClass);
    default:
        return 0;
    }
}

// subject is 0-based, -1 to empty. A row without a class brings up the message, while other
// refusals just return 0.
int ChooseExamSubject(int rowKind, int slot, int row, int subject) {
    const int r = SetExamCell(rowKind, EXAM_SET_SUBJECT, slot, row, subject);
    if (r == kExamCellNoClass) {
        Inform("クラスを設定して下さい。");
        return 0;
    }
    return r == kExamCellRefused ? 0 : 1;
}
