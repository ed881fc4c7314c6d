#include "models/periods/new_data_set.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <system_error>

#include "data/files/class_room_file.h"
#include "data/files/code_dict_file.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/replace_file.h"
#include "data/state.h"
#include "data/files/written_files.h"
#include "data/files/folder_file_changes.h"
#include "data/master/startup_conversions.h"
#include "data/periods/periods.h"

namespace {

// The templates of the standard data and the data files they become, with the message of a copy
// that fails.
struct TemplateCopy {
    const char* templateBase;
    const char* dataBase;
    const char* failure;
};
constexpr TemplateCopy kTemplateCopies[] = {
    {"KLMLCOS0", "KLMLCOB0", "科目情報ファイルが作成できませんでした。"},
    {"KLMATRS0", "KLMATRB0", "属性情報ファイルが作成できませんでした。"},
    {"KLMROMS0", "KLMROMB0", "教室情報ファイルが作成できませんでした。"},
    {"KLMGRAS0", "KLMGRAB0", "学年情報ファイルが作成できませんでした。"},
    {"KLMSBJS0", "KLMSBJB0", "教科情報ファイルが作成できませんでした。"},
    {"KLMMEES0", "KLMMEEB0", "会議情報ファイルが作成できませんでした。"},
    {"Klmylns0", "klmylnb0", "年間単位数情報ファイルが作成できませんでした。"},
};
constexpr char kClassFailure[] = "クラス情報ファイルが作成できませんでした。";
// The mark of an unfinished new data set: its first line, then whether it made its folder, then
// the names of the files of the data set that stood there before it began (one a line), then the
// last line. A mark without its first or its last line was cut short, or is no mark of ours.
constexpr char kMarkFirstLine[] = "* KELMOR/NEW-DATA-SET";
constexpr char kMadeLine[] = "made";
constexpr char kKeptLine[] = "kept";
constexpr char kMarkLastLine[] = "* END";
// The bases of the files a new data set writes before it is whole: the standard data, the events,
// the basic settings (whose file makes it whole; a save of it cut short leaves its temporary file).
// The default print templates (KLMPRN<kind>-<number>) are told by their form.
constexpr const char* kWrittenBases[] = {"KLMLCOB0", "KLMATRB0", "KLMROMB0", "KLMGRAB0", "KLMSBJB0", "KLMMEEB0",
                                         "KLMYLNB0", "KLMCLAB0", "KLMCODB0", "KLMEVTB0", "KLMBAS00"};
// What follows a base: the file, its backup, the temporary file of its save, the old file parked
// while it is replaced and a copy of it cut short.
constexpr const char* kWrittenEndings[] = {".DAT", ".BAK", ".$$$", ".DAT.BAK~", ".DAT.BAK~.CP~"};

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWithNoCase(const std::string& line, const std::string& marker) {
    return line.size() >= marker.size() && Upper(line.substr(0, marker.size())) == Upper(marker);
}

// A data file of a data set in a folder: KLM*.DAT in any case.
bool HoldsDataFiles(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = Upper(entry.path().filename().string());
        if (name.size() >= 7 && name.compare(0, 3, "KLM") == 0 && name.compare(name.size() - 4, 4, ".DAT") == 0)
            return true;
    }
    return false;
}

// "KLMPRN<kind>-<number>": a print template's base.
bool IsTemplateBase(const std::string& upper) {
    if (upper.rfind("KLMPRN", 0) != 0) return false;
    const std::size_t dash = upper.find('-', 6);
    const auto digits = [&](std::size_t from, std::size_t to) {
        return to > from && std::all_of(upper.begin() + std::ptrdiff_t(from), upper.begin() + std::ptrdiff_t(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    return dash != std::string::npos && digits(6, dash) && digits(dash + 1, upper.size());
}

// The mark's names, one a line; false when the mark is not whole: its first and last lines, the
// line of the folder, every line ended by CR LF, each name one plain name of a file the data set
// writes.
bool ReadMark(const std::string& mark, bool& made, std::set<std::string>& before) {
    if (mark.size() < 2 || mark.compare(mark.size() - 2, 2, "\r\n") != 0) return false;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < mark.size();) {
        const std::size_t end = mark.find("\r\n", at);
        lines.push_back(mark.substr(at, end - at));
        at = end + 2;
    }
    if (lines.size() < 3 || lines.front() != kMarkFirstLine || lines.back() != kMarkLastLine) return false;
    if (lines[1] != kMadeLine && lines[1] != kKeptLine) return false;
    made = lines[1] == kMadeLine;
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        const std::string& name = lines[i];
        if (name.find_first_of(std::string("/\r\n\0", 4)) != std::string::npos || !IsNewDataSetFileName(name))
            return false;
        before.insert(name);
    }
    return true;
}

// The mark of folder, read whole; false when it cannot be read or is not whole.
bool ReadMarkFile(const fs::path& folder, bool& made, std::set<std::string>& before) {
    std::string mark;
    return ReadWholeFile(folder / kUnfinishedDataSetMark, mark) && ReadMark(mark, made, before);
}

// A Shift-JIS field of width bytes: text, then blanks.
template <std::size_t N>
void Fill(char (&field)[N], const std::string& text) {
    std::memset(field, ' ', N);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

// Full-width digits (０ = 82 4F) and letters (Ａ = 82 60), the full-width minus (－ = 81 7C).
std::string WideDigit(int digit) { return {char(0x82), char(0x4F + digit)}; }
std::string WideLetter(int index) { return {char(0x82), char(0x60 + index)}; }
const std::string kWideMinus{char(0x81), char(0x7C)};

// Copies the template templateBase.DAT (its name in any case) as dataFolder/dataBase.DAT, byte for
// byte; false when the template cannot be read or the copy cannot be written.
bool CopyTemplateFile(WrittenFiles& written, const fs::path& templateFolder, const fs::path& dataFolder,
                  const std::string& templateBase, const std::string& dataBase) {
    std::string bytes;
    if (!ReadWholeFile(ResolveExistingPath(templateFolder, templateBase + ".DAT"), bytes)) return false;
    return written.Write(ResolveExistingPath(dataFolder, dataBase + ".DAT"), bytes);
}

std::string Crlf(const std::string& line) { return line + "\r\n"; }

std::string ClassFileBytes(const std::vector<StandardClass>& classes) {
    std::string bytes = Crlf(DataFileHeaderLine(g_settings.g_fileFormatType));
    for (const StandardClass& c : classes) {
        ClassRec record{};
        std::memcpy(record.code, c.entry.code, sizeof record.code);
        std::memcpy(record.gradeCode, c.gradeCode, sizeof record.gradeCode);
        char line[512] = {};
        const int length = FormatClassLine(record, line);
        bytes += Crlf(std::string(line, std::size_t(std::max(length, 0))));
    }
    return bytes;
}

// The template dictionary with the class entries in place of its C lines, at their sorted place
// (before the first entry whose code sorts after the classes'), the none entry of classes last.
std::string CodeDictionaryBytes(const std::string& templateBytes, const std::vector<StandardClass>& classes) {
    std::vector<std::string> classLines;
    for (const StandardClass& c : classes) classLines.push_back(FormatCodeDictLine(c.entry));
    CodeDictRec none{};
    Fill(none.code, "C999999999");
    Fill(none.name, std::string("   ") + char(0x81) + char(0x96));  // "   ＊"
    Fill(none.abbreviation, "");
    classLines.push_back(FormatCodeDictLine(none));

    const std::vector<std::string> lines = TextLines(templateBytes);
    std::string bytes;
    bool inserted = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (i == 0) {  // the header line
            bytes += Crlf(line);
            continue;
        }
        if (!line.empty() && line[0] == 'C') continue;
        if (!inserted && !line.empty() && line[0] != ' ' && static_cast<unsigned char>(line[0]) > 'C') {
            for (const std::string& c : classLines) bytes += Crlf(c);
            inserted = true;
        }
        bytes += Crlf(line);
    }
    if (!inserted)
        for (const std::string& c : classLines) bytes += Crlf(c);
    return bytes;
}

}  // namespace

fs::path FindStandardDataFolder(const fs::path& programFolder) {
    const fs::path beside = programFolder / kStandardDataFolderName;
    const fs::path installed = programFolder.parent_path() / "share" / "kelmor" / kStandardDataFolderName;
    for (const fs::path& folder : {beside, installed})
        if (FileExists(ResolveExistingPath(folder, kDialogTextFileName)) ||
            FileExists(ResolveExistingPath(folder, "KLMCODS0.DAT")))
            return folder;
    return beside;
}

std::string DialogTextSection(const fs::path& folder, const std::string& startMarker, const std::string& endMarker) {
    std::string bytes;
    if (!ReadWholeFile(ResolveExistingPath(folder, kDialogTextFileName), bytes)) return {};
    std::string text;
    bool inside = false;
    for (const std::string& line : TextLines(bytes)) {
        if (!inside) {
            inside = StartsWithNoCase(line, startMarker);
            continue;
        }
        if (StartsWithNoCase(line, endMarker)) return text;
        text += Crlf(line);
    }
    return text;
}

bool IsNewDataSetFileName(const std::string& name) {
    const std::string upper = Upper(name);
    if (upper == Upper(std::string(kUnfinishedDataSetMark) + ".$$$")) return true;
    for (const char* ending : kWrittenEndings) {
        const std::string tail = ending;
        if (upper.size() <= tail.size() || upper.compare(upper.size() - tail.size(), tail.size(), tail) != 0) continue;
        const std::string base = upper.substr(0, upper.size() - tail.size());
        if (IsTemplateBase(base) || std::find(std::begin(kWrittenBases), std::end(kWrittenBases), base) != std::end(kWrittenBases))
            return true;
    }
    return false;
}

std::string NewDataFolderRefusal(const fs::path& target, const std::string& folderName, fs::path& folder) {
    if (target.empty()) return "対象ディレクトリが指定されていません。";
    if (!folderName.empty()) {
        const fs::path name(folderName);
        if (folderName.find_first_of("/\\:") != std::string::npos || name.has_root_path() || folderName == "." ||
            folderName == ".." || name.filename() != name)
            return "フォルダ名には、フォルダの名前をひとつだけ入力してください。";
    }
    folder = folderName.empty() ? target : target / folderName;
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (fs::exists(status) && !fs::is_directory(status)) return "ﾃﾞｨﾚｸﾄﾘの作成はできません。";
    if (fs::is_directory(status) && HoldsDataFiles(folder) && !IsUnfinishedDataSet(folder))
        return "翠環のデータが存在します。";
    if (fs::is_directory(status)) return UnfinishedDataSetRefusal(folder);
    return {};
}

namespace {
// Undoes an unfinished new data set found in folder and writes the mark of a new one, under the
// folder's lock (held by the caller); made tells whether the new data set made the folder, and
// becomes true where the earlier one had made it (its undo is then to remove the folder again).
bool MarkNewDataSet(const fs::path& folder, bool& made) {
    if (IsUnfinishedDataSet(folder)) {
        bool earlierMade = false;
        std::set<std::string> earlier;
        if (ReadMarkFile(folder, earlierMade, earlier)) made = made || earlierMade;
        if (!UndoNewDataSet(folder)) return false;
    }
    const std::string markTemp = std::string(kUnfinishedDataSetMark) + ".$$$";
    std::string mark = std::string(kMarkFirstLine) + "\r\n" + (made ? kMadeLine : kKeptLine) + "\r\n";
    for (const std::string& name : FolderEntryNames(folder))
        if (IsNewDataSetFileName(name) && Upper(name) != Upper(markTemp)) mark += name + "\r\n";
    mark += std::string(kMarkLastLine) + "\r\n";
    return WriteWholeFile(folder / kUnfinishedDataSetMark, folder / markTemp, mark);
}
}  // namespace

bool BeginNewDataSet(const fs::path& folder) {
    std::error_code error;
    bool made = !fs::exists(fs::symlink_status(folder, error));
    if (!MakeFolder(folder)) return false;
    if (WritingSwitchedOff()) return true;
    bool marked = false;
    {
        // The earlier one's undo, the look at what stands and the mark under one hold of the lock:
        // no other program writes a file of the names between them.
        const FolderLock lock(folder);
        if (lock.Held()) marked = MarkNewDataSet(folder, made);
        else NoteFolderLockRefusal(lock.Holder());
    }
    // A folder made here is not left behind empty (the lock's file went with the lock).
    if (!marked && made && fs::is_empty(folder, error)) static_cast<void>(RemoveEmptyFolder(folder));
    return marked;
}

bool IsUnfinishedDataSet(const fs::path& folder) {
    // A mark's name that a link holds is no 新規's mark: the folder is no data set of ours to undo.
    if (LeftAsLink(folder / kUnfinishedDataSetMark)) return false;
    return FileExists(folder / kUnfinishedDataSetMark) && !FileExists(ResolveExistingPath(folder, "KLMBAS00.DAT"));
}

std::string UnfinishedDataSetRefusal(const fs::path& folder) {
    if (!IsUnfinishedDataSet(folder)) return {};
    bool made = false;
    std::set<std::string> before;
    return ReadMarkFile(folder, made, before) ? std::string() : std::string(kUnfinishedMarkNotWholeText);
}

bool UndoNewDataSet(const fs::path& folder) {
    const fs::path markFile = folder / kUnfinishedDataSetMark;
    // A link at the mark's name is left as it is, and nothing is removed for it.
    if (LeftAsLink(markFile)) return false;
    if (!FileExists(markFile)) return true;
    bool made = false;
    {
        const FolderLock lock(folder);
        if (!lock.Held()) {
            NoteFolderLockRefusal(lock.Holder());
            return false;
        }
        // Read under the lock: the mark tells which of the files were the user's before.
        std::set<std::string> before;
        if (!ReadMarkFile(folder, made, before)) return false;
        bool whole = true;
        std::error_code error;
        for (const std::string& name : FolderEntryNames(folder)) {
            if (!IsNewDataSetFileName(name) || before.contains(name)) continue;
            // Only a file of the data set's is removed: a link or a folder under one of its names
            // was put there by someone else, and stays as it is.
            const fs::path path = folder / name;
            if (LeftAsLink(path) || !fs::is_regular_file(fs::symlink_status(path, error))) continue;
            whole = RemoveFolderFile(path) && whole;
        }
        // What a run killed while it took or let go of the lock left goes with the data set: no
        // other program works on the folder while this one holds it.
        RemoveFolderLockLeftovers(FolderLockFolderOf(folder));
        // The mark stays while anything of the data set does, so that a later 新規 finishes the undo.
        if (!whole || !RemoveFolderFile(markFile)) return false;
    }
    std::error_code error;
    if (made && fs::is_empty(folder, error)) return RemoveEmptyFolder(folder);
    return true;
}

bool FinishNewDataSet(const fs::path& folder) {
    const fs::path markFile = folder / kUnfinishedDataSetMark;
    if (!FileExists(markFile)) return true;
    // Under the folder's lock, whichever folder the settings name now.
    const FolderLock lock(folder);
    if (!lock.Held()) {
        NoteFolderLockRefusal(lock.Holder());
        return false;
    }
    RemoveFolderLockLeftovers(FolderLockFolderOf(folder));
    return RemoveFolderFile(markFile);
}

std::string StandardClassRefusal(const ClassCounts& counts, int naming) {
    const int perGrade = naming == kNamingLetters ? 26 : 99;
    int total = 0;
    for (int count : counts) {
        if (count < 0) return "クラス数には、0以上の数を入力してください。";
        total += count;
    }
    char text[128];
    if (total > kNewDataClassCapacity) {
        std::snprintf(text, sizeof text, "全クラス数は、%dクラス以内を設定してください。", kNewDataClassCapacity);
        return text;
    }
    for (int count : counts)
        if (count > perGrade) {
            std::snprintf(text, sizeof text, "各学年のクラス数は、%dクラス以内を設定してください。", perGrade);
            return text;
        }
    return {};
}

std::vector<StandardClass> StandardClasses(const ClassCounts& counts, int naming) {
    std::vector<StandardClass> classes;
    int number = 0;
    for (int grade = 1; grade <= 3; ++grade) {
        for (int n = 1; n <= std::max(counts[std::size_t(grade - 1)], 0); ++n) {
            StandardClass c{};
            char field[16];
            std::snprintf(field, sizeof field, "C%09d", ++number);
            Fill(c.entry.code, field);
            std::snprintf(field, sizeof field, "G00000000%d", grade);
            Fill(c.gradeCode, field);
            std::string name = WideDigit(grade) + kWideMinus, abbreviation;
            if (naming == kNamingLetters) {
                name += WideLetter(n - 1);
                abbreviation = std::to_string(grade) + "-" + char('A' + n - 1);
            } else if (n < 10) {
                name += WideDigit(n);
                abbreviation = std::to_string(grade) + "-" + std::to_string(n);
            } else {
                name += std::to_string(n);
                abbreviation = std::to_string(grade) + std::to_string(n);
            }
            Fill(c.entry.name, name);
            Fill(c.entry.abbreviation, abbreviation);
            classes.push_back(c);
        }
    }
    return classes;
}

bool WriteStandardData(const fs::path& templateFolder, const fs::path& dataFolder, const ClassCounts& counts,
                       int naming, std::string& failure) {
    failure.clear();
    if (WritingSwitchedOff()) return true;
    WrittenFiles written;
    auto fail = [&](const char* message) {
        written.Undo();
        failure = message;
        return false;
    };
    for (const TemplateCopy& copy : kTemplateCopies)
        if (!CopyTemplateFile(written, templateFolder, dataFolder, copy.templateBase, copy.dataBase))
            return fail(copy.failure);
    const std::vector<StandardClass> classes = StandardClasses(counts, naming);
    if (!written.Write(ResolveExistingPath(dataFolder, "KLMCLAB0.DAT"), ClassFileBytes(classes)))
        return fail(kClassFailure);
    std::string dictionary;
    if (!ReadWholeFile(ResolveExistingPath(templateFolder, "KLMCODS0.DAT"), dictionary)) return fail(kClassFailure);
    if (!written.Write(ResolveExistingPath(dataFolder, "KLMCODB0.DAT"), CodeDictionaryBytes(dictionary, classes)))
        return fail(kClassFailure);
    return true;
}

namespace {
constexpr char kRecordFirstLine[] = "new data set in the making";
constexpr char kRecordLastLine[] = "end";
// Whether 新規 made the folder (its undo removes it again, left empty) or found it.
constexpr char kRecordMadeLine[] = "made";
constexpr char kRecordKeptLine[] = "kept";
// The standard pieces are to be built once the data set is whole.
constexpr char kRecordPiecesLine[] = "pieces";
}  // namespace

bool RecordNewDataSet(const fs::path& installFolder, const fs::path& folder, bool standardPieces) {
    std::error_code error;
    const bool made = !fs::exists(fs::symlink_status(folder, error));
    // The folder as the settings are to name it: a start that finishes the data set names it so.
    const std::string bytes = std::string(kRecordFirstLine) + "\r\n" + folder.string() + "\r\n" +
                              (made ? kRecordMadeLine : kRecordKeptLine) + "\r\n" +
                              (standardPieces ? std::string(kRecordPiecesLine) + "\r\n" : std::string()) +
                              kRecordLastLine + "\r\n";
    // Its temporary file a name the start removes where a kill left it (a rewrite's, KLM....$$$).
    return WriteWholeFile(installFolder / kNewDataSetRecord, installFolder / "KLMNEWDS.$$$", bytes);
}

void ForgetNewDataSet(const fs::path& installFolder) {
    const fs::path record = installFolder / kNewDataSetRecord;
    if (!LeftAsLink(record) && FileExists(record)) static_cast<void>(RemoveFolderFile(record));
}

NewDataSetSettling SettleRecordedNewDataSet(const fs::path& installFolder, const fs::path& named,
                                            RecordedNewDataSet& recorded) {
    const fs::path record = installFolder / kNewDataSetRecord;
    if (LeftAsLink(record) || !FileExists(record) || WritingSwitchedOff()) return NewDataSetSettling::kNothing;
    std::string bytes;
    if (!ReadWholeFile(record, bytes)) return NewDataSetSettling::kFailed;
    // The record's lines, each ended by CR LF; any other is no record of a whole write.
    const std::string head = std::string(kRecordFirstLine) + "\r\n", tail = std::string("\r\n") + kRecordLastLine + "\r\n";
    if (bytes.size() <= head.size() + tail.size() || bytes.compare(0, head.size(), head) != 0 ||
        bytes.compare(bytes.size() - tail.size(), tail.size(), tail) != 0) {
        ForgetNewDataSet(installFolder);
        return NewDataSetSettling::kNothing;
    }
    std::string middle = bytes.substr(head.size(), bytes.size() - head.size() - tail.size());
    const std::string piecesTail = std::string("\r\n") + kRecordPiecesLine;
    recorded.standardPieces = middle.size() > piecesTail.size() &&
                              middle.compare(middle.size() - piecesTail.size(), piecesTail.size(), piecesTail) == 0;
    if (recorded.standardPieces) middle.resize(middle.size() - piecesTail.size());
    const std::size_t lineEnd = middle.rfind("\r\n");
    const std::string madeLine = lineEnd == std::string::npos ? std::string() : middle.substr(lineEnd + 2);
    if ((madeLine != kRecordMadeLine && madeLine != kRecordKeptLine) || lineEnd == 0) {
        ForgetNewDataSet(installFolder);
        return NewDataSetSettling::kNothing;
    }
    recorded.named = fs::path(middle.substr(0, lineEnd));
    // A folder named relative to the installation, as the settings' "[PATH]=" names one (an older
    // record named it whole).
    recorded.folder = (installFolder / recorded.named).lexically_normal();
    const fs::path& folder = recorded.folder;
    NewDataSetSettling settled = NewDataSetSettling::kNothing;
    std::error_code error;
    const bool whole = FileExists(ResolveExistingPath(folder, "KLMBAS00.DAT"));
    const bool mark = FileExists(folder / kUnfinishedDataSetMark) && !LeftAsLink(folder / kUnfinishedDataSetMark);
    const bool alreadyNamed = fs::equivalent(folder, installFolder / named, error);
    // Whole: finished where its mark stands, the settings do not name it yet or its standard pieces
    // are still to be built.
    if (whole && (mark || !alreadyNamed || recorded.standardPieces)) {
        settled = FinishNewDataSet(folder) ? NewDataSetSettling::kFinished : NewDataSetSettling::kFailed;
    } else if (IsUnfinishedDataSet(folder)) {
        settled = UndoNewDataSet(folder) ? NewDataSetSettling::kUndone : NewDataSetSettling::kFailed;
    } else if (!whole && !mark) {
        // Cut short before its mark stood: the mark's temporary file, what the killed run left of the
        // lock, and the folder it made, go, under the folder's lock (a lock the killed run left there
        // taken over and let go with it).
        if (fs::is_directory(fs::symlink_status(folder, error))) {
            const FolderLock lock(folder);
            const fs::path markTemp = folder / (std::string(kUnfinishedDataSetMark) + ".$$$");
            if (lock.Held()) RemoveFolderLockLeftovers(FolderLockFolderOf(folder));
            if (lock.Held() && !LeftAsLink(markTemp) && fs::is_regular_file(fs::symlink_status(markTemp, error)))
                static_cast<void>(RemoveFolderFile(markTemp));
        }
        if (madeLine == kRecordMadeLine && fs::is_directory(fs::symlink_status(folder, error)) &&
            fs::is_empty(folder, error))
            static_cast<void>(RemoveEmptyFolder(folder));
    }
    if (settled != NewDataSetSettling::kFailed && settled != NewDataSetSettling::kFinished) ForgetNewDataSet(installFolder);
    return settled;
}

std::string BuildStandardPieceFiles() {
    const fs::path data = g_settings.g_dataFolder;
    std::vector<fs::path> folders{data};
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    // The periods of this data set, as its split wrote them.
    if (ReadPeriodListFile(data / kPeriodListFileName, list, problems) == 0)
        for (std::size_t i = 1; i < list.size(); ++i) {
            const fs::path folder = PeriodFolderForDates(list[i].start, list[i].end);
            if (!folder.empty()) folders.push_back(folder);
        }
    std::string failed;
    for (const fs::path& folder : folders)
        if (ConvertOldLessonFile(folder) != 0 || BuildPieceFileFromLessons(folder) != 0)
            failed += std::string("\n").append(folder.filename().string());
    return failed;
}
