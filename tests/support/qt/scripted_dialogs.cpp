#include "tests/support/qt/scripted_dialogs.h"

#include "platform/dialog_items.h"

ScriptedDialogs::ScriptedDialogs() { before_ = SetDialogResponder(this); }

ScriptedDialogs::~ScriptedDialogs() {
    SetDialogResponder(before_);
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted dialog answers were not used, the first for dialog "
                                << steps_.front().dialogId;
}

void ScriptedDialogs::Answer(int dialogId, Action action) { steps_.push_back({dialogId, std::move(action)}); }

void ScriptedDialogs::Press(int dialogId, int buttonId) {
    Answer(dialogId, [dialogId, buttonId](QDialog& dialog) {
        EXPECT_TRUE(ClickDlgButton(&dialog, buttonId)) << "dialog " << dialogId << " has no button " << buttonId
                                                        << " that can be pressed";
    });
}

namespace {
// The smallest screen the program is made for, less the dialog's own title bar: a dialog larger
// than this has buttons that the user cannot reach (a dialog fitted to the screen's available area,
// without the task bar, stays inside it).
constexpr int kScreenWidth = 1280, kScreenHeight = 800, kTitleBar = 32;
}  // namespace

void ScriptedDialogs::Respond(int dialogId, QDialog& dialog) {
    const std::string caption = dialog.windowTitle().toStdString();
    shown_.push_back({dialogId, caption});
    const QSize size = dialog.frameGeometry().size();
    EXPECT_TRUE(size.width() <= kScreenWidth && size.height() <= kScreenHeight - kTitleBar)
        << "dialog " << dialogId << " [" << caption << "] is " << size.width() << "x" << size.height()
        << ", larger than a 1280x800 screen holds";
    if (steps_.empty() || steps_.front().dialogId != dialogId) {
        if (!allowUnexpected_)
            ADD_FAILURE() << "unexpected dialog " << dialogId << " [" << caption << "]"
                          << (steps_.empty() ? std::string()
                                             : ", expected dialog " + std::to_string(steps_.front().dialogId));
        return;
    }
    // Taken off the script before it runs: the action may open the next dialog.
    const Action action = std::move(steps_.front().action);
    steps_.pop_front();
    action(dialog);
}
