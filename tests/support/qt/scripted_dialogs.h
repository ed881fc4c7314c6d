#pragma once
// Answers the system's own modal dialogs from a script, by dialog id, as ScriptedMessages answers
// message boxes: each answer sets the dialog's fields and presses one of its buttons once the
// dialog is shown; a dialog with no answer left in the script (or another than the one the script
// expects next) fails the test and is closed as Escape closes it.
//
//     ScriptedDialogs dialogs;
//     dialogs.Answer<CTitleChangeDlg>(CTitleChangeDlg::kDialogId, [](CTitleChangeDlg& title) {
//         SetDlgItemText(&title, CTitleChangeDlg::kTitleEdit, "新しい時間割");
//         ClickDlgButton(&title, CTitleChangeDlg::kExecuteButton);
//     });
//     dialogs.Press(CSlotAttributeDlg::kDialogId, CSlotAttributeDlg::kRegisterId);
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDialog>

#include "platform/modal_dialog.h"

class ScriptedDialogs : public IDialogResponder {
public:
    using Action = std::function<void(QDialog&)>;

    ScriptedDialogs();   // installs itself
    ~ScriptedDialogs();  // puts back the responder before it; fails on answers not used

    // The next dialog must be dialogId; the action fills and ends it.
    void Answer(int dialogId, Action action);
    // The same with the dialog's own class (the test fails when the dialog is not of it).
    template <class Dialog>
    void Answer(int dialogId, std::function<void(Dialog&)> action) {
        Answer(dialogId, [dialogId, action](QDialog& dialog) {
            auto* typed = dynamic_cast<Dialog*>(&dialog);
            ASSERT_NE(typed, nullptr) << "dialog " << dialogId << " is not of the class expected";
            action(*typed);
        });
    }
    // The next dialog must be dialogId; its button buttonId is pressed.
    void Press(int dialogId, int buttonId);
    // Dialogs beyond the script are closed as Escape closes them, without failing the test.
    void AllowUnexpected() { allowUnexpected_ = true; }

    void Respond(int dialogId, QDialog& dialog) override;

    // The dialogs shown, in order: their ids and captions (UTF-8).
    struct Shown {
        int id;
        std::string caption;
    };
    const std::vector<Shown>& shown() const { return shown_; }

private:
    struct Step {
        int dialogId;
        Action action;
    };
    std::deque<Step> steps_;
    std::vector<Shown> shown_;
    IDialogResponder* before_ = nullptr;
    bool allowUnexpected_ = false;
};
