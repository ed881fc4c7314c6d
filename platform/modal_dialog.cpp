#include "platform/modal_dialog.h"

#include <QDialog>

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

int RunModalDialog(QDialog& dialog) {
    AppSetDialogCursor(dialog);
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
