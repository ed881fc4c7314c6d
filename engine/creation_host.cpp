/*
 * Holds the run state that the drivers share and the default stop handling built on it, which the
 * headless host extends with a request of its own.
 */
#include "engine/creation_host.h"

#include <cstdio>

#include "data/state.h"

EngineState g_engine;

namespace {
// This resets the random state to 1 as well, so the drawn start slots begin their sequence again.
StateResetter resetter([] { g_engine = EngineState{}; });
}

bool CreationHost::StopRequested() { return g_engine.g_stopRequest == 1; }

void CreationHost::WithdrawStopRequest() { g_engine.g_stopRequest = 0; }

bool HeadlessCreationHost::StopRequested() { return m_stopRequested || CreationHost::StopRequested(); }

void HeadlessCreationHost::WithdrawStopRequest() {
    // Both requests are cleared because StopRequested accepts either; one left standing would
    // bring the question back.
    m_stopRequested = false;
    CreationHost::WithdrawStopRequest();
}

void HeadlessCreationHost::ShowProgress(int position, int count) {
    // Two ints of at most 11 characters make 27 bytes with the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "(%4d /%4d)", position, count);
    m_progress = text;
    ++m_progressCalls;
}

void HeadlessCreationHost::PumpMessages() {
    ++m_pumps;
    if (m_onPump) m_onPump(m_pumps);
}

void HeadlessCreationHost::DrawCreationCounters() {
    ++m_counterDraws;
    if (m_onCounters) m_onCounters();
}

bool HeadlessCreationHost::ConfirmStop(const std::string& text, const std::string& caption) {
    m_questions.push_back({text, caption});
    switch (m_policy) {
    case StopPolicy::AlwaysYes:
        return true;
    case StopPolicy::AlwaysNo:
        return false;
    case StopPolicy::Script:
        if (m_nextAnswer < m_answers.size()) return m_answers[m_nextAnswer++];
        return false;
    }
    return false;
}
