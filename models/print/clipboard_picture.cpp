#include "models/print/clipboard_picture.h"

#include <algorithm>

#include "data/host/message_service.h"
#include "models/print/page_bounds.h"
#include "models/print/timetable_pages.h"

ClipboardPictureSize ClipboardPictureSizeOf(const PrintFormatRec& format) {
    int yln = format.yln, xln = format.xln;
    // A standard paper has its own size, turned as the page is; a custom one the format's.
    if (format.siz != 4) PaperSizeMm(format.siz, format.ang, yln, xln);
    return {std::max(xln, 1) * kClipboardPixelsPerMm, std::max(yln, 1) * kClipboardPixelsPerMm};
}

int DrawClipboardPicture(IDrawContext& dc, const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen,
                         int week) {
    if (ShowMessage("クリップボードに編集してもよろしいですか。", "書式設定", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) !=
        IDYES)
        return 0;
    // The page routine maps the page's screen units onto the picture's resolution.
    DrawPicturePage(layout, format, week, screen, dc);
    return 1;
}
