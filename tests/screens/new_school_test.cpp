// A new school made from nothing, as a new user makes it, through the real program: started on an
// empty folder it writes the installation's files, 新規 starts the data set on the standard
// classes and the school information, the wizard's steps open their screens beside it, the
// automatic timetable is made and saved, and the timetable of every class is printed to a PDF file;
// kelmor-cli then checks, creates and prints on the same school.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include <QLabel>
#include <QMdiArea>
#include <QTest>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/startup_dialog.h"
#include "app/timetable_app.h"
#include "app/timetable_file_dialog.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/settings_file.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/files/basic_settings.h"
#include "models/creation/creation_commands.h"
#include "models/periods/new_data_set.h"
#include "models/wizard/wizard_steps.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/basic/school_info_dialog.h"
#include "screens/creation/creation_dialogs.h"
#include "screens/display/display_view.h"
#include "screens/display/template_manager_dialog.h"
#include "screens/periods/new_data_dialogs.h"
#include "screens/wizard/wizard_dialog.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/standard_data.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "ui/link_labels.h"

namespace {

// The screen each of the wizard's steps 1 to 11 opens (0: the save of step 10 opens a dialog).
constexpr int kStepScreens[] = {0, 201, 101, 202, 205, 206, 208, 209, 302, 405, 0, 503};

QRect OnScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

// Starts the program on the empty installation folder install and makes the new data set 2027 below
// it: 新 規 in the data-setting dialog, the standard data with two classes a grade, the school
// information as it stands, no period split.
std::unique_ptr<CTimetableApp> StartNewSchool(const fs::path& install, const fs::path& lockFile, ScriptedDialogs& dialogs,
                                              ScriptedMessages& messages) {
    // The data-setting dialog on the installation folder itself, then the new data set below it.
    QRect dataSetting;
    dialogs.Answer(CDataSettingDlg::kDialogId, [&](QDialog& d) {
        dataSetting = d.frameGeometry();
        auto* folder = qobject_cast<CPathLabel*>(GetDlgItem(&d, CDataSettingDlg::kFolderLabel));
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->LabelText(), install.string());
        ClickDlgButton(&d, CDataSettingDlg::kNewButton);
    });
    dialogs.Answer<CNewDataDlg>(CNewDataDlg::kDialogId, [&](CNewDataDlg& d) {
        auto* target = static_cast<CPathLabel*>(GetDlgItem(&d, CNewDataDlg::kTargetLabel));
        EXPECT_EQ(target->LabelText(), install.string()) << "the folder it writes, never \".\"";
        EXPECT_TRUE(d.frameGeometry().contains(dataSetting))
            << "no strip of the data-setting dialog shows around it";
        SetDlgItemText(&d, CNewDataDlg::kTitleEdit, QStringLiteral("令和9年度"));
        SetDlgItemText(&d, CNewDataDlg::kFolderEdit, QStringLiteral("2027"));
        EXPECT_EQ(target->LabelText(), (install / "2027").string());
        ClickDlgButton(&d, CNewDataDlg::kExecuteId);
    });
    dialogs.Answer<CStandardClassDlg>(CStandardClassDlg::kDialogId, [](CStandardClassDlg& d) {
        for (int grade = 0; grade < 3; ++grade) SetDlgItemText(&d, CStandardClassDlg::kCountEdits[grade], "2");
        ClickDlgButton(&d, CStandardClassDlg::kExecuteId);
    });
    dialogs.Press(CSchoolInfoDlg::kDialogId, CSchoolInfoDlg::kExecuteId);
    messages.Answer(IDNO);  // 期間分割を行いますか？
    messages.AllowUnexpected(IDYES);

    StartupOptions options;
    options.folder = install;
    options.splash = false;
    options.acceptStartupDialog = false;
    options.lockFile = lockFile;
    auto app = std::make_unique<CTimetableApp>(options);
    EXPECT_EQ(app->InitInstance(), 1);
    Pump();
    return app;
}

// Goes through the wizard's steps with 次へ: each step opens its screen beside the wizard, the
// creation screen of step 9 makes the automatic timetable and step 10 saves it as FIRST.
void WalkTheWizard(CTimetableApp& app, CWizardDlg& wizard, ScriptedDialogs& dialogs) {
    CMainFrame& frame = *app.MainFrame();
    for (int step = 1; step <= kWizardLastStep; ++step) {
        SCOPED_TRACE(step);
        ClickDlgButton(&wizard, CWizardDlg::kNextId);
        Pump();
        ASSERT_EQ(wizard.Step(), step);
        EXPECT_EQ(GetDlgItemText(&wizard, CWizardDlg::kBackId), QStringLiteral("戻る"));
        if (step < kWizardLastStep) {
            EXPECT_EQ(GetDlgItemText(&wizard, CWizardDlg::kNextId), QStringLiteral("次へ"));
        }
        if (kStepScreens[step] == 0) continue;
        CChildFrame* child = app.FrameOf(kStepScreens[step]);
        ASSERT_NE(child, nullptr) << "the step opens its screen";
        EXPECT_TRUE(OnScreen(*frame.MdiArea()).contains(OnScreen(*child).topLeft()));
        EXPECT_FALSE(OnScreen(*frame.MdiArea()).intersects(OnScreen(wizard))) << "the wizard stays beside the screens";
        if (kStepScreens[step] != 405) continue;
        // The automatic timetable, from the creation screen the step opened.
        ASSERT_GT(CountersShown()[0][SHOWN_UNPLACED], 0);
        dialogs.Press(CAutoCreateDlg::kDialogId, CAutoCreateDlg::kExecuteButton);
        frame.DispatchCommand(CMD_CREATE_AUTO);
        Pump();
        EXPECT_EQ(CountersShown()[0][SHOWN_UNPLACED], 0) << "every piece placed";
        // Step 10 saves it under a name.
        dialogs.Answer(CTimetableFileDlg::kDialogId, [](QDialog& d) {
            SetDlgItemText(&d, CTimetableFileDlg::kNameEdit, QStringLiteral("FIRST"));
            ClickDlgButton(&d, 1);
        });
    }
}

// An empty installation folder; the working folder as it was afterwards.
class NewSchool : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(install); }
    void TearDown() override { fs::current_path(kept); }
    TempDir dir;
    const fs::path kept = fs::current_path();
    const fs::path install = dir / "school";
};

TEST_F(NewSchool, FromAnEmptyFolderToAPrintedTimetable) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    auto app = StartNewSchool(install, dir / "instance.lock", dialogs, messages);
    ASSERT_NE(app->MainFrame(), nullptr);
    CMainFrame& frame = *app->MainFrame();

    // The installation's files, written with their defaults: a junior-high installation.
    EXPECT_EQ(ReadIniEdition(0, install), EDITION_JUNIOR_HIGH);
    EXPECT_NE(ReadBytes(install / kSettingsFileName).find("[WIZARD]=1\r\n"), std::string::npos);
    const fs::path school = install / "2027";
    EXPECT_TRUE(fs::equivalent(g_settings.g_dataFolder, school));
    EXPECT_EQ(g_store.g_classCount, 6);

    // The wizard opens at the first start, in the main window; each step opens its screen beside it.
    CWizardDlg* wizard = CurrentWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->window(), &frame) << "the wizard stands in the main window";
    WalkTheWizard(*app, *wizard, dialogs);
    EXPECT_TRUE(fs::exists(ResolveExistingPath(school, "FIRST.KLM"))) << "step 10 saved the timetable";

    // The timetable of every class, printed to a PDF file from its template manager.
    TempDir out;
    const fs::path pdfFile = out / "classes.pdf";
    QtPdfPrinterProvider pdf(QString::fromStdString(pdfFile.string()));
    ScopedPrinterProvider use(pdf);
    frame.DispatchCommand(CMD_ALL_CLASSES);
    Pump();
    CChildFrame* classes = app->FrameOf(501);
    ASSERT_NE(classes, nullptr);
    auto* view = dynamic_cast<CDisplayView*>(classes->View());
    ASSERT_NE(view, nullptr);
    dialogs.Press(CTemplateManagerDlg::kDialogId, CTemplateManagerDlg::kPrint);
    view->OnScreenCommand(57607);
    Pump();
    const std::string bytes = ReadBytes(pdfFile);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos) << "a page printed";

    ClickDlgButton(wizard, CWizardDlg::kEndId);
    Pump();
    EXPECT_EQ(CurrentWizard(), nullptr);
    for (const auto& box : messages.boxes()) {
        const unsigned icon = box.flags & 0xF0;
        EXPECT_TRUE(icon != MB_ICONERROR && icon != MB_ICONWARNING) << box.text;
    }
    app.reset();
}

// Where a new school is closed on its way: the dialog, and how the user closes it.
enum class ClosedAt { kNewData, kStandardClasses, kSchoolInfoQuit, kSchoolInfoEscape };

// A new school (新規, folder 2027 below the data folder shown) closed on its way as asked, or made
// whole when closedAt is empty; checks that the data-setting dialog showed the folder shown and
// title. The result of the start.
int StartNewSchoolClosedAt(const fs::path& install, const fs::path& lockFile, std::optional<ClosedAt> closedAt,
                           const fs::path& shown, const QString& title) {
    ScriptedMessages messages;
    ScriptedDialogs dialogs;
    dialogs.Answer<CDataSettingDlg>(CDataSettingDlg::kDialogId, [&](CDataSettingDlg& d) {
        EXPECT_EQ(qobject_cast<CPathLabel*>(GetDlgItem(&d, CDataSettingDlg::kFolderLabel))->LabelText(), Sjis(shown.string()));
        EXPECT_EQ(d.TitleShown(), title);
        ClickDlgButton(&d, CDataSettingDlg::kNewButton);
        if (closedAt == ClosedAt::kNewData) ClickDlgButton(&d, CDataSettingDlg::kExitButton);
    });
    dialogs.Answer(CNewDataDlg::kDialogId, [&](QDialog& d) {
        SetDlgItemText(&d, CNewDataDlg::kTitleEdit, QStringLiteral("令和9年度"));
        SetDlgItemText(&d, CNewDataDlg::kFolderEdit, QStringLiteral("2027"));
        ClickDlgButton(&d, closedAt == ClosedAt::kNewData ? CNewDataDlg::kCancelId : CNewDataDlg::kExecuteId);
    });
    if (closedAt == ClosedAt::kNewData) messages.Answer(IDYES);  // 終了してよろしいですか。
    if (closedAt != ClosedAt::kNewData)
        dialogs.Answer(CStandardClassDlg::kDialogId, [&](QDialog& d) {
            if (closedAt == ClosedAt::kStandardClasses) QTest::keyClick(&d, Qt::Key_Escape);
            else ClickDlgButton(&d, CStandardClassDlg::kExecuteId);
        });
    if (!closedAt || closedAt == ClosedAt::kSchoolInfoQuit || closedAt == ClosedAt::kSchoolInfoEscape)
        dialogs.Answer(CSchoolInfoDlg::kDialogId, [&](QDialog& d) {
            if (closedAt == ClosedAt::kSchoolInfoEscape) QTest::keyClick(&d, Qt::Key_Escape);
            else ClickDlgButton(&d, closedAt ? CSchoolInfoDlg::kQuitId : CSchoolInfoDlg::kExecuteId);
        });
    if (closedAt == ClosedAt::kSchoolInfoQuit) messages.Answer(IDYES);  // 終了してよろしいですか。
    if (!closedAt) {
        messages.Answer(IDNO);  // 期間分割を行いますか？
        messages.AllowUnexpected(IDYES);
    }
    CTimetableApp app(TestStartOptions(install, lockFile, false));
    const int started = app.InitInstance();
    Pump();
    return started;
}

// A new school closed at each of its dialogs, on an installation whose settings name last year's
// school (前年度): the program ends, and every file of the installation is as it was (the settings
// name 前年度, nothing of 2027 left); the next start shows 前年度 with its title. One left
// unfinished by a crash is taken again by the next 新規 into it: one folder, whole, and named.
TEST_F(NewSchool, ClosedAtEachDialogLeavesTheInstallationAsItWas) {
    const fs::path lock = dir / "instance.lock", lastYear = install / "前年度";
    // The installation's files, written by a first start that ends at once.
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        dialogs.Press(CDataSettingDlg::kDialogId, CDataSettingDlg::kExitButton);
        messages.Answer(IDYES);
        StartupOptions options;
        options.folder = install;
        options.splash = false;
        options.acceptStartupDialog = false;
        options.lockFile = lock;
        CTimetableApp app(options);
        EXPECT_EQ(app.InitInstance(), 0);
    }
    fs::current_path(kept);
    fs::copy(DemoFolder(), lastYear, fs::copy_options::recursive);
    std::string settings = ReadBytes(install / kSettingsFileName);
    settings.replace(0, settings.find("\r\n"), "[PATH]=./前年度");
    WriteBytes(install / kSettingsFileName, settings);
    std::string title;
    ASSERT_EQ(ReadPeriodTitle(lastYear, "KLMBAS00", title), 0);
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    const QString lastYearTitle = QString::fromStdString(Utf8(title));
    const std::map<std::string, std::string> before = FolderEntries(install);

    for (const ClosedAt closedAt :
         {ClosedAt::kNewData, ClosedAt::kStandardClasses, ClosedAt::kSchoolInfoQuit, ClosedAt::kSchoolInfoEscape}) {
        SCOPED_TRACE(int(closedAt));
        EXPECT_EQ(StartNewSchoolClosedAt(install, lock, closedAt, lastYear, lastYearTitle), 0);
        fs::current_path(kept);
        EXPECT_EQ(EntryDifferences(before, FolderEntries(install)), "");
    }

    // A new school cut short by a crash: its folder marked and half written, the settings as they
    // were; then the user put notes and scans of their own into the folder. 新規 again takes the
    // folder, and the user's files stay byte for byte.
    ASSERT_TRUE(BeginNewDataSet(lastYear / "2027"));
    std::string failure;
    ASSERT_TRUE(WriteStandardData(StandardDataFolder(), lastYear / "2027", {1, 1, 1}, kNamingDigits, failure)) << failure;
    const std::map<std::string, std::string> users = {
        {"notes.txt", "the user's notes\r\n"}, {"scans/page1.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10)}};
    fs::create_directories(lastYear / "2027" / "scans");
    for (const auto& [name, bytes] : users) WriteBytes(lastYear / "2027" / name, bytes);
    EXPECT_EQ(StartNewSchoolClosedAt(install, lock, std::nullopt, lastYear, lastYearTitle), 1);
    fs::current_path(kept);
    const fs::path school = lastYear / "2027";
    for (const auto& [name, bytes] : users) EXPECT_EQ(ReadBytes(school / name), bytes) << name;
    EXPECT_TRUE(fs::exists(ResolveExistingPath(school, "KLMBAS00.DAT")));
    EXPECT_FALSE(fs::exists(school / "2027"));
    EXPECT_FALSE(fs::exists(school / kUnfinishedDataSetMark));
    ASSERT_NE(ReadSettingsFile(install / kSettingsFileName), 0);
    EXPECT_TRUE(fs::equivalent(install / g_settings.g_dataFolder, school)) << g_settings.g_dataFolder;
}

// Where a kill of 新規 comes: at each of its steps, disk steps and the steps of the folder's lock
// (KillWhenAtLockStepsToo), from its record on. The first steps before its school information
// (KLMBAS00.DAT) is written, the last steps before it, then every step after it until the record is gone.
struct NewSchoolSteps {
    int before = 0;  // the steps before the school information
    int after = 0;   // the steps once it is written
};
NewSchoolSteps g_counted;
std::function<void()> g_countStep;

// The kelmor-cli check of folder: its exit status.
int CliCheck(const fs::path& folder) {
    return RunProgram("\"" KELMOR_CLI_PATH "\" check \"" + folder.string() + "\" >/dev/null 2>&1").status;
}

// 新規 (folder 2027, where the user keeps notes.txt and scans/) killed at each of its steps, then the
// next start: killed once its school information is written, the start finishes it and leaves the
// installation byte for byte as an uncut 新規 and the same start leave it (klmdefs8.env naming the
// folder as 新規 names it, relative to the installation); killed before, it undoes it and leaves the
// installation byte for byte as it was before (no leftover of the folder's lock in the user's
// folder). The start says which, naming the folder, and kelmor-cli check reads the school it opens
// (each of the two, byte for byte, checked once).
TEST_F(NewSchool, KilledOnItsWayIsFinishedOrUndoneByTheNextStartThatSaysWhich) {
    const fs::path lock = dir / "instance.lock", lastYear = install / "前年度", school = lastYear / "2027";
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        dialogs.Press(CDataSettingDlg::kDialogId, CDataSettingDlg::kExitButton);
        messages.Answer(IDYES);
        StartupOptions options;
        options.folder = install;
        options.splash = false;
        options.acceptStartupDialog = false;
        options.lockFile = lock;
        CTimetableApp app(options);
        EXPECT_EQ(app.InitInstance(), 0);
    }
    fs::current_path(kept);
    fs::copy(DemoFolder(), lastYear, fs::copy_options::recursive);
    std::string settings = ReadBytes(install / kSettingsFileName);
    settings.replace(0, settings.find("\r\n"), "[PATH]=./前年度");
    WriteBytes(install / kSettingsFileName, settings);
    fs::create_directories(school / "scans");
    WriteBytes(school / "notes.txt", "the user's notes\r\n");
    WriteBytes(school / "scans" / "page1.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10));
    std::string title;
    ASSERT_EQ(ReadPeriodTitle(lastYear, "KLMBAS00", title), 0);
    while (!title.empty() && (title.back() == '\n' || title.back() == '\r')) title.pop_back();
    const QString lastYearTitle = QString::fromStdString(Utf8(title));
    const FolderState installation = ReadFolderState(install);
    const auto newSchool = [&] {
        return StartNewSchoolClosedAt(install, lock, std::nullopt, lastYear, lastYearTitle) == 1;
    };

    // An uncut 新規, its steps counted, then the next start: what every finished one leaves.
    bool recorded = false;
    g_countStep = [&] {
        const bool record = fs::exists(install / kNewDataSetRecord);
        recorded = recorded || record;
        if (!record) return;
        if (fs::exists(ResolveExistingPath(school, "KLMBAS00.DAT"))) ++g_counted.after;
        else ++g_counted.before;
    };
    const fs::path countFile = dir / "counted";
    ASSERT_EQ(RunAsAnotherProgram([&] {
                  TestFileFaults().beforeStep = [](long) { g_countStep(); };
                  TestFolderLockHooks().holdPoint = [](const char*) { g_countStep(); };
                  TestFolderLockHooks().fileNumber = [](unsigned long long number) {
                      g_countStep();
                      return number;
                  };
                  const bool made = newSchool();
                  WriteBytes(countFile, std::to_string(g_counted.before) + " " + std::to_string(g_counted.after));
                  return made;
              }),
              0);
    g_countStep = nullptr;
    ASSERT_EQ(std::sscanf(ReadBytes(countFile).c_str(), "%d %d", &g_counted.before, &g_counted.after), 2);
    fs::remove(countFile);
    EXPECT_NE(ReadBytes(install / kSettingsFileName).find("[PATH]=./前年度/2027\r\n"), std::string::npos);
    for (const std::string& text : StartInItsOwnProcess(install, lock))
        ADD_FAILURE() << "the start after an uncut 新規 says " << text;
    const FolderState uncut = ReadFolderState(install);
    EXPECT_EQ(CliCheck(school), 0);
    ASSERT_GT(g_counted.before, 24);
    ASSERT_GT(g_counted.after, 0);
    // The start without 新規: what every undone one leaves (the start's own writes in last year's
    // school included).
    PutFolderState(install, installation);
    for (const std::string& text : StartInItsOwnProcess(install, lock)) ADD_FAILURE() << "the start says " << text;
    EXPECT_EQ(CliCheck(lastYear), 0);
    const FolderState asBefore = ReadFolderState(install);

    const std::string finishedText = kNewDataSetFinishedText + school.string();
    const std::string undoneText = kNewDataSetUndoneText + school.string();
    int finished = 0, undone = 0, kills = 0;
    for (const bool afterSchoolInfo : {true, false}) {
        for (int k = 0;; ++k) {
            // Before the school information: its first twelve steps and its last twelve (the write
            // of KLMBAS00.DAT: the lock's link and its clean-up, the temporary file). Once it is
            // written, every step: the mark's removal, the settings' write, the period split's
            // question, the standard pieces, the record's removal.
            if (!afterSchoolInfo && k == 12) k = g_counted.before - 12;
            if (!afterSchoolInfo && k == g_counted.before) break;
            SCOPED_TRACE(std::string(afterSchoolInfo ? "after" : "before") + " the school information, step " +
                         std::to_string(k));
            PutFolderState(install, installation);
            int taken = 0;
            recorded = false;
            const bool killed = KillWhenAtLockStepsToo(newSchool, [&] {
                // The steps of 新規 from its record on; once its record is gone 新規 is over, and the
                // run ends there too.
                const bool record = fs::exists(install / kNewDataSetRecord);
                recorded = recorded || record;
                if (!record) return recorded;
                if (afterSchoolInfo != fs::exists(ResolveExistingPath(school, "KLMBAS00.DAT"))) return false;
                return taken++ == k;
            });
            ASSERT_TRUE(killed);
            if (!fs::exists(install / kNewDataSetRecord)) {
                // Killed only once 新規 was over: every step of it has had its kill.
                EXPECT_TRUE(afterSchoolInfo) << "新規 took fewer steps than killed at";
                break;
            }
            ++kills;
            // What the start has to say: finished once whole (its standard pieces still to build, as
            // its record says), undone where its mark stood, else nothing (nothing marked yet).
            const bool marked = fs::exists(school / kUnfinishedDataSetMark);
            const bool settingsRewriteCut =
                fs::exists(install / "klmdefs8.env.bak~") || fs::exists(install / "klmdefs8.BAK");

            const std::vector<std::string> boxes = StartInItsOwnProcess(install, lock);
            const auto said = [&](const std::string& text) { return std::count(boxes.begin(), boxes.end(), text); };
            EXPECT_EQ(said(finishedText), afterSchoolInfo ? 1 : 0);
            EXPECT_EQ(said(undoneText), !afterSchoolInfo && marked ? 1 : 0);
            EXPECT_EQ(boxes.size(), std::size_t(said(finishedText) + said(undoneText)));
            finished += int(said(finishedText));
            undone += int(said(undoneText));
            FolderState after = ReadFolderState(install);
            // A rewrite of the settings killed once its new file stood keeps the old one as its backup,
            // as the next start settles every rewrite of them.
            if (settingsRewriteCut && after.contains("klmdefs8.BAK")) {
                EXPECT_EQ(after.at("klmdefs8.BAK"), installation.at(kSettingsFileName));
                after.erase("klmdefs8.BAK");
            }
            EXPECT_EQ(EntryDifferences(afterSchoolInfo ? uncut : asBefore, after), "");
        }
    }
    std::printf("新規 killed at %d steps (the lock's included): the next start said finished %d, undone %d\n", kills,
                finished, undone);
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
}

// The school the program made works with kelmor-cli too: the files a new data set never writes
// (the special subjects, the duties, the conditions) are empty tables there as in the window, so
// check passes, create makes its timetable and print prints it.
TEST_F(NewSchool, KelmorCliWorksOnTheSchoolTheProgramMade) {
    {
        ScriptedMessages messages;
        ScriptedDialogs dialogs;
        auto app = StartNewSchool(install, dir / "instance.lock", dialogs, messages);
        CWizardDlg* wizard = CurrentWizard();
        ASSERT_NE(wizard, nullptr);
        WalkTheWizard(*app, *wizard, dialogs);
        ClickDlgButton(wizard, CWizardDlg::kEndId);
        Pump();
        app.reset();
    }
    fs::current_path(kept);
    const fs::path school = install / "2027";
    for (const char* never : {"KLMSPEB0.DAT", "KLMAFFB0.DAT", "KLMRULB0.DAT"})
        EXPECT_FALSE(fs::exists(ResolveExistingPath(school, never))) << never << ": the case is no longer tried";

    const std::string cli = "\"" KELMOR_CLI_PATH "\" ", folder = " \"" + school.string() + "\"";
    const std::string pdf = " \"" + (dir / "first.pdf").string() + "\"";
    for (const std::string& command :
         {cli + "check" + folder, cli + "check --edition 3" + folder,
          cli + "create" + folder + " --timetable FIRST --save SECOND",
          cli + "print" + folder + " --screen 501 --timetable SECOND --pdf" + pdf}) {
        const ProgramRun run = RunProgram(command + " 2>&1");
        EXPECT_EQ(run.status, 0) << command << "\n" << run.output;
        EXPECT_EQ(run.output.find("FAILED"), std::string::npos) << run.output;
    }
    EXPECT_TRUE(fs::exists(ResolveExistingPath(school, "SECOND.KLM")));
    EXPECT_EQ(ReadBytes(dir / "first.pdf").substr(0, 5), "%PDF-");
}

}  // namespace

