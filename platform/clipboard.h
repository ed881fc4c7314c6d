#pragma once
// The system clipboard's picture: put on it, and read back.
#include <QImage>

// Puts the picture on the clipboard; false when there is no clipboard.
bool PutPictureOnClipboard(const QImage& picture);
// The picture on the clipboard (a null image when it holds none).
QImage ClipboardPicture();
// A white picture of the size whose resolution is pixelsPerMm pixels a millimetre.
QImage WhitePicture(int width, int height, int pixelsPerMm);
