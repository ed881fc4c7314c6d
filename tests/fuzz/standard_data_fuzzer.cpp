// Fuzz target of the standard-data templates (the S0 files a new data set is made from). The
// shipped templates are copied once; each input replaces one of them (the first byte chooses which)
// and a new data set of two classes per grade is written from them. Whatever the template holds,
// nothing crashes, the templates are left as they were, and a data set that could not be made leaves
// nothing behind in its folder.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/state.h"
#include "models/periods/new_data_set.h"
#include "tests/fuzz/fuzz_support.h"

#ifndef KELMOR_FUZZ_STANDARD_DATA_DIR
#error "KELMOR_FUZZ_STANDARD_DATA_DIR names the shipped standard data"
#endif

namespace {

// The names of the shipped templates, in name order.
const std::vector<std::string>& TemplateNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(KELMOR_FUZZ_STANDARD_DATA_DIR))
            if (e.is_regular_file()) found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        if (found.empty()) fuzz::Fail("no standard data in " KELMOR_FUZZ_STANDARD_DATA_DIR);
        return found;
    }();
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    fuzz::AllocateSmallTables(EDITION_JUNIOR_HIGH);
    const fs::path templates = fuzz::FreshFolder("templates");
    const fs::path folder = fuzz::FreshFolder("new-data");
    for (const std::string& name : TemplateNames())
        fuzz::CopyFile(fs::path(KELMOR_FUZZ_STANDARD_DATA_DIR) / name, templates / name);
    const std::string& chosen = TemplateNames()[data[0] % TemplateNames().size()];
    fuzz::WriteFile(templates / chosen, data + 1, size - 1);
    const auto templatesBefore = fuzz::FilesOf(templates);

    std::string failure;
    const bool written = WriteStandardData(templates, folder, ClassCounts{2, 2, 2}, kNamingDigits, failure);
    if (fuzz::FilesOf(templates) != templatesBefore) fuzz::Fail("the templates were changed");
    if (!written && !fs::is_empty(folder)) fuzz::Fail("a data set that failed left files behind (" + chosen + ")");
    if (!written && failure.empty()) fuzz::Fail("a failure without words");
    if (written && fuzz::FilesOf(folder).empty()) fuzz::Fail("a data set written as nothing");
    return 0;
}
