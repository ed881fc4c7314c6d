// The creation conditions, inter-subject rules and piece order screens in the started program on
// the junior-high demo: edits made through the screens and their dialogs reach the conditions file
// (written with its .BAK when the screen closes) and the piece order, and are found again after a
// close and a reopen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <QCheckBox>

#include "data/files/condition_file.h"
#include "data/master/rooms.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "platform/dialog_items.h"
#include "screens/creation/creation_conditions_view.h"
#include "screens/creation/creation_view.h"
#include "screens/creation/inter_subject_view.h"
#include "screens/creation/piece_order_view.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/numeric_keypad.h"

namespace {

// Each test gets a fresh fixture, so it starts its own program and edits made by one test don't
// reach the next through these members. messages_ is declared before started_ so that it exists
// while the program starts and is destroyed only after the program has gone.
class CreationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }
    fs::path RulesFile() const { return started_.folder() / "KLMRULB0.DAT"; }

    // Goes through the command dispatcher as a menu choice would, then checks what came to the
    // front. No child, another screen number or another view type all give nullptr, so a caller
    // must assert on the result before using it.
    template <class View>
    View* Open(int command, int screen) {
        frame().DispatchCommand(command);
        CChildFrame* child = frame().ActiveChild();
        if (!child || child->Screen() != screen) return nullptr;
        return dynamic_cast<View*>(child->View());
    }
    // Closing is what saves the screen's edits, so the tests look at the files only after this.
    // Any view pointer from Open must be fetched again afterwards.
    void Close() {
        ASSERT_NE(frame().ActiveChild(), nullptr);
        frame().ActiveChild()->close();
        Pump();
    }
    // The keypad answered with the digits typed and 確定.
    static void Keypad(ScriptedDialogs& dialogs, std::vector<int> digits) {
        // The digits are captured by copy because the answer runs later, when the dialog opens,
        // after this function has returned. They are clicked in order, so {1, 2} enters 12.
        dialogs.Answer(CNumberInputDlg::kDialogId, [digits](QDialog& d) {
            for (int digit : digits) EXPECT_TRUE(ClickDlgButton(&d, NumberInputDigitId(digit)));
            EXPECT_TRUE(ClickDlgButton(&d, IDOK));
        });
    }

    ScriptedMessages messages_;
    StartedApp started_;
};

TEST_F(CreationSettingsTest, ConditionEditsReachTheConditionsFileAndComeBackAfterAReopen) {
    // Taken before any edit, for comparison with the .BAK after the close.
    const std::string before = ReadBytes(RulesFile());
    auto* view = Open<CScr380v>(CMD_CREATION_CONDITIONS, SCREEN_CREATION_CONDITIONS);
    ASSERT_NE(view, nullptr);
    const COLORREF ignoredBefore = view->NameColour(14);
    // Checks that the hit test leads from a field's centre back to the same field, then clicks
    // there. The click opens the keypad, so its answer has to be queued beforehand.
    const auto click = [view](int field) {
        const DrawPoint p = view->FieldCentre(field);
        ASSERT_EQ(view->FieldAt(p.x, p.y), field);
        view->OnLButtonDown(p.x, p.y);
    };
    {
        ScriptedDialogs dialogs;
        Keypad(dialogs, {7});
        click(0);
        // The considered threshold cannot be 0, nor the absolute one fall to it.
        Keypad(dialogs, {0});
        // The typed 0 ends as 1. This has to come before the absolute threshold is edited, because
        // that one is held above the considered threshold: with 1 here, the 1 typed next ends as
        // 2.
        click(CONDITION_FIELD_CONSIDERED);
        Keypad(dialogs, {1});
        click(CONDITION_FIELD_ABSOLUTE);
        // 12 leaves the keypad's range: refused, nothing stored.
        Keypad(dialogs, {1, 2});
        click(14);
        Keypad(dialogs, {3});
        click(14);
    }
    EXPECT_EQ(g_rules.g_conditionLevels[0], 7);
    EXPECT_EQ(g_rules.g_consideredThreshold, 1);
    EXPECT_EQ(g_rules.g_absoluteThreshold, 2);
    EXPECT_EQ(g_rules.g_conditionLevels[14], 3);
    EXPECT_EQ(view->FieldText(CONDITION_FIELD_ABSOLUTE), "2");
    EXPECT_EQ(view->FieldText(14), "3");
    // The names take the colours of their new classes: every level from 2 is absolute now.
    EXPECT_NE(view->NameColour(14), ignoredBefore);
    // Field 14 now has level 3 and field 0 level 7. Both reach the absolute threshold of 2, so
    // they share a colour.
    EXPECT_EQ(view->NameColour(14), view->NameColour(0));
    auto* option = qobject_cast<QCheckBox*>(GetDlgItem(view, CScr380v::kOptionBreak));
    ASSERT_NE(option, nullptr);
    // The box must start ticked, or clearing it would change nothing and the 0 read from the file
    // later would prove nothing.
    ASSERT_TRUE(option->isChecked());
    option->setChecked(false);

    Close();
    EXPECT_EQ(g_store.g_rulesDirty, 0);
    // The backup holds the file as it was before this save, byte for byte.
    EXPECT_EQ(ReadBytes(started_.folder() / "KLMRULB0.BAK"), before);
    // The file holds the edits: read back into fresh conditions.
    g_rules = RuleState{};
    // The conditions in memory were just reset, so the values checked below can only have come
    // from the file. LoadRules gives 0 on success.
    ASSERT_EQ(LoadRules(started_.folder(), "KLMRULB0"), 0);
    EXPECT_EQ(g_rules.g_conditionLevels[0], 7);
    EXPECT_EQ(g_rules.g_conditionLevels[14], 3);
    EXPECT_EQ(g_rules.g_optionBreakEndsRun(), 0);
    EXPECT_EQ(g_rules.g_consideredThreshold, 1);
    EXPECT_EQ(g_rules.g_absoluteThreshold, 2);

    view = Open<CScr380v>(CMD_CREATION_CONDITIONS, SCREEN_CREATION_CONDITIONS);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->FieldText(0), "7");
    EXPECT_FALSE(qobject_cast<QCheckBox*>(GetDlgItem(view, CScr380v::kOptionBreak))->isChecked());
    // The whole test ran without a message box, the refused 12 included.
    EXPECT_TRUE(messages_.boxes().empty());
}

TEST_F(CreationSettingsTest, RulesArePickedInTheSubjectListCycledDeletedAndSaved) {
    // Rules are numbered from 1 and the view's rows from 0, so the rule added below is number
    // before + 1 and stands in row before.
    const int before = g_store.g_interSubjectRuleCount;
    auto* view = Open<CScr3A0v>(CMD_SUBJECT_CONDITIONS, SCREEN_SUBJECT_CONDITIONS);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(int(view->ShownRows().size()), before);
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CSubjectPairDlg>(CSubjectPairDlg::kDialogId, [](CSubjectPairDlg& d) {
            // 登 録 with nothing chosen touches nothing.
            EXPECT_TRUE(ClickDlgButton(&d, CSubjectPairDlg::kRegisterButton));
            // Still at the first step: the empty registration did not move the picker on.
            EXPECT_EQ(d.Picker().Step(), 1);
            // The double click settles the first subject and moves on to the second. For that one
            // a single click is enough, since the register button takes the selected row.
            d.DoubleClickRow(0);
            d.ClickRow(2);
            EXPECT_TRUE(ClickDlgButton(&d, CSubjectPairDlg::kRegisterButton));
            // A third pick left with A only goes when the list closes.
            d.DoubleClickRow(1);
            EXPECT_TRUE(ClickDlgButton(&d, CSubjectPairDlg::kCancelButton));
        });
        frame().DispatchCommand(CMD_NEW_RECORD);
    }
    // Exactly one more: neither the empty registration nor the half-finished pick left a rule
    // behind.
    ASSERT_EQ(g_store.g_interSubjectRuleCount, before + 1);
    InterSubjectRuleRec rule{};
    ASSERT_EQ(GetInterSubjectRule(before + 1, rule), 0);
    EXPECT_EQ(std::memcmp(rule.firstCode, PickableSubjectCode(0), 10), 0);
    EXPECT_EQ(std::memcmp(rule.secondCode, PickableSubjectCode(2), 10), 0);
    EXPECT_EQ(rule.level, RULE_CONSIDERED);
    ASSERT_EQ(int(view->ShownRows().size()), before + 1);

    // A double click on its 条件 makes it absolute; elsewhere on the row it only selects.
    const DrawPoint name = view->CellPoint(before, 0);
    // The level is checked only after both double clicks. Had this one cycled it too, the second
    // would have carried it past absolute.
    view->OnLButtonDblClk(name.x, name.y);
    const DrawPoint level = view->CellPoint(before, kInterSubjectLevelColumn);
    view->OnLButtonDblClk(level.x, level.y);
    ASSERT_EQ(GetInterSubjectRule(before + 1, rule), 0);
    EXPECT_EQ(rule.level, RULE_ABSOLUTE);
    EXPECT_EQ(view->ShownRows()[std::size_t(before)][4], InterSubjectRuleCells(before + 1)[4]);

    // The first rule deleted after its question.
    ASSERT_GT(before, 0);
    InterSubjectRuleRec second{};
    // Rule 2 exists even if the demo has a single rule, because one was added above. After the
    // deletion it must have moved up to number 1.
    ASSERT_EQ(GetInterSubjectRule(2, second), 0);
    const DrawPoint first = view->CellPoint(0, 0);
    view->OnLButtonDown(first.x, first.y);
    messages_.Answer(IDYES);
    frame().DispatchCommand(CMD_DELETE_RECORD);
    EXPECT_EQ(messages_.boxes().back().text, "削除してよろしいですか");
    ASSERT_EQ(g_store.g_interSubjectRuleCount, before);
    InterSubjectRuleRec now{};
    ASSERT_EQ(GetInterSubjectRule(1, now), 0);
    EXPECT_EQ(std::memcmp(now.firstCode, second.firstCode, 10), 0);

    Close();
    // The cells are copied from the store before the count is cleared, so the reopened screen is
    // compared with what was there at the close.
    const std::vector<std::vector<std::string>> kept = [] {
        std::vector<std::vector<std::string>> rows;
        for (int n = 1; n <= g_store.g_interSubjectRuleCount; ++n) rows.push_back(InterSubjectRuleCells(n));
        return rows;
    }();
    g_store.g_interSubjectRuleCount = 0;
    ASSERT_EQ(LoadRules(started_.folder(), "KLMRULB0"), 0);
    view = Open<CScr3A0v>(CMD_SUBJECT_CONDITIONS, SCREEN_SUBJECT_CONDITIONS);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ShownRows(), kept);
}

// The pieces in the order the screen shows.
std::vector<int> Order() {
    std::vector<int> order;
    for (int position = 1; position <= g_pieceState.g_orderedPieceCount; ++position)
        order.push_back(PieceAtPosition(position));
    return order;
}

// GetPieceTeacher writes the n-th teacher, counted from 1, and returns a negative value past the
// last one, which ends the loop.
bool HasTeacher(int piece, int teacher) {
    int t = 0;
    for (int n = 1; GetPieceTeacher(n, piece, t) >= 0; ++n)
        if (t == teacher) return true;
    return false;
}

bool HasClass(int piece, int classRow) {
    int c = 0;
    for (int n = 1; GetPieceClass(n, piece, c) >= 0; ++n)
        if (c == classRow) return true;
    return false;
}

// Piece numbers start at 1 and the vector at 0. A lesson code beginning with J marks a special
// subject.
bool IsSpecial(int piece) { return g_store.g_pieces[std::size_t(piece - 1)].lessonCode[0] == 'J'; }

TEST_F(CreationSettingsTest, TheOrderByTeacherThenClassGivesTheirPiecesFirstAndLastsAcrossAReopen) {
    auto* view = Open<CScr3g0v>(CMD_LESSON_ORDER, SCREEN_LESSON_ORDER);
    ASSERT_NE(view, nullptr);
    const std::vector<int> start = Order();
    // A teacher of an ordinary piece in the middle of the order, and a class of a piece near its end.
    int teacher = 0, classRow = 0;
    ASSERT_GT(start.size(), 20u);
    // Starting at the middle picks a teacher with a piece that has to move forward. A piece
    // without a teacher leaves the number at 0 and the search goes on.
    for (std::size_t k = start.size() / 2; k < start.size() && teacher <= 0; ++k)
        if (!IsSpecial(start[k])) GetPieceTeacher(1, start[k], teacher);
    // Pieces of the chosen teacher are passed over, so the class keeps at least one piece of its
    // own for the second group.
    for (std::size_t k = start.size() - 1; k > 0 && classRow <= 0; --k)
        if (!IsSpecial(start[k]) && !HasTeacher(start[k], teacher)) GetPieceClass(1, start[k], classRow);
    ASSERT_GT(teacher, 0);
    ASSERT_GT(classRow, 0);
    std::vector<std::string> labels;
    {
        ScriptedDialogs dialogs;
        // Row 4 lists the teachers and row 5 the classes. List entries count from 0, hence the
        // minus one.
        for (const auto& [keyRow, entry] : {std::pair{4, teacher - 1}, std::pair{5, classRow - 1}}) {
            dialogs.Answer<CPieceOrderDlg>(CPieceOrderDlg::kDialogId, [&, keyRow, entry](CPieceOrderDlg& d) {
                // Read before the pick, while the label still names the position where this group
                // will begin.
                labels.push_back(view->PositionText());
                d.ClickRow(keyRow);
                EXPECT_TRUE(d.EntryListShown());
                d.DoubleClickRow(entry);
                EXPECT_TRUE(ClickDlgButton(&d, CPieceOrderDlg::kCloseButton));
            });
            frame().DispatchCommand(CMD_ORDER_ORDER);
        }
    }
    // The teacher's pieces first, then the class's others (special subjects are never matched by
    // a list key), then the rest, each group in its order before.
    std::vector<int> expected, rest;
    for (int piece : start)
        if (!IsSpecial(piece) && HasTeacher(piece, teacher)) expected.push_back(piece);
    const std::size_t teacherPieces = expected.size();
    ASSERT_GT(teacherPieces, 0u);
    // A piece matching both keys already went with the teacher's group and must not appear twice.
    for (int piece : start)
        if (!IsSpecial(piece) && !HasTeacher(piece, teacher) && HasClass(piece, classRow)) expected.push_back(piece);
    const int moved = int(expected.size());
    ASSERT_GT(std::size_t(moved), teacherPieces);
    for (int piece : start)
        if (std::find(expected.begin(), expected.end(), piece) == expected.end()) expected.push_back(piece);
    EXPECT_EQ(Order(), expected);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(Utf8(labels[0]), "   1 番目から");
    // The number is right-aligned in four columns: 12 teacher pieces give 13, padded with two
    // spaces.
    EXPECT_EQ(Utf8(labels[1]), std::to_string(teacherPieces + 1).insert(0, 4 - std::to_string(teacherPieces + 1).size(), ' ') + " 番目から");
    EXPECT_EQ(view->PositionText(), "") << "the label shows only while the order dialog is up";

    Close();
    view = Open<CScr3g0v>(CMD_LESSON_ORDER, SCREEN_LESSON_ORDER);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Order(), expected) << "the order lives on in memory";
    EXPECT_EQ(NextOrderPosition(), moved + 1) << "the next group goes after the two";

    // 自動 brings the default order back.
    {
        ScriptedDialogs dialogs;
        dialogs.Answer<CPieceOrderDlg>(CPieceOrderDlg::kDialogId, [](CPieceOrderDlg& d) {
            // Row 8 resets the next position to 1 as well as the order.
            d.DoubleClickRow(8);
            EXPECT_TRUE(ClickDlgButton(&d, CPieceOrderDlg::kCloseButton));
        });
        frame().DispatchCommand(CMD_ORDER_ORDER);
    }
    EXPECT_EQ(Order(), start);
    EXPECT_EQ(NextOrderPosition(), 1);
}

TEST_F(CreationSettingsTest, PiecesLeftOutAreNotPlacedByTheRunAndAClickTakesOneBackIn) {
    auto* view = Open<CScr3g0v>(CMD_LESSON_ORDER, SCREEN_LESSON_ORDER);
    ASSERT_NE(view, nullptr);
    {
        ScriptedDialogs dialogs;
        // 解除 with 全部: every piece left out.
        dialogs.Answer<CPieceOrderDlg>(CPieceOrderDlg::kDialogId, [](CPieceOrderDlg& d) {
            EXPECT_TRUE(GetDlgItem(&d, CPieceOrderDlg::kBackToTopButton)->isHidden());
            d.DoubleClickRow(9);
            EXPECT_TRUE(ClickDlgButton(&d, CPieceOrderDlg::kCloseButton));
        });
        frame().DispatchCommand(CMD_ORDER_EXCLUDE);
    }
    // The first cell holds the mark, and two blanks mean the piece is left out.
    for (const auto& row : view->ShownRows()) EXPECT_EQ(row[0], "  ");
    // A click takes the first piece back in.
    view->ClickPosition(1);
    EXPECT_EQ(view->ShownRows()[0][0], Sjis("●"));
    // The position clicked is not the piece number, which the loop over the store needs.
    const int inPiece = PieceAtPosition(1);
    Close();

    // The run places the piece taken in and nothing else.
    frame().DispatchCommand(CMD_CREATE);
    auto* creation = dynamic_cast<CScr3c0v*>(frame().ActiveChild()->View());
    ASSERT_NE(creation, nullptr);
    {
        ScriptedDialogs dialogs;
        dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
        frame().DispatchCommand(CMD_CREATE_AUTO);
    }
    for (int piece = 1; piece <= g_store.g_pieceCount; ++piece) {
        if (IsPieceContRow(g_store.g_pieces[std::size_t(piece - 1)])) continue;
        int block = 0, units1 = 0, units2 = 0;
        GetPieceUnits(piece, block, units1, units2);
        // The remainder counts blocks while units1 counts units, so they are compared after
        // multiplying. An untouched piece with 4 units in blocks of 2 has 2 left, and a fully
        // placed one has 0.
        const int left = g_grid.g_pieceRemaining[std::size_t(piece - 1)][0];
        if (piece == inPiece) EXPECT_EQ(left, 0) << piece;
        else EXPECT_EQ(left * block, units1) << piece;
    }
}

}  // namespace
