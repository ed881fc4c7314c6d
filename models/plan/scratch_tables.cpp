#include "models/plan/scratch_tables.h"

#include "data/files/file_util.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/tables.h"

struct ScopedScratchTables::Saved {
    StoreState store;
    GridState grid;
    TableLoadState loads;
    ChangeFlagState flags;
    fs::path dataFolder, fileFolder;
    bool restoreFromBackup = true;
    int updateSetting = 1;
};

ScopedScratchTables::ScopedScratchTables(const fs::path& folder, std::initializer_list<int> loadNumbers)
    : saved_(new Saved{g_store, g_grid, g_tableLoads, g_flags, g_settings.g_dataFolder, g_settings.g_fileFolder,
                       g_fileBuffers.g_restoreFromBackup, g_settings.g_updateSetting}) {
    g_settings.g_dataFolder = folder;
    g_settings.g_fileFolder = folder;
    g_fileBuffers.g_restoreFromBackup = false;
    const FolderListingScope listing;
    for (int number : loadNumbers)
        if (LoadDataFile(number) != 0) loadedWhole_ = false;
}

ScopedScratchTables::~ScopedScratchTables() {
    Saved& s = *saved_;
    g_store = std::move(s.store);
    g_grid = std::move(s.grid);
    g_tableLoads = s.loads;
    g_flags = s.flags;
    g_settings.g_dataFolder = s.dataFolder;
    g_settings.g_fileFolder = s.fileFolder;
    g_fileBuffers.g_restoreFromBackup = s.restoreFromBackup;
    g_settings.g_updateSetting = s.updateSetting;
}

void WithWholeYearTables(std::initializer_list<int> loadNumbers, const std::function<void()>& work) {
    if (g_periods.g_curPeriod <= 0) {
        work();
        return;
    }
    ScopedScratchTables tables(g_settings.g_dataFolder, loadNumbers);
    work();
}
