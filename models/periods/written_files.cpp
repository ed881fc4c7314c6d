/*
 * Cuts text into lines and keeps file writes that can be taken back. Each write first notes the
 * file's old bytes, or that there were none, and Undo puts those back and clears the notes.
 */
#include "models/periods/written_files.h"

#include "data/files/file_util.h"
#include "data/files/replace_file.h"

namespace {
fs::path TempOf(const fs::path& path) { return path.parent_path() / (path.stem().string() + ".$$$"); }
}  // namespace

std::vector<std::string> TextLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // A line feed at the very end adds no empty line after it: "a\r\n\nb\n" gives "a", "" and "b".
    while (at < bytes.size()) {
        std::size_t feed = bytes.find('\n', at);
        if (feed == std::string::npos) feed = bytes.size();
        std::string line = bytes.substr(at, feed - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = feed + 1;
    }
    return lines;
}

void WrittenFiles::Before(const fs::path& path) {
    Kept kept{path, false, {}};
    kept.existed = ReadWholeFile(path, kept.bytes);
    kept_.push_back(std::move(kept));
}

bool WrittenFiles::Write(const fs::path& path, const std::string& bytes) {
    Before(path);
    return WriteWholeFile(path, TempOf(path), bytes);
}

void WrittenFiles::Undo() {
    // Newest first, so a path written twice ends with its oldest bytes.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        if (it->existed) static_cast<void>(WriteWholeFile(it->path, TempOf(it->path), it->bytes));
        else RemoveFile(it->path);
        RemoveFile(it->path.parent_path() / (it->path.stem().string() + ".BAK"));
        RemoveFile(TempOf(it->path));
    }
    kept_.clear();
}
