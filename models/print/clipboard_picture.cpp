#include "models/print/clipboard_picture.h"

#include <algorithm>

#include "data/host/message_service.h"
#include "models/print/timetable_pages.h"

ClipboardPictureSize ClipboardPictureSizeOf(const PrintFormatRec& format) {
    return {std::max(format.xln, 1) * kClipboardPixelsPerMm, std::max(format.yln, 1) * kClipboardPixelsPerMm};
}

int DrawClipboardPicture(IDrawContext& dc, const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen,
                         int week) {
    if (ShowMessage("クリップボードに編集してもよろしいですか。", "書式設定", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) !=
        IDYES)
        return 0;
    // The page routine maps the page's screen units onto the picture's resolution, so the picture
    // shows what the printer prints.
    DrawTemplatePage(layout, format, week, 1, screen, dc);
    return 1;
}
