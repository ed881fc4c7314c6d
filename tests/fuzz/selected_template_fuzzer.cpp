// Fuzz target of the selection file of a print kind (KLMPRN-SEL-<k>.DAT). A name read is written
// back, and reads back as the same name.
#include <cstdint>
#include <string>

#include "data/state.h"
#include "models/print/layout_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    g_settings.g_fileFormatType = 16;
    const fs::path folder = fuzz::FreshFolder("selected");
    g_settings.g_dataFolder = folder;
    fuzz::WriteFile(folder / "KLMPRN-SEL-1.DAT", data, size);
    std::string name;
    if (ReadSelectedTemplateName(name, 501) != SELECTED_TEMPLATE_READ) return 0;
    if (name.empty() || name.size() > 511) fuzz::Fail("a name read is empty or longer than the line allows");
    if (WriteSelectedTemplateName(name, 501) != SELECTED_TEMPLATE_WRITTEN) fuzz::Fail("a name read could not be written");
    std::string again;
    if (ReadSelectedTemplateName(again, 501) != SELECTED_TEMPLATE_READ) fuzz::Fail("a written name does not read");
    fuzz::RequireSame(name, again, "a written name reads back as another");
    return 0;
}
