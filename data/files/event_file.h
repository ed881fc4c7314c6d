#pragma once
// The event file KLMEVTB0.DAT: the events (行事) of the school calendar. One layout for every
// format type, one line per event, variable in length:
//   0-19 name, "," 21-24 first month and day (2 bytes each, right-aligned), "," 26-29 last month
//   and day, "," 31-39 one byte per period 1 to 9 (its digit when concerned, else blank), 40 the
//   flag "0" or "1", then from 41 either "A" (the whole school) padded with blanks to byte 50, or
//   the target codes, 10 bytes each, separated by commas (code k at 41 + 11k): the classes at
//   positions 1 to 100 in table order, then the grades at positions 1 to 16; blanks to byte 50 when
//   there is no target.
// In memory the dates are day numbers of the school year, 1 April being day 1 (school_year.h).
#include <filesystem>
#include <string>
#include <string_view>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kEventFileBase[] = "KLMEVTB0";
inline constexpr char kEventCaption[] = "行事情報";
// Classes (by table position) and grades that an event can name.
inline constexpr int kEventClassTargets = EVENT_CLASS_TARGETS;
inline constexpr int kEventGradeTargets = 16;
inline constexpr int kEventTargetColumn = 41;
inline constexpr int kEventTargetStep = 11;
// The line of an event without targets, or for the whole school.
inline constexpr int kEventShortLine = 51;
// The longest line: every class and every grade named.
inline constexpr int kEventLineMax = kEventTargetColumn - 1 + kEventTargetStep * (kEventClassTargets + kEventGradeTargets);

// Fills a record from a line as read (without its line end). Target codes that name no class at
// positions 1 to 100 and no grade at positions 1 to 16 are dropped. 0; 1 when the record is filled
// but the line holds more than it (anything but blanks after the whole school's "A"); -1 when the
// line is damaged: longer than kEventLineMax, cut before the flag or inside a target code, a name that is
// not whole Shift-JIS, a comma out of place, a month or day outside the calendar (29 February is a
// date in every year: without a leap day it falls on the day of 1 March), a period byte other than
// a blank or a digit 1-9, or a flag other than "0" and "1". A target code that names no class or
// grade the masks can hold is passed over and counted in lostTargets when one is given.
int ParseEventLine(EventRec& record, std::string_view line, int* lostTargets = nullptr);
// Composes the record's line into a buffer of at least kEventLineMax + 1 bytes (terminated); its
// length, or -1 when a day number lies outside the school year.
int FormatEventLine(const EventRec& record, char* line);

// Reads the events into g_events; blank lines are passed over; clears g_eventsDirty. 0 loaded;
// 1 file missing or empty; 2 not a data file (no header, or no line readable); 3 damaged lines were
// left out, a line held more than its event (the event stays) or targets named unknown classes or
// grades (every readable event stays); -1 the capacity
// stopped the load (the events read before stay) or no memory.
[[nodiscard]] int LoadEvents(const fs::path& folder, const std::string& baseName);
// One line per event in table order. 0 written; 1 not written (writing refused or no temporary
// file); 2 write error, or an event whose day numbers lie outside the school year (the file stays
// as it was and g_eventsDirty stays set).
[[nodiscard]] int SaveEvents(const fs::path& folder, const std::string& baseName);
