/*
 * Renders one print page into an off-screen image and puts it on the clipboard, returning 1 only
 * when that last step succeeds.
 */
#include "screens/common/clipboard_picture_command.h"

#include "data/host/message_service.h"
#include "models/print/clipboard_picture.h"
#include "platform/clipboard.h"
#include "platform/qt_draw_context.h"

int CopyTimetablePicture(int screen, int week, const DisplayLayoutRec& layout, const PrintFormatRec& format) {
    const ClipboardPictureSize size = ClipboardPictureSizeOf(format);
    QImage picture = WhitePicture(size.width, size.height, kClipboardPixelsPerMm);
    if (picture.isNull()) {
        ShowMessage("メモリが足りません。", "書式設定", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return 0;
    }
    {
        // The block ends the drawing context before the clipboard gets the picture it paints on.
        QtDrawContext dc(&picture);
        if (DrawClipboardPicture(dc, layout, format, screen, week) == 0) return 0;
    }
    return PutPictureOnClipboard(picture) ? 1 : 0;
}
