#pragma once
// What every kelmor-cli command shares: its exit statuses, the reading of --edition and --help,
// and the terminal's edge: every name, code and text that kelmor-cli takes or prints is UTF-8,
// held as Shift-JIS bytes inside.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "data/entered_text.h"
#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/folder_lock.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/files/timetable_name.h"
#include "data/files/timetable_pair.h"
#include "data/host/app_message.h"
#include "data/state.h"
#include "engine/lessons_left_out.h"
#include "engine/rebuild.h"
#include "platform/sjis_codec.h"
#include "tools/cli/terminal_text.h"

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// "2" senior high, "3" junior high; false for anything else.
inline bool ParseEdition(const std::string& text, int& edition) {
    if (text == "2") edition = EDITION_SENIOR_HIGH;
    else if (text == "3") edition = EDITION_JUNIOR_HIGH;
    else return false;
    return true;
}

// True when an argument of a command asks for its usage (--help or -h, wherever it stands).
inline bool AsksForHelp(int argc, char** argv) {
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

// A name, code or text of the command line (UTF-8) as the system's Shift-JIS bytes; false when it
// holds a character that Shift-JIS cannot.
inline bool FromTerminal(const std::string& utf8, std::string& sjis) {
    bool ok = true;
    sjis = Utf8ToSjis(utf8, &ok);
    return ok;
}

// Says on standard error why option does not take value (UTF-8); false, for the caller to return.
// Every control character of value is shown as its code (U+000A), the line break and the tab too:
// the value stays on the message's one line, as it was given.
inline bool RefuseValue(const std::string& option, const std::string& value, const std::string& reason) {
    std::fprintf(stderr, "kelmor-cli: %s does not take %s: %s\n", option.c_str(), EscapedControls(value).c_str(),
                 reason.c_str());
    return false;
}

// FromTerminal for a name given to option, tidied as the window tidies a typed or pasted name
// (TidyEnteredText: a line break or a tab at either end dropped, a run of them inside one blank):
// when it holds another control character, or a character that Shift-JIS cannot hold, says which
// (RefuseValue) and gives false.
inline bool NameFromTerminal(const std::string& option, const std::string& utf8, std::string& sjis) {
    const EnteredText tidy = TidyEnteredText(utf8);
    if (tidy.refused >= 0) return RefuseValue(option, utf8, ControlCharacterText(tidy.refused));
    if (FromTerminal(tidy.text, sjis)) return true;
    return RefuseValue(option, utf8, UnusableCharacterText(FirstCharacterWithoutSjis(tidy.text)));
}

// Says on standard error each file of folder that reads as the timetable base (Shift-JIS) in another
// spelling, which is not the timetable read (TimetableTwins); what names the timetable ("--timetable
// NAME", "the period list's timetable NAME").
inline void ReportTimetableTwins(const std::string& what, const std::filesystem::path& folder, const std::string& base) {
    for (const std::string& twin : TimetableTwins(folder, base))
        std::fprintf(stderr,
                     "kelmor-cli: %s: %s reads as the same name in another spelling; it is neither read nor written\n",
                     what.c_str(), ShownDiskFileName(twin).c_str());
}

// The name of a saved timetable of folder given to option (--timetable, --compare; UTF-8) as the
// window's 時間割読込 takes a typed name (CheckGivenTimetableName): base the timetable's name (Shift-
// JIS). False after the message that says why it is refused (RefuseValue).
inline bool GivenTimetableName(const std::string& option, const std::string& given, const std::filesystem::path& folder,
                               std::string& base) {
    std::string typed;
    if (!NameFromTerminal(option, given, typed)) return false;
    // The room a name leaves is that of the whole path, as the window's folder is.
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(folder, error);
    const TimetableNameFault fault = CheckGivenTimetableName(typed, error ? folder : whole, base);
    if (fault == TimetableNameFault::kNone) {
        // A file that reads as the name in another spelling is not the timetable named, and says so.
        ReportTimetableTwins(option + " " + SjisToUtf8(base), folder, base);
        return true;
    }
    return RefuseValue(option, given, TimetableNameFaultText(fault, base));
}

// Shift-JIS bytes as the terminal shows them.
inline std::string ToTerminal(const std::string& sjis) { return SjisToUtf8(sjis); }

// Why a folder holding an import that was cut short is not read (kLoadFolderImportCutShort): cut
// short indeed, or the import of another program that holds the folder's lock and works on it now.
inline void ReportImportCutShort(const std::string& folder) {
    const FolderLock lock{std::filesystem::path(folder)};
    if (!lock.Held()) {
        const FolderLockHolder& holder = lock.Holder();
        const std::string who = holder.host.empty() ? std::string()
                                                    : " (computer " + holder.host + ", process " +
                                                          std::to_string(holder.pid) + ")";
        std::fprintf(stderr,
                     "kelmor-cli: another program%s is importing into %s or working on it (import_backup.new is "
                     "there): its data files may be in the middle of that import. Nothing was read; try again "
                     "once it is done.\n",
                     who.c_str(), folder.c_str());
        return;
    }
    std::fprintf(stderr,
                 "kelmor-cli: an import into %s was cut short (import_backup.new is there): its data files may be "
                 "neither the old nor the new; the program's next start puts the folder back. Nothing was read.\n",
                 folder.c_str());
}

// Says that each timetable file of files (names on disk, TimetableFilesReadFromBackup) was read
// from its backup, the file missing beside it, as a data file that only its .BAK holds is said;
// about, when given, says whose timetable it is ("period 2 (04010930): ").
inline void NoteTimetableBackupsRead(const std::vector<std::string>& files, const std::string& about = {}) {
    for (const std::string& file : files)
        std::fprintf(stderr, "kelmor-cli: %s%s missing; only its %s is there, read in its place\n", about.c_str(),
                     file.c_str(), BackupExtensionOf(std::filesystem::path(file).extension().string()).c_str());
}

// What of the timetable the last load (ReadTimetableFiles) could not read, in words: the file of
// the pair that gave nothing, the lines that could not be read; "" when it read the whole pair.
inline std::string UnreadTimetableText() {
    std::string text = UnreadTimetableFileText();
    if (g_timetableFiles.g_skippedTimetableLines > 0) text += (text.empty() ? "" : "、") + SkippedTimetableLinesText();
    return text;
}

// The lessons of the timetable name (Shift-JIS) that the last placing of it left out, after its
// second week was read in the first week now (its lines not telling the one it was saved after): how
// many, and the first of them, on standard error. Nothing when the shape was told or nothing was left out.
inline void NoteLessonsLeftOutOfAGuessedShape(const std::string& name, const std::string& prefix = {}) {
    const std::vector<LessonLeftOut>& lessons = LessonsLeftOutByLastRebuild();
    if (!g_timetableFiles.g_secondWeekShapeUntold || lessons.empty()) return;
    std::string named;
    for (std::size_t i = 0; i < lessons.size() && i < std::size_t(kLessonsLeftOutNamed); ++i)
        named += (i == 0 ? "" : ", ") + LessonLeftOutText(lessons[i]);
    if (lessons.size() > std::size_t(kLessonsLeftOutNamed))
        named += " and " + std::to_string(lessons.size() - std::size_t(kLessonsLeftOutNamed)) + " more";
    std::fprintf(stderr, "kelmor-cli: %s%zu lessons of the timetable %s so read could not be placed; left out: %s\n",
                 prefix.c_str(), lessons.size(), ToTerminal(name).c_str(), named.c_str());
}

// What the last load of the timetable name (Shift-JIS) left out besides the lines of days and periods
// the week no longer has, each on standard error: a fixed mode's second-week lines that are not the
// first week's lessons, a second-week file the weekly mode does not read, a second week whose lines
// do not tell the first week it was saved with.
inline void NoteTimetableLinesNotPlaced(const std::string& name) {
    const auto& t = g_timetableFiles;
    if (t.g_unrepeatedSecondWeekLines > 0)
        std::fprintf(stderr,
                     "kelmor-cli: %d second-week lines of the timetable %s are not the first week's lessons, which the "
                     "fixed mode's second week repeats; passed over\n",
                     t.g_unrepeatedSecondWeekLines, ToTerminal(name).c_str());
    if (t.g_unreadSecondWeekLines > 0)
        std::fprintf(stderr, "kelmor-cli: %d lines of %s, a second week the weekly timetable does not have, are not read\n",
                     t.g_unreadSecondWeekLines, t.g_unreadSecondWeekFileName.c_str());
    if (t.g_secondWeekShapeUntold)
        std::fprintf(stderr,
                     "kelmor-cli: the lines of the timetable %s do not tell the first week its second week was saved "
                     "after; read after the first week of %d days now\n",
                     ToTerminal(name).c_str(), g_settings.g_week1Days);
    NoteLessonsLeftOutOfAGuessedShape(name);
}

// The reading of a command's arguments shared by create and hours: an argument not starting with
// "--" is an operand; a flag named by isFlag stands alone; every other option takes its value as
// "--option=value" or as the next argument and goes to take, which answers Taken, BadValue,
// Unknown or Refused (after its own message). False after a message on stderr when an option has
// no value, is unknown, takes a bad value or cannot be given with the others.
// Refused: the option cannot be taken with the others given; take has said why.
enum class OptionTaken { Taken, BadValue, Unknown, Refused };
inline bool ReadOptions(int argc, char** argv, const std::function<bool(const std::string&)>& isFlag,
                        const std::function<OptionTaken(const std::string&, const std::string&)>& take,
                        std::vector<std::string>& operands) {
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            operands.push_back(arg);
            continue;
        }
        if (isFlag(arg)) continue;
        std::string option = arg, value;
        const auto equals = arg.find('=');
        if (equals != std::string::npos) {
            option = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            std::fprintf(stderr, "kelmor-cli: %s needs a value\n", arg.c_str());
            return false;
        }
        switch (take(option, value)) {
            case OptionTaken::Taken:
                break;
            case OptionTaken::Unknown:
                std::fprintf(stderr, "kelmor-cli: unknown option %s\n", option.c_str());
                return false;
            case OptionTaken::BadValue:
                std::fprintf(stderr, "kelmor-cli: %s does not take %s\n", option.c_str(), value.c_str());
                return false;
            case OptionTaken::Refused:
                return false;
        }
    }
    return true;
}

}  // namespace cli
