/*
 * Multiplies cycle days by daily periods: 5 days of 6 periods give 30 cells.
 */
#include "data/master_table.h"

#include "data/state.h"

int GridRowCells() { return g_settings.g_cycleDays * g_settings.g_periodsPerDay; }
