#pragma once
// What a save over another program's change undoes, record by record, in the words of the box that
// asks for it (UTF-8): the file as the other program left it (theirs) against what this window would
// write there (ours). A record is found in both by its key (its code, or the fields that name it in
// a plan-and-actual file); each field that differs is named with its two values, theirs first:
// "先生 渡辺：持ち 12 → 11".
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// The most records one box names; the rest are counted ("ほか 3件").
inline constexpr std::size_t kChangedRecordsNamed = 8;

// One line per record that differs between theirs and ours of the file named fileName (a table
// KLM....DAT, tangen.dat, jiseki.dat or gakibo.dat; another file's records are its lines): a record
// only theirs holds "…：別のプログラムのファイルにだけある記録（保存すると消えます）", one only ours
// holds "…：このウィンドウにだけある記録（保存すると加わります）".
std::vector<std::string> ChangedRecordLines(const std::string& fileName, std::string_view theirs, std::string_view ours);

// The box's words for a save over the files, each with the bytes this window would write there: for
// each file whose bytes on disk differ from those, its name, its records (at most
// kChangedRecordsNamed in all) and where the other's version is kept, and until when (its .BAK, until
// the file's next save). Empty when no file that the save writes differs from what it would write.
std::string ChangedRecordsText(const std::vector<std::pair<fs::path, std::string>>& ours);
