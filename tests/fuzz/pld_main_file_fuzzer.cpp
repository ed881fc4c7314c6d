// Fuzz target of the main file of a print-layout set (NAME.PLD), which names the timetable its
// cells belong to. The load follows that name to a timetable of the set's folder (one is there,
// T.KLM): whatever the file holds, the load gives one of its results, never opens or writes a file
// outside the folder, leaves the files of the folder as they were, and the timetable it leaves open
// is one whose name is a timetable name (a name of no file opens an empty timetable of that name).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "models/print/pld_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
// Every entry below root with its bytes (a folder as "/"), in name order.
std::vector<std::pair<std::string, std::string>> Listing(const fs::path& root) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        entries.emplace_back(name, e.is_directory() ? std::string("/") : fuzz::ReadFile(e.path()));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::AllocateSmallTables(EDITION_JUNIOR_HIGH);
    fuzz::FillKnownCodes();
    g_settings.g_fileFormatType = 16;
    // The set's folder inside another, so that a name that climbs out would be seen.
    const fs::path outer = fuzz::FreshFolder("pld-main");
    const fs::path folder = outer / "set";
    fs::create_directories(folder);
    g_settings.g_dataFolder = g_settings.g_timetableFolder = folder;
    const std::string header = DataFileHeaderLine(16) + "\r\n";
    fuzz::WriteFile(folder / "SET.PLD", data, size);
    fuzz::WriteFile(folder / "SET.PL1", header);
    fuzz::WriteFile(folder / "T.KLM", header);
    const auto before = Listing(outer);

    const int result = LoadPldFile(folder, "SET", 1);
    if (result < kPldLoaded || result > kPldLoadedPartly) fuzz::Fail("an unknown result");
    if (Listing(outer) != before) fuzz::Fail("the load changed, made or removed a file");
    const std::string& opened = g_timetableFiles.g_openedTimetableName;
    if (!opened.empty() && !IsValidTimetableName(opened)) fuzz::Fail("the open timetable has no timetable name");
    return 0;
}
