#pragma once
// The small table capacities that tests and fuzz targets allocate with: room for a realistic
// school, little memory. Sets the edition and every capacity of g_settings; allocates nothing.
void SetSmallCapacities(int edition);
