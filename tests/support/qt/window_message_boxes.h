#pragma once
// Message boxes shown as the window program shows them: real modal Qt boxes of an owner window,
// which take the keyboard focus from the widget that asked for them while they wait. Each box is
// answered from a script once it is the active window, its button pressed as the user presses
// it; a box with no answer left fails the test and is answered with its cancel button, and a box
// shown while this process holds a folder's lock fails the test.
//
//     WindowMessageBoxes boxes(&frame);
//     boxes.Answer(IDOK);
//     ... the program shows a box ...
//     EXPECT_EQ(boxes.texts(), std::vector<std::string>{"..."});
#include <deque>
#include <string>
#include <vector>

#include "platform/qt_message_service.h"

class QWidget;

class WindowMessageBoxes {
public:
    explicit WindowMessageBoxes(QWidget* owner);  // installs itself
    ~WindowMessageBoxes();                         // puts back the service before; fails on answers not used
    WindowMessageBoxes(const WindowMessageBoxes&) = delete;
    WindowMessageBoxes& operator=(const WindowMessageBoxes&) = delete;

    // The next box is answered with IDOK, IDCANCEL, IDYES or IDNO.
    void Answer(int answer) { answers_.push_back(answer); }
    // The texts (UTF-8) of the boxes shown, in order.
    const std::vector<std::string>& texts() const { return texts_; }

private:
    QtMessageService service_;
    IMessageService* before_;
    std::deque<int> answers_;
    std::vector<std::string> texts_;
};
