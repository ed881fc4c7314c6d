#include "models/periods/period_edits.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include "data/files/basic_settings.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/lesson_file.h"
#include "data/files/read_files.h"
#include "data/files/saturday_keep.h"
#include "data/files/slot_attribute_file.h"
#include "data/files/special_subject_file.h"
#include "data/files/timetable_file.h"
#include "data/host/message_service.h"
#include "data/host/message_text.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/periods/school_year.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/save_modified.h"
#include "data/week_shape.h"
#include "engine/lessons_left_out.h"
#include "engine/timetable_load.h"
#include "models/periods/period_edit_journal.h"

namespace {

constexpr char kListCaption[] = "実施期間入力";
constexpr char kFileCaption[] = "期間";
constexpr char kSettingsName[] = "klmbas00.dat";
// Lines of klmbas00.dat that carry the week shape.
constexpr int kDaysLine = 8;
constexpr int kModeLine = 20;
constexpr int kSaturdayLine = 27;

// Says text in a box; where this program holds the folder's lock (an edit that failed holds it until
// it is undone), once the lock is let go, with the heading it has now: a box left open keeps no other
// program from the folder. Words that an edit keeps to say later are kept as they come.
void Tell(const std::string& text, const char* caption = kListCaption) {
    constexpr unsigned kFlags = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
    if (!AnyFolderLockHeldByThisProcess() || dynamic_cast<PeriodEditWordsKept*>(&Messages())) {
        ShowMessage(text, caption, kFlags);
        return;
    }
    std::vector<PeriodEditWord> words;
    {
        PeriodEditWordsKept kept;
        static_cast<void>(ShowMessage(text, caption, kFlags));
        words = kept.Take();
    }
    WhenFolderLockGoes([words = std::move(words)] { SayPeriodEditWords(words); });
}

// After a Begin that failed: says why where the edit has to (another program changed a table it
// would rewrite: named once the folder is free, as a save names them), and gives the edit's result.
PeriodEditResult RefusedOrFailedAtBegin(const PeriodEdit& edit, const char* failText) {
    if (edit.Busy()) return PeriodEditResult::kRefused;
    if (!edit.FilesChangedElsewhere().empty()) {
        static_cast<void>(TellFilesChangedSinceRead(edit.FilesChangedElsewhere(), kFileCaption));
        return PeriodEditResult::kRefused;
    }
    Tell(failText, kFileCaption);
    return PeriodEditResult::kFailed;
}

std::string FourDigits(int value) {
    char field[16];
    std::snprintf(field, sizeof field, "%4d", value);
    return field;
}

// The line with its first four bytes (a right-aligned number) replaced.
std::string ReplaceNumberField(const std::string& line, int value) {
    std::string patched = FourDigits(value);
    if (line.size() > 4) patched += line.substr(4);
    return patched;
}

// The lines of a text file, each with its own line end ("\r\n", "\n" or none at the end).
std::vector<std::string> SplitKeepingEnds(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t feed = bytes.find('\n', at);
        std::size_t next = feed == std::string::npos ? bytes.size() : feed + 1;
        lines.push_back(bytes.substr(at, next - at));
        at = next;
    }
    return lines;
}

// Writes bytes to path through a temporary file of the same folder that replaces it only when
// complete.
bool WriteFileSafely(const fs::path& path, const std::string& bytes) {
    const fs::path temp = path.parent_path() / (path.filename().string() + ".$$$");
    TextFileWriter out;
    RemoveFolderFile(temp);
    if (!out.Open(temp)) return false;
    if (!out.WriteRaw(bytes)) {
        out.Discard();
        return false;
    }
    if (!out.Close() || !RenameFolderFile(temp, path)) {
        RemoveFolderFile(temp);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

// The messages of a commit that failed: the work before it, the folder's move or removal, the list.
void TellCommitFailure(PeriodEditFailure failure, const char* workText, const char* folderText) {
    if (failure == PeriodEditFailure::kList)
        ShowMessage("実施期間情報ファイルは 作成できませんでした。", "実施期間情報", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    else
        Tell(failure == PeriodEditFailure::kFolder ? folderText : workText, kFileCaption);
}

// The list and the current period as they were before an edit, put back when its commit fails.
class ListBeforeEdit {
public:
    ListBeforeEdit() : list_(g_periods.g_periodList), current_(g_periods.g_curPeriod) {}
    void PutBack() const {
        g_periods.g_periodList = list_;
        g_periods.g_curPeriod = current_;
    }

private:
    std::vector<PeriodRec> list_;
    int current_;
};

// Names of the data files and of the backups and temporaries their saves and copies leave.
std::vector<std::string> WithSaveCompanions(const std::vector<std::string>& names) {
    std::vector<std::string> all;
    // A file that shares its stem with another (KLMLESB0.SAT beside KLMLESB0.DAT) names their
    // companions once.
    const auto add = [&](std::string name) {
        if (std::find(all.begin(), all.end(), name) == all.end()) all.push_back(std::move(name));
    };
    for (const std::string& name : names) {
        std::string stem = name.substr(0, name.rfind('.'));
        add(name);
        add(stem + ".bak");
        add(stem + ".$$$");
        add(name + ".$$$");
        add(ParkedBackupPathOf(name).string());
    }
    return all;
}

// The companions of names alone: what a conversion leaves beside the files of a new period.
std::vector<std::string> CompanionsOnly(const std::vector<std::string>& names) {
    std::vector<std::string> all = WithSaveCompanions(names), companions;
    for (const std::string& name : all)
        if (std::find(names.begin(), names.end(), name) == names.end()) companions.push_back(name);
    return companions;
}

// The files of a folder that the three conversions and the settings patch rewrite (with the
// Saturday preferences the lessons and special subjects keep while the week has no Saturday).
const std::vector<std::string>& ShapeFileNames() {
    static const std::vector<std::string> names{"klmbas00.dat", "klmlesb0.dat", "klmspeb0.dat", "klmatrb0.dat",
                                                "klmatrb2.dat", "klmlesb0.sat", "klmspeb0.sat"};
    return names;
}

// The files of a folder's timetables that a change of the week shape may write or remove while it
// rewrites them in the new shape (each saved pair, and the working timetable TEMP9999 whether it
// stands or not): each pair's files, their backups, the mark that its backups are kept, its further
// backups, and every temporary file of a pair's save (data/files/timetable_pair.h).
std::vector<std::string> TimetableFilesOfFolder(const fs::path& folder) {
    const auto upper = [](std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return text;
    };
    std::vector<std::string> stems{kWorkTimetableName};
    for (const std::string& name : FolderEntryNames(folder)) {
        if (name.size() <= 4) continue;
        const std::string ext = upper(name.substr(name.size() - 4));
        if (ext != ".KLM" && ext != ".KL2" && ext != ".KPT") continue;
        const std::string stem = name.substr(0, name.size() - 4);
        if (std::none_of(stems.begin(), stems.end(), [&](const std::string& known) { return upper(known) == upper(stem); }))
            stems.push_back(stem);
    }
    std::vector<std::string> names;
    for (const std::string& stem : stems) {
        for (const char* ending : {".KLM", ".KL2", ".BAK", ".BK2", ".KPT", ".KPT.$$$"}) names.push_back(stem + ending);
        for (int n = 1; n <= 9; ++n)
            for (const char* week : {".B1", ".B2"}) {
                names.push_back(stem + week + std::to_string(n));
                names.push_back(stem + week + std::to_string(n) + ".$$$");
            }
        for (const char* ext : {".KLM", ".KL2"})
            for (const char* tail : {".$$$", ".new.$$$", ".bak.$$$", ".pin.$$$", ".del.$$$", ".bak.$$$.cp~", ".pin.$$$.cp~"})
                names.push_back(stem + ext + tail);
    }
    return names;
}

PeriodRec NodeWithShape(const char* start, const char* end, const PeriodWeekShape& shape) {
    return MakePeriodNode(0, start, end, shape.mode, shape.alternateSaturday,
                          ShapeDaysPerWeek(shape.mode, shape.daysPerWeek, shape.alternateSaturday));
}

// A conversion of a file went through: rewritten, left alone because it cannot be read as its
// layout, or not there to convert. A file that is there but could not be rewritten fails it.
bool ConversionDone(int result, bool present) { return result == 0 || result == 3 || (result == 1 && !present); }

// The slot-attribute files cut or filled to the shape's days; week 2 taken out of use in the weekly
// mode, kept as its backup. The Saturday slots a 5 + 5 week cut stay in KLMATRB0.BAK through every
// change and save after it, and come back with the 6 + 5 week (ReshapeSlotAttributeFile).
bool ReshapeSlotAttributesChecked(const fs::path& folder, const PeriodRec& node) {
    const std::string week1 = SlotAttributePartName(kSlotAttributeBaseName, 0);
    const std::string week2 = SlotAttributePartName(kSlotAttributeBaseName, 1);
    const fs::path week1Path = ResolveExistingPath(folder, week1 + ".DAT");
    const fs::path week2Path = ResolveExistingPath(folder, week2 + ".DAT");
    const bool weekly = node.timetableMode == TT_MODE_WEEKLY;
    const bool week1Present = FileExists(week1Path);
    if (!ConversionDone(
            ReshapeSlotAttributeFile(folder, week1, weekly ? node.daysPerWeek : DaysPerWeek(node.alternateSaturday)),
            week1Present))
        return false;
    const bool week2Present = FileExists(week2Path);
    return weekly ? RetireSlotAttributeFile(folder, week2) == 0
                  : ConversionDone(ReshapeSlotAttributeFile(folder, week2, 5), week2Present);
}

// What a change of the week shape did to the Saturday preferences of the lessons and of the
// special subjects, over every folder it adapted.
struct SaturdayChanges {
    SaturdayPreferenceChange lessons;
    SaturdayPreferenceChange specials;
    std::vector<std::string> unreadable;  // keeping files with lines that could not be read
};

void AddSaturdayChange(SaturdayPreferenceChange& total, const SaturdayPreferenceChange& one) {
    total.cleared += one.cleared;
    total.restored += one.restored;
    total.clearedNames.insert(total.clearedNames.end(), one.clearedNames.begin(), one.clearedNames.end());
}

// The heads whose Saturday preference was cleared, the first of them by name, one a line.
constexpr std::size_t kClearedHeadsNamed = 5;
std::string ClearedHeadsText(const SaturdayPreferenceChange& change) {
    std::string text;
    const std::size_t named = std::min(change.clearedNames.size(), kClearedHeadsNamed);
    for (std::size_t i = 0; i < named; ++i) text += "　" + MessageText(change.clearedNames[i]) + "\n";
    if (const int more = change.cleared - int(named); named > 0 && more > 0) text += "　ほか " + std::to_string(more) + "件\n";
    return text;
}

// Adapts a folder's files to the node's week shape and writes the shape into its klmbas00.dat.
// False (with its message) when a step failed. saturdays counts the lessons and special subjects
// whose Saturday preference the week without Saturday cleared, or that took theirs back with
// Saturday.
bool AdaptFolderToShape(const fs::path& folder, const PeriodRec& node, const PeriodWeekShape& shape,
                        const char* writeFailText, SaturdayChanges& saturdays) {
    auto present = [&](const char* name) { return FileExists(ResolveExistingPath(folder, name)); };
    const bool lessons = present("klmlesb0.dat"), specials = present("klmspeb0.dat");
    SaturdayPreferenceChange lessonChange, specialChange;
    if (!ReshapeSlotAttributesChecked(folder, node) ||
        !ConversionDone(ClearPeriodSpecialSubjectAttributes(folder, node, &specialChange), specials) ||
        !ConversionDone(ClearPeriodLessonAttributes(folder, node, &lessonChange), lessons)) {
        Tell(writeFailText, kFileCaption);
        return false;
    }
    AddSaturdayChange(saturdays.lessons, lessonChange);
    AddSaturdayChange(saturdays.specials, specialChange);
    if (lessonChange.unreadable) saturdays.unreadable.push_back(SaturdayKeepPath(folder, kLessonFileBase).filename().string());
    if (specialChange.unreadable)
        saturdays.unreadable.push_back(SaturdayKeepPath(folder, kSpecialSubjectFileBase).filename().string());
    int patched = PatchPeriodSettingsLines(folder, shape);
    if (patched == 1) {
        Tell("期間ファイルを読み込みことができません。", kFileCaption);
        return false;
    }
    if (patched == 2) {
        Tell(writeFailText, kFileCaption);
        return false;
    }
    return true;
}

// Says how many lessons and special subjects lost 土曜に１コマ or 土曜はだめ to a week without
// Saturday (the first of them by name), or took them back with Saturday (none: nothing said), and a
// keeping file that could not be read whole.
void TellClearedSaturdayPreferences(const SaturdayChanges& saturdays) {
    const std::pair<const SaturdayPreferenceChange*, const char*> kinds[] = {{&saturdays.lessons, "授業"},
                                                                             {&saturdays.specials, "特別科目"}};
    for (const auto& [change, kind] : kinds) {
        if (change->cleared > 0)
            Tell("土曜日のない週のため、" + std::to_string(change->cleared) + "件の" + kind +
                     "の\n「土曜に１コマ」「土曜はだめ」を解除しました。\n" + ClearedHeadsText(*change) +
                     "土曜日のある週にすると元に戻ります。",
                 kFileCaption);
        if (change->restored > 0)
            Tell("週の形が変わったため、" + std::to_string(change->restored) + "件の" + kind +
                     "の\n「土曜に１コマ」「土曜はだめ」を元に戻しました。",
                 kFileCaption);
    }
    for (const std::string& name : saturdays.unreadable)
        Tell("「土曜に１コマ」「土曜はだめ」を控えたファイル「" + name +
                 "」に読めない行があります。\nその行の条件は元に戻せません。",
             kFileCaption);
}

// The boxes of TellClearedSaturdayPreferences as words of the edit, said with the others once it is
// in place, and by the next start when it finishes the edit cut short.
void KeepSaturdayWords(PeriodEdit& edit, const SaturdayChanges& saturdays) {
    PeriodEditWordsKept words;
    TellClearedSaturdayPreferences(saturdays);
    edit.KeepWords(words.Take());
}

// Position of the node with these dates; 0 (the whole year) when none has them.
int FindPeriod(const char* start, const char* end) {
    const auto& list = g_periods.g_periodList;
    for (int i = 1; i < int(list.size()); ++i)
        if (std::memcmp(list[std::size_t(i)].start, start, 4) == 0 && std::memcmp(list[std::size_t(i)].end, end, 4) == 0)
            return i;
    return 0;
}

// Remembers the current period by its dates and finds it again after the list changed.
class CurrentPeriodKeeper {
public:
    CurrentPeriodKeeper() {
        const auto& p = g_periods;
        if (p.g_curPeriod > 0 && p.g_curPeriod < int(p.g_periodList.size())) {
            const PeriodRec& node = p.g_periodList[std::size_t(p.g_curPeriod)];
            std::memcpy(start_, node.start, 4);
            std::memcpy(end_, node.end, 4);
            wholeYear_ = false;
        }
    }
    void Moved(const char* start, const char* end) {
        std::memcpy(start_, start, 4);
        std::memcpy(end_, end, 4);
    }
    bool Is(const PeriodRec& node) const {
        return !wholeYear_ && std::memcmp(node.start, start_, 4) == 0 && std::memcmp(node.end, end_, 4) == 0;
    }
    void FindAgain() const { g_periods.g_curPeriod = wholeYear_ ? 0 : FindPeriod(start_, end_); }

private:
    char start_[4]{}, end_[4]{};
    bool wholeYear_ = true;
};

// The period list as the disk holds it, after an edit's start finished an earlier edit cut short
// (its list written, the list in memory older) or found the list changed by another program: the
// week shape of each node read from its folder
// (kept from memory where the folder has none); the current period is found again by its dates.
// False when the list cannot be read.
bool ReadPeriodListAgain() {
    std::vector<PeriodRec> read;
    std::vector<PeriodListProblem> problems;
    if (ReadPeriodListFile(PeriodListFileToRead(g_settings.g_dataFolder), read, problems) != 0 || read.empty())
        return false;
    const auto& list = g_periods.g_periodList;
    for (std::size_t i = 0; i < read.size(); ++i) {
        PeriodRec& node = read[i];
        const fs::path folder = i == 0 ? g_settings.g_dataFolder : PeriodFolderForDates(node.start, node.end);
        if (ReadPeriodWeekShape(folder, node) == 0) continue;
        const auto same = std::find_if(list.begin(), list.end(), [&](const PeriodRec& known) {
            return std::memcmp(known.start, node.start, 4) == 0 && std::memcmp(known.end, node.end, 4) == 0;
        });
        if (same != list.end()) {
            node.timetableMode = same->timetableMode;
            node.alternateSaturday = same->alternateSaturday;
            node.daysPerWeek = same->daysPerWeek;
        }
    }
    const CurrentPeriodKeeper current;
    g_periods.g_periodList = std::move(read);
    RenumberPeriods();
    current.FindAgain();
    // The list in memory is the disk's now, and the window shows it.
    NotePeriodListWritten(ResolveExistingPath(g_settings.g_dataFolder, kPeriodListFileName), g_periods.g_periodList);
    RedrawPeriodBar();
    return true;
}

// After Begin: true when the list on disk is newer than the one in memory (an earlier edit finished,
// or another program's change), and is read again.
bool ListOnDiskIsNewer(const PeriodEdit& edit) { return edit.FinishedEarlierEdit() || edit.ListChangedElsewhere(); }

// After Begin: where it finished an earlier edit cut short, the list is read again and the node of
// the dates found again in it (position, 0 for the whole year); false, after the edit is undone
// and the user told, when the node is no longer there.
bool FindAgainAfterEarlierEdit(PeriodEdit& edit, const char* start, const char* end, int& position) {
    if (!ListOnDiskIsNewer(edit)) return true;
    if (ReadPeriodListAgain() && (start == nullptr || (position = FindPeriod(start, end)) > 0)) return true;
    edit.Undo();
    if (edit.FinishedEarlierEdit() || start == nullptr) {
        Tell("中断されていた「期間」の編集を完了しました。\n期間を選び直してください。");
    } else {
        PeriodRec gone{};
        std::memcpy(gone.start, start, 4);
        std::memcpy(gone.end, end, 4);
        Tell("期間 " + PeriodDatesText(gone) + " は、別のプログラムで変更または削除されました。\n期間を選び直してください。");
    }
    return false;
}

bool DatesAreSound(const char* start, const char* end) {
    int month = 0, day = 0;
    if (!ParseMmdd(start, month, day) || !ParseMmdd(end, month, day) ||
        SchoolYearDayNumber(end) < SchoolYearDayNumber(start)) {
        ShowMessage("実施期間が正しくありません。", "期間入力", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool ShapeIsSound(const PeriodWeekShape& shape) {
    return shape.mode >= TT_MODE_WEEKLY && shape.mode <= TT_MODE_VARIABLE &&
           (shape.alternateSaturday == 0 || shape.alternateSaturday == 1) && shape.daysPerWeek >= 1 &&
           shape.daysPerWeek <= g_maxDaysPerCycle;
}

bool RefuseOverlap(const char* start, const char* end, int except) {
    if (!PeriodsOverlap(start, end, except)) return false;
    Tell("この期間は他の期間と重複しています。");
    return true;
}

// Copies each of the period's files present in from into to (through a temporary file each).
bool CopyPeriodFiles(const fs::path& from, const fs::path& to) {
    for (const std::string& name : PeriodCopiedFileNames()) {
        fs::path source = ResolveExistingPath(from, name);
        if (!FileExists(source)) continue;
        std::string bytes;
        if (!ReadWholeFile(source, bytes)) return false;
        // A copy keeps the name as the source spells it, unless the folder has the file already.
        if (!WriteFileSafely(ResolveExistingPath(to, source.filename().string()), bytes)) return false;
    }
    return true;
}

}  // namespace

bool HasWeekShape(const PeriodRec& node, const PeriodWeekShape& shape) {
    return node.timetableMode == shape.mode && node.alternateSaturday == shape.alternateSaturday &&
           (shape.mode != TT_MODE_WEEKLY || node.daysPerWeek == shape.daysPerWeek);
}

const std::vector<std::string>& PeriodCopiedFileNames() {
    static const std::vector<std::string> names{
        "klmbas00.dat", "klmcodb0.dat", "klmlcob0.dat", "klmteab0.dat", "klmromb0.dat", "klmclab0.dat", "klmgrab0.dat",
        "klmsbjb0.dat", "klmmeeb0.dat", "klmlesb0.dat", "klmspeb0.dat", "klmpieb0.dat", "klmatrb0.dat", "klmrulb0.dat",
        "klmatrb2.dat", "klmcrsb0.dat", "klmslcb0.dat", "klmsllb0.dat", "klmstdb0.dat", "klmlesb0.sat", "klmspeb0.sat"};
    return names;
}

bool PeriodsOverlap(const char* start, const char* end, int except) {
    const int s = SchoolYearDateKey(start), e = SchoolYearDateKey(end);
    const auto& list = g_periods.g_periodList;
    for (int i = 1; i < int(list.size()); ++i) {
        if (i == except) continue;
        const int b = SchoolYearDateKey(list[std::size_t(i)].start), c = SchoolYearDateKey(list[std::size_t(i)].end);
        const bool identical = s == b && e == c;
        if (b <= s && s <= c && b <= e && e <= c) {
            if (identical) return true;
        } else if (s <= b && c <= e) {
            if (identical) return true;
        } else if ((b <= s && s <= c) || (b <= e && e <= c) || (s <= b && b <= e) || (s <= c && c <= e)) {
            return true;
        }
    }
    return false;
}

int SortedPeriodPosition(const char* start, const char* end) {
    const int s = SchoolYearDateKey(start), e = SchoolYearDateKey(end);
    const auto& list = g_periods.g_periodList;
    for (int i = 1; i < int(list.size()); ++i) {
        const int b = SchoolYearDateKey(list[std::size_t(i)].start), c = SchoolYearDateKey(list[std::size_t(i)].end);
        if (b > s || (b == s && c < e)) return i;
    }
    return std::max(1, int(list.size()));
}

int PatchPeriodSettingsLines(const fs::path& folder, const PeriodWeekShape& shape) {
    const fs::path path = ResolveExistingPath(folder, kSettingsName);
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return 1;
    try {
        std::vector<std::string> lines = SplitKeepingEnds(bytes);
        if (int(lines.size()) < kSaturdayLine) return 1;
        auto patch = [&](int lineNumber, int value) {
            std::string& line = lines[std::size_t(lineNumber - 1)];
            std::size_t bodyEnd = line.find_first_of("\r\n");
            if (bodyEnd == std::string::npos) bodyEnd = line.size();
            line = ReplaceNumberField(line.substr(0, bodyEnd), value) + line.substr(bodyEnd);
        };
        // Every line of the shape as the shape gives it: in the two-week modes the days are those of
        // the first week, which the alternate Saturday says.
        patch(kDaysLine, ShapeDaysPerWeek(shape.mode, shape.daysPerWeek, shape.alternateSaturday));
        patch(kModeLine, shape.mode);
        patch(kSaturdayLine, shape.alternateSaturday);
        std::string patched;
        for (const std::string& line : lines) patched += line;
        // Written as the basic settings are saved anywhere: the file before kept as its backup.
        return WriteDataFileBytes(folder, kBasicSettingsBaseName, patched) == 0 ? 0 : 2;
    } catch (const std::bad_alloc&) {
        return 2;
    }
}

bool TablesReadAgainOnTheUsersWord() {
    // Edits a read of the tables makes again (a start's conversions) are not the user's to lose.
    bool unsaved = false;
    for (int number = 2; number <= 20 && !unsaved; ++number)
        if (const int* flag = SavedTableFlag(number); flag && *flag) unsaved = true;
    if (!unsaved || !TableEditsLeftUnsaved() || WritingSwitchedOff()) return true;
    if (ShowMessage(kTablesReadAgainQuestion, kListCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TASKMODAL) != IDYES)
        return false;
    TableEditsLeftUnsaved() = false;
    return true;
}

PeriodEditResult AddPeriod(const char* start, const char* end, const PeriodWeekShape& shape, int& newPosition) {
    auto& list = g_periods.g_periodList;
    if (int(list.size()) >= kMaxPeriodNodes) {
        Tell("これ以上設定できません。");
        return PeriodEditResult::kRefused;
    }
    if (list.empty() || !DatesAreSound(start, end) || !ShapeIsSound(shape)) return PeriodEditResult::kRefused;
    if (RefuseOverlap(start, end, -1)) return PeriodEditResult::kRefused;
    const PeriodRec node = NodeWithShape(start, end, shape);
    const fs::path folder = PeriodFolderForDates(start, end);
    const fs::path source = CurrentPeriodFolder();
    if (folder.empty() || source.empty()) return PeriodEditResult::kRefused;

    const char* failText = "期間ファイルは作成できませんでした。";
    const bool writes = !WritingSwitchedOff();
    SaturdayChanges saturdays;
    PeriodEdit edit(g_settings.g_dataFolder);
    if (writes) {
        std::error_code error;
        const bool created = !EntryExists(folder);
        if (!created && !fs::is_directory(fs::symlink_status(folder, error))) {
            Tell("期間のフォルダーを作成できませんでした。", kFileCaption);
            return PeriodEditResult::kFailed;
        }
        PeriodEditPlan plan;
        plan.folder = folder;
        plan.names = WithSaveCompanions(PeriodCopiedFileNames());
        plan.made = created;
        if (!edit.Begin(plan)) return RefusedOrFailedAtBegin(edit, failText);
        int wholeYear = 0;
        if (!FindAgainAfterEarlierEdit(edit, nullptr, nullptr, wholeYear)) return PeriodEditResult::kRefused;
        if (ListOnDiskIsNewer(edit) && RefuseOverlap(start, end, -1)) {
            edit.Undo();
            return PeriodEditResult::kRefused;
        }
        if (created && !MakeFolder(folder)) {
            edit.Undo();
            Tell("期間のフォルダーを作成できませんでした。", kFileCaption);
            return PeriodEditResult::kFailed;
        }
        if (!CopyPeriodFiles(source, folder)) {
            edit.Undo();
            Tell(failText, kFileCaption);
            return PeriodEditResult::kFailed;
        }
        if (!AdaptFolderToShape(folder, node, shape, failText, saturdays)) {
            edit.Undo();
            return PeriodEditResult::kFailed;
        }
        // The new period holds one file per name, without the backups its conversions left.
        edit.RemoveMadeFiles(CompanionsOnly(PeriodCopiedFileNames()));
    }

    const ListBeforeEdit before;
    CurrentPeriodKeeper current;
    newPosition = SortedPeriodPosition(start, end);
    list.insert(list.begin() + newPosition, node);
    RenumberPeriods();
    current.FindAgain();
    // The folder and the list that names it are written as one.
    if (writes) {
        KeepSaturdayWords(edit, saturdays);
        if (const PeriodEditFailure failure = edit.Commit(&list); failure != PeriodEditFailure::kNone) {
            before.PutBack();
            TellCommitFailure(failure, failText, failText);
            return PeriodEditResult::kFailed;
        }
    }
    // Written, the edit said them as its words.
    if (!writes) TellClearedSaturdayPreferences(saturdays);
    return PeriodEditResult::kDone;
}

namespace {
// The current period takes new dates or a new week shape: its working timetable comes back into the
// store emptied for them, read in the new week (the cells of days and periods it no longer has passed
// over, the lessons the new week no longer takes where they stood said and left out of its TEMP9999),
// so that the screens show the work and no later save writes an emptied timetable over it.
// week1DaysBefore is the first week's days of the shape the period had (0 for the weekly mode);
// shapeChanged false for new dates alone.
void ApplyCurrentPeriodChange(int n, int week1DaysBefore, bool shapeChanged) {
    ApplyPeriodChange(n);
    static_cast<void>(RestoreWorkTimetableInNewShape(nullptr, week1DaysBefore, shapeChanged));
}

// The first week's days of a node's two-week shape, in which its folder's pairs were saved; 0 for
// the weekly mode, which saves no second week.
int FirstWeekDaysOf(const PeriodRec& node) {
    return node.timetableMode == TT_MODE_WEEKLY ? 0 : DaysPerWeek(node.alternateSaturday);
}

// After a change of the current period's week shape whose commit failed (the edit undone, its folder
// as it was): the period and its work are read again in the shape it has, nothing written.
void ReadCurrentPeriodAgainAsItWas(int week1DaysBefore) {
    const int kept = g_settings.g_updateSetting;
    g_settings.g_updateSetting = kUpdateOff;
    ApplyCurrentPeriodChange(g_periods.g_curPeriod, week1DaysBefore, false);
    g_settings.g_updateSetting = kept;
}

// Step 2 of a change of period n's week shape, after its folder's files were adapted and with the
// node of the list in the new shape: the period's timetables are read in the new shape and written in
// it (the current period's work comes back in the new week, RestoreWorkTimetableInNewShape; another
// period's, ReadAnotherPeriodInNewShape), in the edit, whose plan keeps their files: a kill before its
// commit leaves them as they were with the folder, one after it leaves them rewritten. What the
// rewrite says is kept as the edit's words, said once the edit is in place.
void RewriteTimetablesInNewShape(PeriodEdit& edit, int n, int week1DaysBefore, bool current) {
    PeriodEditWordsKept words;
    if (current) ApplyCurrentPeriodChange(n, week1DaysBefore, true);
    else ReadAnotherPeriodInNewShape(n, week1DaysBefore, nullptr);
    edit.KeepWords(words.Take());
}
}  // namespace

PeriodEditResult ChangePeriod(int position, const char* start, const char* end, const PeriodWeekShape& shape,
                              int& newPosition) {
    auto& list = g_periods.g_periodList;
    if (position < 1 || position >= int(list.size())) return PeriodEditResult::kRefused;
    if (!DatesAreSound(start, end) || !ShapeIsSound(shape)) return PeriodEditResult::kRefused;
    const PeriodRec old = list[std::size_t(position)];
    if (std::memcmp(old.start, start, 4) == 0 && std::memcmp(old.end, end, 4) == 0 && HasWeekShape(old, shape))
        return PeriodEditResult::kUnchanged;
    if (RefuseOverlap(start, end, position)) return PeriodEditResult::kRefused;
    const fs::path oldFolder = PeriodFolderForDates(old.start, old.end);
    const fs::path newFolder = PeriodFolderForDates(start, end);
    if (oldFolder.empty() || newFolder.empty()) return PeriodEditResult::kRefused;
    const bool moves = oldFolder != newFolder;
    if (moves && EntryExists(newFolder)) {
        Tell("変更後の期間のフォルダーがすでにあります。");
        return PeriodEditResult::kRefused;
    }
    PeriodRec node = NodeWithShape(start, end, shape);
    std::memcpy(node.timetableFile, old.timetableFile, sizeof node.timetableFile);
    const char* failText = "期間ファイルは作成できません。";
    const bool writes = !WritingSwitchedOff();
    const bool folderStands = writes && EntryExists(oldFolder);
    // A change of the week shape rewrites the period's timetables in the new shape as part of the
    // edit (RewriteTimetablesInNewShape).
    const bool shapeChanges = folderStands && !HasWeekShape(old, shape);
    // Changes of the current period's timetable not yet in its working copy are written first, in
    // the week they were made in (a failure is said, and nothing changes); so are they before the
    // timetables of another period are read in its new shape.
    if ((position == g_periods.g_curPeriod || shapeChanges) && !TablesReadAgainOnTheUsersWord())
        return PeriodEditResult::kRefused;
    if ((position == g_periods.g_curPeriod || shapeChanges) && !KeepWorkTimetable()) return PeriodEditResult::kFailed;

    // The folder's files are adapted under its old name; its new name and the list that names it
    // follow in one commit.
    SaturdayChanges saturdays;
    PeriodEdit edit(g_settings.g_dataFolder);
    if (writes) {
        PeriodEditPlan plan;
        if (folderStands) {
            plan.folder = oldFolder;
            plan.heldHere = position == g_periods.g_curPeriod;
            plan.names = WithSaveCompanions(ShapeFileNames());
            if (shapeChanges)
                for (std::string& name : TimetableFilesOfFolder(oldFolder)) plan.names.push_back(std::move(name));
            if (moves) plan.movedTo = newFolder.filename().string();
        }
        if (!edit.Begin(plan)) return RefusedOrFailedAtBegin(edit, failText);
        if (!FindAgainAfterEarlierEdit(edit, old.start, old.end, position)) return PeriodEditResult::kRefused;
        if (ListOnDiskIsNewer(edit) && RefuseOverlap(start, end, position)) {
            edit.Undo();
            return PeriodEditResult::kRefused;
        }
        // The timetable the period names on disk goes with it.
        std::memcpy(node.timetableFile, list[std::size_t(position)].timetableFile, sizeof node.timetableFile);
        if (folderStands &&
            !AdaptFolderToShape(oldFolder, node, shape, failText, saturdays)) {
            edit.Undo();
            return PeriodEditResult::kFailed;
        }
    }

    // Every box the change shows from here on names the period it is about, those kept as the edit's
    // words included.
    const ScopedBoxHeading heading(PeriodBoxHeading(PeriodDatesText(node)));
    const bool wasCurrent = CurrentPeriodKeeper().Is(old);
    if (shapeChanges) {
        // The period's timetables are rewritten in its folder under its old name, the node taking the
        // new shape at its old dates for as long; its new dates follow with the commit.
        const PeriodRec at = list[std::size_t(position)];
        PeriodRec reshaped = node;
        std::memcpy(reshaped.start, at.start, sizeof reshaped.start);
        std::memcpy(reshaped.end, at.end, sizeof reshaped.end);
        list[std::size_t(position)] = reshaped;
        RewriteTimetablesInNewShape(edit, position, FirstWeekDaysOf(old), wasCurrent);
        list[std::size_t(position)] = at;
    }

    const ListBeforeEdit before;
    CurrentPeriodKeeper current;
    const int workPeriod = g_flags.g_workTimetablePeriod, currentBefore = g_periods.g_curPeriod;
    if (wasCurrent) current.Moved(start, end);
    list.erase(list.begin() + position);
    newPosition = SortedPeriodPosition(start, end);
    list.insert(list.begin() + newPosition, node);
    RenumberPeriods();
    current.FindAgain();
    if (workPeriod == currentBefore) g_flags.g_workTimetablePeriod = g_periods.g_curPeriod;
    if (writes) {
        KeepSaturdayWords(edit, saturdays);
        if (const PeriodEditFailure failure = edit.Commit(&list); failure != PeriodEditFailure::kNone) {
            before.PutBack();
            g_flags.g_workTimetablePeriod = workPeriod;
            // The folder is as it was: the current period and its work are read in it again.
            if (shapeChanges && wasCurrent) ReadCurrentPeriodAgainAsItWas(FirstWeekDaysOf(old));
            TellCommitFailure(failure, failText, "期間のフォルダー名を変更できませんでした。");
            return PeriodEditResult::kFailed;
        }
    }
    // The working timetable the period had in its folder moved with it.
    if (folderStands && moves) MoveWorkTimetableRecord(oldFolder, newFolder);
    // What the window told of the timetables it rewrote in the folder before it took its new name
    // holds of them under that name.
    if (shapeChanges && moves) MoveToldTimetables(oldFolder, newFolder);
    if (wasCurrent && !shapeChanges) ApplyCurrentPeriodChange(newPosition, FirstWeekDaysOf(old), !HasWeekShape(old, shape));
    // Written, the edit said them as its words.
    if (!writes) TellClearedSaturdayPreferences(saturdays);
    return PeriodEditResult::kDone;
}

PeriodEditResult ChangeWholeYearMode(const PeriodWeekShape& shape) {
    auto& list = g_periods.g_periodList;
    if (list.empty() || !ShapeIsSound(shape)) return PeriodEditResult::kRefused;
    if (HasWeekShape(list[0], shape)) return PeriodEditResult::kUnchanged;
    PeriodRec node = list[0];
    node.timetableMode = std::int8_t(shape.mode);
    node.alternateSaturday = std::uint8_t(shape.alternateSaturday);
    node.daysPerWeek = std::uint8_t(ShapeDaysPerWeek(shape.mode, shape.daysPerWeek, shape.alternateSaturday));
    const ScopedBoxHeading heading(PeriodBoxHeading(PeriodDatesText(node)));
    if (!TablesReadAgainOnTheUsersWord()) return PeriodEditResult::kRefused;
    // The current period's changes not yet in its working copy are written first (a failure is said,
    // and nothing changes), before the year's timetables are read in the new shape.
    if (!KeepWorkTimetable()) return PeriodEditResult::kFailed;
    SaturdayChanges saturdays;
    if (!WritingSwitchedOff()) {
        const char* failText = "期間ファイルは作成できません。";
        const fs::path folder = g_settings.g_dataFolder;
        // The whole year's timetables lie in the timetable folder, the data folder itself as a rule.
        const bool inEdit = WorkTimetableFolder(0).lexically_normal() == folder.lexically_normal();
        PeriodEdit edit(folder);
        PeriodEditPlan plan;
        plan.folder = folder;
        plan.heldHere = g_periods.g_curPeriod == 0;
        plan.names = WithSaveCompanions(ShapeFileNames());
        if (inEdit)
            for (std::string& name : TimetableFilesOfFolder(folder)) plan.names.push_back(std::move(name));
        if (!edit.Begin(plan)) return RefusedOrFailedAtBegin(edit, failText);
        int wholeYear = 0;
        if (!FindAgainAfterEarlierEdit(edit, nullptr, nullptr, wholeYear)) return PeriodEditResult::kRefused;
        if (ListOnDiskIsNewer(edit)) {
            node = list[0];
            node.timetableMode = std::int8_t(shape.mode);
            node.alternateSaturday = std::uint8_t(shape.alternateSaturday);
            node.daysPerWeek = std::uint8_t(ShapeDaysPerWeek(shape.mode, shape.daysPerWeek, shape.alternateSaturday));
        }
        if (!AdaptFolderToShape(folder, node, shape, failText, saturdays)) {
            edit.Undo();
            return PeriodEditResult::kFailed;
        }
        const PeriodRec before = list[0];
        list[0] = node;
        // The whole year's timetables are part of the edit where they lie in the data folder.
        if (inEdit) RewriteTimetablesInNewShape(edit, 0, FirstWeekDaysOf(before), g_periods.g_curPeriod == 0);
        KeepSaturdayWords(edit, saturdays);
        // The whole year's line of the list does not change with its week shape.
        if (const PeriodEditFailure failure = edit.Commit(nullptr); failure != PeriodEditFailure::kNone) {
            list[0] = before;
            // The folder is as it was: the whole year and its work are read in it again.
            if (inEdit && g_periods.g_curPeriod == 0) ReadCurrentPeriodAgainAsItWas(FirstWeekDaysOf(before));
            TellCommitFailure(failure, failText, failText);
            return PeriodEditResult::kFailed;
        }
        if (!inEdit) {
            if (g_periods.g_curPeriod == 0) ApplyCurrentPeriodChange(0, FirstWeekDaysOf(before), true);
            else ReadAnotherPeriodInNewShape(0, FirstWeekDaysOf(before), nullptr);
        }
    } else {
        const PeriodRec before = list[0];
        list[0] = node;
        if (g_periods.g_curPeriod == 0) ApplyCurrentPeriodChange(0, FirstWeekDaysOf(before), true);
        TellClearedSaturdayPreferences(saturdays);
    }
    return PeriodEditResult::kDone;
}

PeriodEditResult DeletePeriod(int position) {
    auto& list = g_periods.g_periodList;
    if (position < 0 || position >= int(list.size())) {
        Tell("削除する期間を選択してください。");
        return PeriodEditResult::kRefused;
    }
    if (position == 0) {
        Tell("この期間を削除することはできません。");
        return PeriodEditResult::kRefused;
    }
    if (position == g_periods.g_curPeriod) {
        Tell("この期間は現在対象となっているために\n削除することはできません。");
        return PeriodEditResult::kRefused;
    }
    if (ShowMessage("この期間を削除してよろしいですか。", kListCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return PeriodEditResult::kRefused;
    const PeriodRec node = list[std::size_t(position)];
    const fs::path folder = PeriodFolderForDates(node.start, node.end);
    const bool writes = !WritingSwitchedOff();
    PeriodEdit edit(g_settings.g_dataFolder);
    if (writes) {
        std::error_code error;
        PeriodEditPlan plan;
        if (!folder.empty() && EntryExists(folder)) {
            if (!IsPeriodOwnFolder(folder) || !fs::is_directory(fs::symlink_status(folder, error))) {
                Tell("期間のフォルダーではないため、削除できません。");
                return PeriodEditResult::kRefused;
            }
            plan.folder = folder;
            plan.removed = true;
        }
        if (!edit.Begin(plan)) {
            if (edit.Busy()) return PeriodEditResult::kRefused;
            Tell("期間のフォルダーを削除できませんでした。");
            return PeriodEditResult::kFailed;
        }
        if (!FindAgainAfterEarlierEdit(edit, node.start, node.end, position)) return PeriodEditResult::kRefused;
        if (position == g_periods.g_curPeriod) {
            edit.Undo();
            Tell("この期間は現在対象となっているために\n削除することはできません。");
            return PeriodEditResult::kRefused;
        }
    }
    const ListBeforeEdit before;
    CurrentPeriodKeeper current;
    list.erase(list.begin() + position);
    RenumberPeriods();
    current.FindAgain();
    // The folder leaves the period names and the list in one commit; its files are removed after.
    if (writes) {
        if (const PeriodEditFailure failure = edit.Commit(&list); failure != PeriodEditFailure::kNone) {
            before.PutBack();
            if (failure == PeriodEditFailure::kList) TellCommitFailure(failure, "", "");
            else Tell("期間のフォルダーを削除できませんでした。");
            return PeriodEditResult::kFailed;
        }
        if (!edit.LeftBehind().empty())
            Tell("期間のフォルダーの次のファイルを削除できませんでした（" +
                 edit.LeftFolder().lexically_relative(g_settings.g_dataFolder).generic_string() + "）。" +
                 edit.LeftBehind());
    }
    return PeriodEditResult::kDone;
}
