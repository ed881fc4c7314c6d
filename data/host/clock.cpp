/*
 * Answers the local time through one replaceable clock, which g_clock points to without owning it.
 */
#include "data/host/clock.h"

#include <ctime>

namespace {
class SystemClock : public IClock {
public:
    LocalDateTime Now() const override {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        // The C library counts years from 1900 and months from 0.
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    }
};

const SystemClock kSystemClock;
const IClock* g_clock = &kSystemClock;
}  // namespace

const IClock& GetClock() { return *g_clock; }

void SetClock(const IClock* clock) { g_clock = clock ? clock : &kSystemClock; }
