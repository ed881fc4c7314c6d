#include "models/display/comparison.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/run_folder.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "data/files/folder_file_changes.h"

namespace {
constexpr std::size_t kBlankPrefix = 8;

std::string BaseName(const std::string& field) {
    std::string name = field.substr(0, field.find(' '));
    return TimetablePairName(name.substr(0, name.find('\0')));
}

bool BlankPrefix(const std::string& field) {
    for (std::size_t i = 0; i < std::min(field.size(), kBlankPrefix); ++i)
        if (field[i] != ' ' && field[i] != '\0') return false;
    return true;
}

// What the reading of the other timetable would change besides the grids.
struct KeptState {
    std::string timetableName;
    TimetableFileState files;
    ChangeFlagState flags;
    int modified = 0;
    ZeroedVector<int> order;
    int orderedCount = 0;
    std::vector<int> orderPositions;

    KeptState()
        : timetableName(g_texts.g_timetableName),
          files(g_timetableFiles),
          flags(g_flags),
          modified(g_placement.g_timetableModified),
          order(g_grid.g_pieceOrder),
          orderedCount(g_pieceState.g_orderedPieceCount) {
        for (int p = 0; p < g_store.g_pieceCount; ++p) orderPositions.push_back(g_store.g_pieces[std::size_t(p)].orderPosition);
    }
    void Restore() const {
        g_texts.g_timetableName = timetableName;
        g_timetableFiles = files;
        g_flags = flags;
        g_placement.g_timetableModified = modified;
        g_grid.g_pieceOrder = order;
        g_pieceState.g_orderedPieceCount = orderedCount;
        for (int p = 0; p < std::min(g_store.g_pieceCount, int(orderPositions.size())); ++p)
            g_store.g_pieces[std::size_t(p)].orderPosition = orderPositions[std::size_t(p)];
    }
};

void RefreshDerivedTables() {
    RefreshPieceKinds();
    SyncOtherNames();
    RefreshSlotTables();
}
}  // namespace

std::string ComparedTimetableName() {
    const auto& field = g_periods.g_compareFileName;
    return BaseName(std::string(field.data(), field.size()));
}

int LoadComparisonTimetable(const fs::path& folder, const std::string& name, IDrawContext* dc) {
    return LoadComparisonTimetable(folder, name, dc, fs::path());
}

int RemoveComparisonFoldersOfEndedRuns() { return RemoveFoldersOfEndedRuns(kComparisonFolderPrefix); }

int LoadComparisonTimetable(const fs::path& folder, const std::string& name, IDrawContext* dc, const fs::path& keptFile) {
    if (BlankPrefix(name)) return COMPARE_NOT_CHOSEN;
    const std::string base = BaseName(name);
    if (!IsValidTimetableName(base)) {
        ShowAppMessage(kMsgNoName);
        return COMPARE_OPEN_FAILED;
    }
    // A compared timetable that cannot be read is refused before anything changes. The pair is
    // read once, for the check and the load.
    const TimetablePairText pair = ReadTimetablePairText(folder, base);
    if (CheckTimetablePairText(pair) != 0) {
        ShowUnreadableTimetable(base);
        return COMPARE_OPEN_FAILED;
    }
    // The current timetable is kept aside where no other run writes: a folder of this run, made
    // only when it can be written (nothing is made or removed while writing is switched off).
    std::optional<RunFolder> own;
    fs::path kept = keptFile;
    if (kept.empty() && !WritingSwitchedOff()) {
        own.emplace(kComparisonFolderPrefix);
        if (!own->path().empty()) kept = own->path() / kPeriodTimetableFileName;
    }
    if (!keptFile.empty() && !WritingSwitchedOff()) RemoveFolderFile(kept);
    if (kept.empty() || WriteTimetableFile(kept, 0) != 0) {
        ShowMessage(kCompareSaveFailedText, kCompareCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return COMPARE_SAVE_FAILED;
    }
    const KeptState state;
    // The grids are tables at their capacities: only the rows the school uses are copied
    // (CopyOfGridsInUse), so that the rest of them stays untouched.
    GridState current = CopyOfGridsInUse();
    RefreshDerivedTables();
    const bool read = LoadTimetablePair(pair, 0) == 0;
    RebuildTimetable(dc);
    // Of the compared timetable, only the grids that the views compare.
    const auto inUse = [](const ZeroedVector<int>& grid) { return CopyOfFirstElements(grid, GridElementsInUse(grid)); };
    ZeroedVector<int> classes = inUse(g_grid.g_classGrid);
    ZeroedVector<int> teachers = inUse(g_grid.g_teacherGrid);
    ZeroedVector<int> rooms = inUse(g_grid.g_roomGrid);
    RefreshDerivedTables();
    if (LoadTimetableFromPath(kept, 0) == 0) {
        RebuildTimetable(dc);
    } else {
        // The file just written could not be read back: the grids as they were before.
        g_grid = std::move(current);
    }
    state.Restore();
    if (!read) {
        ShowMessage(kCompareOpenFailedText, kCompareCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return COMPARE_OPEN_FAILED;
    }
    g_grid.g_classGridCompare = std::move(classes);
    g_grid.g_teacherGridCompare = std::move(teachers);
    g_grid.g_roomGridCompare = std::move(rooms);
    g_periods.g_compareLoaded = 1;
    return COMPARE_LOADED;
}
