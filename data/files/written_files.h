#pragma once
// What the file steps of operations that write several files share: the lines of a text file,
// and the files one run writes, put back as they were when the run fails.
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The lines of a text (CR LF or LF), without their ends.
std::vector<std::string> TextLines(const std::string& bytes);

class WrittenFiles {
public:
    // Writes bytes as the whole of path through a temporary file, remembering what stood there.
    [[nodiscard]] bool Write(const fs::path& path, const std::string& bytes);
    // Remembers what stands at path, and at its backup (by default the one its kind's save keeps,
    // BackupPathOf of data/files/data_file.h), before another writer writes them.
    void Before(const fs::path& path, const fs::path& backup = {});
    // Every file written put back (removed when it was not there), its .BAK too; its temporary file
    // removed.
    void Undo();

private:
    struct Kept {
        fs::path path;
        bool existed;
        std::string bytes;
        fs::path bak;  // the backup that a data file's saver keeps beside it
        bool bakExisted;
        std::string bakBytes;
    };
    std::vector<Kept> kept_;
};
