#pragma once
// The texts of the commands, one entry per command as the string table holds them ("prompt\ntip"):
// the prompt that the status bar shows while the pointer is on a menu item or a toolbar button, and
// the tip, which is the button's caption and the head of its tool tip. A few ids name different
// commands on different toolbars; their entries name the toolbar.
#include <string>

struct CommandText {
    int command;
    int toolBar;         // 0: the text of the command wherever it stands
    const char* prompt;  // nullptr: the command has no prompt of its own (the tip stands for it)
    const char* tip;
};

// The entry of a command on a toolbar (toolBar 0: a menu item); nullptr for a command without one.
const CommandText* FindCommandText(int command, int toolBar = 0);
// The prompt for the status bar (UTF-8): the entry's prompt, else its tip, else the fallback (the
// menu item's text without its mnemonic and its dots).
std::string CommandPrompt(int command, int toolBar, const std::string& fallback);
// The tool tip of a toolbar button (UTF-8): the tip, and under it the prompt when that says more.
std::string CommandToolTip(int command, int toolBar);
