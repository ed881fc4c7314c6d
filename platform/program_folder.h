#pragma once
// The folder of the running program's file (not the working directory): where the files shipped
// with the program are looked for.
#include <filesystem>

std::filesystem::path ProgramFolder();
