#include "platform/key_state.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {
KeyStateTracker* g_tracker = nullptr;
}  // namespace

int VirtualKeyOfQtKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace: return VK_BACK;
        case Qt::Key_Tab: return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VK_RETURN;
        case Qt::Key_Shift: return VK_SHIFT;
        case Qt::Key_Control: return VK_CONTROL;
        case Qt::Key_Alt: return VK_MENU;
        case Qt::Key_Escape: return VK_ESCAPE;
        case Qt::Key_PageUp: return VK_PRIOR;
        case Qt::Key_PageDown: return VK_NEXT;
        case Qt::Key_End: return VK_END;
        case Qt::Key_Home: return VK_HOME;
        case Qt::Key_Left: return VK_LEFT;
        case Qt::Key_Up: return VK_UP;
        case Qt::Key_Right: return VK_RIGHT;
        case Qt::Key_Down: return VK_DOWN;
        case Qt::Key_Delete: return VK_DELETE;
        default: return 0;
    }
}

KeyStateTracker::KeyStateTracker() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    g_tracker = this;
}

KeyStateTracker::~KeyStateTracker() {
    if (g_tracker == this) g_tracker = nullptr;
}

bool KeyStateTracker::IsDown(int virtualKey) const {
    // The modifier keys are read from the modifiers every key event carries, so that a Shift
    // pressed while another window had the focus still counts.
    switch (virtualKey) {
        case VK_SHIFT: return (modifiers_ & Qt::ShiftModifier) != 0 || down_.contains(VK_SHIFT);
        case VK_CONTROL: return (modifiers_ & Qt::ControlModifier) != 0 || down_.contains(VK_CONTROL);
        case VK_MENU: return (modifiers_ & Qt::AltModifier) != 0 || down_.contains(VK_MENU);
        default: return down_.contains(virtualKey);
    }
}

bool KeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key event reaches the filter once for the window and once for the widget; both say
        // the same.
        const int vk = VirtualKeyOfQtKey(key->key());
        if (vk != 0) {
            if (type == QEvent::KeyPress)
                down_.insert(vk);
            else if (!key->isAutoRepeat())
                down_.remove(vk);
        }
        int mods = int(key->modifiers());
        // The event of a modifier key itself carries the state before the press or release.
        if (key->key() == Qt::Key_Shift) mods = type == QEvent::KeyPress ? mods | Qt::ShiftModifier : mods & ~Qt::ShiftModifier;
        if (key->key() == Qt::Key_Control)
            mods = type == QEvent::KeyPress ? mods | Qt::ControlModifier : mods & ~Qt::ControlModifier;
        if (key->key() == Qt::Key_Alt) mods = type == QEvent::KeyPress ? mods | Qt::AltModifier : mods & ~Qt::AltModifier;
        modifiers_ = mods;
    } else if (type == QEvent::ApplicationDeactivate) {
        // Keys released while another program has the focus send nothing here.
        down_.clear();
        modifiers_ = 0;
    }
    return QObject::eventFilter(watched, event);
}

short GetAsyncKeyState(int virtualKey) {
    if (!g_tracker) return 0;
    return g_tracker->IsDown(virtualKey) ? short(0x8000) : short(0);
}
