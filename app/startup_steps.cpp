#include "app/startup_steps.h"

#include <algorithm>
#include <cstring>

#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/installation_files.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/master/classes.h"
#include "data/master/code_dict.h"
#include "data/master/meetings.h"
#include "data/master/rooms.h"
#include "data/master/teachers.h"
#include "data/state.h"
#include "data/store/data_store.h"
#include "data/store/import_backup.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "models/files/timetable_files.h"
#include "models/periods/new_data_set.h"
#include "models/periods/period_edit_journal.h"
#include "models/periods/period_split.h"
#include "platform/sjis_codec.h"
#include "ui/layout.h"

StartupLoadState g_startupLoad;

namespace {
StateResetter resetter([] { g_startupLoad = StartupLoadState{}; });

bool IsUnread(int loadNumber) { return !IsTableReadWhole(SaveNumberOfLoaded(loadNumber)); }

// The loader's number of the master table a dictionary kind refers to; 0 for the other kinds.
int FileOfKind(char kind) {
    switch (kind) {
    case 'A': return 11;
    case 'C': return 5;
    case 'G': return 10;
    case 'M': return 12;
    case 'R': return 6;
    case 'S': return 16;
    case 'T': return 4;
    default: return 0;
    }
}

// True when the entry names a record of a master table that the table does not hold.
bool IsOrphanEntry(const CodeDictRec& entry) {
    if (std::memcmp(entry.code + 1, "9999", 4) == 0) return false;
    const int file = FileOfKind(entry.code[0]);
    if (file == 0 || IsUnread(file)) return false;
    switch (entry.code[0]) {
    case 'A': return DutyExists(entry.code) == 0;
    case 'C': return ClassExists(entry.code) == 0;
    case 'G': return GradeExists(entry.code) == 0;
    case 'M': return MeetingExists(entry.code) == 0;
    case 'R': return RoomExists(entry.code) == 0;
    case 'S': return SubjectAreaExists(entry.code) == 0;
    case 'T': return TeacherExists(entry.code) == 0;
    default: return false;
    }
}

int DictionaryEntries() {
    const auto& d = g_store;
    return std::clamp(d.g_codeDictCount, 0, int(d.g_codeDict.size()));
}

std::string Text(const std::string& sjis) { return SjisToUtf8(sjis); }
}  // namespace

int CopyEventTemplate(const fs::path& templateFolder, const fs::path& dataFolder, const std::string& templateBase,
                      const std::string& targetBase) {
    if (WritingSwitchedOff()) return 0;
    std::string bytes;
    if (!ReadWholeFile(ResolveExistingPath(templateFolder, templateBase + ".DAT"), bytes)) return 0;
    const fs::path target = ResolveExistingPath(dataFolder, targetBase + ".DAT");
    const fs::path temp = dataFolder / (targetBase + ".$$$");
    const fs::path backup = dataFolder / (targetBase + ".BAK");
    TextFileWriter out;
    if (!out.Open(temp)) return 1;
    if (!out.WriteRaw(bytes) || !out.Close()) {
        out.Discard();
        return 1;
    }
    ReplaceDataFile(target, backup, temp);
    return 1;
}

void RecoverInstallationRewrites(const fs::path& programFolder) {
    const InstallationFiles installation = FindInstallationFiles(programFolder);
    int update = kUpdateOnClose;
    if (ReadSettingsWritingSwitch(installation.settings, update) && update == kUpdateOff) return;
    const fs::path dataFolder = InstallationDataFolder(programFolder);
    if (!dataFolder.empty() && SameFolder(dataFolder, programFolder)) return;
    // The settings are not read yet: their switch, read above, is the one that holds.
    const int kept = g_settings.g_updateSetting;
    g_settings.g_updateSetting = update;
    static_cast<void>(RecoverCutShortRewrites(programFolder));
    g_settings.g_updateSetting = kept;
}

namespace {
// Says text in a box of the start once the folder's lock is let go: the settling decides under the
// lock what it has to say, and a box left open keeps no other program from the folder.
void TellAtStart(std::string text, unsigned flags) {
    WhenFolderLockGoes([text = std::move(text), flags] { ShowMessage(text, kSystemCaption, flags | MB_SYSTEMMODAL); });
}

// The work folders, marks and leftovers the settling found to be links, named in one box (once the
// lock is let go): each was left as it is, nothing followed through it.
void TellLinksLeftAsIs(const fs::path& dataFolder) {
    const std::vector<fs::path> links = LinksLeftAsIs();
    if (links.empty()) return;
    std::string text = "次のものはシンボリックリンクのため、中断された処理の後始末をせず、そのままにしました。";
    for (const fs::path& link : links) {
        const fs::path inside = link.lexically_relative(dataFolder);
        text += '\n';
        text += (inside.empty() || *inside.begin() == ".." ? link : inside).generic_string();
    }
    text += "\nリンクの先のファイルは、読み込みも変更もしていません。";
    TellAtStart(std::move(text), MB_OK | MB_ICONWARNING);
}
}  // namespace

bool RecoverImportAtStart(const fs::path& dataFolder) {
    // An import's folders are another program's while it holds the lock: its import may be running.
    // The data files are then read only when no import has begun to change them.
    const FolderLock lock(dataFolder);
    if (!lock.Held()) {
        if (!ImportCutShort(dataFolder)) return true;
        ShowMessage(FolderBusyText(lock.Holder()) +
                        "\n「読込」の途中のデータのため、読み込めません。\nその作業が終わってから、もう一度起動してください。",
                    kSystemCaption, MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
        return false;
    }
    const ImportRecovery recovered = RecoverCutShortImport(dataFolder);
    TellLinksLeftAsIs(dataFolder);
    switch (recovered) {
    case ImportRecovery::kNothing:
        return true;
    case ImportRecovery::kUndone:
        TellAtStart("前回の「読込」が完了していなかったため、読込前のデータに戻しました。", MB_OK | MB_ICONINFORMATION);
        return true;
    case ImportRecovery::kFinished:
        TellAtStart("前回の「読込」は終了処理の途中で中断されていたため、その処理を完了しました。",
                    MB_OK | MB_ICONINFORMATION);
        return true;
    case ImportRecovery::kWritingOff:
        TellAtStart("前回の「読込」が完了していないデータです。\n書込みが禁止されているため、読込前のデータに戻せません。",
                    MB_OK | MB_ICONERROR);
        return false;
    case ImportRecovery::kFailed:
    case ImportRecovery::kBusy:
        break;
    }
    TellAtStart("前回の「読込」が完了していないデータですが、読込前のデータに戻せませんでした。\n"
                "読込前のデータはフォルダ import_backup.new にあります。",
                MB_OK | MB_ICONERROR);
    return false;
}

namespace {
// The user answered No to the take-over at this start: the start goes on without asking again.
bool g_takeOverDeclined = false;
// The default print templates wait for the next start: the folder was held when they were to be made.
bool g_templatesLeft = false;

// Says, once in the start, that another program holds the data folder and what the start leaves
// for it: the start's later steps that this very lock refuses (the period list made for a folder
// without one), and a close with nothing to write, say it no more.
void TellFolderHeldAtStart(const FolderLockHolder& holder) {
    if (FolderLockLeftToHolder(holder)) return;
    ShowMessage(FolderBusyText(holder) + "\n中断された処理の後始末をせずに起動します。" +
                    (g_templatesLeft ? "\n印刷の既定のテンプレートは、\n次に起動したときに作ります。" : ""),
                kSystemCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
    NoteFolderLockLeftToHolder(holder);
}

// Whether the lock, which may have been left by a computer that is now off, is taken over: the box
// names the holder and since when.
int AskTakeOverAtStart(const FolderLock& lock) {
    return ShowMessage(FolderBusyText(lock.Holder()) + "\n\n" + FolderLockTakeOverCondition(lock.Holder()) +
                           "\nときに限り、「はい」を押してください。\nロックを引き継ぎ、中断された処理の\n後始末をして起動します。\n"
                           "「いいえ」を押すと、後始末をせずに起動します。",
                       kSystemCaption, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_SYSTEMMODAL);
}

// The start finds the lock held: the user is told by whom and since when, and where the holder may
// be a computer that is off, asked whether to take the lock over. True when it was taken over.
bool OfferTakeOverAtStart(FolderLock& lock) {
    // Answered No already: the question said that the start goes on without settling.
    if (g_takeOverDeclined && lock.MayBeTakenOver()) return false;
    if (!FolderLockTakeOverOffered() || !lock.MayBeTakenOver()) {
        TellFolderHeldAtStart(lock.Holder());
        return false;
    }
    if (AskTakeOverAtStart(lock) != IDYES) {
        g_takeOverDeclined = true;
        NoteFolderLockLeftToHolder(lock.Holder());
        return false;
    }
    // The start settles what follows itself.
    if (lock.TakeOver(false)) return true;
    TellFolderHeldAtStart(lock.Holder());
    return false;
}
}  // namespace

bool TakeOverDeclinedAtStart() { return g_takeOverDeclined; }
void NoteDefaultTemplatesLeftToNextStart() { g_templatesLeft = true; }

void SettleNewDataSetAtStart(const fs::path& installFolder) {
    auto& s = g_settings;
    RecordedNewDataSet recorded;
    const fs::path& folder = recorded.folder;
    switch (SettleRecordedNewDataSet(installFolder, s.g_dataFolder, recorded)) {
    case NewDataSetSettling::kNothing:
        return;
    case NewDataSetSettling::kFinished: {
        // Whole: the settings name its folder now, as the end of 新規 names it (relative to the
        // installation where 新規 named it so), and its standard pieces are built where 新規 was to
        // build them; the record goes once the settings name it.
        s.g_dataFolder = s.g_fileFolder = s.g_timetableFolder = recorded.named;
        bool named = false;
        {
            // The settings are rewritten under the installation folder's lock: what the killed run
            // left of that lock, taking or letting it go for its own rewrite, goes with it.
            const FolderLock lock(installFolder);
            if (lock.Held()) RemoveFolderLockLeftovers(FolderLockFolderOf(installFolder));
            named = WriteSettingsFile(kSettingsBaseName, installFolder) == SETTINGS_WRITTEN;
        }
        const std::string unbuilt = recorded.standardPieces ? BuildStandardPieceFiles() : std::string();
        if (named) ForgetNewDataSet(installFolder);
        ShowMessage(std::string(kNewDataSetFinishedText).append(folder.string()), kSystemCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        if (!unbuilt.empty())
            ShowMessage(kStandardPiecesNotBuiltText + unbuilt, "自動コマ作成", MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
        return;
    }
    case NewDataSetSettling::kUndone:
        ShowMessage(std::string(kNewDataSetUndoneText).append(folder.string()), kSystemCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return;
    case NewDataSetSettling::kFailed:
        ShowMessage(std::string(kNewDataSetNotSettledText).append(folder.string()), kSystemCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
        return;
    }
}

void OfferDataFolderTakeOverAtStart(const fs::path& dataFolder) {
    g_takeOverDeclined = false;
    g_templatesLeft = false;
    ClearFolderLockLeftToHolder();
    ForgetFolderLockToldAtStart();
    if (!FolderLockTakeOverOffered() || WritingSwitchedOff()) return;
    FolderLock lock(dataFolder);
    if (lock.Held() || !lock.MayBeTakenOver()) return;
    if (AskTakeOverAtStart(lock) != IDYES) {
        g_takeOverDeclined = true;
        NoteFolderLockLeftToHolder(lock.Holder());
        return;
    }
    // Taken over and let go: the settling steps of the start take the lock again.
    static_cast<void>(lock.TakeOver(false));
}

namespace {
// True when name is that of a period's folder in dataFolder: eight digits, a folder (not a link).
bool IsPeriodFolderIn(const fs::path& dataFolder, const std::string& name) {
    std::error_code e;
    return name.size() == 8 && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           fs::is_directory(fs::symlink_status(dataFolder / name, e));
}

// The period folders of the data folder as it stands: only its entries that are no regular files
// are looked at (a folder of thousands of timetables passes over them in its listing).
std::vector<std::string> PeriodFoldersIn(const fs::path& dataFolder) {
    std::vector<std::string> names;
    static_cast<void>(AnyFolderEntryButFiles(dataFolder, [&](std::string_view name) {
        if (IsPeriodFolderIn(dataFolder, std::string(name))) names.emplace_back(name);
        return false;
    }));
    return names;
}

// Says, once the folder's lock is let go, what the start did with a save of the tables cut short.
void TellTableSetRecovery(TableSetRecovery recovery) {
    const char* text = recovery == TableSetRecovery::kUndone     ? kTableSaveUndoneText
                       : recovery == TableSetRecovery::kFinished ? kTableSaveFinishedText
                       : recovery == TableSetRecovery::kFailed   ? kTableSaveNotSettledText
                                                                 : nullptr;
    if (!text) return;
    const unsigned icon = recovery == TableSetRecovery::kFailed ? MB_ICONWARNING : MB_ICONINFORMATION;
    WhenFolderLockGoes([text, icon] { ShowMessage(text, kSystemCaption, MB_OK | icon | MB_SYSTEMMODAL); });
}
}  // namespace

bool RecoverSplitAndSavesAtStart(const fs::path& dataFolder) {
    // What follows is settled only under the data folder's lock: where another program holds it, the
    // files of its split, edit, save or rewrite are in its hands, and the start goes on without
    // settling.
    // A lock left by a computer that is off may be taken over on the user's word.
    FolderLock lock(dataFolder);
    if (!lock.Held() && !OfferTakeOverAtStart(lock)) return true;
    // What a program killed while it took or gave back the lock left beside it.
    RemoveFolderLockLeftovers(FolderLockFolderOf(dataFolder));
    const SplitRecovery split = RecoverCutShortSplit(dataFolder);
    TellLinksLeftAsIs(dataFolder);
    switch (split) {
    case SplitRecovery::kNothing:
        break;
    case SplitRecovery::kUndone:
        TellAtStart("前回の「期間分割」が完了していなかったため、\n期間分割前のデータに戻しました。\n"
                    "期間は「期間」の「新規」で登録できます。",
                    MB_OK | MB_ICONINFORMATION);
        break;
    case SplitRecovery::kFinished:
        TellAtStart("前回の「期間分割」は終了処理の途中で中断されていたため、\nその処理を完了しました。",
                    MB_OK | MB_ICONINFORMATION);
        break;
    case SplitRecovery::kWritingOff:
        TellAtStart("前回の「期間分割」が完了していないデータです。\n書込みが禁止されているため、その処理を完了できません。"
                    "\n期間分割前のデータで起動します。",
                    MB_OK | MB_ICONWARNING);
        break;
    case SplitRecovery::kFailed:
    case SplitRecovery::kBusy:
        TellAtStart("前回の「期間分割」が完了していないデータですが、\nその処理を完了できませんでした。\n"
                    "期間分割のデータはフォルダ period_split.new にあります。",
                    MB_OK | MB_ICONERROR);
        return false;
    }
    // A period's edit cut short is finished or undone without a word, as a save is: the periods are
    // those before it or those after it.
    const PeriodEditRecovery edit = RecoverCutShortPeriodEdit(dataFolder);
    TellLinksLeftAsIs(dataFolder);
    switch (edit) {
    case PeriodEditRecovery::kNothing:
    case PeriodEditRecovery::kUndone:
    case PeriodEditRecovery::kFinished:
        break;
    case PeriodEditRecovery::kWritingOff:
        TellAtStart("前回の「期間」の編集が完了していないデータです。\n書込みが禁止されているため、その処理を完了できません。",
                    MB_OK | MB_ICONWARNING);
        break;
    case PeriodEditRecovery::kFailed: {
        // Appended piece by piece: the compiler takes a text put before a string for an overflow.
        std::string text = "前回の「期間」の編集が完了していないデータですが、\nその処理を完了できませんでした。\n編集のデータはフォルダ ";
        text.append(kPeriodEditWorkFolderName).append(".new または ").append(kPeriodEditWorkFolderName).append(".tmp にあります。");
        TellAtStart(std::move(text), MB_OK | MB_ICONERROR);
        return false;
    }
    }
    // The period list follows a 時間割保存 cut short after the pair's commit: a save before its commit
    // lets the list be, seen before the pairs are settled; the list names the pair after them.
    std::string followed;
    static_cast<void>(FollowTimetableSaveInPeriodList(dataFolder, false, followed));
    // A save of the tables cut short is finished or undone, in the data folder and in each period's,
    // and the user is told which: the edits of the last session are all kept or all gone.
    TellTableSetRecovery(RecoverTableSetSave(dataFolder));
    for (const std::string& name : PeriodFoldersIn(dataFolder)) TellTableSetRecovery(RecoverTableSetSave(dataFolder / name));
    // The timetables and the data files lie in the data folder and in the period folders (named by
    // their dates).
    static_cast<void>(RecoverTimetableSaves(dataFolder));
    static_cast<void>(RecoverSavedFileDeletions(dataFolder));
    static_cast<void>(RecoverCutShortRewrites(dataFolder));
    for (const std::string& name : PeriodFoldersIn(dataFolder)) {
        static_cast<void>(RecoverTimetableSaves(dataFolder / name));
        static_cast<void>(RecoverSavedFileDeletions(dataFolder / name));
        static_cast<void>(RecoverCutShortRewrites(dataFolder / name));
    }
    if (FollowTimetableSaveInPeriodList(dataFolder, true, followed) == PeriodListFollow::kNamed)
        WhenFolderLockGoes([text = std::string(kPeriodListFollowedText).append(SjisToUtf8(followed))] {
            ShowMessage(text, kSystemCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        });
    TellLinksLeftAsIs(dataFolder);
    return true;
}

void SettleAfterTakeOver(const fs::path& dataFolder) {
    if (RecoverImportAtStart(dataFolder)) static_cast<void>(RecoverSplitAndSavesAtStart(dataFolder));
}

void NoteUnreadFiles(const std::vector<DataFileReport>& reports) {
    const std::string text = NotReadWholeFilesText(reports);
    if (!text.empty()) ShowMessage(text, kSystemCaption, MB_OK | MB_ICONWARNING | MB_SYSTEMMODAL);
}

void KeepUnreadTablesUnmodified() {
    for (int number = 2; number <= 20; ++number)
        if (!IsTableReadWhole(number))
            if (int* flag = SavedTableFlag(number)) *flag = 0;
}

int PurgeOrphanCodes() {
    if (IsUnread(2)) return 0;
    auto& dict = g_store.g_codeDict;
    bool found = false;
    for (int i = 0; i < DictionaryEntries() && !found; ++i) found = IsOrphanEntry(dict[std::size_t(i)]);
    if (!found) return 0;
    if (ShowMessage("基礎情報に登録されていないコードを削除しますか。", kSystemCaption,
                    MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) != IDYES)
        return 0;
    int deleted = 0;
    // A deletion closes the gap: the entry that moves into the freed place is tested next.
    for (int i = 0; i < DictionaryEntries();) {
        if (IsOrphanEntry(dict[std::size_t(i)]) && DeleteCodeDictEntry(i + 1) >= 0) {
            ++deleted;
            continue;
        }
        ++i;
    }
    return deleted;
}

void MarkSaturdayLinkSlots() {
    const auto& s = g_settings;
    if (s.g_timetableMode != TT_MODE_FIXED) return;
    for (int p = 1; p <= std::min(s.g_periodsPerDay, g_maxPeriodsPerDay); ++p) {
        const int link = s.g_saturdayLinks[std::size_t(p)];
        if (link > 0) SetSchoolSlotState(link / 10, link % 10, -90);
    }
}

void ResetCreationLayouts() {
    auto& l = g_startupLoad;
    const auto& s = g_settings;
    InitGridLayoutPreset(LAYOUT_ONE_CLASS, l.g_manualLayouts[0]);
    InitGridLayoutPreset(LAYOUT_ONE_TEACHER, l.g_manualLayouts[1]);
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, l.g_manualLayouts[2]);
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, l.g_swapLayouts[0]);
    InitGridLayoutPreset(LAYOUT_ALL_TEACHERS, l.g_swapLayouts[1]);
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, l.g_partialFixLayout);
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, l.g_allocationLayouts[0]);
    InitGridLayoutPreset(LAYOUT_ALL_CLASSES, l.g_allocationLayouts[1]);
    const bool twoWeek = s.g_timetableMode == TT_MODE_FIXED || s.g_timetableMode == TT_MODE_VARIABLE;
    const int days = twoWeek ? s.g_week1Days : s.g_cycleDays;
    for (auto& layout : l.g_manualLayouts) {
        layout.xx = days;
        layout.yy = s.g_periodsPerDay;
        layout.kei1 = 3;
    }
    l.g_allocationLayouts[1].kno2 = 4;
    l.g_allocationLayouts[1].kno3 = 3;
}

void SetPrintLogFont(int logPixelsY) {
    static constexpr int kPoints[] = {8, 9, 10, 11, 12, 14, 16};
    const auto& s = g_settings;
    const int size = kPoints[std::clamp(s.g_printSizeIndex, 0, 6)];
    const std::string& face = g_texts.g_fontFaces[std::size_t(std::clamp(s.g_printFont, 0, 1))];
    g_startupLoad.g_printLogFont = PointLogFont(face, size, logPixelsY);
}

std::string SaturdayLinkCheckText() {
    const auto& s = g_settings;
    if (s.g_timetableMode != TT_MODE_FIXED) return {};
    const int periods = std::min(s.g_periodsPerDay, g_maxPeriodsPerDay);
    auto linked = [&](int day, int period) {
        for (int p = 1; p <= g_maxPeriodsPerDay; ++p)
            if (s.g_saturdayLinks[std::size_t(p)] == day * 10 + period) return true;
        return false;
    };
    const auto& t = g_texts;
    std::string lines;
    for (int p = 1; p <= periods; ++p) {
        const int link = s.g_saturdayLinks[std::size_t(p)];
        if (link <= 0) continue;
        const int d = link / 10, q = link % 10;
        if (q < 1 || q > s.g_periodsPerDay) continue;
        // The counterpart is the same weekday and period in the other week; its name is that of
        // the linked day's weekday in its own week.
        int day = 0, weekday = 0;
        const char* week = nullptr;
        if (d > 6) {
            day = d - 6;
            weekday = d - 6;
            week = "１週目";
        } else if (d >= 1) {
            day = d + 6;
            weekday = d;
            week = "２週目";
        }
        if (!week || day > s.g_cycleDays || weekday > 7) continue;
        if (GetSchoolSlotState(day, q) != 0 || linked(day, q)) continue;
        lines += std::string(week) + " " + Text(t.g_weekdayNames[std::size_t(weekday)]) + "曜日 " +
                 Text(t.g_periodNumerals[std::size_t(q)]) + "時間\n";
    }
    if (lines.empty()) return {};
    return lines + "に何かを設定してください。";
}
