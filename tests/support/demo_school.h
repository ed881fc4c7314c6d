#pragma once
// The demo data folders of samples/ loaded as the program's start-up loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/files/settings_file.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/store/startup_load.h"
#include "tests/support/test_support.h"

// Loads a demo folder of samples/ (a copy of it, with writing switched off) and links the tables.
inline void LoadDemoSchool(const std::string& name) {
    TempDir dir;
    const fs::path copy = dir / name;
    fs::copy(fs::path(KELMOR_DEMO_DIR) / name, copy, fs::copy_options::recursive);
    g_settings.g_updateSetting = kUpdateOff;
    const int edition = ReadIniEdition(EDITION_SENIOR_HIGH, copy);
    ASSERT_EQ(LoadDataFolder(copy, edition, [](const DataFileReport&) {}), 0);
    RefreshSlotTables();
}
