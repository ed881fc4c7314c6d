#include "data/periods/periods.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "data/files/basic_settings.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/periods/school_year.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/week_shape.h"
#include "data/files/folder_file_changes.h"

PeriodState g_periods;

namespace {
StateResetter resetPeriods([] { g_periods = PeriodState{}; });

std::function<void(const std::string&)>& MainTitleHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
std::function<void()>& PeriodBarRedrawHook() {
    static std::function<void()> hook;
    return hook;
}

// Bytes of a zero-padded field before its first zero byte.
std::size_t FieldLength(const char* field, std::size_t width) {
    const void* zero = std::memchr(field, 0, width);
    return zero ? std::size_t(static_cast<const char*>(zero) - field) : width;
}

constexpr char kWholeYearStart[] = "0401";
constexpr char kWholeYearEnd[] = "0331";
constexpr char kPeriodCaption[] = "実施期間情報";
constexpr char kNoMemoryText[] = "メモリ不足です";

// The week shape of a period whose klmbas00.dat cannot be used.
constexpr int kDefaultPeriodMode = TT_MODE_WEEKLY;
constexpr int kDefaultPeriodAlternateSaturday = 1;
constexpr int kDefaultPeriodDays = 5;

// Columns of a period list line: "NN,MMDD,MMDD,name".
constexpr int kStartColumn = 3;
constexpr int kEndColumn = 8;
constexpr int kDatesEnd = 12;
constexpr int kNameColumn = 13;

void ShowNoMemory(const char* caption) { ShowMessage(kNoMemoryText, caption, MB_OK | MB_ICONERROR | MB_TASKMODAL); }

bool IsWholeYear(const char* start, const char* end) {
    return std::memcmp(start, kWholeYearStart, 4) == 0 && std::memcmp(end, kWholeYearEnd, 4) == 0;
}

bool SameDates(const PeriodRec& a, const char* start, const char* end) {
    return std::memcmp(a.start, start, 4) == 0 && std::memcmp(a.end, end, 4) == 0;
}

bool IsBlankText(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

void WriteNumber(PeriodRec& node, int position) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", (position + 1) % 100);
    std::memcpy(node.number, digits, 2);
}

// A timetable file name taken from the file becomes part of a path later: it must stay a plain
// name. Single-byte separators, drive colons, control bytes and a cut double-byte character are
// refused. The second byte of a double-byte character may be any byte that can stand there, a
// backslash among them; a NUL, a control byte, a blank or a slash cannot, and would end the name
// inside the character or split the path.
bool IsPlainFileName(const std::string& name) {
    if (int(name.size()) > kPeriodFileNameMaxBytes) return false;
    std::string word = name.substr(0, name.find(' '));
    if (word == "." || word == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsSjisLeadByte(c)) {
            if (i + 1 >= name.size()) return false;
            unsigned char second = static_cast<unsigned char>(name[++i]);
            if (second < 0x40 || second == 0x7F || second > 0xFC) return false;
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// A right-aligned number of the basic settings file in its 4-character field: blanks, then at
// least one digit. False for anything else.
bool ReadShapeField(const std::string& line, int& value) {
    std::string field = line.substr(0, 4);
    field.resize(4, ' ');
    int i = 0;
    while (i < 4 && field[std::size_t(i)] == ' ') ++i;
    if (i == 4) return false;
    value = 0;
    for (; i < 4; ++i) {
        char c = field[std::size_t(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

void SetDefaultWeekShape(PeriodRec& node) {
    node.timetableMode = kDefaultPeriodMode;
    node.alternateSaturday = kDefaultPeriodAlternateSaturday;
    node.daysPerWeek = kDefaultPeriodDays;
}

// The lines of the period list file that the list gives.
std::vector<std::string> PeriodListLines(const std::vector<PeriodRec>& list) {
    std::vector<std::string> lines;
    lines.reserve(list.size());
    for (const PeriodRec& node : list) {
        std::string line(node.number, 2);
        line += ',';
        line.append(node.start, 4);
        line += ',';
        line.append(node.end, 4);
        line += ',';
        line.append(node.timetableFile, FieldLength(node.timetableFile, sizeof node.timetableFile));
        lines.push_back(std::move(line));
    }
    return lines;
}

// One spelling of the list's path for every way the program reaches it (a list read as
// ./klmkik00.dat is the one later written under the data folder's full path).
fs::path PeriodListKey(const fs::path& path) {
    if (path.empty()) return {};
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// Remembers what the file at path holds now that the list was read from it or written to it.
void NotePeriodListFile(const fs::path& path, std::vector<std::string> lines) {
    g_periods.g_periodListFile = PeriodListKey(path);
    g_periods.g_periodListLines = std::move(lines);
}

// Writes the list through its temporary file, the list before kept as its backup (klmkik00.BAK), as
// every rewritten file keeps one.
bool WritePeriodLines(const fs::path& path, const std::vector<PeriodRec>& list) {
    const fs::path target = ResolveExistingPath(path);
    const fs::path temp = ResolveExistingPath(target.parent_path(), target.stem().string() + ".$$$");
    try {
        std::vector<std::string> lines = PeriodListLines(list);
        TextFileWriter out;
        if (!out.Open(temp)) return false;
        for (const std::string& line : lines) {
            if (!out.WriteLine(line)) {
                out.Discard();
                return false;
            }
        }
        if (CommitTempFile(out, target, PeriodListBackupOf(target), temp) != 0) return false;
        NotePeriodListFile(target, std::move(lines));
    } catch (const std::bad_alloc&) {
        RemoveFolderFile(temp);
        return false;
    }
    return true;
}

std::string TwoDigitText(const char* p) { return std::string(p, 2); }

const char* FaultText(PeriodLineFault fault) {
    switch (fault) {
    case PeriodLineFault::kBadDates: return "日付が正しくないため読み飛ばしました";
    case PeriodLineFault::kEndBeforeStart: return "終了日が開始日より前のため読み飛ばしました";
    case PeriodLineFault::kDuplicate: return "同じ期間が前の行にあるため読み飛ばしました";
    case PeriodLineFault::kNoWholeYear: return "通年ではないため、通年を補いました";
    case PeriodLineFault::kTooMany: return "期間の数が上限を超えるため読み飛ばしました";
    case PeriodLineFault::kBadFileName: return "時間割ファイル名が正しくないため、割り当てを外しました";
    }
    return "";
}

}  // namespace

void SetMainTitleHook(std::function<void(const std::string&)> hook) { MainTitleHook() = std::move(hook); }
void SetPeriodBarRedrawHook(std::function<void()> hook) { PeriodBarRedrawHook() = std::move(hook); }

// ---------------------------------------------------------------------------------------------
// Nodes and folders

PeriodRec MakePeriodNode(int position, const char* start, const char* end, int mode, int alternateSaturday,
                         int daysPerWeek) {
    PeriodRec node{};
    WriteNumber(node, position);
    std::memcpy(node.start, start, 4);
    std::memcpy(node.end, end, 4);
    std::memcpy(node.reserved1, "000", 3);
    node.timetableMode = std::int8_t(mode);
    node.alternateSaturday = std::uint8_t(alternateSaturday);
    node.daysPerWeek = std::uint8_t(daysPerWeek);
    std::memcpy(node.reserved2, "00", 2);
    return node;
}

void RenumberPeriods() {
    auto& list = g_periods.g_periodList;
    for (std::size_t i = 0; i < list.size(); ++i) WriteNumber(list[i], int(i));
}

bool ParseMmdd(const char* mmdd, int& month, int& day) {
    static const int kMaxDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int i = 0; i < 4; ++i)
        if (mmdd[i] < '0' || mmdd[i] > '9') return false;
    int m = (mmdd[0] - '0') * 10 + (mmdd[1] - '0');
    int d = (mmdd[2] - '0') * 10 + (mmdd[3] - '0');
    if (m < 1 || m > 12 || d < 1 || d > kMaxDays[m - 1]) return false;
    month = m;
    day = d;
    return true;
}

fs::path PeriodFolderForDates(const char* start, const char* end) {
    int month = 0, day = 0;
    if (!ParseMmdd(start, month, day) || !ParseMmdd(end, month, day)) return {};
    return g_settings.g_dataFolder / (std::string(start, 4) + std::string(end, 4));
}

fs::path GetPeriodFolder(int n) {
    const auto& list = g_periods.g_periodList;
    if (n < 0 || n >= int(list.size())) return {};
    if (n == 0) return g_settings.g_dataFolder;
    const PeriodRec& node = list[std::size_t(n)];
    return PeriodFolderForDates(node.start, node.end);
}

fs::path CurrentPeriodFolder() {
    if (g_periods.g_periodList.empty()) return g_settings.g_dataFolder;
    return GetPeriodFolder(g_periods.g_curPeriod);
}

bool IsPeriodOwnFolder(const fs::path& folder) {
    fs::path path = folder;
    if (!path.has_filename()) path = path.parent_path();
    std::string name = path.filename().string();
    if (name.size() != 8) return false;
    int month = 0, day = 0;
    if (!ParseMmdd(name.data(), month, day) || !ParseMmdd(name.data() + 4, month, day)) return false;
    const fs::path& data = g_settings.g_dataFolder;
    if (data.empty()) return false;
    return (data / name).lexically_normal() == path.lexically_normal();
}

ScopedPeriodFolders::ScopedPeriodFolders(const fs::path& folder, bool dataFolderToo)
    : savedData_(g_settings.g_dataFolder), savedFile_(g_settings.g_fileFolder), dataFolderToo_(dataFolderToo) {
    g_settings.g_fileFolder = folder;
    if (dataFolderToo_) g_settings.g_dataFolder = folder;
}

ScopedPeriodFolders::~ScopedPeriodFolders() {
    g_settings.g_fileFolder = savedFile_;
    if (dataFolderToo_) g_settings.g_dataFolder = savedData_;
}

// ---------------------------------------------------------------------------------------------
// The period list file

std::string PeriodTimetableFileName(const PeriodRec& node) {
    const char* field = node.timetableFile;
    std::size_t length = 0;
    while (length < sizeof node.timetableFile && field[length] != '\0' && field[length] != ' ') ++length;
    // The list names the pair; a name written with its first file's extension names the same pair.
    return TimetablePairName(std::string(field, length));
}

int ReadPeriodListFile(const fs::path& path, std::vector<PeriodRec>& list, std::vector<PeriodListProblem>& problems) {
    list.clear();
    problems.clear();
    CFileLineReader reader;
    int loaded = reader.Load(path);
    if (loaded != 0) return loaded == 1 ? 1 : -1;
    try {
        std::string line;
        int lineNumber = 0;
        while (reader.ReadLine(line)) {
            ++lineNumber;
            if (IsBlankText(line)) continue;
            int month = 0, day = 0;
            bool datesValid = int(line.size()) >= kDatesEnd && ParseMmdd(line.data() + kStartColumn, month, day) &&
                              ParseMmdd(line.data() + kEndColumn, month, day);
            const char* start = datesValid ? line.data() + kStartColumn : kWholeYearStart;
            const char* end = datesValid ? line.data() + kEndColumn : kWholeYearEnd;
            std::string name = int(line.size()) > kNameColumn ? line.substr(std::size_t(kNameColumn)) : "";

            if (list.empty()) {
                // The whole year always comes first; its folder is the data folder itself, so no
                // other line may take its place.
                if (datesValid && IsWholeYear(start, end)) {
                    PeriodRec head{};
                    std::memcpy(head.start, start, 4);
                    std::memcpy(head.end, end, 4);
                    if (IsPlainFileName(name))
                        std::memcpy(head.timetableFile, name.data(), name.size());
                    else
                        problems.push_back({lineNumber, PeriodLineFault::kBadFileName});
                    list.push_back(head);
                    continue;
                }
                list.push_back(MakePeriodNode(0, kWholeYearStart, kWholeYearEnd, g_settings.g_timetableMode,
                                              g_settings.g_alternateSaturday, g_settings.g_cycleDays));
                if (datesValid) problems.push_back({lineNumber, PeriodLineFault::kNoWholeYear});
            }

            if (!datesValid) {
                problems.push_back({lineNumber, PeriodLineFault::kBadDates});
                continue;
            }
            if (SchoolYearDateKey(end) < SchoolYearDateKey(start)) {
                problems.push_back({lineNumber, PeriodLineFault::kEndBeforeStart});
                continue;
            }
            if (std::any_of(list.begin(), list.end(), [&](const PeriodRec& n) { return SameDates(n, start, end); })) {
                problems.push_back({lineNumber, PeriodLineFault::kDuplicate});
                continue;
            }
            if (int(list.size()) >= kMaxPeriodNodes) {
                problems.push_back({lineNumber, PeriodLineFault::kTooMany});
                continue;
            }
            PeriodRec node{};
            std::memcpy(node.start, start, 4);
            std::memcpy(node.end, end, 4);
            if (IsPlainFileName(name))
                std::memcpy(node.timetableFile, name.data(), name.size());
            else
                problems.push_back({lineNumber, PeriodLineFault::kBadFileName});
            list.push_back(node);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (list.empty()) return 1;
    for (std::size_t i = 0; i < list.size(); ++i) WriteNumber(list[i], int(i));
    return 0;
}

fs::path PeriodListBackupOf(const fs::path& list) { return ResolveExistingPath(BackupPathOf(list)); }

fs::path PeriodListFileToRead(const fs::path& folder) {
    const fs::path list = ResolveExistingPath(folder, kPeriodListFileName);
    if (FileExists(list)) return list;
    const fs::path backup = PeriodListBackupOf(list);
    return FileExists(backup) ? backup : list;
}

namespace {
// Names end at their first blank; the node keeps only that first word.
void CutTimetableNamesAtBlank(std::vector<PeriodRec>& list) {
    for (PeriodRec& node : list) {
        char* name = node.timetableFile;
        std::size_t length = FieldLength(name, sizeof node.timetableFile);
        const void* blank = std::memchr(name, ' ', length);
        if (blank) {
            std::size_t at = std::size_t(static_cast<const char*>(blank) - name);
            std::memset(name + at, 0, sizeof node.timetableFile - at);
        }
    }
}
}  // namespace

std::string PeriodListFileBytes(std::vector<PeriodRec>& list) {
    CutTimetableNamesAtBlank(list);
    std::string bytes;
    for (const std::string& line : PeriodListLines(list)) bytes += line + "\r\n";
    return bytes;
}

void NotePeriodListWritten(const fs::path& path, const std::vector<PeriodRec>& list) {
    try {
        NotePeriodListFile(ResolveExistingPath(path), PeriodListLines(list));
    } catch (const std::bad_alloc&) {
        // The next write of the list then writes it as if it had changed.
        NotePeriodListFile({}, {});
    }
}

namespace {
// The dates of a line of the list ("SSSS,EEEE") and its timetable name.
std::string LineDates(const std::string& line) { return line.substr(3, 9); }
std::string LineName(const std::string& line) { return line.size() > 13 ? line.substr(13) : std::string(); }
std::string LineDatesText(const std::string& line) {
    return line.substr(3, 2) + "/" + line.substr(5, 2) + "-" + line.substr(8, 2) + "/" + line.substr(10, 2);
}

// The nodes of the period list on disk with the week shapes this program knows for their dates
// (read from its folder for a node it does not know); current, the position of the current period
// among them. False when the current period is no longer there.
bool ShapeListOnDisk(std::vector<PeriodRec>& disk, int& current) {
    const auto& p = g_periods;
    auto same = [](const PeriodRec& a, const PeriodRec& b) {
        return std::memcmp(a.start, b.start, 4) == 0 && std::memcmp(a.end, b.end, 4) == 0;
    };
    for (std::size_t i = 0; i < disk.size(); ++i) {
        PeriodRec& node = disk[i];
        const auto known =
            std::find_if(p.g_periodList.begin(), p.g_periodList.end(), [&](const PeriodRec& k) { return same(k, node); });
        if (known == p.g_periodList.end()) {
            static_cast<void>(ReadPeriodWeekShape(i == 0 ? g_settings.g_dataFolder : PeriodFolderForDates(node.start, node.end), node));
            continue;
        }
        node.timetableMode = known->timetableMode;
        node.alternateSaturday = known->alternateSaturday;
        node.daysPerWeek = known->daysPerWeek;
    }
    current = 0;
    if (p.g_curPeriod <= 0 || p.g_curPeriod >= int(p.g_periodList.size())) return true;
    for (std::size_t i = 1; i < disk.size(); ++i)
        if (same(disk[i], p.g_periodList[std::size_t(p.g_curPeriod)])) {
            current = int(i);
            return true;
        }
    return false;
}

// This program's changes of timetable names since it read the list, made over merged (the list on
// disk): empty when each stands; else what changed elsewhere that one of them meets, in words
// (UTF-8): the period it names is gone, or the other program gave it another name, or the list of
// periods itself was changed here.
std::string MergeNamesOverListOnDisk(std::vector<PeriodRec>& merged) {
    const auto& p = g_periods;
    const std::vector<std::string>& base = p.g_periodListLines;
    const std::vector<std::string> mine = PeriodListLines(p.g_periodList), theirs = PeriodListLines(merged);
    auto dates = [](const std::vector<std::string>& lines) {
        std::vector<std::string> all;
        for (const std::string& line : lines) all.push_back(LineDates(line));
        return all;
    };
    if (dates(base) != dates(mine)) return "期間の一覧";
    const std::vector<std::string> theirDates = dates(theirs);
    for (std::size_t i = 0; i < mine.size(); ++i) {
        if (mine[i] == base[i]) continue;
        const std::size_t at = std::size_t(std::find(theirDates.begin(), theirDates.end(), LineDates(mine[i])) - theirDates.begin());
        const std::string period = i == 0 ? std::string("通年") : "期間 " + LineDatesText(mine[i]);
        if (at >= theirs.size()) return period;
        const std::string theirName = LineName(theirs[at]);
        if (theirName == LineName(mine[i])) continue;
        if (theirName != LineName(base[i])) return period + " の時間割";
        std::memcpy(merged[at].timetableFile, p.g_periodList[i].timetableFile, sizeof merged[at].timetableFile);
    }
    return {};
}

// True when the list at target is the one this program last read or wrote.
bool PeriodListWasRead(const fs::path& target) {
    const auto& p = g_periods;
    return !p.g_periodListFile.empty() && PeriodListKey(target) == p.g_periodListFile;
}

// Said once the folder is free: the list is compared under the lock that its write takes (and that a
// save naming its timetable holds around it), and a box waiting there would keep every other program out.
void TellListChangedElsewhere(const std::string& what) {
    const std::string text =
        "実施期間情報は別のプログラムで変更されました（" + what + "）。\nこの変更は書き込めませんでした。";
    WhenFolderLockGoes([text] { ShowMessage(text, kPeriodCaption, MB_OK | MB_ICONWARNING | MB_TASKMODAL); });
}

// Before this program writes its list over the file: where another program changed the list since
// this one read it or wrote it, the list on disk with this program's changes made over it is taken
// into g_periodList and shown. False, after a message that names what changed, when a change of
// this program meets the other's: the window then shows the list as it stands on disk, unless that
// has lost the current period (the list in memory stays then).
bool TakeInListOnDisk(const fs::path& target) {
    auto& p = g_periods;
    std::vector<PeriodRec> disk;
    std::vector<PeriodListProblem> problems;
    if (ReadPeriodListFile(PeriodListFileToRead(target.parent_path()), disk, problems) != 0 || disk.empty()) return true;
    std::vector<std::string> diskLines = PeriodListLines(disk);
    if (!PeriodListWasRead(target)) {
        // This program never read the list that stands there (it could not make or read one when it
        // started): every line of it is another program's, changed since as far as this program
        // knows. The list on disk is taken in and shown, and this program's list is not written.
        if (diskLines == PeriodListLines(p.g_periodList)) {
            NotePeriodListFile(target, std::move(diskLines));
            return true;
        }
        int current = 0;
        if (!ShapeListOnDisk(disk, current)) {
            TellListChangedElsewhere("期間の一覧");
            return false;
        }
        p.g_periodList = std::move(disk);
        p.g_curPeriod = current;
        RenumberPeriods();
        NotePeriodListFile(target, std::move(diskLines));
        RedrawPeriodBar();
        TellListChangedElsewhere("期間の一覧");
        return false;
    }
    if (diskLines == p.g_periodListLines) return true;
    int current = 0;
    if (!ShapeListOnDisk(disk, current)) {
        TellListChangedElsewhere("現在の期間 " + PeriodDatesText(p.g_periodList[std::size_t(p.g_curPeriod)]));
        return false;
    }
    std::vector<PeriodRec> merged = disk;
    const std::string what = MergeNamesOverListOnDisk(merged);
    p.g_periodList = what.empty() ? std::move(merged) : std::move(disk);
    p.g_curPeriod = current;
    RenumberPeriods();
    NotePeriodListFile(target, std::move(diskLines));
    RedrawPeriodBar();
    if (what.empty()) return true;
    TellListChangedElsewhere(what);
    return false;
}
}  // namespace

std::string TakePeriodTimetableNameOnDisk(const fs::path& dataFolder, int n) {
    auto& p = g_periods;
    if (n < 0 || n >= int(p.g_periodList.size())) return {};
    const fs::path target = ResolveExistingPath(dataFolder, kPeriodListFileName);
    std::vector<PeriodRec> disk;
    std::vector<PeriodListProblem> problems;
    if (!PeriodListWasRead(target) || std::size_t(n) >= p.g_periodListLines.size() ||
        ReadPeriodListFile(PeriodListFileToRead(dataFolder), disk, problems) != 0)
        return PeriodTimetableFileName(p.g_periodList[std::size_t(n)]);
    std::string& read = p.g_periodListLines[std::size_t(n)];
    for (const std::string& line : PeriodListLines(disk))
        if (LineDates(line) == LineDates(read)) {
            // The list's other lines stay as this program read them: a change of them meets this
            // program's as before.
            read = line;
            return LineName(line);
        }
    return PeriodTimetableFileName(p.g_periodList[std::size_t(n)]);
}

bool PeriodListChangedElsewhere(const fs::path& dataFolder) {
    const auto& p = g_periods;
    const fs::path target = ResolveExistingPath(dataFolder, kPeriodListFileName);
    std::vector<PeriodRec> disk;
    std::vector<PeriodListProblem> problems;
    if (ReadPeriodListFile(PeriodListFileToRead(dataFolder), disk, problems) != 0 || disk.empty()) return false;
    // A list never read counts as changed since, unless it holds this program's list already.
    if (!PeriodListWasRead(target)) return PeriodListLines(disk) != PeriodListLines(p.g_periodList);
    return PeriodListLines(disk) != p.g_periodListLines;
}

bool WritePeriodListFile(const fs::path& path) {
    auto& list = g_periods.g_periodList;
    CutTimetableNamesAtBlank(list);
    if (list.empty() || WritingSwitchedOff()) return true;
    const fs::path target = ResolveExistingPath(path);
    try {
        std::error_code error;
        if (PeriodListKey(target) == g_periods.g_periodListFile && PeriodListLines(list) == g_periods.g_periodListLines &&
            fs::is_regular_file(target, error))
            return true;
    } catch (const std::bad_alloc&) {
        // Written as if it had changed.
    }
    // The list is the data folder's: written under its lock, over the list as the disk holds it.
    const FolderLock lock(target.parent_path());
    if (!lock.Held()) {
        TellFolderBusy(lock.Holder(), kPeriodCaption);
        return false;
    }
    try {
        if (!TakeInListOnDisk(target)) return false;
        std::error_code error;
        if (PeriodListLines(list) == g_periods.g_periodListLines && fs::is_regular_file(target, error)) return true;
    } catch (const std::bad_alloc&) {
        // Written as this program has it.
    }
    if (WritePeriodLines(path, list)) return true;
    WhenFolderLockGoes([] {
        ShowMessage("実施期間情報ファイルは 作成できませんでした。", kPeriodCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    });
    return false;
}

int ReadPeriodWeekShape(const fs::path& folder, PeriodRec& node) {
    SetDefaultWeekShape(node);
    if (folder.empty()) return 1;
    BuildDataFilePaths(folder, kBasicSettingsBaseName);
    RestoreMissingFromBackup(g_fileBuffers.g_dataFilePath, g_fileBuffers.g_backupFilePath);
    CFileLineReader reader;
    if (reader.Load(g_fileBuffers.g_dataFilePath) != 0) return 1;
    try {
        std::string line, daysLine, modeLine, saturdayLine;
        int lineNumber = 0;
        while (lineNumber < 27 && reader.ReadLine(line)) {
            ++lineNumber;
            if (lineNumber == 8) daysLine = line;
            if (lineNumber == 20) modeLine = line;
            if (lineNumber == 27) saturdayLine = line;
        }
        int days = 0, mode = 0, saturday = 0;
        if (lineNumber < 27 || !ReadShapeField(daysLine, days) || !ReadShapeField(modeLine, mode) ||
            !ReadShapeField(saturdayLine, saturday))
            return 2;
        if (days < 1 || days > g_maxDaysPerCycle || mode < TT_MODE_WEEKLY || mode > TT_MODE_VARIABLE ||
            (saturday != 0 && saturday != 1))
            return 2;
        node.timetableMode = std::int8_t(mode);
        node.alternateSaturday = std::uint8_t(saturday);
        // In the two-week modes the alternate Saturday says the first week's days, as every start
        // reads the folder: a line 8 an earlier release left at other days is not taken for them.
        node.daysPerWeek = std::uint8_t(ShapeDaysPerWeek(mode, days, saturday));
    } catch (const std::bad_alloc&) {
        return 2;
    }
    return 0;
}

std::string PeriodListProblemText(const std::vector<PeriodListProblem>& problems) {
    std::string text = "実施期間情報ファイル（klmkik00.dat）に正しくない行がありました。";
    // A damaged file may hold millions of bad lines: the first of them say what is wrong.
    const std::size_t shown = std::min(problems.size(), kShownPeriodListProblems);
    for (std::size_t i = 0; i < shown; ++i) {
        const PeriodListProblem& problem = problems[i];
        text += "\n";
        text += std::to_string(problem.line);
        text += "行目：";
        text += FaultText(problem.fault);
    }
    if (problems.size() > shown) text += "\nほか " + std::to_string(problems.size() - shown) + "行（全 " + std::to_string(problems.size()) + "行）";
    return text;
}

int LoadPeriodList(const fs::path& folder, std::string& damagedShapes) {
    auto& p = g_periods;
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    const fs::path listPath = ResolveExistingPath(folder, kPeriodListFileName);
    // A rewrite cut between its two renames left the list as its backup alone: it is brought back
    // (where nothing may be written, it is read from the backup), never taken for a school without
    // periods.
    static_cast<void>(RestoreMissingFromBackup(listPath, PeriodListBackupOf(listPath)));
    int listResult = ReadPeriodListFile(PeriodListFileToRead(folder), list, problems);
    if (listResult < 0) {
        ShowNoMemory(kPeriodCaption);
        return 0;
    }
    try {
        p.g_periodList = std::move(list);
        p.g_periodListProblems = std::move(problems);
        if (listResult == 1) {
            p.g_periodList.push_back(MakePeriodNode(0, kWholeYearStart, kWholeYearEnd, g_settings.g_timetableMode,
                                                    g_settings.g_alternateSaturday, g_settings.g_cycleDays));
            // The list in memory is complete; a file that could not be made is said, and made later.
            // Refused by the lock the user chose at this start to leave to its holder, it was said
            // already that the folder is held.
            ClearFolderLockRefusal();
            if (!WritingSwitchedOff() && !WritePeriodLines(listPath, p.g_periodList) &&
                !FolderLockLeftToHolder(LastFolderLockRefusal())) {
                const FolderLockHolder& holder = LastFolderLockRefusal();
                const bool held = !holder.host.empty() || !holder.since.empty();
                ShowMessage(std::string("実施期間情報ファイルは 作成できませんでした。") + (held ? "\n" + FolderBusyText(holder) : ""),
                            kPeriodCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
            }
        } else {
            // Lines that were not taken stay in the file until the user changes the list.
            NotePeriodListFile(listPath, PeriodListLines(p.g_periodList));
        }
    } catch (const std::bad_alloc&) {
        ShowNoMemory(kPeriodCaption);
        return 0;
    }
    // A period whose klmbas00.dat is damaged gets the default week shape; the caller tells the user.
    for (int i = 1; i < int(p.g_periodList.size()); ++i)
        if (ReadPeriodWeekShape(GetPeriodFolder(i), p.g_periodList[std::size_t(i)]) == 2) {
            damagedShapes += '\n';
            damagedShapes += GetPeriodFolder(i).filename().string();
        }
    p.g_curPeriod = 0;
    RedrawPeriodBar();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Switching

void ApplyPeriodWeekShape(const PeriodRec& node) {
    auto& s = g_settings;
    s.g_timetableMode = node.timetableMode;
    s.g_alternateSaturday = node.alternateSaturday;
    s.g_cycleDays = node.daysPerWeek;
    if (node.timetableMode == TT_MODE_WEEKLY) {
        s.g_cycleDaysCopy = node.daysPerWeek;
    } else {
        s.g_week1Days = node.alternateSaturday ? 6 : 5;
        s.g_cycleDays = s.g_cycleDaysCopy = node.alternateSaturday ? 11 : 10;
    }
    s.g_slotsPerCycle = s.g_periodsPerDay * s.g_cycleDays;
}

std::string PeriodDatesText(const PeriodRec& node) {
    return TwoDigitText(node.start) + "/" + TwoDigitText(node.start + 2) + "-" + TwoDigitText(node.end) + "/" +
           TwoDigitText(node.end + 2);
}

std::string MainTitleText() {
    std::string title = g_settings.g_edition == EDITION_JUNIOR_HIGH ? "翠環中学校 Ver.1" : "翠環高等学校 Ver.1";
    const auto& p = g_periods;
    if (p.g_curPeriod <= 0 || p.g_curPeriod >= int(p.g_periodList.size())) return title + " 通年";
    return title + " (" + PeriodDatesText(p.g_periodList[std::size_t(p.g_curPeriod)]) + ")";
}

void UpdateMainTitle() {
    if (MainTitleHook()) MainTitleHook()(MainTitleText());
}

void RedrawPeriodBar() {
    if (PeriodBarRedrawHook()) PeriodBarRedrawHook()();
}

// ---------------------------------------------------------------------------------------------
// Dates

bool MmddToTime(const char* mmdd, int schoolYear, std::chrono::sys_days& date) {
    using namespace std::chrono;
    int m = 0, d = 0;
    if (!ParseMmdd(mmdd, m, d)) return false;
    // January to March belong to the calendar year after the school year's April.
    year_month_day ymd{year{m >= 4 ? schoolYear : schoolYear + 1}, month{unsigned(m)}, day{unsigned(d)}};
    if (!ymd.ok()) return false;
    date = sys_days{ymd};
    return true;
}

int PeriodDayCountOfDates(const char* start, const char* end, int schoolYear) {
    std::chrono::sys_days first, last;
    if (!MmddToTime(start, schoolYear, first) || !MmddToTime(end, schoolYear, last)) return 0;
    auto days = (last - first).count();
    return days < 0 ? 0 : int(days) + 1;
}

int PeriodDayCount(int n, int schoolYear) {
    const auto& list = g_periods.g_periodList;
    if (n < 0 || n >= int(list.size())) return 0;
    const PeriodRec& node = list[std::size_t(n)];
    return PeriodDayCountOfDates(node.start, node.end, schoolYear);
}

bool SplitPeriodDate(const char* mmdd, int& year, int& month, int& day) {
    std::chrono::sys_days date;
    if (!MmddToTime(mmdd, g_settings.g_schoolYear, date)) {
        year = month = day = 0;
        return false;
    }
    std::chrono::year_month_day ymd{date};
    year = int(ymd.year());
    month = int(unsigned(ymd.month()));
    day = int(unsigned(ymd.day()));
    return true;
}
