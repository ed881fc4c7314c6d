// The start of the program: on the demo data folder, the button face taken from the palette, a
// second copy refused, a lock left by a copy that has ended, installation files saved with a
// byte-order mark, no settings file or no folder (each said in a box, with a failure status), the
// data-setting dialog cancelled, a data file that cannot be read, and a folder that an import or a
// period split cut short left.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QToolBar>

#include "app/main_frame.h"
#include "app/splash.h"
#include "app/startup_dialog.h"
#include "app/timetable_app.h"
#include "platform/dialog_items.h"
#include "data/files/file_util.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/periods/periods.h"
#include "models/periods/period_edits.h"
#include "data/state.h"
#include "data/files/plan_base_files.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "shell/app_state.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"
#include "tests/support/test_support.h"
#include "ui/link_labels.h"

namespace {

TEST(Startup, StartsOnTheDemoFolderWithTheNavigationPanelAndNoScreen) {
    ScriptedMessages messages;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    CMainFrame& frame = started.frame();
    EXPECT_EQ(g_app.g_dataLoaded, 1);
    EXPECT_EQ(g_settings.g_edition, EDITION_JUNIOR_HIGH);
    EXPECT_EQ(g_store.g_teacherCount, 25);
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("翠環中学校 Ver.1 通年"));
    EXPECT_TRUE(frame.isVisible());
    ASSERT_NE(frame.NavigationBar(), nullptr);
    EXPECT_FALSE(frame.NavigationBar()->isHidden());
    EXPECT_EQ(frame.dockWidgetArea(frame.NavigationBar()), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(frame.CommandState(32859).checked);
    EXPECT_FALSE(frame.ToolBar(kMainToolBarId)->isHidden());
    for (int id : {128, 161, 209, 129, 132, 240, 239, 238, 242, 243, 235, 234, 244, 230, 248, 229, 228, 245, 246,
                   247, 233, 236, 237, 250, 252, 253, 254, 255, 256}) {
        ASSERT_NE(frame.ToolBar(id), nullptr) << id;
        EXPECT_TRUE(frame.ToolBar(id)->isHidden()) << id;
    }
    for (int id : kDialogBarIds) EXPECT_TRUE(frame.DialogBar(id)->isHidden()) << id;
    EXPECT_EQ(g_flags.g_curScreen, -1);
    EXPECT_TRUE(frame.ChildFrames().empty());
    // The settings file is written back as it was read: the same folder, the same bytes.
    EXPECT_EQ(ReadBytes(started.folder() / "klmdefs8.env"), ReadBytes(DemoFolder() / "klmdefs8.env"));
    EXPECT_TRUE(messages.boxes().empty());
}

TEST(Startup, ButtonFaceColourIsTakenFromThePalette) {
    ScriptedMessages messages;
    const QPalette kept = QApplication::palette();
    QPalette palette = kept;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(palette);
    {
        StartedApp started;
        ASSERT_EQ(started.started(), 1);
        EXPECT_EQ(g_drawing.g_btnFaceColor, COLORREF(0x001E140A));
    }
    QApplication::setPalette(kept);
}

TEST(Startup, SecondCopyIsRefusedWhileTheFirstRuns) {
    ScriptedMessages messages;
    StartedApp first;
    ASSERT_EQ(first.started(), 1);
    messages.Answer(IDOK);
    {
        CTimetableApp second(first.Options());
        EXPECT_EQ(second.InitInstance(), 0);
        EXPECT_EQ(second.ExitStatus(), kStartFailed);
        EXPECT_EQ(second.MainFrame(), nullptr);
        second.ExitInstance();
    }
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text, "既に起動されています。");
    EXPECT_EQ(messages.boxes()[0].flags & MB_ICONINFORMATION, unsigned(MB_ICONINFORMATION));
    EXPECT_EQ(messages.beeps, 1);
    // The first copy goes on as it was, and still holds the lock.
    EXPECT_TRUE(first.frame().isVisible());
    EXPECT_EQ(g_app.g_dataLoaded, 1);
    messages.Answer(IDOK);
    CTimetableApp third(first.Options());
    EXPECT_EQ(third.InitInstance(), 0);
}

TEST(Startup, LockLeftByACopyThatEndedIsTakenOver) {
    ScriptedMessages messages;
    // A process that has ended: its number names no running copy.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    StartedApp started([&](const fs::path& folder) {
        WriteBytes(folder.parent_path() / "instance.lock", std::to_string(ended) + "\n\n\n");
    });
    EXPECT_EQ(started.started(), 1);
    EXPECT_FALSE(messages.Saw("既に起動されています。"));
}

// The program is its own installer: a folder without Kelmor.ini or klmdefs8.env gets the
// installation's files with their defaults, and the start goes on.
TEST(Startup, MissingInstallationFilesAreWrittenWithTheirDefaultsAndTheStartGoesOn) {
    // A junior-high installation whose data folder is the installation folder itself.
    const struct {
        const char* file;
        std::vector<const char*> lines;
    } cases[] = {
        {"klmdefs8.env", {"[PATH]=.\r\n", "[UPDATE]=TRUE\r\n", "[MODE]=  G\r\n", "[WIZARD]=1\r\n"}},
        {"Kelmor.ini", {"[Kelmor]\r\n", "Mode=1\r\n", "Edition=3\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedMessages messages;
        StartedApp started([&c](const fs::path& folder) { fs::remove(folder / c.file); });
        ASSERT_EQ(started.started(), 1);
        EXPECT_EQ(g_app.g_dataLoaded, 1);
        EXPECT_EQ(g_settings.g_edition, EDITION_JUNIOR_HIGH);
        EXPECT_TRUE(messages.boxes().empty());
        const std::string written = ReadBytes(started.folder() / c.file);
        for (const char* line : c.lines) EXPECT_NE(written.find(line), std::string::npos) << line << written;
    }
}

// Installation files that an editor saved in UTF-8 with a byte-order mark before their first line,
// started on as the user starts the program: the settings' [PATH] still names the data folder, and
// Kelmor.ini still gives the school level and the school's name, and neither file is rewritten. The
// mark hid the first line, so the program read its own folder as the data folder, started a junior
// high school as a senior high one and showed no school name.
TEST(Startup, InstallationFilesSavedWithAByteOrderMarkAreReadAsWithout) {
    const std::string mark = "\xEF\xBB\xBF";
    ScriptedMessages messages;
    std::string settings, ini;
    StartedApp started([&](const fs::path& install) {
        fs::create_directory(install / "data1");
        for (const auto& entry : fs::directory_iterator(install))
            if (entry.path().extension() == ".DAT")
                fs::rename(entry.path(), install / "data1" / entry.path().filename());
        settings = ReadBytes(install / "klmdefs8.env");
        settings.replace(0, settings.find("\r\n"), mark + "[PATH]=./data1");
        WriteBytes(install / "klmdefs8.env", settings);
        ini = mark + "[Kelmor]\r\nCompany=北翔中学校\r\nMode=1\r\nEdition=3\r\n";
        WriteBytes(install / "Kelmor.ini", ini);
    });
    ASSERT_EQ(started.started(), 1);
    EXPECT_EQ(g_settings.g_dataFolder.filename(), "data1");
    EXPECT_EQ(g_store.g_teacherCount, 25);
    EXPECT_EQ(g_settings.g_edition, EDITION_JUNIOR_HIGH);
    EXPECT_EQ(started.frame().windowTitle(), QString::fromUtf8("翠環中学校 Ver.1 通年"));
    EXPECT_EQ(SplashSchoolLine(), "学校名 : 北翔中学校");
    EXPECT_EQ(ReadBytes(started.folder() / "klmdefs8.env"), settings);
    EXPECT_EQ(ReadBytes(started.folder() / "Kelmor.ini"), ini);
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
}

// A rewrite of the installation's settings killed between its renames leaves the old file under its
// second name (klmdefs8.env.bak~) in the program's folder, beside a data folder of its own or in the
// data folder itself: the next start settles it as it settles the data folder's, the old file
// dropped where the new one had not yet taken its place, else made the settings' backup. Nothing is
// left with a '~'.
TEST(Startup, ASettingsRewriteKilledOnItsWayLeavesNoParkedFileInTheProgramsFolder) {
    const struct {
        const char* name;
        bool replaced;       // the new file had taken the settings' name
        bool ownDataFolder;  // the program's folder holds a data folder of its own, else it is one
    } cases[] = {
        {"killed before the new file took its place", false, true},
        {"killed once the new file had taken its place", true, true},
        {"killed before the new file took its place, in a data folder", false, false},
        {"killed once the new file had taken its place, in a data folder", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        std::string settings, older;
        StartedApp started([&](const fs::path& install) {
            settings = ReadBytes(install / "klmdefs8.env");
            if (c.ownDataFolder) {
                fs::create_directory(install / "data1");
                for (const auto& entry : fs::directory_iterator(install))
                    if (entry.path().extension() == ".DAT")
                        fs::rename(entry.path(), install / "data1" / entry.path().filename());
                settings.replace(0, settings.find("\r\n"), "[PATH]=./data1");
                WriteBytes(install / "klmdefs8.env", settings);
            }
            older = settings;
            older.replace(older.find("[FONTSIZE]=12"), 13, "[FONTSIZE]=10");
            WriteBytes(install / "klmdefs8.env.bak~", c.replaced ? older : settings);
        });
        ASSERT_EQ(started.started(), 1);
        if (c.ownDataFolder) {
            EXPECT_EQ(g_settings.g_dataFolder.filename(), "data1");
        }
        const fs::path install = started.folder();
        EXPECT_FALSE(fs::exists(install / "klmdefs8.env.bak~"));
        EXPECT_EQ(ReadBytes(install / "klmdefs8.env"), settings);
        if (c.replaced) EXPECT_EQ(ReadBytes(install / "klmdefs8.BAK"), older);
        else EXPECT_FALSE(fs::exists(install / "klmdefs8.BAK"));
        EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;
    }
}

// A program started from a desktop has no terminal: a start that fails says why in a box and
// ends with a failure status.
TEST(Startup, SettingsFileThatCannotBeReadOrWrittenIsNamedAndTheStartFails) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* file;
        const char* says;
    } cases[] = {
        // A folder in the file's place: there, but it cannot be read.
        {"unreadable",
         [](const fs::path& folder) {
             fs::remove(folder / "klmdefs8.env");
             fs::create_directory(folder / "klmdefs8.env");
         },
         "klmdefs8.env", "が読み込めません。"},
        {"missing, not writable",
         [](const fs::path& folder) {
             fs::remove(folder / "klmdefs8.env");
             TestFileFaults().failCreate = 0;
         },
         "klmdefs8.env", "がなく、作成できませんでした。"},
        // Without Kelmor.ini the school level is unknown.
        {"no Kelmor.ini, not writable",
         [](const fs::path& folder) {
             fs::remove(folder / "Kelmor.ini");
             TestFileFaults().failCreate = 0;
         },
         "Kelmor.ini", "がなく、作成できませんでした。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        messages.Answer(IDOK);
        StartedApp started(c.damage);
        TestFileFaults().Reset();
        EXPECT_EQ(started.started(), 0);
        EXPECT_EQ(started.app().ExitStatus(), kStartFailed);
        EXPECT_EQ(started.app().MainFrame(), nullptr);
        ASSERT_EQ(messages.boxes().size(), 1u);
        const std::string& text = messages.boxes()[0].text;
        EXPECT_NE(text.find(std::string("設定ファイル「") + c.file + "」"), std::string::npos) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find(started.folder().string()), std::string::npos) << "names the folder: " << text;
        EXPECT_EQ(messages.boxes()[0].flags & MB_ICONERROR, unsigned(MB_ICONERROR));
        EXPECT_EQ(g_app.g_dataLoaded, 0);
    }
}

TEST(Startup, MissingFolderIsNamedAndTheStartFails) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    TempDir dir;
    StartupOptions options;
    options.folder = dir / "no-such-folder";
    options.splash = false;
    options.lockFile = dir / "instance.lock";
    const fs::path kept = fs::current_path();
    CTimetableApp app(options);
    EXPECT_EQ(app.InitInstance(), 0);
    EXPECT_EQ(app.ExitStatus(), kStartFailed);
    EXPECT_EQ(fs::current_path(), kept);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_NE(messages.boxes()[0].text.find("フォルダ「" + options.folder.string() + "」"), std::string::npos)
        << messages.boxes()[0].text;
}

// An X display number that nothing on this machine serves (no socket, no server's lock).
int UnservedDisplayNumber() {
    for (int n = 199;; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return n;
}

// The command line of the window program: --help (or -h, wherever it stands) is its usage with
// status 0, answered without a display; an unknown option is refused with status 2. Without a
// display (no DISPLAY, no WAYLAND_DISPLAY and no display-less platform in QT_QPA_PLATFORM), or with
// one set that cannot be reached (a stale DISPLAY), the program says that it needs one, naming the
// one it could not reach, and ends with status 1, where Qt would abort. None of them starts the
// program, nor writes a file in the folder it is run in.
TEST(Startup, HelpIsTheUsageAnUnknownOptionIsRefusedAndNoDisplayIsSaid) {
    const std::string noDisplay = "kelmor: ウィンドウを表示するディスプレイがないため、起動できません。\n";
    const std::string unserved = ":" + std::to_string(UnservedDisplayNumber());
    const std::string unreached = noDisplay + "（ディスプレイ「" + unserved + "」に接続できませんでした）\n";
    const std::string waylandUnreached =
        noDisplay + "（WAYLAND_DISPLAY のディスプレイ「kelmor-no-such-display」に接続できませんでした）\n";
    struct Case {
        std::string environment;
        const char* arguments;
        int status;
        std::string says;
    } cases[] = {
        {"-u QT_QPA_PLATFORM", "--help", kStartEnded, "usage: kelmor "},
        {"-u QT_QPA_PLATFORM", "-h", kStartEnded, "usage: kelmor "},
        {"-u QT_QPA_PLATFORM", "--no-splash . --help", kStartEnded, "--accept-startup-dialog"},
        {"QT_QPA_PLATFORM=offscreen", "--bogus", kStartUsage, "unknown option --bogus"},
        {"-u QT_QPA_PLATFORM", "", kStartFailed,
         noDisplay + "（DISPLAY、WAYLAND_DISPLAY、QT_QPA_PLATFORM のどれも設定されていません）\n"},
        {"-u QT_QPA_PLATFORM", "--no-splash .", kStartFailed, noDisplay},
        {"QT_QPA_PLATFORM=xcb", ".", kStartFailed,
         noDisplay + "（QT_QPA_PLATFORM=xcb ですが、その表示先（DISPLAY または WAYLAND_DISPLAY）が設定されていません）\n"},
        {"QT_QPA_PLATFORM=wayland", ".", kStartFailed, noDisplay},
        {"-u QT_QPA_PLATFORM DISPLAY=" + unserved, "--no-splash .", kStartFailed, unreached},
        {"QT_QPA_PLATFORM=xcb DISPLAY=" + unserved, ".", kStartFailed, unreached},
        {"'QT_QPA_PLATFORM=wayland;xcb' WAYLAND_DISPLAY=kelmor-no-such-display DISPLAY=" + unserved, ".", kStartFailed,
         unreached},
        // Only a Wayland display set, its compositor gone: that display is named, not an empty one.
        {"-u QT_QPA_PLATFORM WAYLAND_DISPLAY=kelmor-no-such-display", "--no-splash .", kStartFailed, waylandUnreached},
        {"-u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=kelmor-no-such-display", "--no-splash .",
         kStartFailed, waylandUnreached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment + " " + c.arguments);
        TempDir dir;
        const ProgramRun run = RunProgram("cd \"" + dir.path().string() + "\" && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                          c.environment + " \"" KELMOR_PATH "\" " + c.arguments + " 2>&1");
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        if (c.status == kStartFailed) {
            EXPECT_EQ(run.output.rfind(noDisplay, 0), 0u) << "more was said: " << run.output;
            EXPECT_EQ(run.output.find("Reinstalling"), std::string::npos) << run.output;
        }
        EXPECT_TRUE(fs::is_empty(dir.path())) << "something was written";
    }
}

// A start without the splash on a copy of the demo school at folder (below dir).
StartupOptions OptionsOnDemoCopy(const TempDir& dir, const fs::path& folder) {
    fs::copy(DemoFolder(), folder, fs::copy_options::recursive);
    StartupOptions options;
    options.folder = folder;
    options.splash = false;
    options.lockFile = dir / "instance.lock";
    return options;
}

TEST(Startup, CancelledDataDialogEndsAfterTheFolderBasicsWereRead) {
    ScriptedMessages messages;
    messages.Answer(IDYES);  // 終了してよろしいですか。
    TempDir dir;
    const fs::path folder = dir / "demo";
    const StartupOptions options = OptionsOnDemoCopy(dir, folder);
    const fs::path kept = fs::current_path();
    ScriptedDialogs dialogs;
    dialogs.Press(CDataSettingDlg::kDialogId, CDataSettingDlg::kExitButton);
    {
        CTimetableApp app(options);
        EXPECT_EQ(app.InitInstance(), 0);
        EXPECT_EQ(app.ExitStatus(), kStartEnded) << "the user ended it: no failure";
        EXPECT_EQ(app.MainFrame(), nullptr);
    }
    fs::current_path(kept);
    EXPECT_TRUE(messages.Saw("終了してよろしいですか。"));
    EXPECT_EQ(g_settings.g_schoolYear, 2026) << "the basic settings of the folder shown are read all the same";
    EXPECT_EQ(g_app.g_dataLoaded, 0);
    EXPECT_FALSE(fs::exists(folder / "KLMTEAB0.BAK"));
}

TEST(Startup, TheDataSettingDialogShowsItsFolderInThePathLabel) {
    ScriptedMessages messages;
    messages.Answer(IDYES);  // 終了してよろしいですか。
    TempDir dir;
    const fs::path folder = dir / "2026年度";
    const StartupOptions options = OptionsOnDemoCopy(dir, folder);
    const fs::path kept = fs::current_path();
    ScriptedDialogs dialogs;
    bool seen = false;
    dialogs.Answer(CDataSettingDlg::kDialogId, [&](QDialog& d) {
        auto* label = qobject_cast<CPathLabel*>(GetDlgItem(&d, CDataSettingDlg::kFolderLabel));
        ASSERT_NE(label, nullptr) << "the folder label is a path label";
        seen = true;
        EXPECT_EQ(label->LabelText(), Sjis(folder.string()));
        EXPECT_TRUE(label->isVisible());
        // Drawn as a path label draws, on the button face.
        const QImage& picture = label->BackingImage();
        const COLORREF face = g_drawing.g_btnFaceColor;
        EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1) & 0xFFFFFF,
                  qRgb(face & 0xFF, (face >> 8) & 0xFF, (face >> 16) & 0xFF) & 0xFFFFFF);
        ClickDlgButton(&d, CDataSettingDlg::kExitButton);
    });
    {
        CTimetableApp app(options);
        EXPECT_EQ(app.InitInstance(), 0);
    }
    fs::current_path(kept);
    EXPECT_TRUE(seen);
}

TEST(Startup, UnreadableFileIsNamedKeptOutOfThePurgeAndNotWrittenBack) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    const std::string damaged = "* KELMOR/2-DATA-FILE-TYPE=Z\r\nT000000001,\r\n";
    StartedApp started([&](const fs::path& folder) { WriteBytes(folder / "KLMTEAB0.DAT", damaged); });
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(messages.boxes().size(), 1u) << "no question about the teachers' codes";
    EXPECT_NE(messages.boxes()[0].text.find("KLMTEAB0.DAT"), std::string::npos) << messages.boxes()[0].text;
    EXPECT_EQ(g_store.g_teacherCount, 0);
    std::array<char, 24> name;
    EXPECT_GT(LookupCodeName("T000000001", name), 0) << "the teachers' codes stay in the dictionary";

    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
    EXPECT_EQ(ReadBytes(started.folder() / "KLMTEAB0.DAT"), damaged);
    EXPECT_FALSE(fs::exists(started.folder() / "KLMTEAB0.BAK"));
}

// Files read only partly (cut, damaged, naming unknown codes) are named in the one box of the
// start, with the files that lost records through them; the codes of their kinds are not offered
// for deletion; and the program's close writes nothing over them.
TEST(Startup, PartlyReadFilesAreNamedInOneBoxAndNeverWrittenBack) {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    StartedApp started([](const fs::path& folder) {
        fs::resize_file(folder / "KLMTEAB0.DAT", 1000);  // 17 teachers lost
        std::string events = ReadBytes(folder / "KLMEVTB0.DAT");
        WriteBytes(folder / "KLMEVTB0.DAT", events.substr(events.find('\n') + 1));  // no header
    });
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(messages.boxes().size(), 1u) << "one box, and no question about the teachers' codes";
    const std::string& text = messages.boxes()[0].text;
    for (const char* file : {"KLMTEAB0.DAT", "KLMATRB0.DAT", "KLMEVTB0.DAT"})
        EXPECT_NE(text.find(file), std::string::npos) << file << "\n" << text;
    EXPECT_EQ(text.find("KLMCLAB0.DAT"), std::string::npos) << text;
    std::map<std::string, std::string> before;
    for (const char* file : {"KLMTEAB0", "KLMATRB0", "KLMEVTB0", "KLMCODB0"})
        before[file] = ReadBytes(started.folder() / (std::string(file) + ".DAT"));

    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
    for (const auto& [file, bytes] : before) {
        EXPECT_EQ(ReadBytes(started.folder() / (file + ".DAT")), bytes) << file;
        EXPECT_FALSE(fs::exists(started.folder() / (file + ".BAK"))) << file;
    }
}

}  // namespace

// A period split (期間分割) killed on its way: the start removes a split that was not yet whole, or
// puts a whole one in place (its period folder, then its period list), says which, and reads the
// data set with no folder that the period list does not name. A timetable save killed after its
// commit is finished without a word.
TEST(Startup, APeriodSplitCutShortIsFinishedOrUndoneBeforeTheFolderIsRead) {
    const std::string header = "* KELMOR/2-DATA-FILE-TYPE=G\r\n";
    const struct {
        const char* work;  // the split's work folder as the kill left it
        const char* message;
        std::size_t periods;
    } cases[] = {
        {"period_split.tmp", "前回の「期間分割」が完了していなかったため、\n期間分割前のデータに戻しました。\n"
                             "期間は「期間」の「新規」で登録できます。", 1},
        {"period_split.new", "前回の「期間分割」は終了処理の途中で中断されていたため、\nその処理を完了しました。", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        ScriptedMessages messages;
        messages.Answer(IDOK);
        StartedApp started([&](const fs::path& folder) {
            AddDemoPeriod(folder);
            fs::create_directory(folder / c.work);
            fs::rename(folder / kDemoPeriodFolder, folder / c.work / kDemoPeriodFolder);
            fs::rename(folder / kPeriodListFileName, folder / c.work / kPeriodListFileName);
            // The working timetable's save got past its commit: the new file waits beside the old.
            WriteBytes(folder / "TEMP9999.KLM", header + "\r\n");
            WriteBytes(folder / "TEMP9999.KLM.new.$$$", header);
        });
        ASSERT_EQ(started.started(), 1);
        EXPECT_TRUE(messages.Saw(c.message));
        const fs::path folder = started.folder();
        for (const char* gone : {"period_split.tmp", "period_split.new", "period_split.del"})
            EXPECT_FALSE(fs::exists(folder / gone)) << gone;
        EXPECT_EQ(fs::exists(folder / kDemoPeriodFolder), c.periods == 2);
        EXPECT_EQ(g_periods.g_periodList.size(), c.periods);
        EXPECT_EQ(ReadBytes(folder / "TEMP9999.KLM"), header);
        EXPECT_EQ(ReadBytes(folder / "TEMP9999.BAK"), header + "\r\n");
        EXPECT_FALSE(fs::exists(folder / "TEMP9999.KLM.new.$$$"));
        messages.Answer(IDYES);  // 終了してよろしいですか。
        EXPECT_TRUE(started.frame().close());
    }
}

// A period's 変更 or 削除 killed on its way (the edit runs in a process that is killed at that point):
// the start finishes an edit that was whole on disk, undoes one that was not, without a word, and
// reads the periods with the list naming the folders that stand, each with its files.
TEST(Startup, APeriodEditKilledOnItsWayIsFinishedOrUndoneBeforeTheFolderIsRead) {
    const fs::path period = kDemoPeriodFolder;
    const struct {
        const char* name;
        std::function<bool()> edit;
        // When the kill comes, given the data folder.
        std::function<bool(const fs::path&)> due;
        const char* standing;  // the period's folder after the start; "" none
    } cases[] = {
        {"change killed once the folder had its new name",
         [] {
             int position = 0;
             return ChangePeriod(1, "0402", "0930", PeriodWeekShape{TT_MODE_WEEKLY, 0, 5}, position) ==
                    PeriodEditResult::kDone;
         },
         [&](const fs::path& folder) { return !fs::exists(folder / period); }, "04020930"},
        {"change killed while the folder's files were rewritten",
         [] {
             int position = 0;
             return ChangePeriod(1, "0402", "0930", PeriodWeekShape{TT_MODE_CYCLE, 0, 5}, position) ==
                    PeriodEditResult::kDone;
         },
         // Once a file of the folder, under either name, was rewritten (a backup beside it).
         [&](const fs::path& folder) {
             for (const char* name : {"04010930", "04020930"}) {
                 std::error_code error;
                 for (const auto& entry : fs::directory_iterator(folder / name, error))
                     if (entry.path().extension() == ".BAK") return true;
             }
             return false;
         },
         "04010930"},
        {"delete killed once the folder was gone",
         [] {
             ScriptedMessages answers;
             answers.Answer(IDYES);  // この期間を削除してよろしいですか。
             return DeletePeriod(1) == PeriodEditResult::kDone;
         },
         [&](const fs::path& folder) { return !fs::exists(folder / period); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        FolderState periodFiles;
        StartedApp started([&](const fs::path& folder) {
            AddDemoPeriod(folder);
            periodFiles = ReadFolderState(folder / period);
            g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
            g_periods.g_curPeriod = 0;
            ASSERT_TRUE(KillWhen(c.edit, [&] { return c.due(folder); }));
        });
        ASSERT_EQ(started.started(), 1);
        EXPECT_TRUE(messages.boxes().empty()) << "the start says nothing";
        const fs::path folder = started.folder();
        for (const char* gone : {"period_edit.tmp", "period_edit.new", "period_edit.del", "04010930", "04020930"})
            EXPECT_EQ(fs::exists(folder / gone), std::string(gone) == c.standing) << gone;
        const auto& list = g_periods.g_periodList;
        ASSERT_EQ(list.size(), std::string(c.standing).empty() ? 1u : 2u);
        if (list.size() == 2) {
            EXPECT_EQ(std::string(list[1].start, 4) + std::string(list[1].end, 4), c.standing);
            // The folder's files as they were, or as the whole edit left them (the data files with
            // their backups, the classes as they were).
            const FolderState after = ReadFolderState(folder / c.standing);
            if (std::string(c.standing) == kDemoPeriodFolder) EXPECT_TRUE(after == periodFiles);
            else EXPECT_EQ(after.at("KLMCLAB0.DAT"), periodFiles.at("KLMCLAB0.DAT"));
        }
        messages.Answer(IDYES);  // 終了してよろしいですか。
        EXPECT_TRUE(started.frame().close());
    }
}

// 期間 新規 (October, in a data folder that holds the user's notes.txt and scans/) killed at each step
// of the folder's lock (KillWhenAtLockSteps: the lock file made, written, linked and cleaned up, the
// lock let go; its disk steps are PeriodEditKilled's), then the next start in a process of its own:
// the installation is byte for byte as the start leaves it without the add, or as the uncut add and
// the same start leave it (no leftover of the lock), the start says nothing, and kelmor-cli check
// reads the folder (each of the two, byte for byte, checked once).
TEST(Startup, APeriodAddKilledAtEachStepOfTheLockIsWholeOrAsBeforeAfterTheNextStartWithNothingOfItLeft) {
    TempDir dir;
    const fs::path folder = dir / "本番校", lock = dir / "instance.lock";
    fs::copy(DemoFolder(), folder, fs::copy_options::recursive);
    WriteBytes(folder / "notes.txt", "the user's notes\r\n");
    fs::create_directory(folder / "scans");
    WriteBytes(folder / "scans" / "page1.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10));
    // The first start's own writes made once.
    for (const std::string& text : StartInItsOwnProcess(folder, lock)) ADD_FAILURE() << text;
    const FolderState installation = ReadFolderState(folder);
    // 期間 新規 in the window started on the folder, then the close of the period list.
    bool adding = false;
    const auto addPeriod = [&] {
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        ScriptedDialogs dialogs;
        dialogs.AllowUnexpected();
        CTimetableApp app(TestStartOptions(folder, lock));
        if (app.InitInstance() != 1) return false;
        adding = true;
        int position = 0;
        return AddPeriod("1001", "1031", PeriodWeekShape{}, position) == PeriodEditResult::kDone &&
               WritePeriodListFile(g_settings.g_dataFolder / kPeriodListFileName);
    };
    ASSERT_EQ(RunAsAnotherProgram(addPeriod), 0);
    for (const std::string& text : StartInItsOwnProcess(folder, lock)) ADD_FAILURE() << text;
    const auto check = [&] {
        return RunProgram("\"" KELMOR_CLI_PATH "\" check \"" + folder.string() + "\" >/dev/null 2>&1").status;
    };
    EXPECT_EQ(check(), 0);
    const FolderState done = ReadFolderState(folder);
    ASSERT_TRUE(done.contains("10011031/KLMBAS00.DAT"));
    PutFolderState(folder, installation);
    for (const std::string& text : StartInItsOwnProcess(folder, lock)) ADD_FAILURE() << text;
    EXPECT_EQ(check(), 0);
    const FolderState asBefore = ReadFolderState(folder);

    int steps = 0, leftAsBefore = 0, leftAsDone = 0;
    for (int k = 0;; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        PutFolderState(folder, installation);
        int taken = 0;
        adding = false;
        if (!KillWhenAtLockSteps(addPeriod, [&] { return adding && taken++ == k; })) break;
        ++steps;
        for (const std::string& text : StartInItsOwnProcess(folder, lock)) ADD_FAILURE() << text;
        const FolderState after = ReadFolderState(folder);
        if (after == asBefore) ++leftAsBefore;
        else if (after == done) ++leftAsDone;
        else
            ADD_FAILURE() << "neither as before:\n" << EntryDifferences(asBefore, after) << "nor as the whole add:\n"
                          << EntryDifferences(done, after);
    }
    std::printf("期間 新規 killed at %d steps of the lock: %d left as before, %d as done\n", steps, leftAsBefore,
                leftAsDone);
    EXPECT_GT(leftAsBefore, 0);
    EXPECT_GT(leftAsDone, 0);
}

namespace {
// The texts of the boxes a period edit whole on disk keeps for the start to say (period_edit.new).
std::vector<std::string> EditWordsAwaitingTheStart(const fs::path& work) {
    std::vector<std::string> texts;
    if (!fs::exists(work / "words")) return texts;
    const std::string bytes = ReadBytes(work / "words");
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

// A change of a period's week shape killed once whole on disk (the period's timetable rewritten in the
// new four-day week without what it cannot hold, the work folder period_edit.new holding the boxes
// that say so): the start finishes the edit and says those boxes, which the killed program never
// said, and reads the period in its new shape with its timetable kept in its backup.
TEST(Startup, AShapeChangeKilledOnceWholeIsFinishedAndTheStartSaysWhatItsTimetablesNoLongerHold) {
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    std::vector<std::string> words;
    StartedApp started([&](const fs::path& folder) {
        AddDemoPeriod(folder);
        const ProgramRun create = RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' create '" + folder.string() +
                                             "' --seed 3 --optimise none --save YEAR 2>&1");
        ASSERT_EQ(create.status, 0) << create.output;
        fs::copy_file(folder / "YEAR.KLM", folder / kDemoPeriodFolder / "YEAR.KLM");
        ResetAllState();
        ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, [](const DataFileReport&) {}), 0);
        ASSERT_EQ(LoadPeriodAndPlanData(), 1);
        g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
        g_periods.g_curPeriod = 0;
        ASSERT_TRUE(KillWhen(
            [] {
                int position = 0;
                return ChangePeriod(1, "0401", "0930", PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}, position) ==
                       PeriodEditResult::kDone;
            },
            [&] { return fs::exists(folder / "period_edit.new"); }));
        words = EditWordsAwaitingTheStart(folder / "period_edit.new");
        ResetAllState();
    });
    ASSERT_EQ(started.started(), 1);
    ASSERT_FALSE(words.empty()) << "the change said nothing of the timetable";
    bool namesYear = false;
    for (const std::string& word : words) {
        EXPECT_TRUE(messages.Saw(word)) << word;
        namesYear |= word.find("YEAR") != std::string::npos;
    }
    EXPECT_TRUE(namesYear) << "a box names the timetable";
    const fs::path folder = started.folder();
    EXPECT_FALSE(fs::exists(folder / "period_edit.new"));
    EXPECT_TRUE(fs::exists(folder / kDemoPeriodFolder / "YEAR.KPT"));
    EXPECT_TRUE(fs::exists(folder / kDemoPeriodFolder / "YEAR.BAK"));
    ASSERT_EQ(g_periods.g_periodList.size(), 2u);
    EXPECT_EQ(g_periods.g_periodList[1].daysPerWeek, 4);
    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
}

// The same change killed after its boxes were answered, once the first of them was answered and
// once all of them were, its work folder being let go: the next start says only the boxes the killed
// program's user had not answered, and none again. It said all of them again.
TEST(Startup, AShapeChangeKilledAfterItsBoxesWereAnsweredDoesNotSayThemAgain) {
    for (const bool allAnswered : {false, true}) {
        SCOPED_TRACE(allAnswered ? "every box answered" : "the first box answered");
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        TempDir outside;
        const fs::path answeredFile = outside / "answered";
        const fs::path workLeftFile = outside / "work-left";
        StartedApp started([&](const fs::path& folder) {
            AddDemoPeriod(folder);
            const ProgramRun create = RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' create '" + folder.string() +
                                                 "' --seed 3 --optimise none --save YEAR 2>&1");
            ASSERT_EQ(create.status, 0) << create.output;
            // Two timetables of the period, a box each.
            fs::copy_file(folder / "YEAR.KLM", folder / kDemoPeriodFolder / "YEAR.KLM");
            fs::copy_file(folder / "YEAR.KLM", folder / kDemoPeriodFolder / "本番.KLM");
            ResetAllState();
            ASSERT_EQ(LoadDataFolder(folder, EDITION_JUNIOR_HIGH, [](const DataFileReport&) {}), 0);
            ASSERT_EQ(LoadPeriodAndPlanData(), 1);
            g_settings.g_dataFolder = g_settings.g_fileFolder = folder;
            g_periods.g_curPeriod = 0;
            const fs::path work = folder / "period_edit.new";
            const std::size_t boxesBefore = messages.boxes().size();
            // The killed program: its user answers the first box and is killed while the second waits,
            // or answers every box and is killed before it does anything more. What it had answered,
            // and whether a record of the edit stood while a box waited, is written for the test.
            const auto answered = [&](std::size_t count) {
                std::string texts;
                for (std::size_t b = 0; b < count; ++b) texts += messages.boxes()[boxesBefore + b].text + '\x1e';
                WriteBytes(answeredFile, texts);
            };
            messages.whileShown = [&](const ScriptedMessages::Box&) {
                if (fs::exists(work)) WriteBytes(workLeftFile, "");
                const std::size_t shown = messages.boxes().size() - boxesBefore;
                if (!allAnswered && shown == 2) {
                    answered(1);
                    std::raise(SIGKILL);
                }
            };
            const int status = RunAsAnotherProgram([&] {
                int position = 0;
                const bool done = ChangePeriod(1, "0401", "0930", PeriodWeekShape{TT_MODE_WEEKLY, 0, 4}, position) ==
                                  PeriodEditResult::kDone;
                if (done && allAnswered) {
                    answered(messages.boxes().size() - boxesBefore);
                    std::raise(SIGKILL);
                }
                return done;
            });
            messages.whileShown = nullptr;
            EXPECT_EQ(status, -1) << "the program was not killed where the test meant";
            EXPECT_FALSE(fs::exists(workLeftFile)) << "a record of the edit stood while its boxes waited";
            EXPECT_FALSE(fs::exists(work));
            ResetAllState();
        });
        ASSERT_EQ(started.started(), 1);
        std::vector<std::string> answered;
        const std::string texts = ReadBytes(answeredFile);
        for (std::size_t at = 0, end; (end = texts.find('\x1e', at)) != std::string::npos; at = end + 1)
            answered.push_back(texts.substr(at, end - at));
        ASSERT_FALSE(answered.empty());
        EXPECT_EQ(answered.size() == 1, !allAnswered);
        for (const std::string& word : answered) EXPECT_FALSE(messages.Saw(word)) << "said again: " << word;
        EXPECT_FALSE(fs::exists(started.folder() / "period_edit.new"));
        messages.Answer(IDYES);  // 終了してよろしいですか。
        EXPECT_TRUE(started.frame().close());
    }
}

// A period_edit.tmp that is a link to a folder elsewhere, holding a plan that names a kept copy of
// KLMTEAB0.DAT, is no edit of this program: the start names the link in words and follows nothing
// through it. Every entry of the data folder and of the folder elsewhere is as it was, byte for byte.
TEST(Startup, ALinkedPeriodEditWorkFolderIsNamedAndNothingInsideOrOutsideChanges) {
    TempDir outside;
    const fs::path elsewhere = outside / "elsewhere";
    fs::create_directories(elsewhere / "kept");
    WriteBytes(elsewhere / "plan", "folder,.\r\nkept,0,KLMTEAB0.DAT\r\n");
    WriteBytes(elsewhere / "kept" / "0", "* the teachers of another school\r\n");
    std::map<std::string, std::string> inside;
    const auto beyond = FolderEntriesWithLinks(outside.path());
    ScriptedMessages messages;
    messages.AllowUnexpected(IDOK);
    StartedApp started([&](const fs::path& folder) {
        fs::create_directory_symlink(elsewhere, folder / "period_edit.tmp");
        inside = FolderEntriesWithLinks(folder);
    });
    ASSERT_EQ(started.started(), 1);
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_NE(messages.boxes()[0].text.find("シンボリックリンクのため"), std::string::npos) << messages.boxes()[0].text;
    EXPECT_NE(messages.boxes()[0].text.find("\nperiod_edit.tmp\n"), std::string::npos) << messages.boxes()[0].text;
    // The period list and the print templates that every start makes where there are none are the
    // start's own files, not the edit's.
    auto after = FolderEntriesWithLinks(started.folder());
    std::erase_if(after, [&](const auto& entry) {
        return !inside.count(entry.first) && (entry.first == "klmkik00.dat" || entry.first.rfind("KLMPRN", 0) == 0);
    });
    EXPECT_EQ(EntryDifferences(inside, after), "") << "the data folder changed";
    EXPECT_EQ(EntryDifferences(beyond, FolderEntriesWithLinks(outside.path())), "") << "the folder elsewhere changed";
    messages.Answer(IDYES);  // 終了してよろしいですか。
    EXPECT_TRUE(started.frame().close());
}

// A folder that an import (読込) killed on its way left: the start finishes or undoes the import
// before the folder is read, says which, and the school opens whole.
TEST(Startup, AnImportCutShortIsFinishedOrUndoneBeforeTheFolderIsRead) {
    // The period list and the print templates that the start makes where there are none are no
    // files of the import's.
    auto regularFiles = [](const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != "klmkik00.dat" && name.rfind("KLMPRN", 0) != 0)
                files[name] = ReadBytes(entry.path());
        }
        return files;
    };
    auto copyFiles = [](const fs::path& from, const fs::path& to) {
        fs::create_directories(to);
        for (const auto& entry : fs::directory_iterator(from))
            if (entry.is_regular_file()) fs::copy_file(entry.path(), to / entry.path().filename());
    };
    const auto demo = regularFiles(DemoFolder());
    const struct {
        const char* name;
        bool checkedWhole;  // cut between the two renames at the end of the import
        const char* message;
    } cases[] = {
        {"cut while the data files were rewritten", false, "前回の「読込」が完了していなかったため、読込前のデータに戻しました。"},
        {"cut as its backup took the last one's place", true,
         "前回の「読込」は終了処理の途中で中断されていたため、その処理を完了しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        messages.Answer(IDOK);
        std::map<std::string, std::string> dataBefore;
        StartedApp started([&](const fs::path& folder) {
            copyFiles(folder, folder / "import_backup.new");
            copyFiles(folder, folder / "import_backup.old");
            WriteBytes(folder / "import_backup.old" / "KLMROMB0.DAT", "the rooms before the import before");
            if (c.checkedWhole) {
                // The data folder as the import made it: the lessons and the pieces gone.
                fs::remove(folder / "KLMLESB0.DAT");
                fs::remove(folder / "KLMPIEB0.DAT");
            } else {
                fs::rename(folder / "import_backup.old", folder / "import_backup");
                fs::remove(folder / "KLMTEAB0.DAT");
                fs::remove(folder / "KLMLESB0.DAT");
                WriteBytes(folder / "KLMCODB0.DAT", "* KELMOR/2-DATA-FILE-TYPE=G\r\n");
                WriteBytes(folder / "KLMMEEB0.DAT.$$$", "a copy cut short");
            }
            dataBefore = regularFiles(folder);
        });
        ASSERT_EQ(started.started(), 1);
        EXPECT_TRUE(messages.Saw(c.message));
        const fs::path folder = started.folder();
        EXPECT_FALSE(fs::exists(folder / "import_backup.new"));
        EXPECT_FALSE(fs::exists(folder / "import_backup.old"));
        if (c.checkedWhole) {
            EXPECT_EQ(regularFiles(folder), dataBefore) << "the data folder as the import made it";
            EXPECT_EQ(regularFiles(folder / "import_backup"), demo) << "the import's backup in its place";
            EXPECT_EQ(g_store.g_pieceCount, 0);
        } else {
            EXPECT_EQ(regularFiles(folder), demo) << "the data folder as before the import";
            EXPECT_EQ(ReadBytes(folder / "import_backup" / "KLMROMB0.DAT"), "the rooms before the import before");
            EXPECT_EQ(g_store.g_teacherCount, 25);
            EXPECT_GT(g_store.g_pieceCount, 0);
        }
        messages.Answer(IDYES);  // 終了してよろしいですか。
        EXPECT_TRUE(started.frame().close());
    }
}
