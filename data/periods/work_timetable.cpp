#include "data/periods/work_timetable.h"

#include <map>

#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/periods/periods.h"
#include "data/state.h"

namespace {
// The working timetable of each period this run worked in, by the period's folder.
std::map<fs::path, WorkTimetableFile> g_workTimetables;
StateResetter resetter([] { g_workTimetables.clear(); });

// The folder that names period n: the data folder for the whole year.
fs::path PeriodKey(int n) {
    if (n == 0) return g_settings.g_dataFolder.lexically_normal();
    return GetPeriodFolder(n).lexically_normal();
}

}  // namespace

fs::path WorkTimetableFolder(int n) {
    if (n == 0) return g_settings.g_timetableFolder.empty() ? g_settings.g_dataFolder : g_settings.g_timetableFolder;
    return GetPeriodFolder(n);
}

WorkTimetableFile WorkTimetableOf(int n) {
    const fs::path key = PeriodKey(n);
    if (key.empty()) return {};
    if (const auto found = g_workTimetables.find(key); found != g_workTimetables.end()) return found->second;
    // A period takes up the work its folder holds; the whole year's is the timetable chosen at start.
    if (n > 0) {
        const fs::path folder = WorkTimetableFolder(n);
        if (FileExists(ResolveExistingPath(folder, std::string(kWorkTimetableName) + ".KLM")))
            return {folder, kWorkTimetableName};
    }
    return {};
}

bool HasWorkTimetable(int n) { return !WorkTimetableOf(n).Empty(); }

void RecordWorkTimetable(int n, const fs::path& folder, const std::string& name) {
    const fs::path key = PeriodKey(n);
    if (!key.empty()) g_workTimetables[key] = {folder, name};
}
