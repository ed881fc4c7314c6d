// One QApplication for every widget test of a test program (platform, ui, app), with the Japanese
// font the window program gives itself. It is made when the tests start, after main() has chosen
// the offscreen platform, and goes when they end.
//
// Many tests fork a second program from the test process. Qt paints large antialiased areas with
// the threads of its global pool, which stay a while after; a forked child inherits the pool's
// count of those threads but not the threads, and its next such paint waits for them for ever. The
// pool's threads are stopped before every fork, so that the child's pool starts its own.
#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>

#include <QApplication>
#include <QThreadPool>

#include "platform/application_font.h"

namespace {
void StopPooledThreadsBeforeFork() { QThreadPool::globalInstance()->waitForDone(); }

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        app_ = std::make_unique<QApplication>(argc_, argv_);
        SetupApplicationFont(*app_);
        static const bool registered = pthread_atfork(&StopPooledThreadsBeforeFork, nullptr, nullptr) == 0;
        ASSERT_TRUE(registered);
    }
    void TearDown() override { app_.reset(); }

private:
    static inline char name_[] = "kelmor-tests";
    static inline char* argvStorage_[] = {name_, nullptr};
    static inline int argc_ = 1;
    static inline char** argv_ = argvStorage_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}  // namespace
