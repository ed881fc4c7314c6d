#pragma once
// Message boxes of the window program: the core's requests shown as Qt message boxes with the
// Japanese button texts, the icon and the modality the flags ask for.
#include <functional>
#include <string>

#include <QPointer>

#include "data/host/message_service.h"

class QMessageBox;
class QWidget;

class QtMessageService : public IMessageService {
public:
    // Shows text (UTF-8) under caption (UTF-8) and waits for an answer: IDOK, IDCANCEL, IDYES or
    // IDNO. Escape and the close button answer as the box's cancel button (No on a Yes/No box,
    // OK on a box with OK alone).
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
    void Beep() override;

    // The window the boxes belong to (nullptr: none). A box without task- or system-modal blocks
    // only its owner when there is one.
    void SetOwner(QWidget* owner) { owner_ = owner; }
    QWidget* Owner() const { return owner_; }

    // Called with the finished box just before it is run, so that tests can look at it and
    // answer it from a timer.
    std::function<void(QMessageBox&)> onShown;

private:
    QPointer<QWidget> owner_;
};
