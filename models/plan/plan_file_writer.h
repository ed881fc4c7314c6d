#pragma once
// The plan-and-actual files (gakibo.dat, tangen.dat) are written whole through a temporary file
// that replaces the old one only when it is complete, as the data files are.
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

// Writes bytes as folder/name (an existing file found whatever the case of its name): a temporary
// file "<stem>.$$$" beside it, flushed and synced, then one rename over the old file. True when
// written, or when writing is switched off ([UPDATE]=-99: nothing is written); false when a step
// failed, the old file then as it was. A file that already holds the bytes is left untouched.
[[nodiscard]] bool WritePlanFile(const fs::path& folder, const char* name, std::string_view bytes);
