#pragma once
// The program started on a copy of the junior-high demo data in a fresh folder, with the
// data-setting dialog answered with 実行 and no splash; and stand-in views for the screens, so
// that the screen manager can be tested before the screens are built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QWidget>

class QAction;
class QMenuBar;

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/timetable_app.h"
#include "tests/support/test_support.h"

fs::path DemoFolder();
// The folder where the build put the programs, with the files shipped beside them (the
// auto-calculating print templates).
fs::path ProgramBuildFolder();
// The senior-high demo (courses, students, elective groups).
fs::path SeniorDemoFolder();
// The folder of the period that AddDemoPeriod adds (April to September).
inline constexpr char kDemoPeriodFolder[] = "04010930";
// Gives a copy of the demo one period besides the whole year, its folder holding a copy of the data
// (a StartedApp's preparation).
void AddDemoPeriod(const fs::path& folder);
// A demo copy with the timetable name made by kelmor-cli (create --seed 3 --optimise none) and named
// by the period list for the whole year; SaveHonban makes 本番 (a StartedApp's preparation).
void SaveTimetableNamedByTheList(const fs::path& folder, const std::string& name);
void SaveHonban(const fs::path& folder);

// In the data-setting dialog of the start: picks the row of the timetable file named (e.g.
// "YEAR.KLM") and presses 実行, as the user does.
void PickTimetableAtStart(QDialog& dialog, const std::string& timetable);
// The same with a click beside the rows, so that no row is picked and 実行 opens no timetable.
void PickNoTimetableAtStart(QDialog& dialog);
// Takes the first lesson of the sheets out of the timetable in hand, so that it differs from its
// file on disk (a save of it then changes the file's bytes).
void TakeOneLessonOut();

// The program started on folder (its installation) as the user starts it, 実行 pressed on the
// data-setting dialog as it opens, in a process of its own as every start is (lockFile its instance
// lock): every box answered OK, every other dialog left as it opens. The texts of the boxes it
// showed; none, after a failure, when it did not start.
// A start of the program on folder as a test makes it: no splash, the start's one-instance lock at
// lockFile, the data-setting dialog confirmed as it opens where accepted.
StartupOptions TestStartOptions(const fs::path& folder, const fs::path& lockFile, bool acceptStartupDialog = true);
std::vector<std::string> StartInItsOwnProcess(const fs::path& folder, const fs::path& lockFile);

class StartedApp {
public:
    // Copies the demo, lets prepare change the copy, then starts the program on it. With a timetable
    // file named (e.g. "YEAR.KLM"), the data-setting dialog is answered as the user answers it: that
    // row of its list picked, then 実行; with none, 実行 is pressed on the dialog as it opens (the row of
    // the timetable the period list names picked). The shipped templates are looked for in
    // shippedFolder (the test program's folder when empty).
    explicit StartedApp(const std::function<void(const fs::path&)>& prepare = {}, const fs::path& demo = DemoFolder(),
                        const std::string& pickedTimetable = {}, const fs::path& shippedFolder = {});
    // The same, the data-setting dialog answered by answer (PickTimetableAtStart, for instance), which
    // ends it as the user does. (The answer comes first, so that no call of the constructor above
    // could mean this one.)
    StartedApp(const std::function<void(QDialog&)>& answer, const std::function<void(const fs::path&)>& prepare,
               const fs::path& demo);
    ~StartedApp();
    StartedApp(const StartedApp&) = delete;
    StartedApp& operator=(const StartedApp&) = delete;

    const fs::path& folder() const { return folder_; }
    CTimetableApp& app() { return *app_; }
    CMainFrame& frame() { return *app_->MainFrame(); }
    int started() const { return started_; }
    // Ends the program and starts it again on the same folder, as the user does the next day: the
    // data-setting dialog answered by answer, or 実行 pressed on the dialog as it opens when none.
    void Restart(const std::function<void(QDialog&)>& answer = {});
    // The options of a second program on the same folder and lock.
    StartupOptions Options() const;
    // Opens a screen through its command, as the user does; the view of its frame (nullptr when
    // none opened).
    QWidget* OpenScreen(int screen);
    // Closes the screen's frame (nothing when it is not open).
    void CloseScreen(int screen);

private:
    void Start(const std::function<void(QDialog&)>& answer, const std::function<void(const fs::path&)>& prepare,
               const fs::path& demo);
    void Launch(const std::function<void(QDialog&)>& answer);

    TempDir dir_;
    fs::path folder_;
    fs::path kept_;
    fs::path shipped_;
    std::unique_ptr<CTimetableApp> app_;
    int started_ = 0;
};

// A view that stands for a screen: it records the commands it was sent and may run some work when
// its frame goes.
class StandInView : public QWidget, public IScreenView {
public:
    explicit StandInView(int screen) : screen(screen) {}
    void OnScreenDestroy() override {
        if (onDestroy) onDestroy();
    }
    int screen;
    std::function<void()> onDestroy;
};

// Registers stand-in views for the screens (every screen of the table when none are given) for
// the life of the object, in place of the views registered before.
class StandInScreens {
public:
    explicit StandInScreens(std::vector<int> screens = {});

private:
    ScopedScreenView views_;
};

// The class cells of the timetable store that hold a piece.
int PlacedClassCells();
// The frames open now, in creation order.
std::vector<CChildFrame*> OpenFrames(CMainFrame& frame);
// Lets posted events run.
void Pump();
// The menu item of a command in the main window's menu bar, and (menuAction) the bar's menu that
// holds it; nullptr when no menu holds the command.
QAction* MenuItem(QMenuBar* bar, int command, QAction** menuAction);
// The button of a command on a toolbar shown in the main window, nullptr when none shows it.
QWidget* ToolButton(CMainFrame& frame, int command);
