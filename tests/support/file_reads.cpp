/*
 * Measures what is read and written directly in a folder, using inotify notices and the process's
 * own byte counter. A FileReadWatch starts both at construction; Stop takes the byte difference
 * and turns the queued notices into counts per name, so Openings and BytesOfOpenings find nothing
 * before it. Notices come from any process, the byte count from this one alone.
 * EntriesWrittenDuring drains a queue of its own around a single call.
 */
#include "tests/support/file_reads.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {
// The bytes this process has read so far ("rchar" of /proc/self/io); -1 when they are not counted.
long long ProcessBytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}
}  // namespace

FileReadWatch::FileReadWatch(const fs::path& folder) : folder_(folder) {
    // Non-blocking, so that the drain in Stop ends once the queue is empty instead of waiting for
    // another notice.
    notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notices_ < 0) ADD_FAILURE() << "inotify: " << std::strerror(errno);
    else if (::inotify_add_watch(notices_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_ONLYDIR) < 0)
        ADD_FAILURE() << "inotify watch of " << folder << ": " << std::strerror(errno);
    startBytes_ = ProcessBytesRead();
    if (startBytes_ < 0) ADD_FAILURE() << "/proc/self/io counts no bytes read";
}

FileReadWatch::~FileReadWatch() {
    if (notices_ >= 0) ::close(notices_);
}

void FileReadWatch::Stop() {
    // The bytes first: reading the notices reads bytes too.
    bytesRead_ = ProcessBytesRead() - startBytes_;
    if (notices_ < 0) return;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(notices_, buffer, sizeof buffer)) > 0;)
        for (const char* at = buffer; at < buffer + got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(at);
            // Records vary in length: a 16-byte header with a name padded to 16 bytes moves on by
            // 32.
            at += sizeof(inotify_event) + notice->len;
            // An overflow notice has no name, so it must be tested before nameless notices are
            // skipped.
            if (notice->mask & IN_Q_OVERFLOW) ADD_FAILURE() << "inotify: notices were lost";
            // The folder's own openings (its listings) name nothing.
            if (notice->len == 0 || (notice->mask & IN_ISDIR)) continue;
            if (notice->mask & IN_OPEN) ++openings_[notice->name];
            // A file opened for writing counts as an opening but not here, as its close gives
            // another notice.
            if (notice->mask & IN_CLOSE_NOWRITE) ++readings_[notice->name];
        }
    ::close(notices_);
    notices_ = -1;
}

int FileReadWatch::Openings(const std::string& name) const {
    const auto found = openings_.find(name);
    return found == openings_.end() ? 0 : found->second;
}

long long FileReadWatch::BytesOfOpenings() const {
    long long bytes = 0;
    for (const auto& [name, readings] : readings_) {
        std::error_code ec;
        // The size is that of now: a 1000-byte file closed three times adds 3000, one since
        // removed adds nothing.
        const auto size = fs::file_size(folder_ / name, ec);
        if (!ec) bytes += static_cast<long long>(size) * readings;
    }
    return bytes;
}

std::set<std::string> EntriesWrittenDuring(const fs::path& folder, const std::function<void()>& act) {
    std::set<std::string> names;
    const int notices = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notices < 0) {
        ADD_FAILURE() << "inotify: " << std::strerror(errno);
        return names;
    }
    if (::inotify_add_watch(notices, folder.c_str(), IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ONLYDIR) < 0)
        ADD_FAILURE() << "inotify watch of " << folder << ": " << std::strerror(errno);
    act();
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(notices, buffer, sizeof buffer)) > 0;)
        for (const char* at = buffer; at < buffer + got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(at);
            at += sizeof(inotify_event) + notice->len;
            if (notice->mask & IN_Q_OVERFLOW) ADD_FAILURE() << "inotify: notices were lost";
            // Folders count here too, and a file written under one name and then renamed within
            // the folder gives both names.
            if (notice->len != 0) names.insert(notice->name);
        }
    ::close(notices);
    return names;
}
