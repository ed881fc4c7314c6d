// Fuzz target of the exam timetable files: the input is the .SKN (cells, beside a fixed .SKD of
// three slots) or the .SKD (slot names, without cells), as the target's fuzz::kChoice says (0 or 1).
// After any load the slots are at most 50, their dictionary entries are D0000, D0001 ... in order,
// and a teacher supervises at most one class per slot; what was loaded is written, read again and
// written again to the same bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/master/code_dict.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/exam/exam_files.h"
#include "models/exam/exam_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const char kFixedSlots[] =
    "* KELMOR/2-DATA-FILE-TYPE=G\r\n"
    "D0000     ,first     ,     \r\n"
    "D0001     ,second    ,     \r\n"
    "D0002     ,third     ,     \r\n";

void CheckTable() {
    const int slots = g_exam.g_examSlotCount;
    if (slots < 0 || slots > EXAM_MAX_SLOTS) fuzz::Fail("slot count out of range: " + std::to_string(slots));
    int next = 0;
    for (int i = 0; i < g_store.g_codeDictCount; ++i) {
        const CodeDictRec& e = g_store.g_codeDict[std::size_t(i)];
        if (e.code[0] != 'D') continue;
        if (std::string(e.code, 10) != ExamSlotCode(next)) fuzz::Fail("slot codes out of step: " + std::string(e.code, 10));
        ++next;
    }
    if (next != slots) fuzz::Fail("slot entries differ from the slot count");
    for (int s = 0; s < slots; ++s)
        for (int t = 0; t < g_store.g_teacherCount; ++t) {
            int classes = 0;
            for (int c = 0; c < g_store.g_classCount; ++c) classes += ExamSupervisorAt(c, s) == t + 1;
            if (classes > 1) fuzz::Fail("a teacher supervises two classes in one slot");
        }
}

std::string SaveBoth(const fs::path& folder) {
    if (SaveExamTimetable(folder, "exam") != 0) fuzz::Fail("the exam timetable could not be written");
    return fuzz::ReadFile(folder / "exam.SKD") + "|" + fuzz::ReadFile(folder / "exam.SKN");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path input = fuzz::FreshFolder("input");
    const fs::path first = fuzz::FreshFolder("first");
    const fs::path second = fuzz::FreshFolder("second");
    if (fuzz::kChoice == 0) {
        fuzz::WriteFile(input / "exam.SKD", std::string(kFixedSlots));
        fuzz::WriteFile(input / "exam.SKN", data, size);
    } else {
        fuzz::WriteFile(input / "exam.SKD", data, size);
    }
    fuzz::AllocateSmallTables(EDITION_JUNIOR_HIGH);
    fuzz::FillKnownCodes();
    SortCodeDict();
    EmptyExamTimetable();
    const int loaded = LoadExamTimetable(input, "exam");
    CheckTable();
    if (loaded != 0 && loaded != 1) return 0;
    const std::string firstBytes = SaveBoth(first);
    EmptyExamTimetable();
    if (LoadExamTimetable(first, "exam") != 0) fuzz::Fail("a written exam timetable does not read again");
    CheckTable();
    fuzz::RequireSame(firstBytes, SaveBoth(second), "the second write differs from the first");
    return 0;
}
