#pragma once
// What every kelmor-cli command shares: its exit statuses, the reading of --edition and --help,
// and the terminal's edge: every name, code and text that kelmor-cli takes or prints is UTF-8,
// held as Shift-JIS bytes inside.
#include <cstring>
#include <string>

#include "data/state.h"
#include "platform/sjis_codec.h"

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

// True when an argument of a command asks for its usage (--help or -h, wherever it stands).
inline bool AsksForHelp(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

// A name, code or text of the command line (UTF-8) as the system's Shift-JIS bytes; false when it
// holds a character that Shift-JIS cannot.
inline bool FromTerminal(const std::string& utf8, std::string& sjis) {
    bool ok = true;
    sjis = Utf8ToSjis(utf8, &ok);
    return ok;
}

// Shift-JIS bytes as the terminal shows them.
inline std::string ToTerminal(const std::string& sjis) { return SjisToUtf8(sjis); }

}  // namespace cli
