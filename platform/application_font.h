#pragma once
// The fonts of the window program. The screens and the print layouts name the classic Japanese
// Windows faces; they are drawn with the IPA fonts, which have the same shapes and pitches.
#include <QString>

class QApplication;

// Gives the application a Japanese Gothic font by name (IPA Gothic when installed). Left to the
// locale, the font matching may settle on a family with Chinese glyph shapes for the kanji.
// Keeps the font as it is when no Japanese family is installed.
void SetupApplicationFont(QApplication& app);

// The installed family that draws a Japanese face named by the screens or the layouts:
// "ＭＳ ゴシック" and FixedSys → IPA Gothic (fixed pitch), "ＭＳ Ｐゴシック" → IPA P Gothic,
// "ＭＳ 明朝" → IPA Mincho, "ＭＳ Ｐ明朝" → IPA P Mincho. Half-width spellings and the English
// names (MS Gothic ...) count as the same faces. Any other face comes back unchanged.
QString MapFontFace(const QString& windowsFace);

// The Japanese family the application uses (empty when no Japanese family is installed).
QString JapaneseUiFamily();
