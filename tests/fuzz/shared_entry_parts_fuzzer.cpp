// Fuzz target of the shared-entry parts (分担作成), the files another person writes for the import.
// The demo junior high's categories are exported once; each input replaces one part (the first
// byte chooses which) and the import runs as the dialog runs it: the shape check, the backup, the
// import and, when it reports success, the reload of every table from what it wrote. Whatever the
// part holds, nothing crashes, the import never changes the folder it reads, and an import that
// reports a failure leaves every data file as it was.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/state.h"
#include "data/store/startup_load.h"
#include "models/periods/shared_entry.h"
#include "tests/fuzz/fuzz_support.h"

#ifndef KELMOR_FUZZ_DEMO_DIR
#error "KELMOR_FUZZ_DEMO_DIR names the demo data folder"
#endif

namespace {

// The demo's data folder, its week shape and its exported parts, made once.
struct Pristine {
    fs::path data, parts;
    SharedShape shape;
    int mode = 0, alternateSaturday = 1, cycleDays = 5, week1Days = 5, periodsPerDay = 6, fileFormatType = 0,
        schoolYear = 0;
    std::vector<std::string> partNames;

    Pristine() {
        data = fuzz::FreshFolder("shared-pristine-data");
        parts = fuzz::FreshFolder("shared-pristine-parts");
        fuzz::CopyFiles(KELMOR_FUZZ_DEMO_DIR, data);
        fuzz::ResetState();
        if (LoadDataFolder(data, EDITION_JUNIOR_HIGH, [](const DataFileReport&) {}) != 0)
            fuzz::Fail("the demo data did not load");
        const auto& s = g_settings;
        mode = s.g_timetableMode;
        alternateSaturday = s.g_alternateSaturday;
        cycleDays = s.g_cycleDays;
        week1Days = s.g_week1Days;
        periodsPerDay = s.g_periodsPerDay;
        fileFormatType = s.g_fileFormatType;
        schoolYear = s.g_schoolYear;
        shape = CurrentSharedShape();
        SharedSelection all;
        all.fill(true);
        if (!ExportSharedData(data, parts, all, shape)) fuzz::Fail("the demo's parts could not be exported");
        for (const auto& [name, bytes] : fuzz::FilesOf(parts)) partNames.push_back(name);
        if (partNames.empty()) fuzz::Fail("the export wrote no part");
    }
    void ApplyShape() const {
        auto& s = g_settings;
        s.g_timetableMode = mode;
        s.g_alternateSaturday = alternateSaturday;
        s.g_cycleDays = cycleDays;
        s.g_week1Days = week1Days;
        s.g_periodsPerDay = periodsPerDay;
        s.g_fileFormatType = fileFormatType;
        s.g_schoolYear = schoolYear;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Pristine pristine;
    if (size < 1) return 0;
    fuzz::AllocateSmallTables(EDITION_JUNIOR_HIGH);
    pristine.ApplyShape();
    const fs::path folder = fuzz::FreshFolder("shared-data");
    const fs::path parts = fuzz::FreshFolder("shared-parts");
    fuzz::CopyFiles(pristine.data, folder);
    fuzz::CopyFiles(pristine.parts, parts);
    const std::string& part = pristine.partNames[data[0] % pristine.partNames.size()];
    fuzz::WriteFile(parts / part, data + 1, size - 1);
    g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
    const auto dataBefore = fuzz::FilesOf(folder);
    const auto partsBefore = fuzz::FilesOf(parts);

    SharedSelection all;
    all.fill(true);
    if (ImportMismatch(folder, parts, all, pristine.shape).empty()) {
        // A part that its own loader does not read whole is refused before anything changes; an
        // import that fails later puts the data folder back.
        if (!ImportPartsRefusal(folder, parts, all, pristine.shape).empty()) {
            if (fuzz::FilesOf(folder) != dataBefore) fuzz::Fail("a refused part changed the data files (" + part + ")");
        } else if (RunSharedImport(folder, parts, all, pristine.shape).result != ImportResult::kDone) {
            if (fuzz::FilesOf(folder) != dataBefore) fuzz::Fail("a failed import left the data files changed (" + part + ")");
        }
    }
    if (fuzz::FilesOf(parts) != partsBefore) fuzz::Fail("the import changed the parts it read");
    return 0;
}
