// One QApplication for every widget test of a test program (platform, ui, app), with the Japanese
// font the window program gives itself. It is made when the tests start, after main() has chosen
// the offscreen platform, and goes when they end.
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>

#include "platform/application_font.h"

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        app_ = std::make_unique<QApplication>(argc_, argv_);
        SetupApplicationFont(*app_);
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
