/*
 * Defines the shared state objects and the list of callbacks through which other sources have
 * theirs reset too.
 */
#include "data/state.h"

#include <vector>

SettingsState g_settings;
FileBufferState g_fileBuffers;
ChangeFlagState g_flags;

namespace {
std::vector<void (*)()>& Resetters() {
    // Local static: it exists even when another file's static StateResetter registers first.
    static std::vector<void (*)()> resetters;
    return resetters;
}
}  // namespace

StateResetter::StateResetter(void (*reset)()) { Resetters().push_back(reset); }

void ResetAllState() {
    g_settings = SettingsState{};
    g_fileBuffers = FileBufferState{};
    g_flags = ChangeFlagState{};
    for (auto reset : Resetters()) reset();
}
