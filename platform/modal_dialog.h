#pragma once
// Every modal dialog of the system runs through RunModalDialog, keyed by its dialog id (the
// control id the dialog gives itself, SetDlgCtrlID(this, 207)). Normally that is QDialog::exec:
// the dialog waits for the user. With a dialog responder installed the dialog is shown without
// waiting and the responder answers it in the user's place, as the message-box service answers
// message boxes: tests script the answers of the dialogs they expect (tests/support/qt), and
// kelmor-shots takes the picture of a dialog that a command opens.
//
//     int CSelectionListDlg::DoModal() {
//         InitDialog();
//         return RunModalDialog(*this);
//     }
class QDialog;
class QString;

class IDialogResponder {
public:
    virtual ~IDialogResponder() = default;
    // Called with a dialog that is about to run modally, once it is shown (its showEvent has
    // filled it). The responder sets its controls by control id (SetDlgItemText, CheckDlgButton
    // of platform/dialog_items.h) and ends it the way the user would, by pressing one of its
    // buttons (ClickDlgButton), or with QDialog::done(result). A dialog still open afterwards is
    // closed as Escape closes it (reject()).
    virtual void Respond(int dialogId, QDialog& dialog) = 0;
};

// Installs a responder (nullptr: none, the dialogs wait for the user); returns the one installed
// before. The responder must outlive its use.
IDialogResponder* SetDialogResponder(IDialogResponder* responder);
IDialogResponder* DialogResponder();

// Runs the dialog modally and returns its result (the value done() was given: QDialog::Accepted,
// QDialog::Rejected, or the dialog's own IDOK and IDCANCEL).
int RunModalDialog(QDialog& dialog);

// Enter on a push button or a tool button that has the focus presses that button, not the
// dialog's default one. RunModalDialog does it for every dialog.
void PressFocusedButtonOnEnter(QDialog& dialog);

// The width a window needs to show its caption whole in the title bar, beside the window's icon
// and its buttons.
int CaptionWidth(const QString& caption);
// Widens a dialog narrower than its caption needs (a fixed width is widened too), so that the
// title bar shows the caption whole. RunModalDialog does it for every dialog.
void KeepCaptionWhole(QDialog& dialog);
