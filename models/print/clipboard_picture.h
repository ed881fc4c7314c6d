#pragma once
// The timetable picture for the clipboard: the first page of the current timetable print, drawn
// with the print's painters on the picture's own grid under the picture header (DrawPicturePage)
// into a white picture of the paper's size at three pixels a millimetre, for pasting into a
// document.
#include "data/host/draw_context.h"
#include "data/host/display_layout.h"
#include "models/print/layout_file.h"

inline constexpr int kClipboardPixelsPerMm = 3;

struct ClipboardPictureSize {
    int width = 0;
    int height = 0;
};
// The picture's size: the format's paper (A4, B5, B4 and A3 by their sizes, a custom paper by
// xln and yln), turned as the page is, at three pixels a millimetre.
ClipboardPictureSize ClipboardPictureSizeOf(const PrintFormatRec& format);

// Asks "クリップボードに編集してもよろしいですか。" and, on Yes, draws the picture of the first page
// of the print of the screen's view (layout, format, week shown) into dc, a picture of ClipboardPictureSizeOf
// whose resolution is three pixels a millimetre. 0 when the user declined (nothing drawn), 1 drawn.
int DrawClipboardPicture(IDrawContext& dc, const DisplayLayoutRec& layout, const PrintFormatRec& format, int screen,
                         int week);
