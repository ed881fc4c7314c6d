#pragma once
// The commands of the basic-data list screens' toolbars are in the program's one table of commands.
#include "shell/command_ids.h"
