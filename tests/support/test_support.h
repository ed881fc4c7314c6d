#pragma once
// Helpers shared by the tests: temporary folders, byte files, Shift-JIS fixtures and a scripted
// message service.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/host/message_service.h"

namespace fs = std::filesystem;

// A fresh empty folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// The home of a test program, and of every program it runs: a fresh folder of its own in the
// temporary folder, with the configuration, cache, data, state and run-time folders below it, so
// that nothing a test does (a file dialog's history, a font cache) lands in the user's home, and a
// test sees no setting that an earlier run or the user left there; the temporary folder (TMPDIR) is
// one below it. ctest runs each test in a program of its own, so each test has its own home. It
// goes when the program ends (test_main.cpp makes one per program).
//
// A program that ctest kills (its time passed) leaves its home whole: the next program removes the
// homes of programs that are gone. A program holds a lock of the system on its home's folder for as
// long as it runs (let go by the system when it ends, however it ends) and marks the home once the
// lock is taken; a marked home that nobody holds is a program's that is gone. An unmarked one is
// being made, or an older run's, and stays.
class TestProgramHome {
public:
    TestProgramHome();
    ~TestProgramHome();
    TestProgramHome(const TestProgramHome&) = delete;
    TestProgramHome& operator=(const TestProgramHome&) = delete;
    const fs::path& root() const { return root_; }

private:
    fs::path root_;
    int owner_ = 0;
    int lock_ = -1;
};

void WriteBytes(const fs::path& path, const std::string& bytes);
std::string ReadBytes(const fs::path& path);
// UTF-8 text (a literal in the test) as CP932 bytes; fails the test when it cannot be converted.
std::string Sjis(const std::string& utf8);
// CP932 bytes as UTF-8, for readable assertions.
std::string Utf8(const std::string& sjis);
// Lines joined with CR LF, each line ended.
std::string CrLf(const std::vector<std::string>& lines);
// The text without its lines (each ended by LF) that hold part.
std::string WithoutLinesHolding(const std::string& text, const std::string& part);
// Every regular file of a folder (recursively) with its bytes, keyed by relative path.
std::vector<std::pair<std::string, std::string>> FolderContents(const fs::path& folder);
// Every entry of a folder (recursively) by its relative path: a file as its bytes, a folder as
// "<folder>".
std::map<std::string, std::string> FolderEntries(const fs::path& folder);
// FolderEntries that follows no link: a link as "<link to TARGET>", what it names not read.
std::map<std::string, std::string> FolderEntriesWithLinks(const fs::path& folder);
// FolderEntries with a 64-bit digest (16 hex digits) of each file's bytes in place of them: a folder
// hashed before and after an operation, compared with EntryDifferences.
std::map<std::string, std::string> FolderHashes(const fs::path& folder);
// What differs between two FolderEntries of one folder, a line an entry ("  made NAME",
// "  removed NAME", "  rewritten NAME"); empty when nothing does.
std::string EntryDifferences(const std::map<std::string, std::string>& before,
                             const std::map<std::string, std::string>& after);

// Line n (from 1) of a demo copy's basic settings (KLMBAS00.DAT) set to a number.
void SetDemoBasicLine(const fs::path& folder, int n, int value);
// A demo copy in a two-week mode (line 20 holds the mode, line 27 the alternate-Saturday flag: 1 for
// 6 + 5 days), with the slot attributes of the second week.
void DemoInTwoWeeks(const fs::path& folder, int mode, int alternateSaturday);
// A demo copy in the variable two-week mode of 5 + 5 days (a preparation of the copy).
void DemoInVariableTwoWeeks(const fs::path& folder);

// A program run through the shell: its exit code (-1 when it did not exit by itself) and what it
// wrote to its standard output.
struct ProgramRun {
    int status = -1;
    std::string output;
};
ProgramRun RunProgram(const std::string& commandLine);

// The programs that tests read the program's outputs with: each of tools (pdftotext, pdfinfo,
// xmllint, xsltproc) not found on PATH, with the Debian package that brings it, as
// "pdftotext (poppler-utils), xmllint (libxml2-utils)"; "" when every one is there.
std::string MissingTestTools(const std::vector<std::string>& tools);
// Whether a missing tool fails the test: scripts/test (and so the CI) sets
// KELMOR_REQUIRE_TEST_TOOLS=1, so that its suite never passes by skipping what it cannot read; a
// run of ctest by hand without it skips those tests.
bool TestToolsRequired();
// At the start of a test (or its SetUp): fails the test, or skips it, when a tool is missing.
#define KELMOR_NEED_TEST_TOOLS(...)                                                                  \
    do {                                                                                             \
        const std::string kelmorMissingTools = MissingTestTools({__VA_ARGS__});                      \
        if (!kelmorMissingTools.empty()) {                                                           \
            if (TestToolsRequired())                                                                 \
                FAIL() << "not installed: " << kelmorMissingTools << " (scripts/setup installs them)"; \
            GTEST_SKIP() << "not installed: " << kelmorMissingTools << " (scripts/setup installs them)"; \
        }                                                                                            \
    } while (0)

// Small capacities for quick tests, then the constant texts and the allocation of every table
// (asserts that it succeeded). The edition is EDITION_SENIOR_HIGH (2) or EDITION_JUNIOR_HIGH (3).
void AllocateSmallTables(int edition = 2);

// Answers message boxes from a script and remembers every box it was asked to show. A box with no
// answer left in the script fails the test (unless unexpected boxes are allowed), and so does every
// box shown while this process holds a folder's lock.
class ScriptedMessages : public IMessageService {
public:
    struct Box {
        std::string text, caption;
        unsigned flags;
        // Whether this process held a folder's lock while the box waited for the user.
        bool underLock = false;
    };
    ScriptedMessages();   // installs itself
    ~ScriptedMessages();  // restores the standard service
    void Answer(int answer) { answers_.push_back(answer); }
    void AllowUnexpected(int defaultAnswer = IDOK) { allowUnexpected_ = true; defaultAnswer_ = defaultAnswer; }
    // For a test that holds a folder's lock itself around what it looks at (the program under test
    // holds none of its own there): its boxes are let through.
    void AllowBoxesUnderTheTestsLock() { boxesUnderLockAllowed_ = true; }
    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
    void Beep() override { ++beeps; }
    const std::vector<Box>& boxes() const { return boxes_; }
    bool Saw(const std::string& text) const;
    // The boxes shown while this process held a folder's lock (each one keeps every other program
    // from that folder for as long as it waits).
    std::vector<Box> BoxesUnderLock() const;
    int beeps = 0;
    // Runs while a box waits for its answer (what another program does meanwhile).
    std::function<void(const Box&)> whileShown;

private:
    std::deque<int> answers_;
    std::vector<Box> boxes_;
    bool allowUnexpected_ = false;
    bool boxesUnderLockAllowed_ = false;
    int defaultAnswer_ = IDOK;
};
