#pragma once
// The creation hosts of the benchmark. PhaseClock adds up CPU and wall time per step of the
// sequence (load, link, placement, repair, exchange, rescoring, rebuild); TimingHost is the
// headless host with that clock; DrawingHost also draws what a creation screen is asked to draw
// (the overview map, the progress text, the twelve counters) into a pixel canvas in memory, to show
// what a drawing host costs against the headless run, drawing at every call or throttled.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/creation_host.h"
#include "engine/creation_run.h"
#include "engine/host_throttle.h"

namespace bench {

// The buckets of time, in the order of the sequence.
enum Step : int {
    STEP_LOAD,
    STEP_LINK,
    STEP_OTHER,         // the run's set-up and wrap-up between the steps below
    STEP_PLACEMENT,
    STEP_OPTIMISATION,  // the optimisation stage outside its rounds' three steps
    STEP_REPAIR,
    STEP_EXCHANGE,
    STEP_RESCORING,
    STEP_REBUILD,
    STEP_COUNT
};
const char* StepName(int step);

struct StepTimes {
    std::array<std::int64_t, STEP_COUNT> cpuNs{};
    std::array<std::int64_t, STEP_COUNT> wallNs{};
};

// Process CPU time and steady wall time, in nanoseconds.
std::int64_t CpuNow();
std::int64_t WallNow();

class PhaseClock {
public:
    // Starts timing the step (ending the one before).
    void Enter(int step);
    // Ends the step being timed.
    void Stop();
    const StepTimes& Times() const { return m_times; }

private:
    StepTimes m_times;
    int m_step = -1;
    std::int64_t m_cpu = 0, m_wall = 0;
};

// The step of a stage of the creation sequence and of a phase of a run.
int StepOfStage(CreationStage stage);
int StepOfPhase(CreationPhase phase);

class TimingHost : public HeadlessCreationHost {
public:
    explicit TimingHost(PhaseClock& clock) : HeadlessCreationHost(StopPolicy::AlwaysYes), m_clock(clock) {}
    void EnterPhase(CreationPhase phase) override;
    // Rounds of the optimisation stage that ran (repair passes entered).
    int Rounds() const { return m_rounds; }

private:
    PhaseClock& m_clock;
    int m_rounds = 0;
};

class CanvasDrawContext;

// Draws into a canvas what a creation screen shows. Unthrottled, it draws at every call, and the
// placement primitives draw every cell they touch on its context; throttled (HostThrottle), it
// gives them no context and draws the progress, the counters and the whole overview at most once
// an interval, and everything once more when the run ends.
class DrawingHost : public TimingHost {
public:
    DrawingHost(PhaseClock& clock, bool throttled);
    ~DrawingHost() override;

    void ShowProgress(int position, int count) override;
    void PumpMessages() override;
    void DrawCreationCounters() override;
    void DrawOverview(int week) override;
    void DrawOverviewCell(int classRow, int day, int period, int state) override;
    void PrepareRunLabels() override;
    void EnterPhase(CreationPhase phase) override;
    IDrawContext* DrawContext() override;

    // Whole frames drawn (progress, counters and overview together).
    int Frames() const { return m_frames; }

private:
    void DrawProgress();
    void DrawCounters();
    void DrawFrame();

    std::unique_ptr<CanvasDrawContext> m_canvas;
    bool m_throttled;
    HostThrottle m_throttle;
    bool m_running = false;
    int m_week = 0;
    int m_frames = 0;
};

}  // namespace bench
