#pragma once
// The views of the screens by screen code. The screen manager (CTimetableApp::OpenScreen) opens a
// frame for a code whose view is registered and asks the factory for the view; a code without a
// view opens nothing and says that the screen is not available yet. Each screen registers itself
// from its own file with a static ScreenViewRegistration, so the shell names no screen:
//
//     namespace {
//     const ScreenViewRegistration kTeachers{SCREEN_TEACHERS,
//                                            [](IScreenFrame& frame) { return new CTeacherListView(frame); }};
//     }
//
// The factory makes the view for the frame, which takes it over. The manager then runs
// InitScreenView for it (g_curScreen, the timetable store brought up to date for the 400s and
// 500s) and the view's IScreenView::OnInitialUpdate, before the frame is shown.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/host/display_layout.h"

class IScreenFrame;
class QWidget;

using ScreenViewFactory = std::function<QWidget*(IScreenFrame& frame)>;

// Registers the view of a screen code, replacing the one registered before; an empty factory
// leaves the code without a view.
void RegisterScreenView(int screen, ScreenViewFactory factory);
void UnregisterScreenView(int screen);
bool IsScreenBuilt(int screen);
// The factory registered for a code (empty when none).
ScreenViewFactory RegisteredScreenView(int screen);

// Registers one factory for each code when the program starts (a static object of a screen's file).
struct ScreenViewRegistration {
    ScreenViewRegistration(std::initializer_list<int> screens, const ScreenViewFactory& factory) {
        for (int screen : screens) RegisterScreenView(screen, factory);
    }
    ScreenViewRegistration(int screen, const ScreenViewFactory& factory) : ScreenViewRegistration({screen}, factory) {}
};

// Registers a factory for the codes for the life of the object (an empty one: no view) and then
// puts back what was registered before (tests and pictures put their own view in place of a
// screen's).
class ScopedScreenView {
public:
    ScopedScreenView(std::initializer_list<int> screens, const ScreenViewFactory& factory);
    ScopedScreenView(int screen, const ScreenViewFactory& factory) : ScopedScreenView({screen}, factory) {}
    explicit ScopedScreenView(const std::vector<int>& screens, const ScreenViewFactory& factory);
    ~ScopedScreenView();
    ScopedScreenView(const ScopedScreenView&) = delete;
    ScopedScreenView& operator=(const ScopedScreenView&) = delete;

private:
    std::vector<std::pair<int, ScreenViewFactory>> kept_;
};

// The message of a screen that is not built yet.
inline constexpr char kScreenNotAvailableText[] = "この画面はまだ利用できません。";
// The message of a command whose dialog is not built yet.
inline constexpr char kFunctionNotAvailableText[] = "この機能はまだ利用できません。";

// The dialogs of the program that a screen's file provides, installed by that file from a static
// object (functions, so that they may be installed while the program's statics are made); empty
// until then, and the command that shows one says that it is not available yet.
// 環境設定: true when the user accepted new settings.
std::function<bool(QWidget* owner)>& RegisteredEnvironmentSettingsDialog();
// 学校情報設定 of the data-setting dialog.
std::function<void(QWidget* owner)>& RegisteredSchoolInfoDialog();
// The period bar's double-click: edits the period at index (0: the whole year's week shape); true
// when the edit was made, false when it was cancelled or refused.
std::function<bool(QWidget* owner, int index)>& RegisteredPeriodEditor();
// 新規 of the data-setting dialog (新規データ): true at 実行, with the data-set kind (4 a new data
// set, 5 one from the junior-high standard data) and the automatic-piece option (1 on).
std::function<bool(QWidget* owner, int& kind, int& autoPieces)>& RegisteredNewDataDialog();
// The start-up of a new data set: the standard classes of kind 5 (中学校ｸﾗｽ情報), then the school
// information dialog in new-data mode (each true when it was accepted, false when it was closed
// without), then the period split question.
std::function<bool(QWidget* owner)>& RegisteredStandardClassDialog();
std::function<bool(QWidget* owner)>& RegisteredNewSchoolInfoDialog();
std::function<void(QWidget* owner)>& RegisteredPeriodSplitDialog();
// The shared-entry dialog (読込/書込) of the navigation panel.
std::function<void(QWidget* owner)>& RegisteredImportExportDialog();
// 印字内容修正 of the print-layout tool: the edit of the printed text and ruled lines of the cell at
// a slot (grid kind 1-9, entity, day, period) of a print-layout screen whose display layout is
// given; true when the dialog ran (the screen repaints after it, whatever happened).
// What the edit tells its screen of copying, for the screen's guidance line: a copy source is to be
// chosen, a copy target is to be chosen (with the text copied, Shift-JIS), or neither any more.
inline constexpr int PRINT_EDIT_COPY_NONE = -1;
inline constexpr int PRINT_EDIT_COPY_SOURCE = 0;
inline constexpr int PRINT_EDIT_COPY_TARGET = 1;
struct PrintContentEditRequest {
    int gridKind = 0;
    int entity = 0;
    int day = 0;
    int period = 0;
    DisplayLayoutRec layout{};
    // Told each change of the copy state (PRINT_EDIT_COPY_...); may be empty.
    std::function<void(int state, const std::string& copied)> copyState;
};
std::function<bool(QWidget* owner, const PrintContentEditRequest& request)>& RegisteredPrintContentEditor();

// Commands of the main menu that open a dialog of a screen subsystem (学期設定 ...): the subsystem
// registers the handler from its own file, as the screens register their views, so that the shell
// names no dialog. The handler gets the main frame as the dialog's owner.
using DialogCommandHandler = std::function<void(QWidget* owner)>;
void RegisterDialogCommand(int command, DialogCommandHandler handler);
// The handler registered for a command (empty when none).
DialogCommandHandler RegisteredDialogCommand(int command);
struct DialogCommandRegistration {
    DialogCommandRegistration(int command, const DialogCommandHandler& handler) { RegisterDialogCommand(command, handler); }
};
