// Fuzz targets of the timetable files. A school of three classes with a piece each reads them
// through a writer that checks every cell it is given: inside the grid, a piece of the school's.
// The count of lines left out agrees with the result.
//   kChoice 0: a weekly timetable's NAME.KLM, the input as its bytes.
//   kChoice 1: a pair in a state that a save cut short leaves (data/files/timetable_pair.h). The
//   input's first line names the files that stand, by what follows "JIKAN." in their names (KLM,
//   KL2, BAK, BK2, KLM.$$$, KL2.$$$, KLM.new.$$$, KL2.new.$$$, KLM.bak.$$$, KL2.bak.$$$, KLM.pin.$$$,
//   KL2.pin.$$$, spelled in any case, which the file's name then takes), and WEEKLY for the weekly
//   mode (the two-week cycle of 5 + 5 days otherwise); each file's bytes follow in that order, each
//   after a line "====". Reading the pair writes nothing; the next start's recovery leaves no file
//   of a save behind, finishes a save that got past its commit (a NAME.K??.new.$$$ stands: each file
//   up to that one then holds its new bytes) and undoes any other (the pair and its backups keep
//   their bytes), and the pair then reads as it read before; a second recovery changes nothing.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
int g_placed = 0;
std::string g_cells;  // every cell placed, in the order placed

int CheckedWrite(int piece, int day, int period, int state) {
    if (piece < 1 || piece > g_store.g_pieceCount) fuzz::Fail("a piece outside the table was placed");
    if (day < 1 || day > g_settings.g_cycleDays || period < 1 || period > g_settings.g_periodsPerDay)
        fuzz::Fail("a cell outside the grid was placed");
    ++g_placed;
    g_cells += std::to_string(piece) + "," + std::to_string(day) + "," + std::to_string(period) + "," +
               std::to_string(state) + "\n";
    return 0;
}

void AddPieces() {
    auto& s = g_store;
    const int count = std::min<int>(fuzz::kKnownCodes, int(s.g_pieces.size()));
    for (int i = 0; i < count; ++i) {
        PieceRec& p = s.g_pieces[std::size_t(i)];
        p = PieceRec{};
        char code[24];  // room for any int and the blanks
        std::snprintf(code, sizeof code, "P%04d     ", i + 1);
        std::memcpy(p.code, code, 10);
        p.kind = 1;
        p.shareCount = 1;
        p.classIndex = i + 1 <= s.g_classCount ? i + 1 : 1;
        std::memcpy(p.classCode, s.g_classes[std::size_t(p.classIndex - 1)].code, 10);
    }
    s.g_pieceCount = count;
}

void SetUpSchool(int mode) {
    fuzz::AllocateSmallTables(EDITION_SENIOR_HIGH);
    fuzz::FillKnownCodes();
    AddPieces();
    auto& s = g_settings;
    s.g_fileFormatType = 16;
    s.g_timetableMode = mode;
    s.g_week1Days = 5;
    s.g_cycleDays = mode == TT_MODE_WEEKLY ? 5 : 10;
    s.g_periodsPerDay = 6;
}

// What a read of the pair gave: its result, the lines it counted and the cells it placed.
std::string ReadPair(const fs::path& folder) {
    g_placed = 0;
    g_cells.clear();
    const int result = ReadTimetableFiles(folder, "JIKAN", 0, CheckedWrite);
    const auto& t = g_timetableFiles;
    const int skipped = t.g_skippedTimetableLines;
    if (result == 0 && skipped != 0) fuzz::Fail("a file with lines left out was read as whole");
    if (result == kTimetableReadPartly && (skipped == 0 || t.g_firstSkippedTimetableLine < 2))
        fuzz::Fail("a partial read names no line left out");
    if (result == kTimetableReadPartly && SkippedTimetableLinesText().empty()) fuzz::Fail("no words for the lines left out");
    return "result " + std::to_string(result) + ", skipped " + std::to_string(skipped) + ", passed over " +
           std::to_string(t.g_passedOverTimetableLines) + ", outside " + std::to_string(t.g_outsideWeekTimetableLines) +
           "\n" + g_cells;
}

int ReadWeeklyFile(const std::uint8_t* data, std::size_t size) {
    SetUpSchool(TT_MODE_WEEKLY);
    const fs::path folder = fuzz::FreshFolder("timetable");
    fuzz::WriteFile(folder / "JIKAN.KLM", data, size);
    static_cast<void>(ReadPair(folder));
    return 0;
}

// The files a save of JIKAN may leave, by what follows "JIKAN." in their names.
constexpr const char* kPairFiles[] = {"KLM",         "KL2",         "BAK",         "BK2",
                                      "KLM.$$$",     "KL2.$$$",     "KLM.new.$$$", "KL2.new.$$$",
                                      "KLM.bak.$$$", "KL2.bak.$$$", "KLM.pin.$$$", "KL2.pin.$$$"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// True when a file of the folder ends as a file of a save in progress does.
bool AnySaveFileLeft(const fs::path& folder) {
    for (const auto& [name, bytes] : fuzz::FilesOf(folder))
        if (name.size() >= 4 && SameIgnoringCase(std::string_view(name).substr(name.size() - 4), ".$$$")) return true;
    return false;
}

int ReadPairInAnyState(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t firstEnd = input.find('\n');
    const std::string head = input.substr(0, firstEnd);
    // The names that stand, each once, spelled as the input spells them.
    std::vector<std::string> names;
    std::vector<std::size_t> kinds;  // the index in kPairFiles of each name
    bool weekly = false, taken[std::size(kPairFiles)] = {};
    for (std::size_t at = 0; at < head.size();) {
        const std::size_t end = std::min(head.find(' ', at), head.size());
        const std::string word = head.substr(at, end - at);
        at = end + 1;
        if (SameIgnoringCase(word, "WEEKLY")) weekly = true;
        for (std::size_t k = 0; k < std::size(kPairFiles); ++k)
            if (!taken[k] && SameIgnoringCase(word, kPairFiles[k])) {
                taken[k] = true;
                names.push_back("JIKAN." + word);
                kinds.push_back(k);
            }
    }
    SetUpSchool(weekly ? TT_MODE_WEEKLY : TT_MODE_CYCLE);
    const fs::path folder = fuzz::FreshFolder("pair");
    // Each file's bytes: the input after its separator up to the next one (none when the input
    // ends first).
    constexpr std::string_view kSeparator = "\n====\n";
    std::size_t at = firstEnd == std::string::npos ? input.size() : firstEnd;
    std::string written[std::size(kPairFiles)];
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::string& name = names[n];
        std::string& bytes = written[kinds[n]];
        if (at < input.size() && input.compare(at, kSeparator.size(), kSeparator) == 0) {
            const std::size_t from = at + kSeparator.size();
            at = std::min(input.find(kSeparator, from), input.size());
            bytes = input.substr(from, at - from);
        }
        fuzz::WriteFile(folder / name, bytes);
    }

    const auto standing = fuzz::FilesOf(folder);
    static_cast<void>(CheckTimetableFiles(folder, "JIKAN"));
    const std::string read = ReadPair(folder);
    if (fuzz::FilesOf(folder) != standing) fuzz::Fail("checking or reading a pair changed its files");
    if (RecoverTimetableSaves(folder) != 0) fuzz::Fail("the next start could not make the pair whole");
    if (AnySaveFileLeft(folder)) fuzz::Fail("the next start left a file of the save behind");
    // What each file of the pair (0 .KLM, 1 .KL2, 2 .BAK, 3 .BK2) holds now; "(none)" when missing.
    const auto holds = [&](std::size_t k) {
        const fs::path path = FindUserFile(folder, std::string("JIKAN.") + kPairFiles[k]);
        return FileExists(path) ? fuzz::ReadFile(path) : std::string("(none)");
    };
    constexpr std::size_t kTemp = 4, kFresh = 6;  // the first temporary and committed file in kPairFiles
    const int last = taken[kFresh + 1] ? 1 : taken[kFresh] ? 0 : -1;
    for (int file = 0; file <= last; ++file) {
        const std::size_t bytes = std::size_t(file == last ? kFresh + file : kTemp + file);
        if (taken[bytes])
            fuzz::RequireSame(written[bytes], holds(std::size_t(file)), "a committed save was not finished");
    }
    if (last < 0)
        for (std::size_t k = 0; k < kTemp; ++k)
            fuzz::RequireSame(taken[k] ? written[k] : "(none)", holds(k), "a save cut short before its commit changed the pair");
    fuzz::RequireSame(read, ReadPair(folder), "the pair reads otherwise once the next start made it whole");
    const auto recovered = fuzz::FilesOf(folder);
    if (RecoverTimetableSaves(folder) != 0 || fuzz::FilesOf(folder) != recovered)
        fuzz::Fail("a second recovery of a whole pair changed it");
    return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::kChoice == 0 ? ReadWeeklyFile(data, size) : ReadPairInAnyState(data, size);
}
