#pragma once
// The folder of the standard data of a new data set for the running program: "standard_data"
// beside the program, or share/kelmor/standard_data of an installed one (FindStandardDataFolder).
#include <filesystem>

std::filesystem::path StandardDataFolder();
