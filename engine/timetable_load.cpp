#include "engine/timetable_load.h"

#include <cctype>
#include <cstring>

#include "data/files/file_names.h"
#include "data/files/timetable_file.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/records.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "engine/rebuild.h"

namespace {
bool IsKlmExtension(const std::string& name, std::size_t dot) {
    if (name.size() < dot + 4) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) != "klm"[i]) return false;
    return true;
}
}  // namespace

int LoadTimetableFiles(const fs::path& folder, const std::string& name, int progress) {
    return ReadTimetableFiles(folder, name, progress, PutPieceCells);
}

int ParseTimetableLine(const char* line, int fileIndex) { return ReadTimetableLine(line, fileIndex, PutPieceCells); }

int LoadTimetableFromPath(const fs::path& path, int progress) {
    return ReadTimetableFromPath(path, progress, PutPieceCells);
}

int OpenTimetableByName(const fs::path& folder, const std::string& name, IDrawContext* dc) {
    std::string base = name;
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        if (!IsKlmExtension(name, dot)) {
            ShowAppMessage(kMsgNeedKlmExtension);
            return 0;
        }
        base = name.substr(0, dot);
    }
    if (base.size() > 253) {
        ShowAppMessage(kMsgNameTooLong);
        return 0;
    }
    if (!AcceptUserFileName(base)) return 0;
    // A file that is no timetable file is not opened: its name would become the one a save writes.
    if (CheckTimetableFiles(folder, base) == 2) {
        ShowUnreadableTimetable(base);
        return 0;
    }
    g_texts.g_timetableName = base;
    g_timetableFiles.g_openedTimetableName = base;
    RefreshSlotTables();
    // A file missing from the pair leaves its days empty, as a new timetable.
    if (const int read = LoadTimetableFiles(folder, base, 0); read == 2) ShowUnreadableTimetable(base);
    else if (read == kTimetableReadPartly) ShowPartlyReadTimetable(base);
    RebuildTimetable(dc);
    auto& f = g_flags;
    f.g_linkState = 2;
    f.g_dataChangeLevel = 0;
    f.g_timetableUnsaved = 0;
    f.g_workTimetableValid = 1;
    return 1;
}

int OpenTimetable(const std::string& name, IDrawContext* dc) {
    std::string base = name;
    const std::size_t tail = name.size() > 4 ? name.size() - 4 : 0;
    if (const std::size_t dot = name.find('.', tail); dot != std::string::npos) {
        if (!IsKlmExtension(name, dot)) {
            ShowAppMessage(kMsgNeedKlmExtension);
            return 0;
        }
        base = name.substr(0, dot);
    }
    if (int(base.size()) > 252 - int(g_settings.g_timetableFolder.string().size())) {
        ShowAppMessage(kMsgNameTooLong);
        return 0;
    }
    if (!AcceptUserFileName(base)) return 0;
    if (CheckTimetableFiles(CurrentPeriodFolder(), base) == 2) {
        ShowUnreadableTimetable(base);
        return 0;
    }
    g_timetableFiles.g_openedTimetableName = base;
    RefreshSlotTables();
    // A file missing from the pair leaves its days empty, as a new timetable.
    if (const int read = LoadTimetableFiles(CurrentPeriodFolder(), base, 1); read == 2) ShowUnreadableTimetable(base);
    else if (read == kTimetableReadPartly) ShowPartlyReadTimetable(base);
    auto& list = g_periods.g_periodList;
    if (const int n = g_periods.g_curPeriod; n >= 0 && n < int(list.size())) {
        char* field = list[std::size_t(n)].timetableFile;
        std::memset(field, 0, sizeof list[std::size_t(n)].timetableFile);
        std::memcpy(field, base.data(), base.size());
    }
    RebuildTimetable(dc);
    ReevaluateTimetable(dc);
    auto& f = g_flags;
    f.g_linkState = 2;
    f.g_dataChangeLevel = 0;
    f.g_timetableUnsaved = 0;
    if (g_gridWork.g_printToolMode != 1) {
        g_texts.g_timetableName = kWorkTimetableName;
        if (SaveTimetableFiles(g_settings.g_timetableFolder, kWorkTimetableName) != TIMETABLE_SAVED) {
            ShowMessage("TEMP9999が書き込めませんでした。", "終了", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
            return 0;
        }
    }
    f.g_workTimetableValid = 1;
    return 1;
}
