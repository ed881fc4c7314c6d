#pragma once
// ｸﾘｯﾌﾟﾎﾞｰﾄﾞ of the print format dialog: the first page of a view's print as a picture on the
// clipboard.
#include "data/host/display_layout.h"
#include "models/print/layout_file.h"

// After the question, the first page drawn into a white picture of the paper at three pixels a
// millimetre and put on the clipboard. 0 declined, or no memory for the picture
// ("メモリが足りません。"), 1 put on the clipboard.
int CopyTimetablePicture(int screen, int week, const DisplayLayoutRec& layout, const PrintFormatRec& format);
