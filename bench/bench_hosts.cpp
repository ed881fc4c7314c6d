/*
 * Books CPU and wall time to the steps of automatic creation and supplies the hosts it runs with.
 * A PhaseClock has one current step, moved both by the stages its user reports and by the phases
 * that reach TimingHost::EnterPhase, so a host's own drawing counts in the step under way.
 * DrawingHost passes each call to TimingHost first and then draws into a canvas in memory: piece
 * by piece at once, or, when throttled, as whole frames when the throttle is due. PrepareRunLabels
 * starts the run and the phase None ends it.
 */
#include "bench/bench_hosts.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/host/draw_context.h"
#include "data/timetable/pieces.h"
#include "engine/overview_map.h"

namespace bench {

// The names stand in the order of the STEP_ constants. A number outside them, such as the -1 of a
// stopped clock, gives an empty string.
const char* StepName(int step) {
    static const char* const kNames[STEP_COUNT] = {"load",     "link",   "other",   "placement", "optimisation",
                                                   "repair",   "exchange", "rescoring", "rebuild"};
    return step >= 0 && step < STEP_COUNT ? kNames[step] : "";
}

// CPU time of the whole process, all its threads together.
std::int64_t CpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The steady clock does not jump when the system time is set; only differences between two
// readings mean anything.
std::int64_t WallNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Books the time since the last call to the step that was running, then starts the new one. Times
// add up, so a step entered in every round gets their sum: repair entered at 100 and left at 130,
// then at 200 and 210, holds 40.
void PhaseClock::Enter(int step) {
    // One reading serves as the end of the old step and the start of the new, so no time falls
    // between them.
    const std::int64_t cpu = CpuNow(), wall = WallNow();
    if (m_step >= 0) {
        m_times.cpuNs[std::size_t(m_step)] += cpu - m_cpu;
        m_times.wallNs[std::size_t(m_step)] += wall - m_wall;
    }
    m_step = step;
    m_cpu = cpu;
    m_wall = wall;
}

void PhaseClock::Stop() {
    // Books the last step and leaves none running; without this call its time would be missing.
    Enter(-1);
}

int StepOfStage(CreationStage stage) {
    switch (stage) {
    case CreationStage::Loading: return STEP_LOAD;
    case CreationStage::Opening: return STEP_LOAD;
    case CreationStage::Linking: return STEP_LINK;
    case CreationStage::Creating: return STEP_OTHER;
    case CreationStage::Rebuilding: return STEP_REBUILD;
    }
    return STEP_OTHER;
}

int StepOfPhase(CreationPhase phase) {
    switch (phase) {
    case CreationPhase::None: return STEP_OTHER;
    case CreationPhase::Placement: return STEP_PLACEMENT;
    case CreationPhase::Optimisation: return STEP_OPTIMISATION;
    case CreationPhase::Repair: return STEP_REPAIR;
    case CreationPhase::Exchange: return STEP_EXCHANGE;
    case CreationPhase::Rescoring: return STEP_RESCORING;
    }
    return STEP_OTHER;
}

void TimingHost::EnterPhase(CreationPhase phase) {
    // Each round is counted by its repair phase; an engine that never reports one leaves the count
    // at 0.
    if (phase == CreationPhase::Repair) ++m_rounds;
    m_clock.Enter(StepOfPhase(phase));
}

// A screen-sized pixel surface in memory with the drawing rules of the program's contexts: what a
// window would put down, without a window system.
class CanvasDrawContext : public GdiDrawContext {
public:
    static constexpr int kWidth = 1024, kHeight = 768;
    CanvasDrawContext() : GdiDrawContext(ScreenCaps(kWidth, kHeight)), m_pixels(std::size_t(kWidth) * kHeight, 0xFFFFFF) {}

protected:
    // Clipping to the surface keeps the index inside the pixels, which lie row by row: x 10, y 2
    // is pixel 2058.
    void DeviceFill(const DrawRect& deviceRect, COLORREF color) override {
        const DrawRect r = IntersectRect(deviceRect, {0, 0, kWidth, kHeight});
        for (int y = r.top; y < r.bottom; ++y)
            std::fill_n(m_pixels.begin() + std::ptrdiff_t(std::size_t(y) * kWidth + std::size_t(r.left)), r.Width(), color);
    }
    // Loads no font and derives the measures from the height alone: 16 gives descent 2, ascent 14
    // and average width 8. The height may be negative, as in a LOGFONT, and 0 becomes 1.
    DeviceFontMetrics DeviceRealizeFont(const LOGFONTA&, int deviceHeight) override {
        m_cell = std::max(1, std::abs(deviceHeight));
        DeviceFontMetrics m;
        m.tm.tmHeight = m_cell;
        m.tm.tmDescent = m_cell / 8;
        m.tm.tmAscent = m_cell - m.tm.tmDescent;
        m.tm.tmAveCharWidth = m_cell / 2;
        m.tm.tmMaxCharWidth = m_cell;
        return m;
    }
    int DeviceCharWidth(unsigned code) override { return code > 0xFF ? m_cell : m_cell / 2; }
    // Draws each character as a filled box, one pixel narrower than its width so that neighbours
    // stay apart.
    void DeviceText(std::string_view, const std::vector<PlacedChar>& chars, int top, COLORREF color,
                    const DrawRect& clip) override {
        for (const PlacedChar& c : chars) {
            const DrawRect box = IntersectRect({c.x, top, c.x + c.width - 1, top + m_cell}, clip);
            if (!box.IsEmpty()) DeviceFill(box, color);
        }
    }

private:
    std::vector<COLORREF> m_pixels;
    int m_cell = 12;
};

namespace {
// Where the drawing host puts its parts.
constexpr int kMapTop = 60, kMapLeft = 20, kMapBottom = 700, kMapRight = 1000;
constexpr int kProgressX = 20, kProgressY = 10;
constexpr int kCountersX = 300, kCountersY = 10;
}  // namespace

DrawingHost::DrawingHost(PhaseClock& clock, bool throttled)
    : TimingHost(clock), m_canvas(std::make_unique<CanvasDrawContext>()), m_throttled(throttled) {}
DrawingHost::~DrawingHost() = default;

// The opaque rectangle wipes the previous text, so a shorter one leaves no remains.
void DrawingHost::DrawProgress() {
    const std::string& text = ProgressText();
    const DrawRect rect{kProgressX, kProgressY, kProgressX + 120, kProgressY + 16};
    m_canvas->ExtTextOut(kProgressX, kProgressY, ETO_OPAQUE | ETO_CLIPPED, &rect, text);
}

void DrawingHost::DrawCounters() {
    const auto& counters = g_pieceState.g_creationCounters;
    for (int group = 0; group < 2; ++group)
        for (int column = 0; column < 6; ++column) {
            char text[16];
            std::snprintf(text, sizeof text, "%5d", counters[std::size_t(group)][std::size_t(column)][0]);
            const int x = kCountersX + column * 60, y = kCountersY + group * 18;
            const DrawRect rect{x, y, x + 56, y + 16};
            m_canvas->ExtTextOut(x, y, ETO_OPAQUE | ETO_CLIPPED, &rect, text);
        }
}

// Draws everything anew, which brings in whatever the throttle skipped since the last frame.
void DrawingHost::DrawFrame() {
    ++m_frames;
    DrawProgress();
    DrawCounters();
    ::DrawOverview(m_canvas.get(), m_week);
}

void DrawingHost::ShowProgress(int position, int count) {
    TimingHost::ShowProgress(position, count);
    if (!m_throttled) DrawProgress();
    else if (m_throttle.Due()) DrawFrame();
}

void DrawingHost::PumpMessages() {
    TimingHost::PumpMessages();
    if (m_throttled && m_throttle.Due()) DrawFrame();
}

void DrawingHost::DrawCreationCounters() {
    TimingHost::DrawCreationCounters();
    if (!m_throttled) DrawCounters();
    else if (!m_running || m_throttle.Due()) DrawFrame();
}

void DrawingHost::DrawOverview(int week) {
    TimingHost::DrawOverview(week);
    // Kept before drawing, because DrawFrame draws the week stored here.
    m_week = week;
    if (!m_throttled) ::DrawOverview(m_canvas.get(), week);
    else if (!m_running || m_throttle.Due()) DrawFrame();
}

void DrawingHost::DrawOverviewCell(int classRow, int day, int period, int state) {
    TimingHost::DrawOverviewCell(classRow, day, period, state);
    // When throttled, single cells are left to the next whole frame.
    if (!m_throttled) ::DrawOverviewCell(m_canvas.get(), classRow, day, period, state);
}

void DrawingHost::PrepareRunLabels() {
    TimingHost::PrepareRunLabels();
    DrawOverviewFrame(m_canvas.get(), kMapTop, kMapLeft, kMapBottom, kMapRight, m_week);
    m_running = true;
    m_throttle.Reset();
}

void DrawingHost::EnterPhase(CreationPhase phase) {
    TimingHost::EnterPhase(phase);
    if (phase == CreationPhase::None) m_running = false;
}

// The throttled host hands out no context, so its drawing is confined to its own frames.
IDrawContext* DrawingHost::DrawContext() { return m_throttled ? nullptr : m_canvas.get(); }

}  // namespace bench
