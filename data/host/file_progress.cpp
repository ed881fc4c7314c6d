/*
 * Each operation keeps the host it found at construction, so Open, Step and Close reach the same
 * one.
 */
#include "data/host/file_progress.h"

#include <algorithm>

namespace {
IFileProgressHost* g_progressHost = nullptr;
}  // namespace

void SetFileProgressHost(IFileProgressHost* host) { g_progressHost = host; }

FileProgress::FileProgress(int kind, int steps) : host_(g_progressHost), steps_(std::max(steps, 1)) {
    if (host_) host_->Open(kind, steps_);
}

FileProgress::~FileProgress() {
    if (host_) host_->Close();
}

void FileProgress::Step(int done) {
    // With 5 steps, Step(9) sends 5 and a following Step(5) sends nothing.
    done = std::clamp(done, 0, steps_);
    if (done == shown_) return;
    shown_ = done;
    if (host_) host_->Step(done);
}
