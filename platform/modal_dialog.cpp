#include "platform/modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLayout>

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
    // A dialog laid out by its layout keeps the layout's minimum: it is only made wider.
    if (dialog.layout()) dialog.adjustSize();
    if (dialog.width() < needs) dialog.resize(needs, dialog.height());
}

int RunModalDialog(QDialog& dialog) {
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
