/*
 * Counts the readings of one folder from inotify notices, and stages another program's change to a
 * folder for tests. Notices queue in the kernel from construction on, and Listings drains them
 * into a running total. SeeFolderChanges sets the fault switches that ActInFolder's change is then
 * seen under.
 */
#include "tests/support/folder_listings.h"

#include "data/files/file_util.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FolderListingWatch::FolderListingWatch(const fs::path& folder) {
    notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notices_ < 0) {
        ADD_FAILURE() << "inotify: " << std::strerror(errno);
        return;
    }
    // The notices of the entries inside come too; only those of the folder itself (no name) count.
    if (::inotify_add_watch(notices_, folder.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE | IN_ONLYDIR) < 0)
        ADD_FAILURE() << "inotify watch of " << folder << ": " << std::strerror(errno);
}

FolderListingWatch::~FolderListingWatch() {
    if (notices_ >= 0) ::close(notices_);
}

int FolderListingWatch::Listings() {
    // Without a descriptor the result is -1, which no real count equals.
    if (notices_ < 0) return -1;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(notices_, buffer, sizeof buffer);
        // The descriptor is non-blocking, so an empty queue gives -1 here and ends the loop
        // instead of hanging the test.
        if (got <= 0) break;
        for (const char* at = buffer; at < buffer + got;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(at);
            // Moves on before the skip below, by the header plus the padded name's length, as
            // notices vary in size.
            at += sizeof(inotify_event) + notice->len;
            if (notice->mask & IN_Q_OVERFLOW) ADD_FAILURE() << "inotify: notices were lost";
            if (notice->len != 0) continue;
            // Reading the entries gives one notice (or several, merged when nothing came between).
            if (notice->mask & IN_ACCESS) read_ = true;
            // read_ outlives the call, so a folder read before one call and closed before the next
            // still counts once.
            if ((notice->mask & IN_CLOSE_NOWRITE) && read_) {
                ++listings_;
                read_ = false;
            }
        }
    }
    return listings_;
}

void ActLeavingFolderTimes(const fs::path& folder, const std::function<void()>& act) {
    const fs::file_time_type before = fs::last_write_time(folder);
    act();
    fs::last_write_time(folder, before);
    ASSERT_EQ(fs::last_write_time(folder), before);
}

void SeeFolderChanges(const FolderSeen& seen) {
    TestFileFaults().folderChangeTimeIsWriteTime = seen.timesSetBack;
    // Inverted: ByNeither (true, false) turns both switches on.
    TestFileFaults().withoutFolderNotices = !seen.notices;
}

void ActInFolder(const FolderSeen& seen, const fs::path& folder, const std::function<void()>& act) {
    if (seen.timesSetBack) ActLeavingFolderTimes(folder, act);
    else act();
}
