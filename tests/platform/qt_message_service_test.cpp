/*
 * Drives QtMessageService through real QMessageBox instances and checks what a user would see and
 * which Windows-style answer comes back. Show blocks until its box is answered, so a test hands
 * its action over beforehand: ShowAndAct sets the service's onShown hook, the hook records the box
 * in a Seen and queues the action, and the box's own event loop then runs it. The parameterized
 * suite takes the four button sets through text, icon, buttons, Escape and closing. The single
 * tests cover width, default button, modality and an owner that disappears before or during the
 * call.
 */
#include "platform/qt_message_service.h"
#include "platform/modal_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace {
// What a box looked like when it was shown.
struct Seen {
    QString text, caption;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    Qt::WindowModality modality = Qt::NonModal;
    // Only compared with an expected address, never dereferenced.
    QWidget* parent = nullptr;
};

// Shows a box through the service and, once it runs, does `act` to it. A box left unanswered
// fails the test instead of hanging it; one that `act` answered passes however late the event loop
// came to it (both timers may fall due in one pass on a busy machine).
int ShowAndAct(QtMessageService& service, const std::string& text, const std::string& caption, unsigned flags,
               std::function<void(QMessageBox&)> act, Seen* seen = nullptr) {
    // Captures seen and act by reference, which holds because Show returns before they go out of
    // scope.
    service.onShown = [&](QMessageBox& box) {
        if (seen) {
            seen->text = box.text();
            seen->caption = box.windowTitle();
            for (QAbstractButton* button : box.buttons()) seen->buttons << button->text();
            // Button order in a box depends on the platform's style, so the labels are sorted here
            // and the expected list is sorted the same way before the two are compared.
            seen->buttons.sort();
            seen->icon = box.icon();
            seen->format = box.textFormat();
            seen->modality = box.windowModality();
            seen->parent = box.parentWidget();
        }
        // A zero timer fires only once the box's event loop runs, so the action meets a box that
        // is already waiting for an answer. With the box as context, the timer is dropped if the
        // box is destroyed first. The action is copied into the timer, while the box is held by
        // reference.
        QTimer::singleShot(0, &box, [&box, act] { act(box); });
        QTimer::singleShot(5000, &box, [&box] {
            // Answering a dialog hides it, so a box still visible here has had no answer.
            if (!box.isVisible()) return;
            ADD_FAILURE() << "the box was not answered";
            box.done(-1);
        });
    };
    const int answer = service.Show(text, caption, flags);
    // The hook refers to locals of this call, so it must not outlive it. Clearing it also lets one
    // service be used for several calls in a row.
    service.onShown = nullptr;
    return answer;
}

std::function<void(QMessageBox&)> Click(const QString& label) {
    return [label](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            if (button->text() == label) return button->click();
        // Reached only when no label matches exactly. Ending the box here lets Show return at once
        // instead of waiting for the five-second timer.
        ADD_FAILURE() << "no button " << label.toStdString();
        box.done(-1);
    };
}

void PressEscape(QMessageBox& box) {
    // Sent straight to the box, so the result does not depend on which widget or window has the
    // keyboard focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
}

void CloseWindow(QMessageBox& box) { box.close(); }

const QString kYes = QStringLiteral("はい");
const QString kNo = QStringLiteral("いいえ");
const QString kOk = QStringLiteral("OK");
const QString kCancel = QStringLiteral("キャンセル");

struct ButtonCase {
    const char* name;
    unsigned flags;
    QMessageBox::Icon icon;
    std::vector<std::pair<QString, int>> buttons;  // label and the answer it gives
    // What Escape or the window's close button gives: Cancel where there is one, No for a Yes/No
    // box, and OK when it is the only button.
    int escapeAnswer;
};

const ButtonCase kButtonCases[] = {
    {"Ok", MB_OK | MB_ICONINFORMATION, QMessageBox::Information, {{kOk, IDOK}}, IDOK},
    {"OkCancel", MB_OKCANCEL | MB_ICONWARNING, QMessageBox::Warning, {{kOk, IDOK}, {kCancel, IDCANCEL}}, IDCANCEL},
    {"YesNo", MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, {{kYes, IDYES}, {kNo, IDNO}}, IDNO},
    {"YesNoCancel", MB_YESNOCANCEL | MB_ICONERROR, QMessageBox::Critical,
     {{kYes, IDYES}, {kNo, IDNO}, {kCancel, IDCANCEL}}, IDCANCEL},
};

// GoogleTest finds this by argument type and prints the case's name in failure messages instead of
// its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class QtMessageServiceButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    QtMessageService service;
};

TEST_P(QtMessageServiceButtons, ShowsTextCaptionJapaneseButtonsAndIcon) {
    const ButtonCase& c = GetParam();
    Seen seen;
    ShowAndAct(service, "時間割を保存しますか？\n<b>A&B</b>", "時間割作成", c.flags | MB_TASKMODAL,
               Click(c.buttons.front().first), &seen);
    EXPECT_EQ(seen.text, QStringLiteral("時間割を保存しますか？\n<b>A&B</b>"));
    EXPECT_EQ(seen.format, Qt::PlainText);  // shown as written, not as markup
    EXPECT_EQ(seen.caption, QStringLiteral("時間割作成"));
    EXPECT_EQ(seen.icon, c.icon);
    QStringList expected;
    for (const auto& button : c.buttons) expected << button.first;
    expected.sort();
    EXPECT_EQ(seen.buttons, expected);
}

TEST_P(QtMessageServiceButtons, EachButtonGivesItsAnswer) {
    const ButtonCase& c = GetParam();
    for (const auto& [label, answer] : c.buttons)
        EXPECT_EQ(ShowAndAct(service, "本文", "見出し", c.flags, Click(label)), answer) << label.toStdString();
}

TEST_P(QtMessageServiceButtons, EscapeAndCloseGiveTheCancelAnswer) {
    const ButtonCase& c = GetParam();
    EXPECT_EQ(ShowAndAct(service, "本文", "見出し", c.flags, PressEscape), c.escapeAnswer);
    EXPECT_EQ(ShowAndAct(service, "本文", "見出し", c.flags, CloseWindow), c.escapeAnswer);
}

INSTANTIATE_TEST_SUITE_P(ButtonSets, QtMessageServiceButtons, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A short message under a long caption: the box is as wide as the caption needs, so that the
// title bar shows it whole.
TEST(QtMessageService, ShortMessageKeepsItsCaptionWhole) {
    QtMessageService service;
    int width = 0;
    // Ends the box without pressing a button, since only the width matters; the answer is ignored.
    ShowAndAct(service, "既に起動されています。", "時間割作成システム", MB_OK | MB_ICONINFORMATION, [&](QMessageBox& box) {
        width = box.width();
        box.done(0);
    });
    EXPECT_GE(width, CaptionWidth(QStringLiteral("時間割作成システム")));
}

TEST(QtMessageService, EscapeOnYesNoBoxAnswersNo) {
    QtMessageService service;
    EXPECT_EQ(ShowAndAct(service, "削除しますか？", "確認", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL, PressEscape), IDNO);
}

// Enter presses the box's first button, or its second where the flags say so (a question whose Yes
// may undo another's work).
TEST(QtMessageService, EnterPressesTheDefaultButton) {
    const auto pressEnter = [](QMessageBox& box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&box, &press);
    };
    QtMessageService service;
    EXPECT_EQ(ShowAndAct(service, "引き継ぎますか？", "確認", MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL, pressEnter), IDYES);
    EXPECT_EQ(ShowAndAct(service, "引き継ぎますか？", "確認", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TASKMODAL, pressEnter),
              IDNO);
}

TEST(QtMessageService, TaskAndSystemModalBlockTheApplicationOtherwiseTheOwner) {
    QWidget owner;
    struct Case {
        unsigned flags;
        bool withOwner;
        Qt::WindowModality modality;
    } cases[] = {
        {MB_OK | MB_TASKMODAL, true, Qt::ApplicationModal},
        {MB_OK | MB_SYSTEMMODAL, true, Qt::ApplicationModal},
        {MB_OK, true, Qt::WindowModal},
        {MB_OK, false, Qt::ApplicationModal},
    };
    for (const Case& c : cases) {
        // A new service for each case, so that an owner set in one does not carry over to the case
        // without an owner.
        QtMessageService service;
        if (c.withOwner) service.SetOwner(&owner);
        Seen seen;
        EXPECT_EQ(ShowAndAct(service, "本文", "見出し", c.flags, Click(kOk), &seen), IDOK);
        EXPECT_EQ(seen.modality, c.modality) << std::hex << c.flags << " owner " << c.withOwner;
        EXPECT_EQ(seen.parent, c.withOwner ? &owner : nullptr);
    }
}

TEST(QtMessageService, OwnerDeletedBeforeTheBoxIsForgotten) {
    QtMessageService service;
    auto owner = std::make_unique<QWidget>();
    service.SetOwner(owner.get());
    // The service still holds the address given above, so it has to notice the deletion by itself:
    // the next box must open without a parent.
    owner.reset();
    Seen seen;
    EXPECT_EQ(ShowAndAct(service, "本文", "見出し", MB_OK, Click(kOk), &seen), IDOK);
    EXPECT_EQ(seen.parent, nullptr);
    EXPECT_EQ(service.Owner(), nullptr);
}

TEST(QtMessageService, OwnerClosedWhileTheBoxIsOpenGivesTheCancelAnswer) {
    QtMessageService service;
    auto* owner = new QWidget;
    service.SetOwner(owner);
    // The owner is the box's parent, so deleting it destroys the box as well while Show is still
    // waiting. Show must then return the cancel answer without the box. The owner is a plain
    // pointer because this timer is what deletes it.
    service.onShown = [owner](QMessageBox& box) { QTimer::singleShot(0, &box, [owner] { delete owner; }); };
    EXPECT_EQ(service.Show("本文", "見出し", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(service.Owner(), nullptr);
}

}  // namespace
