#pragma once
// File-system helpers shared by every reader and writer: names found whatever their case, writing
// through a temporary file that is flushed and synced, and the hooks through which tests make a
// step fail.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

// folder/name as it exists on disk: an existing entry whose name differs only in the case of its
// ASCII letters is found; when none exists, folder/name as given. An empty folder gives the name.
fs::path ResolveExistingPath(const fs::path& folder, const std::string& name);
// The same for a full path (its parent is searched).
fs::path ResolveExistingPath(const fs::path& path);
bool FileExists(const fs::path& path);
// True when something that is no regular file (a folder, a device) stands at the path: not a missing
// file, and nothing a reader can read.
bool PathHoldsNoFile(const fs::path& path);
bool RemoveFile(const fs::path& path);

// Steps of a save that a test can make fail. Counters count down; the step fails when its counter
// reaches zero. -1 never fails.
struct FileFaults {
    int failCreate = -1;      // creating a temporary file
    int failWriteLine = -1;   // writing a line (counts lines over all writers)
    int failClose = -1;       // closing (flush and sync) a temporary file
    int failRename = -1;      // renaming (counts every rename)
    void Reset() { *this = FileFaults{}; }
};
FileFaults& TestFileFaults();
// True when the fault counter says that this step fails now.
bool TakeFault(int& counter);

// Renames from to to, replacing to. False on failure (or an injected fault).
[[nodiscard]] bool RenameFile(const fs::path& from, const fs::path& to);

// The one writer of every file the system writes: a temporary file beside the target, created
// exclusively (whatever stood under its name before, a link included, is removed first and never
// followed), written line by line (each line ended by CR LF) or as raw bytes, flushed and synced
// by Close, and then given the target's name by one rename (ReplaceWithTempFile of
// data/files/replace_file.h, or ReplaceDataFile where the old file is kept as .BAK).
class TextFileWriter {
public:
    TextFileWriter() = default;
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    ~TextFileWriter();

    // Creates the temporary file exclusively (an entry of that name, a link included, is removed
    // first); false when it cannot be created.
    bool Open(const fs::path& path);
    // Writes bytes and CR LF; false on a write error (the writer then stays failed).
    bool WriteLine(std::string_view bytes);
    // Writes bytes as they are.
    bool WriteRaw(std::string_view bytes);
    // Flushes, syncs and closes; false on any error so far.
    bool Close();
    // Closes without caring and deletes the file.
    void Discard();
    bool IsOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    fs::path path_;
    bool failed_ = false;
};

// Reads a whole file into bytes; false when it cannot be opened or read.
[[nodiscard]] bool ReadWholeFile(const fs::path& path, std::string& bytes);
// Makes sure a renamed entry reaches the disk.
void SyncFolder(const fs::path& folder);
