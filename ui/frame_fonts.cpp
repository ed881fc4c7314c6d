/*
 * Builds logical fonts from a size in points or pixels and holds the font state the window program
 * shares. Layout sizes come from the display font only when MeasureDisplayFont runs, so a changed
 * display font needs a new measurement.
 */
#include "ui/frame_fonts.h"

#include "data/state.h"

namespace {
// ＭＳ ゴシック
constexpr char kGothicFace[] = "\x82l\x82r \x83S\x83V\x83\x62\x83N";
[[maybe_unused]] StateResetter resetFrameFonts([] { g_frameFonts = FrameFontState{}; });
}  // namespace

FrameFontState g_frameFonts;

LOGFONTA PointLogFont(std::string_view sjisFace, int points, int logPixelsY) {
    // Multiplying before the division keeps the whole-number result exact: 12 points at 96 pixels
    // per inch give 1152 / 72 = 16 pixels.
    return PixelLogFont(sjisFace, points * logPixelsY / 72);
}

LOGFONTA PixelLogFont(std::string_view sjisFace, int height) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH;
    SetFaceName(font, sjisFace);
    return font;
}

FrameFontState::FrameFontState()
    : g_displayFont(PointLogFont(kGothicFace, 12, 96)), g_smallFont(PointLogFont(kGothicFace, 9, 96)) {}

void MeasureDisplayFont(IDrawContext& dc) {
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    const TEXTMETRICA tm = dc.GetTextMetrics();
    dc.SelectFont(previous);
    g_frameFonts.g_charWidth = tm.tmAveCharWidth;
    g_frameFonts.g_charWidthF = float(tm.tmAveCharWidth);
    g_frameFonts.g_lineHeight = tm.tmHeight + tm.tmExternalLeading;
    g_frameFonts.g_lineHeightF = float(g_frameFonts.g_lineHeight);
}
