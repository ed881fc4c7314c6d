#include "platform/message_pump.h"

#include <deque>
#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace {
int g_operationDepth = 0;
std::deque<std::function<void()>> g_deferredCommands;

// Runs the kept commands while no operation runs. A command that starts an operation of its own
// leaves the rest waiting for that one to end.
void RunDeferredCommands() {
    while (g_operationDepth == 0 && !g_deferredCommands.empty()) {
        std::function<void()> command = std::move(g_deferredCommands.front());
        g_deferredCommands.pop_front();
        command();
    }
}
}  // namespace

void PumpMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

LongOperationGuard::LongOperationGuard() { ++g_operationDepth; }

LongOperationGuard::~LongOperationGuard() {
    if (--g_operationDepth > 0 || g_deferredCommands.empty()) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &RunDeferredCommands, Qt::QueuedConnection);
    else
        RunDeferredCommands();
}

bool LongOperationGuard::Active() { return g_operationDepth > 0; }

void RunCommand(std::function<void()> command) {
    if (!command) return;
    // Behind commands still waiting, so that the order holds.
    if (LongOperationGuard::Active() || !g_deferredCommands.empty()) {
        g_deferredCommands.push_back(std::move(command));
        return;
    }
    command();
}

int DeferredCommandCount() { return int(g_deferredCommands.size()); }
