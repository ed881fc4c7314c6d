// The wizard's moves between its steps and the scrolling of an explanation.
#include "models/wizard/wizard_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

namespace {

// Every character one unit wide.
int Units(const std::string& text) {
    int units = 0;
    for (unsigned char c : text) units += (c & 0xC0) != 0x80 ? 1 : 0;
    return units;
}

}  // namespace

// An explanation's lines break between any two characters at the picture's width, but no line of
// it starts with a closing mark (the wizard once showed a lone "。" or "を" on a line of its own).
TEST(WizardSteps, ExplanationLinesNeverStartWithAClosingMarkOrEndWithAnOpeningOne) {
    struct Case {
        const char* paragraph;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"あいうえお", 5, {"あいうえお"}},
        {"あいうえおか", 5, {"あいうえお", "か"}},
        {"あいうえお。", 5, {"あいうえお。"}},           // the stop hangs
        {"あいうえお。」かき", 5, {"あいうえお。」", "かき"}},  // both closing marks hang
        {"あいう「えお」", 4, {"あいう", "「えお」"}},          // the opening mark goes on
        {"", 5, {""}},                                         // a blank line between paragraphs
    };
    for (const Case& c : cases) EXPECT_EQ(WrapWizardParagraph(c.paragraph, c.width, Units), c.lines) << c.paragraph;
    for (int step = kWizardStartPage; step <= kWizardLastStep; ++step)
        for (bool senior : {false, true}) {
            std::string text = WizardStepOf(step, senior).explanation;
            std::size_t from = 0;
            while (from <= text.size()) {
                const std::size_t end = std::min(text.find('\n', from), text.size());
                const std::vector<std::string> lines = WrapWizardParagraph(text.substr(from, end - from), 21, Units);
                for (std::size_t i = 1; i < lines.size(); ++i)
                    for (const char* closing : {"、", "。", "」", "）"})
                        EXPECT_FALSE(lines[i].starts_with(closing)) << step << ": " << lines[i];
                from = end + 1;
            }
        }
}
