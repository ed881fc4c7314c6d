#pragma once
// The listings of one folder (its entries read, as a look-up of a name in any case reads them),
// counted from the kernel's notices of the folder's own opening, reading and closing (inotify): a
// program that a test runs, or the program started in the test, is counted as it is, without a
// hook of its own, whatever function lists the folder.
#include <filesystem>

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
