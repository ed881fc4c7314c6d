// Fuzz target of the basic settings file KLMBAS00.DAT. When the file was read, the settings are
// written, read again and written again: both reads must give the same settings and both writes
// the same bytes.
#include <cstdint>
#include <string>

#include "data/files/basic_settings.h"
#include "data/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The globals that the file sets, as text, for comparing two reads.
std::string BasicSnapshot() {
    const auto& s = g_settings;
    std::string out = s.g_dataTitle;
    for (int v : {s.g_cycleDays, s.g_periodsPerDay, s.g_morningPeriods, s.g_timetableMode, s.g_schoolYear,
                  s.g_alternateSaturday, s.g_teacherPeriodsPerDay, s.g_teacherConsecutiveLimit,
                  s.g_teacherPeriodsPerWeek})
        out += '|' + std::to_string(v);
    for (int link : s.g_saturdayLinks) out += '|' + std::to_string(link);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path input = fuzz::FreshFolder("input");
    const fs::path first = fuzz::FreshFolder("first");
    const fs::path second = fuzz::FreshFolder("second");
    const std::string fileName = std::string(kBasicSettingsBaseName) + ".DAT";
    fuzz::WriteFile(input / fileName, data, size);

    fuzz::ResetState();
    if (ReadBasicSettingsFile(input, kBasicSettingsBaseName) != 0) return 0;
    const std::string firstSnapshot = BasicSnapshot();
    if (WriteBasicSettingsFile(first, kBasicSettingsBaseName) != 0) fuzz::Fail("what was read could not be written");
    const std::string firstBytes = fuzz::ReadFile(first / fileName);

    fuzz::ResetState();
    const int reread = ReadBasicSettingsFile(first, kBasicSettingsBaseName);
    if (reread != 0) fuzz::Fail("a written file does not read again (result " + std::to_string(reread) + ")");
    fuzz::RequireSame(firstSnapshot, BasicSnapshot(), "the written file reads as other settings");
    if (WriteBasicSettingsFile(second, kBasicSettingsBaseName) != 0) fuzz::Fail("what was read again could not be written");
    fuzz::RequireSame(firstBytes, fuzz::ReadFile(second / fileName), "the second write differs from the first");
    return 0;
}
