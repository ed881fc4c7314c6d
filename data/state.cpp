#include "data/state.h"

#include "data/tables.h"

SettingsState g_settings;
FileBufferState g_fileBuffers;

void ResetAllState() {
    g_settings = SettingsState{};
    g_fileBuffers = FileBufferState{};
    ResetTableState();
}
