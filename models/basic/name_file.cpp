#include "models/basic/name_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "data/entered_text.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/host/record_text.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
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

void Stop(const char* text) { ShowMessage(text, kNameImportCaption, kInfo); }

// Imports one line; false when the import ends here (its message shown).
bool ImportLine(int screen, const std::string& line) {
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
        const std::string field = FitField(name, 20, 20);
        if (AddNamedSubject(field.data()) != 0) {
            Stop(kRegisterFailText);
            return false;
        }
        return true;
    }
    const std::string field = FitField(name, 8, 10);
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
    const OutsideText text = OutsideTextOf(bytes);
    const auto refuse = [&](NameFileFault why) {
        if (fault) *fault = std::move(why);
        lines.clear();
        return false;
    };
    std::size_t position = 0;
    std::string_view raw;
    // CR LF, LF and a lone CR each end a line, as in the data files.
    while (NextRawLine(text.body.data(), text.body.size(), position, raw)) {
        const bool ended = position > std::size_t(raw.data() - text.body.data()) + raw.size();
        NameFileFault why;
        why.line = int(lines.size()) + 1;
        std::string sjis;
        if (!SjisLineOfOutsideText(raw, text.utf8, sjis, why.text)) return refuse(std::move(why));
        // The line end counts as one byte, as the line reads in text mode.
        if (sjis.size() + (ended ? 1 : 0) > std::size_t(kNameFileMaxLineBytes)) return refuse({});
        EnteredText line = TidyEnteredText(sjis);
        if (line.refused >= 0) {
            why.code = line.refused;
            return refuse(std::move(why));
        }
        lines.push_back(std::move(line.text));
    }
    return true;
}

std::string NameFileFaultText(const NameFileFault& fault) {
    std::string text = kBadNameFileText;
    if (fault.line > 0) {
        text.append("\n").append(std::to_string(fault.line)).append("行目：");
        text.append(fault.code >= 0 ? ControlCharacterText(fault.code) : OutsideLineFaultText(fault.text));
    }
    return text;
}

std::string NameOfLine(const std::string& line) {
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

int ImportNames(int screen, const std::vector<std::string>& lines, const std::function<void(int)>& progress) {
    if (!HasNameFile(screen)) return 0;
    UserEdit edit;
    int imported = 0;
    for (const std::string& line : lines) {
        if (!ImportLine(screen, line)) break;
        ++imported;
        if (progress) progress(imported);
    }
    return imported;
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
    if (!writer.Close() || !RenameFolderFile(temp, path)) {
        RemoveFolderFile(temp);
        return 2;
    }
    SyncFolder(path.parent_path());
    return 0;
}
