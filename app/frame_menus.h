#pragma once
// The screens' own menu entries: what each screen's frame menu offers beside the program's menus.
// While a screen is the active one, the main frame puts its entries at the head of the ファイル
// menu, so every command that a screen offers only in its menu can be reached; they go when
// another screen becomes active or the last one closes.
#include <vector>

struct FrameMenuEntry {
    int command;       // 0: a separator
    const char* text;  // UTF-8, with its mnemonic
};

// The entries of the frame menu of a screen (by screen code), in order; empty for a screen whose
// menu holds nothing beyond the program's own commands.
const std::vector<FrameMenuEntry>& FrameMenuOf(int screen);
