#pragma once
// The help page of each screen: F1 and この画面のヘルプ open the page of the active screen in the
// help window (platform/help_window.h); a screen without a page of its own opens the contents.
#include <string>
#include <vector>

struct ScreenHelpTopic {
    int screen;
    const char* page;  // a page of docs/help/, compiled in under ":/help/"
};

// Every screen with a page of its own.
const std::vector<ScreenHelpTopic>& ScreenHelpTopics();
// The page of a screen; the contents page for a screen without one (and for no screen, 0).
std::string HelpPageOfScreen(int screen);
