#include "models/files/timetable_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/folder_file_changes.h"
#include "data/files/read_files.h"
#include "data/files/replace_file.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/host/app_message.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "engine/work_of_old_shape.h"

namespace {
// Layout-set names take their first '.'.
bool FirstExtension(const std::string& name, std::string& base) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) {
        base = name;
        return true;
    }
    if (!EndsInExtensionAt(name, dot, "pld")) return false;
    base = name.substr(0, dot);
    return true;
}

bool FitsFolder(const std::string& name) { return NameFitsFolder(name, g_settings.g_timetableFolder); }

bool IsDeleteMode(int mode) { return mode == TFM_DELETE || mode == TFM_PLD_DELETE; }
bool IsSaveMode(int mode) { return mode == TFM_SAVE || mode == TFM_PLD_SAVE || mode == TFM_EXAM_SAVE; }
}  // namespace

bool IsLayoutFileMode(int mode) { return mode >= TFM_PLD_DELETE && mode <= TFM_PLD_OPEN; }
bool IsExamFileMode(int mode) { return mode >= TFM_EXAM_DELETE && mode <= TFM_EXAM_OPEN; }
bool IsAssignFileMode(int mode) { return mode >= TFM_ASSIGN_WHOLE_YEAR; }

const char* TimetableFileModeCaption(int mode) {
    switch (mode) {
    case TFM_DELETE: return "時間割削除";
    case TFM_SAVE: return "時間割保存";
    case TFM_OPEN: return "時間割読込";
    case TFM_PLD_DELETE: return "ＰＬＤファイル削除";
    case TFM_PLD_SAVE: return "ＰＬＤファイル保存";
    case TFM_PLD_OPEN: return "ＰＬＤファイル読込";
    case TFM_EXAM_DELETE: return "試験時間割ファイル削除";
    case TFM_EXAM_SAVE: return "試験時間割ファイル保存";
    case TFM_EXAM_OPEN: return "試験時間割ファイル読込";
    default: return "期間時間割対象変更";
    }
}

const char* TimetableFileModeExtension(int mode) {
    if (IsLayoutFileMode(mode)) return "pld";
    if (IsExamFileMode(mode)) return "skn";
    return "klm";
}

fs::path TimetableFileModeFolder(int mode) {
    if (IsExamFileMode(mode)) return g_settings.g_timetableFolder;
    return CurrentPeriodFolder();
}

std::string PeriodTimetableName(int n) {
    const auto& list = g_periods.g_periodList;
    if (n < 0 || n >= int(list.size())) return {};
    return PeriodTimetableFileName(list[std::size_t(n)]);
}

void SetPeriodTimetableName(int n, const std::string& name) {
    auto& list = g_periods.g_periodList;
    if (n < 0 || n >= int(list.size())) return;
    PeriodRec& node = list[std::size_t(n)];
    // A list that names the pair already (with its extension written or not) keeps its words.
    if (!name.empty() && PeriodTimetableFileName(node) == name) return;
    std::memset(node.timetableFile, 0, sizeof node.timetableFile);
    std::memcpy(node.timetableFile, name.data(), std::min(name.size(), sizeof node.timetableFile - 1));
}

int TimetableNameMessage(TimetableNameCheck check, int mode) {
    switch (check) {
    case TimetableNameCheck::kAccepted: return 0;
    case TimetableNameCheck::kTooLong: return kMsgNameTooLong;
    case TimetableNameCheck::kNotAName: return kMsgNoName;
    case TimetableNameCheck::kWorkingFile: return kMsgSystemFile;
    case TimetableNameCheck::kBadFileName: return 0;
    case TimetableNameCheck::kBlankInName: return 0;
    case TimetableNameCheck::kReservedName: return 0;
    case TimetableNameCheck::kWrongExtension: return IsLayoutFileMode(mode)  ? kMsgNeedPldExtension
                                                   : IsExamFileMode(mode) ? kMsgNeedSknExtension
                                                                          : kMsgNeedKlmExtension;
    }
    return 0;
}

TimetableNameCheck NamedTimetableCheck(TimetableNameFault fault) {
    switch (fault) {
    case TimetableNameFault::kNone: return TimetableNameCheck::kAccepted;
    case TimetableNameFault::kBlankInName: return TimetableNameCheck::kBlankInName;
    default: return TimetableNameCheck::kReservedName;
    }
}

TimetableNameCheck CheckTypedTimetableName(int mode, std::string& name) {
    switch (CheckTypedName(name)) {
    case TimetableNameFault::kNone: break;
    case TimetableNameFault::kTooLong: return TimetableNameCheck::kTooLong;
    default: return TimetableNameCheck::kNotAName;
    }
    if (IsDeleteMode(mode) && IsWorkingFileName(name)) return TimetableNameCheck::kWorkingFile;
    return TimetableNameCheck::kAccepted;
}

TimetableNameCheck CheckTimetableFileName(int mode, const std::string& name, std::string& base) {
    TimetableNameFault fault = TimetableNameFault::kNone;
    return CheckTimetableFileName(mode, name, base, fault);
}

TimetableNameCheck CheckTimetableFileName(int mode, const std::string& name, std::string& base, TimetableNameFault& fault) {
    fault = TimetableNameFault::kNone;
    // A timetable is saved under the name that kelmor-cli create --save takes too.
    if (mode == TFM_SAVE) {
        switch (fault = CheckTimetableSaveName(name, g_settings.g_timetableFolder, base)) {
        case TimetableNameFault::kWrongExtension: return TimetableNameCheck::kWrongExtension;
        case TimetableNameFault::kBadFileName: return TimetableNameCheck::kBadFileName;
        case TimetableNameFault::kTooLong: return TimetableNameCheck::kTooLong;
        case TimetableNameFault::kNoName: return TimetableNameCheck::kNotAName;
        default: return NamedTimetableCheck(fault);
        }
    }
    // A name that would leave its folder is said so before its extension, which it has none of.
    if (CheckUserFileName(name) == FILE_NAME_LEAVES_FOLDER) {
        base = name;
        return TimetableNameCheck::kBadFileName;
    }
    const bool extension = IsLayoutFileMode(mode) ? FirstExtension(name, base)
                           : IsExamFileMode(mode) ? TakeTailExtension(name, "skn", base)
                                                  : TakeTailExtension(name, "klm", base);
    if (!extension) return TimetableNameCheck::kWrongExtension;
    // A timetable to delete only has to fit the edit.
    if (mode == TFM_DELETE ? name.size() > kTypedNameMaxBytes : !FitsFolder(mode == TFM_OPEN ? base : name))
        return TimetableNameCheck::kTooLong;
    if (IsDeleteMode(mode) && IsWorkingFileName(name)) return TimetableNameCheck::kWorkingFile;
    // A timetable's delete takes its backups too: under a name of the program's own files, theirs.
    if (mode == TFM_DELETE && IsProgramFileBaseName(base)) return TimetableNameCheck::kWorkingFile;
    // A name that could leave its folder (a separator, a drive, "..") is no name at all; a file is
    // written only under a name that a data folder on a Windows file share holds too, while a file
    // already so named is still opened and deleted.
    if ((IsSaveMode(mode) ? CheckNewFileName(base) : CheckUserFileName(base)) != FILE_NAME_OK)
        return TimetableNameCheck::kBadFileName;
    // The timetable opened is the one the period list names from then on.
    if (mode == TFM_OPEN) fault = CheckNamedTimetable(base);
    // An exam timetable or a layout set is saved through NAME.$$$ and keeps backups of its name, as
    // a timetable does: not under a name of the program's own files nor over the working set.
    if (IsSaveMode(mode)) fault = CheckSavedFileName(base);
    return NamedTimetableCheck(fault);
}

std::vector<SavedFileEntry> ListTimetableModeFiles(int mode) {
    const fs::path folder = TimetableFileModeFolder(mode);
    // The timetables as every reader finds them, a .KLM missing beside its backup included; of the
    // spellings of the name the period list names, that one.
    if (!IsLayoutFileMode(mode) && !IsExamFileMode(mode))
        return ListSavedTimetables(folder, PeriodTimetableName(g_periods.g_curPeriod));
    // One listing of the folder serves every name looked for.
    const FolderListingScope listing;
    const std::string ext = TimetableFileModeExtension(mode);
    std::vector<SavedFileEntry> files = ListSavedFiles(folder, ext);
    // The print tool's working set is written over by the next work on a kind: no set of the user's.
    if (IsLayoutFileMode(mode))
        std::erase_if(files, [](const SavedFileEntry& file) {
            return SameNameIgnoringCase(NameWithoutExtension(file.name), kWorkTimetableName);
        });
    // Every file of a set that another spelling of a listed name leaves as it stands, its kinds and
    // backups too (.PL1, .BPD, .SKD, .BKN ...), not only its main file: none of them is deleted,
    // written or read with the listed name.
    const std::string dotted = "." + ext;
    const std::vector<std::string>& endings = UserFileEndingsOf(dotted);
    std::vector<std::string> named;
    for (const std::string& ending : endings)
        if (ending.find(".del.") == std::string::npos) named.push_back(ending);
    for (SavedFileEntry& file : files) file.twins = UserFileTwins(folder, NameWithoutExtension(file.name), endings, named);
    return files;
}

const char* TimetableFileQuestion(int mode) {
    static const char* const kQuestions[] = {"削除してもよろしいですか。", "データの書込をしてもよろしいですか。",
                                             "データの読込をしてもよろしいですか。"};
    return kQuestions[mode % 3];
}

const char* TimetableFileQuestionCaption(int mode) {
    static const char* const kExamCaptions[] = {"試験ファイル削除", "試験ファイル保存", "試験ファイル読込"};
    return IsExamFileMode(mode) ? kExamCaptions[mode - TFM_EXAM_DELETE] : TimetableFileModeCaption(mode);
}

std::string TimetableSaveQuestion(const fs::path& folder, const std::string& base) {
    const std::string question = TimetableFileQuestion(TFM_SAVE);
    if (g_settings.g_timetableMode != TT_MODE_WEEKLY) return question;
    const FileBufferState kept = g_fileBuffers;
    BuildTimetableFilePaths(folder, base, 1);
    const FileBufferState second = std::exchange(g_fileBuffers, kept);
    if (!FileExists(second.g_dataFilePath)) return question;
    return "週時間割には２週目がないため、\n２週目のファイル「" + second.g_dataFilePath.filename().string() + "」は\n「" +
           second.g_backupFilePath.filename().string() + "」に移して残します。\n" + question;
}

TimetableFileResult DeleteTimetableFile(const std::string& name) {
    std::string base;
    if (CheckTimetableFileName(TFM_DELETE, name, base) != TimetableNameCheck::kAccepted)
        return TimetableFileResult::kRefused;
    const fs::path folder = TimetableFileModeFolder(TFM_DELETE);
    const int n = g_periods.g_curPeriod;
    // The period's timetable goes when its own files do, not when a twin's (the same name in
    // another spelling) do: asked before they go.
    const std::string period = PeriodTimetableName(n);
    const bool periodsOwn = !period.empty() && SameTimetablePair(folder, period, base);
    // A file that could not be deleted stays in the folder's list, where the user sees it again.
    (void)DeleteTimetablePair(folder, base);
    if (periodsOwn) {
        // The period keeps a timetable when one is left in its folder that the period list can name;
        // never a twin of the one deleted, left as it stood.
        std::string kept;
        for (const SavedFileEntry& file : ListSavedTimetables(folder)) {
            kept = NameWithoutExtension(file.name);
            if (!ReadAsOneName(kept, base) && CheckNamedTimetable(kept) == TimetableNameFault::kNone) break;
            kept.clear();
        }
        SetPeriodTimetableName(n, kept);
    }
    return TimetableFileResult::kDone;
}

namespace {
constexpr char kFollowMarkFirstLine[] = "period list follows a timetable save";
constexpr char kFollowMarkLastLine[] = "end";

fs::path FollowMarkOf(const fs::path& dataFolder) { return dataFolder / kPeriodListFollowMark; }

// The lines of a mark, each without its CR LF; a last line without one is cut and not taken.
std::vector<std::string> FollowMarkLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    if (at != bytes.size()) lines.clear();
    return lines;
}

// The folder of the mark's line: the data folder itself ("."), or a period's folder in it.
bool FollowedFolder(const fs::path& dataFolder, const std::string& line, fs::path& folder) {
    if (line == ".") {
        folder = dataFolder;
        return true;
    }
    if (line.size() != 8 || !std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    folder = dataFolder / line;
    return true;
}
}  // namespace

bool MarkPeriodListToFollow(const fs::path& dataFolder, const fs::path& folder, int n, const std::string& name) {
    const fs::path relative = folder.lexically_normal() == dataFolder.lexically_normal()
                                  ? fs::path(".")
                                  : folder.lexically_normal().lexically_relative(dataFolder.lexically_normal());
    const std::string bytes = std::string(kFollowMarkFirstLine) + "\r\n" + std::to_string(n) + "\r\n" +
                              relative.string() + "\r\n" + name + "\r\n" + kFollowMarkLastLine + "\r\n";
    // Written through the list's own temporary file, which the start removes where a kill left it.
    return WriteWholeFile(FollowMarkOf(dataFolder), dataFolder / "klmkik00.$$$", bytes);
}

namespace {
// A follow mark as read: its lines, and when it is whole (a mark not whole was never a save's) the
// period and whether the save it follows got past its commit.
struct FollowMark {
    std::vector<std::string> lines;
    int n = -1;
    bool pastCommit = false;
};

bool ReadFollowMark(const fs::path& dataFolder, const fs::path& mark, FollowMark& read) {
    std::string bytes;
    if (!ReadWholeFile(mark, bytes)) return false;
    read.lines = FollowMarkLines(bytes);
    const std::vector<std::string>& lines = read.lines;
    fs::path folder;
    const bool whole = lines.size() == 5 && lines[0] == kFollowMarkFirstLine && lines[4] == kFollowMarkLastLine &&
                       !lines[1].empty() && lines[1].size() < 4 &&
                       std::all_of(lines[1].begin(), lines[1].end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                       FollowedFolder(dataFolder, lines[2], folder) && !lines[3].empty();
    if (whole) read.n = std::stoi(lines[1]);
    read.pastCommit = whole && TimetablePairSaveGotPastCommit(folder, lines[3]);
    return true;
}
}  // namespace

std::string TimetableAPeriodListFollowNames(const fs::path& dataFolder, int n) {
    const fs::path mark = FollowMarkOf(dataFolder);
    FollowMark read;
    if (IsLinkAt(mark) || !FileExists(mark) || !ReadFollowMark(dataFolder, mark, read)) return {};
    return read.pastCommit && read.n == n ? read.lines[3] : std::string();
}

PeriodListFollow FollowTimetableSaveInPeriodList(const fs::path& dataFolder, bool savesSettled, std::string& named) {
    named.clear();
    const fs::path mark = FollowMarkOf(dataFolder);
    if (LeftAsLink(mark) || !FileExists(mark)) return PeriodListFollow::kNothing;
    if (WritingSwitchedOff()) return PeriodListFollow::kFailed;
    FollowMark read;
    if (!ReadFollowMark(dataFolder, mark, read)) return PeriodListFollow::kFailed;
    const std::vector<std::string>& lines = read.lines;
    const int n = read.n;
    const bool pastCommit = read.pastCommit;
    // Before the saves are settled, only a save that is to be undone lets its mark go; the list
    // follows one past its commit once it is settled, and every rewrite with it.
    if (!savesSettled && pastCommit) return PeriodListFollow::kNothing;
    if (pastCommit) {
        const fs::path listFile = ResolveExistingPath(dataFolder, kPeriodListFileName);
        std::vector<PeriodRec> list;
        std::vector<PeriodListProblem> problems;
        if (ReadPeriodListFile(listFile, list, problems) == 0 && n < int(list.size()) &&
            PeriodTimetableFileName(list[std::size_t(n)]) != lines[3]) {
            PeriodRec& node = list[std::size_t(n)];
            std::memset(node.timetableFile, 0, sizeof node.timetableFile);
            std::memcpy(node.timetableFile, lines[3].data(), std::min(lines[3].size(), sizeof node.timetableFile - 1));
            fs::path temp = listFile;
            temp.replace_extension(".$$$");
            TextFileWriter out;
            if (!out.Open(temp) || !out.WriteRaw(PeriodListFileBytes(list)) || !out.Close()) {
                out.Discard();
                return PeriodListFollow::kFailed;
            }
            if (ReplaceDataFile(listFile, PeriodListBackupOf(listFile), temp) != 0) {
                static_cast<void>(RemoveFolderFile(temp));
                return PeriodListFollow::kFailed;
            }
            named = lines[3];
        }
    }
    if (!RemoveFolderFile(mark)) return PeriodListFollow::kFailed;
    return named.empty() ? PeriodListFollow::kNothing : PeriodListFollow::kNamed;
}

void NoteTimetableNameUnlisted(const fs::path& folder, const std::string& base) {
    for (int file = 0; file < kTimetablePairFiles; ++file) {
        const fs::path path = TimetablePairFile(folder, base, file);
        if (!IsKnownFile(path) && (file == 0 || !FileExists(path))) NoteFileLoadedMissing(path);
    }
}

TimetableFileResult SaveTimetableFile(const std::string& name) {
    std::string base;
    if (CheckTimetableFileName(TFM_SAVE, name, base) != TimetableNameCheck::kAccepted)
        return TimetableFileResult::kRefused;
    // The period list follows the pair's commit: marked before it, written after it, the mark gone
    // then; a save cut short between them is followed by the next start.
    const fs::path dataFolder = g_settings.g_dataFolder, folder = TimetableFileModeFolder(TFM_SAVE);
    const int period = g_periods.g_curPeriod;
    const bool follow = !dataFolder.empty() && period >= 0 && period < int(g_periods.g_periodList.size()) &&
                        PeriodTimetableName(period) != base;
    bool marked = false;
    const auto markList = [&] { return !follow || (marked = MarkPeriodListToFollow(dataFolder, folder, period, base)); };
    const int saved = SaveTimetableFiles(folder, base, false, markList);
    const auto removeMark = [&] {
        if (marked) static_cast<void>(RemoveFolderFile(FollowMarkOf(dataFolder)));
    };
    if (saved != TIMETABLE_SAVED) {
        removeMark();
        return saved == TIMETABLE_SHAPE_CHANGED || saved == TIMETABLE_CHANGED_ELSEWHERE ? TimetableFileResult::kRefused
                                                                                         : TimetableFileResult::kNotWritten;
    }
    // Saved without what a load left out, as its box said: the working copy's backup that kept it
    // is an ordinary backup again.
    ReleaseLeftOutWork(WorkTimetableFolder(g_periods.g_curPeriod));
    // So are the backups that kept what a change of the week shape passed over of the name saved.
    ReleaseKeptTimetableBackups(TimetableFileModeFolder(TFM_SAVE), base);
    // Work as it was made in a week shape another window changed, kept on the user's word, goes to the
    // backups of the name saved.
    KeepWorkOfOldShapeBeside(TimetableFileModeFolder(TFM_SAVE), base);
    // The period names the timetable only once it is on disk; the list written now, under the
    // save's hold (a list that cannot be written says so in its own box).
    SetPeriodTimetableName(g_periods.g_curPeriod, base);
    // The mark stays until the list names the pair: a list that could not be written (its own box
    // said why) is made to follow by the next start.
    if (marked && WritePeriodListFile(dataFolder / kPeriodListFileName)) removeMark();
    g_flags.g_timetableUnsaved = 0;
    return TimetableFileResult::kDone;
}

TimetableNameCheck AssignPeriodTimetable(int n, const std::string& chosen) {
    // A name may hold a '.' of its own (R6.1学期): only the pair's extension is taken off.
    const std::string base = TimetablePairName(chosen);
    if (!base.empty() && CheckUserFileName(base) != FILE_NAME_OK) return TimetableNameCheck::kBadFileName;
    if (const TimetableNameCheck named = NamedTimetableCheck(CheckNamedTimetable(base)); named != TimetableNameCheck::kAccepted)
        return named;
    SetPeriodTimetableName(n, base);
    return TimetableNameCheck::kAccepted;
}
