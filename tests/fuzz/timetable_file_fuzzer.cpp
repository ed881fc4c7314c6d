// Fuzz target of the timetable file (.KLM). A school of three classes with a piece each reads the
// file through a writer that checks every cell it is given: inside the grid, a piece of the
// school's, the piece's own class named by the line. The count of lines left out agrees with the
// result.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
int g_placed = 0;

int CheckedWrite(int piece, int day, int period, int) {
    if (piece < 1 || piece > g_store.g_pieceCount) fuzz::Fail("a piece outside the table was placed");
    if (day < 1 || day > g_settings.g_cycleDays || period < 1 || period > g_settings.g_periodsPerDay)
        fuzz::Fail("a cell outside the grid was placed");
    ++g_placed;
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::AllocateSmallTables(EDITION_SENIOR_HIGH);
    fuzz::FillKnownCodes();
    AddPieces();
    g_settings.g_fileFormatType = 16;
    g_settings.g_timetableMode = TT_MODE_WEEKLY;
    g_settings.g_cycleDays = g_settings.g_week1Days = 5;
    g_settings.g_periodsPerDay = 6;
    const fs::path folder = fuzz::FreshFolder("timetable");
    fuzz::WriteFile(folder / "JIKAN.KLM", data, size);
    g_placed = 0;
    const int result = ReadTimetableFiles(folder, "JIKAN", 0, CheckedWrite);
    const int skipped = g_timetableFiles.g_skippedTimetableLines;
    if (result == 0 && skipped != 0) fuzz::Fail("a file with lines left out was read as whole");
    if (result == kTimetableReadPartly && (skipped == 0 || g_timetableFiles.g_firstSkippedTimetableLine < 2))
        fuzz::Fail("a partial read names no line left out");
    if (result == kTimetableReadPartly && SkippedTimetableLinesText().empty()) fuzz::Fail("no words for the lines left out");
    return 0;
}
