#pragma once
// The lesson records (授業実績): hours a teacher taught one teaching unit of a subject to a class
// in one week, the whole year's records in g_periods.g_actualHoursList with the sentinel first, and
// their file jiseki.dat in the data folder itself (never a period folder).
//
// The records of one (teacher, subject, class) follow each other, and within them the records of
// one unit; SetActualHours keeps that order. A key that has no record has no hours. Records of 0
// hours or less stay in memory until the next save drops them.
#include <filesystem>
#include <string>

#include "data/records.h"

namespace fs = std::filesystem;

inline constexpr char kActualHoursCaption[] = "実績情報";
// Texts of a failed save, when the lesson-records screen closes and at 登録 of the breakdown dialog.
inline constexpr char kActualHoursCloseFailure[] = "実績情報ファイルは 作成できません。";
inline constexpr char kActualHoursRegisterFailure[] = "実績情報ファイルは 作成できませんでした。";
// Hours of a week as typed: two digits.
inline constexpr int kMaxWeekHours = 99;

bool IsActualHoursSentinel(const ActualHoursRec& record);
// Puts the sentinel first: a list that lacks it (an older or damaged file) gets a new one, a list
// that holds it further down gets it moved to the front. False when no memory was left.
bool EnsureActualHoursSentinel();

// The line of a record in jiseki.dat without its line end (46 bytes): each text field blank-padded
// to its width, week and hours in "%3d", each field followed by a comma.
std::string ActualHoursLine(const ActualHoursRec& record);

// Drops the records of 0 hours or less, then writes jiseki.dat in folder (one line per record, the
// sentinel first, CR LF) through a temporary file that replaces the old one when complete. True when
// written (or writing is switched off); false after failureText (caption 実績情報), the old file
// then as it was and the list as the drop left it.
[[nodiscard]] bool SaveActualHoursFile(const fs::path& folder, const char* failureText);
// Replaces the list by jiseki.dat of folder (the sentinel alone when it is missing). 0 read, 1
// missing; -1 after "メモリ不足です" (caption 実績入力情報), the records read so far kept.
[[nodiscard]] int ReloadActualHoursFile(const fs::path& folder);

// Sets the hours of a key, inserting a record when the key has none: after the last record of its
// unit, else after the last of its (teacher, subject, class), else at the end of the list. Codes and
// class name are 10 bytes, the unit number 4 bytes compared as a number. False when no memory was
// left (nothing changed).
[[nodiscard]] bool SetActualHours(const char* teacherCode, const char* subjectCode, const char* className,
                                  const char* unitNumber, int weekNumber, int hours);
// Hours recorded for a key; 0 when it has no record.
int ActualHoursOf(const char* teacherCode, const char* subjectCode, const char* className, const char* unitNumber,
                  int weekNumber);
