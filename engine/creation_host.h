#pragma once
// What the creation engine needs from the screen it runs in. Automatic creation, the repair pass
// and the exchange passes run synchronously on the user-interface thread; between pieces and
// cells they report progress, let the screen repaint and dispatch pending window messages (so that
// the 中止 button of the run dialog can set g_stopRequest), and ask whether to stop. The creation
// screen implements this interface on its window; HeadlessCreationHost runs the engine with no
// window at all (the command line, tests).
//
// The options of a run and the flags the drivers share live in g_engine (EngineState below).
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class IDrawContext;

// Placement methods of a run (g_placementMethod).
inline constexpr int PLACE_NONE = 0;      // no placement stage
inline constexpr int PLACE_ALL = 1;       // every piece by PlacePieceAuto
inline constexpr int PLACE_SATURDAY = 2;  // only 土曜に１コマ pieces, by PlaceSaturdayPiece

// Optimisation methods of a run (g_optimiseMethod).
inline constexpr int OPTIMISE_NONE = 0;
inline constexpr int OPTIMISE_ONCE = 1;    // one optimisation round
inline constexpr int OPTIMISE_REPEAT = 2;  // rounds until nothing improves, a stop, or the red limit

// Exchange pass types: 差替 inside automatic creation starts chains only at absolute violations,
// 最適化 (the standalone command) at every cell from the considered threshold.
inline constexpr int EXCHANGE_SWAP = 1;
inline constexpr int EXCHANGE_OPTIMISE = 2;

// g_exchangePhase while OptimiseRound runs inside automatic creation.
inline constexpr int EXCHANGE_PHASE_CREATION = 3;

// The steps of a run, as the drivers enter them (CreationHost::EnterPhase): the placement stage,
// the optimisation stage, and inside each of its rounds the repair pass, the exchange pass and the
// scoring again of every placed piece; None once the run has ended.
enum class CreationPhase { None, Placement, Optimisation, Repair, Exchange, Rescoring };

class CreationHost {
public:
    virtual ~CreationHost() = default;

    // Shows "(%4d /%4d)" with the position and the count in the progress field of the navigation
    // panel; called before each piece of a placement pass.
    virtual void ShowProgress(int position, int count) = 0;
    // Dispatches every pending window message and returns when none is left; called after
    // ShowProgress and before each cell of an exchange pass. The 中止 button sets g_stopRequest
    // from inside it.
    virtual void PumpMessages() = 0;
    // Asks the user text (UTF-8) with caption (UTF-8), Yes and No, question icon, task-modal; true
    // on Yes.
    virtual bool ConfirmStop(const std::string& text, const std::string& caption) = 0;
    // Whether the user has asked the run to stop; the engine asks after each PumpMessages and, when
    // it is so, asks ConfirmStop. By default the request is g_stopRequest, which the 中止 buttons
    // of the run dialogs set; a host that learns of a stop otherwise (the command line's Ctrl-C)
    // answers from its own request and leaves the engine's state alone.
    virtual bool StopRequested();
    // The stop was declined (ConfirmStop said No): the request is withdrawn and the run goes on. A
    // stop confirmed leaves the request standing until the next run.
    virtual void WithdrawStopRequest();
    // Writes the twelve counters of the run's counter week into the screen's counter cells.
    virtual void DrawCreationCounters() = 0;
    // Repaints the overview map of the target week (engine/overview_map.h).
    virtual void DrawOverview(int week) = 0;
    // Repaints one class cell of the overview map (state 99 erases).
    virtual void DrawOverviewCell(int classRow, int day, int period, int state) = 0;
    // Lays out the run labels at the start of a run / empties the status label at its end.
    virtual void PrepareRunLabels() = 0;
    virtual void ClearStatusLabel() = 0;
    // The context the placement primitives repaint the cells they touch on (redraw flag 1); null
    // draws nothing.
    virtual IDrawContext* DrawContext() = 0;
    // How many rounds a loop that only a stop request would otherwise end may run (the repeated
    // optimisation rounds of a run and of the standalone optimisation command, the closing sweeps
    // of the placement stage of a run): 0 no limit, which suits a window whose 中止 button ends
    // the loop; a host that cannot be stopped from outside gives a positive budget.
    virtual int RoundBudget() const { return 0; }
    // Told as the run enters each step; nothing is drawn for it. The benchmark times the steps here.
    virtual void EnterPhase(CreationPhase) {}
};

// Runs the engine with no window: draws nothing, pumps nothing, answers stop questions from a
// policy and records what it was asked, so that a test can see every question and every step.
class HeadlessCreationHost : public CreationHost {
public:
    // How ConfirmStop answers.
    enum class StopPolicy { AlwaysYes, AlwaysNo, Script };

    HeadlessCreationHost() = default;
    explicit HeadlessCreationHost(StopPolicy policy, int roundBudget = kDefaultRoundBudget)
        : m_policy(policy), m_roundBudget(roundBudget) {}

    // Rounds a headless run grants a loop that no stop request can end.
    static constexpr int kDefaultRoundBudget = 100;

    void ShowProgress(int position, int count) override;
    void PumpMessages() override;
    bool ConfirmStop(const std::string& text, const std::string& caption) override;
    void DrawCreationCounters() override;
    void DrawOverview(int week) override { m_overviewDraws.push_back(week); }
    void DrawOverviewCell(int, int, int, int) override { ++m_cellDraws; }
    void PrepareRunLabels() override { ++m_labelPreparations; }
    void ClearStatusLabel() override { ++m_statusClears; }
    IDrawContext* DrawContext() override { return nullptr; }
    int RoundBudget() const override { return m_roundBudget; }

    // A stop request of the host's own (the user pressing 中止); the one of g_stopRequest counts too.
    void RequestStop() { m_stopRequested = true; }
    bool StopRequested() override;
    void WithdrawStopRequest() override;

    void SetStopPolicy(StopPolicy policy) { m_policy = policy; }
    // Answers for StopPolicy::Script, used in order; once they run out the answer is No.
    void SetStopAnswers(std::vector<bool> answers) { m_answers = std::move(answers); m_nextAnswer = 0; }
    void SetRoundBudget(int budget) { m_roundBudget = budget; }
    // Called on every PumpMessages with the number of pumps so far (1 for the first): stands in
    // for the user pressing 中止 while the engine works.
    void SetOnPump(std::function<void(int pumpCount)> onPump) { m_onPump = std::move(onPump); }
    // Called on every DrawCreationCounters, that is after each piece placed, each cell repaired and
    // each exchange chain: a test checks the store there.
    void SetOnCounters(std::function<void()> onCounters) { m_onCounters = std::move(onCounters); }

    struct Question {
        std::string text;
        std::string caption;
    };
    const std::vector<Question>& Questions() const { return m_questions; }
    int PumpCount() const { return m_pumps; }
    int CounterDraws() const { return m_counterDraws; }
    int CellDraws() const { return m_cellDraws; }
    const std::vector<int>& OverviewDraws() const { return m_overviewDraws; }
    int LabelPreparations() const { return m_labelPreparations; }
    int StatusClears() const { return m_statusClears; }
    // The last progress text shown, "(%4d /%4d)".
    const std::string& ProgressText() const { return m_progress; }
    int ProgressCalls() const { return m_progressCalls; }

private:
    StopPolicy m_policy = StopPolicy::AlwaysYes;
    bool m_stopRequested = false;
    int m_roundBudget = kDefaultRoundBudget;
    std::vector<bool> m_answers;
    std::size_t m_nextAnswer = 0;
    std::function<void(int)> m_onPump;
    std::function<void()> m_onCounters;
    std::vector<Question> m_questions;
    std::vector<int> m_overviewDraws;
    std::string m_progress;
    int m_progressCalls = 0;
    int m_pumps = 0;
    int m_counterDraws = 0;
    int m_cellDraws = 0;
    int m_labelPreparations = 0;
    int m_statusClears = 0;
};

// The options of a creation run and the flags that the run dialog, the creation screen and the
// drivers of automatic creation, repair and exchange share. The run dialog sets the options to
// their defaults each time it opens.
struct EngineState {
    int g_placementMethod = PLACE_ALL;
    int g_optimiseMethod = OPTIMISE_ONCE;
    int g_redLimit = 0;          // 中断赤コマ数: repeated optimisation ends at or below this many ×
    int g_targetWeek = 0;        // 0 the first (or only) week, 1 the second week of the variable mode
    int g_stopRequest = 0;       // 1 once the user pressed 中止; cleared when a stop is declined
    int g_exchangePhase = 0;     // EXCHANGE_PHASE_CREATION while OptimiseRound runs in a run
    int g_nextStartPeriod = 1;   // where the next Saturday placement starts its scan of day 6
    // The generator that draws the start slot of each unit of automatic placement: the classic
    // run-time algorithm, never seeded by the program, so the first run after every start draws
    // the same slots and later runs of the same start go on with the sequence.
    unsigned g_randomState = 1;
};
extern EngineState g_engine;

// The next number of the engine's generator, 0 to 32767: state = state x 214013 + 2531011 (modulo
// 2^32), the result bits 16 to 30 of the new state.
inline int EngineRand() {
    g_engine.g_randomState = g_engine.g_randomState * 214013u + 2531011u;
    return int((g_engine.g_randomState >> 16) & 0x7FFFu);
}
// Starts the generator's sequence again from seed (1 is the sequence of a fresh start); for the
// command line's --seed, tests and benchmarks.
inline void SeedEngineRand(unsigned seed) { g_engine.g_randomState = seed; }
