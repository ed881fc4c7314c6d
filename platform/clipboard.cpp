/*
 * Passes pictures to and from the system clipboard and makes blank white ones with a set
 * resolution.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool PutPictureOnClipboard(const QImage& picture) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setImage(picture);
    return true;
}

QImage ClipboardPicture() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->image() : QImage();
}

QImage WhitePicture(int width, int height, int pixelsPerMm) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Qt counts dots per metre, so 10 pixels a millimetre becomes 10000.
    picture.setDotsPerMeterX(pixelsPerMm * 1000);
    picture.setDotsPerMeterY(pixelsPerMm * 1000);
    return picture;
}
