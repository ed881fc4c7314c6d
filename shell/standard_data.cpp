/*
 * Chains two lookups: the program's own folder, then the standard data found from it.
 */
#include "shell/standard_data.h"

#include "models/periods/new_data_set.h"
#include "platform/program_folder.h"

std::filesystem::path StandardDataFolder() { return FindStandardDataFolder(ProgramFolder()); }
