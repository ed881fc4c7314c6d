#pragma once
// The listings of one folder (its entries read, as a look-up of a name in any case reads them),
// counted from the kernel's notices of the folder's own opening, reading and closing (inotify): a
// program that a test runs, or the program started in the test, is counted as it is, without a
// hook of its own, whatever function lists the folder.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

class FolderListingWatch {
public:
    // Counts from now on; fails the test when the folder cannot be watched.
    explicit FolderListingWatch(const fs::path& folder);
    ~FolderListingWatch();
    FolderListingWatch(const FolderListingWatch&) = delete;
    FolderListingWatch& operator=(const FolderListingWatch&) = delete;

    // The listings taken since the watch began: each opening of the folder that read its entries
    // before it was closed (an opening to sync the folder reads none and is no listing).
    int Listings();

private:
    int notices_ = -1;
    bool read_ = false;
    int listings_ = 0;
};

// Another program's change to a folder (act), after which the folder's write time is set back to
// what it was before: so a coarse clock (FAT's two seconds, a kernel's tick) or a program that sets
// the folder's times leaves them. With TestFileFaults().folderChangeTimeIsWriteTime the program
// sees the folder's times as they were when it listed the folder.
void ActLeavingFolderTimes(const fs::path& folder, const std::function<void()>& act);

// How a program can see another program's change to a folder it listed: by the folder's times,
// which the change moves; by the system's notices alone, the times set back (ActLeavingFolderTimes);
// by neither (a folder other computers share, its times set back). Tests of such a change run in
// each (TestFileFaults().folderChangeTimeIsWriteTime and withoutFolderNotices set so).
struct FolderSeen {
    const char* name;
    bool timesSetBack, notices;
};
inline constexpr FolderSeen kFolderSeen[] = {{"ByItsTimes", false, true}, {"ByNotices", true, true}, {"ByNeither", true, false}};
inline void PrintTo(const FolderSeen& seen, std::ostream* out) { *out << seen.name; }
inline std::string FolderSeenName(const ::testing::TestParamInfo<FolderSeen>& info) { return info.param.name; }
// Makes the program see another program's changes as seen says (TestFileFaults().Reset() ends it).
void SeeFolderChanges(const FolderSeen& seen);
// Another program's act on folder, the folder's times set back after it when seen says so.
void ActInFolder(const FolderSeen& seen, const fs::path& folder, const std::function<void()>& act);
