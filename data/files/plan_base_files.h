#pragma once
// The plan-and-actual files that the data store reads at start from the data folder: the term
// dates (gakibo.dat), the teaching units (tangen.dat) and the lesson records (jiseki.dat), read
// with the period list by the start-up's LoadPeriodAndPlanData. The plan-and-actual screens write
// them; here they are only read.
#include <filesystem>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kTermDatesFileName[] = "gakibo.dat";
inline constexpr char kTeachingUnitFileName[] = "tangen.dat";
inline constexpr char kActualHoursFileName[] = "jiseki.dat";

// The six MMDD term dates (start and end of terms 1, 2 and 3) lie in the second half of the
// 48-byte term block g_store.g_termDates.
inline constexpr int kTermDatesOffset = 24;
inline constexpr int kTermDatesBytes = 24;
// April 1 to July 31, September 1 to December 31, January 1 to March 31.
inline constexpr char kDefaultTermDates[] = "040107310901123101010331";

// The first list node that the plan-and-actual screens keep in front of every real one.
TeachingUnitRec PlaceholderTeachingUnit();
ActualHoursRec PlaceholderActualHours();

// Reads the six term dates into the term block. A missing file, one shorter than 24 bytes or one
// whose dates are not four-digit MMDD of real dates (or a folder in its place, or a file that cannot
// be read) gives the defaults. 0 read, 1 missing,
// 2 damaged.
[[nodiscard]] int ReadTermDatesFile(const fs::path& folder);
// Reads tangen.dat by column into g_periods.g_teachingUnits (replacing the list); empty lines are
// passed over. A missing file or one without a unit gives the placeholder alone. 0 read, 1 missing
// or empty, -1 no memory (the units read so far stay).
[[nodiscard]] int ReadTeachingUnitFile(const fs::path& folder);
// The same for jiseki.dat into g_periods.g_actualHoursList, the sentinel first: one is put in front
// when the file lacks it, and one found further down is moved there.
[[nodiscard]] int ReadActualHoursFile(const fs::path& folder);
// Older files name a special subject by its short name in place of its code: a code that is not
// "L" or "J" followed by a digit becomes the code of the first special subject whose 8-byte short
// name equals its first 8 bytes. True when the code was replaced.
bool ConvertSpecialSubjectName(char (&subjectCode)[10]);
// Applies ConvertSpecialSubjectName to every teaching unit and lesson record.
void ConvertPlanSubjectCodes();

// Start-up: term dates, the period list (created when missing) with each period's week shape, the
// teaching units and lesson records, from the data folder. Lines of the period list that were not
// taken as they stood are kept in g_periodListProblems and shown in one message box (caption
// "実施期間情報"); the file itself is left as it is. 1 done, 0 after a memory failure (with its
// message).
[[nodiscard]] int LoadPeriodAndPlanData();
// The plan-and-actual files of the data folder read again as the folder holds them now (gakibo.dat,
// tangen.dat, jiseki.dat), as the start reads them, special subjects named by their codes: what this
// window had not saved of them is given up. 1 read (a missing file gives the defaults or an empty
// list); 0 when a list found no memory (what was read of it kept).
[[nodiscard]] int ReadPlanFilesAgain(const fs::path& folder);
