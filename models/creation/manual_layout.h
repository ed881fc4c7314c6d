#pragma once
// The layout files of the manual creation screen (手動): each display mode reads its sheet's layout
// from the print layout of the same sheet, and 罫線変更 writes the line styles back into that file,
// so that the screen finds them when it draws again or opens another time.
#include <array>
#include <string>

#include "data/host/display_layout.h"
#include "models/print/layout_file.h"

enum ManualDisplayMode : int {
    MANUAL_ALL_CLASSES = 0,  // 全ｸﾗｽ
    MANUAL_ONE_CLASS = 1,
    MANUAL_ONE_TEACHER = 2,
};

// The layout file of the mode, without ".DAT": "KLMPRN1-000" (all classes), "KLMPRN2-000" (one
// class), "KLMPRN4-000" (one teacher).
std::string ManualLayoutFileName(int displayMode);

// The mode's layout: the built-in layout of its sheet, then the file of the mode in the data folder
// over it (values out of range refused). The result of reading the file (LAYOUT_FILE_MISSING when
// there is none).
int ReadManualLayout(int displayMode, DisplayLayoutRec& layout, PrintFormatRec& format);

// 罫線変更: the nine line styles (kei1 to kei9) written into the mode's own file, with every other
// value as the screen reads it, so that nothing else of the file changes. The result of
// WriteLayoutFile.
[[nodiscard]] int WriteManualLineStyles(int displayMode, const std::array<int, 9>& styles);
