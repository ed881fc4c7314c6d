// Fuzz target of the profile file Kelmor.ini. The start-up keys are read; then a key is set: the
// file must then give the value written, keep the other key's value, and not change when the same
// value is written again.
#include <cstdint>
#include <string>

#include "data/files/settings_file.h"
#include "data/state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = fuzz::FreshFolder("ini");
    fuzz::WriteFile(folder / kIniFileName, data, size);
    fuzz::ResetState();
    ReadIniSettings(folder);
    const int mode = g_settings.g_fileGroupMode;
    std::string modeText;
    const int modeRead = ReadIniSetting("Mode", modeText, folder);

    const std::string value = "Fuzz School";
    if (WriteIniSetting("Company", value, folder) != 0) fuzz::Fail("a value could not be set");
    const std::string once = fuzz::ReadFile(folder / kIniFileName);
    std::string read;
    if (ReadIniSetting("Company", read, folder) != 0) fuzz::Fail("the value set is not found");
    fuzz::RequireSame(value, read, "the value set reads back as another");
    std::string modeAfter;
    const int modeReadAfter = ReadIniSetting("Mode", modeAfter, folder);
    if (modeReadAfter != modeRead) fuzz::Fail("setting one key changed whether another is found");
    fuzz::RequireSame(modeText, modeAfter, "setting one key changed another");
    ReadIniSettings(folder);
    if (g_settings.g_fileGroupMode != mode) fuzz::Fail("setting the company changed the mode");

    if (WriteIniSetting("Company", value, folder) != 0) fuzz::Fail("the value could not be set again");
    fuzz::RequireSame(once, fuzz::ReadFile(folder / kIniFileName), "setting the same value again changed the file");
    return 0;
}
