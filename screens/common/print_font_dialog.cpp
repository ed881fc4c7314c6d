#include "screens/common/print_font_dialog.h"

#include <QFontDialog>
#include <QFontInfo>

#include <algorithm>
#include <cstring>

#include "data/sjis_text.h"
#include "models/print/printer.h"
#include "platform/dialog_items.h"
#include "platform/logical_font.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"

bool ChoosePrintFont(QWidget* owner, int dialogId, LOGFONTA& font) {
    const int dpi = std::max(g_printer.g_screenDpiY, 1);
    // The dialog opens at the size the format's label reads, in the face the page is printed in
    // (the named face, or the one the system prints it with where that is not installed).
    QFont initial = QFontOfLogFont(font, dpi);
    initial.setFamily(QFontInfo(initial).family());
    initial.setPointSize(std::max(LogFontPoints(font), 1));
    QFontDialog dialog(initial, owner);
    SetDlgCtrlID(&dialog, dialogId);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(QStringLiteral("印刷フォント"));
    if (RunModalDialog(dialog) != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : 10.0;
    font.lfHeight = -int(points * dpi / 72.0 + 0.5);
    font.lfWidth = 0;
    font.lfWeight = chosen.bold() ? 700 : 400;
    font.lfItalic = chosen.italic() ? 1 : 0;
    font.lfCharSet = 128;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    const std::string face = Utf8ToSjis(chosen.family().toStdString());
    CopySjisText(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return true;
}
