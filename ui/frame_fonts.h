#pragma once
// The two standard fonts of the window program and the layout unit measured from the display
// font: dialogs and screens size themselves in character widths and line heights of it.
#include <string_view>

#include "data/host/draw_context.h"

struct FrameFontState {
    // The display font chosen in the settings and the small font ("ＭＳ ゴシック", 9 points), as
    // CreatePointFont fills them; until the frame makes them, the 12- and 9-point fonts at
    // 96 pixels per inch.
    LOGFONTA g_displayFont;
    LOGFONTA g_smallFont;
    // The display font's average character width and line height (tmHeight + tmExternalLeading).
    int g_charWidth = 8;
    float g_charWidthF = 8.0f;
    int g_lineHeight = 16;
    float g_lineHeightF = 16.0f;
    int g_rowHeight = 18;

    FrameFontState();
};
extern FrameFontState g_frameFonts;

// Takes g_charWidth, g_charWidthF, g_lineHeight and g_lineHeightF from g_displayFont on a drawing
// context of the screen (the font selected before is selected again). g_rowHeight is left alone.
void MeasureDisplayFont(IDrawContext& dc);

// The logical font CreatePointFont fills: cell height points x logPixelsY / 72, fixed pitch,
// default character set, everything else 0. A face longer than the font's 31 bytes is cut at a
// character boundary.
LOGFONTA PointLogFont(std::string_view sjisFace, int points, int logPixelsY);
// The same with a cell height in pixels.
LOGFONTA PixelLogFont(std::string_view sjisFace, int height);
