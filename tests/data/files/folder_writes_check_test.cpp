// The program's own sources rename, remove and write a file only through the one place that knows
// what the program expects on disk (data/files/folder_file_changes.h: it refuses to replace, rename
// over or remove a file another program changed since it was read, and enters what it wrote in the
// record of read files). A call of the file system's own rename or removal, a stream, descriptor
// or Qt file opened for writing anywhere else would write over another's work without a word.
//
// The check reads each source as the compiler does: comments are no code, a "//" inside a string is
// no comment, what a string says is no call, and a call runs on over its lines to its semicolon. The
// few functions that must reach the disk themselves (the one place's primitives, the folder's lock
// file, the run-time folder under the user's home) are listed by name with their reason; the rest of
// their files is checked as every other file is.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

// A source as the compiler sees it: comments blanked (their line breaks kept), and in code the
// contents of string and character literals blanked too; text keeps the literals' contents.
struct Lexed {
    std::string code, text;
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

Lexed Lex(const std::string& source) {
    Lexed out{source, source};
    auto blank = [&](std::size_t from, std::size_t to, bool literal) {
        for (std::size_t i = from; i < to && i < source.size(); ++i) {
            if (source[i] == '\n') continue;
            out.code[i] = ' ';
            if (!literal) out.text[i] = ' ';
        }
    };
    std::size_t i = 0;
    const std::size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            std::size_t end = source.find('\n', i);
            if (end == std::string::npos) end = n;
            blank(i, end, false);
            i = end;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            std::size_t end = source.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
            blank(i, end, false);
            i = end;
        } else if (c == '"') {
            // A raw string (R"delimiter( ... )delimiter") runs to its own end, whatever it holds.
            if (i > 0 && source[i - 1] == 'R' && (i < 2 || !IsWordChar(source[i - 2]) || source[i - 2] == '8' ||
                                                  source[i - 2] == 'L' || source[i - 2] == 'u' || source[i - 2] == 'U')) {
                const std::size_t open = source.find('(', i);
                if (open == std::string::npos) break;
                const std::string close = ")" + source.substr(i + 1, open - i - 1) + "\"";
                std::size_t end = source.find(close, open);
                end = end == std::string::npos ? n : end + close.size();
                blank(i + 1, end - 1, true);
                i = end;
                continue;
            }
            std::size_t j = i + 1;
            while (j < n && source[j] != '"' && source[j] != '\n') j += source[j] == '\\' ? 2 : 1;
            blank(i + 1, std::min(j, n), true);
            i = j + 1;
        } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(source[i - 1])))) {
            // A character literal; a quote after a digit separates the digits of a number.
            std::size_t j = i + 1;
            while (j < n && source[j] != '\'' && source[j] != '\n') j += source[j] == '\\' ? 2 : 1;
            blank(i + 1, std::min(j, n), true);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// One statement of a source: from the end of the one before to its semicolon or brace, over as many
// lines as it takes, with the function it lies in (empty outside every function).
struct Statement {
    std::size_t begin = 0, end = 0;
    std::string function;
};

bool StartsWithWord(const std::string& head, const char* word) {
    static const std::regex space("^\\s*");
    const std::string trimmed = std::regex_replace(head, space, "");
    const std::size_t length = std::char_traits<char>::length(word);
    return trimmed.compare(0, length, word) == 0 && (trimmed.size() == length || !IsWordChar(trimmed[length]));
}

// The name of the function whose body the brace after head opens, or empty when head opens no
// function's body (a namespace, a class, a control statement, an initializer).
std::string FunctionOpenedBy(const std::string& head) {
    for (const char* word : {"if", "for", "while", "switch", "catch", "do", "else", "try", "return", "namespace", "extern"})
        if (StartsWithWord(head, word)) return {};
    std::size_t paren = head.find('(');
    if (paren == std::string::npos || head.substr(0, paren).find('=') != std::string::npos) return {};
    std::size_t end = paren;
    while (end > 0 && head[end - 1] == ' ') --end;
    std::size_t start = end;
    while (start > 0 && (IsWordChar(head[start - 1]) || head[start - 1] == ':' || head[start - 1] == '~')) --start;
    return head.substr(start, end - start);
}

// The statements of a lexed source, in order.
std::vector<Statement> Statements(const std::string& code) {
    enum class Block { kTransparent, kFunction, kInner };
    std::vector<Block> blocks;
    std::vector<std::string> functionOfBlock;
    std::vector<Statement> statements;
    std::size_t begin = 0;
    int parens = 0;
    auto current = [&]() -> std::string {
        for (std::size_t b = 0; b < blocks.size(); ++b)
            if (blocks[b] == Block::kFunction) return functionOfBlock[b];
        return {};
    };
    auto close = [&](std::size_t end, const std::string& function) {
        if (code.find_first_not_of(" \t\r\n", begin) < end) statements.push_back({begin, end, function});
        begin = end + 1;
    };
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '#' && (i == 0 || code.find_last_not_of(" \t", i - 1) == std::string::npos ||
                         code[code.find_last_not_of(" \t", i - 1)] == '\n')) {
            // A preprocessor line is a statement of its own.
            close(i - (i > 0 ? 1 : 0), current());
            begin = i;
            std::size_t end = code.find('\n', i);
            if (end == std::string::npos) end = code.size();
            close(end, current());
            i = end;
            continue;
        }
        if (c == '(' || c == '[') ++parens;
        if ((c == ')' || c == ']') && parens > 0) --parens;
        if (parens > 0) continue;
        if (c == ';') {
            close(i, current());
        } else if (c == '{') {
            const std::string head = code.substr(begin, i - begin);
            const bool inFunction = !current().empty();
            std::string function;
            Block kind = Block::kInner;
            if (!inFunction) {
                static const std::regex scope("^\\s*(namespace\\b|extern\\s*\"|(template\\s*<[^>]*>\\s*)?(class|struct|union)\\b)");
                if (std::regex_search(head, scope)) kind = Block::kTransparent;
                else if (function = FunctionOpenedBy(head); !function.empty()) kind = Block::kFunction;
            }
            blocks.push_back(kind);
            functionOfBlock.push_back(function);
            close(i, inFunction ? current() : function);
        } else if (c == '}') {
            close(i, current());
            if (!blocks.empty()) {
                blocks.pop_back();
                functionOfBlock.pop_back();
            }
        }
    }
    close(code.size(), current());
    return statements;
}

// The arguments of the call whose opening parenthesis is at open, split at their top-level commas.
std::vector<std::string> Arguments(const std::string& text, std::size_t open) {
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) arguments.emplace_back();
        else arguments.back() += c;
    }
    return arguments;
}

// True when the mode argument of fopen and its kin is a literal that opens for reading alone.
bool ReadsOnly(const std::string& mode) {
    static const std::regex literal("^\\s*\"([^\"]*)\"\\s*$");
    std::smatch m;
    if (!std::regex_match(mode, m, literal)) return false;
    const std::string letters = m[1];
    return !letters.empty() && letters[0] == 'r' && letters.find('+') == std::string::npos;
}

// A way past the one place: what it looks for (a call, in code with the literals blanked), and
// the words that a statement must hold for it to be looked for at all.
struct Way {
    std::vector<std::string> words;
    std::regex call;
    // Where set, the statement is taken only when this holds of the call's text (its literals kept)
    // and the position of its opening parenthesis.
    bool (*writes)(const std::string& text, std::size_t open) = nullptr;
};

bool OpensForWriting(const std::string& text, std::size_t open) {
    static const std::regex flags("O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)");
    const std::vector<std::string> arguments = Arguments(text, open);
    return std::any_of(arguments.begin() + 1, arguments.end(), [](const std::string& a) { return std::regex_search(a, flags); });
}

bool ModeWrites(const std::string& text, std::size_t open) {
    const std::vector<std::string> arguments = Arguments(text, open);
    return arguments.size() < 2 || !ReadsOnly(arguments[1]);
}

bool QtModeWrites(const std::string& text, std::size_t open) {
    static const std::regex flags("\\b(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\\b");
    const std::vector<std::string> arguments = Arguments(text, open);
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) { return std::regex_search(a, flags); });
}

const std::vector<Way>& Ways() {
    static const std::vector<Way> ways = [] {
        std::vector<Way> w;
        auto add = [&](std::vector<std::string> words, const char* call, bool (*writes)(const std::string&, std::size_t) = nullptr) {
            w.push_back({std::move(words), std::regex(call), writes});
        };
        add({"RenameFile", "RemoveFile"}, "(^|[^\\w:])(RenameFile|RemoveFile)\\s*\\(");
        add({"::"}, "\\b(fs|filesystem)::(rename|remove|remove_all|copy|copy_file|copy_symlink|create_symlink|"
                    "create_directory_symlink|create_hard_link|resize_file)\\s*\\(");
        add({"rename", "unlink", "link", "truncate", "creat", "rmdir", "::remove"},
            "(^|[^\\w.>:])(::)?(rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|symlinkat|truncate|"
            "creat|creat64|rmdir)\\s*\\(|(^|[^\\w.>:])::remove\\s*\\(");
        // std::remove of one argument is the C library's removal of a file; of three, the algorithm.
        add({"std::"}, "std::(rename|remove)\\s*\\([^,()]*(\\([^()]*\\)[^,()]*)*\\)");
        add({"fstream"}, "(^|[^\\w])(ofstream|fstream|wofstream|wfstream|basic_ofstream|basic_fstream)\\b");
        add({"fopen", "fdopen", "freopen"}, "(^|[^\\w.>])(std::|::)?(fopen|fopen64|fdopen|freopen|freopen64)\\s*\\(", ModeWrites);
        add({"open"}, "(^|[^\\w.>])(::)?(open|open64|openat|openat64)\\s*\\(", OpensForWriting);
        add({"QFile", "QDir", "QSaveFile", "removeRecursively"},
            "QFile::(rename|remove|copy|link|resize|moveToTrash)\\s*\\(|QSaveFile|removeRecursively\\s*\\(|"
            "QDir\\s*\\([^;]*\\)\\s*\\.\\s*(remove|rename|rmdir|rmpath)\\s*\\(");
        return w;
    }();
    return ways;
}

// The names declared anywhere in the sources as a Qt file or folder (a member in a header, a
// variable, a parameter): a call on one of them that changes the disk is found wherever it is.
std::set<std::string> QtFileNames(const std::vector<std::string>& codes) {
    static const std::regex declared("\\b(QFile|QDir|QSaveFile|QTemporaryFile|QFileDevice)\\s*[*&]?\\s*([A-Za-z_]\\w*)\\s*[({;=,)]");
    std::set<std::string> names;
    for (const std::string& code : codes)
        for (auto it = std::sregex_iterator(code.begin(), code.end(), declared); it != std::sregex_iterator(); ++it)
            names.insert((*it)[2]);
    return names;
}

struct Finding {
    std::string file;
    int line = 0;
    std::string said;
    std::string function;  // empty outside every function
    bool operator==(const Finding&) const = default;
};

// The functions of a file that may reach the disk themselves, by file; a file listed with no
// function may do so anywhere.
using Allowed = std::map<std::string, std::set<std::string>>;

// Every way past the one place in the sources under top, but in the files allowed whole and, for
// the folder-wide helpers, in the files workAllowed lists; each with the function it lies in.
std::vector<Finding> FindWaysPast(const fs::path& top, const Allowed& allowed, const Allowed& workAllowed) {
    std::vector<fs::path> files;
    for (const char* dir : {"app", "data", "engine", "models", "platform", "screens", "shell", "tools", "ui"}) {
        if (!fs::is_directory(top / dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top / dir))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> sources;
    std::vector<Lexed> lexed;
    for (const fs::path& file : files) {
        sources.push_back(ReadBytes(file));
        lexed.push_back(Lex(sources.back()));
    }
    std::vector<std::string> codes;
    for (const Lexed& l : lexed) codes.push_back(l.code);
    const std::set<std::string> qtNames = QtFileNames(codes);
    std::string alternatives;
    for (const std::string& name : qtNames) alternatives += (alternatives.empty() ? "" : "|") + name;
    const std::regex qtCall("(^|[^\\w])(" + alternatives + ")\\s*(\\.|->)\\s*(remove|rename|rmdir|rmpath|removeRecursively|link|copy|resize|moveToTrash|open)\\s*\\(");
    static const std::regex workCall("(^|[^\\w:])(RemoveFolderTree|DiscardFolder|CopyFileAside)\\s*\\(");

    std::vector<Finding> found;
    for (std::size_t f = 0; f < files.size(); ++f) {
        const std::string shown = files[f].lexically_relative(top).generic_string();
        const auto listed = allowed.find(shown);
        if (listed != allowed.end() && listed->second.empty()) continue;
        const bool workListed = workAllowed.count(shown) != 0;
        const std::string& code = lexed[f].code;
        const std::string& text = lexed[f].text;
        std::vector<std::size_t> lineStarts{0};
        for (std::size_t i = 0; i < sources[f].size(); ++i)
            if (sources[f][i] == '\n') lineStarts.push_back(i + 1);
        std::string function;
        auto report = [&](std::size_t at) {
            const int line = int(std::upper_bound(lineStarts.begin(), lineStarts.end(), at) - lineStarts.begin());
            const std::size_t start = lineStarts[std::size_t(line - 1)];
            std::string said = text.substr(start, sources[f].find('\n', start) - start);
            said.erase(0, said.find_first_not_of(" \t"));
            said.erase(said.find_last_not_of(" \t\r") + 1);
            const Finding finding{shown, line, said, function};
            if (std::find(found.begin(), found.end(), finding) == found.end()) found.push_back(finding);
        };
        for (const Statement& s : Statements(code)) {
            function = s.function;
            std::string statement = code.substr(s.begin, s.end - s.begin);
            // An included header's name is no call.
            if (static const std::regex include("^\\s*#\\s*include"); std::regex_search(statement, include)) continue;
            std::replace(statement.begin(), statement.end(), '\n', ' ');
            const std::string statementText = text.substr(s.begin, s.end - s.begin);
            std::smatch m;
            bool flagged = false;
            for (const Way& way : Ways()) {
                if (std::none_of(way.words.begin(), way.words.end(), [&](const std::string& w) { return statement.find(w) != std::string::npos; }))
                    continue;
                for (auto it = std::sregex_iterator(statement.begin(), statement.end(), way.call); it != std::sregex_iterator() && !flagged; ++it) {
                    const std::size_t at = std::size_t(it->position(0));
                    const std::size_t open = statement.find('(', at + std::size_t(it->length(0)) - 1);
                    if (way.writes && !way.writes(statementText, open)) continue;
                    report(s.begin + at + statement.substr(at).find_first_not_of(" \t^"));
                    flagged = true;
                }
                if (flagged) break;
            }
            if (!flagged && !qtNames.empty() && std::regex_search(statement, m, qtCall)) {
                const std::size_t at = std::size_t(m.position(0));
                const std::size_t open = statement.find('(', at + std::size_t(m.length(0)) - 1);
                if (m[4] != "open" || QtModeWrites(statementText, open)) {
                    report(s.begin + at + std::size_t(m.length(1)));
                    flagged = true;
                }
            }
            if (!flagged && !workListed && std::regex_search(statement, m, workCall))
                report(s.begin + std::size_t(m.position(0)) + std::size_t(m.length(1)));
        }
    }
    return found;
}

// The findings outside the functions that allowed lists; unused names the listed functions that
// reach the disk nowhere (a name no longer right, or a function that no longer needs it).
std::vector<Finding> OutsideAllowedFunctions(const std::vector<Finding>& found, const Allowed& allowed,
                                             std::vector<std::string>& unused) {
    std::vector<Finding> outside;
    std::set<std::string> used;
    for (const Finding& f : found) {
        const auto listed = allowed.find(f.file);
        if (listed != allowed.end() && listed->second.count(f.function)) used.insert(f.file + ": " + f.function);
        else outside.push_back(f);
    }
    for (const auto& [file, functions] : allowed)
        for (const std::string& function : functions)
            if (!used.count(file + ": " + function)) unused.push_back(file + ": " + function);
    return outside;
}

std::string Shown(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& f : findings) text += "\n  " + f.file + ":" + std::to_string(f.line) + ": " + f.said;
    return text;
}

// What may change files by itself, each with its reason.
const Allowed& TreeAllowed() {
    static const Allowed allowed = {
        // The one place itself.
        {"data/files/folder_file_changes.cpp", {}},
        // The primitives the one place calls, declared here.
        {"data/files/file_util.h", {}},
        // The primitives the one place calls (RenameFile, RemoveFile), the safe writer's own
        // temporary file (made exclusively, removed when discarded), copies set aside and work
        // folders removed.
        {"data/files/file_util.cpp",
         {"RemoveFile", "RenameFile", "CopyWhole", "CopyFileAside", "RemoveFolderTree", "RemoveEmptyFolder", "DiscardFolder",
          "TextFileWriter::Open", "TextFileWriter::Create", "TextFileWriter::Discard"}},
        // The folder's lock file and its removal marks: no file of the school, made and removed
        // under the lock's own byte-range protocol; and the file a test's mount that keeps locks
        // per name takes its byte-range locks on (LockBytes).
        {"data/files/folder_lock.cpp",
         {"MakeLockFile", "ReleaseLockFile", "MakeRemovalMark", "RemoveFoundEntry", "RemoveUnheldFile",
          "RemoveEmptyUnheldLock", "RemoveFolderLockLeftovers", "LockBytes"}},
        // The program's run-time folders under the user's home, outside every data folder, removed
        // once their run is over.
        {"data/files/run_folder.cpp", {"RemoveFoldersOfEndedRuns", "RunFolder::~RunFolder"}},
        // The picture tool makes scratch copies of the demo school to photograph (standing for the
        // user who copies files by hand); no program a user runs.
        {"tools/shots/kelmor_shots.cpp", {}},
        {"tools/shots/display_shots.cpp", {}},
        // The stream of an export to a device (a pipe, a terminal) written in place: never a
        // regular file, and the export's files go through the safe writer beside it.
        {"models/print/timetable_text.h", {}},
    };
    return allowed;
}

// The helpers that change a whole folder or copy a file aside (file_util.h: RemoveFolderTree,
// DiscardFolder, CopyFileAside) bypass the one place too. They are for work of the program's own,
// and only these files may call them, each with its reason.
const Allowed& TreeWorkAllowed() {
    static const Allowed allowed = {
        // The old file's copy kept aside (its second name) while its rewrite runs, put back if it
        // fails.
        {"data/files/data_file.cpp", {}},
        // The backups of a set's save kept aside while it commits, put back if a step fails.
        {"data/files/timetable_pair.cpp", {}},
        // The import's own copying and spent folders.
        {"data/store/import_backup.cpp", {}},
        {"models/periods/shared_entry.cpp", {}},
        // A period split's own work folders.
        {"models/periods/period_split.cpp", {}},
        // A period edit's work folder, the files it keeps there to put back, and a period folder the
        // journaled edit made (undone) or deleted (the user's 削除 of the period).
        {"models/periods/period_edit_journal.cpp", {}},
    };
    return allowed;
}

}  // namespace

TEST(FolderFileChanges, TheProgramChangesFilesOnlyThroughTheOnePlace) {
    std::vector<std::string> unused;
    const std::vector<Finding> found =
        OutsideAllowedFunctions(FindWaysPast(KELMOR_SOURCE_DIR, TreeAllowed(), TreeWorkAllowed()), TreeAllowed(), unused);
    EXPECT_EQ(unused, std::vector<std::string>{}) << "listed as reaching the disk themselves, and reaching it nowhere";
    EXPECT_TRUE(found.empty()) << "a file of the data folder is renamed, removed or written only through "
                                  "data/files/folder_file_changes.h; these do it otherwise:"
                               << Shown(found);
}

// The fixture holds each way past the one place once (and what only looks like one): every way is
// found on its line, and nothing else is.
TEST(FolderFileChanges, TheCheckFindsEveryWayPastTheOnePlaceInItsFixture) {
    const fs::path fixture = fs::path(KELMOR_SOURCE_DIR) / "tests/fixtures/folder_writes/refused";
    // The fixture's own primitives: file_util.cpp's RenameFile may reach the disk, its other functions not.
    const Allowed allowed = {{"data/files/file_util.cpp", {"RenameFile"}}};
    std::vector<std::string> unused;
    const std::vector<Finding> found = OutsideAllowedFunctions(FindWaysPast(fixture, allowed, {}), allowed, unused);
    EXPECT_EQ(unused, std::vector<std::string>{});
    std::vector<std::string> lines;
    for (const Finding& f : found) lines.push_back(f.file + ":" + std::to_string(f.line));
    const std::vector<std::string> expected = {
        "data/files/file_util.cpp:12",
        "models/plan/plan_file_writer.cpp:17",
        "models/plan/plan_file_writer.cpp:24",
        "models/plan/plan_file_writer.cpp:25",
        "screens/other/qt_changes.cpp:10",
        "screens/other/qt_changes.cpp:14",
        "screens/other/qt_changes.cpp:15",
        "screens/other/qt_changes.cpp:16",
        "screens/other/qt_changes.cpp:21",
        "screens/other/qt_changes.cpp:25",
        "screens/other/qt_changes.cpp:26",
        "screens/other/raw_changes.cpp:12",
        "screens/other/raw_changes.cpp:16",
        "screens/other/raw_changes.cpp:17",
        "screens/other/raw_changes.cpp:22",
        "screens/other/raw_changes.cpp:23",
        "screens/other/raw_changes.cpp:28",
        "screens/other/raw_changes.cpp:29",
        "screens/other/raw_changes.cpp:30",
        "screens/other/raw_changes.cpp:34",
        "screens/other/raw_changes.cpp:35",
        "screens/other/raw_changes.cpp:36",
        "screens/other/raw_changes.cpp:38",
        "screens/other/raw_changes.cpp:39",
        "screens/other/raw_changes.cpp:40",
    };
    EXPECT_EQ(lines, expected) << Shown(found);
}
