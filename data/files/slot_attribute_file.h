#pragma once
// The slot-attribute files KLMATRB0.DAT (the week, or week 1 of a two-week cycle) and KLMATRB2.DAT
// (week 2): for the school and every grade, duty, meeting, teacher, class and room, one letter per
// day and period that says whether the slot is forbidden (X; for a meeting: held), undesirable (A)
// or reserved for a special-slot family (H, D, C, G, S, T, F). Loading writes the slot codes into
// the state grids of the timetable store; saving writes them back as letters.
#include <map>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/timetable/grids.h"

struct PeriodRec;

inline constexpr char kSlotAttributeBaseName[] = "KLMATRB0";

// The file of a part: the base name with its last character "0" (week 0) or "2" (week 1).
std::string SlotAttributePartName(const std::string& baseName, int week);
// The days a part holds and the grid day before its first: the weekly mode has one part of
// g_cycleDays days; the other modes hold g_week1Days days in part 0 and 5 in part 1 after them.
void SlotAttributePartDays(int week, int& dayOffset, int& days);

// The cell value of a letter in a row of a family, and the letter written for a value ("." when
// none matches).
int SlotAttributeValue(GridFamily family, char letter);
char SlotAttributeLetter(GridFamily family, int value);

// 0 loaded; 1 a part missing (the slot attributes are then marked modified) or empty; 2 not a data
// file. The state grids are cleared first; the parts read before a failing part stay.
[[nodiscard]] int LoadSlotAttributes(const fs::path& folder, const std::string& baseName);
// Writes each part of the current week shape (only week 2 with week2Only). 0 written; 1 writing
// refused or a file not creatable; 2 write error. The modified flag is cleared only when every
// part was committed. A .BAK that holds the days a change of the week cut stays as it is
// (ReshapeSlotAttributeFile).
[[nodiscard]] int SaveSlotAttributes(const fs::path& folder, const std::string& baseName, int week2Only);
// The blocks of one part after its header; 0, or 2 on a write error.
int FormatSlotAttributeFile(TextFileWriter& out, int week);
// The day lines of one entity row of a family for a part; 0, or 2 on a write error.
int FormatSlotAttributeRows(GridFamily family, int row, TextFileWriter& out, int week);

// Rewrites a period's two files for the period's week shape. periodFolder is the period's folder.
int ReshapePeriodSlotAttributes(const fs::path& periodFolder, const PeriodRec& period);
// Week 1 of the shape rewritten; week 2 rewritten, or in the weekly mode taken out of use as its
// backup (RetireSlotAttributeFile). 1 when writing is refused; 2 when either file could not be
// written; else the result of the week-2 file.
int ReshapeSlotAttributeFiles(const fs::path& folder, int timetableMode, int alternateSaturday, int weeklyDays);
// One file cut or filled to days day lines per entity: 0 rewritten; 1 missing or not creatable;
// 2 write error; 3 empty or not a data file. The old file becomes its .BAK, unless the .BAK holds
// more days per entity than the file and the rewrite cuts none of the file's days: that .BAK keeps
// the days an earlier change of the week cut (the Saturday of a 6 + 5 year made 5 + 5), on disk from
// one run to the next. It stays as it is, and the days given back to an entity come from its block
// in it (free where it has none); the new file then replaces the old one in one rename. An ordinary
// save of the slot attributes (SaveSlotAttributes) keeps such a .BAK the same way.
int ReshapeSlotAttributeFile(const fs::path& folder, const std::string& baseName, int days);
// Takes the file baseName.DAT of folder out of use (a week the shape no longer has): it becomes its
// .BAK in one rename, so that what it held stays on disk. 0 done (nothing there included); 2 it
// could not be (the file then as it was).
int RetireSlotAttributeFile(const fs::path& folder, const std::string& baseName);
// 1 an entity line, 2 a day line, 0 any other line (dropped by the reshape).
int ClassifySlotAttributeLine(const std::string& line);
// A day line cut (or filled with ".") to a blank and g_periodsPerDay letters.
std::string CutSlotAttributeLine(const std::string& line);
// Copies the lines after the header: entity lines in the written code width, each with exactly
// days day lines; a day the entity lacks is taken from its lines in cutDays (by 10-byte code) where
// they reach that far, else free. False on a write error.
bool CopySlotAttributeLines(CFileLineReader& reader, TextFileWriter& out, int days, int fromType,
                            const std::map<std::string, std::vector<std::string>>& cutDays = {});
