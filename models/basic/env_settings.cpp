/*
 * Moves the environment dialog's values between g_settings and a plain struct, tolerating bad
 * stored choices on load and refusing bad ones on store.
 */
#include "models/basic/env_settings.h"

#include <algorithm>

#include "data/state.h"

std::vector<std::string> PrintFontEntries() {
    // ＭＳ ゴシック, ＭＳ 明朝
    return {"\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"};
}

std::vector<std::string> PrintSizeEntries() { return {"8", "9", "10", "11", "12", "14", "16"}; }

EnvSettingsValues LoadEnvSettings() {
    const auto& s = g_settings;
    EnvSettingsValues v;
    v.sex = s.g_defaultSex != 0 ? 1 : 0;
    // Clamping lets an out-of-range stored index still select an entry; the name length below is
    // passed on unclamped.
    v.fontIndex = std::clamp(s.g_printFont, 0, int(PrintFontEntries().size()) - 1);
    v.sizeIndex = std::clamp(s.g_printSizeIndex, 0, int(PrintSizeEntries().size()) - 1);
    v.color = s.g_printColor != 0 ? 1 : 0;
    v.subjectNameLen = s.g_subjectNameLen;
    return v;
}

int StepSubjectNameLength(int length, bool up) {
    // At 20 a step up stays 20, and a length of 5 jumps to 8.
    return std::clamp(length + (up ? 1 : -1), kMinSubjectNameLen, kMaxSubjectNameLen);
}

int StoreEnvSettings(const EnvSettingsValues& v) {
    // All checks precede the first assignment, so a refusal leaves every setting untouched.
    if (v.subjectNameLen < kMinSubjectNameLen || v.subjectNameLen > kMaxSubjectNameLen) return 0;
    if (v.fontIndex < 0 || v.fontIndex >= int(PrintFontEntries().size())) return 0;
    if (v.sizeIndex < 0 || v.sizeIndex >= int(PrintSizeEntries().size())) return 0;
    auto& s = g_settings;
    s.g_printFont = v.fontIndex;
    s.g_printSizeIndex = v.sizeIndex;
    s.g_printColor = v.color;
    s.g_subjectNameLen = v.subjectNameLen;
    s.g_defaultSex = v.sex;
    return 1;
}
