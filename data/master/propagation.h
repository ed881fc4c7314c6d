#pragma once
// Master codes are added and deleted only in the whole-year data; this carries such changes into
// every period (実施期間). While master data are edited in the whole year, every code that is added
// or deleted is recorded (data/master/code_tracking.h). When a screen closes, the subject-name
// table is copied into a snapshot, the modified tables are saved and PropagateChangesToPeriods
// switches to each period in turn, applies the recorded changes to that period's tables, saves them
// into the period's folder and returns to the whole year.
//
// Codes are recorded by their kind, not by the screen that happened to be current: with several
// master screens open, or after another screen closed, every recorded code stays in the lists until
// the applier of its kind has run on the periods. A close (or any other call) while a period other
// than the whole year is current, or while a table of the whole year is still unsaved, keeps the
// lists for a later close.
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/zeroed_table.h"

// Screen codes that the rules below name.
inline constexpr int SCREEN_SUBJECT_NAMES = 101;
inline constexpr int SCREEN_SUBJECT_AREAS = 202;
inline constexpr int SCREEN_MEETINGS = 204;
inline constexpr int SCREEN_GRADES = 205;
inline constexpr int SCREEN_CLASSES = 206;
inline constexpr int SCREEN_ROOMS = 207;
inline constexpr int SCREEN_TEACHERS = 208;
inline constexpr int SCREEN_SUBJECTS = 209;
inline constexpr int SCREEN_SPECIAL_SUBJECTS = 301;
inline constexpr int SCREEN_COURSES = 604;
inline constexpr int SCREEN_ELECTIVE_GROUPS = 606;

// The text of the progress window while the periods are brought up to date (UTF-8).
inline constexpr char kPeriodUpdateProgressText[] = "期間内のデータを更新しています。\nしばらくお待ちください";

// Copies of tables taken before a save, for the appliers to read. Slot 10 holds the subject names.
class CTableSnapshot {
public:
    static constexpr int kSlotCount = 11;
    static constexpr int kSubjectNameSlot = 10;

    CTableSnapshot() = default;
    virtual ~CTableSnapshot() = default;
    CTableSnapshot(const CTableSnapshot&) = delete;
    CTableSnapshot& operator=(const CTableSnapshot&) = delete;

    // Copies all g_subjectNameCapacity records of g_subjectNames with their count and modified flag
    // into slot 10; 1, or 0 when the copy could not be allocated (the slot is left empty).
    int CaptureSubjectNames();
    // Copies capacity records of the table (records the table does not hold are zero) with the
    // count and flag into a slot; 1, or 0 for a slot outside 0 to 10 or when the allocation fails.
    template <class Rec>
    int CopyTableToSnapshot(int slot, const ZeroedVector<Rec>& table, int count, int modified, int capacity);
    // The copy of slot i with its count and flag; null (count and flag 0) for an empty slot or an i
    // outside 0 to 10.
    const void* GetSlot(int i, int& count, int& modified) const;
    // Slot 10 as subject-name records; the count is at most the records copied.
    const SubjectNameRec* SubjectNames(int& count, int& modified) const;
    void FreeSlot(int i);
    void FreeAll();

private:
    struct Slot {
        std::vector<unsigned char> bytes;
        std::size_t recordSize = 0;
        int count = 0;
        int modified = 0;
    };
    std::array<Slot, kSlotCount> slots_;
};

template <class Rec>
int CTableSnapshot::CopyTableToSnapshot(int slot, const ZeroedVector<Rec>& table, int count, int modified,
                                        int capacity) {
    if (slot < 0 || slot >= kSlotCount) return 0;
    FreeSlot(slot);
    const std::size_t records = capacity > 0 ? std::size_t(capacity) : 0;
    Slot& s = slots_[std::size_t(slot)];
    try {
        s.bytes.assign(records * sizeof(Rec), 0);
    } catch (const std::bad_alloc&) {
        s = Slot{};
        return 0;
    }
    const std::size_t copied = std::min(records, table.size());
    if (copied > 0) std::memcpy(s.bytes.data(), table.data(), copied * sizeof(Rec));
    s.recordSize = sizeof(Rec);
    s.count = count;
    s.modified = modified;
    return 1;
}

// The progress window of the propagation. The window program installs one; without it the core
// goes on without a window.
class IPeriodUpdateProgress {
public:
    virtual ~IPeriodUpdateProgress() = default;
    // Shows the window with the range 0 to steps and the text (UTF-8); false when it cannot be shown.
    virtual bool Show(int steps, const std::string& text) = 0;
    virtual void Step() = 0;
    virtual void Close() = 0;
};
// Installs the window (nullptr: none). It must outlive its use.
void SetPeriodUpdateProgress(IPeriodUpdateProgress* progress);

// 1 for the screens whose codes are carried into the periods: 101, 202 and 204 to 208.
int IsTrackedScreen(int screen);
// 1 when a code is recorded, or when the subject-name screen closes with the subject names
// modified before the save (the snapshot's flag); else 0.
int NeedsPropagation(int screen, const CTableSnapshot& snapshot);

// Carries the recorded changes into every period (the screen's code decides whether renamed
// subject names are copied too). 1 done or nothing to do; 0 when a period failed, the progress
// window could not be shown, a table of the whole year is still unsaved or writing is not switched
// on ([UPDATE] other than 1) — in the last three cases nothing is switched and the lists are kept.
int PropagateChangesToPeriods(int screen, const CTableSnapshot& snapshot);
// Switches to period p (1 and above), applies every recorded change and saves the period's modified
// tables into its folder; when its pieces changed, its working copy TEMP9999 keeps only the lines
// its pieces and classes can hold (PruneWorkTimetable). 1, or 0 when the switch or a save failed or the period could not take an
// added record.
int PropagateToPeriod(int period, int screen, const CTableSnapshot& snapshot);
// What the main frame does when the screen of that code has closed: snapshot of the subject names,
// save of every modified table (and, when the pieces changed, the current period's TEMP9999 kept in
// step with them, as in each period), propagation with that code. The propagation's result.
[[nodiscard]] int SaveAndPropagateOnScreenClose(int screen);

// 1 for the screens 209, 301, 604 and 606 in any period; any other screen only in the whole year
// (period 0).
int IsScreenEditable(int screen, int period);

// The appliers, on the current (period's) tables. Each deletes the records whose code is recorded
// (an added code is made afresh with default fields), runs the cascade of each removed code of its
// kind and adds each added code of its kind that the table lacks. 1, or 0 when a table was full.
int ApplyTeacherChanges();
int ApplyClassChanges();
int ApplyRoomChanges();
int ApplyGradeChanges();
int ApplyMeetingChanges();
int ApplySubjectAreaChanges();
// Subject names: recorded codes are deleted with their lessons; every other subject name that the
// snapshot holds takes its name and abbreviation from it; added codes that the snapshot holds are
// appended with teacher count 1 and units 1.
int ApplySubjectNameChanges(const CTableSnapshot& snapshot);
