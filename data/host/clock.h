#pragma once
// The one clock behind every date and time the system prints or writes, so that tests can fix it.
#include <memory>

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual LocalDateTime Now() const = 0;
};

// The clock in use; the system clock unless a test installed another.
const IClock& GetClock();
// Installs a clock (nullptr restores the system clock). The clock must outlive its use.
void SetClock(const IClock* clock);

// A clock that always answers the same moment.
class FixedClock : public IClock {
public:
    explicit FixedClock(LocalDateTime at) : at_(at) {}
    LocalDateTime Now() const override { return at_; }
    void Set(LocalDateTime at) { at_ = at; }

private:
    LocalDateTime at_;
};
