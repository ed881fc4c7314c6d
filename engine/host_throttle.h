#pragma once
// Paces a drawing creation host. The engine reports to its host after every piece placed, before
// every cell of an exchange pass and after every exchange chain, and the placement primitives
// repaint every cell they touch while they search: thousands of calls a second, far more than a
// screen can show. A host that drew each of them would spend more time drawing than the engine
// spends working. With a throttle the host draws at most once an interval: its progress text, its
// counters and the whole overview map at once (its DrawContext gives no context, so that the
// primitives draw no single cells), and dispatches its window messages at the same pace; whatever
// the run reports last is drawn when the run ends.
#include <chrono>

class HostThrottle {
public:
    // Twenty frames a second keep the screen live without slowing the run.
    static constexpr std::chrono::milliseconds kDefaultInterval{50};

    explicit HostThrottle(std::chrono::steady_clock::duration interval = kDefaultInterval) : m_interval(interval) {}

    // True on the first call and then once the interval has passed since the last true.
    bool Due() {
        const auto now = std::chrono::steady_clock::now();
        if (m_started && now < m_next) return false;
        m_started = true;
        m_next = now + m_interval;
        return true;
    }
    // The next Due() is true.
    void Reset() { m_started = false; }

private:
    std::chrono::steady_clock::duration m_interval;
    std::chrono::steady_clock::time_point m_next{};
    bool m_started = false;
};
