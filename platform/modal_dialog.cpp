#include "platform/modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QSize>

#include "data/files/file_util.h"
#include "platform/app_cursor.h"
#include "platform/dialog_items.h"

namespace {
IDialogResponder* g_dialogResponder = nullptr;
}  // namespace

IDialogResponder* SetDialogResponder(IDialogResponder* responder) {
    IDialogResponder* before = g_dialogResponder;
    g_dialogResponder = responder;
    return before;
}

IDialogResponder* DialogResponder() { return g_dialogResponder; }

namespace {
// The room of a title bar beside its caption: the window's icon and its buttons.
constexpr int kTitleBarRoom = 96;
}  // namespace

int CaptionWidth(const QString& caption) {
    return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption) + kTitleBarRoom;
}

void KeepCaptionWhole(QDialog& dialog) {
    const int needs = CaptionWidth(dialog.windowTitle());
    if (dialog.minimumWidth() == dialog.maximumWidth()) {
        if (dialog.width() < needs) dialog.setFixedWidth(needs);
        return;
    }
    // Only made wider: a dialog not yet sized takes its layout's size when it is shown.
    const QSize now = dialog.testAttribute(Qt::WA_Resized) || !dialog.layout() ? dialog.size() : dialog.sizeHint();
    if (now.width() < needs) dialog.resize(needs, now.height());
}

int RunModalDialog(QDialog& dialog) {
    // The user may change the folders while the dialog waits (a timetable copied in by hand).
    const FolderListingPause waiting;
    AppSetDialogCursor(dialog);
    KeepCaptionWhole(dialog);
    IDialogResponder* responder = g_dialogResponder;
    // A dialog that overrides exec() to prepare itself calls this function from there: the
    // dialog's own loop is the base's.
    if (!responder) return dialog.QDialog::exec();
    dialog.setResult(0);
    dialog.setModal(true);
    dialog.show();
    responder->Respond(GetDlgCtrlID(&dialog), dialog);
    if (dialog.isVisible()) dialog.reject();
    // A reject() that refuses (it asks first and was answered No) leaves it to the base.
    if (dialog.isVisible()) dialog.QDialog::done(QDialog::Rejected);
    return dialog.result();
}
