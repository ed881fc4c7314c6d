// The cell edit rules of the editable lists, code by code and column by column: what a typed text
// becomes in its record (cut, padded, clamped), what is refused and with which message, and which
// tables the edit marks as edited by the user.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "data/store/data_store.h"
#include "models/basic/cell_edit.h"
#include "tests/models/basic/basic_school.h"

namespace {
using namespace basic_test;

// Drives cell edits through CommitCellEdit and compares the record, the message box and the
// edited-table marks with what the rules promise. A large table of cases runs through one
// parameterized test, each case on a freshly built school; separate tests cover the editor's
// starting value, captions, the clamps of the variable timetable mode and the choice lists. A
// choice is built first by BuildCellChoice and then handed to the commit together with the chosen
// index. Everything works on the global store, so expected values lean on the row order that the
// fixture creates.
const auto& D() { return g_store; }
// The width counts Shift JIS bytes of the fixed field, not characters: 20 for a subject name, 5
// for its abbreviation. The text is turned into UTF-8 only after it has been cut out of the field.
std::string Text(const char* field, int n) { return Utf8(FieldText(field, n)); }
// Numbers are compared as text, so that one case table can hold names and counts alike.
std::string Num(int v) { return std::to_string(v); }

// One edit and all that must follow from it. A refused edit has result 0, a message, the fixture's
// old value as expected text and an empty list of edited tables.
struct EditCase {
    const char* name;
    int screen;
    // Index from 0 into the table the screen shows: on 209, row 0 is L0001 and row 1 is L0002.
    int record;
    int column;
    std::string text;  // UTF-8
    // What CommitCellEdit returns: 1 when the value was stored, 0 when it was refused.
    int result;
    std::string message;  // UTF-8; empty: no box
    // A function and not a value, because the cases are built before any fixture has filled the
    // store; it is called after the commit.
    std::function<std::string()> read;
    std::string expected;
    // Must match exactly and in rising order. Dictionary names mark table 2 whatever list they are
    // edited in, and renaming an elective group marks both 18 and 19.
    std::vector<int> edited;  // saver's numbers marked as edited
};

// Teacher names live in the code dictionary and not in the teacher record, so the name cases read
// them there and expect table 2, not 4, to be marked.
std::string Teacher1Name() { return DictName("T000000001"); }

// The readers capture the helper lambdas by value because they run long after this function has
// returned. The helpers hold no data of their own; they go to the global store on each call.
std::vector<EditCase> Cases() {
    const std::string teacherCaption = "先生情報設定";
    const std::string lessonCaption = "普通科目情報設定";
    // Row 0 has 4 units in blocks of 1, row 1 has 2 units in blocks of 2. So a block of 3 on row 0
    // fails to divide 4 and a block of 5 exceeds it, while on row 1 the units may become 6 but not
    // 5.
    auto lesson = [](int row) -> const LessonRec& { return D().g_lessons[std::size_t(row)]; };
    auto teacher = [](int row) -> const TeacherRec& { return D().g_teachers[std::size_t(row)]; };
    // Row 2 is 音楽, which no lesson uses, so its teacher count may change; row 0 is 国語, used by
    // L0001, and its count is locked.
    auto subject = [](int row) -> const SubjectNameRec& { return D().g_subjectNames[std::size_t(row)]; };
    auto special = []() -> const SpecialSubjectRec& { return D().g_specialSubjects[0]; };
    // Cuts are made in Shift JIS bytes and never through a character. With a limit of 8, あいうえお (10
    // bytes) keeps four characters, and abcdefgあ (9 bytes) keeps only seven letters, as the eighth
    // byte would be half of あ. With a limit of 3, ＹＡＭ keeps just Ｙ, 2 bytes. Numbers drop blanks
    // even between digits, so " 1 2" is stored as 12, but a sign alone, letters or an empty text
    // are refused.
    return {
        // 101 subject names
        {"SubjectNameTrimmed", 101, 2, 0, "  音楽Ⅰ  ", 1, "", [=] { return Text(subject(2).name, 20); }, "音楽Ⅰ", {3}},
        {"SubjectNameBlankRefused", 101, 2, 0, "　　", 0, "科目名の作成に失敗しました。\n科目名が入力されていません。",
         [=] { return Text(subject(2).name, 20); }, "音楽", {}},
        {"SubjectAbbreviationCutTo5", 101, 2, 1, "ONGAKU", 1, "", [=] { return Text(subject(2).abbreviation, 5); },
         "ONGAK", {3}},
        {"TeacherCountOfUnusedSubject", 101, 2, 2, "3", 1, "", [=] { return Num(subject(2).teacherCount); }, "3", {3}},
        {"TeacherCountOutOfRange", 101, 2, 2, "100", 0, "先生数の入力が不正です。",
         [=] { return Num(subject(2).teacherCount); }, "1", {}},
        {"TeacherCountOfUsedSubject", 101, 0, 2, "2", 0, "普通科目情報で使用している為、先生数は変更できません。",
         [=] { return Num(subject(0).teacherCount); }, "1", {}},
        // 202 to 207: names and abbreviations in the dictionary
        {"SubjectAreaNameCut", 202, 0, 0, "国語総合表現", 1, "", [] { return DictName("S000000001"); }, "国語総合", {2}},
        {"SubjectAreaBlankRefused", 202, 0, 0, "   ", 0, "教科名の作成に失敗しました。\n教科名が入力されていません。",
         [] { return DictName("S000000001"); }, "国語", {}},
        {"SubjectAreaAbbreviationCutTo3", 202, 0, 1, "国語", 1, "", [] { return DictAbbrev("S000000001"); }, "国", {2}},
        {"MeetingBlankRefused", 204, 0, 0, "", 0, "会議名の作成に失敗しました。\n会議名が入力されていません。", [] { return DictName("M000000001"); },
         "職員会議", {}},
        {"GradeName", 205, 0, 0, "第1学年", 1, "", [] { return DictName("G000000001"); }, "第1学年", {2}},
        {"ClassFullWidthBlanksRefused", 206, 0, 0, "　　　", 0, "クラス名の作成に失敗しました。\nクラス名が入力されていません。",
         [] { return DictName("C000000001"); }, "1年1組", {}},
        {"RoomName", 207, 0, 0, "第二理科室", 1, "", [] { return DictName("R000000001"); }, "第二理科", {2}},
        {"RoomSimultaneous", 207, 0, 2, " 1 2", 1, "", [] { return Num(D().g_rooms[0].simultaneousLessons); }, "12", {6}},
        {"RoomSimultaneousZeroRefused", 207, 0, 2, "0", 0, "同時数の入力が不正です。",
         [] { return Num(D().g_rooms[0].simultaneousLessons); }, "1", {}},
        {"RoomGradesOutOfRange", 207, 0, 3, "100", 0, "同時学年数の入力が不正です。",
         [] { return Num(D().g_rooms[0].simultaneousGrades); }, "1", {}},
        // 208 teachers
        {"TeacherNameTenBytesCutToEight", 208, 0, 1, "あいうえお", 1, "", Teacher1Name, "あいうえ", {2}},
        {"TeacherNameNinthByteStartsCharacter", 208, 0, 1, "abcdefghあい", 1, "", Teacher1Name, "abcdefgh", {2}},
        {"TeacherNameCutBeforeSplitCharacter", 208, 0, 1, "abcdefgあ", 1, "", Teacher1Name, "abcdefg", {2}},
        {"TeacherNameBlankRefused", 208, 0, 1, " ", 0, "先生名の作成に失敗しました。\n先生名が入力されていません。", Teacher1Name, "山田太郎", {}},
        {"TeacherAbbreviation", 208, 0, 2, "ＹＡＭ", 1, "", [] { return DictAbbrev("T000000001"); }, "Ｙ", {2}},
        {"DisplayOrder", 208, 0, 0, "65535", 1, "", [=] { return Num(teacher(0).displayOrder); }, "65535", {4}},
        {"DisplayOrderZeroRefused", 208, 0, 0, "0", 0, "ユーザ設定表示順の入力が不正です。",
         [=] { return Num(teacher(0).displayOrder); }, "0", {}},
        {"DisplayOrderTooLarge", 208, 0, 0, "65536", 0, "ユーザ設定表示順の入力が不正です。",
         [=] { return Num(teacher(0).displayOrder); }, "0", {}},
        {"ConsecutiveLimitZero", 208, 0, 10, "0", 1, "", [=] { return Num(teacher(0).consecutiveLimit); }, "0", {4}},
        {"ConsecutiveLimitRefused", 208, 0, 10, "100", 0, "先生連続数の入力が不正です。",
         [=] { return Num(teacher(0).consecutiveLimit); }, "4", {}},
        {"PerDayRefused", 208, 0, 11, "-1", 0, "先生1日時間数の入力が不正です。",
         [=] { return Num(teacher(0).periodsPerDay); }, "5", {}},
        {"PerWeek", 208, 0, 12, "18", 1, "", [=] { return Num(teacher(0).periodsPerWeek); }, "18", {4}},
        // A text that is not a number is refused, never read as 0.
        {"PerWeekLettersRefused", 208, 0, 12, "abc", 0, "先生持ち時間数の入力が不正です。",
         [=] { return Num(teacher(0).periodsPerWeek); }, "20", {}},
        {"PerWeekDigitsThenLettersRefused", 208, 0, 12, "1x", 0, "先生持ち時間数の入力が不正です。",
         [=] { return Num(teacher(0).periodsPerWeek); }, "20", {}},
        {"RoomSimultaneousEmptyRefused", 207, 0, 2, "", 0, "同時数の入力が不正です。",
         [] { return Num(D().g_rooms[0].simultaneousLessons); }, "1", {}},
        {"LessonUnitsLettersRefused", 209, 1, 7, "six", 0, "単位数の入力が不正です。",
         [=] { return Num(lesson(1).hours); }, "2", {}},
        {"LessonBlockSignOnlyRefused", 209, 0, 6, "-", 0, "連続数の入力が不正です。",
         [=] { return Num(lesson(0).blockLength); }, "1", {}},
        {"SpecialSubjectWeek2LettersRefused", 301, 0, 7, "a", 0, "増減数の入力が不正です。",
         [=] { return Num(special().week2Change); }, "0", {}},
        // 209 lessons
        {"LessonClasses", 209, 0, 5, "3", 1, "", [=] { return Num(lesson(0).classCount); }, "3", {7}},
        {"LessonClassesRefused", 209, 0, 5, "0", 0, "クラス数の入力が不正です。", [=] { return Num(lesson(0).classCount); },
         "1", {}},
        {"BlockNotDividingUnits", 209, 0, 6, "3", 0, "単位数が割り切れる連続数を入力して下さい。",
         [=] { return Num(lesson(0).blockLength); }, "1", {}},
        {"BlockAboveUnits", 209, 0, 6, "5", 0, "単位数より小さい連続数を入力して下さい。",
         [=] { return Num(lesson(0).blockLength); }, "1", {}},
        {"BlockOutOfRange", 209, 0, 6, "0", 0, "連続数の入力が不正です。", [=] { return Num(lesson(0).blockLength); }, "1",
         {}},
        {"BlockDividingUnits", 209, 0, 6, "2", 1, "", [=] { return Num(lesson(0).blockLength); }, "2", {7}},
        {"UnitsMultipleOfBlock", 209, 1, 7, "6", 1, "", [=] { return Num(lesson(1).hours); }, "6", {7}},
        {"UnitsNotMultipleOfBlock", 209, 1, 7, "5", 0, "連続数の整数倍を単位数に入力して下さい。",
         [=] { return Num(lesson(1).hours); }, "2", {}},
        {"UnitsOutOfRange", 209, 1, 7, "100", 0, "単位数の入力が不正です。", [=] { return Num(lesson(1).hours); }, "2", {}},
        // 301 special subjects
        {"SpecialSubjectName", 301, 0, 0, "合同体育祭準備", 1, "", [=] { return Text(special().name, 8); }, "合同体育", {8}},
        {"SpecialSubjectNameRefused", 301, 0, 0, "　", 0, "特別科目名の作成に失敗しました。\n特別科目名が入力されていません。",
         [=] { return Text(special().name, 8); }, "合同体育", {}},
        {"SpecialSubjectAbbreviation", 301, 0, 1, "GOUTAI", 1, "", [=] { return Text(special().abbreviation, 5); },
         "GOUTA", {8}},
        {"SpecialSubjectClasses", 301, 0, 3, "4", 1, "", [=] { return Num(special().classCount); }, "4", {8}},
        {"SpecialSubjectBlockAboveUnits", 301, 0, 4, "3", 0, "単位数より小さい連続数を入力して下さい。",
         [=] { return Num(special().blockLength); }, "1", {}},
        {"SpecialSubjectUnitsRefused", 301, 0, 5, "0", 0, "単位数の入力が不正です。",
         [=] { return Num(special().hours); }, "2", {}},
        // 604, 605, 606
        {"CourseRenamed", 604, 0, 0, " 理数コース ", 1, "", [] { return Text(D().g_courses[0].name, 20); }, "理数コース",
         {16}},
        {"CourseBlankRefused", 604, 0, 0, "", 0, "コース名の作成に失敗しました。\nコース名が入力されていません。",
         [] { return Text(D().g_courses[0].name, 20); }, "普通コース", {}},
        {"StudentName", 605, 0, 0, "青木一郎太", 1, "", [] { return DictName("E000000001"); }, "青木一郎", {2}},
        {"StudentNameRefused", 605, 0, 0, "　", 0, "生徒名の作成に失敗しました。\n生徒名が入力されていません。", [] { return DictName("E000000001"); },
         "青木一郎", {}},
        {"ElectiveGroupName", 606, 0, 0, "選択Ｂ", 1, "", [] { return Text(D().g_electiveGroups[0].name, 20); }, "選択Ｂ",
         {18, 19}},
        {"ElectiveGroupNameRefused", 606, 0, 0, "  ", 0, "選択群名の作成に失敗しました。\n選択群名が入力されていません。",
         [] { return Text(D().g_electiveGroups[0].name, 20); }, "選択A", {}},
    };
}

// Joining the fixture with the parameter gives every case its own SetUp, so a case can rely on the
// starting values whatever ran before it.
class CellEditRules : public BasicSchool, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CellEditRules, StoresOrRefusesWithItsMessage) {
    const EditCase& c = GetParam();
    // One body serves accepted and refused edits, so boxes are let through here and checked below
    // against the case.
    messages_.AllowUnexpected();
    CellCommit commit;
    commit.screen = c.screen;
    commit.record = c.record;
    commit.column = c.column;
    // The rules count Shift JIS bytes, so the text must be converted first: あいうえお is 10 bytes
    // there but 15 in UTF-8, and the cuts would fall elsewhere.
    commit.text = S(c.text);
    EXPECT_EQ(CommitCellEdit(commit), c.result);
    // Read after the commit also when it was refused: the old value must still be there.
    EXPECT_EQ(c.read(), c.expected);
    if (c.message.empty()) {
        // The box text is evaluated only when the check fails, that is when a box exists, so the
        // index does not run past an empty list.
        EXPECT_TRUE(messages_.boxes().empty()) << messages_.boxes()[0].text;
    } else {
        // Stops the case when no box came, since the next line reads the first one.
        ASSERT_EQ(messages_.boxes().size(), 1u);
        EXPECT_EQ(messages_.boxes()[0].text, c.message);
    }
    // The fixture cleared all marks at the end of SetUp, so what is listed here comes from this
    // edit alone.
    EXPECT_EQ(EditedTables(), c.edited);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores; googletest rejects others.
INSTANTIATE_TEST_SUITE_P(Codes, CellEditRules, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Where an editor starts ----

// The editor of a cell starts from the stored value, a name whole however the list cuts it, with the
// width the rules keep (or the stored name's, when longer) and the range of a number.
TEST_F(BasicSchool, EditorsStartFromTheStoredValueWithTheFieldsWidthOrRange) {
    char name[10], abbreviation[5];
    // Five full-width characters fill the 10-byte field exactly, the blank in the middle included.
    SetField(name, S("山本　浩二"));
    SetField(abbreviation, S("山本"));
    std::array<char, 20> teacher;
    // LookupCodeName returns the entry's number counted from 1, which is handed on as it is; code
    // that indexes g_codeDict with it must subtract 1.
    ASSERT_EQ(SetCodeDictEntry(LookupCodeName("T000000001", teacher), name, abbreviation), 0);
    // A negative value shows that the editor's text keeps its sign.
    g_store.g_specialSubjects[0].week2Change = -3;
    struct {
        int screen, record, column;
        // Goes with record -1: there is no stored value yet, so the text starts empty while the
        // limit stays that of the column.
        bool newRow;
        std::string text;  // UTF-8
        // For a number, the characters its longest bound needs: 2 for 99, 5 for 65535, 3 for -99.
        // A choice column gives 0.
        int limit;
        bool number;
        int low, high;
    } cases[] = {
        // A 10-byte dictionary name under the 8-byte name column: the editor holds what a commit keeps.
        {208, 0, 1, false, "山本　浩", 8, false, 0, 0},
        {208, 0, 2, false, "山", 3, false, 0, 0},
        {208, 0, 12, false, "20", 2, true, 0, 99},
        {208, 0, 0, false, "0", 5, true, 1, 65535},
        {208, -1, 1, true, "", 8, false, 0, 0},
        {101, 2, 0, false, "音楽", 20, false, 0, 0},
        {101, 2, 2, false, "1", 2, true, 1, 99},
        {207, 0, 3, false, "1", 2, true, 1, 99},
        {202, 0, 1, false, "国", 3, false, 0, 0},
        {209, 1, 7, false, "2", 2, true, 1, 99},
        {301, 0, 0, false, "合同体育", 8, false, 0, 0},
        {301, 0, 7, false, "-3", 3, true, -99, 99},
        {604, 0, 0, false, "普通コース", 20, false, 0, 0},
        {605, 0, 0, false, "青木一郎", 8, false, 0, 0},
        {606, -1, 0, true, "", 20, false, 0, 0},
        {206, 0, 2, false, "", 0, false, 0, 0},  // a choice, not an editor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " column " + std::to_string(c.column));
        const CellEditStart start = StartCellEdit(c.screen, c.record, c.column, c.newRow);
        EXPECT_EQ(Utf8(start.text), c.text);
        EXPECT_EQ(start.limitBytes, c.limit);
        EXPECT_EQ(start.number, c.number);
        // The range has a meaning for number columns only, so the zeros in the other rows are not
        // compared.
        if (c.number) {
            EXPECT_EQ(start.low, c.low);
            EXPECT_EQ(start.high, c.high);
        }
    }
}

// ---- Captions and icons ----

TEST_F(BasicSchool, RefusalsCarryTheirScreensCaptionAndStopIcon) {
    messages_.AllowUnexpected();
    struct {
        int screen, column;
        const char* text;
        const char* caption;
    } cases[] = {{208, 0, "0", "先生情報設定"}, {209, 5, "0", "普通科目情報設定"}, {101, 0, "", "科目名称設定"},
                 {301, 3, "0", "特別科目情報設定"}, {207, 2, "0", "教室情報設定"}};
    for (const auto& c : cases) {
        CellCommit commit;
        commit.screen = c.screen;
        commit.record = 0;
        commit.column = c.column;
        commit.text = c.text;
        EXPECT_EQ(CommitCellEdit(commit), 0);
        // The boxes pile up over the loop, which is why the newest one is read from the back.
        ASSERT_FALSE(messages_.boxes().empty());
        EXPECT_EQ(messages_.boxes().back().caption, c.caption);
        // Masked, so that other bits in the flags, such as those for the buttons, do not disturb
        // the comparison.
        EXPECT_EQ(messages_.boxes().back().flags & MB_ICONERROR, unsigned(MB_ICONERROR));
    }
}

// ---- The variable timetable mode ----

TEST_F(BasicSchool, VariableModeClampsUnitsAndWeek2ChangeIntoZeroTo99) {
    g_settings.g_timetableMode = TT_MODE_VARIABLE;
    // A reference to the stored record, so each check sees what the last commit wrote. It starts
    // with 4 units in blocks of 1, and later steps build on the values left by earlier ones.
    LessonRec& l = g_store.g_lessons[0];
    auto edit = [](int column, const char* text) {
        CellCommit c;
        c.screen = 209;
        c.record = 0;
        c.column = column;
        c.text = text;
        return CommitCellEdit(c);
    };
    const int week2 = 10;  // senior high: the column after 選択
    // 増減数 150 with 単位数 4 is held at 95; -10 at -4.
    EXPECT_EQ(edit(week2, "150"), 1);
    // The sum of units and change is kept within 0 to 99, so the highest change for 4 units is 99
    // - 4.
    EXPECT_EQ(l.week2Change, 95);
    EXPECT_EQ(edit(week2, "-10"), 1);
    // 4 - 10 would be below zero, so the change stops where the sum is exactly 0.
    EXPECT_EQ(l.week2Change, -4);
    // With 増減数 -2, a typed 単位数 1 becomes 2 (block 1 and block 2 both divide it).
    l.week2Change = -2;
    EXPECT_EQ(edit(7, "1"), 1);
    EXPECT_EQ(l.hours, 2);
    // Shows that the clamp comes before the block check: the typed 1 is no multiple of 2, but the
    // clamped 2 is, and the edit is accepted.
    l.blockLength = 2;
    EXPECT_EQ(edit(7, "1"), 1);
    EXPECT_EQ(l.hours, 2);
    // 単位数 + 増減数 above 99: the units are held at 99 - 増減数.
    l.week2Change = 5;
    l.blockLength = 1;
    EXPECT_EQ(edit(7, "99"), 1);
    // 99 + 5 would make 104, so 94 units are stored.
    EXPECT_EQ(l.hours, 94);
    // Clamping is silent: the user gets the held value and no message.
    EXPECT_TRUE(messages_.boxes().empty());
}

// The two clamps depend on their arguments alone, so no fixture is needed. Each is tried beyond
// its limit and inside it; 95 with 4 units makes exactly 99 and passes unchanged, while 96 comes
// down to 95.
TEST(CellEditClamps, Week2ClampsAsTheRulesSay) {
    EXPECT_EQ(ClampWeek2Change(150, 4), 95);
    EXPECT_EQ(ClampWeek2Change(96, 4), 95);
    EXPECT_EQ(ClampWeek2Change(95, 4), 95);
    EXPECT_EQ(ClampWeek2Change(-5, 4), -4);
    EXPECT_EQ(ClampUnitsToWeek2(1, -2), 2);
    EXPECT_EQ(ClampUnitsToWeek2(99, 5), 94);
    EXPECT_EQ(ClampUnitsToWeek2(50, 5), 50);
}

// ---- Choices ----

TEST_F(BasicSchool, ChoicesListTheTableThenTheNoneEntryWithTheCurrentValueSelected) {
    CellChoice choice;
    ASSERT_EQ(BuildCellChoice(206, 1, 2, false, choice), CELL_CHOICE_SHOWN);
    EXPECT_EQ(Utf8(choice.entries[0]), "1年");
    // The none entry's padding differs from list to list (the homeroom and teacher lists below
    // have their own), so it is compared as exact bytes.
    EXPECT_EQ(choice.entries[1], S("  ＊  "));
    EXPECT_EQ(choice.codes[1], "G999999999");
    EXPECT_EQ(choice.selected, 0);

    // The teacher's homeroom is not set: the none entry is selected.
    ASSERT_EQ(BuildCellChoice(208, 0, 4, false, choice), CELL_CHOICE_SHOWN);
    // The two classes and the none entry, which comes last.
    EXPECT_EQ(choice.entries.size(), 3u);
    EXPECT_EQ(choice.entries.back(), S("　　＊　　"));
    EXPECT_EQ(choice.selected, 2);

    // Choosing an entry stores its code.
    CellCommit commit;
    commit.screen = 208;
    commit.record = 0;
    commit.column = 4;
    // The commit only points to the choice, so the object must outlive it. Filling the same object
    // again below therefore needs no new assignment here.
    commit.choice = &choice;
    // An index into the entries and the codes, which run in parallel: 1 is the second class,
    // C000000002.
    commit.chosen = 1;
    EXPECT_EQ(CommitCellEdit(commit), 1);
    EXPECT_EQ(Code(g_store.g_teachers[0].homeroomClass), "C000000002");
    EXPECT_EQ(EditedTables(), std::vector<int>{4});
    EXPECT_GE(g_flags.g_dataChangeLevel, 1);
    // ... and the none entry the none code.
    ASSERT_EQ(BuildCellChoice(208, 0, 4, false, choice), CELL_CHOICE_SHOWN);
    // The list was rebuilt after the commit, so the selection has moved from the none entry to the
    // class just stored.
    EXPECT_EQ(choice.selected, 1);
    commit.chosen = 2;
    EXPECT_EQ(CommitCellEdit(commit), 1);
    EXPECT_EQ(Code(g_store.g_teachers[0].homeroomClass), "C999999999");
}

TEST_F(BasicSchool, ChoiceOverAnEmptyTableShowsItsMessage) {
    messages_.AllowUnexpected();
    // Only the count decides whether the table is empty; the row itself stays in memory.
    g_store.g_meetingCount = 0;
    CellChoice choice;
    EXPECT_EQ(BuildCellChoice(208, 0, 7, false, choice), CELL_CHOICE_EMPTY);
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "会議情報が登録されていません。");
    EXPECT_EQ(messages_.boxes()[0].caption, "先生情報設定");
    // Column 1 is a typed name and has no list at all, which is a different answer from a list
    // with nothing in it.
    EXPECT_EQ(BuildCellChoice(208, 0, 1, false, choice), CELL_CHOICE_NONE);
}

TEST_F(BasicSchool, TeacherChoiceOfALessonFollowsItsSubjectArea) {
    CellChoice choice;
    // Lesson L0001 is of 国語: only 山田 teaches it.
    ASSERT_EQ(BuildCellChoice(209, 0, 3, false, choice), CELL_CHOICE_SHOWN);
    // One teacher and the none entry; 鈴木 belongs to 数学 and is left out.
    ASSERT_EQ(choice.entries.size(), 2u);
    EXPECT_EQ(Utf8(choice.entries[0]), "山田太郎");
    EXPECT_EQ(choice.entries[1], S("    ＊    "));
    EXPECT_EQ(choice.selected, 0);
    // L0002's LCONT row takes the area of its head, S999999999: every teacher is offered.
    ASSERT_EQ(BuildCellChoice(209, 2, 3, false, choice), CELL_CHOICE_SHOWN);
    EXPECT_EQ(choice.entries.size(), 3u);
    CellCommit commit;
    commit.screen = 209;
    commit.record = 2;
    commit.column = 3;
    commit.choice = &choice;
    commit.chosen = 1;
    EXPECT_EQ(CommitCellEdit(commit), 1);
    EXPECT_EQ(Code(g_store.g_lessons[2].teacherCode), "T000000002");
    // Changing a lesson's teacher raises the change level to 2; for the homeroom above the test
    // asks only for at least 1.
    EXPECT_EQ(g_flags.g_dataChangeLevel, 2);
}

TEST_F(BasicSchool, PreselectionPrefersTheExactName) {
    // Classes "1-1" and "1-10": the homeroom 1-1 must not preselect 1-10, which comes first.
    Entry("C000000003", "1-10", "x");
    ClassRec k{};
    char code[10];
    SetField(code, "C000000003");
    ASSERT_EQ(NewClass(code, k), 0);
    std::array<char, kCodeNameBytes> name;
    // The lookup counts from 1, hence the subtraction. The new name 1-1 is now the beginning of
    // 1-10, which a match by prefix would confuse.
    SetField(g_store.g_codeDict[std::size_t(LookupCodeName("C000000001", name) - 1)].name, "1-1");
    // Puts 1-10 at index 0 and 1-1 at index 2, so a search that took the first similar name would
    // stop at the wrong class.
    std::swap(g_store.g_classes[0], g_store.g_classes[2]);
    SetField(g_store.g_teachers[0].homeroomClass, "C000000001");
    CellChoice choice;
    ASSERT_EQ(BuildCellChoice(208, 0, 4, false, choice), CELL_CHOICE_SHOWN);
    // Compared by code, since the two names look alike and the swap has moved the rows.
    EXPECT_EQ(choice.codes[std::size_t(choice.selected)], "C000000001");
}

TEST_F(BasicSchool, StudentCourseChoiceListsTheCourseHeadsWithThePlaceholder) {
    CellChoice choice;
    ASSERT_EQ(BuildCellChoice(605, 0, 4, false, choice), CELL_CHOICE_SHOWN);
    // The one course and the placeholder, which this list takes from the course table itself.
    ASSERT_EQ(choice.entries.size(), 2u);
    EXPECT_EQ(Utf8(choice.entries[0]), "普通コース");
    EXPECT_EQ(choice.codes[1], "Q999999999");
    EXPECT_EQ(choice.selected, 1) << "the student has no course yet";
}

TEST_F(BasicSchool, LessonSubjectChoiceNeedsMoreThanThePlaceholder) {
    messages_.AllowUnexpected();
    CellChoice choice;
    ASSERT_EQ(BuildCellChoice(209, -1, 0, true, choice), CELL_CHOICE_SHOWN);
    // The store holds four subject names, but the placeholder at index 3 is not offered for a new
    // lesson.
    EXPECT_EQ(choice.entries.size(), 3u);
    EXPECT_EQ(choice.selected, 0);
    g_store.g_subjectNameCount = 1;
    // Brings the placeholder to index 0, the only row the count of 1 still covers. The table is
    // then not empty, yet it has nothing to choose, and the answer must be the same as for an
    // empty one.
    std::swap(g_store.g_subjectNames[0], g_store.g_subjectNames[3]);
    EXPECT_EQ(BuildCellChoice(209, -1, 0, true, choice), CELL_CHOICE_EMPTY);
    EXPECT_TRUE(messages_.Saw("科目名称が登録されていません。"));
}

}  // namespace
