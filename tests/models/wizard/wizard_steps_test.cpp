// The wizard's moves between its steps and the scrolling of an explanation.
#include "models/wizard/wizard_steps.h"

#include <gtest/gtest.h>

namespace {

TEST(WizardSteps, BackAndNextMoveThroughTheSteps) {
    struct Case {
        int step, resume, back, next;
    };
    const Case cases[] = {
        {0, -1, 1, 1},   // 最初から / 続きから with no step stored
        {0, 7, 1, 7},    // 続きから at the stored step
        {0, 12, 1, 1},   // a stored value outside the steps
        {1, 5, 0, 2},    // 戻る on step 1 goes back to the start page
        {6, 5, 5, 7},
        {11, 5, 10, 11},  // the last step has no further step
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WizardBack(c.step), c.back) << c.step;
        EXPECT_EQ(WizardNext(c.step, c.resume), c.next) << c.step << " " << c.resume;
    }
}

TEST(WizardSteps, EachStepOpensItsScreen) {
    const int commands[] = {0, 32770, 32768, 32802, 32774, 32806, 32777, 32778, 32782, 32788, kWizardSaveTimetable, 32792};
    for (int step = 0; step <= kWizardLastStep; ++step) {
        EXPECT_EQ(WizardStepOf(step, false).command, commands[step]) << step;
        EXPECT_NE(std::string(WizardStepOf(step, false).title), "");
    }
    // Subject names, subject areas and grades are explained for each school level.
    for (int step = 0; step <= kWizardLastStep; ++step) {
        const bool ownText = step >= 2 && step <= 4;
        EXPECT_EQ(std::string(WizardStepOf(step, true).explanation) != WizardStepOf(step, false).explanation, ownText)
            << step;
    }
}

TEST(WizardSteps, CreationStepNamesTheButtonAsItReads) {
    const std::string text = WizardStepOf(9, false).explanation;
    EXPECT_NE(text.find("「自動作成」"), std::string::npos) << text;
}

TEST(WizardSteps, AShortPictureIsCentredAndDoesNotScroll) {
    const WizardScroll fits = WizardScrollOf(100, 50, 300);
    EXPECT_EQ(fits.maximum, 0);
    EXPECT_EQ(fits.drawY, 150);
    EXPECT_EQ(WizardScrollOffset(0, 3, 0, fits.maximum), 0);
    const WizardScroll tall = WizardScrollOf(500, 50, 300);
    EXPECT_EQ(tall.maximum, 200);
    EXPECT_EQ(tall.drawY, 50);
    EXPECT_EQ(WizardScrollOffset(0, 3, 0, 200), 10);
    EXPECT_EQ(WizardScrollOffset(5, 2, 0, 200), 0);
    EXPECT_EQ(WizardScrollOffset(0, 7, 0, 200), 200);
    EXPECT_EQ(WizardScrollOffset(0, 4, 150, 200), 150);
    EXPECT_EQ(WizardScrollOffset(199, 1, 0, 200), 200);
    EXPECT_EQ(WizardScrollOffset(200, 1, 0, 200), 200);
}

}  // namespace
