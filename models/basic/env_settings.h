#pragma once
// The environment settings dialog (環境設定): the print font and size, the colour of timetable
// prints, the length in bytes of the subject names the screens show, and the sex a new student
// gets.
#include <string>
#include <vector>

inline constexpr int kMinSubjectNameLen = 8;
inline constexpr int kMaxSubjectNameLen = 20;

struct EnvSettingsValues {
    int sex = 0;             // 0 男, 1 女
    int fontIndex = 0;       // 0 ＭＳ ゴシック, 1 ＭＳ 明朝
    int sizeIndex = 3;       // into the print sizes 8, 9, 10, 11, 12, 14, 16
    int color = 0;           // 0 黒, 1 カラー
    int subjectNameLen = 8;  // 8 to 20
};

// The entries of the font and size choices (Shift-JIS).
std::vector<std::string> PrintFontEntries();
std::vector<std::string> PrintSizeEntries();

// The values of the settings.
EnvSettingsValues LoadEnvSettings();
// One step of the length's up-down control, within 8 to 20.
int StepSubjectNameLength(int length, bool up);
// Stores the five values into the settings; 0 (nothing stored) when the length is outside 8 to 20
// or a choice outside its entries.
int StoreEnvSettings(const EnvSettingsValues& values);
