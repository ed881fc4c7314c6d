#pragma once
// What every kelmor-cli command shares: its exit statuses and the reading of --edition.
#include <string>

#include "data/state.h"

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// "2" senior high, "3" junior high; false for anything else.
inline bool ParseEdition(const std::string& text, int& edition) {
    if (text == "2") edition = EDITION_SENIOR_HIGH;
    else if (text == "3") edition = EDITION_JUNIOR_HIGH;
    else return false;
    return true;
}

}  // namespace cli
