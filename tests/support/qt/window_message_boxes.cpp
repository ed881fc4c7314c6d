/*
 * Swaps the current message service for one that shows real Qt boxes, and answers them from a
 * queue. The service's onShown hook records the text and takes the answer at once, but the button
 * is pressed later, from a zero timer that fires once the box runs its event loop. Answers must
 * therefore be queued before the code that shows the box runs.
 */
#include "tests/support/qt/window_message_boxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "data/files/folder_lock.h"

namespace {
QString ButtonText(int answer) {
    switch (answer) {
    case IDYES: return QStringLiteral("はい");
    case IDNO: return QStringLiteral("いいえ");
    case IDCANCEL: return QStringLiteral("キャンセル");
    default: return QStringLiteral("OK");
    }
}
}  // namespace

WindowMessageBoxes::WindowMessageBoxes(QWidget* owner) : before_(&Messages()) {
    service_.SetOwner(owner);
    service_.onShown = [this](QMessageBox& shown) {
        texts_.push_back(shown.text().toStdString());
        if (AnyFolderLockHeldByThisProcess())
            ADD_FAILURE() << "a box waited with the folder held: [" << shown.windowTitle().toStdString() << "] " << texts_.back();
        // Kept when the script is empty, so that the box still closes: by its cancel button or, if
        // it has none, by reject() below.
        int answer = IDCANCEL;
        if (answers_.empty()) {
            ADD_FAILURE() << "unexpected message box [" << shown.windowTitle().toStdString() << "] " << texts_.back();
        } else {
            answer = answers_.front();
            answers_.pop_front();
        }
        // The wait for the focus runs the event loop, in which the box may be destroyed; the
        // pointer is then null and nothing is pressed.
        QPointer<QMessageBox> box(&shown);
        QTimer::singleShot(0, &shown, [box, answer] {
            // The box answered once it has the focus, as the user answers it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(box.data())) << "the box did not become the active window";
            if (!box) return;
            for (QAbstractButton* button : box->buttons())
                if (button->text() == ButtonText(answer)) return QTest::mouseClick(button, Qt::LeftButton);
            ADD_FAILURE() << "the box has no button " << ButtonText(answer).toStdString();
            box->reject();
        });
    };
    SetMessageService(&service_);
}

WindowMessageBoxes::~WindowMessageBoxes() {
    SetMessageService(before_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " message-box answers were not used";
}
