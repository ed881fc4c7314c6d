// The texts and choices of the period dialogs: the row of the list, the month-and-day text, the
// six radio buttons and the days, the refusal of a period's dates.
#include <gtest/gtest.h>

#include <cstring>

#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "models/periods/period_dialog_texts.h"

namespace {

TEST(PeriodDialogTexts, RowsShowTheWholeYearAndTheDatesWithBlanksForLeadingZeros) {
    const PeriodRec whole = MakePeriodNode(0, "0401", "0331", 0, 1, 5);
    const PeriodRec first = MakePeriodNode(1, "0401", "0731", 0, 1, 5);
    const PeriodRec later = MakePeriodNode(2, "1201", "0331", 0, 1, 5);
    EXPECT_EQ(PeriodListRowText(whole, 0), " 通 年");
    EXPECT_EQ(PeriodListRowText(first, 1), " 4月 1日～ 7月31日");
    EXPECT_EQ(PeriodListRowText(later, 2), "12月 1日～ 3月31日");
    EXPECT_EQ(PeriodMonthDayText("    "), "  月  日");
}

TEST(PeriodDialogTexts, RadioChoicesStandForTheirWeekShapesBothWays) {
    struct Case {
        int alternateSaturday, mode, choice, storedMode, storedSaturday;
    };
    const Case cases[] = {
        {1, 0, kChoiceWeekly, 0, 1},     {1, 1, kChoiceCycle11, 1, 1},    {1, 2, kChoiceFixed, 2, 1},
        {1, 3, kChoiceVariable65, 3, 1}, {0, 1, kChoiceCycle10, 1, 0},    {0, 3, kChoiceVariable55, 3, 0},
        // A weekly shape stored with 5 + 5 (as older folders hold it) opens on 週時間割 all the same.
        {0, 0, kChoiceWeekly, 0, 1}, {0, 2, kChoiceVariable55, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.alternateSaturday << "/" << c.mode);
        const int choice = WeekShapeChoiceOf(c.alternateSaturday, c.mode);
        EXPECT_EQ(choice, c.choice);
        const PeriodWeekShape shape = WeekShapeOfChoice(choice, 6);
        EXPECT_EQ(shape.mode, c.storedMode);
        EXPECT_EQ(shape.alternateSaturday, c.storedSaturday);
        EXPECT_EQ(shape.daysPerWeek, 6);
    }
    EXPECT_EQ(WeekShapeOfChoice(-1, 5).mode, 1);
    EXPECT_EQ(WeekShapeOfChoice(-1, 5).alternateSaturday, 0);
}

// Confirming the radio (and on 週時間割 the days) that the dialog opened with gives back the stored
// shape unchanged, alternate-Saturday flag included; any other choice gives its own shape.
TEST(PeriodDialogTexts, ConfirmingTheShapeAsOpenedGivesTheStoredShape) {
    struct Case {
        PeriodWeekShape stored;
        int choice, days;
        PeriodWeekShape expected;
    };
    const Case cases[] = {
        {{0, 0, 5}, kChoiceWeekly, 5, {0, 0, 5}},
        {{0, 1, 6}, kChoiceWeekly, 6, {0, 1, 6}},
        {{0, 0, 5}, kChoiceWeekly, 6, {0, 1, 6}},
        {{0, 0, 5}, kChoiceCycle10, 5, {1, 0, 5}},
        {{1, 1, 6}, kChoiceCycle11, 7, {1, 1, 6}},
        {{3, 0, 5}, kChoiceVariable55, 5, {3, 0, 5}},
        {{3, 0, 5}, kChoiceVariable65, 5, {3, 1, 5}},
        {{0, 1, 9}, kChoiceWeekly, 7, {0, 1, 7}},
    };
    for (const Case& c : cases) {
        const PeriodWeekShape shape = ChosenWeekShape(c.stored, c.choice, c.days);
        EXPECT_EQ(shape.mode, c.expected.mode) << c.stored.mode << "/" << c.stored.alternateSaturday << " -> " << c.choice;
        EXPECT_EQ(shape.alternateSaturday, c.expected.alternateSaturday) << c.stored.mode << " -> " << c.choice;
        EXPECT_EQ(shape.daysPerWeek, c.expected.daysPerWeek) << c.stored.mode << " -> " << c.choice;
    }
}

TEST(PeriodDialogTexts, DaysStayWithinOneToSeven) {
    EXPECT_EQ(StepDaysPerWeek(5, -1), 6);
    EXPECT_EQ(StepDaysPerWeek(5, 0), 6);
    EXPECT_EQ(StepDaysPerWeek(5, 1), 4);
    EXPECT_EQ(StepDaysPerWeek(7, -1), 7);
    EXPECT_EQ(StepDaysPerWeek(1, 1), 1);
    EXPECT_EQ(ClampDaysPerWeek(0), 1);
    EXPECT_EQ(ClampDaysPerWeek(9), 7);
}

TEST(PeriodDialogTexts, DatesAreRefusedWithTheirReason) {
    SetSchoolYearCalendar(2024);
    struct Case {
        const char *start, *end, *refusal;
    };
    const Case cases[] = {
        {"    ", "0731", "開始日付がありません。"},
        {"0401", "    ", "終了日付がありません。"},
        {"0331", "0401", "実施期間が正しくありません。"},
        {"0230", "0331", "実施期間が正しくありません。"},
        {"0401", "0331", ""},
        {"0501", "0501", ""},
        {" 9 1", "1231", ""},  // blanks in the tens places are zeros
    };
    for (const Case& c : cases) EXPECT_EQ(PeriodDatesRefusal(c.start, c.end), c.refusal) << c.start << "-" << c.end;
    EXPECT_EQ(ZeroFilledMmdd(" 9 1"), "0901");
}

}  // namespace
