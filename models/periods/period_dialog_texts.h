#pragma once
// What the period list and the period dialogs show and check, without a window: the row text of
// the list, the month-and-day text of a date, the choice of week shape behind the six radio buttons,
// the days spin and the check of a period's dates. Texts are UTF-8 (they go to the window as they
// are).
#include <string>

#include "data/records.h"
#include "models/periods/period_edits.h"

// The radio buttons of 時間割作成モード, in the order of their index.
enum WeekShapeChoice {
    kChoiceWeekly = 0,         // 週時間割: mode 0, the days from the edit
    kChoiceCycle11 = 1,        // 隔週５日制 11サイクル: mode 1
    kChoiceFixed = 2,          // 隔週５日制 固定: mode 2
    kChoiceVariable65 = 3,     // 隔週５日制 変動: mode 3
    kChoiceCycle10 = 4,        // 完全学校週５日制 10サイクル: mode 1
    kChoiceVariable55 = 5,     // 完全学校週５日制 変動: mode 3
    kWeekShapeChoiceCount = 6,
};

// The radio a stored week shape opens with. The weekly mode opens with 週時間割 whatever its
// alternate-Saturday flag (a folder may store it with 0).
int WeekShapeChoiceOf(int alternateSaturday, int mode);
// The week shape a dialog gives back when the user confirms it: the stored shape itself when the
// radio is the one it opened with (and, on 週時間割, the days too), so that confirming unchanged
// changes nothing; else the shape of the radio (WeekShapeOfChoice).
PeriodWeekShape ChosenWeekShape(const PeriodWeekShape& stored, int choice, int daysPerWeek);
// The week shape a radio stands for; the days (kept within 1-7) count in the weekly choice only
// but travel with every choice. An index outside the radios stands for mode 1, 5 + 5.
PeriodWeekShape WeekShapeOfChoice(int choice, int daysPerWeek);
// The days after one step of the spin: up for a delta of 0 or less, else down, within 1-7.
int StepDaysPerWeek(int days, int delta);
// The days as stored, kept within 1-7.
int ClampDaysPerWeek(int days);

// "  月  日" filled with the month and day of an MMDD, a leading zero shown as a blank (" 4月 1日");
// the empty template for anything but four digits.
std::string PeriodMonthDayText(const char* mmdd);
// The list's row of the node at position: " 通 年" for the whole year, else the start and end
// joined by "～" (" 4月 1日～ 7月31日").
std::string PeriodListRowText(const PeriodRec& node, int position);

// Why the dates of a period are refused: "開始日付がありません。", "終了日付がありません。",
// "実施期間が正しくありません。" (the end before the start, or a date that no month has); empty when
// they are a period (one day is one). start and end are MMDD, blanks in place of unset digits.
std::string PeriodDatesRefusal(const std::string& start, const std::string& end);
// An MMDD with the blanks of its tens places turned into "0" (" 401" -> "0401").
std::string ZeroFilledMmdd(std::string mmdd);
