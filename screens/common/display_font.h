#pragma once
// The zoomable display font of the timetable sheets (the display screens, the partial fix and
// allocation screens): g_changedFontName at g_changedFontSize made the display font while such a
// screen is open, stepped one point by 拡大 and 縮小 and kept in klmdefs8.env.
class QWidget;

// The display font of the settings' zoomable face and size as g_displayFont, with the layout unit
// measured from it.
void UseZoomableDisplayFont(QWidget* window);

// 拡大 (larger) or 縮小: the size one point larger or smaller within 4 to 16 points, made the
// display font. The caller draws with it, then writes the settings (WriteDisplaySettings), so that
// klmdefs8.env holds the size now shown.
void StepDisplayFontSize(QWidget* window, bool larger);

// Writes the display font into klmdefs8.env, telling the user (under caption) when it could not.
void WriteDisplaySettings(const char* caption);
