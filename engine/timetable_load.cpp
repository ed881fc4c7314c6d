#include "engine/timetable_load.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <set>
#include <vector>

#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/records.h"
#include "data/state.h"
#include "data/store/linking.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/lessons_left_out.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "data/files/folder_file_changes.h"
#include "engine/work_of_old_shape.h"

namespace {
bool IsKlmExtension(const std::string& name, std::size_t dot) {
    if (name.size() < dot + 4) return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(name[dot + 1 + i])) != "klm"[i]) return false;
    return true;
}

// The timetable just opened or written is the current period's working timetable, which the
// store is loaded again from.
void SetWorkTimetableSource(const fs::path& folder, const std::string& name) {
    RecordWorkTimetable(g_periods.g_curPeriod, folder, name);
    g_flags.g_workTimetablePeriod = g_periods.g_curPeriod;
}

// The store holds what its files hold: a screen's close has nothing to write.
void MarkStoreAsLoaded() { g_placement.g_timetableModified = 0; }

// The pairs this run has told the user were read only in part: the working timetable loaded again
// from one of them is not told again, one loaded first from a period's folder is.
std::set<fs::path> g_toldPartlyRead;
StateResetter partlyReadResetter([] { g_toldPartlyRead.clear(); });

// Tells the user that the pair name of folder was read only in part (always, or once a run).
void TellPartlyRead(const fs::path& folder, const std::string& name, bool always) {
    if (g_toldPartlyRead.insert((folder / DiskFileName(name)).lexically_normal()).second || always)
        ShowPartlyReadTimetable(name);
}

// The pairs this run has told the user what their load did not place, each with the week shape it
// was read in: read again in the same week, the working timetable is not told again; read in
// another (期間 > 変更), it is.
std::set<std::string> g_toldNotPlaced;
StateResetter notPlacedResetter([] { g_toldNotPlaced.clear(); });

// Places the timetable just read again (RebuildTimetable); the cells of the read that did not come
// back, which a second week read after a guessed first week drops, by number (a block's cells each,
// as every count of コマ the program says).
int RebuildCountingDrops(IDrawContext* dc) {
    RebuildTimetable(dc);
    return int(LessonsLeftOutByLastRebuild().size());
}

// Lines of the last load passed over because the week has no cell for them.
int LinesOutsideTheWeek() {
    const auto& t = g_timetableFiles;
    return t.g_outsideWeekTimetableLines + t.g_unrepeatedSecondWeekLines + t.g_unreadSecondWeekLines;
}

// After a load of folder's pair name: the lines of TEMP9999 that the week has no cell for stay in its
// backup until the user saves.
void NoteWorkLeftOut(const fs::path& folder, const std::string& name) {
    if (SameNameIgnoringCase(name, kWorkTimetableName) && LinesOutsideTheWeek() > 0) NoteWorkTimetableLeftOut(folder);
}

// The lines the last load passed over because their cells lie outside the week, the fixed mode's
// second-week lines that are not the first week's lessons, and the second week's lines the weekly
// mode does not read, in words.
NotPlacedLinesNamed NotPlacedLinesInWords() {
    NotPlacedLinesNamed named;
    for (const OutsideWeekLine& line : g_timetableFiles.g_outsideWeekLines) named.outside.push_back(OutsideWeekLineText(line));
    for (const OutsideWeekLine& line : g_timetableFiles.g_unrepeatedSecondWeekLinesKept)
        named.unrepeated.push_back(OutsideWeekLineText(line));
    for (const OutsideWeekLine& line : g_timetableFiles.g_unreadSecondWeekLinesKept)
        named.unread.push_back(OutsideWeekLineText(line));
    return named;
}

// Tells the user what the load of the pair name of folder did not place, when it left anything out
// (always, or once a run for each week shape); dropped, the lessons its placing dropped, is said
// with a second week read after a guessed first week.
void TellNotPlaced(const fs::path& folder, const std::string& name, bool always, int dropped, bool workWritten = false) {
    if (!TimetableLinesNotPlaced()) return;
    const auto& s = g_settings;
    const std::string key = (folder / DiskFileName(name)).lexically_normal().string() + "\n" +
                            std::to_string(s.g_timetableMode) + "/" + std::to_string(s.g_week1Days) + "/" +
                            std::to_string(s.g_cycleDays) + "/" + std::to_string(s.g_periodsPerDay);
    if (!g_toldNotPlaced.insert(key).second && !always) return;
    const NotPlacedLinesNamed named = NotPlacedLinesInWords();
    ShowNotPlacedTimetableLines(name, g_timetableFiles.g_secondWeekShapeUntold ? dropped : 0, named, workWritten);
}

// What the load of a period's working timetable read, to say what it did not place once it is
// known whether the store was written at once.
struct WorkLoaded {
    WorkTimetableFile work;
    int read = 2;
    int dropped = 0;
    // Saved in the weekly mode and read in a two-week shape: its one want is the .KL2 it never had.
    bool secondWeekNew = false;
};

// A read (its result read) of a pair in the two-week shape of a change from the weekly mode that
// wanted nothing but the second week's file, which a pair saved weekly never has: a missing file, not
// an empty one, every line of the first week read.
bool OnlySecondWeekMissing(int read) {
    const auto& t = g_timetableFiles;
    return read == 1 && g_settings.g_timetableMode != TT_MODE_WEEKLY && t.g_unreadTimetableFile == 1 &&
           !t.g_unreadTimetableFileEmpty && t.g_skippedTimetableLines == 0;
}

// The cell lines of the pair name of folder's file (0 .KLM, 1 .KL2) as a reader finds it; a line each
// class cell.
int PairFileCells(const fs::path& folder, const std::string& name, int file);

// LoadWorkTimetable without its word on the lines not placed (TellWorkLoaded says it). fromWeekly: the
// load of a change from the weekly mode, in which a working timetable without its .KL2 is not read in
// part (the write that follows gives it one, said).
WorkLoaded LoadWorkTimetableUnsaid(IDrawContext* dc, bool fromWeekly = false) {
    WorkLoaded loaded;
    // Only the current period's own working timetable is brought in.
    if (const WorkTimetableFile work = WorkTimetableOf(g_periods.g_curPeriod); !work.Empty()) {
        // A missing file is an empty timetable; one that is no timetable file is said, and so is one
        // read only in part the first time this run loads it (a period's work from an earlier run).
        const int read = LoadTimetableFiles(work.folder, work.name, 0);
        const bool secondWeekNew = fromWeekly && OnlySecondWeekMissing(read);
        if (read == 2) ShowUnreadableTimetable(work.name);
        else if (TimetableReadInPart(read) && !secondWeekNew) TellPartlyRead(work.folder, work.name, false);
        if (read == 0 && SameNameIgnoringCase(work.name, kWorkTimetableName)) NoteWorkTimetableRead(work.folder);
        g_flags.g_workTimetablePeriod = g_periods.g_curPeriod;
        loaded = {work, read, RebuildCountingDrops(dc), secondWeekNew};
        NoteWorkLeftOut(work.folder, work.name);
    } else {
        RebuildTimetable(dc);
    }
    // Whatever was read, the file stays as it is until the user changes the timetable.
    MarkStoreAsLoaded();
    return loaded;
}

// Says what the load of the working timetable did not place; written, the store was written as its
// TEMP9999 just after the load, without those lines.
void TellWorkLoaded(const WorkLoaded& loaded, bool written) {
    if (!loaded.work.Empty() && loaded.read != 2)
        TellNotPlaced(loaded.work.folder, loaded.work.name, false, loaded.dropped, written);
}

// RestoreWorkTimetable without its word on the lines not placed; nullopt when the period has no
// working timetable.
std::optional<WorkLoaded> RestoreWorkTimetableUnsaid(IDrawContext* dc, bool fromWeekly = false) {
    // The period read again: a working copy another program made where this one found none is what
    // the window shows.
    static_cast<void>(TakeUpWorkCopyMadeElsewhere(g_periods.g_curPeriod));
    if (!WorkTimetableBelongsHere()) return std::nullopt;
    RefreshSlotTables();
    const WorkLoaded loaded = LoadWorkTimetableUnsaid(dc, fromWeekly);
    auto& f = g_flags;
    f.g_linkState = 2;
    f.g_dataChangeLevel = 0;
    f.g_workTimetableValid = 1;
    return loaded;
}

// The bytes of file (0 .KLM, 1 .KL2) of the pair name of folder as a reader finds it; nullopt when
// the file does not stand (a backup read in its place included).
std::optional<std::string> PairFileBytes(const fs::path& folder, const std::string& name, int file) {
    const fs::path path = TimetablePairFileToRead(folder, name, file);
    std::string bytes;
    if (!TimetableFileReadFromBackup(path, file).empty() || !FileExists(path) || !ReadWholeFile(path, bytes))
        return std::nullopt;
    return bytes;
}

// The cell lines of a pair file's bytes: the header line, then a line each class cell.
int CellLinesIn(const std::string& bytes) { return std::max(0, int(std::count(bytes.begin(), bytes.end(), '\n')) - 1); }

int PairFileCells(const fs::path& folder, const std::string& name, int file) {
    const std::optional<std::string> bytes = PairFileBytes(folder, name, file);
    return bytes ? CellLinesIn(*bytes) : 0;
}

// Says that the pair name of folder, saved in the weekly mode, was written whole in its period's new
// two-week shape (ShowSecondWeekWritten), with what its second week holds.
void TellSecondWeekWritten(const fs::path& folder, const std::string& name) {
    ShowSecondWeekWritten(name, PairFileCells(folder, name, 0), PairFileCells(folder, name, 1));
}

// A pair saved in a period's folder, just read into the store and placed in the period's new week
// shape (read: what the read returned), is written again at once in the new shape's layout with what
// the new shape holds, its files before kept as its backups (NAME.BAK, NAME.BK2, as a save keeps
// them), so that every reader of the folder, one that reads the files alone included, reads it in
// the shape the folder says, at the next start too, and what the new shape no longer holds stays on
// disk. A pair read only in part is left as it is (a write would take the place of a file it did not
// read), and so is one that cannot be written (the write refused or failed, writing switched off);
// but a pair saved in the weekly mode (fromWeekly) that has no .KL2 in the two-week shape it now has is
// written whole, its second week as the program fills it for the working timetable, and said so.
// What the change left out of it is then said (its period's dates first when periodDates is given),
// with what became of the pair.
// Backups that keep rows an earlier change passed over (the mark NAME.KPT) stay as they are until the
// user saves the name: a change that passes over rows again keeps the pair before it as further
// backups (NAME.B11, NAME.B21 ...), and the box says where each set of rows is.
void RewritePairInNewShape(const fs::path& folder, const std::string& name, int read, const std::string& periodDates = {},
                           bool fromWeekly = false) {
    const bool secondWeekMissing = fromWeekly && OnlySecondWeekMissing(read);
    const bool whole = !TimetableLinesNotPlaced() && LessonsLeftOutByLastRebuild().empty();
    // A file the write replaced is kept as its backup; one it found holding its new bytes is not
    // written (and its backup not renewed), one of a second week a weekly shape has no file for goes
    // to its backup. The box of a pair not held whole names the backups that hold its files before.
    const bool keptBefore = TimetableBackupsKept(folder, name);
    const std::vector<std::string> keptFiles = keptBefore ? KeptTimetableBackups(folder, name) : std::vector<std::string>{};
    // Only the files the write replaces are kept, and named: a pair held whole needs no further
    // backup (a .KL2 that a weekly shape takes away holds no row then: its rows would be passed over).
    std::array<bool, kTimetablePairFiles> replaced = PairFilesASaveReplaces(folder, name);
    std::optional<std::string> before[2];
    // A file of the pair with no cell line (a week's file with its header alone) holds no row the
    // change could pass over: its backup is neither kept nor named.
    const auto holdsRows = [](const std::optional<std::string>& bytes) { return bytes && CellLinesIn(*bytes) > 0; };
    if (!whole)
        for (int file = 0; file < 2; ++file) {
            before[file] = PairFileBytes(folder, name, file);
            if (!holdsRows(before[file])) replaced[std::size_t(file)] = false;
        }
    std::vector<std::string> further;
    bool written = false;
    if ((read == 0 || secondWeekMissing) && !WritingSwitchedOff()) {
        bool ready = true, marked = false;
        if (keptBefore) {
            if (!whole) ready = KeepPairAsFurtherBackup(folder, name, further, nullptr, replaced) == 0;
        } else if (!whole) {
            ready = MarkTimetableBackupsKept(folder, name, marked, replaced);
        }
        written = ready && SaveTimetableFiles(folder, name, keptBefore) == TIMETABLE_SAVED;
        if (!written) {
            // Nothing was replaced: the mark and the copies made for this write go.
            DiscardFurtherBackups(folder, name, further);
            const FolderLock lock(folder);
            if (lock.Held() && marked) {
                static_cast<void>(RemoveFolderFile(KeptBackupsMarkOf(folder, name)));
                SyncFolder(folder);
            }
            further.clear();
        }
    }
    if (written && secondWeekMissing) TellSecondWeekWritten(folder, name);
    const std::string earlier = keptBefore && !keptFiles.empty() ? EarlierLeftOutKeptText(name, keptFiles) : std::string{};
    if (whole) {
        if (!earlier.empty()) {
            const std::string text = periodDates.empty() ? earlier : "期間 " + periodDates + "：\n" + earlier;
            ShowMessage(text, "時間割", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        }
        return;
    }
    std::string closing;
    if (!written) {
        closing = LeftOutNotWritten(name);
    } else if (keptBefore) {
        closing = LeftOutWrittenKeeping(name, further);
    } else {
        bool kept[2] = {false, false};
        for (int file = 0; file < 2; ++file)
            kept[file] = holdsRows(before[file]) && PairFileBytes(folder, name, file) != before[file];
        closing = LeftOutWrittenAsSaved(name, kept[0], kept[1]);
    }
    if (!earlier.empty()) closing += "\n" + earlier;
    if (TimetableLinesNotPlaced()) {
        const NotPlacedLinesNamed named = NotPlacedLinesInWords();
        const int dropped = g_timetableFiles.g_secondWeekShapeUntold ? int(LessonsLeftOutByLastRebuild().size()) : 0;
        ShowNotPlacedTimetableLines(name, dropped, named, false, closing);
    }
    if (periodDates.empty()) ShowLessonsLeftOut(name, LessonsLeftOutByLastRebuild(), closing);
    else ShowLessonsLeftOutOfPeriod(periodDates, name, LessonsLeftOutByLastRebuild(), closing);
}
}  // namespace

// A change of the week shape left lessons of the working copy TEMP9999 out (not put back where they
// stood): the write that follows keeps the pair before in backups that stay until the user saves.
void NoteWorkLessonsLeftOut(const WorkTimetableFile& work) {
    if (!LessonsLeftOutByLastRebuild().empty() && SameNameIgnoringCase(work.name, kWorkTimetableName))
        NoteWorkTimetableLeftOut(work.folder);
}

// The closing of the box of the working timetable's lessons a change of the week shape left out:
// written, the backups of TEMP9999 that keep them are named: those the write made of the files it
// replaced (before: the pair's files before it), or the further ones it made, with those an earlier
// change's rows stay in.
std::string WorkLeftOutClosing(const WorkTimetableFile& work, bool written, const std::optional<std::string> (&before)[2]) {
    if (!written) return kLeftOutUntilSaved;
    if (!SameNameIgnoringCase(work.name, kWorkTimetableName) || !LeftOutWorkKept(work.folder)) return kLeftOutWrittenAsWork;
    const int further = g_timetableFiles.g_workFurtherBackup;
    const std::string disk = DiskFileName(kWorkTimetableName);
    std::vector<std::string> now, earlier;
    if (further > 0) {
        for (const std::string& file : KeptTimetableBackups(work.folder, kWorkTimetableName)) {
            if (file == disk + ".BAK" || file == disk + ".BK2") earlier.push_back(file);
            if (file == disk + ".B1" + std::to_string(further) || file == disk + ".B2" + std::to_string(further))
                now.push_back(file);
        }
    } else {
        for (int file = 0; file < 2; ++file)
            if (before[file] && PairFileBytes(work.folder, kWorkTimetableName, file) != before[file])
                now.push_back(disk + (file == 0 ? ".BAK" : ".BK2"));
    }
    std::string closing = now.empty() ? std::string(kLeftOutWrittenAsWork) : LeftOutWrittenKeeping(kWorkTimetableName, now);
    if (!earlier.empty()) closing += "\n" + EarlierLeftOutKeptText(kWorkTimetableName, earlier);
    return closing;
}

// The bytes of the pair of the working timetable, before the write that a change makes.
void WorkPairBefore(const WorkTimetableFile& work, std::optional<std::string> (&before)[2]) {
    for (int file = 0; file < 2; ++file)
        before[file] = work.Empty() ? std::nullopt : PairFileBytes(work.folder, kWorkTimetableName, file);
}

int LoadTimetableFiles(const fs::path& folder, const std::string& name, int progress) {
    return LoadTimetablePair(ReadTimetablePairText(folder, name), progress);
}

int LoadTimetablePair(const TimetablePairText& pair, int progress) {
    ForgetLessonsWithoutACell();
    // A timetable read into the store is no longer the store the print tool emptied.
    g_timetableFiles.g_storeEmptiedForPrintTool = false;
    // The store holds the pair as read: a save finds what another program did to its files since.
    NoteTimetablePairRead(pair);
    return PlaceTimetablePairText(pair, progress, PutPieceCells);
}

int ParseTimetableLine(const char* line, int fileIndex) { return ReadTimetableLine(line, fileIndex, PutPieceCells); }

int LoadTimetableFromPath(const fs::path& path, int progress) {
    ForgetLessonsWithoutACell();
    return ReadTimetableFromPath(path, progress, PutPieceCells);
}

int OpenTimetableByName(const fs::path& folder, const std::string& name, IDrawContext* dc) {
    std::string base = name;
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) {
        if (!IsKlmExtension(name, dot)) {
            ShowAppMessage(kMsgNeedKlmExtension);
            return 0;
        }
        base = name.substr(0, dot);
    }
    if (base.size() > 253) {
        ShowAppMessage(kMsgNameTooLong);
        return 0;
    }
    if (!AcceptUserFileName(base)) return 0;
    // A file that is no timetable file is not opened: its name would become the one a save writes.
    // The pair is read once, for the check and the load.
    const TimetablePairText pair = ReadTimetablePairText(folder, base);
    if (CheckTimetablePairText(pair) == 2) {
        ShowUnreadableTimetable(base);
        return 0;
    }
    g_texts.g_timetableName = base;
    g_timetableFiles.g_openedTimetableName = base;
    RefreshSlotTables();
    // A pair with no file leaves the days empty, as a new timetable; one file of two missing is said.
    const int read = LoadTimetablePair(pair, 0);
    if (read == 2) ShowUnreadableTimetable(base);
    else if (TimetableReadInPart(read)) TellPartlyRead(folder, base, true);
    const int dropped = RebuildCountingDrops(dc);
    if (read != 2) TellNotPlaced(folder, base, true, dropped);
    MarkStoreAsLoaded();
    auto& f = g_flags;
    f.g_linkState = 2;
    f.g_dataChangeLevel = 0;
    f.g_timetableUnsaved = 0;
    f.g_workTimetableValid = 1;
    return 1;
}

int OpenTimetable(const std::string& name, IDrawContext* dc) {
    std::string base = name;
    const std::size_t tail = name.size() > 4 ? name.size() - 4 : 0;
    if (const std::size_t dot = name.find('.', tail); dot != std::string::npos) {
        if (!IsKlmExtension(name, dot)) {
            ShowAppMessage(kMsgNeedKlmExtension);
            return 0;
        }
        base = name.substr(0, dot);
    }
    if (int(base.size()) > 252 - int(g_settings.g_timetableFolder.string().size())) {
        ShowAppMessage(kMsgNameTooLong);
        return 0;
    }
    if (!AcceptUserFileName(base)) return 0;
    // The timetable opened is the one the period list names from then on.
    if (!AcceptNamedTimetable(base)) return 0;
    // The pair is read once, for the check and the load.
    const TimetablePairText pair = ReadTimetablePairText(CurrentPeriodFolder(), base);
    if (CheckTimetablePairText(pair) == 2) {
        ShowUnreadableTimetable(base);
        return 0;
    }
    g_timetableFiles.g_openedTimetableName = base;
    RefreshSlotTables();
    // A pair with no file leaves the days empty, as a new timetable; one file of two missing is said.
    const int read = LoadTimetablePair(pair, 1);
    if (read == 2) ShowUnreadableTimetable(base);
    else if (TimetableReadInPart(read)) TellPartlyRead(CurrentPeriodFolder(), base, true);
    // The work TEMP9999 holds is in the store whole: a write of it replaces nothing the run has not seen.
    if (read == 0 && SameNameIgnoringCase(base, kWorkTimetableName)) NoteWorkTimetableRead(CurrentPeriodFolder());
    auto& list = g_periods.g_periodList;
    // A list that names the pair already (with its extension written or not) keeps its words.
    if (const int n = g_periods.g_curPeriod;
        n >= 0 && n < int(list.size()) && PeriodTimetableFileName(list[std::size_t(n)]) != base) {
        char* field = list[std::size_t(n)].timetableFile;
        std::memset(field, 0, sizeof list[std::size_t(n)].timetableFile);
        std::memcpy(field, base.data(), base.size());
    }
    // Placed and scored as every other load places it (a screen's opening, the reload of the
    // working copy), so that the cells show the same scores whichever way the timetable came in and
    // a timetable opened and saved unchanged is the same file. What a save would leave out is said
    // before the user can change anything.
    const int dropped = RebuildCountingDrops(dc);
    NoteWorkLeftOut(CurrentPeriodFolder(), base);
    if (read != 2) TellNotPlaced(CurrentPeriodFolder(), base, true, dropped);
    auto& f = g_flags;
    f.g_linkState = 2;
    f.g_dataChangeLevel = 0;
    f.g_timetableUnsaved = 0;
    if (g_gridWork.g_printToolMode != 1) {
        g_texts.g_timetableName = kWorkTimetableName;
        // The timetable opened is the working timetable, loaded again from its own file. The working
        // copy TEMP9999 is written only once the user changes it: opening a timetable never
        // writes over the work TEMP9999 holds (nor over itself, when it is TEMP9999).
        SetWorkTimetableSource(CurrentPeriodFolder(), base);
    }
    MarkStoreAsLoaded();
    f.g_workTimetableValid = 1;
    // A file that reads as the name in another spelling stands beside it, and stays as it is.
    ShowTimetableTwins(CurrentPeriodFolder(), base);
    return 1;
}

int SaveWorkTimetable() {
    if (g_placement.g_timetableModified != 1) return TIMETABLE_SAVED;
    // With writing switched off nothing is written, and nothing is reported either.
    if (WritingSwitchedOff()) return TIMETABLE_SAVED;
    g_texts.g_timetableName = kWorkTimetableName;
    // Each period's work in its own working copy: the whole year's never takes a period's.
    const fs::path folder = WorkTimetableFolder(g_periods.g_curPeriod);
    const int result = SaveWorkTimetableFiles(folder);
    if (result != TIMETABLE_SAVED) return result;
    MarkStoreAsLoaded();
    g_flags.g_workTimetableValid = 1;
    SetWorkTimetableSource(folder, kWorkTimetableName);
    return TIMETABLE_SAVED;
}

bool KeepWorkTimetable() {
    const int saved = SaveWorkTimetable();
    if (saved == TIMETABLE_SAVED) return true;
    // The save said why already.
    if (saved == TIMETABLE_SHAPE_CHANGED) return false;
    if (saved == TIMETABLE_CHANGED_ELSEWHERE) {
        TellTimetableChangedElsewhere();
        return false;
    }
    ShowMessage("TEMP9999が書き込めませんでした。", "終了", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
}

bool WorkTimetableBelongsHere() { return HasWorkTimetable(g_periods.g_curPeriod); }

void LoadWorkTimetable(IDrawContext* dc) { TellWorkLoaded(LoadWorkTimetableUnsaid(dc), false); }

bool RestoreWorkTimetable(IDrawContext* dc) {
    const std::optional<WorkLoaded> loaded = RestoreWorkTimetableUnsaid(dc);
    if (!loaded) return false;
    TellWorkLoaded(*loaded, false);
    return true;
}

bool RestoreWorkTimetableInNewShape(IDrawContext* dc, int week1DaysBefore, bool shapeChanged) {
    const WorkTimetableFile work = WorkTimetableOf(g_periods.g_curPeriod);
    std::optional<WorkLoaded> loaded;
    {
        const ScopedShapeBeforeChange before(week1DaysBefore);
        // The pairs saved in the period's folder, in the new shape's layout with what it holds; the
        // store's work is already in the working copy and comes back below.
        if (const fs::path folder = WorkTimetableFolder(g_periods.g_curPeriod); shapeChanged && !folder.empty())
            for (const SavedFileEntry& entry : ListSavedTimetables(folder)) {
                const std::string name = NameWithoutExtension(entry.name);
                if (SameTimetablePair(folder, name, kWorkTimetableName)) continue;
                RefreshSlotTables();
                const int readResult = LoadTimetableFiles(folder, name, 0);
                if (readResult == 2) continue;
                RebuildTimetable(dc);
                RewritePairInNewShape(folder, name, readResult, {}, week1DaysBefore == 0);
            }
        loaded = RestoreWorkTimetableUnsaid(dc, shapeChanged && week1DaysBefore == 0);
        if (!loaded) return false;
    }
    // New dates alone leave the work as its file holds it.
    if (!shapeChanged && LessonsLeftOutByLastRebuild().empty()) {
        TellWorkLoaded(*loaded, false);
        return true;
    }
    // The store shows the work in the new shape: written at once as the period's TEMP9999, it is what
    // every reader of the working timetable counts, and a later start reads it in the shape the folder
    // says, which is the shape it was written in. The file it was loaded from keeps what the new shape
    // leaves out (TEMP9999 in its backup). The write does not rebuild: the lessons left out are still
    // those of the load.
    g_placement.g_timetableModified = 1;
    NoteWorkLessonsLeftOut(work);
    std::optional<std::string> before[2];
    WorkPairBefore(work, before);
    const bool written = !WritingSwitchedOff() && KeepWorkTimetable();
    if (written && loaded->secondWeekNew) TellSecondWeekWritten(work.folder, kWorkTimetableName);
    TellWorkLoaded(*loaded, written);
    ShowLessonsLeftOut(work.name, LessonsLeftOutByLastRebuild(), WorkLeftOutClosing(work, written, before));
    return true;
}

void ReadAnotherPeriodInNewShape(int n, int week1DaysBefore, IDrawContext* dc) {
    auto& p = g_periods;
    const int back = p.g_curPeriod;
    if (n == back || n < 0 || n >= int(p.g_periodList.size())) return;
    const fs::path folder = WorkTimetableFolder(n);
    if (folder.empty()) return;
    // The store is the current period's work: what is not yet in its TEMP9999 is written first, as a
    // switch of the period writes it (a failure is said, and the period is not read).
    if (!KeepWorkTimetable()) return;
    const std::string period = PeriodDatesText(p.g_periodList[std::size_t(n)]);
    if (SwitchPeriod(n, 0) == 0) return;
    {
        // Every box of the period's timetables names it.
        const ScopedBoxHeading heading(PeriodBoxHeading(period));
        const ScopedShapeBeforeChange before(week1DaysBefore);
        std::set<std::string> read;
        const auto key = [](std::string name) {
            for (char& c : name)
                if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
            return name;
        };
        // Its working timetable, in the new shape, written at once as its TEMP9999 as the current
        // period's is.
        if (const WorkTimetableFile work = WorkTimetableOf(n); !work.Empty()) {
            RefreshSlotTables();
            const WorkLoaded loaded = LoadWorkTimetableUnsaid(dc, week1DaysBefore == 0);
            g_placement.g_timetableModified = 1;
            NoteWorkLessonsLeftOut(work);
            std::optional<std::string> before[2];
            WorkPairBefore(work, before);
            const bool written = !WritingSwitchedOff() && KeepWorkTimetable();
            if (written && loaded.secondWeekNew) TellSecondWeekWritten(work.folder, kWorkTimetableName);
            TellWorkLoaded(loaded, written);
            ShowLessonsLeftOutOfPeriod(period, work.name, LessonsLeftOutByLastRebuild(),
                                       WorkLeftOutClosing(work, written, before));
            // Written as TEMP9999, the pair it was loaded from is one of the saved pairs below.
            if (written) read.insert(kWorkTimetableName);
            else if (work.folder == folder) read.insert(key(work.name));
        }
        // The timetables saved in its folder, each read as an open of it in the period reads it.
        for (const SavedFileEntry& entry : ListSavedTimetables(folder)) {
            const std::string name = NameWithoutExtension(entry.name);
            if (!read.insert(key(name)).second) continue;
            RefreshSlotTables();
            const int readResult = LoadTimetableFiles(folder, name, 0);
            if (readResult == 2) continue;
            RebuildTimetable(dc);
            RewritePairInNewShape(folder, name, readResult, period, week1DaysBefore == 0);
        }
        MarkStoreAsLoaded();
    }
    // Back in the period the user works in, with its work: what its boxes say is of that period.
    const ScopedBoxHeading ownPeriod({});
    if (SwitchPeriod(back) != 0) static_cast<void>(RestoreWorkTimetable(dc));
}

void MoveToldTimetables(const fs::path& from, const fs::path& to) {
    const fs::path was = from.lexically_normal();
    std::set<fs::path> partly;
    for (const fs::path& pair : g_toldPartlyRead)
        partly.insert(pair.parent_path() == was ? (to / pair.filename()).lexically_normal() : pair);
    g_toldPartlyRead = std::move(partly);
    // Each key is the pair's path, a line feed, then the week shape it was read in.
    std::set<std::string> notPlaced;
    for (const std::string& key : g_toldNotPlaced) {
        const std::size_t feed = key.find('\n');
        const fs::path pair = key.substr(0, feed);
        notPlaced.insert(pair.parent_path() == was && feed != std::string::npos
                             ? (to / pair.filename()).lexically_normal().string() + key.substr(feed)
                             : key);
    }
    g_toldNotPlaced = std::move(notPlaced);
}

bool KeepWorkTimetableBeforeDelete(const fs::path& folder, const std::string& name) {
    const WorkTimetableFile work = WorkTimetableOf(g_periods.g_curPeriod);
    // Not when the file deleted is a twin of the one opened (the same name in another spelling).
    if (work.Empty() || work.folder != folder || !SameTimetablePair(folder, work.name, name)) return true;
    // The store holds what the file holds (or the user's changes to it): written as TEMP9999, it
    // takes the file's place as the working timetable.
    if (!g_timetableFiles.g_storeEmptiedForPrintTool) {
        g_placement.g_timetableModified = 1;
        return KeepWorkTimetable();
    }
    // The store the print tool emptied holds nothing of the file: the file is read in to take its
    // place, and the store emptied again for the print tool.
    RefreshSlotTables();
    if (LoadTimetableFiles(work.folder, work.name, 0) == 2) {
        ShowUnreadableTimetable(work.name);
        return false;
    }
    RebuildTimetable(nullptr);
    g_placement.g_timetableModified = 1;
    const bool kept = KeepWorkTimetable();
    g_placement.g_timetableModified = 0;
    for (int week = 0; week < (g_settings.g_timetableMode > TT_MODE_CYCLE ? 2 : 1); ++week) {
        ClearTimetableWeek(week);
        ComputePieceWeeklyCounts(week);
    }
    g_timetableFiles.g_storeEmptiedForPrintTool = true;
    return kept;
}

bool CurrentPeriodShapeChangedElsewhere() {
    const int n = g_periods.g_curPeriod;
    const fs::path settings = CurrentPeriodFolder(), work = WorkTimetableFolder(n);
    return WeekShapeChangedElsewhere(settings) || (work != settings && WeekShapeChangedElsewhere(work));
}

namespace {
// The week shape in memory of the current period, as its folder's klmbas00.dat says it now; false
// when that cannot be read.
bool TakeShapeOfFolder() {
    auto& list = g_periods.g_periodList;
    const int n = g_periods.g_curPeriod;
    if (n < 0 || n >= int(list.size())) return false;
    PeriodRec node = list[std::size_t(n)];
    const FileBufferState paths = g_fileBuffers;
    const int read = ReadPeriodWeekShape(CurrentPeriodFolder(), node);
    g_fileBuffers = paths;
    if (read != 0) return false;
    PeriodRec& current = list[std::size_t(n)];
    current.timetableMode = node.timetableMode;
    current.alternateSaturday = node.alternateSaturday;
    current.daysPerWeek = node.daysPerWeek;
    return true;
}

// What the work, read in the period's new shape, could not hold: the lines of cells the shape has
// not (a second week's among them), then the lessons the placing left out, the first of them by name
// and how many more; asked before they are let go: Yes keeps them (the work as it was made, held for
// the save that follows, HoldWorkOfOldShape), No lets them go. The number of コマ not held.
int AskAboutWorkNotHeldInNewShape(const TimetablePairText& work) {
    const NotPlacedLinesNamed lines = NotPlacedLinesInWords();
    const std::vector<LessonLeftOut>& lessons = LessonsLeftOutByLastRebuild();
    const int count = LinesOutsideTheWeek() + int(lessons.size());
    if (count == 0) return 0;
    std::vector<std::string> named = lines.outside;
    named.insert(named.end(), lines.unrepeated.begin(), lines.unrepeated.end());
    named.insert(named.end(), lines.unread.begin(), lines.unread.end());
    for (const LessonLeftOut& lesson : lessons) named.push_back(LessonLeftOutText(lesson));
    std::string text = "いまの作業を、変更されたモードで読みました。\n" + std::to_string(count) +
                       "コマは、このモードには置けません。\n";
    // Those named, and every one not named counted.
    const int shown = std::min({count, kLessonsLeftOutNamed, int(named.size())});
    for (int i = 0; i < shown; ++i) text += "　" + named[std::size_t(i)] + "\n";
    if (count > shown) text += "　ほか " + std::to_string(count - shown) + "コマ\n";
    text += "\n「はい」：これらのコマを残します。\n新しい名前で保存するとき、いまの作業を\n"
            "前のモードのまま、その名前の控えに書き込みます。\n"
            "「いいえ」：これらのコマを捨てて、\n置けたコマだけを保存します。";
    if (ShowMessage(text, "時間割", MB_YESNO | MB_ICONWARNING | MB_TASKMODAL) == IDYES)
        HoldWorkOfOldShape(CurrentPeriodFolder(), work, count);
    return count;
}
}  // namespace

int ReadPeriodAgainInShapeOfFolder(IDrawContext* dc) {
    bool keepWork = false;
    if (g_placement.g_timetableModified == 1 && !WritingSwitchedOff()) {
        const int answer = ShowMessage(
            "この期間の時間割作成モードは、\nほかのウィンドウで変更されています。\n"
            "期間を、変更されたモードで読み直します。\n\n"
            "作業中の時間割には、\nTEMP9999に書き込めない変更があります。\n"
            "「はい」：いまの作業を新しいモードで\n読める形にして、新しい名前で保存します\n"
            "（新しいモードに置けないコマは、捨てる前に聞きます）。\n"
            "「いいえ」：いまの作業を書き込まずに捨てて、\nフォルダーの作業中の時間割を読みます。\n"
            "「キャンセル」：読み直しません。",
            "期間", MB_YESNOCANCEL | MB_ICONQUESTION | MB_TASKMODAL);
        if (answer != IDYES && answer != IDNO) return 0;
        keepWork = answer == IDYES;
    }
    // The work as a save would have written it in the shape it was made in, before the switch empties
    // the store.
    std::optional<TimetablePairText> work;
    const int week1DaysBefore = g_settings.g_timetableMode == TT_MODE_WEEKLY ? 0 : g_settings.g_week1Days;
    if (keepWork) work = StoreTimetablePairText(kWorkTimetableName);
    // As it was made, both weeks, for the user to keep what the new shape cannot hold.
    const std::optional<TimetablePairText> made = work;
    if (!TakeShapeOfFolder() || SwitchPeriod(g_periods.g_curPeriod, 0) == 0) {
        ShowMessage("期間の時間割作成モードを読み込めませんでした。", "期間", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return 0;
    }
    if (!work) {
        // The work let go: the period's working timetable as the folder holds it.
        if (!RestoreWorkTimetable(dc)) {
            RebuildTimetable(dc);
            MarkStoreAsLoaded();
        }
        return 1;
    }
    // A weekly shape has no second week: the work's second week is not read, its lines counted.
    const bool secondWeekUnread = work->files > 1 && g_settings.g_timetableMode == TT_MODE_WEEKLY;
    if (secondWeekUnread) work->files = 1;
    {
        const ScopedShapeBeforeChange before(week1DaysBefore);
        RefreshSlotTables();
        static_cast<void>(LoadTimetablePair(*work, 0));
        RebuildTimetable(dc);
    }
    if (secondWeekUnread) CountUnreadSecondWeekLines(work->bytes[1], week1DaysBefore);
    static_cast<void>(AskAboutWorkNotHeldInNewShape(*made));
    // The work is in no file: it stays changed until it is saved.
    auto& f = g_flags;
    f.g_linkState = 2;
    f.g_dataChangeLevel = 0;
    f.g_workTimetableValid = 1;
    g_placement.g_timetableModified = 1;
    return 2;
}

int SwitchPeriodKeepingWork(int n, IDrawContext* dc) {
    if (n < 0 || n >= int(g_periods.g_periodList.size())) return 0;
    if (!KeepWorkTimetable()) return 0;
    if (SwitchPeriod(n) == 0) return 0;
    static_cast<void>(RestoreWorkTimetable(dc));
    return 1;
}
