// Fuzz target of the settings file klmdefs8.env. The file is read; when the rewrite of its keys
// succeeds, the rewritten file must read back as the same settings and rewrite to the same bytes.
#include <cstdint>
#include <string>

#include "data/files/settings_file.h"
#include "data/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Every global that the settings file sets, as text, for comparing two reads.
std::string SettingsSnapshot() {
    const auto& s = g_settings;
    std::string out = s.g_dataFolder.string() + '|' + s.g_fileFolder.string() + '|' + s.g_timetableFolder.string();
    out += '|' + FontNameText(s.g_dispFontName) + '|' + FontNameText(s.g_changedFontName);
    for (int v : {s.g_dispFontSize, s.g_updateSetting, s.g_fileFormatType, s.g_printFont, s.g_printSizeIndex,
                  s.g_printColor, s.g_subjectNameLen, s.g_defaultSex, s.g_dispFontMode, s.g_changedFontSize,
                  s.g_wizardResumeStep, s.g_wizardAtStart})
        out += '|' + std::to_string(v);
    return out;
}

// Reads the file in the folder and rewrites it; the rewritten bytes, or false when the rewrite
// was not done.
bool ReadAndRewrite(const fs::path& folder, std::string& snapshot, std::string& rewritten) {
    fuzz::ResetState();
    if (ReadSettingsFile(folder / kSettingsFileName) != 1) fuzz::Fail("an existing settings file was not read");
    snapshot = SettingsSnapshot();
    if (WriteSettingsFile(kSettingsBaseName, folder) != SETTINGS_WRITTEN) {
        // Only the save switch refuses a rewrite of a file that exists.
        if (!WritingSwitchedOff()) fuzz::Fail("the settings file could not be rewritten");
        return false;
    }
    rewritten = fuzz::ReadFile(folder / kSettingsFileName);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path first = fuzz::FreshFolder("first");
    const fs::path second = fuzz::FreshFolder("second");
    fuzz::WriteFile(first / kSettingsFileName, data, size);

    std::string firstSnapshot, firstBytes;
    if (!ReadAndRewrite(first, firstSnapshot, firstBytes)) return 0;
    fuzz::WriteFile(second / kSettingsFileName, firstBytes);
    std::string secondSnapshot, secondBytes;
    if (!ReadAndRewrite(second, secondSnapshot, secondBytes)) fuzz::Fail("a rewritten settings file refuses writing");
    fuzz::RequireSame(firstSnapshot, secondSnapshot, "the rewritten settings file reads as other settings");
    fuzz::RequireSame(firstBytes, secondBytes, "the second rewrite differs from the first");
    return 0;
}
