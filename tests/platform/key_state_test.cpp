// Which keys are held: the tracker follows the key events that pass through the application.
#include "platform/key_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {
void Key(QWidget& w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(type, key, mods);
    QApplication::sendEvent(&w, &event);
}

TEST(KeyState, ArrowKeysAreDownBetweenPressAndRelease) {
    QWidget target;
    EXPECT_EQ(GetAsyncKeyState(VK_UP), 0) << "no tracker installed";
    KeyStateTracker tracker;
    Key(target, QEvent::KeyPress, Qt::Key_Up);
    EXPECT_LT(GetAsyncKeyState(VK_UP), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
    Key(target, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_LT(GetAsyncKeyState(VK_DOWN), 0);
    Key(target, QEvent::KeyRelease, Qt::Key_Up);
    EXPECT_EQ(GetAsyncKeyState(VK_UP), 0);
    EXPECT_LT(GetAsyncKeyState(VK_DOWN), 0);
    // Leaving the application forgets every key: its release is never seen here.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
}

TEST(KeyState, ModifiersFollowTheirKeysAndTheOtherKeysEvents) {
    QWidget target;
    KeyStateTracker tracker;
    Key(target, QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    Key(target, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    // Ctrl pressed while another window had the focus shows in the next key's modifiers.
    Key(target, QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_LEFT), 0);
    Key(target, QEvent::KeyRelease, Qt::Key_Left);
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

TEST(KeyState, AutoRepeatedReleasesKeepTheKeyDown) {
    QWidget target;
    KeyStateTracker tracker;
    Key(target, QEvent::KeyPress, Qt::Key_Down);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&target, &repeatRelease);
    EXPECT_LT(GetAsyncKeyState(VK_DOWN), 0);
}

TEST(KeyState, VirtualKeysOfQtKeys) {
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Up), 0x26);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Down), 0x28);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Left), 0x25);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Right), 0x27);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_Enter), VK_RETURN);
    EXPECT_EQ(VirtualKeyOfQtKey(Qt::Key_A), 0);
}
}  // namespace
