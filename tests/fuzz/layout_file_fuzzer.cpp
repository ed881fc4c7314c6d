// Fuzz target of the print layout files (templates and display settings). The file is read over
// the defaults of a print kind: afterwards every field of the table lies inside its range (a
// value outside it was refused, with its line); the output checks run on the records; and the
// records, written back, read back as the same records.
#include <cstdint>
#include <string>
#include <vector>

#include "data/state.h"
#include "models/print/default_templates.h"
#include "models/print/layout_fields.h"
#include "models/print/layout_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
void ReadOverDefaults(const fs::path& folder, const std::string& base, DisplayLayoutRec& layout, PrintFormatRec& format,
                      std::vector<LayoutFieldIssue>& refused) {
    InitTemplateDefaults(1, layout, format);
    (void)ReadCheckedLayoutFile(folder, base, layout, format, &refused);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    g_settings.g_fileFormatType = 16;
    g_settings.g_cycleDays = g_settings.g_week1Days = 5;
    g_settings.g_periodsPerDay = 6;
    const fs::path folder = fuzz::FreshFolder("layout");
    g_settings.g_dataFolder = folder;
    fuzz::WriteFile(folder / "KLMPRN1-001.DAT", data, size);

    DisplayLayoutRec layout;
    PrintFormatRec format;
    std::vector<LayoutFieldIssue> refused;
    ReadOverDefaults(folder, "KLMPRN1-001", layout, format, refused);
    if (!LayoutFieldsOutOfRange(layout, format).empty()) fuzz::Fail("a value outside its range was taken");
    for (const LayoutFieldIssue& issue : refused) {
        if (issue.line < 2) fuzz::Fail("a refused value names no line after the header");
        if (LayoutFieldMessage(issue, "KLMPRN1-001.DAT").empty()) fuzz::Fail("a refusal without a message");
    }
    for (int week = 0; week <= 2; ++week)
        for (bool onPaper : {false, true}) (void)CheckPrintLayout(layout, format, week, onPaper, refused, "x", false);

    if (WriteLayoutFile(folder, "KLMPRN1-002", layout, format) != LAYOUT_FILE_WRITTEN) {
        if (LayoutValuesInRange(layout, format)) fuzz::Fail("records that fit a layout file were not written");
        return 0;
    }
    DisplayLayoutRec again;
    PrintFormatRec againFormat;
    std::vector<LayoutFieldIssue> refusedAgain;
    ReadOverDefaults(folder, "KLMPRN1-002", again, againFormat, refusedAgain);
    if (!refusedAgain.empty()) fuzz::Fail("a written layout file holds a value out of range");
    if (!(again == layout) || !(againFormat == format)) fuzz::Fail("a written layout file reads back as other records");
    return 0;
}
