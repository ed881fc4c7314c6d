// kelmor-cli on what a period edit (期間's 変更) leaves. Killed on its way: a command that writes
// nothing settles nothing: it reads nothing while the edit's work folder stands, says why and changes
// no file; once the program's start has finished or undone the edit, it reads the school before the
// edit or after it, never a third state. resave finishes or undoes the edit itself; with writing
// switched off every command reads nothing and says why. While an edit's words wait for the user
// (its lock let go) nothing of the edit stands in the folder for another program to settle. Whole: a whole year made a two-week cycle has no second-week file yet, and
// the hour counts take its first week as the window opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/plan_base_files.h"
#include "data/files/rewrite_recovery.h"
#include "data/files/timetable_pair.h"
#include "data/periods/period_switch.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "models/periods/period_edit_journal.h"
#include "models/periods/period_edits.h"
#include "tests/cli/cli_run.h"
#include "tests/support/fault_steps.h"
#include "tests/support/test_support.h"

namespace {

// The junior-high demo with the timetable YEAR made by kelmor-cli, and a period from April to July
// beside the whole year, its folder holding a copy of the data files and of the timetable; both
// count YEAR.
void MakeSchoolOfTwoPeriodsForEdits(const fs::path& folder) {
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save YEAR").status, 0);
    fs::create_directory(folder / "04010731");
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".DAT" || entry.path().filename() == "YEAR.KLM")
            fs::copy_file(entry.path(), folder / "04010731" / entry.path().filename());
    WriteBytes(folder / kPeriodListFileName, "01,0401,0331,YEAR\r\n02,0401,0731,YEAR\r\n");
}

// Loads the folder into this process as the program's start does, for an edit to run on it.
void LoadSchoolForAnEdit(const fs::path& folder) {
    ResetAllState();
    ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, [](const DataFileReport&) {}), 0);
    ASSERT_EQ(LoadPeriodAndPlanData(), 1);
    g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
    g_periods.g_curPeriod = 0;
}


ProgramRun HoursOfGradeOne(const fs::path& folder) { return RunCli("hours " + Quoted(folder) + " --grade 1"); }

// The folder hashed (FolderHashes) without the lock that a killed program left, which the next program
// to take the lock removes as the lock's own leftover.
std::map<std::string, std::string> HashedWithoutLock(const fs::path& folder) {
    std::map<std::string, std::string> hashes = FolderHashes(folder);
    std::erase_if(hashes, [](const auto& entry) { return entry.first.rfind("KLMLOCK0", 0) == 0; });
    return hashes;
}

struct PeriodEditToKill {
    const char* name;
    std::function<bool()> edit;
};

const std::vector<PeriodEditToKill>& PeriodEditsToKill() {
    static const std::vector<PeriodEditToKill> edits{
        {"変更 of a period's dates and week",
         [] {
             int position = 0;
             return ChangePeriod(1, "0401", "0630", PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}, position) ==
                    PeriodEditResult::kDone;
         }},
        {"変更 of the current period's dates and week",
         [] {
             int position = 0;
             return SwitchPeriod(1) == 1 &&
                    ChangePeriod(1, "0401", "0630", PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}, position) ==
                        PeriodEditResult::kDone;
         }},
        {"変更 of the whole year's week, the current period's",
         [] { return ChangeWholeYearMode(PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}) == PeriodEditResult::kDone; }},
    };
    return edits;
}

}  // namespace

// Killed before each of its disk steps, the edit leaves a folder that kelmor-cli hours reads as the
// school before the edit or as the whole edit left it, or, while the edit's work folder stands, does
// not read at all: it says the edit was cut short, fails and changes no file (it writes nothing, so
// it settles nothing). After the program's start has settled the edit, its counts are the one or the
// other. A kill after the period's KLMBAS00.DAT was rewritten had given counts of neither, and a
// reader that settled the edit itself took another program's edit in hand for one cut short.
TEST(PeriodEditReads, HoursAfterAPeriodEditKilledAtEachStepCountsTheOldOrTheNewNeverAThird) {
    TempDir dir;
    const fs::path made = dir / "made", folder = dir / "school";
    MakeSchoolOfTwoPeriodsForEdits(made);
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    for (const PeriodEditToKill& edit : PeriodEditsToKill()) {
        SCOPED_TRACE(edit.name);
        const auto fresh = [&] {
            fs::remove_all(folder);
            fs::copy(made, folder, fs::copy_options::recursive);
        };
        fresh();
        const ProgramRun before = HoursOfGradeOne(folder);
        ASSERT_EQ(before.status, 0) << before.output;
        LoadSchoolForAnEdit(folder);
        ASSERT_FALSE(KillWhen(edit.edit, [] { return false; })) << "the edit gets through unkilled";
        const ProgramRun after = HoursOfGradeOne(folder);
        ASSERT_EQ(after.status, 0) << after.output;
        ASSERT_NE(before.output, after.output) << "the edit changes no count";

        int killed = 0, asBefore = 0, asAfter = 0;
        std::set<std::string> refusedWith;
        for (long step = 0;; ++step) {
            fresh();
            LoadSchoolForAnEdit(folder);
            long taken = 0;
            if (!KillWhen(edit.edit, [&] { return taken++ == step; })) break;
            ++killed;
            // The first kill that leaves each kind of work folder (the edit not yet whole, then whole):
            // hours reads nothing and changes nothing.
            const std::string work = fs::exists(folder / "period_edit.tmp")   ? "period_edit.tmp"
                                     : fs::exists(folder / "period_edit.new") ? "period_edit.new"
                                                                              : "";
            if (!work.empty() && refusedWith.insert(work).second) {
                const auto hashed = HashedWithoutLock(folder);
                const ProgramRun refusal = RunCliWithErrors("hours " + Quoted(folder) + " --grade 1");
                EXPECT_EQ(refusal.status, 1) << "killed before step " << step << ": " << refusal.output;
                EXPECT_NE(refusal.output.find("was cut short"), std::string::npos) << refusal.output;
                EXPECT_EQ(EntryDifferences(hashed, HashedWithoutLock(folder)), "") << "killed before step " << step;
            }
            // The program's start settles the edit; the folder is read after.
            if (!work.empty()) {
                ResetAllState();
                EXPECT_NE(RecoverCutShortPeriodEdit(folder), PeriodEditRecovery::kFailed) << "killed before step " << step;
                ResetAllState();
            }
            const ProgramRun run = HoursOfGradeOne(folder);
            EXPECT_EQ(run.status, 0) << "killed before step " << step << ": " << run.output;
            if (run.output == before.output) ++asBefore;
            else if (run.output == after.output) ++asAfter;
            else ADD_FAILURE() << "killed before step " << step << ": counts of neither the old nor the new state";
            for (const char* work : {"period_edit.tmp", "period_edit.new"})
                EXPECT_FALSE(fs::exists(folder / work)) << "killed before step " << step << ": " << work;
        }
        std::printf("%s killed at %d steps: %d read as before, %d as after\n", edit.name, killed, asBefore, asAfter);
        EXPECT_EQ(refusedWith.size(), 2u) << "no kill left the work folder of each kind";
        EXPECT_GT(asBefore, 0);
        EXPECT_GT(asAfter, 0);
    }
    ResetAllState();
}

namespace {
// The school as a start finds it: every entry but the lock a killed program left.
FolderState SchoolOnDisk(const fs::path& folder) {
    FolderState state = ReadFolderState(folder);
    for (auto it = state.begin(); it != state.end();)
        it = it->first.rfind("KLMLOCK0", 0) == 0 ? state.erase(it) : std::next(it);
    return state;
}

// What the window's start settles after the period edit, in the data folder and each period's
// folder: the saves and rewrites cut short.
void SettleFoldersAsTheStartDoes(const fs::path& folder) {
    EXPECT_EQ(RecoverCutShortPeriodEdit(folder), PeriodEditRecovery::kNothing);
    std::vector<fs::path> folders{folder};
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory() && entry.path().filename().string().size() == 8) folders.push_back(entry.path());
    for (const fs::path& each : folders) {
        EXPECT_EQ(RecoverTimetableSaves(each), 0);
        EXPECT_EQ(RecoverCutShortRewrites(each), 0);
    }
}

// The texts of the words an edit cut short once whole keeps for the next start to say.
std::vector<std::string> WordsKeptIn(const fs::path& work) {
    std::vector<std::string> texts;
    std::string bytes;
    if (!fs::exists(work / "words")) return texts;
    bytes = ReadBytes(work / "words");
    std::size_t at = 0;
    unsigned long flags = 0, caption = 0, text = 0;
    while (at < bytes.size() && std::sscanf(bytes.c_str() + at, "%lu,%lu,%lu", &flags, &caption, &text) == 3) {
        const std::size_t body = bytes.find("\r\n", at) + 2;
        texts.push_back(bytes.substr(body + caption, text));
        at = body + caption + text + 2;
    }
    return texts;
}
}  // namespace

// A change of the week shape rewrites the period's timetables in the new shape (YEAR and the working
// TEMP9999 written without what the four-day week cannot hold, their files before kept as their
// backups with the mark NAME.KPT) as part of the edit. Killed before each of its disk steps, the next
// start leaves every file of the school as it was before the edit or as the whole edit left it, and
// says the boxes of the timetables when it finishes the edit; kelmor-cli check, which writes nothing,
// reads nothing before it and changes no file. The new settings stood beside timetables of the old
// week, without their .KPT or .BAK, and one pair was rewritten and the other not.
TEST(PeriodEditReads, AShapeChangeKilledAtEachStepLeavesItsTimetablesOldOrNewAndTheNextStartSaysItsBoxes) {
    TempDir dir;
    const fs::path made = dir / "made", folder = dir / "school";
    MakeSchoolOfTwoPeriodsForEdits(made);
    // The period's working timetable beside its saved one: two pairs that the change rewrites.
    fs::copy_file(made / "04010731" / "YEAR.KLM", made / "04010731" / "TEMP9999.KLM");
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    for (const PeriodEditToKill& edit : PeriodEditsToKill()) {
        SCOPED_TRACE(edit.name);
        const auto fresh = [&] {
            fs::remove_all(folder);
            fs::copy(made, folder, fs::copy_options::recursive);
        };
        fresh();
        const FolderState before = SchoolOnDisk(folder);
        LoadSchoolForAnEdit(folder);
        const std::size_t boxesBefore = messages.boxes().size();
        ASSERT_TRUE(edit.edit());
        ResetAllState();
        const FolderState after = SchoolOnDisk(folder);
        std::vector<std::string> said;
        for (std::size_t i = boxesBefore; i < messages.boxes().size(); ++i) said.push_back(messages.boxes()[i].text);
        // The whole edit rewrote a timetable and kept what the new week cannot hold.
        bool kept = false;
        for (const auto& [name, bytes] : after) kept |= name.size() > 4 && name.compare(name.size() - 4, 4, ".KPT") == 0;
        ASSERT_TRUE(kept) << "no timetable lost rows to the change";
        ASSERT_NE(before, after);

        int killed = 0, asBefore = 0, asAfter = 0, wordsSaid = 0;
        std::set<std::string> refusedWith;
        for (long step = 0;; ++step) {
            fresh();
            LoadSchoolForAnEdit(folder);
            long taken = 0;
            if (!KillWhen(edit.edit, [&] { return taken++ == step; })) break;
            ResetAllState();
            ++killed;
            const std::vector<std::string> words = WordsKeptIn(folder / "period_edit.new");
            // The first kill that leaves each kind of work folder: check reads nothing and changes nothing.
            const std::string work = fs::exists(folder / "period_edit.tmp")   ? "period_edit.tmp"
                                     : fs::exists(folder / "period_edit.new") ? "period_edit.new"
                                                                              : "";
            if (!work.empty() && refusedWith.insert(work).second) {
                const auto hashed = HashedWithoutLock(folder);
                const ProgramRun refusal = RunCliWithErrors("check " + Quoted(folder));
                EXPECT_EQ(refusal.status, 1) << "killed before step " << step << ": " << refusal.output;
                EXPECT_NE(refusal.output.find("was cut short"), std::string::npos) << refusal.output;
                EXPECT_EQ(EntryDifferences(hashed, HashedWithoutLock(folder)), "") << "killed before step " << step;
            }
            // Then the window's start, which finishes or undoes the edit and says its words, and
            // settles the rewrites and saves of each folder.
            const std::size_t saidBefore = messages.boxes().size();
            EXPECT_NE(RecoverCutShortPeriodEdit(folder), PeriodEditRecovery::kFailed) << "killed before step " << step;
            std::vector<std::string> saidByTheStart;
            for (std::size_t i = saidBefore; i < messages.boxes().size(); ++i) saidByTheStart.push_back(messages.boxes()[i].text);
            SettleFoldersAsTheStartDoes(folder);
            const ProgramRun check = RunCliWithErrors("check " + Quoted(folder));
            EXPECT_EQ(check.status, 0) << "killed before step " << step << ": " << check.output;
            const FolderState now = SchoolOnDisk(folder);
            if (now == before) ++asBefore;
            else if (now == after) ++asAfter;
            else
                ADD_FAILURE() << "killed before step " << step << ": the school is neither as before nor as after\n"
                              << "against before:\n" << EntryDifferences(before, now) << "against after:\n"
                              << EntryDifferences(after, now);
            for (const std::string& word : words) {
                EXPECT_NE(std::find(saidByTheStart.begin(), saidByTheStart.end(), word), saidByTheStart.end())
                    << "killed before step " << step << ": " << word;
                EXPECT_NE(std::find(said.begin(), said.end(), word), said.end()) << "a word the whole edit did not say: " << word << " SAID: " << ::testing::PrintToString(said);
            }
            wordsSaid += words.empty() ? 0 : 1;
        }
        std::printf("%s killed at %d steps: %d left as before, %d as after, %d finished saying its boxes\n", edit.name,
                    killed, asBefore, asAfter, wordsSaid);
        EXPECT_GT(asBefore, 0);
        EXPECT_GT(asAfter, 0);
        EXPECT_GT(wordsSaid, 0);
        EXPECT_EQ(refusedWith.size(), 2u) << "no kill left the work folder of each kind";
    }
    ResetAllState();
}

// While another program's edit is in hand (its work folder made, the program held there), a reader
// says that another program edits the periods and who, reads nothing and changes nothing; the edit
// then ends as it would alone.
TEST(PeriodEditReads, DuringAnotherProgramsLiveEditAReaderSaysAnotherProgramEditsThePeriods) {
    TempDir dir;
    const fs::path folder = dir / "school";
    MakeSchoolOfTwoPeriodsForEdits(folder);
    LoadSchoolForAnEdit(folder);
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    HeldChild first(PeriodEditsToKill().front().edit, 8);
    ASSERT_TRUE(first.held());
    ASSERT_TRUE(fs::exists(folder / "period_edit.tmp"));
    const FolderState whileHeld = ReadFolderState(folder);
    const ProgramRun run = RunCliWithErrors("hours " + Quoted(folder) + " --grade 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("another program is editing the periods"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("プロセス " + std::to_string(first.pid())), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("cut short"), std::string::npos) << run.output;
    EXPECT_TRUE(ReadFolderState(folder) == whileHeld);
    EXPECT_EQ(first.Release(), 0);
    EXPECT_FALSE(fs::exists(folder / "period_edit.tmp"));
    ResetAllState();
}

// A shape change says what each timetable of the period can no longer hold once its lock is let go.
// While those boxes wait, nothing of the edit stands in the folder: kelmor-cli hours (a program of its
// own) reads the edited school, says no edit was cut short and writes nothing, and another program's
// start finds no edit to finish. The edit's work folder stood until the words were answered, and hours
// finished it as one cut short, removed it and printed the words as its own; a second window's start
// did the same.
TEST(PeriodEditReads, WhileAnEditsWordsWaitNoOtherProgramFindsTheEditToSettle) {
    TempDir dir;
    const fs::path folder = dir / "school";
    MakeSchoolOfTwoPeriodsForEdits(folder);
    fs::copy_file(folder / "04010731" / "YEAR.KLM", folder / "04010731" / "TEMP9999.KLM");
    LoadSchoolForAnEdit(folder);
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    int waited = 0;
    messages.whileShown = [&](const ScriptedMessages::Box& box) {
        ++waited;
        EXPECT_FALSE(box.underLock) << box.text;
        for (const char* work : {"period_edit.tmp", "period_edit.new", "period_edit.del"})
            EXPECT_FALSE(fs::exists(folder / work)) << work << " while this box waits: " << box.text;
        const auto hashed = FolderHashes(folder);
        const ProgramRun hours = RunCliWithErrors("hours " + Quoted(folder) + " --grade 1");
        EXPECT_EQ(hours.status, 0) << hours.output;
        EXPECT_EQ(hours.output.find("cut short"), std::string::npos) << hours.output;
        EXPECT_EQ(RunAsAnotherProgram([&] { return RecoverCutShortPeriodEdit(folder) == PeriodEditRecovery::kNothing; }), 0)
            << "another program's start found an edit to settle";
        EXPECT_EQ(EntryDifferences(hashed, FolderHashes(folder)), "") << "while this box waits: " << box.text;
    };
    ASSERT_TRUE(PeriodEditsToKill()[0].edit());
    messages.whileShown = nullptr;
    EXPECT_GT(waited, 0) << "the shape change said nothing";
    ResetAllState();
}

// How many times the folder's lock is taken while run runs: the lock's name made in the folder.
int LockTakesDuring(const fs::path& folder, const std::function<void()>& run) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) return -1;
    run();
    int takes = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0 && std::string(event->name) == kFolderLockFileName) ++takes;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    return takes;
}

// resave of a folder a period edit was killed in settles the edit and writes its tables under one
// hold of the folder's lock: no other program comes between the settling and the writes.
TEST(PeriodEditReads, ResaveSettlesAKilledEditAndWritesUnderOneHoldOfTheLock) {
    TempDir dir;
    const fs::path folder = dir / "school";
    MakeSchoolOfTwoPeriodsForEdits(folder);
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    LoadSchoolForAnEdit(folder);
    ASSERT_TRUE(KillWhen(PeriodEditsToKill()[0].edit, [&] { return fs::exists(folder / "04010731" / "KLMBAS00.BAK"); }));
    ResetAllState();
    ASSERT_TRUE(fs::exists(folder / "period_edit.tmp"));
    ProgramRun run;
    EXPECT_EQ(LockTakesDuring(folder, [&] { run = RunCliWithErrors("resave " + Quoted(folder)); }), 1) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("was cut short"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(folder / "period_edit.tmp"));
}

// With writing switched off in the settings that read the folder ([UPDATE]=-99), a period edit cut
// short can be neither finished nor undone: every command that reads the folder refuses it with a
// word and the exit status 1, and writes nothing.
TEST(PeriodEditReads, WithWritingOffEveryReaderRefusesAFolderAPeriodEditWasKilledIn) {
    TempDir dir;
    const fs::path folder = dir / "school";
    MakeSchoolOfTwoPeriodsForEdits(folder);
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    LoadSchoolForAnEdit(folder);
    // Killed once the period's files were being rewritten (its work folder there, not yet whole).
    ASSERT_TRUE(KillWhen(PeriodEditsToKill()[0].edit, [&] { return fs::exists(folder / "04010731" / "KLMBAS00.BAK"); }));
    ResetAllState();
    ASSERT_TRUE(fs::exists(folder / "period_edit.tmp"));
    const std::string settings = ReadBytes(folder / "klmdefs8.env");
    WriteBytes(folder / "klmdefs8.env",
               settings.substr(0, settings.find("[UPDATE]=")) + "[UPDATE]=-99" +
                   settings.substr(settings.find("\r\n", settings.find("[UPDATE]="))));
    const FolderState kept = ReadFolderState(folder);
    const fs::path out = dir / "out.csv";
    for (const std::string& command :
         {"check " + Quoted(folder), "pieces " + Quoted(folder) + " --teacher T000000001", "resave " + Quoted(folder),
          "hours " + Quoted(folder) + " --grade 1", "free-teachers " + Quoted(folder) + " --date 0410 --period 1",
          "export " + Quoted(folder) + " --screen 501 --format csv --out " + Quoted(out),
          "create " + Quoted(folder) + " --seed 1 --optimise none"}) {
        SCOPED_TRACE(command);
        const ProgramRun run = RunCliWithErrors(command);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("was cut short"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("writing is switched off"), std::string::npos) << run.output;
        EXPECT_TRUE(ReadFolderState(folder) == kept) << "the folder changed";
        EXPECT_FALSE(fs::exists(out));
    }
}

// A whole year made a two-week cycle writes its weekly timetable YEAR.KLM whole, with a YEAR.KL2 of
// its second week. A pair that still has no YEAR.KL2 (copied in from a weekly folder): the window
// opens the first week and says the .KL2 is missing, and kelmor-cli hours counts that week alike,
// says so on standard error and succeeds. Its counts are those of the pair with an empty second
// week. Before, it counted nothing and failed (cannot read YEAR.KL2).
TEST(PeriodEditReads, HoursOfAWholeYearMadeACycleWithoutItsKl2CountsTheFirstWeekAndSaysTheKl2IsMissing) {
    TempDir dir;
    const fs::path folder = dir / "school";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    ASSERT_EQ(RunCli("create " + Quoted(folder) + " --seed 1 --optimise none --save YEAR").status, 0);
    WriteBytes(folder / kPeriodListFileName, "01,0401,0331,YEAR\r\n");
    ScriptedMessages messages;
    messages.AllowUnexpected(IDYES);
    LoadSchoolForAnEdit(folder);
    const std::string weekly = ReadBytes(folder / "YEAR.KLM");
    ASSERT_EQ(ChangeWholeYearMode(PeriodWeekShape{TT_MODE_CYCLE, 0, 5}), PeriodEditResult::kDone);
    ResetAllState();
    ASSERT_TRUE(fs::exists(folder / "YEAR.KL2")) << "the pair written whole in the cycle";
    fs::remove(folder / "YEAR.KL2");
    WriteBytes(folder / "YEAR.KLM", weekly);
    const FolderState kept = ReadFolderState(folder);

    const ProgramRun run = RunCliWithErrors("hours " + Quoted(folder) + " --grade 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("period 1 (04010331): ２週目のファイル「YEAR.KL2」がありません"), std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadFolderState(folder) == kept) << "counting writes nothing";

    // The same pair with a second week of no lesson.
    const fs::path expected = dir / "expected";
    fs::copy(folder, expected, fs::copy_options::recursive);
    const std::string year = ReadBytes(folder / "YEAR.KLM");
    WriteBytes(expected / "YEAR.KL2", year.substr(0, year.find('\n') + 1));
    const ProgramRun want = RunCli("hours " + Quoted(expected) + " --grade 1");
    ASSERT_EQ(want.status, 0) << want.output;
    const ProgramRun counted = RunCli("hours " + Quoted(folder) + " --grade 1");
    EXPECT_EQ(counted.output, want.output);
    // Lessons of the first week count: some row has hours.
    int counting = 0;
    std::istringstream rows(counted.output);
    for (std::string line; std::getline(rows, line);) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
        if (fields.size() == 6 && fields[0] != "grade" && fields[2] != "0") ++counting;
    }
    EXPECT_GT(counting, 0) << counted.output;
}

// A period_edit.tmp that is a link to a folder elsewhere, holding a plan that names a kept copy of
// KLMTEAB0.DAT, is no edit to undo: check names the link, leaves it as it is and reads the school;
// no entry of the data folder nor of the folder elsewhere changes (KLMTEAB0.DAT keeps its bytes, the
// copy elsewhere stays where it is).
TEST(PeriodEditReads, CheckNamesALinkedWorkFolderAndChangesNothingInsideOrOutside) {
    TempDir dir;
    const fs::path folder = dir / "school", elsewhere = dir / "elsewhere";
    fs::copy(fs::path(KELMOR_DEMO_DIR) / "demo-jhs", folder, fs::copy_options::recursive);
    fs::create_directories(elsewhere / "kept");
    WriteBytes(elsewhere / "plan", "folder,.\r\nkept,0,KLMTEAB0.DAT\r\n");
    WriteBytes(elsewhere / "kept" / "0", "* the teachers of another school\r\n");
    fs::create_directory_symlink(elsewhere, folder / "period_edit.tmp");
    const auto inside = FolderEntriesWithLinks(folder), beyond = FolderEntriesWithLinks(elsewhere);
    const ProgramRun run = RunCliWithErrors("check " + Quoted(folder));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find((folder / "period_edit.tmp").string() + " is a symbolic link: left as it is"),
              std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("cut short"), std::string::npos) << run.output;
    EXPECT_EQ(EntryDifferences(inside, FolderEntriesWithLinks(folder)), "") << "the data folder changed";
    EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(elsewhere)), "") << "the folder elsewhere changed";
}
