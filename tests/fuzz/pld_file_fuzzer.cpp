// Fuzz target of the print-layout tool's cell files (.PL1 to .PL9). The file is loaded for a kind
// of the three known classes: the load never runs past the cell table or the text area, every slot
// names a cell that is there, the file itself is left as it was, and what was loaded, written back
// and loaded again, is written again as the same bytes.
#include <cstdint>
#include <string>

#include "data/files/data_file.h"
#include "data/files/timetable_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/print/pld_file.h"
#include "models/print/print_tool.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
void CheckTables() {
    const auto& t = g_printTool;
    if (t.g_printToolCellCount < 0 || t.g_printToolCellCount > kPrintToolMaxCells) fuzz::Fail("cell count out of range");
    if (t.g_printToolTextUsed < 0 || t.g_printToolTextUsed > kPrintToolTextLimit) fuzz::Fail("text beyond its area");
    for (int link : g_store.g_printToolSlotCell)
        if (link > t.g_printToolCellCount) fuzz::Fail("a slot names a cell that is not there");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::AllocateSmallTables(EDITION_JUNIOR_HIGH);
    fuzz::FillKnownCodes();
    g_settings.g_fileFormatType = 16;
    const fs::path folder = fuzz::FreshFolder("pld");
    g_settings.g_dataFolder = g_settings.g_timetableFolder = folder;
    fuzz::WriteFile(folder / "SET.PLD", DataFileHeaderLine(16) + "\r\n\r\n");
    fuzz::WriteFile(folder / "SET.PL1", data, size);
    const std::string input(reinterpret_cast<const char*>(data), size);

    const int first = LoadPldFile(folder, "SET", 1);
    if (first < kPldLoaded || first > kPldLoadedPartly) fuzz::Fail("an unknown result");
    CheckTables();
    fuzz::RequireSame(fuzz::ReadFile(folder / "SET.PL1"), input, "the load changed its file");
    if (first == kPldLoadedPartly && LastPldLoadReport().skippedCells == 0 && !LastPldLoadReport().tableFull)
        fuzz::Fail("a partial load that names nothing left out");
    if (first == kPldLoadedPartly && PldLoadProblemText().empty()) fuzz::Fail("a partial load without words");
    if (first != kPldLoaded && first != kPldLoadedPartly) return 0;

    if (SavePldFile(folder, "AGAIN", 1) != kPldWritten) fuzz::Fail("loaded cells were not written");
    const std::string written = fuzz::ReadFile(folder / "AGAIN.PL1");
    fuzz::WriteFile(folder / "AGAIN.PLD", DataFileHeaderLine(16) + "\r\n\r\n");
    if (LoadPldFile(folder, "AGAIN", 1) != kPldLoaded) fuzz::Fail("a written cell file does not load whole");
    CheckTables();
    if (SavePldFile(folder, "THIRD", 1) != kPldWritten) fuzz::Fail("reloaded cells were not written");
    fuzz::RequireSame(fuzz::ReadFile(folder / "THIRD.PL1"), written, "a written cell file reads back as other cells");
    return 0;
}
