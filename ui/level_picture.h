#pragma once
// The small pictures of the progress windows: 32 x 32 pixels, one for each school level, with light
// grey (192, 192, 192) as the colour that lets the window show through.
#include <vector>

#include "data/host/draw_context.h"

inline constexpr int kLevelPictureSize = 32;
inline constexpr COLORREF kPictureTransparent = RGB(192, 192, 192);

// The picture of the level (g_edition: 2 senior high, 3 junior high), row by row.
std::vector<COLORREF> LevelPicture(int edition);
// Draws a picture of w x h pixels at (x, y), leaving out the pixels of the transparent colour.
void DrawTransparentPicture(IDrawContext& dc, int x, int y, const std::vector<COLORREF>& pixels, int w, int h,
                            COLORREF transparent);
