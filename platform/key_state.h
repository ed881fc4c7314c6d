#pragma once
// Which keys are held down, as the screens ask it while they handle a scroll or a click (an arrow
// key held moves the selection, Shift or Ctrl held widens it). The window program installs one
// tracker on the application; it watches every key event that passes.
#include <QObject>
#include <QSet>

// Virtual-key codes of the keys the screens ask about.
enum VirtualKey : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
};

class KeyStateTracker : public QObject {
    Q_OBJECT
public:
    // Installs itself as an event filter of the application (which must exist) and becomes the
    // tracker that GetAsyncKeyState asks; the tracker made last wins.
    KeyStateTracker();
    ~KeyStateTracker() override;

    bool IsDown(int virtualKey) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<int> down_;
    int modifiers_ = 0;
};

// The virtual-key code of a Qt key (0 for keys the screens do not ask about).
int VirtualKeyOfQtKey(int qtKey);
// Negative (the high bit set) while the key is held down, 0 otherwise; 0 for every key when no
// tracker is installed.
short GetAsyncKeyState(int virtualKey);
