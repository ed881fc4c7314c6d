#pragma once
// The installation's own files as a first start writes them in the folder where they are missing
// (written through the .$$$ step, lines ending CR LF): the settings file klmdefs8.env with every key
// at the installation's value (the data folder "." (the installation folder itself), the display
// and print fonts, writing on, the newest layout of the data files, the wizard at start, no step
// reached), and Kelmor.ini with no school name, the file group shown and the school level edition.
// False when the file cannot be written (writing switched off included); an existing file (or its
// .BAK) is never replaced.
#include <filesystem>

[[nodiscard]] bool WriteDefaultSettingsFile(const std::filesystem::path& folder);
[[nodiscard]] bool WriteDefaultIniFile(const std::filesystem::path& folder, int edition);
