/*
 * Maps a display mode to its sheet and layout file, reads that layout over built-in defaults, and
 * writes changed line styles back through the same read.
 */
#include "models/creation/manual_layout.h"

#include <cstdint>

#include "data/state.h"
#include "models/display/display_views.h"
#include "models/print/layout_fields.h"

namespace {
// The display screen whose sheet the mode shows: 全クラス時間割, one class, one teacher.
int SheetScreenOf(int displayMode) {
    switch (displayMode) {
    case MANUAL_ONE_CLASS: return 502;
    case MANUAL_ONE_TEACHER: return 504;
    default: return 501;
    }
}
}  // namespace

// Unknown modes fall back to the all-classes file, matching the fallback in SheetScreenOf, so
// defaults and file belong to the same sheet.
std::string ManualLayoutFileName(int displayMode) {
    switch (displayMode) {
    case MANUAL_ONE_CLASS: return "KLMPRN2-000";
    case MANUAL_ONE_TEACHER: return "KLMPRN4-000";
    default: return "KLMPRN1-000";
    }
}

int ReadManualLayout(int displayMode, DisplayLayoutRec& layout, PrintFormatRec& format) {
    // The defaults must be filled in first, because the file is read over them.
    InitDisplayDefaults(SheetScreenOf(displayMode), layout, format);
    return ReadCheckedLayoutFile(g_settings.g_dataFolder, ManualLayoutFileName(displayMode), layout, format);
}

int WriteManualLineStyles(int displayMode, const std::array<int, 9>& styles) {
    DisplayLayoutRec layout{};
    PrintFormatRec format;
    // A file that is not a layout file is left as it is.
    const int read = ReadManualLayout(displayMode, layout, format);
    // Only a bad header stops the write; with a missing file it goes on from the built-in layout.
    if (read == LAYOUT_FILE_BAD_HEADER) return LAYOUT_FILE_NOT_WRITTEN;
    // The order ties styles[0] to kei1 and styles[8] to kei9.
    std::int8_t* kei[] = {&layout.kei1, &layout.kei2, &layout.kei3, &layout.kei4, &layout.kei5,
                          &layout.kei6, &layout.kei7, &layout.kei8, &layout.kei9};
    for (std::size_t i = 0; i < styles.size(); ++i) *kei[i] = std::int8_t(styles[i]);
    return WriteLayoutFile(g_settings.g_dataFolder, ManualLayoutFileName(displayMode), layout, format);
}
