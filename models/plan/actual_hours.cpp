/*
 * Keeps the hours actually taught, one record per teacher, subject, class, unit and week, in a
 * global list that is loaded from and saved to a plan file. A placeholder record, the sentinel, is
 * held at index 0; saving, reloading and setting put it there first, and setting then searches
 * from index 1. New records are inserted next to their relatives, so the list stays grouped
 * without being sorted. Records whose hours have dropped to 0 remain in memory until the next save
 * removes them.
 */
#include "models/plan/actual_hours.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data/files/file_util.h"
#include "data/files/plan_base_files.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/sjis_text.h"
#include "models/plan/plan_file_writer.h"
#include "models/plan/plan_tables.h"

namespace {

auto& Records() { return g_periods.g_actualHoursList; }

bool SameTriple(const ActualHoursRec& r, const char* teacherCode, const char* subjectCode, const char* className) {
    return std::memcmp(r.teacherCode, teacherCode, CODE_LEN) == 0 && std::memcmp(r.subjectCode, subjectCode, CODE_LEN) == 0 &&
           std::memcmp(r.className, className, CODE_LEN) == 0;
}

// Units are matched by their number, not by the bytes of the field.
int UnitValue(const char* unitNumber) { return ParseIntN(unitNumber, 4); }

}  // namespace

bool IsActualHoursSentinel(const ActualHoursRec& record) {
    const ActualHoursRec s = PlaceholderActualHours();
    // Only the three codes decide; unit, week and hours of the record are ignored.
    return SameTriple(record, s.teacherCode, s.subjectCode, s.className);
}

bool EnsureActualHoursSentinel() {
    auto& list = Records();
    try {
        const auto found = std::find_if(list.begin(), list.end(), IsActualHoursSentinel);
        // A missing sentinel is inserted in front. One found further back is rotated there, which
        // keeps the order of the others: a, b, S, c becomes S, a, b, c.
        if (found == list.end())
            list.insert(list.begin(), PlaceholderActualHours());
        else
            std::rotate(list.begin(), found, found + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

std::string ActualHoursLine(const ActualHoursRec& r) {
    std::string line;
    plan_tables::AppendField(line, r.teacherCode, CODE_LEN);
    plan_tables::AppendField(line, r.subjectCode, CODE_LEN);
    plan_tables::AppendField(line, r.className, CODE_LEN);
    plan_tables::AppendField(line, r.unitNumber, int(sizeof r.unitNumber));
    plan_tables::AppendNumber(line, r.weekNumber);
    plan_tables::AppendNumber(line, r.hours);
    return line;
}

bool SaveActualHoursFile(const fs::path& folder, const char* failureText) {
    auto& list = Records();
    PlanFileWrite written = PlanFileWrite::kFailed;
    if (EnsureActualHoursSentinel()) {
        // Starts after index 0, so the sentinel stays whatever its hours. The records are dropped
        // from the list in memory too, not just from the file.
        list.erase(std::remove_if(list.begin() + 1, list.end(), [](const ActualHoursRec& r) { return r.hours <= 0; }),
                   list.end());
        // The sentinel alone is no record: a school without lesson records gets no file by looking.
        if (list.size() == 1 && !FileExists(ResolveExistingPath(folder, kActualHoursFileName))) return true;
        try {
            std::string text;
            for (const ActualHoursRec& r : list) text += ActualHoursLine(r) + "\r\n";
            written = WritePlanFile(folder, kActualHoursFileName, text, kActualHoursCaption);
        } catch (const std::bad_alloc&) {
            written = PlanFileWrite::kFailed;
        }
    }
    // Also reached when the sentinel could not be placed, as the result starts out as failed. Only
    // a failure shows the message, but any result other than written returns false.
    if (written == PlanFileWrite::kFailed)
        ShowMessage(failureText, kActualHoursCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return written == PlanFileWrite::kWritten;
}

int ReloadActualHoursFile(const fs::path& folder) {
    int result = ReadActualHoursFile(folder);
    // Running out of memory for the sentinel is turned into the same negative result as a failed
    // read, so one message serves both.
    if (result >= 0 && !EnsureActualHoursSentinel()) result = -1;
    if (result < 0) ShowMessage("メモリ不足です", "実績入力情報", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    return result;
}

// Narrows the position in three steps, and where a step finds nothing, the position it stops at is
// the place to insert. After the sentinel with unit 5 in weeks 1 and 2 and unit 6 in week 1,
// setting unit 5 in week 3 inserts at index 3, before unit 6; a new unit 7 goes to index 4. Only
// one run is searched, so records of one triple and unit must stay adjacent.
bool SetActualHours(const char* teacherCode, const char* subjectCode, const char* className, const char* unitNumber,
                    int weekNumber, int hours) {
    if (!EnsureActualHoursSentinel()) return false;
    auto& list = Records();
    const int unit = UnitValue(unitNumber);
    std::size_t i = 1;
    // The run of the (teacher, subject, class), then the run of the unit within it, then the week.
    while (i < list.size() && !SameTriple(list[i], teacherCode, subjectCode, className)) ++i;
    auto inTriple = [&](std::size_t k) { return k < list.size() && SameTriple(list[k], teacherCode, subjectCode, className); };
    while (inTriple(i) && UnitValue(list[i].unitNumber) != unit) ++i;
    auto inUnit = [&](std::size_t k) { return inTriple(k) && UnitValue(list[k].unitNumber) == unit; };
    while (inUnit(i) && list[i].weekNumber != weekNumber) ++i;
    if (inUnit(i)) {
        // Hours of 0 are stored like others; the record is not removed here.
        list[i].hours = hours;
        return true;
    }
    ActualHoursRec r{};
    std::memcpy(r.teacherCode, teacherCode, CODE_LEN);
    std::memcpy(r.subjectCode, subjectCode, CODE_LEN);
    std::memcpy(r.className, className, CODE_LEN);
    std::memcpy(r.unitNumber, unitNumber, sizeof r.unitNumber);
    r.weekNumber = weekNumber;
    r.hours = hours;
    try {
        list.insert(list.begin() + std::ptrdiff_t(i), r);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Scans the whole list and skips the sentinel wherever it stands, so it needs no preparation. A
// missing record and one with 0 hours give the same answer.
int ActualHoursOf(const char* teacherCode, const char* subjectCode, const char* className, const char* unitNumber,
                  int weekNumber) {
    const int unit = UnitValue(unitNumber);
    for (const ActualHoursRec& r : Records())
        if (!IsActualHoursSentinel(r) && SameTriple(r, teacherCode, subjectCode, className) &&
            UnitValue(r.unitNumber) == unit && r.weekNumber == weekNumber)
            return r.hours;
    return 0;
}
