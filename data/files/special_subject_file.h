#pragma once
// The special-subject file KLMSPEB0.DAT: each special subject is a head line (a "J" code, also the
// generated "JX" and the "JS" heads) followed by one "JCONT" row per member lesson.
//
// Line layouts by format type (heads and rows alike):
//   types 5 and above (and files without a header), 62 bytes: code 0-9, name 11-18, two blanks
//     19-20, count 22-24, row count 26-28, lesson code 30-39, block length 41-43, hours 45-47,
//     week-2 change 49-51, preference 53-55, abbreviation 57-61;
//   type 1 (read) / 4 (written), 52 bytes: code 0-4, name 6-13, two blanks 14-15, count 17-19,
//     row count 21-23, lesson code 25-29, block length 31-33, hours 35-37, week-2 change 39-41,
//     preference 43-45, abbreviation 47-51 (written only; a type-1 line carries the preference
//     only when byte 42 is a comma).
// Special-subject and lesson codes are a letter and four digits, blank-padded to 10 bytes; the
// 5-byte form is the same code without the blanks.
#include <filesystem>
#include <string>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/saturday_keep.h"
#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kSpecialSubjectFileBase[] = "KLMSPEB0";
inline constexpr char kSpecialSubjectCaption[] = "特別科目情報";
// Longest line the writer composes, without its line end.
inline constexpr int kSpecialSubjectLineMax = 62;

// Fills a head from a line (read in a window of at least 62 bytes) by the format type's layout.
// The week-2 change is kept only in TT_MODE_VARIABLE, within -99 to 99 (type 1: only when it lies
// between 0 and the hours); a preference outside 1 to 30 reads as 0.
void ParseSpecialSubjectLine(SpecialSubjectRec& record, const char* line, int formatType);
// Fills a JCONT row: the member lesson's code (from byte 30, or from byte 25 in the 5-byte form,
// recognised by a comma at byte 5) and its row in g_lessons (INDEX_UNKNOWN when absent);
// everything else blank or 0.
void ParseSpecialSubjectContLine(SpecialSubjectRec& record, const char* line);
// Composes the record's line for g_fileFormatType into the buffer (at least
// kSpecialSubjectLineMax + 1 bytes), terminated, without line end; returns its length.
int FormatSpecialSubjectLine(const SpecialSubjectRec& record, char* line);

// Reads the file into g_specialSubjects. A head takes the JCONT rows after it up to its row count;
// a head line, the end of the file or the end of the table ends them early, and the head's row
// count becomes the number of rows read. 0 loaded; 1 file missing or empty; 2 not a data file;
// -1 the capacity stopped the load (the records read so far stay) or no memory. The modified flag
// is set after a complete type-1 load (its codes were widened), else cleared.
[[nodiscard]] int LoadSpecialSubjects(const fs::path& folder, const std::string& baseName);
// Reads the file as LoadSpecialSubjects does into rows of the caller's own, leaving the tables in
// memory as they are: the same lines are taken, the special-subject table's capacity stops the read
// at the same line, and the result is the same. JCONT rows name no lesson row of the tables in
// memory (lessonIndex 0).
[[nodiscard]] int ReadSpecialSubjectRows(const fs::path& folder, const std::string& baseName,
                                         std::vector<SpecialSubjectRec>& rows);
// Writes every record whose code begins with "J", in table order. 0 written; 1 not written
// (writing refused or no temporary file); 2 write error.
[[nodiscard]] int SaveSpecialSubjects(const fs::path& folder, const std::string& baseName);

// Rewrites the special-subject file of a period's folder so that it holds no preference the
// period's week cannot honour: the limit is 8 (no Saturday preferences) when the timetable mode is
// not weekly and there are no alternate Saturdays, else 10. 0 done; 1 no file, or writing refused
// or no temporary file; 2 write error; 3 empty or not a data file. What the week without Saturday
// cleared waits in KLMSPEB0.SAT and comes back with Saturday to the special subjects of those codes
// that still have no preference, as the lessons' do (SaturdayKeep); change, when given, says how
// many were cleared and restored once the file is written.
int RewritePeriodSpecialSubjectFile(const fs::path& folder, const std::string& baseName, int timetableMode,
                                    int alternateSaturday, SaturdayPreferenceChange* change = nullptr);
// The same for the special-subject file in a period's folder, after its timetable mode or
// Saturday arrangement changed.
int ClearPeriodSpecialSubjectAttributes(const fs::path& periodFolder, const PeriodRec& period,
                                        SaturdayPreferenceChange* change = nullptr);
// Copies the lines after the header: lines of one byte or less are dropped, heads are read again
// (with the period's timetable mode), their preference cleared when it (less 20 when absolute)
// exceeds the limit, and written in the current layout; every other line is copied unchanged.
// saturdays, when given, takes each head's preference first (SaturdayKeep). 0 copied; 2 write error.
int CopySpecialSubjectLinesWithLimit(CFileLineReader& reader, TextFileWriter& output, int limit, int formatType,
                                     int timetableMode, SaturdayKeep* saturdays = nullptr);
