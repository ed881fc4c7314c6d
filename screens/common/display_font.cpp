/*
 * Turns the stored face and size into the display font and moves that size in steps.
 * UseZoomableDisplayFont resolves the settings, creates the font and then measures it;
 * StepDisplayFontSize puts a new size into the settings and runs the same path, so font and
 * settings move together.
 */
#include "screens/common/display_font.h"

#include <QImage>

#include "data/files/settings_file.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "models/display/display_views.h"
#include "platform/qt_draw_context.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {
// The byte 0x62 is written as an escape because a plain b after \x83 would be read as one more hex
// digit.
constexpr char kGothic[] = "\x82l\x82r \x83S\x83V\x83\x62\x83N";  // ＭＳ ゴシック
}  // namespace

void UseZoomableDisplayFont(QWidget* window) {
    const auto& s = g_settings;
    std::string face = FontNameText(s.g_changedFontName);
    if (face.empty()) face = FontNameText(s.g_dispFontName);
    if (face.empty()) face = kGothic;
    int points = s.g_changedFontSize;
    // With no changed size, a g_dispFontSize of 9 gives 9; with neither set, 12.
    if (points <= 0) points = s.g_dispFontSize > 0 ? s.g_dispFontSize : 12;
    CreatePointFont(window, &g_frameFonts.g_displayFont, face, points);
    // The one-pixel image only supplies a device context to measure with; the font must exist by
    // then.
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
}

void StepDisplayFontSize(QWidget* window, bool larger) {
    auto& s = g_settings;
    int current = s.g_changedFontSize;
    if (current <= 0) {
        // With no changed size stored, the step starts from the point size of the font in use,
        // worked out from its metrics.
        QImage probe(1, 1, QImage::Format_RGB32);
        QtDrawContext dc(&probe);
        dc.SelectFont(g_frameFonts.g_displayFont);
        const TEXTMETRICA tm = dc.GetTextMetrics();
        current = FontPointSize(tm.tmHeight, tm.tmInternalLeading, dc.GetDeviceCaps(LOGPIXELSY));
    }
    s.g_dispFontMode = 1;
    s.g_changedFontSize = ZoomedFontSize(current, larger);
    if (FontNameText(s.g_changedFontName).empty()) SetFontName(s.g_changedFontName, kGothic);
    UseZoomableDisplayFont(window);
}

void WriteDisplaySettings(const char* caption) {
    if (WriteSettingsFile(kSettingsBaseName) == SETTINGS_NOT_WRITTEN)
        ShowMessage("klmdefs8.envに書き込めませんでした。", caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
}
