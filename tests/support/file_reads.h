#pragma once
// How often the files of one folder are opened (by their names, from the kernel's notices: a
// program that a test runs is counted as the test's own process is) and how many bytes the test's
// own process reads meanwhile (/proc/self/io): a reader that reads each file it opens once reads
// no more bytes than one reading of each of its openings.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

class FileReadWatch {
public:
    // Counts from now on; fails the test when the folder cannot be watched or the bytes not counted.
    explicit FileReadWatch(const fs::path& folder);
    ~FileReadWatch();
    FileReadWatch(const FileReadWatch&) = delete;
    FileReadWatch& operator=(const FileReadWatch&) = delete;

    // Ends the count; what follows says what was done until then.
    void Stop();
    // The openings of the file of the folder named so (in that very case).
    int Openings(const std::string& name) const;
    // The bytes the test's process read (its own read calls, of any file).
    long long BytesRead() const { return bytesRead_; }
    // The bytes of one reading of each opening for reading (not for writing): each file so opened,
    // its size now, times its openings.
    long long BytesOfOpenings() const;

private:
    fs::path folder_;
    int notices_ = -1;
    long long startBytes_ = 0, bytesRead_ = 0;
    std::map<std::string, int> openings_, readings_;
};

// The names of folder's entries that act made, wrote or renamed into the folder (from the kernel's
// notices: a program that act runs is counted too); fails the test when the folder cannot be watched.
std::set<std::string> EntriesWrittenDuring(const fs::path& folder, const std::function<void()>& act);
