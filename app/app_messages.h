#pragma once
// Messages between the screens, the dialogs and the frames of the window program. Each is a Qt
// event of its own type carrying two numbers (wParam, lParam): posted ones run later from the
// event loop, sent ones at once with an answer. The docking bars report their hiding with the
// messages of app/sizing_bar.h.
#include <QCoreApplication>
#include <QEvent>

// Event types (QEvent::Type values) of the messages.
enum AppMessage : int {
    // wParam the command id: the main frame runs the command (CMainFrame::DispatchCommand).
    WM_COMMAND = QEvent::User + 0x101,
    // wParam the code of the screen that closed: the main frame saves every modified table and
    // carries the master-data changes into the periods. Answers 1.
    WM_SCREEN_CLOSED,
};

class AppMessageEvent : public QEvent {
public:
    AppMessageEvent(int message, qintptr wParam = 0, qintptr lParam = 0)
        : QEvent(static_cast<QEvent::Type>(message)), wParam(wParam), lParam(lParam) {}
    qintptr wParam;
    qintptr lParam;
    // The answer of a sent message.
    qintptr result = 0;
};

// Posts a message to target; it is handled after the current event.
inline void PostAppMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0) {
    if (target) QCoreApplication::postEvent(target, new AppMessageEvent(message, wParam, lParam));
}

// Sends a message to target and returns its answer (0 when nothing handled it).
inline qintptr SendAppMessage(QObject* target, int message, qintptr wParam = 0, qintptr lParam = 0) {
    if (!target) return 0;
    AppMessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.result;
}
