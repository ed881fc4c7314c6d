/*
 * Turns period settings into the choices and texts a dialog shows, and checks what was entered. A
 * stored mode and alternate-Saturday flag map to one choice and back through a table, with day
 * counts clamped on the way. Dates are four-character MMDD strings, zero-filled before they are
 * checked.
 */
#include "models/periods/period_dialog_texts.h"

#include <algorithm>
#include <cstdio>

#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/state.h"

int WeekShapeChoiceOf(int alternateSaturday, int mode) {
    if (mode == TT_MODE_WEEKLY) return kChoiceWeekly;
    if (alternateSaturday != 0) {
        if (mode == 1) return kChoiceCycle11;
        if (mode == 2) return kChoiceFixed;
        return kChoiceVariable65;
    }
    return mode == 1 ? kChoiceCycle10 : kChoiceVariable55;
}

PeriodWeekShape WeekShapeOfChoice(int choice, int daysPerWeek) {
    static constexpr int kModes[kWeekShapeChoiceCount] = {0, 1, 2, 3, 1, 3};
    static constexpr int kSaturdays[kWeekShapeChoiceCount] = {1, 1, 1, 1, 0, 0};
    PeriodWeekShape shape;
    shape.daysPerWeek = ClampDaysPerWeek(daysPerWeek);
    if (choice < 0 || choice >= kWeekShapeChoiceCount) {
        shape.mode = 1;
        shape.alternateSaturday = 0;
        return shape;
    }
    shape.mode = kModes[choice];
    shape.alternateSaturday = kSaturdays[choice];
    return shape;
}

// Keeps the stored shape while its choice is unchanged, because the way back loses detail: mode 2
// without alternate Saturdays reads as kChoiceVariable55, and the table has no such pair.
PeriodWeekShape ChosenWeekShape(const PeriodWeekShape& stored, int choice, int daysPerWeek) {
    const bool sameChoice = choice == WeekShapeChoiceOf(stored.alternateSaturday, stored.mode);
    // The day count matters for the weekly choice only; otherwise a differing count is ignored and
    // the stored one kept.
    const bool sameDays = choice != kChoiceWeekly || ClampDaysPerWeek(daysPerWeek) == ClampDaysPerWeek(stored.daysPerWeek);
    if (sameChoice && sameDays) {
        PeriodWeekShape kept = stored;
        kept.daysPerWeek = ClampDaysPerWeek(stored.daysPerWeek);
        return kept;
    }
    return WeekShapeOfChoice(choice, daysPerWeek);
}

// g_maxDaysPerCycle must be at least 1, since std::clamp needs ordered bounds.
int ClampDaysPerWeek(int days) { return std::clamp(days, 1, g_maxDaysPerCycle); }

// The sign is inverted: delta -1 takes 5 days to 6, if the maximum allows.
int StepDaysPerWeek(int days, int delta) { return ClampDaysPerWeek(delta <= 0 ? days + 1 : days - 1); }

std::string PeriodMonthDayText(const char* mmdd) {
    int month = 0, day = 0;
    if (!ParseMmdd(mmdd, month, day)) return "  月  日";
    char text[32];
    std::snprintf(text, sizeof text, "%2d月%2d日", month, day);
    return text;
}

std::string PeriodListRowText(const PeriodRec& node, int position) {
    if (position == 0) return " 通 年";
    return PeriodMonthDayText(node.start) + "～" + PeriodMonthDayText(node.end);
}

// Fills only the tens places, so " 4 5" becomes "0405" and an empty string "0 0 ".
std::string ZeroFilledMmdd(std::string mmdd) {
    mmdd.resize(4, ' ');
    if (mmdd[0] == ' ') mmdd[0] = '0';
    if (mmdd[2] == ' ') mmdd[2] = '0';
    return mmdd;
}

namespace {
bool Unset(const std::string& mmdd) {
    return std::all_of(mmdd.begin(), mmdd.end(), [](char c) { return c == '0' || c == ' '; });
}
}  // namespace

std::string PeriodDatesRefusal(const std::string& start, const std::string& end) {
    const std::string s = ZeroFilledMmdd(start), e = ZeroFilledMmdd(end);
    if (Unset(s)) return "開始日付がありません。";
    if (Unset(e)) return "終了日付がありません。";
    int month = 0, day = 0;
    if (!ParseMmdd(s.c_str(), month, day) || !ParseMmdd(e.c_str(), month, day)) return "実施期間が正しくありません。";
    // Compared by school-year day, not as text; equal dates pass as a one-day period.
    if (SchoolYearDayNumber(e.c_str()) < SchoolYearDayNumber(s.c_str())) return "実施期間が正しくありません。";
    return {};
}
