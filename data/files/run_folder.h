#pragma once
// Folders of one run of a program under the system's temporary folder, for what a run keeps aside
// for a moment (the current timetable while another is compared): no other run, of this computer
// or of another sharing the data folder, writes there. They stand in a folder of the program's own
// runs (RunFoldersHome), so that looking for what ended runs left meets only them, however many
// entries the temporary folder holds. Each is named by a prefix, the computer and the run's process
// (PREFIX-HOST-PID-XXXXXX), made afresh for each use and removed after it; what a killed run left is
// removed by the next run that starts or makes a folder of the prefix, while a run still going
// keeps its own.
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The folder of the program's runs under the system's temporary folder (kelmor-runs-UID: one for
// each user, made for that user alone); empty when there is no temporary folder.
fs::path RunFoldersHome();
// A new empty folder of this run (the folders of the prefix that ended runs left removed first);
// empty when none could be made.
fs::path MakeRunFolder(const std::string& prefix);
// Removes the folders of the prefix that runs of this computer and this user left and that have
// ended; the number removed.
int RemoveFoldersOfEndedRuns(const std::string& prefix);
// The name of a folder of the prefix made by the process pid of this computer, without its
// random end (PREFIX-HOST-PID).
std::string RunFolderStem(const std::string& prefix, long pid);

// A folder of this run for the time of a scope: made by the constructor (path() empty when it
// could not be), removed with everything in it by the destructor.
class RunFolder {
public:
    explicit RunFolder(const std::string& prefix) : path_(MakeRunFolder(prefix)) {}
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};
