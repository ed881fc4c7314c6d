/*
 * Gives tests folders of their own, reads and compares folder contents, edits demo data and stands
 * in for the message service. TestProgramHome has to come first: it points HOME, TMPDIR and the
 * XDG variables into its folder, so that a TempDir made later lies inside it. FolderHashes digests
 * what FolderEntries reads, and EntryDifferences compares two such maps. ScriptedMessages is
 * installed for as long as it lives, hands out its answers in the order they were queued and
 * records each box.
 */
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "data/files/folder_lock.h"
#include "data/state.h"
#include "data/tables.h"
#include "platform/sjis_codec.h"
#include "tests/support/small_capacities.h"

namespace {
constexpr char kHomePrefix[] = "kelmor-test-home-";
// The mark of a home whose program took its lock.
constexpr char kHomeMark[] = ".kelmor-test-home";

// Removes the homes in folder of test programs that are gone: marked, and their lock free. Each is
// removed under its lock, so that no two programs remove one home.
void RemoveHomesOfProgramsGone(const fs::path& folder) {
    std::error_code error;
    // With the error codes, a folder that cannot be read ends the loop quietly instead of throwing
    // out of the program's start.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::path home = entry->path();
        if (home.filename().string().rfind(kHomePrefix, 0) != 0) continue;
        struct stat status {};
        // lstat looks at the entry itself, so a link of that name is passed over, as are plain
        // files and other users' folders.
        if (::lstat(home.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) continue;
        const int fd = ::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // LOCK_NB makes a home still in use fail at once instead of waiting for its program to
        // end. The mark is looked for only once the lock is held: a home just created but not yet
        // locked by its maker can be locked here, and the missing mark is what saves it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::faccessat(fd, kHomeMark, F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
            std::error_code ignored;
            fs::remove_all(home, ignored);
        }
        ::close(fd);
    }
}
}  // namespace

TestProgramHome::TestProgramHome() {
    const fs::path temporary = fs::temp_directory_path();
    RemoveHomesOfProgramsGone(temporary);
    std::string pattern = (temporary / (std::string(kHomePrefix) + "XXXXXX")).string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
    // null. If it fails, root_ stays empty, the environment is left as it was and the destructor
    // does nothing.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return;
    root_ = name.data();
    owner_ = int(::getpid());
    // Held for the program's life; the programs it runs do not inherit it.
    lock_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // This lock waits: another program's sweep may hold the new folder for a moment, and lets it
    // go on finding no mark. Making the mark before the lock is held would let that sweep remove
    // the home.
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX) == 0) {
        const int mark = ::open((root_ / kHomeMark).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (mark >= 0) ::close(mark);
    }
    setenv("HOME", root_.c_str(), 1);
    // The temporary folder too: what the tests and the programs they run leave there (the
    // folders of their runs, a test's scratch folders) goes with the home.
    {
        const fs::path own = root_ / "tmp";
        // From here on temp_directory_path() gives this folder. If it cannot be made, TMPDIR keeps
        // its former value.
        if (::mkdir(own.c_str(), 0700) == 0) setenv("TMPDIR", own.c_str(), 1);
    }
    // The run-time folder must be the user's alone (0700), as mkdir gives it here.
    for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", ".config"}, std::pair{"XDG_CACHE_HOME", ".cache"},
                                           std::pair{"XDG_DATA_HOME", ".local/share"}, std::pair{"XDG_STATE_HOME", ".local/state"},
                                           std::pair{"XDG_RUNTIME_DIR", "run"}}) {
        const fs::path path = root_ / folder;
        std::error_code error;
        // mkdir makes one level only, so .local must be there before .local/share.
        fs::create_directories(path.parent_path(), error);
        ::mkdir(path.c_str(), 0700);
        setenv(variable, path.c_str(), 1);
    }
}

TestProgramHome::~TestProgramHome() {
    // A child of the program (a death test's) leaves the folder to the program that made it.
    if (root_.empty() || int(::getpid()) != owner_) return;
    std::error_code error;
    // Removed before the lock is closed, so that no other program's sweep works on the same home
    // meanwhile.
    fs::remove_all(root_, error);
    if (lock_ >= 0) ::close(lock_);
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    fs::path base = fs::temp_directory_path() / "kelmor-tests";
    fs::create_directories(base);
    for (;;) {
        // Names are t, the process id and a running number, such as t4711-0 and then t4711-1.
        // create_directory returns false for a folder that is already there, perhaps left by an
        // earlier process with the same id, and the next number is tried; other errors throw.
        path_ = base / (std::string("t").append(std::to_string(::getpid())) + "-" + std::to_string(counter++));
        if (fs::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Steps over n - 1 line ends, then overwrites the first four characters of line n with the number,
// right-aligned: 7 is written as three spaces and a 7. The rest of the line keeps its columns as
// long as the value fits in four characters (-999 to 9999). The file must have at least n lines.
void SetDemoBasicLine(const fs::path& folder, int n, int value) {
    std::string basic = ReadBytes(folder / "KLMBAS00.DAT");
    std::size_t at = 0;
    for (int line = 1; line < n; ++line) at = basic.find('\n', at) + 1;
    char field[8];
    std::snprintf(field, sizeof field, "%4d", value);
    basic.replace(at, 4, field);
    WriteBytes(folder / "KLMBAS00.DAT", basic);
}

void DemoInTwoWeeks(const fs::path& folder, int mode, int alternateSaturday) {
    SetDemoBasicLine(folder, 20, mode);
    SetDemoBasicLine(folder, 27, alternateSaturday);
    // Both weeks start with the same slot attributes. copy_file throws when the target exists, so
    // a folder can be prepared only once.
    fs::copy_file(folder / "KLMATRB0.DAT", folder / "KLMATRB2.DAT");
}

void DemoInVariableTwoWeeks(const fs::path& folder) { DemoInTwoWeeks(folder, TT_MODE_VARIABLE, 0); }

std::string Sjis(const std::string& utf8) {
    bool ok = true;
    std::string out = Utf8ToSjis(utf8, &ok);
    EXPECT_TRUE(ok) << "not convertible to CP932: " << utf8;
    return out;
}

std::string Utf8(const std::string& sjis) { return SjisToUtf8(sjis); }

std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

std::string WithoutLinesHolding(const std::string& text, const std::string& part) {
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // end lies just past the LF, so a kept line keeps its ending; a last line without LF runs
        // to the end of the text. Dropping "b" from "a\nb\nc" leaves "a\nc".
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + at, end - at);
        if (line.find(part) == std::string_view::npos) kept.append(line);
        at = end;
    }
    return kept;
}

std::vector<std::pair<std::string, std::string>> FolderContents(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out.emplace_back(fs::relative(e.path(), folder).string(), ReadBytes(e.path()));
    // The order in which a directory is walked is unspecified; sorting lets two results be
    // compared directly.
    std::sort(out.begin(), out.end());
    return out;
}

std::map<std::string, std::string> FolderEntries(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        entries[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return entries;
}

std::map<std::string, std::string> FolderHashes(const fs::path& folder) {
    std::map<std::string, std::string> hashes;
    for (const auto& [name, bytes] : FolderEntries(folder)) {
        if (bytes == "<folder>") {
            hashes[name] = bytes;
            continue;
        }
        // FNV-1a over the bytes, their count folded in.
        unsigned long long h = 14695981039346656037ull ^ bytes.size();
        // The cast keeps bytes from 0x80 up from being sign-extended, which would change the upper
        // bits of the digest.
        for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", h);
        hashes[name] = hex;
    }
    return hashes;
}

std::map<std::string, std::string> FolderEntriesWithLinks(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // The name is worked out from the path's text alone: fs::relative would resolve a link and
        // give its target's name.
        const std::string name = entry.path().lexically_relative(folder).generic_string();
        // Asked before is_directory(), which follows links and would list a link to a folder as a
        // folder.
        if (entry.is_symlink()) entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        else entries[name] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
    }
    return entries;
}

// Removed and rewritten entries come first, in name order, then the made ones. Before {a: 1, b: 2}
// and after {b: 3, c: 4} give "removed a", "rewritten b", "made c".
std::string EntryDifferences(const std::map<std::string, std::string>& before,
                             const std::map<std::string, std::string>& after) {
    std::string text;
    for (const auto& [name, bytes] : before) {
        auto it = after.find(name);
        if (it == after.end()) text += "  removed " + name + "\n";
        else if (it->second != bytes) text += "  rewritten " + name + "\n";
    }
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) text += "  made " + name + "\n";
    return text;
}

ProgramRun RunProgram(const std::string& commandLine) {
    ProgramRun run;
    std::FILE* pipe = popen(commandLine.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // The output is read to its end before this wait, so the program cannot block on a full pipe.
    // Exit code 3 comes back as 3; a shell ended by a signal gives -1.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string MissingTestTools(const std::vector<std::string>& tools) {
    static const std::map<std::string, std::string> kPackages = {
        {"pdftotext", "poppler-utils"}, {"pdfinfo", "poppler-utils"}, {"xmllint", "libxml2-utils"},
        {"xsltproc", "xsltproc"},       {"iconv", "libc-bin"}};
    std::string missing;
    for (const std::string& tool : tools) {
        // command -v is the shell's own lookup and exits with 0 when the tool is found, without
        // running it.
        if (RunProgram("command -v '" + tool + "' >/dev/null 2>&1").status == 0) continue;
        const auto package = kPackages.find(tool);
        if (!missing.empty()) missing += ", ";
        missing += tool + " (" + (package == kPackages.end() ? std::string("?") : package->second) + ")";
    }
    return missing;
}

bool TestToolsRequired() {
    const char* required = std::getenv("KELMOR_REQUIRE_TEST_TOOLS");
    // Only the exact value "1" counts; unset, empty or "0" leaves the tools optional.
    return required && std::string_view(required) == "1";
}

ScriptedMessages::ScriptedMessages() { SetMessageService(this); }

ScriptedMessages::~ScriptedMessages() {
    // Sets no earlier service back, unlike WindowMessageBoxes, so two of these must not be nested.
    SetMessageService(nullptr);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " scripted answers were not used";
}

int ScriptedMessages::Show(const std::string& text, const std::string& caption, unsigned flags) {
    // Recorded before anything else, so that boxes() and Saw() know unexpected boxes too.
    boxes_.push_back({text, caption, flags, AnyFolderLockHeldByThisProcess()});
    // A box waits for the user as long as the user likes: every other program is kept from the
    // folder meanwhile.
    if (boxes_.back().underLock && !boxesUnderLockAllowed_) ADD_FAILURE() << "a box waited with the folder held: [" << caption << "] " << text;
    // Runs before the queue is looked at, so the callback can still queue the answer to this very
    // box.
    if (whileShown) whileShown(boxes_.back());
    if (answers_.empty()) {
        if (!allowUnexpected_) ADD_FAILURE() << "unexpected message box [" << caption << "] " << text;
        // Returned after a reported failure as well, so that the program under test goes on; IDOK
        // unless AllowUnexpected set another.
        return defaultAnswer_;
    }
    int a = answers_.front();
    answers_.pop_front();
    return a;
}

std::vector<ScriptedMessages::Box> ScriptedMessages::BoxesUnderLock() const {
    std::vector<Box> under;
    for (const auto& b : boxes_)
        if (b.underLock) under.push_back(b);
    return under;
}

bool ScriptedMessages::Saw(const std::string& text) const {
    for (const auto& b : boxes_)
        if (b.text == text) return true;
    return false;
}

void AllocateSmallTables(int edition) {
    SetSmallCapacities(edition);
    InitConstantTexts();
    // The capacities must be set by now, since the tables are allocated here. A failed assertion
    // returns from this function only; the calling test runs on unless it checks for the failure.
    ASSERT_EQ(InitDataTables(), 0);
}
