#pragma once
// The lesson file KLMLESB0.DAT: one head line per lesson (科目) with its subject name, subject
// area, teacher, room and numbers, followed by one "LCONT" row per further teacher and room. The
// head's row count counts the head and its LCONT rows together.
//
// Line of types 5 and above (82 bytes, heads and rows alike): lesson code 0-9, subject-name code
// 11-20, subject-area code 22-31, row count 33-35, teacher code 37-46, room code 48-57, then
// classes, block length, hours, preference, week-2 change and elective as 3-byte numbers at 59, 63,
// 67, 71, 75 and 79; commas between the fields. Type 1 (read) and 4 (written), 57 bytes: the same
// fields with 5-byte codes at 0, 6, 12, the row count at 18, codes at 22 and 28, numbers at 34 to 54.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/files/saturday_keep.h"
#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kLessonFileBase[] = "KLMLESB0";
inline constexpr char kLessonCaption[] = "科目情報";

class CFileLineReader;
class TextFileWriter;
class SaturdayKeep;

// Reads the lessons with their LCONT rows. 0 loaded, 1 file missing or empty, 2 not a data file,
// -1 the capacity stopped the load (the lessons read before stay whole; a lesson that did not fit
// is dropped with its rows) or no memory. The modified flag is set after a type-1 file.
//
// A lesson is kept only with rows that belong to it: a head's row count is set to the LCONT rows
// that actually follow it; a lesson whose file ends before the rows its count announces is
// dropped; LCONT rows that follow no kept head (before the first head, after a head that was
// skipped) are dropped. Lines cut short are not taken.
[[nodiscard]] int LoadLessons(const fs::path& folder, const std::string& baseName);
// Reads the file as LoadLessons does into rows of the caller's own, leaving the tables in memory as
// they are: the same lines are taken, the lesson table's capacity stops the read at the same line,
// and the result is the same. The rows name no teacher or room of the tables in memory (their
// indexes stay 0, as before linking).
[[nodiscard]] int ReadLessonRows(const fs::path& folder, const std::string& baseName, std::vector<LessonRec>& rows);
// Every record whose code begins "L" (heads and LCONT rows) in table order, in the layout that
// g_fileFormatType chooses. 0 written, 1 not written, 2 write error. Once written, the Saturday
// preferences a week without Saturday keeps (KLMLESB0.SAT) follow the lessons: those of lessons no
// longer saved, or that have a preference of their own now, go (PruneKeptSaturdays).
[[nodiscard]] int SaveLessons(const fs::path& folder, const std::string& baseName);

// Fill a head from its line (a window of at least 82 bytes): codes (widened in type 1), the teacher
// and room indexes looked up, the row count at least 1, a preference outside 1 to 30 read as 0,
// error bits cleared. 1 when the line had the old 5-byte layout, else 0.
int ParseLessonLine(LessonRec& record, const char* line, int formatType);
// Fill an LCONT row: the marker, a blank subject-name code, row count and preference 0, the other
// fields from the line. 1 for the old layout, else 0.
int ParseLessonContLine(LessonRec& record, const char* line, int formatType);
// Compose the line of a head or LCONT row in the layout that g_fileFormatType writes, without line
// end, into a buffer of at least kDataLineWidth bytes (terminated); the line's length.
int FormatLessonLine(const LessonRec& record, char* line);

// 1 when the line (as read, without line end) is a complete lesson head of a file of the format
// type: long enough for every field, "L" at 0 and not an LCONT row, the teacher and room codes in
// place. Else 0.
int IsLessonHeadLine(std::string_view line, int formatType);
// Copies the lines after the header from the reader into the output in the current layout: LCONT
// rows (unchanged when the layouts have the same code width), complete heads with a preference
// above the limit (20 taken off an absolute one) cleared; every other line is dropped. 0, or 2 on a
// write error. saturdays, when given, takes each head's preference first (SaturdayKeep): it keeps
// what a week without Saturday clears and gives it back with Saturday.
int CopyLessonLinesWithLimit(CFileLineReader& reader, TextFileWriter& output, int preferenceLimit, int formatType,
                             SaturdayKeep* saturdays = nullptr);
// Rewrites the lesson file of a folder for a period's week shape: without any Saturday (a cycle
// mode without alternate Saturdays) the preferences 9 土曜に１コマ and 10 土曜はだめ and their
// absolute forms are cleared. 0 rewritten; 1 no file, or writing refused or no temporary file; 2
// write error or no memory; 3 the file is empty or not a readable lesson file (it is left as it is).
//
// What the week without Saturday cleared is not lost: it waits in KLMLESB0.SAT (SaturdayKeep),
// whatever becomes of the .BAK, and follows the lessons saved meanwhile (SaveLessons). When
// Saturday comes back, every lesson of the file without a preference takes back the Saturday
// preference kept for its code; a preference the user gave it since stays. change, when given,
// says how many were cleared and restored once the file is written.
int RewritePeriodLessonFile(const fs::path& folder, const std::string& baseName, int timetableMode,
                            int alternateSaturday, SaturdayPreferenceChange* change = nullptr);
// The same for the lesson file in a period's folder, after its timetable mode or Saturday
// arrangement changed.
int ClearPeriodLessonAttributes(const fs::path& periodFolder, const PeriodRec& period,
                                SaturdayPreferenceChange* change = nullptr);
