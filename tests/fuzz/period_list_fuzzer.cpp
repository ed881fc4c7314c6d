// Fuzz target of the period list klmkik00.dat. When the list was read, it is written, read again
// and written again: the written file must read without a problem as the same periods, and both
// writes must give the same bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/periods/periods.h"
#include "data/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// What the file keeps of each node: number, dates and timetable name.
std::string ListSnapshot(const std::vector<PeriodRec>& list) {
    std::string out;
    for (const PeriodRec& node : list) {
        out.append(node.number, 2);
        out.append(node.start, 4);
        out.append(node.end, 4);
        out.append(node.timetableFile, strnlen(node.timetableFile, sizeof node.timetableFile));
        out += '\n';
    }
    return out;
}

std::string WriteList(const std::vector<PeriodRec>& list, const fs::path& path) {
    g_periods.g_periodList = list;
    if (!WritePeriodListFile(path)) fuzz::Fail("the period list could not be written");
    return fuzz::ReadFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path input = fuzz::FreshFolder("input");
    const fs::path first = fuzz::FreshFolder("first");
    const fs::path second = fuzz::FreshFolder("second");
    fuzz::WriteFile(input / kPeriodListFileName, data, size);

    fuzz::ResetState();
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    if (ReadPeriodListFile(input / kPeriodListFileName, list, problems) != 0) return 0;
    if (list.empty() || int(list.size()) > kMaxPeriodNodes) fuzz::Fail("a read list has no whole year or too many nodes");
    const std::string firstBytes = WriteList(list, first / kPeriodListFileName);
    // The writer keeps the names as it wrote them.
    const std::string written = ListSnapshot(g_periods.g_periodList);

    std::vector<PeriodRec> again;
    const int reread = ReadPeriodListFile(first / kPeriodListFileName, again, problems);
    if (reread != 0) fuzz::Fail("a written period list does not read again (result " + std::to_string(reread) + ")");
    if (!problems.empty()) fuzz::Fail("a written period list reads with problems:\n" + PeriodListProblemText(problems));
    fuzz::RequireSame(written, ListSnapshot(again), "the written period list reads as other periods");
    fuzz::RequireSame(firstBytes, WriteList(again, second / kPeriodListFileName),
                      "the second write differs from the first");
    return 0;
}
