#pragma once
// The steps of the set-up wizard (ウィザード): the start page and eleven steps, each with its title
// and explanation and the menu command that opens its screen; the moves of 戻る and 次へ and the
// scrolling of an explanation taller than its area.
#include <functional>
#include <string>
#include <vector>

inline constexpr int kWizardStartPage = 0;
inline constexpr int kWizardLastStep = 11;
// The wizard's ground, as a colour value (0x00BBGGRR: blue in the high byte): light yellow.
inline constexpr unsigned kWizardGroundColor = 0x00E0FFFF;
// A step that saves the timetable through the timetable file dialog in place of a command.
inline constexpr int kWizardSaveTimetable = -1;

struct WizardStep {
    const char* title;        // UTF-8
    const char* explanation;  // UTF-8, paragraphs separated by "\n", wrapped to the picture's width
    int command;              // the menu command posted, 0 none, kWizardSaveTimetable
};

// The step (0 the start page, 1 to 11); the explanation of the senior-high level where it differs.
WizardStep WizardStepOf(int step, bool seniorHigh);
// 戻る (414): from the start page to step 1, from step 1 back to the start page, else one back.
int WizardBack(int step);
// 次へ (415): from the start page to the stored step when it is one of 1 to 11 (else step 1), else
// one on (never past the last step).
int WizardNext(int step, int resumeStep);

// The scroll range of an explanation picture of height h in an area of height a (0 when it fits,
// never below 0) and the y at which it is drawn (centred in the area when it fits).
struct WizardScroll {
    int maximum = 0;
    int drawY = 0;
};
WizardScroll WizardScrollOf(int pictureHeight, int areaTop, int areaHeight);
// The offset after a scroll request: kind 0 line up, 1 line down, 2 page up, 3 page down, 4 to the
// thumb, 6 top, 7 bottom (the scroll-bar codes), kept within 0 .. maximum.
int WizardScrollOffset(int offset, int kind, int thumb, int maximum);

// One paragraph of an explanation (UTF-8) in lines no wider than width, as advance measures a
// text. Japanese breaks between any two characters, except that a line never starts with a
// closing mark (、。」） and the like, which hangs at the end of the line before) nor ends with an
// opening one (「（ and the like, which goes on to the next line). An empty paragraph is one empty line.
std::vector<std::string> WrapWizardParagraph(const std::string& paragraph, int width,
                                             const std::function<int(const std::string&)>& advance);
