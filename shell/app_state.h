#pragma once
// The state of the application shell shared with the screens and dialogs: which screens are open,
// where each screen was last placed, the modes of the main window and the flags of unsaved input
// that closing a screen or the program asks about. ResetAllState() puts it back.
#include <array>
#include <string>

#include "shell/screen_table.h"

struct AppShellState {
    // One flag per screen or group of screens (ScreenOpenFlagIndex), 1 while it is open.
    std::array<int, kScreenOpenFlagCount> g_screenOpenFlags{};
    // 1 while the main frame's close runs: screens that reopen their list screen open nothing then.
    int g_mainFrameClosing = 0;
    // 1 once the start-up has loaded the data folder; the main frame saves nothing before.
    int g_dataLoaded = 0;
    // 1 while the set-up wizard is shown.
    int g_wizardOpen = 0;
    // The rectangle (left, top, right, bottom) each screen had when it was last closed, by
    // ScreenSlotIndex; held for the run only.
    std::array<std::array<int, 4>, kScreenRectSlots> g_screenRects{};
    std::array<int, kScreenRectSlots> g_screenRectSaved{};
    // 1 when the screen closed last was maximised: the next one opens maximised too.
    int g_lastChildMaximized = 1;
    // Manual-creation screens made since the count was last reset (numbers their captions).
    int g_manualScreenCount = 0;
    // Set when the environment settings were accepted while a screen that lays itself out by the
    // display font was current; that screen lays itself out again and clears it.
    int g_envSettingsChanged = 0;

    // Unsaved input that closing asks about.
    int g_eventsEdited = 0;       // the events screen holds changes
    int g_creationRunActive = 0;  // the creation screen's automatic run is active: it cannot close
};
extern AppShellState g_app;

// The open flag of a screen (a group's flag for a member of a group); a spare flag for an unknown
// code, which is never set.
int& ScreenOpenFlag(int code);
// 1 when any print-tool kind has unsaved edits.
int AnyPrintToolUnsaved();
