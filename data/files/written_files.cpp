/*
 * Keeps the earlier state of the files one run writes, so that Undo can bring them back, and cuts
 * text into lines. Before reads a file and its backup into a record in kept_, and Write takes that
 * record before it writes. A record has to be taken ahead of the write it covers, as Undo can
 * restore only the bytes read then.
 */
#include "data/files/written_files.h"

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/files/folder_file_changes.h"

namespace {
// Keeps the folder and stem and drops the extension: a/plan.dat gives a/plan.$$$.
fs::path TempOf(const fs::path& path) { return path.parent_path() / (path.stem().string() + ".$$$"); }

// Puts bytes back at path (or removes what stands there when existed is false), writing only when
// the file differs.
void PutBack(const fs::path& path, bool existed, const std::string& bytes) {
    std::string now;
    const bool present = ReadWholeFile(path, now);
    if (!existed) {
        if (present) RemoveFolderFile(path);
        return;
    }
    if (!present || now != bytes) static_cast<void>(WriteWholeFile(path, TempOf(path), bytes));
}
}  // namespace

std::vector<std::string> TextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t feed = bytes.find('\n', at);
        if (feed == std::string::npos) feed = bytes.size();
        std::string line = bytes.substr(at, feed - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // Steps past the feed, so a final line end adds no empty line: "a\r\n\nb\n" gives "a", ""
        // and "b".
        at = feed + 1;
    }
    return lines;
}

void WrittenFiles::Before(const fs::path& path, const fs::path& backup) {
    Kept kept{path, false, {}, backup.empty() ? BackupPathOf(path) : backup, false, {}};
    kept.existed = ReadWholeFile(path, kept.bytes);
    kept.bakExisted = ReadWholeFile(kept.bak, kept.bakBytes);
    kept_.push_back(std::move(kept));
}

bool WrittenFiles::Write(const fs::path& path, const std::string& bytes) {
    Before(path);
    return WriteWholeFile(path, TempOf(path), bytes);
}

void WrittenFiles::Undo() {
    // Newest record first: when a path was written twice, its oldest record is put back last and
    // the contents from before the run remain.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        PutBack(it->path, it->existed, it->bytes);
        PutBack(it->bak, it->bakExisted, it->bakBytes);
        if (FileExists(TempOf(it->path))) RemoveFolderFile(TempOf(it->path));
    }
    kept_.clear();
}
