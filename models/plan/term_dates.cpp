/*
 * Keeps the six term dates as MMDD text that the dialog edits in a copy. ReloadTermDates fills the
 * shared term block from the file and hands out the copy, PickTermDate changes one field under the
 * rules of ValidateTermDates, and RegisterTermDates writes the file first and the block only after
 * that succeeded.
 */
#include "models/plan/term_dates.h"

#include <cstdio>
#include <cstring>

#include "data/files/plan_base_files.h"
#include "data/host/message_service.h"
#include "data/periods/school_year.h"
#include "data/tables.h"
#include "models/plan/plan_file_writer.h"

namespace {

// Gives 0 to 99, or -1 when either character is no digit; ValidateTermDates relies on the -1 to
// refuse a damaged month.
int TwoDigits(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Day of the school year of a checked date, by the school year's own calendar.
int DayOfTermDate(const char* mmdd, int schoolYear) {
    const int month = TwoDigits(mmdd);
    int day = TwoDigits(mmdd + 2);
    const int index = SchoolYearMonthIndex(month);
    // Index 0 is April. For 0110 the index is 9, so the 275 days of April to December are added to
    // 10: day 285.
    for (int i = 0; i < index; ++i) day += DaysInSchoolYearMonth(i <= 8 ? i + 4 : i - 8, schoolYear);
    return day;
}

char* TermBlock() { return g_store.g_termDates.data() + kTermDatesOffset; }

}  // namespace

TermDates CurrentTermDates() {
    TermDates dates;
    std::memcpy(dates.text.data(), TermBlock(), dates.text.size());
    return dates;
}

TermDates ReloadTermDates(const fs::path& folder) {
    // A missing or damaged file leaves the defaults in the block, as at start.
    (void)ReadTermDatesFile(folder);
    return CurrentTermDates();
}

int ValidateTermDates(const TermDates& dates, int schoolYear) {
    int days[TERM_FIELD_COUNT];
    for (int f = 0; f < TERM_FIELD_COUNT; ++f) {
        const char* p = dates.Field(f);
        const int month = TwoDigits(p), day = TwoDigits(p + 2);
        if (month < 1 || month > 12 || !IsValidSchoolYearDate(month, day, schoolYear)) return 0;
        days[f] = DayOfTermDate(p, schoolYear);
    }
    // A term may end on the day it starts, but the next one must start at least a day later. Day
    // numbers are compared because as text January's 0108 would come before December's 1224.
    const bool ordered = days[TERM1_END] >= days[TERM1_START] && days[TERM2_END] >= days[TERM2_START] &&
                         days[TERM3_END] >= days[TERM3_START] && days[TERM1_END] < days[TERM2_START] &&
                         days[TERM2_END] < days[TERM3_START];
    return ordered ? 1 : 0;
}

int PickTermDate(TermDates& dates, TermField field, int month, int day, int schoolYear) {
    char kept[4];
    char* p = dates.text.data() + 4 * field;
    std::memcpy(kept, p, 4);
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", month % 100, day % 100);
    std::memcpy(p, text, 4);
    // All six dates are checked together, so the order of picks matters: to move the end of term 1
    // past the present start of term 2, the start of term 2 has to move first.
    if (ValidateTermDates(dates, schoolYear)) return 1;
    std::memcpy(p, kept, 4);
    ShowMessage("日付の入力にエラーがあります。", kTermCaption, MB_OK | MB_ICONINFORMATION);
    return 0;
}

int RegisterTermDates(const fs::path& folder, const TermDates& dates) {
    const PlanFileWrite written =
        WritePlanFile(folder, kTermDatesFileName, std::string_view(dates.text.data(), dates.text.size()),
                      kTermSettingsCaption);
    if (written == PlanFileWrite::kRefused) return 0;
    if (written == PlanFileWrite::kFailed) {
        const fs::path path = folder / kTermDatesFileName;
        ShowMessage("学期ファイル（" + path.string() + "）が\n 作成できませんでした。", kTermCaption,
                    MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    std::memcpy(TermBlock(), dates.text.data(), dates.text.size());
    return 1;
}

std::string TermFieldText(const char* mmdd) {
    // "  月  日  " in Shift-JIS: two blanks, 月, two blanks, 日, two blanks.
    std::string text = "  \x8c\x8e  \x93\xfa  ";
    char number[8];
    // 0415 gives " 4" and "15"; a pair that is not two digits shows as 0. Each replacement is two
    // bytes for two, so the day stays at offset 4.
    std::snprintf(number, sizeof number, "%2d", TwoDigits(mmdd) < 0 ? 0 : TwoDigits(mmdd));
    text.replace(0, 2, number, 2);
    std::snprintf(number, sizeof number, "%2d", TwoDigits(mmdd + 2) < 0 ? 0 : TwoDigits(mmdd + 2));
    text.replace(4, 2, number, 2);
    return text;
}
