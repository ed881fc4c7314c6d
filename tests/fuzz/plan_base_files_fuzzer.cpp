// Fuzz target of the plan-and-actual files read at start, chosen by the target
// (fuzz::kChoice: 0 gakibo.dat, 1 tangen.dat, 2 jiseki.dat). These files are only read
// here: the target checks what the readers promise of what they leave behind.
#include <cstdint>
#include <cstring>
#include <string>

#include "data/files/plan_base_files.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const int kPlanFile = fuzz::kChoice;

void CheckTermDates(int result) {
    const char* dates = g_store.g_termDates.data() + kTermDatesOffset;
    if (result != 0 && std::memcmp(dates, kDefaultTermDates, kTermDatesBytes) != 0)
        fuzz::Fail("an unread term-date file did not leave the defaults");
    for (int i = 0; i < kTermDatesBytes; i += 4) {
        int month = 0, day = 0;
        if (!ParseMmdd(dates + i, month, day)) fuzz::Fail("a term date is not a date");
    }
}

template <typename List>
void CheckList(int result, const List& list) {
    if (result != 0 && result != 1) fuzz::Fail("unexpected result " + std::to_string(result));
    // The screens keep a placeholder in front of every real node; a list is never empty.
    if (list.empty()) fuzz::Fail("the list was left empty");
    if (result == 1 && list.size() != 1) fuzz::Fail("an unread file left more than the placeholder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kNames[] = {kTermDatesFileName, kTeachingUnitFileName, kActualHoursFileName};
    if (kPlanFile < 0 || kPlanFile > 2) fuzz::Fail("no plan file " + std::to_string(kPlanFile));
    const fs::path folder = fuzz::FreshFolder("input");
    fuzz::WriteFile(folder / kNames[kPlanFile], data, size);
    fuzz::AllocateSmallTables(EDITION_SENIOR_HIGH);

    switch (kPlanFile) {
    case 0: CheckTermDates(ReadTermDatesFile(folder)); break;
    case 1: CheckList(ReadTeachingUnitFile(folder), g_periods.g_teachingUnits); break;
    case 2: CheckList(ReadActualHoursFile(folder), g_periods.g_actualHoursList); break;
    }
    ConvertPlanSubjectCodes();
    return 0;
}
