/*
 * Moves names between Shift-JIS text files and the tables behind the name screens. On import,
 * ReadNameFileLines turns the file's bytes into tidied lines or refuses the file as a whole, then
 * ImportNames has NameLinesImportable check them and passes them one by one to ImportLine, which
 * adds records through AddNamedSubject or AddMasterName. On export, ExportedNames collects the
 * names from g_store or the master list and WriteNameFile puts them on disk through a temporary
 * file. Subject names take a path of their own throughout, with 20-byte names where the other
 * lists keep 8 bytes in a 10-byte field.
 */
#include "models/basic/name_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "data/entered_text.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/host/record_text.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/host/message_text.h"
#include "data/master/code_dict.h"
#include "data/master/subject_names.h"
#include "data/state.h"
#include "data/tables.h"
#include "models/basic/cell_text.h"
#include "models/basic/master_list.h"
#include "models/basic/new_records.h"
#include "models/basic/user_edit.h"
#include "data/files/folder_file_changes.h"

namespace {
constexpr unsigned kInfo = MB_OK | MB_ICONINFORMATION | MB_TASKMODAL;
constexpr char kLimitText[] = "登録数の制限を越えました。これ以上の登録は出来ません。";
constexpr char kRegisterFailText[] = "名称データの登録に失敗しました。";
constexpr char kReadFailText[] = "名称データの読込に失敗しました。";

void Stop(const std::string& text) { ShowMessage(text, kNameImportCaption, kInfo); }
void Stop(const char* text) { ShowMessage(text, kNameImportCaption, kInfo); }

// The name without the half-width and full-width blanks around it.
std::string Unpadded(std::string_view sjis) { return TrimBlanks(TrimFullWidthBlanks(TrimBlanks(sjis))); }

// Imports one line; false when the import ends here (its message shown). kept is the name as its
// record holds it.
bool ImportLine(int screen, const std::string& line, std::string& kept) {
    // Subject names need their own count check: MasterTableFull knows no table for that screen,
    // gets count 0 and capacity 0, and would report it as full every time.
    if (screen == SCREEN_SUBJECT_NAMES) {
        if (g_store.g_subjectNameCount >= g_settings.g_subjectNameCapacity) {
            Stop(kLimitText);
            return false;
        }
    } else if (MasterTableFull(screen)) {
        Stop(kLimitText);
        return false;
    }
    const std::string name = NameOfLine(line);
    if (name.empty()) {
        Stop(kReadFailText);
        return false;
    }
    if (IsBlankOnlyText(name)) {
        Stop(kRegisterFailText);
        return false;
    }
    if (screen == SCREEN_SUBJECT_NAMES) {
        // AddNamedSubject takes a bare pointer and reads 20 bytes from it, so the field must have
        // its full width whatever the length of the name.
        const std::string field = FitField(name, 20, 20);
        kept = field;
        if (AddNamedSubject(field.data()) != 0) {
            Stop(kRegisterFailText);
            return false;
        }
        return true;
    }
    // A list name keeps at most 8 bytes of text inside the 10-byte field that the dictionary entry
    // takes. The abbreviation below is cut from this shortened field, not from the line, with 3
    // bytes of text in a field of 5.
    const std::string field = FitField(name, 8, 10);
    kept = field;
    const std::string abbreviation = FitField(field, 3, 5);
    if (AddMasterName(screen, field.data(), abbreviation.data()) != 0) {
        Stop(kRegisterFailText);
        return false;
    }
    return true;
}
}  // namespace

bool ReadNameFileLines(const fs::path& path, std::vector<std::string>& lines, NameFileFault* fault) {
    lines.clear();
    if (fault) *fault = {};
    std::string bytes;
    if (!ReadWholeFile(ResolveExistingPath(path), bytes)) return false;
    // Every refusal after the file is read goes through here, so lines is empty whenever the
    // function returns false and no caller can import the part before the fault.
    const auto refuse = [&](NameFileFault why) {
        if (fault) *fault = std::move(why);
        lines.clear();
        return false;
    };
    std::vector<OutsideLine> read;
    OutsideTextFault textFault;
    const bool whole = ReadOutsideText(bytes, read, textFault);
    // The lines before a line refused for its encoding are judged first: the first line at fault is named.
    for (OutsideLine& one : read) {
        NameFileFault why;
        // Accepted lines are pushed one by one, so the size plus one is the number of the line in
        // hand: after 4 accepted lines this is 5.
        why.line = int(lines.size()) + 1;
        // The line end counts as one byte, as the line reads in text mode.
        if (one.sjis.size() + (one.ended ? 1 : 0) > std::size_t(kNameFileMaxLineBytes)) {
            why.tooLong = true;
            return refuse(std::move(why));
        }
        EnteredText line = TidyEnteredText(one.sjis);
        if (line.refused >= 0) {
            why.code = line.refused;
            return refuse(std::move(why));
        }
        lines.push_back(std::move(line.text));
    }
    // Reached only when the lines before the fault were all accepted; otherwise the earlier line
    // has already been reported.
    if (!whole) {
        NameFileFault why;
        why.line = textFault.line;
        why.text = std::move(textFault.text);
        why.encoding = textFault.encoding;
        return refuse(std::move(why));
    }
    return true;
}

std::string NameFileFaultText(const NameFileFault& fault) {
    std::string text = kBadNameFileText;
    // An encoding fault concerns the whole file and carries no line number, so it has to be
    // handled before the test for a line above 0.
    if (fault.encoding) return text + "\n" + UnreadEncodingText(fault.encoding);
    if (fault.line > 0) {
        text.append("\n").append(std::to_string(fault.line)).append("行目：");
        if (fault.tooLong) text.append("長すぎます（1行は半角31文字まで）。");
        else text.append(fault.code >= 0 ? ControlCharacterText(fault.code) : OutsideLineFaultText(fault.text));
    }
    return text;
}

std::string NameOfLine(const std::string& line) {
    // Leading commas are skipped only to find where the search starts; the result still begins at
    // 0. For ",,A,B" i stops at 2, the next comma is at 3 and the name is ",,A". A bytewise search
    // works in Shift-JIS because the second byte of a double-byte character is never a comma.
    std::size_t i = 0;
    while (i < line.size() && line[i] == ',') ++i;
    if (i == line.size()) return {};
    const std::size_t comma = line.find(',', i);
    return line.substr(0, comma == std::string::npos ? line.size() : comma);
}

bool HasNameFile(int screen) {
    switch (screen) {
    case SCREEN_SUBJECT_NAMES:
    case SCREEN_SUBJECT_AREAS:
    case SCREEN_MEETINGS:
    case SCREEN_GRADES:
    case SCREEN_CLASSES:
    case SCREEN_ROOMS:
    case SCREEN_TEACHERS:
    case kStudentListScreen: return true;
    default: return false;
    }
}

bool NameLinesImportable(std::vector<std::string>& lines) {
    const auto nameless = [](const std::string& line) {
        const std::string name = NameOfLine(line);
        return name.empty() || IsBlankOnlyText(name);
    };
    while (!lines.empty() && nameless(lines.back())) lines.pop_back();
    if (lines.empty()) {
        Stop("選択されたファイルには名称がありません。");
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!nameless(lines[i])) continue;
        const bool empty = NameOfLine(lines[i]).empty();
        std::string text = empty ? kReadFailText : kRegisterFailText;
        text.append("\n").append(std::to_string(i + 1)).append("行目：");
        text.append(empty ? "名称がありません。\n名称は1件も読み込んでいません。"
                          : "名称が空白だけです。\n名称は1件も登録していません。");
        Stop(text);
        return false;
    }
    return true;
}

int ImportNames(int screen, const std::vector<std::string>& given, const std::function<void(int)>& progress,
                std::vector<ShortenedName>* shortened) {
    if (shortened) shortened->clear();
    if (!HasNameFile(screen)) return 0;
    // A copy is needed because the check drops nameless lines from the end of the list it is
    // given.
    std::vector<std::string> lines = given;
    if (!NameLinesImportable(lines)) return 0;
    UserEdit edit;
    int imported = 0;
    for (const std::string& line : lines) {
        std::string kept;
        // A stop does not undo anything: records of earlier lines stay, and the count returned
        // tells how many there are.
        if (!ImportLine(screen, line, kept)) break;
        ++imported;
        // Blanks are stripped from both sides before comparing, since the record's field is padded
        // and a name that fits would otherwise look shortened.
        const std::string name = Unpadded(NameOfLine(line)), held = Unpadded(kept);
        // No line is skipped, so imported, already raised for this line, is also its line number.
        if (shortened && name != held) shortened->push_back({imported, name, held});
        if (progress) progress(imported);
    }
    return imported;
}

std::string ShortenedNamesText(int screen, const std::vector<ShortenedName>& names) {
    if (names.empty()) return {};
    constexpr std::size_t kListed = 20;
    const bool subject = screen == SCREEN_SUBJECT_NAMES;
    std::string text = std::string("名称は半角") + (subject ? "20文字（全角10文字）" : "8文字（全角4文字）") +
                       "までのため、\n次の" + std::to_string(names.size()) + "件は短くして登録しました。";
    for (std::size_t i = 0; i < names.size() && i < kListed; ++i) {
        const ShortenedName& n = names[i];
        text.append("\n").append(std::to_string(n.line)).append("行目：");
        text.append(MessageText(n.name)).append(" → ").append(MessageText(n.kept));
    }
    // With 25 shortened names the loop lists 20 and this adds that 5 more follow.
    if (names.size() > kListed) text.append("\nほか ").append(std::to_string(names.size() - kListed)).append("件");
    return text;
}

std::vector<std::string> ExportedNames(int screen) {
    std::vector<std::string> names;
    if (screen == SCREEN_SUBJECT_NAMES) {
        const auto& d = g_store;
        for (int i = 0; i < d.g_subjectNameCount; ++i) {
            const SubjectNameRec& s = d.g_subjectNames[std::size_t(i)];
            if (s.code[0] != CODE_KIND_SUBJECT || IsNoneCode(s.code)) continue;
            std::array<char, 20> name;
            LookupCodeName(s.code, name);
            // The buffer is a fixed-width field without a terminator, so the length is passed
            // explicitly; padding blanks become part of the exported name.
            names.emplace_back(name.data(), 20);
        }
        return names;
    }
    if (!HasNameFile(screen)) return names;
    for (const MasterListRow& row : FillMasterList(screen)) {
        std::array<char, 20> name;
        LookupCodeName(MasterRecordCode(screen, row.record), name);
        names.emplace_back(name.data(), 10);
    }
    return names;
}

int WriteNameFile(const fs::path& path, const std::vector<std::string>& names) {
    // The temporary file lies in the same folder, "a.csv" giving "a.csv.$$$", so the final step is
    // a rename and the old file stays untouched until then.
    fs::path temp = path;
    temp += ".$$$";
    TextFileWriter writer;
    if (!writer.Open(temp)) return 1;
    for (const std::string& name : names) {
        if (!writer.WriteLine(name)) {
            writer.Discard();
            return 2;
        }
    }
    // The rename is tried only after a successful Close, as buffered text may fail to reach the
    // disk as late as that. If either step fails the temporary file is removed.
    if (!writer.Close() || !RenameFolderFile(temp, path)) {
        RemoveFolderFile(temp);
        return 2;
    }
    SyncFolder(path.parent_path());
    return 0;
}
