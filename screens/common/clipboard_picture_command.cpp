#include "screens/common/clipboard_picture_command.h"

#include "models/print/clipboard_picture.h"
#include "platform/clipboard.h"
#include "platform/qt_draw_context.h"

int CopyTimetablePicture(int screen, int week, const DisplayLayoutRec& layout, const PrintFormatRec& format) {
    const ClipboardPictureSize size = ClipboardPictureSizeOf(format);
    QImage picture = WhitePicture(size.width, size.height, kClipboardPixelsPerMm);
    {
        QtDrawContext dc(&picture);
        if (DrawClipboardPicture(dc, layout, format, screen, week) == 0) return 0;
    }
    return PutPictureOnClipboard(picture) ? 1 : 0;
}
