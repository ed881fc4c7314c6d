#pragma once
// The three terms (学期) of the school year: six MMDD dates (start and end of terms 1, 2 and 3) in
// the term block g_store.g_termDates, read at start from gakibo.dat (data/files/plan_base_files.h)
// and written back by the term settings dialog.
//
// The dialog works on a copy (TermDates): a date picked in the calendar is checked at once and put
// back when the terms would not fit together; the block and the file change only on 登録, so that
// 取消 leaves every other screen with the dates it had.
#include <array>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

inline constexpr char kTermCaption[] = "学期入力";
// The dialog's and its menu's name: the caption of the box of a save another program's change stopped.
inline constexpr char kTermSettingsCaption[] = "学期設定";

// Fields of the copy, in the order of the file.
enum TermField { TERM1_START = 0, TERM1_END, TERM2_START, TERM2_END, TERM3_START, TERM3_END, TERM_FIELD_COUNT };

struct TermDates {
    std::array<char, 24> text{};  // six MMDD texts back to back, no terminator
    const char* Field(int field) const { return text.data() + 4 * field; }
};

// The dates of the term block.
TermDates CurrentTermDates();
// Every opening of the dialog reads the file again: gakibo.dat of folder into the term block (the
// defaults when it is missing or damaged); the dates read.
TermDates ReloadTermDates(const fs::path& folder);

// 1 when every month lies in 1-12, every day in its month (February 29 only when the January to
// March part of the school year falls in a leap year), each term ends on or after its start, and
// term 2 starts after term 1 ends and term 3 after term 2 ends; else 0.
int ValidateTermDates(const TermDates& dates, int schoolYear);
// Puts month and day into one field of the copy and checks the whole: 1 taken; 0 refused with
// "日付の入力にエラーがあります。" (caption 学期入力), the field keeping its former date.
int PickTermDate(TermDates& dates, TermField field, int month, int day, int schoolYear);
// Writes gakibo.dat in folder: exactly 24 bytes, the six dates, no line end. On success the term
// block takes the dates and 1 is returned; on failure "学期ファイル（PATH）が\n 作成できませんでした。"
// (caption 学期入力) and 0, the block and the file as they were.
int RegisterTermDates(const fs::path& folder, const TermDates& dates);

// A date as its field shows it: "  月  日  " with the month ("%2d") in the first two characters and
// the day in characters 5-6 (Shift-JIS).
std::string TermFieldText(const char* mmdd);
