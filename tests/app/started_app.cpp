/*
 * Runs the real application on a throwaway copy of a demo folder and gives tests the means to
 * drive it. A StartedApp copies the demo, lets the test prepare the copy, then launches the
 * program, either unattended or with a function that answers the data-setting dialog. A restart
 * keeps the folder but replaces the application object, so what the first run saved is what the
 * second one reads. The free helpers prepare timetables, pick rows, find menu items and buttons,
 * and count placed lessons through the program's global tables, which describe whichever
 * application ran last.
 */
#include "tests/app/started_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include "app/startup_dialog.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "platform/dialog_items.h"
#include "shell/screen_table.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

fs::path DemoFolder() { return fs::path(KELMOR_DEMO_DIR) / "demo-jhs"; }
fs::path SeniorDemoFolder() { return fs::path(KELMOR_DEMO_DIR) / "demo-shs"; }

// Appends to the global period list, so entries already there stay in front. The ASSERTs here and
// in the other helpers leave only the helper; a caller goes on unless it checks for the failure.
void AddDemoPeriod(const fs::path& folder) {
    auto& list = g_periods.g_periodList;
    list.push_back(MakePeriodNode(0, "0401", "0331", TT_MODE_WEEKLY, 0, 5));
    list.push_back(MakePeriodNode(1, "0401", "0930", TT_MODE_WEEKLY, 0, 5));
    ASSERT_TRUE(WritePeriodListFile(folder / kPeriodListFileName));
    fs::create_directory(folder / kDemoPeriodFolder);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".DAT")
            fs::copy_file(entry.path(), folder / kDemoPeriodFolder / entry.path().filename());
}

// Lets the command line program place and save the lessons, with a fixed seed so that runs are
// alike. The name goes to the shell unquoted and must be a single plain word.
void SaveTimetableNamedByTheList(const fs::path& folder, const std::string& name) {
    ASSERT_EQ(RunProgram("'" + std::string(KELMOR_CLI_PATH) + "' create '" + folder.string() +
                         "' --seed 3 --optimise none --save " + name + " 2>/dev/null")
                  .status,
              0);
    ASSERT_TRUE(fs::exists(folder / (name + ".KLM")));
    // Replaces the whole list with one period. The name is Shift-JIS inside the file, while the
    // .KLM file's own name is used as given.
    WriteBytes(folder / "klmkik00.dat", "01,0401,0331," + Sjis(name) + "\r\n");
}

void SaveHonban(const fs::path& folder) { SaveTimetableNamedByTheList(folder, "本番"); }

fs::path ProgramBuildFolder() { return fs::path(KELMOR_PROGRAM_DIR); }

// The name must include the extension, as the list shows it: "案.KLM", not "案".
void PickTimetableAtStart(QDialog& dialog, const std::string& timetable) {
    auto* list = qobject_cast<QTableWidget*>(GetDlgItem(&dialog, CDataSettingDlg::kTimetableList));
    ASSERT_NE(list, nullptr);
    int row = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0) && list->item(r, 0)->text().toStdString() == timetable) row = r;
    ASSERT_GE(row, 0) << timetable << " is not in the list of the data-setting dialog";
    list->selectRow(row);
    ClickDlgButton(&dialog, CDataSettingDlg::kExecuteButton);
}

// Scans class, day and period from 1 and stops at the first filled cell, so the same timetable
// loses the same lesson each time.
void TakeOneLessonOut() {
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int d = 1; d <= g_settings.g_cycleDays; ++d)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p)
                if (const int piece = GetClassCellPiece(c, d, p); piece > 0) {
                    ASSERT_EQ(RemovePiece(nullptr, piece, d, p, 0), 0);
                    return;
                }
    FAIL() << "no lesson placed";
}

void PickNoTimetableAtStart(QDialog& dialog) {
    auto* list = qobject_cast<QTableWidget*>(GetDlgItem(&dialog, CDataSettingDlg::kTimetableList));
    ASSERT_NE(list, nullptr);
    // A point near the bottom of the view, below the last row; the check after it fails if the
    // rows reach that far.
    const QPoint beside(8, list->viewport()->height() - 4);
    ASSERT_FALSE(list->indexAt(beside).isValid()) << "the list's rows fill its view";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beside);
    ClickDlgButton(&dialog, CDataSettingDlg::kExecuteButton);
}

StartedApp::StartedApp(const std::function<void(const fs::path&)>& prepare, const fs::path& demo,
                       const std::string& pickedTimetable, const fs::path& shippedFolder)
    : shipped_(shippedFolder) {
    // No name gives an empty function, which Launch takes as a start without a scripted answer.
    Start(pickedTimetable.empty() ? std::function<void(QDialog&)>()
                                  : [pickedTimetable](QDialog& dialog) { PickTimetableAtStart(dialog, pickedTimetable); },
          prepare, demo);
}

StartedApp::StartedApp(const std::function<void(QDialog&)>& answer, const std::function<void(const fs::path&)>& prepare,
                       const fs::path& demo) {
    Start(answer, prepare, demo);
}

// The working folder is noted before the launch so that it can be put back later, and prepare runs
// before it so that the program starts on the prepared files.
void StartedApp::Start(const std::function<void(QDialog&)>& answer, const std::function<void(const fs::path&)>& prepare,
                       const fs::path& demo) {
    kept_ = fs::current_path();
    folder_ = dir_ / "demo";
    fs::copy(demo, folder_, fs::copy_options::recursive);
    if (prepare) prepare(folder_);
    Launch(answer);
}

void StartedApp::Restart(const std::function<void(QDialog&)>& answer) {
    // The old application must be gone before the new one is made: both are given the same folder
    // and lock file.
    app_.reset();
    started_ = 0;
    std::error_code ec;
    fs::current_path(kept_, ec);
    Launch(answer);
}

void StartedApp::Launch(const std::function<void(QDialog&)>& answer) {
    StartupOptions options = Options();
    if (!answer) {
        app_ = std::make_unique<CTimetableApp>(options);
        started_ = app_->InitInstance();
        return;
    }
    // With an answer given, the dialog has to open for real, so its automatic acceptance is turned
    // off. The script lives only until InitInstance returns.
    options.acceptStartupDialog = false;
    ScriptedDialogs dialogs;
    dialogs.Answer(CDataSettingDlg::kDialogId, answer);
    app_ = std::make_unique<CTimetableApp>(options);
    started_ = app_->InitInstance();
}

// The application ends first, then the working folder is put back, and only after this body are
// the members destroyed. The error_code form keeps a failure from throwing out of the destructor.
StartedApp::~StartedApp() {
    app_.reset();
    std::error_code ec;
    fs::current_path(kept_, ec);
}

// The other process cannot share its memory, so it hands over the message box texts in a file
// beside the lock file. A failed start gives an empty list.
std::vector<std::string> StartInItsOwnProcess(const fs::path& folder, const fs::path& lockFile) {
    const fs::path said = lockFile.parent_path() / "said.txt";
    const int status = RunAsAnotherProgram([&] {
        ScriptedMessages messages;
        messages.AllowUnexpected(IDOK);
        ScriptedDialogs dialogs;
        dialogs.AllowUnexpected();
        const StartupOptions options = TestStartOptions(folder, lockFile);
        // The application is destroyed at the end of this block, so boxes shown while it closes
        // are collected too.
        int started = 0;
        {
            CTimetableApp app(options);
            started = app.InitInstance();
            Pump();
        }
        std::string texts;
        // Each text ends with a zero byte: "a" and "b" become four bytes, read back below as 0 to
        // 1 and 2 to 3. An empty text survives as well.
        for (const auto& box : messages.boxes()) texts += box.text + '\0';
        WriteBytes(said, texts);
        return started == 1;
    });
    EXPECT_EQ(status, 0) << "the start failed";
    std::vector<std::string> texts;
    if (status != 0) return texts;
    const std::string bytes = ReadBytes(said);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\0', at);
        texts.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    fs::remove(said);
    return texts;
}

StartupOptions TestStartOptions(const fs::path& folder, const fs::path& lockFile, bool acceptStartupDialog) {
    StartupOptions options;
    options.folder = folder;
    options.splash = false;
    options.acceptStartupDialog = acceptStartupDialog;
    options.lockFile = lockFile;
    return options;
}

StartupOptions StartedApp::Options() const {
    // The lock file lies next to the demo folder, not in it, so comparisons of the folder's
    // contents do not see it.
    StartupOptions options = TestStartOptions(folder_, dir_ / "instance.lock");
    options.shippedFolder = shipped_;
    return options;
}

// The screen must be in the screen table, as the result of the lookup is used unchecked. Returns
// nullptr when no frame came up.
QWidget* StartedApp::OpenScreen(int screen) {
    frame().DispatchCommand(FindScreen(screen)->command);
    Pump();
    CChildFrame* child = app_->FrameOf(screen);
    return child ? child->View() : nullptr;
}

void StartedApp::CloseScreen(int screen) {
    if (CChildFrame* child = app_->FrameOf(screen)) child->DestroyFrame();
    Pump();
}

namespace {
std::vector<int> EveryScreenWhenNone(std::vector<int> screens) {
    if (screens.empty())
        for (const ScreenInfo& s : ScreenTable()) screens.push_back(s.code);
    return screens;
}
}  // namespace

StandInScreens::StandInScreens(std::vector<int> screens)
    : views_(EveryScreenWhenNone(std::move(screens)),
             [](IScreenFrame& frame) -> QWidget* { return new StandInView(frame.Screen()); }) {}

std::vector<CChildFrame*> OpenFrames(CMainFrame& frame) { return frame.ChildFrames(); }

// The second pass takes up what handlers in the first one left to be done.
void Pump() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Looks one level deep, not into submenus. menuAction is set only when the item is found. An
// action without data reads as 0, so 0 is no usable command here.
QAction* MenuItem(QMenuBar* bar, int command, QAction** menuAction) {
    for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu())
            for (QAction* item : menu->actions())
                if (item->data().toInt() == command) {
                    *menuAction = top;
                    return item;
                }
    return nullptr;
}

QWidget* ToolButton(CMainFrame& frame, int command) {
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
        // A command may sit on several bars; only a button the user could see counts.
        if (!bar->isVisible()) continue;
        for (QAction* action : bar->actions())
            if (action->data().toInt() == command && action->isVisible())
                if (QWidget* button = bar->widgetForAction(action)) return button;
    }
    return nullptr;
}

// Counts filled cells, not pieces: a piece number standing in two cells adds 2.
int PlacedClassCells() {
    int placed = 0;
    for (int c = 1; c <= g_store.g_classCount; ++c)
        for (int day = 1; day <= g_settings.g_cycleDays; ++day)
            for (int p = 1; p <= g_settings.g_periodsPerDay; ++p) placed += GetClassCellPiece(c, day, p) > 0;
    return placed;
}
