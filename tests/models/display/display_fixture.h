#pragma once
// A small school with a fixed timetable for the display tests: two classes of grade 1 (１－１,
// １－２), three teachers (佐藤 the homeroom teacher of １－１, 鈴木, 高橋), two rooms (理科室, 音楽室),
// a week of five days of four periods (two in the morning). Its lessons and where they stand:
//   piece 1 国語 of １－１ by 佐藤, no room ........... Monday 1 (score 0, blue)
//   piece 2 数学 of １－２ by 鈴木 in 理科室 .......... Monday 1 (score 3, orange)
//   piece 3 理科 of １－２ by 佐藤 in 理科室 .......... Tuesday 2 (score 6, red)
//   piece 4 体育 of both classes by 鈴木 and 高橋 ..... Wednesday 3 (fixed)
//   piece 5 英語 of １－２ by 佐藤 in 音楽室 .......... Thursday 4, with
//   piece 6 音楽 of １－１ by 佐藤 in 音楽室 .......... Thursday 4: 佐藤 and 音楽室 are booked twice
// and Friday 1 is the Ｈ．Ｒ． slot of １－１ and of 佐藤.
#include <string>

#include "data/host/display_layout.h"
#include "data/host/draw_context.h"
#include "models/display/display_env.h"

namespace display_test {

// days and mode shape the week (a cycle of ten days keeps the placements in its first week).
void BuildDisplaySchool(int days = 5, int mode = 0);

// Metrics of the tests: 8 x 16 characters, so a row pitch of 17 on the screen.
DisplayEnv Env(IDrawContext* dc);

// The text drawn with its top-left corner at (x, y), as UTF-8; "" when none.
std::string TextAt(const RecordingDrawContext& dc, int x, int y);
// Every text drawn, as UTF-8, in order.
std::vector<std::string> Texts(const RecordingDrawContext& dc);
// The colour of the text drawn at (x, y).
COLORREF ColourAt(const RecordingDrawContext& dc, int x, int y);

}  // namespace display_test
