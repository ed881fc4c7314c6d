#pragma once
// The piece order's sort: an exchange sort, descending, as the order has always been made (for each
// position in turn, every later key greater than the key in place is exchanged into it, so equal
// keys keep the particular order that exchange leaves them in).
#include <vector>

// Sorts key descending exactly as that exchange sort does, moving order's entries with their keys
// (both of one length). Each exchange is found through a tree of the keys' maxima, so the cost grows
// with the exchanges made, not with the square of the length.
void ExchangeSortDescending(std::vector<int>& key, std::vector<int>& order);
