#pragma once
// The numbered messages of the system and the titles of the school level. A message is shown in a
// box captioned with the level's name (翠環高等学校 or 翠環中学校), information icon and OK.
#include <string>

// The text of message n (UTF-8), nullptr for a number without a message.
const char* AppMessageText(int number);
// Shows message n; the box's answer, or 0 for a number without a message (nothing is shown).
int ShowAppMessage(int number);

// "翠環高等学校 Ver.1" at the senior-high level, "翠環中学校 Ver.1" at the junior-high level: the
// window text of the main frame and of every screen before its caption is set.
const char* LevelTitle();
// The caption of the numbered messages: "翠環高等学校" or "翠環中学校".
const char* LevelCaption();
