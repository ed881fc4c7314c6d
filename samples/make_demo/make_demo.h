#pragma once
// The two demo data folders of samples/.
#include <filesystem>

namespace fs = std::filesystem;

namespace demo {

// A junior-high school (3 grades of 4 classes) in folder.
void MakeJuniorHighDemo(const fs::path& folder);
// A small senior-high school (2 grades of 3 classes) with courses, students and elective groups.
void MakeSeniorHighDemo(const fs::path& folder);

}  // namespace demo
