// The pacing of a drawing creation host: the first call is due, later ones only once the interval
// has passed, and a reset makes the next one due again.
#include "engine/host_throttle.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(HostThrottleTest, DueOnceAnIntervalFromTheFirstCallAndAfterAReset) {
    HostThrottle hourly(std::chrono::hours(1));
    EXPECT_TRUE(hourly.Due());
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(hourly.Due());
    hourly.Reset();
    EXPECT_TRUE(hourly.Due());
    EXPECT_FALSE(hourly.Due());

    HostThrottle brief(std::chrono::milliseconds(1));
    EXPECT_TRUE(brief.Due());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(brief.Due());

    HostThrottle always(std::chrono::milliseconds(0));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(always.Due());
}

}  // namespace
