#include "data/files/data_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "data/files/file_names.h"
#include "data/files/folder_lock.h"
#include "data/files/line_fields.h"
#include "data/files/read_files.h"
#include "data/host/message_service.h"
#include "data/records.h"
#include "data/sjis_text.h"
#include "data/state.h"
#include "data/files/folder_file_changes.h"

namespace {
struct TypeEntry {
    char ch;
    int readType;
    int writtenWhen;
};
// Header characters, the type each is read as, and the setting that writes it.
constexpr TypeEntry kTypes[] = {{'1', 1, 4},   {'5', 5, 5},   {'8', 8, 8},   {'C', 12, 12},
                                {'E', 14, 14}, {'F', 15, 15}, {'G', 16, 16}, {'H', 17, 17}};
constexpr int kNewestWritableType = 16;

void FillPaths(const fs::path& folder, const std::string& baseName, const std::string& mainExt) {
    auto& f = g_fileBuffers;
    f.g_dataFilePath = ResolveExistingPath(folder, baseName + mainExt);
    f.g_backupFilePath = ResolveExistingPath(folder, baseName + BackupExtensionOf(mainExt));
    f.g_tempFilePath = ResolveExistingPath(folder, baseName + ".$$$");
}

// The same for a name the user gave: the UTF-8 names of the file system, an older file of the
// Shift-JIS name found too.
void FillUserPaths(const fs::path& folder, const std::string& baseName, const std::string& mainExt) {
    auto& f = g_fileBuffers;
    const UserFileGroup group(folder, baseName, UserFileEndingsOf(mainExt));
    f.g_dataFilePath = group.File(mainExt);
    f.g_backupFilePath = group.File(BackupExtensionOf(mainExt));
    f.g_tempFilePath = group.File(".$$$");
}

// The endings of a group's files and their backups.
std::vector<std::string> EndingsWithBackups(std::initializer_list<std::string> extensions) {
    std::vector<std::string> endings(extensions);
    for (const std::string& ext : extensions) endings.push_back(BackupExtensionOf(ext));
    return endings;
}

}  // namespace

int ReadDataFileHeader(const char* line) {
    if (std::memcmp(line, kDataFileHeaderPrefix, kDataFileHeaderPrefixLen) != 0) return 0;
    for (const auto& t : kTypes)
        if (line[kDataFileHeaderPrefixLen] == t.ch) return t.readType;
    return -1;
}

int WrittenFormatType(int formatType) {
    switch (formatType) {
    case 4: case 5: case 8: case 12: case 14: case 15: case 16:
        return formatType;
    default:
        return kNewestWritableType;
    }
}

char DataFileTypeChar(int formatType) {
    int written = WrittenFormatType(formatType);
    for (const auto& t : kTypes)
        if (t.writtenWhen == written) return t.ch;
    return 'G';
}

std::string DataFileHeaderLine(int formatType) {
    return std::string(kDataFileHeaderPrefix) + DataFileTypeChar(formatType);
}

void WriteDataFileHeader(char* lineBuffer) {
    std::memcpy(lineBuffer, kDataFileHeaderPrefix, kDataFileHeaderPrefixLen);
    lineBuffer[kDataFileHeaderPrefixLen] = DataFileTypeChar(g_settings.g_fileFormatType);
    TerminateLine(lineBuffer, kDataFileHeaderPrefixLen + 1);
}

void WidenCode(const char* code5, char* code10) {
    // A field that was never set stays blank.
    if (IsBlankField(code5, 5)) {
        std::memset(code10, ' ', CODE_LEN);
        return;
    }
    code10[0] = code5[0];
    if (std::memcmp(code5 + 1, "9999", 4) == 0) {
        std::memset(code10 + 1, '9', 9);
        return;
    }
    std::memcpy(code10 + 1, code5 + 1, 4);
    std::memset(code10 + 5, '0', 5);
}

void NarrowCode(const char* code10, char* code5) {
    code5[0] = code10[0];
    if (std::memcmp(code10 + 1, "999999999", 9) == 0) {
        std::memcpy(code5 + 1, "9999", 4);
        return;
    }
    std::memcpy(code5 + 1, code10 + 1, 4);
}

void ReadCodeField(const char* field, int width, char* code10) {
    if (width == 5) {
        char code5[5];
        CopySjisText(code5, field, 5);
        WidenCode(code5, code10);
    } else {
        CopySjisText(code10, field, 10);
    }
}

int WriteCodeField(const char* code10, int width, char* field, char noneKind) {
    char code[CODE_LEN];
    for (int i = 0; i < CODE_LEN; ++i) code[i] = code10[i] == '\0' ? ' ' : code10[i];
    if (noneKind != '\0' && code[0] == ' ') {
        code[0] = noneKind;
        std::memset(code + 1, '9', CODE_LEN - 1);
    }
    if (width == 5) NarrowCode(code, field);
    else std::memcpy(field, code, CODE_LEN);
    return width;
}

std::string BackupExtensionOf(std::string_view extension) {
    std::string ext(extension);
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".KL2") return ".BK2";
    if (ext == ".SKN") return ".BKN";
    if (ext == ".SKD") return ".BKD";
    // A print-tool set: ".PLD", ".PL1"-".PL9", ".PLC".
    if (ext.size() == 4 && ext.compare(0, 3, ".PL") == 0 &&
        (ext[3] == 'D' || ext[3] == 'C' || (ext[3] >= '1' && ext[3] <= '9')))
        return std::string(".BP") + ext[3];
    return ".BAK";
}

fs::path BackupPathOf(const fs::path& file) {
    return file.parent_path() / (file.stem().string() + BackupExtensionOf(file.extension().string()));
}

const std::vector<std::string>& UserFileEndingsOf(std::string_view extension) {
    static const std::vector<std::string> none;
    // A timetable pair's files and backups, and the mark of its deletion (data/files/timetable_pair.h),
    // which takes the spelling of the files it removes. Not the temporary files of a save nor the
    // mark of a weekly save, which a save of a file copied in by hand makes under the program's own
    // spelling before it writes over that file.
    static const std::vector<std::string> timetable = [] {
        std::vector<std::string> endings = EndingsWithBackups({".KLM", ".KL2"});
        endings.emplace_back(".KLM.del.$$$");
        return endings;
    }();
    // An exam timetable's and a layout set's the same way, with the mark of their deletion
    // (DeleteExamPair, DeleteLayoutSet of data/files/timetable_folder.h).
    static const std::vector<std::string> exam = [] {
        std::vector<std::string> endings = EndingsWithBackups({".SKN", ".SKD"});
        endings.emplace_back(".SKN.del.$$$");
        return endings;
    }();
    static const std::vector<std::string> layout = [] {
        std::vector<std::string> endings = EndingsWithBackups(
            {".PLD", ".PL1", ".PL2", ".PL3", ".PL4", ".PL5", ".PL6", ".PL7", ".PL8", ".PL9", ".PLC"});
        endings.emplace_back(".PLD.del.$$$");
        return endings;
    }();
    std::string ext(extension);
    for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (ext == ".KLM" || ext == ".KL2") return timetable;
    if (ext == ".SKN" || ext == ".SKD") return exam;
    if (ext.size() == 4 && ext.compare(0, 3, ".PL") == 0) return layout;
    return none;
}

void BuildDataFilePaths(const fs::path& folder, const std::string& baseName) {
    FillPaths(folder, baseName, ".DAT");
}

void BuildTimetableFilePaths(const fs::path& folder, const std::string& baseName, int kind) {
    FillUserPaths(folder, baseName, kind == 0 ? ".KLM" : kind == 1 ? ".KL2" : "");
}

std::string PldFileExtension(int kind) {
    if (kind == 0) return ".PLD";
    if (kind >= 1 && kind <= 9) return ".PL" + std::to_string(kind);
    if (kind == 99) return ".PLC";
    return "";
}

void BuildPldFilePaths(const fs::path& folder, const std::string& baseName, int kind) {
    FillUserPaths(folder, baseName, PldFileExtension(kind));
}

void BuildExamFilePaths(const fs::path& folder, const std::string& baseName, int kind) {
    FillUserPaths(folder, baseName, kind == 0 ? ".SKN" : kind == 1 ? ".SKD" : "");
}

bool RestoreMissingFromBackup(const fs::path& datPath, const fs::path& bakPath) {
    if (FileExists(datPath)) return true;
    if (!FileExists(bakPath)) return false;
    const auto leftAsBackup = [] {
        LastLoadTally().backupOnly = true;
        return false;
    };
    // Bringing it back is a write: not when writing is off, nor in a check.
    if (!g_fileBuffers.g_restoreFromBackup || WritingSwitchedOff()) return leftAsBackup();
    // It is a write of the folder too, made under its lock as the safe writer's are. A save of the
    // tables sets the old file aside as its backup before the new one takes its name, and holds the
    // lock from before the one rename to after the other: while another program holds it, the file
    // missing is that save's, and so is the backup.
    std::shared_ptr<void> lock;
    if (!HoldFolderLockForWrite(datPath, lock)) return leftAsBackup();
    // Looked at again under the lock: the save may have put the new file in place meanwhile.
    if (FileExists(datPath)) return true;
    if (!FileExists(bakPath)) return false;
    // A save of the tables cut short between its renames is the settling's (the next start's, or
    // the next save's) to finish or undo: its backup may be the file before or the file after.
    if (TableSetSaveLeftBeside(datPath)) return leftAsBackup();
    bool ok = RenameFolderFileToFreeName(bakPath, datPath);
    // A rewrite of an older version cut between its renames kept the backup before as NAME.BAK~:
    // it is the backup again.
    fs::path olderBak = bakPath;
    olderBak += "~";
    if (ok && FileExists(olderBak)) static_cast<void>(RenameFolderFile(olderBak, bakPath));
    if (ok) SyncFolder(datPath.parent_path());
    return ok;
}

fs::path ParkedBackupPathOf(const fs::path& datPath) {
    fs::path parked = datPath;
    parked += kParkedBackupTail;
    return parked;
}

int ReplaceDataFile(const fs::path& datPath, const fs::path& bakPath, const fs::path& tmpPath) {
    if (!FileExists(tmpPath)) {
        RestoreMissingFromBackup(datPath, bakPath);
        return 1;
    }
    // The file holds these bytes already: nothing is written, and its backup keeps the state before.
    if (FileHoldsSameBytes(tmpPath, datPath)) {
        if (!DropSameBytes(tmpPath, datPath)) return 2;
        ++LastCommitTally().unchanged;
        return 0;
    }
    // A set of tables saved as one: the file waits for the set's commit, whose renames go through the
    // folder's one writer (refused where another program changed the file, and entered in the record
    // from the bytes they move).
    if (TableCommitHold* hold = OpenTableCommitHold(); hold && hold->holds && hold->holds(datPath, tmpPath)) {
        hold->held.push_back(datPath);
        hold->temps.push_back(tmpPath);
        ++LastCommitTally().written;
        return 0;
    }
    // The old file gets a second name first; the new file takes its place, and only then does the
    // second name become the backup. The file stands at every step, and a run cut short anywhere
    // is finished or undone by RecoverCutShortRewrites.
    const bool hadDat = FileExists(datPath);
    const fs::path parked = ParkedBackupPathOf(datPath);
    // A file that another program changed since this program read it is refused by the rename: its
    // work would be lost without a word. The caller holds the folder's lock, so that nothing can
    // change the file between that look and the rename.
    if (hadDat && !CopyFileAside(datPath, parked)) return 2;
    if (!RenameFolderFile(tmpPath, datPath)) {
        if (hadDat) RemoveFolderLeftover(parked);
        return 2;
    }
    if (hadDat && !RenameFolderFile(parked, bakPath)) {
        // The old file back in its place; its backup was never touched.
        static_cast<void>(PutFolderFileBack(parked, datPath));
        return 2;
    }
    SyncFolder(datPath.parent_path());
    ++LastCommitTally().written;
    return 0;
}

TableCommitHold*& OpenTableCommitHold() {
    static TableCommitHold* hold = nullptr;
    return hold;
}

void WhenTableWritten(const fs::path& dat, std::function<void()> then) {
    TableCommitHold* hold = OpenTableCommitHold();
    if (hold && std::find(hold->held.begin(), hold->held.end(), dat) != hold->held.end())
        hold->afterCommit.push_back(std::move(then));
    else
        then();
}

CommitTally& LastCommitTally() {
    static CommitTally tally;
    return tally;
}

int CommitTempFile(TextFileWriter& out, const fs::path& datPath, const fs::path& bakPath, const fs::path& tmpPath) {
    if (!out.Close()) {
        RemoveFolderFile(tmpPath);
        return 2;
    }
    // The file held the bytes already (TextFileWriter::SkipWhenHeldBy): nothing was made, and its
    // backup keeps the state before. The file is known to hold what this program holds.
    if (out.Unchanged()) {
        NoteFileWritten(datPath, out.UnchangedBytes());
        ++LastCommitTally().unchanged;
        return 0;
    }
    const int result = ReplaceDataFile(datPath, bakPath, tmpPath);
    if (result != 0) RemoveFolderFile(tmpPath);
    return result;
}

int WriteDataFileBytes(const fs::path& folder, const std::string& baseName, std::string_view bytes) {
    // The temporary file and the parked backup are this rewrite's until it ends: no other program
    // settles them meanwhile.
    const FolderLock lock(folder);
    if (!lock.Held()) return 2;
    const FileBufferState kept = g_fileBuffers;
    BuildDataFilePaths(folder, baseName);
    const FileBufferState paths = std::exchange(g_fileBuffers, kept);
    TextFileWriter out;
    out.SkipWhenHeldBy(paths.g_dataFilePath);
    if (!out.Open(paths.g_tempFilePath)) return 1;
    if (!out.WriteRaw(bytes)) {
        out.Discard();
        return 2;
    }
    return CommitTempFile(out, paths.g_dataFilePath, paths.g_backupFilePath, paths.g_tempFilePath);
}

void TerminateLine(char* lineBuffer, int n) {
    lineBuffer[n] = '\n';
    lineBuffer[n + 1] = '\0';
}

const char* NextBufferLine(char* line, int width, const char* text, int& position, int size) {
    if (position > size) return nullptr;
    std::memset(line, ' ', std::size_t(width));
    int p = position;
    int copied = 0;
    while (p < size && text[p] != '\n' && text[p] != '\r') {
        if (copied < width - 1) {
            unsigned char c = static_cast<unsigned char>(text[p]);
            line[copied++] = c < 32 ? ' ' : char(c);
        }
        ++p;
    }
    if (p >= size) position = size + 2;
    else position = (text[p] == '\r' && p + 1 < size && text[p + 1] == '\n') ? p + 2 : p + 1;
    return line;
}

char* ReadPaddedLine(char* line, int width, std::FILE* stream) {
    std::memset(line, ' ', std::size_t(width));
    int c = std::fgetc(stream);
    if (c == EOF) return nullptr;
    int kept = 0;
    while (c != EOF && c != '\n' && c != '\r') {
        if (kept < width - 2) line[kept++] = c < 32 ? ' ' : char(c);
        c = std::fgetc(stream);
    }
    if (c == '\r') {
        int next = std::fgetc(stream);
        if (next != '\n' && next != EOF) std::ungetc(next, stream);
    }
    return line;
}

bool NextRawLine(const char* text, std::size_t size, std::size_t& position, std::string_view& line) {
    if (position >= size) return false;
    std::size_t p = position;
    while (p < size && text[p] != '\n' && text[p] != '\r') ++p;
    line = std::string_view(text + position, p - position);
    if (p < size && text[p] == '\r' && p + 1 < size && text[p + 1] == '\n') ++p;
    position = p < size ? p + 1 : size;
    return true;
}

int CFileLineReader::Load(const fs::path& path) {
    std::string bytes;
    if (!ReadWholeFile(ResolveExistingPath(path), bytes)) return 1;
    try {
        buffer_.assign(bytes.size() + 300, '\0');
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    size_ = int(bytes.size());
    position_ = 0;
    loaded_ = true;
    return 0;
}

int CFileLineReader::ReadLine(std::string& line) {
    if (!loaded_ || position_ >= size_) return 0;
    std::size_t position = std::size_t(position_);
    std::string_view view;
    NextRawLine(buffer_.data(), std::size_t(size_), position, view);
    line.assign(view);
    position_ = int(position);
    return 1;
}

void CFileLineReader::Free() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    position_ = size_ = 0;
    loaded_ = false;
}

namespace {
DataFileLook* g_dataFileLook = nullptr;
}  // namespace

DataFileLook::DataFileLook() : outer_(std::exchange(g_dataFileLook, this)) {}
DataFileLook::~DataFileLook() { g_dataFileLook = outer_; }
bool DataFileLook::Active() { return g_dataFileLook != nullptr; }

RefusedRecord& LastRefusedRecord() {
    static RefusedRecord record;
    return record;
}

bool ReadsAnyRecordLine(const char*, int, int) { return true; }

int RefusedRecordLine(std::string_view bytes, RecordLineCheck readsLine, int maxBytes) {
    std::size_t position = 0;
    std::string_view raw;
    int lineNumber = 0, formatType = 0;
    while (NextRawLine(bytes.data(), bytes.size(), position, raw)) {
        ++lineNumber;
        if (lineNumber == 1) {
            formatType = ReadDataFileHeader(PaddedWindow(raw).data());
            if (formatType <= 0) return lineNumber;
            continue;
        }
        if (IsBlankField(raw.data(), int(raw.size()))) continue;
        if (IsDamagedRawLine(raw, maxBytes)) return lineNumber;
        std::string window(std::max(raw.size(), std::size_t(kDataLineWidth)), ' ');
        window.replace(0, raw.size(), raw);
        if (readsLine && !readsLine(window.c_str(), formatType, int(raw.size()))) return lineNumber;
    }
    return 0;
}

std::string RefusedRecordText(const RefusedRecord& record) {
    // The code leads every record line; the rest may be what cannot be read.
    std::string code;
    for (const char c : record.bytes.substr(0, std::min<std::size_t>(record.bytes.size(), CODE_LEN))) {
        if (c == ',' || c == ' ' || static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) break;
        code += c;
    }
    std::string text = record.fileName + " の" + std::to_string(record.line) + "行目";
    if (!code.empty()) text += "（" + code + "）";
    return text + "の記録は次に読み込めない形のため、ファイルに書き込みませんでした。";
}

namespace {
// Checks the record lines held for a save as the loader will read them; false, naming the first
// line it would leave out, when there is one.
bool RecordsReadBack(std::string_view bytes, const fs::path& file, RecordLineCheck readsLine, int lineMaxBytes) {
    if (!readsLine) return true;
    const int line = RefusedRecordLine(bytes, readsLine, lineMaxBytes);
    if (line == 0) return true;
    std::size_t position = 0;
    std::string_view raw;
    for (int n = 0; n < line; ++n) static_cast<void>(NextRawLine(bytes.data(), bytes.size(), position, raw));
    LastRefusedRecord() = RefusedRecord{file.filename().string(), line, std::string(raw)};
    return false;
}
}  // namespace

int SaveDataFileWith(const fs::path& folder, const std::string& baseName, int& modifiedFlag,
                     const std::function<bool(TextFileWriter&)>& writeLines, RecordLineCheck readsLine,
                     int lineMaxBytes) {
    if (DataFileLook* look = g_dataFileLook) {
        TextFileWriter held;
        held.OpenInMemory();
        BuildDataFilePaths(folder, baseName);
        const fs::path file = g_fileBuffers.g_dataFilePath;
        if (held.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType)) && writeLines(held))
            look->Take({file, std::string(held.HeldBytes())});
        held.Discard();
        return 1;
    }
    if (WritingSwitchedOff()) return 1;
    const FolderLock lock(folder);
    if (!lock.Held()) return 2;
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath, bak = g_fileBuffers.g_backupFilePath, tmp = g_fileBuffers.g_tempFilePath;
    RemoveFolderFile(tmp);
    TextFileWriter out;
    out.SkipWhenHeldBy(dat);
    if (!out.Open(tmp)) return 1;
    bool ok = out.WriteLine(DataFileHeaderLine(g_settings.g_fileFormatType));
    if (ok) ok = writeLines(out);
    if (!ok) {
        out.Discard();
        return 2;
    }
    // Only what reaches the disk is checked: bytes the file holds already are not written again.
    if (const std::string_view held = out.HeldBytes();
        !FileHoldsBytes(dat, held) && !RecordsReadBack(held, dat, readsLine, lineMaxBytes)) {
        out.Discard();
        return kSaveRefusedRecord;
    }
    if (CommitTempFile(out, dat, bak, tmp) != 0) {
        return 2;
    }
    modifiedFlag = 0;
    return 0;
}

LoadTally& LastLoadTally() {
    static LoadTally tally;
    return tally;
}

void NoteDamagedRecord(int& loadResult) {
    ++LastLoadTally().damagedLines;
    if (loadResult == kLoadRead) loadResult = kLoadReadPartly;
}

bool IsDamagedRawLine(std::string_view line, int maxBytes) {
    if (int(line.size()) > maxBytes) return true;
    return !IsSjisField(line.data(), int(line.size()));
}

std::array<char, kDataLineWidth + 1> PaddedWindow(std::string_view line) {
    std::array<char, kDataLineWidth + 1> window;
    window.fill(' ');
    window[kDataLineWidth] = '\0';
    std::memcpy(window.data(), line.data(), std::min(line.size(), std::size_t(kDataLineWidth - 1)));
    return window;
}

bool DataLineReader::NextRaw(std::string_view& line) {
    if (!NextRawLine(text_.data(), text_.size(), position_, line)) return false;
    ++lineNumber_;
    if (text_[position_ - 1] == '\r') ++tally_.loneCrLines;
    // Every line is written with its line end: a last line without one was cut.
    cut_ = position_ == text_.size() && text_.back() != '\n' && text_.back() != '\r';
    return true;
}

int DataLineReader::ReadHeader() {
    std::string_view line;
    if (!NextRaw(line)) return 0;
    const auto window = PaddedWindow(line);
    return ReadDataFileHeader(window.data());
}

bool DataLineReader::Next(std::string_view& line, int maxBytes, bool& damaged) {
    while (NextRaw(line)) {
        if (IsBlankField(line.data(), int(line.size())) && !passBlankLines_) {
            if (cut_) NoteDamaged();
            continue;
        }
        damaged = IsDamagedRawLine(line, maxBytes);
        if (damaged) NoteDamaged();
        return true;
    }
    return false;
}

void DataLineReader::NoteDamaged() {
    if (tally_.damagedLines++ == 0) tally_.firstDamagedLine = lineNumber_;
}

int LoadResultOfTally(const LoadTally& tally, int takenLines) {
    if (tally.damagedLines > 0 && takenLines == 0 && tally.droppedRecords == 0) return kLoadNotDataFile;
    if (tally.damagedLines > 0 || tally.droppedRecords > 0 || tally.loneCrLines > 0) return kLoadReadPartly;
    return kLoadRead;
}

int LoadDataFileWith(const fs::path& folder, const std::string& baseName, const std::string& caption,
                     const std::function<LineOutcome(const char* line, int formatType, int length)>& parseLine,
                     int* formatTypeOut, const std::function<void(std::string_view line)>& onDamagedLine,
                     bool blankLinesAreLines) {
    LoadTally& tally = LastLoadTally();
    tally = LoadTally{};
    BuildDataFilePaths(folder, baseName);
    const fs::path dat = g_fileBuffers.g_dataFilePath;
    RestoreMissingFromBackup(dat, g_fileBuffers.g_backupFilePath);
    std::string text;
    try {
        // A folder where the file should be is no missing file: nothing of it can be read.
        if (!FileExists(dat)) {
            if (PathHoldsNoFile(dat)) return kLoadNotDataFile;
            NoteFileLoadedMissing(dat);
            return kLoadMissing;
        }
        if (!ReadWholeFile(dat, text)) return kLoadNotDataFile;
        NoteFileLoaded(dat, text);
    } catch (const std::bad_alloc&) {
        ShowMessage("メモリ不足です", caption, MB_OK | MB_ICONERROR | MB_TASKMODAL);
        return kLoadStopped;
    }
    if (text.empty()) return kLoadMissing;
    DataLineReader reader(text, tally);
    if (blankLinesAreLines) reader.PassBlankLines();
    const int formatType = reader.ReadHeader();
    if (formatType <= 0) return kLoadNotDataFile;
    if (formatTypeOut) *formatTypeOut = formatType;

    char line[kDataLineWidth + 1];
    line[kDataLineWidth] = '\0';
    int taken = 0;
    std::string_view raw;
    bool damaged = false;
    while (reader.Next(raw, kDataLineWidth - 1, damaged)) {
        if (damaged) {
            if (onDamagedLine) onDamagedLine(raw);
            continue;
        }
        std::memset(line, ' ', kDataLineWidth);
        std::memcpy(line, raw.data(), raw.size());
        const LineOutcome outcome = parseLine(line, formatType, int(raw.size()));
        switch (outcome) {
        case LineOutcome::Taken: ++taken; break;
        case LineOutcome::Skipped: break;
        case LineOutcome::Damaged: reader.NoteDamaged(); break;
        case LineOutcome::Dropped: ++tally.droppedRecords; break;
        case LineOutcome::Stop: return kLoadStopped;
        }
        if (reader.Cut() && outcome != LineOutcome::Damaged) reader.NoteDamaged();
    }
    return LoadResultOfTally(tally, taken);
}
