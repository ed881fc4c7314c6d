#pragma once
// Long operations on the user-interface thread (a creation run, the update of every period) let the
// window system's events through now and then, so that the windows stay painted and a stop button
// can be pressed. Commands that arrive meanwhile and would start another operation inside the
// running one are kept and run when it has ended.
#include <functional>

// Handles every pending event (paints, timers, clicks, posted calls) and returns.
void PumpMessages();

// Marks a long operation for as long as it lives; guards may nest.
class LongOperationGuard {
public:
    LongOperationGuard();
    ~LongOperationGuard();
    LongOperationGuard(const LongOperationGuard&) = delete;
    LongOperationGuard& operator=(const LongOperationGuard&) = delete;

    // True while any guard lives.
    static bool Active();
};

// Runs a command at once, or, while a long operation runs, keeps it and posts it when the last
// guard goes: it then runs from the event loop, after the operation's own code has returned.
// Commands kept meanwhile run in the order they came.
void RunCommand(std::function<void()> command);
// The commands waiting for the running operation to end.
int DeferredCommandCount();
