#include "platform/modal_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QSize>
#include <QToolButton>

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

namespace {
// Enter on a focused button presses that button, as Space does, in every dialog: a dialog passes
// Enter on to its default button (実行, OK) when the button with the focus does not take it (a
// tool button such as 新規, a push button made without the default role), which ran the dialog's
// own work under a user who had tabbed to another button.
class EnterPressesFocusedButton : public QObject {
public:
    explicit EnterPressesFocusedButton(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {
        setObjectName(QStringLiteral("EnterPressesFocusedButton"));
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &dialog_ || event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
        if (key.modifiers() & ~Qt::KeypadModifier) return false;
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        const bool pressable = qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button);
        if (!pressable || !button->isEnabled() || !button->isVisible() || button->window() != &dialog_) return false;
        button->click();
        return true;
    }

private:
    QDialog& dialog_;
};
}  // namespace

void PressFocusedButtonOnEnter(QDialog& dialog) {
    if (!dialog.findChild<QObject*>(QStringLiteral("EnterPressesFocusedButton"), Qt::FindDirectChildrenOnly))
        new EnterPressesFocusedButton(dialog);
}

int RunModalDialog(QDialog& dialog) {
    // The user may change the folders while the dialog waits (a timetable copied in by hand).
    const FolderListingPause waiting;
    PressFocusedButtonOnEnter(dialog);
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
