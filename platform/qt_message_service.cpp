#include "platform/qt_message_service.h"

#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "data/files/file_util.h"
#include "platform/modal_dialog.h"

namespace {
constexpr unsigned kButtonMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & kIconMask) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    const char* text;
    int answer;
};

constexpr ButtonSpec kOk{QMessageBox::Ok, "OK", IDOK};
constexpr ButtonSpec kCancel{QMessageBox::Cancel, "キャンセル", IDCANCEL};
constexpr ButtonSpec kYes{QMessageBox::Yes, "はい", IDYES};
constexpr ButtonSpec kNo{QMessageBox::No, "いいえ", IDNO};

// The buttons of a box in their order; the last one also answers Escape and the close button.
// Button sets the service does not know show OK alone.
std::vector<ButtonSpec> ButtonsOf(unsigned flags) {
    switch (flags & kButtonMask) {
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    case MB_YESNO: return {kYes, kNo};
    default: return {kOk};
    }
}
}  // namespace

int QtMessageService::Show(const std::string& text, const std::string& caption, unsigned flags) {
    // The box is a child of its owner; when the owner goes while the box is open, the box goes
    // with it, so it lives on the heap and is watched.
    QPointer<QMessageBox> box = new QMessageBox(owner_.data());
    box->setTextFormat(Qt::PlainText);  // messages hold file names and data, never markup
    box->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
    box->setWindowTitle(QString::fromUtf8(caption.data(), qsizetype(caption.size())));
    box->setIcon(IconOf(flags));
    // A short message leaves the box no narrower than its caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(box->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());

    std::vector<std::pair<QPushButton*, int>> answers;
    for (const ButtonSpec& spec : ButtonsOf(flags)) {
        QPushButton* button = box->addButton(spec.button);
        button->setText(QString::fromUtf8(spec.text));
        answers.emplace_back(button, spec.answer);
    }
    box->setDefaultButton(answers[(flags & MB_DEFBUTTON2) != 0 && answers.size() > 1 ? 1 : 0].first);
    box->setEscapeButton(answers.back().first);
    const int escapeAnswer = answers.back().second;

    if ((flags & (MB_TASKMODAL | MB_SYSTEMMODAL)) != 0 || owner_.isNull())
        box->setWindowModality(Qt::ApplicationModal);
    else
        box->setWindowModality(Qt::WindowModal);

    if (onShown) onShown(*box);
    {
        // The user may change the folders while the box waits.
        const FolderListingPause waiting;
        box->exec();
    }
    if (box.isNull()) return escapeAnswer;

    int answer = escapeAnswer;
    for (const auto& [button, buttonAnswer] : answers)
        if (button == box->clickedButton()) answer = buttonAnswer;
    delete box.data();
    return answer;
}

void QtMessageService::Beep() { QApplication::beep(); }
