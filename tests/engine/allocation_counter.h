#pragma once
// Counts the allocations of the global operator new between the two calls, so that a test can
// show that an operation allocates nothing.
void StartCountingAllocations();
// The allocations since StartCountingAllocations; counting stops.
int StopCountingAllocations();
