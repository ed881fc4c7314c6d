#pragma once
// Message boxes as the core asks for them. The window program installs a service that shows real
// boxes; the command-line tool writes them to standard error; tests answer them from a script.
#include <string>

// Buttons, icons and modality, with the values the message-box flags have always had.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,  // the second button, not the first, answers Enter
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};

// Answers, with the values of the classic dialog results.
enum MessageBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IMessageService {
public:
    virtual ~IMessageService() = default;
    // Shows text (UTF-8) with caption (UTF-8); returns the button pressed.
    virtual int Show(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // A short sound for refused input and a second instance.
    virtual void Beep() {}
};

// The service in use (never null); standard error unless another was installed.
IMessageService& Messages();
// Installs a service (nullptr restores the standard-error one). The service must outlive its use.
void SetMessageService(IMessageService* service);

// While it lives, every box shown (ShowMessage) begins with heading, a line of its own ending in "\n":
// the boxes of a change of a period's week shape each name the period. A text that begins with the
// heading already is shown as it is; the heading before comes back at its end. Nested in another
// heading, a heading keeps the outer one (the change that opened it names the period of its every
// box, also where a step inside it names the period by other dates); an empty one takes any away.
class ScopedBoxHeading {
public:
    explicit ScopedBoxHeading(std::string heading);
    ~ScopedBoxHeading();
    ScopedBoxHeading(const ScopedBoxHeading&) = delete;
    ScopedBoxHeading& operator=(const ScopedBoxHeading&) = delete;

private:
    std::string before_;
};

// Shows text in a box; the usual shorthand.
int ShowMessage(const std::string& text, const std::string& caption, unsigned flags = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);

// Writes every box to standard error and answers Yes/OK.
class StderrMessageService : public IMessageService {
public:
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
};
