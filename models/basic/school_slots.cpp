/*
 * Reads and edits the school-wide slot grid and the Saturday links in the global settings, and
 * builds the counts and texts shown with them. A link is one number, day x 10 + period, so 83
 * means day 8, period 3; the grid shows its target as -90. The links are the master and the -90
 * cells a copy: the link functions change g_saturdayLinks alone, and RefreshSaturdayLinkTargets
 * has to run afterwards to bring the grid into line. Both link step functions test candidates with
 * LinkCellFree and end in FinishLinkStep, which stores the result.
 */
#include "models/basic/school_slots.h"

#include <algorithm>

#include "data/host/message_service.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/basic/cell_text.h"
#include "models/basic/user_edit.h"

namespace {
constexpr int kNoLink = 0;
// Past day 11: a day step that reaches this has gone round every day.
constexpr int kPastLastDay = (kLastCycleDay + 1) * 10;

bool FixedMode() { return g_settings.g_timetableMode == TT_MODE_FIXED; }
int Periods() { return g_settings.g_periodsPerDay; }
int DayOf(int link) { return link / 10; }
int PeriodOf(int link) { return link % 10; }

// The index is not checked here: callers first pass ValidLinkPeriod or loop over the same range, 1
// to the smaller of the periods per day and g_maxPeriodsPerDay.
int& LinkOf(int period) { return g_settings.g_saturdayLinks[std::size_t(period)]; }
bool ValidLinkPeriod(int period) { return period >= 1 && period <= std::min(Periods(), g_maxPeriodsPerDay); }

bool InGrid(int day, int period) {
    return day >= 1 && day <= g_settings.g_cycleDays && period >= 1 && period <= Periods();
}

// Asks the links themselves, not the -90 cells, which may be out of date. exceptPeriod leaves one
// link out, so that a link being stepped does not block itself; the default 0 leaves none out,
// since periods start at 1.
bool IsLinkTarget(int day, int period, int exceptPeriod = 0) {
    for (int p = 1; p <= std::min(Periods(), g_maxPeriodsPerDay); ++p)
        if (p != exceptPeriod && LinkOf(p) == day * 10 + period && LinkOf(p) != kNoLink) return true;
    return false;
}

// A link may point at the cell: not Saturday, no other link's target, and free (or a link target).
bool LinkCellFree(int period, int link) {
    const int day = DayOf(link);
    if (day == kSaturday || IsLinkTarget(day, PeriodOf(link), period)) return false;
    // The step functions run up to day 11 whatever the length of the cycle, so days past the
    // current cycle are turned away here, before the grid is read.
    if (!InGrid(day, PeriodOf(link))) return false;
    const int value = GetSchoolSlotState(day, PeriodOf(link));
    // A -90 cell is accepted because the check above has ruled out the other links: the mark is
    // this link's own or a leftover.
    return value == kSchoolSlotFree || value == kSchoolSlotLinkTarget;
}

void MarkLinksChanged() {
    g_settings.g_basicSettingsDirty = 1;
    g_flags.g_dataChangeLevel = 3;
}

void MarkSlotsChanged() {
    g_store.g_slotAttributesDirty = 1;
    // Raised only from 0, so that a level of 3 set by MarkLinksChanged is not lowered to 1.
    if (g_flags.g_dataChangeLevel == 0) g_flags.g_dataChangeLevel = 1;
}

// Stores a stepped link, or says that none could be found.
bool FinishLinkStep(int period, int before, int link, bool found) {
    if (!found) {
        if (before == kNoLink) ShowMessage("設定できませんでした", "", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return false;
    }
    LinkOf(period) = link;
    MarkLinksChanged();
    return true;
}

std::string Count(int value) { return FormatCellNumber(" %3d", value); }
}  // namespace

std::vector<SchoolSummaryCell> SchoolSummary() {
    const auto& d = g_store;
    const auto& s = g_settings;
    // Counts the dictionary entries whose code begins with 'S'. Like the subject names, they are
    // shown as one less, with 0 as the floor so that an empty table does not read -1.
    int areas = 0;
    for (int i = 0; i < d.g_codeDictCount; ++i)
        if (d.g_codeDict[std::size_t(i)].code[0] == 'S') ++areas;
    return {
        {0, 0, " 科目名称数 ", Count(std::max(d.g_subjectNameCount - 1, 0))},
        {0, 1, " 教  科  数 ", Count(std::max(areas - 1, 0))},
        {0, 2, " 先  生  数 ", Count(d.g_teacherCount)},
        {0, 3, " クラス  数 ", Count(d.g_classCount)},
        {0, 4, " 普通科目数 ", Count(d.g_lessonCount)},
        {1, 0, " 教  室  数 ", Count(d.g_roomCount)},
        {1, 1, " 学  年  数 ", Count(d.g_gradeCount)},
        {1, 2, " 校  務  数 ", Count(d.g_dutyCount)},
        {1, 3, " 会  議  数 ", Count(d.g_meetingCount)},
        {1, 4, " 特別科目数 ", Count(d.g_specialSubjectCount)},
        {2, 0, " 科 目 条 件 数 ", Count(d.g_interSubjectRuleCount)},
        {2, 2, " 先生一日時限数 ", FormatCellNumber("%4d", s.g_teacherPeriodsPerDay)},
        {2, 3, " 先生連続時限数 ", FormatCellNumber("%4d", s.g_teacherConsecutiveLimit)},
        {2, 4, " 先生持ち時限数 ", FormatCellNumber("%4d", s.g_teacherPeriodsPerWeek)},
    };
}

std::string SchoolSlotMark(int value) {
    switch (value) {
    case kSchoolSlotClosed: return "\x81\x7e";       // ×
    case kSchoolSlotHomeroom: return "\x8a\x77";     // 学
    case kSchoolSlotMoral: return "\x93\xb9";        // 道
    case kSchoolSlotClub: return "CB";
    case kSchoolSlotAssembly: return "\x8f\x57";     // 集
    case kSchoolSlotIntegrated: return "\x91\x8d";   // 総
    case kSchoolSlotElective: return "\x91\x49";     // 選
    case kSchoolSlotDiscretionary: return "\x8d\xd9";  // 裁
    default: return {};
    }
}

// A cell that starts free never reaches -42 or -52 by clicks; their cases only lead a cell that
// already holds one of them into the ring at -62.
int NextSchoolSlotValue(int value) {
    switch (value) {
    case kSchoolSlotFree: return kSchoolSlotClosed;
    case kSchoolSlotClosed: return kSchoolSlotHomeroom;
    case kSchoolSlotHomeroom: return kSchoolSlotMoral;
    case kSchoolSlotMoral: return kSchoolSlotIntegrated;
    case kSchoolSlotClub: return kSchoolSlotAssembly;
    case kSchoolSlotAssembly: return kSchoolSlotIntegrated;
    case kSchoolSlotIntegrated: return kSchoolSlotElective;
    case kSchoolSlotElective: return kSchoolSlotDiscretionary;
    default: return kSchoolSlotFree;
    }
}

std::string SchoolDayHeader(int day) {
    const auto& names = g_texts.g_weekdayNames;
    // With g_alternateSaturday at 0, entry 6 of the names is skipped: day 5 reads entry 5, day 6
    // entry 7 and day 10 entry 11.
    const int entry = g_settings.g_alternateSaturday == 0 && day >= kSaturday ? day + 1 : day;
    if (entry < 1 || entry >= int(names.size())) return {};
    return names[std::size_t(entry)];
}

void RefreshSaturdayLinkTargets() {
    if (!FixedMode()) return;
    // Without this pass the old cell of a moved or cleared link would stay -90. It has to come
    // before the marking, because it also frees the targets still in use.
    for (int d = 1; d <= g_settings.g_cycleDays; ++d)
        for (int p = 1; p <= Periods(); ++p)
            if (GetSchoolSlotState(d, p) == kSchoolSlotLinkTarget) SetSchoolSlotState(d, p, kSchoolSlotFree);
    for (int p = 1; p <= std::min(Periods(), g_maxPeriodsPerDay); ++p) {
        const int link = LinkOf(p);
        // A link outside the present grid stays in the settings but gets no mark. Inside the grid
        // the mark replaces whatever code the cell held.
        if (link > 0 && InGrid(DayOf(link), PeriodOf(link)))
            SetSchoolSlotState(DayOf(link), PeriodOf(link), kSchoolSlotLinkTarget);
    }
}

bool StepSchoolSlot(int day, int period) {
    if (!InGrid(day, period)) return false;
    // Only a cell that a link points at now is held back; a leftover -90 cell goes on and steps to
    // free.
    if (FixedMode() && IsLinkTarget(day, period)) return false;
    UserEdit edit;
    SetSchoolSlotState(day, period, NextSchoolSlotValue(GetSchoolSlotState(day, period)));
    RefreshSaturdayLinkTargets();
    MarkSlotsChanged();
    return true;
}

// The link itself is not touched, so in the fixed mode a target freed here turns -90 again at the
// next RefreshSaturdayLinkTargets. The slots are marked changed even when the cell was free
// already.
bool ClearSchoolSlot(int day, int period) {
    if (!InGrid(day, period)) return false;
    UserEdit edit;
    const bool changed = GetSchoolSlotState(day, period) != kSchoolSlotFree;
    SetSchoolSlotState(day, period, kSchoolSlotFree);
    MarkSlotsChanged();
    return changed;
}

int SaturdayLink(int period) { return ValidLinkPeriod(period) ? LinkOf(period) : kNoLink; }

bool StepSaturdayLinkDay(int period) {
    if (!ValidLinkPeriod(period)) return false;
    const int before = LinkOf(period);
    int link = before;
    for (;;) {
        // Starting from 1 makes 11, day 1 of period 1, the first candidate of an empty link.
        if (link == kNoLink) link = 1;
        link += 10;
        if (link >= kPastLastDay) {
            // With 6 periods, 113 steps to 123, which is below 126 and becomes 14, day 1 of period
            // 4; 116 steps to 126 and ends the search. It does not begin again at period 1.
            if (link >= Periods() + kPastLastDay) return FinishLinkStep(period, before, before, false);
            link -= kPastLastDay - 11;  // day 1 of the next period
        }
        if (LinkCellFree(period, link)) return FinishLinkStep(period, before, link, true);
    }
}

bool StepSaturdayLinkPeriod(int period) {
    if (!ValidLinkPeriod(period)) return false;
    const int before = LinkOf(period);
    // 10 is day 1 with period 0, so that an empty link tries 11 first. With 6 periods, 16 goes on
    // to 21, while 116 ends the search because no day follows 11.
    int link = before == kNoLink ? 10 : before;
    for (;;) {
        const int day = DayOf(link);
        const int next = PeriodOf(link) + 1;
        if (next > Periods()) {
            if (day >= kLastCycleDay) return FinishLinkStep(period, before, before, false);
            link = (day + 1) * 10 + 1;
        } else {
            link = day * 10 + next;
        }
        if (LinkCellFree(period, link)) return FinishLinkStep(period, before, link, true);
    }
}

bool ClearSaturdayLink(int period) {
    if (!ValidLinkPeriod(period)) return false;
    const bool changed = LinkOf(period) != kNoLink;
    LinkOf(period) = kNoLink;
    // Marked changed even when the link was empty already. The old target keeps its -90 in the
    // grid until the targets are refreshed.
    MarkLinksChanged();
    return changed;
}

std::string UnsetLinkPartners() {
    if (!FixedMode()) return {};
    std::string lines;
    for (int p = 1; p <= std::min(Periods(), g_maxPeriodsPerDay); ++p) {
        const int link = LinkOf(p);
        if (link <= 0) continue;
        // The partner is the same weekday and period in the other week, six days away: link 23
        // (day 2, period 3) has its partner on day 8, link 93 on day 3.
        const int day = DayOf(link) > kSaturday ? DayOf(link) - kSaturday : DayOf(link) + kSaturday;
        const int partnerPeriod = PeriodOf(link);
        // A partner counts as set when its cell holds a code other than free, or when a link
        // points at it even though the grid is not marked yet. Outside the grid only the link test
        // can succeed.
        const bool set = (InGrid(day, partnerPeriod) && GetSchoolSlotState(day, partnerPeriod) != kSchoolSlotFree) ||
                         IsLinkTarget(day, partnerPeriod);
        if (set) continue;
        lines += day <= kSaturday ? "\x82\x50\x8f\x54\x96\xda " : "\x82\x51\x8f\x54\x96\xda ";  // １週目 / ２週目
        const auto& days = g_texts.g_weekdayNames;
        const auto& periods = g_texts.g_periodNumerals;
        lines += day >= 1 && day < int(days.size()) ? days[std::size_t(day)] : std::string();
        lines += "\x97\x6a\x93\xfa ";  // 曜日
        lines += partnerPeriod >= 1 && partnerPeriod < int(periods.size()) ? periods[std::size_t(partnerPeriod)] : std::string();
        lines += "\x8e\x9e\x8a\xd4\n";  // 時間
    }
    return lines;
}
