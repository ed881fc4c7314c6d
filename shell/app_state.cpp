/*
 * Holds the shell's shared state, which the resetter replaces whole with defaults, and answers
 * flag queries.
 */
#include "shell/app_state.h"

#include "data/state.h"
#include "models/print/print_tool.h"

AppShellState g_app;

namespace {
StateResetter resetter([] { g_app = AppShellState{}; });
int g_spareFlag = 0;
}  // namespace

int& ScreenOpenFlag(int code) {
    const int index = ScreenOpenFlagIndex(code);
    if (index < 0) {
        // Cleared on each request, so a value stored for an unknown code is forgotten.
        g_spareFlag = 0;
        return g_spareFlag;
    }
    return g_app.g_screenOpenFlags[std::size_t(index)];
}

int AnyPrintToolUnsaved() {
    for (int kind = 1; kind <= 9; ++kind)
        if (g_printTool.g_printToolUnsaved[std::size_t(kind)] == 1) return 1;
    return 0;
}
