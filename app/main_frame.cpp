#include "app/main_frame.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/app_messages.h"
#include "app/child_frame.h"
#include "app/command_texts.h"
#include "app/frame_menus.h"
#include "app/help_topics.h"
#include "app/navigation_panel.h"
#include "app/sizing_bar.h"
#include "app/splash.h"
#include "app/startup_steps.h"
#include "app/timetable_file_dialog.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/master/propagation.h"
#include "data/periods/periods.h"
#include "data/store/data_store.h"
#include "data/store/save_modified.h"
#include "data/state.h"
#include "data/tables.h"
#include "data/timetable/grids.h"
#include "engine/placement.h"
#include "engine/timetable_load.h"
#include "platform/help_window.h"
#include "platform/message_pump.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/progress_dialogs.h"

namespace {
CMainFrame* g_mainFrame = nullptr;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// A toolbar's buttons by command id (0: a separator); their captions and tips come from the table
// of command texts.
struct ToolBarSpec {
    int id;
    std::vector<int> buttons;
};

constexpr int kSep = 0;
constexpr int kPreview = CMD_PRINT_PREVIEW;
constexpr int kPrint = CMD_PRINT;
constexpr int kNew = CMD_NEW_RECORD;
constexpr int kDelete = CMD_DELETE_RECORD;
constexpr int kUp = CMD_MOVE_UP;
constexpr int kDown = CMD_MOVE_DOWN;
constexpr int kReadNames = CMD_READ_NAMES;
constexpr int kWriteNames = CMD_WRITE_NAMES;
constexpr int kSort = CMD_SORT;
constexpr int kFont = CMD_FONT;
constexpr int kZoomIn = CMD_ZOOM_IN;
constexpr int kZoomOut = CMD_ZOOM_OUT;
constexpr int kFormat = CMD_FORMAT;
constexpr int kExport = CMD_EXPORT;
constexpr int kTemplates = CMD_TEMPLATES;

// The screen toolbars in the order they are made, then the main toolbar.
const std::vector<ToolBarSpec>& ToolBarSpecs() {
    static const std::vector<ToolBarSpec> specs = {
        {128, {kPreview, kPrint, kSep, kNew, kDelete, kSep, kUp, kDown, kSep, kReadNames, kWriteNames}},
        {161, {kPreview, kPrint, kSep, 32882, 32883, kSep, kNew, kDelete, 32895}},
        {209, {kPreview, kPrint, kSep, kSort, kUp, kDown, kSep, 32877}},
        {129, {kPreview, kPrint, kSep, kSort, kUp, kDown, kSep, 32904, 32903}},
        {132, {kPreview, kPrint, kSep, CMD_ADD_LESSON, CMD_ADD_SPECIAL_SUBJECT, kSep, kDelete, CMD_DELETE_ALL}},
        {240, {519, 518, 520}},
        {239, {CMD_CREATE_MANUAL, CMD_CREATE_AUTO, CMD_CREATE_OPTIMISE, CMD_CREATE_SWAP, kSep, CMD_CREATE_ALLOCATE,
               CMD_CREATE_VIOLATIONS, kSep, CMD_CREATE_FIX, CMD_CREATE_INITIALISE, kSep, CMD_SCREEN_TIMETABLE_LOAD,
               CMD_SCREEN_TIMETABLE_SAVE, CMD_SCREEN_TIMETABLE_DELETE}},
        {238, {494, kSep, 1018, 432, kFont, kZoomIn, kZoomOut}},
        {242, {CMD_UNDO, CMD_REDO, 494, kSep, 1018, 432, kFont, kZoomIn, kZoomOut}},
        {243, {1018, 32872, kFont, kZoomIn, kZoomOut}},
        {235, {474, 472}},
        {234, {kTemplates, kPreview, kPrint, kSep, kFormat, kExport, kSep, CMD_LINE_STYLES_ALL, kFont, kZoomIn, kZoomOut}},
        {244, {kPreview, kPrint, kSep, kFormat, kExport, kSep, CMD_COMPARE, kSep, CMD_LINE_STYLES_ALL, kFont}},
        {230, {kPreview, kPrint, kSep, 32891, kSep, 1009, 472}},
        {248, {kPreview, kPrint, kSep, 1010, kSep, 32911, 472}},
        {229, {32934}},
        {228, {kPreview, kPrint, kSep, CMD_SCREEN_TIMETABLE_LOAD, CMD_SCREEN_TIMETABLE_SAVE, CMD_SCREEN_TIMETABLE_DELETE,
               kSep, CMD_EXAM_CONDITIONS, kSep, kNew, CMD_EXAM_UPDATE, kDelete, CMD_CLEAR, kSep, CMD_COPY, CMD_PASTE,
               kSep, CMD_EXAM_DISPLAY}},
        {245, {kPreview, kPrint, kSep, kNew, kDelete, 32878, kSep, 32902}},
        {246, {kPreview, kPrint, kSep, kNew, kDelete, CMD_CHANGE_SPECIAL_SUBJECT}},
        {kSelectionListToolBar, {32872}},
        {247, {kPreview, kPrint, kSep, kFormat, kExport, kSep, CMD_COMPARE, kSep, CMD_LINE_STYLES_ONE, kFont}},
        {233, {kTemplates, kPreview, kPrint, kSep, kFormat, kExport, kSep, CMD_LINE_STYLES_ONE, kFont, kZoomIn, kZoomOut}},
        {236, {kTemplates, kPreview, kPrint, kSep, kFormat, kExport, kSep, kSort, CMD_LINE_STYLES_ALL, kFont, kZoomIn,
               kZoomOut}},
        {237, {kPreview, kPrint}},
        {250, {kNew, kSep, kDelete}},
        {252, {kPreview, kPrint, kSep, kNew, kDelete}},
        {253, {kPreview, kPrint, kSep, kNew, kDelete, kSep, kUp, kDown, kSep, kReadNames, kWriteNames}},
        {254, {kPreview, kPrint, kSep, kNew, kDelete}},
        {255, {kPreview, kPrint, kSep, kNew, kDelete, kSep, kUp, kDown}},
        {256, {kPreview, kPrint, kSep, kNew, kDelete, kSep, kReadNames, kWriteNames}},
        {kMainToolBarId, {CMD_ENV_SETTINGS, CMD_NAVIGATION_BAR, CMD_WIZARD, CMD_CLOSE_SCREEN}},
    };
    return specs;
}

struct DialogBarSpec {
    int id;
    const char* title;
};
constexpr DialogBarSpec kDialogBars[] = {{228, "手動"},     {302, "手差替"},   {301, "割当"},
                                         {303, "表示"},     {304, "時数計算"}, {306, "試験時間割"}};

struct MenuItem {
    int command;  // 0: a separator
    const char* text;
};
// The file menu of the frame: the commands of the application that no screen offers.
constexpr MenuItem kFileMenu[] = {
    {CMD_TIMETABLE_LOAD, "時間割読込(&L)"}, {CMD_TIMETABLE_SAVE, "時間割保存(&S)"},
    {CMD_TIMETABLE_DELETE, "時間割削除(&D)"}, {0, nullptr},
    {CMD_SAVE_BASIC_DATA, "基礎データ保存(&K)"}, {0, nullptr},
    {CMD_PERIODS, "期間(&T)"}, {CMD_TERM_SETTINGS, "学期設定(&K)"}, {0, nullptr},
    {CMD_PLD_LOAD, "PLDﾌｧｲﾙ読込(&Y)"}, {CMD_PLD_SAVE, "PLDﾌｧｲﾙ保存(&H)"}, {CMD_PLD_DELETE, "PLDﾌｧｲﾙ削除(&S)"},
    {0, nullptr}, {CMD_FILE_GROUP_MODE, "モード変更(&M)"}, {0, nullptr}, {CMD_PRINT_SETUP, "ﾌﾟﾘﾝﾀの設定(&R)..."},
    {0, nullptr}, {CMD_APP_EXIT, "終了(&X)"},
};
constexpr MenuItem kHelpMenu[] = {{CMD_HELP_CONTENTS, "目次(&C)"},
                                   {CMD_HELP, "この画面のヘルプ(&H)\tF1"},
                                   {0, nullptr},
                                   {CMD_APP_ABOUT, "バージョン情報(&A)..."}};

// The commands shown with a check mark while their state says so: the navigation panel shown, the
// wizard shown (元に戻す with no screen to take it), the file-group mode on.
bool ShowsCheckMark(int command) {
    return command == CMD_NAVIGATION_BAR || command == CMD_UNDO || command == CMD_FILE_GROUP_MODE;
}

// The menus of the screens, between the file menu and the help menu: every screen the user opens
// directly, also those the navigation panel does not list (school duties, pieces by room, the
// comparisons, the subject selection).
struct ScreenMenuItem {
    const char* menu;  // the menu's title
    int command;       // 0: a separator
    const char* text;
    bool seniorOnly;   // shown at the senior-high level only
};
constexpr ScreenMenuItem kScreenMenus[] = {
    {"基礎(&B)", CMD_SUBJECT_NAMES, "科目名称設定(&M)", false},
    {"基礎(&B)", CMD_SCHOOL_INFO, "学校情報設定(&I)", false},
    {"基礎(&B)", CMD_SUBJECT_AREAS, "教科情報設定(&E)", false},
    {"基礎(&B)", CMD_SCHOOL_DUTIES, "校務情報設定(&W)", false},
    {"基礎(&B)", CMD_MEETINGS, "会議情報設定(&A)", false},
    {"基礎(&B)", CMD_GRADES, "学年情報設定(&G)", false},
    {"基礎(&B)", CMD_CLASSES, "クラス情報設定(&C)", false},
    {"基礎(&B)", CMD_ROOMS, "教室情報設定(&R)", false},
    {"基礎(&B)", CMD_TEACHERS, "先生情報設定(&T)", false},
    {"基礎(&B)", CMD_SUBJECTS, "普通科目情報設定(&L)", false},
    {"基礎(&B)", 0, nullptr, true},
    {"基礎(&B)", CMD_COURSES, "コース情報設定(&O)", true},
    {"基礎(&B)", CMD_STUDENTS, "生徒情報設定(&P)", true},
    {"基礎(&B)", CMD_ELECTIVE_GROUPS, "選択群情報設定(&K)", true},
    {"基礎(&B)", CMD_SUBJECT_SELECTION, "科目選択一覧(&N)", true},
    {"コマ(&K)", CMD_SPECIAL_SUBJECTS, "特別科目設定(&S)", false},
    {"コマ(&K)", 0, nullptr, false},
    {"コマ(&K)", CMD_LESSONS_BY_TEACHER, "先生別コマ設定(&T)", false},
    {"コマ(&K)", CMD_LESSONS_BY_CLASS, "クラス別コマ設定(&C)", false},
    {"コマ(&K)", CMD_LESSONS_BY_ROOM, "教室別コマ一覧(&R)", false},
    {"コマ(&K)", 0, nullptr, false},
    {"コマ(&K)", CMD_LESSON_LINKS, "コマ間属性設定(&A)", false},
    {"作成(&S)", CMD_LESSON_CHECK, "コマチェック(&C)", false},
    {"作成(&S)", CMD_SUBJECT_CONDITIONS, "科目間条件設定(&K)", false},
    {"作成(&S)", CMD_CREATION_CONDITIONS, "作成条件設定(&N)", false},
    {"作成(&S)", CMD_LESSON_ORDER, "コマ順決定(&O)", false},
    {"作成(&S)", CMD_CREATE, "時間割作成(&S)", false},
    {"作成(&S)", 0, nullptr, false},
    {"作成(&S)", CMD_HOUR_COUNT, "時数計算(&J)", false},
    {"表示(&D)", CMD_ALL_CLASSES, "全クラス時間割(&A)", false},
    {"表示(&D)", CMD_CLASS_TIMETABLE, "クラス別時間割(&C)", false},
    {"表示(&D)", CMD_ALL_TEACHERS, "全先生時間割(&B)", false},
    {"表示(&D)", CMD_TEACHER_TIMETABLE, "先生別時間割(&T)", false},
    {"表示(&D)", CMD_ALL_ROOMS, "全教室時間割(&D)", false},
    {"表示(&D)", CMD_ROOM_TIMETABLE, "教室別時間割(&R)", false},
    {"表示(&D)", CMD_ALL_STUDENTS, "全生徒時間割(&E)", true},
    {"表示(&D)", CMD_STUDENT_TIMETABLE, "生徒別時間割(&S)", true},
    {"表示(&D)", 0, nullptr, false},
    {"表示(&D)", CMD_CMP_ALL_CLASSES, "全クラス比較時間割(&1)", false},
    {"表示(&D)", CMD_CMP_CLASS, "クラス別比較時間割(&2)", false},
    {"表示(&D)", CMD_CMP_ALL_TEACHERS, "全先生比較時間割(&3)", false},
    {"表示(&D)", CMD_CMP_TEACHER, "先生別比較時間割(&4)", false},
    {"表示(&D)", CMD_CMP_ALL_ROOMS, "全教室比較時間割(&5)", false},
    {"表示(&D)", CMD_CMP_ROOM, "教室別比較時間割(&6)", false},
    {"予実(&Y)", CMD_TEACHING_UNITS, "単元入力(&P)", false},
    {"予実(&Y)", CMD_CURRICULUM, "カリキュラム表示(&C)", false},
    {"予実(&Y)", CMD_LESSON_RECORDS, "授業実績入力(&R)", false},
    {"予実(&Y)", CMD_CURRICULUM_RESULTS, "カリキュラム実績表示(&J)", false},
    {"ｵﾌﾟｼｮﾝ(&O)", CMD_OTHER_NAMES, "その他名称(&N)", false},
    {"ｵﾌﾟｼｮﾝ(&O)", CMD_EVENTS, "行事情報設定(&E)", false},
    {"ｵﾌﾟｼｮﾝ(&O)", CMD_SUPERVISOR_SEARCH, "自習監督検索(&J)", false},
    {"ｵﾌﾟｼｮﾝ(&O)", CMD_EXAM_TIMETABLE, "試験時間割作成(&T)", false},
};

// The window of the propagation's progress: the generic progress box over the main frame.
class PeriodUpdateProgressWindow : public IPeriodUpdateProgress {
public:
    explicit PeriodUpdateProgressWindow(QWidget* owner) : owner_(owner) {}
    bool Show(int steps, const std::string& text) override {
        box_ = std::make_unique<CProgressDlg>();
        if (!box_->Create(owner_)) {
            box_.reset();
            return false;
        }
        box_->SetRange(0, steps);
        box_->SetStatusText(text);
        return true;
    }
    void Step() override {
        if (box_) box_->StepIt();
    }
    void Close() override {
        if (box_) box_->Close();
        box_.reset();
    }

private:
    QWidget* owner_;
    std::unique_ptr<CProgressDlg> box_;
};

std::unique_ptr<PeriodUpdateProgressWindow> g_periodProgress;

// True when a table waits to be written.
bool AnyTableModified() {
    for (int number = 2; number <= 20; ++number)
        if (const int* flag = SavedTableFlag(number); flag && *flag) return true;
    return false;
}

// The save after a screen closed, as one long operation: commands and closes that arrive while its
// progress window lets events through wait until it has ended.
void SaveAfterScreenClose(int screen) {
    LongOperationGuard operation;
    SavedTablesOverLeft() = {};
    for (;;) {
        {
            // The tables and what they carry into the periods are written under one hold of the data
            // folder, where it can be had: no other program writes between them. Where another
            // program holds the folder, the save itself says so (and offers the take-over where that
            // may be asked).
            std::optional<FolderLock> hold;
            if (!g_settings.g_dataFolder.empty() && !WritingSwitchedOff() && AnyTableModified())
                hold.emplace(g_settings.g_dataFolder);
            // A propagation into the periods empties the timetable store on its way: changes of a
            // screen still open are kept in the working copy first, which the next screen then loads
            // again. Work that no write can keep (another window changed the period's week shape)
            // was said by the screen's own close: it is not refused twice.
            if (g_periods.g_curPeriod == 0 && g_periods.g_periodList.size() > 1 && !CurrentPeriodShapeChangedElsewhere())
                static_cast<void>(KeepWorkTimetable());
            // A table that could not be written, and a propagation that could not run, are said by
            // the save itself.
            static_cast<void>(SaveAndPropagateOnScreenClose(screen));
        }
        // The hold gone, the boxes of the save have been said: where the user chose to save over
        // another program's change, this close saves again, over the change the box named.
        if (!SavedTablesOverLeft().given) break;
    }
    SavedTablesOverLeft() = {};
    if (g_mainFrame) g_mainFrame->ShowTimetableAfterTablesChanged();
}

}  // namespace

CMainFrame* AppMainFrame() { return g_mainFrame; }

void CMainFrame::ShowTimetableAfterTablesChanged() {
    if (g_flags.g_dataChangeLevel != 3) return;
    for (CChildFrame* frame : ChildFrames()) {
        if (frame->Destroyed() || frame->Screen() < 400 || frame->Screen() >= 600) continue;
        UpdateTimetableStore(frame->Screen());
        // The screens forget the pieces they hold by row (a piece in hand, the steps to undo).
        app_.ShowLoadedTimetable();
        return;
    }
}

void CloseActiveScreen() {
    CMainFrame* main = AppMainFrame();
    if (CChildFrame* child = main ? main->ActiveChild() : nullptr; child && child->ConfirmClose()) child->DestroyFrame();
}

CMainFrame::CMainFrame(IFrameApp& app) : app_(app) {
    g_mainFrame = this;
    SetShell(this);
    setWindowTitle(QString::fromStdString(MainTitleText()));
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // A screen brought to the front shows what the screens in front of it changed.
        if (window && window != lastActive_) {
            lastActive_ = window;
            if (auto* frame = qobject_cast<CChildFrame*>(window)) frame->OnActivatedAgain();
        }
        UpdateCommandUi();
    });
    qApp->installEventFilter(this);
    SetMainTitleHook([this](const std::string& title) {
        setWindowTitle(QString::fromStdString(title));
        UpdatePeriodNote();
    });
    SetPeriodBarRedrawHook([this] { RedrawNavigationBar(); });
    AddCommands();
    g_periodProgress = std::make_unique<PeriodUpdateProgressWindow>(this);
    SetPeriodUpdateProgress(g_periodProgress.get());
}

CMainFrame::~CMainFrame() {
    SetPeriodUpdateProgress(nullptr);
    g_periodProgress.reset();
    SetMainTitleHook(nullptr);
    SetPeriodBarRedrawHook(nullptr);
    // The screens go first: their views may still read the tables while they are destroyed.
    for (CChildFrame* frame : ChildFrames()) delete frame;
    FreeDataTables();
    g_periods.g_teachingUnits.clear();
    g_periods.g_periodList.clear();
    g_periods.g_actualHoursList.clear();
    if (g_mainFrame == this) g_mainFrame = nullptr;
    if (Shell() == this) SetShell(nullptr);
}

int CMainFrame::Create(bool showSplash) {
    if (showSplash) {
        CSplashWnd::ShowSplash(this);
        // The splash stays on its own for a while; a key or a click takes it away sooner.
        if (g_splashWnd) {
            QEventLoop wait;
            QTimer::singleShot(2500, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    MakeFrameFonts(this);
    g_flags.g_curScreen = -1;
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    CreateMenus();
    // The copy and paste keys of the program's keys, sent as the buttons send them (an edit field
    // that has the focus takes them first).
    for (const auto& [id, keys] : {std::pair{CMD_COPY, QKeySequence::Copy}, std::pair{CMD_PASTE, QKeySequence::Paste}}) {
        auto* key = new QAction(this);
        key->setShortcut(keys);
        const int command = id;
        connect(key, &QAction::triggered, this, [this, command] {
            if (CommandState(command).enabled) DispatchCommand(command);
        });
        addAction(key);
    }
    // The prompt of the command under the pointer (menu items and toolbar buttons set it).
    statusBar()->setObjectName("status-bar");
    statusBar()->show();
    // The guidance line stands in the status bar's own text place; a prompt covers it meanwhile.
    guidance_ = new QLabel(statusBar());
    guidance_->setObjectName("guidance-line");
    statusBar()->addWidget(guidance_, 1);
    periodNote_ = new QLabel(statusBar());
    periodNote_->setObjectName("period-note");
    statusBar()->addPermanentWidget(periodNote_);
    UpdatePeriodNote();

    QToolBar* main = CreateToolBar(kMainToolBarId);
    if (!main) return -1;
    main->setVisible(true);
    CreateNavigationBar();
    if (!navigationBar_) return -1;
    for (const DialogBarSpec& spec : kDialogBars)
        if (!CreateDialogBar(spec.id, spec.title)) return -1;
    for (const ToolBarSpec& spec : ToolBarSpecs())
        if (spec.id != kMainToolBarId && !CreateToolBar(spec.id)) return -1;
    navigationChecked_ = true;
    UpdateCommandUi();
    return 0;
}

void CMainFrame::CreateMenus() {
    auto add = [this](QMenu* menu, const MenuItem& item) {
        if (item.command == 0) {
            menu->addSeparator();
            return;
        }
        menu->addAction(MakeMenuAction(item.command, item.text));
    };
    QMenu* file = menuBar()->addMenu(Q("ファイル(&F)"));
    fileMenu_ = file;
    for (const MenuItem& item : kFileMenu) add(file, item);
    const bool senior = g_settings.g_edition != EDITION_JUNIOR_HIGH;
    QMenu* screens = nullptr;
    for (const ScreenMenuItem& item : kScreenMenus) {
        if (item.seniorOnly && !senior) continue;
        if (!screens || screens->title() != Q(item.menu)) screens = menuBar()->addMenu(Q(item.menu));
        add(screens, {item.command, item.text});
    }
    QMenu* help = menuBar()->addMenu(Q("ヘルプ(&H)"));
    for (const MenuItem& item : kHelpMenu) add(help, item);
}

QAction* CMainFrame::MakeMenuAction(int command, const char* text) {
    auto* action = new QAction(Q(text), this);
    action->setData(command);
    action->setCheckable(ShowsCheckMark(command));
    action->setStatusTip(QString::fromStdString(CommandPrompt(command, 0, text)));
    connect(action, &QAction::triggered, this, [this, command] { DispatchCommand(command); });
    commandActions_.push_back(action);
    return action;
}

QToolBar* CMainFrame::CreateToolBar(int id) {
    const ToolBarSpec* spec = nullptr;
    for (const ToolBarSpec& s : ToolBarSpecs())
        if (s.id == id) spec = &s;
    if (!spec) return nullptr;
    auto* bar = new QToolBar(Q("ﾒﾆｭｰ"), this);
    bar->setObjectName(QString("toolbar-%1").arg(id));
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const int command : spec->buttons) {
        if (command == kSep) {
            bar->addSeparator();
            continue;
        }
        const CommandText* text = FindCommandText(command, id);
        QAction* action = bar->addAction(Q(text && text->tip ? text->tip : ""));
        action->setToolTip(QString::fromStdString(CommandToolTip(command, id)));
        action->setStatusTip(QString::fromStdString(CommandPrompt(command, id, "")));
        action->setData(command);
        action->setCheckable(ShowsCheckMark(command));
        connect(action, &QAction::triggered, this, [this, command] { DispatchCommand(command); });
        commandActions_.push_back(action);
    }
    // Every screen toolbar stands on the main toolbar's row, to its right.
    addToolBar(Qt::TopToolBarArea, bar);
    bar->setVisible(false);
    toolBars_[id] = bar;
    return bar;
}

QAction* CMainFrame::AddDialogBarCommand(int barId, int command, const char* text, bool checkable) {
    QToolBar* bar = DialogBar(barId);
    if (!bar) return nullptr;
    for (QAction* action : bar->actions())
        if (action->data().toInt() == command) return action;
    QAction* action = bar->addAction(Q(text));
    action->setData(command);
    action->setStatusTip(Q(text));
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, command] { DispatchCommand(command); });
    commandActions_.push_back(action);
    return action;
}

QToolBar* CMainFrame::CreateDialogBar(int id, const char* title) {
    auto* bar = new QToolBar(Q(title), this);
    bar->setObjectName(QString("dialogbar-%1").arg(id));
    bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::TopToolBarArea, bar);
    bar->setVisible(false);
    dialogBars_[id] = bar;
    return bar;
}

void CMainFrame::CreateNavigationBar() {
    auto* panel = new CNavigationPanelDlg(this, *this);
    auto* bar = new CResizableBar();
    bar->setObjectName("navigation-bar");
    if (!bar->Create(this, panel, Q("翠環"), CNavigationPanelDlg::kDialogId)) {
        delete bar;
        return;
    }
    DockNavigationBar(bar);
}

QToolBar* CMainFrame::ToolBar(int id) const {
    auto it = toolBars_.find(id);
    return it == toolBars_.end() ? nullptr : it->second;
}

QAction* CMainFrame::ToolBarButton(int toolBarId, int commandId) const {
    QToolBar* bar = ToolBar(toolBarId);
    if (!bar) return nullptr;
    for (QAction* action : bar->actions())
        if (action->data().toInt() == commandId && !action->isSeparator()) return action;
    return nullptr;
}

QToolBar* CMainFrame::DialogBar(int id) const {
    auto it = dialogBars_.find(id);
    return it == dialogBars_.end() ? nullptr : it->second;
}

void CMainFrame::ShowControlBar(QWidget* bar, bool show) {
    if (bar) bar->setVisible(show);
}

void CMainFrame::DockNavigationBar(QDockWidget* bar) {
    if (!bar) return;
    if (navigationBar_ && navigationBar_ != bar) {
        removeDockWidget(navigationBar_);
        navigationBar_->deleteLater();
    }
    navigationBar_ = bar;
    bar->setParent(this);
    addDockWidget(Qt::LeftDockWidgetArea, bar);
    bar->setFloating(false);
    bar->show();
    navigationChecked_ = true;
}

void CMainFrame::DockPeriodBar(QDockWidget* bar) {
    if (!bar) return;
    periodBar_ = bar;
    bar->setParent(this);
    addDockWidget(Qt::TopDockWidgetArea, bar);
    bar->hide();
}

void CMainFrame::RedrawNavigationBar() {
    if (g_navigationPanel && g_navigationPanel->PeriodBar()) g_navigationPanel->PeriodBar()->RedrawBar();
    if (navigationBar_) navigationBar_->repaint();
}

CChildFrame* CMainFrame::ActiveChild() const {
    // The current sub-window: the active one also while the program itself is not active.
    auto* frame = qobject_cast<CChildFrame*>(mdi_->currentSubWindow());
    return frame && !frame->Destroyed() ? frame : nullptr;
}

std::vector<CChildFrame*> CMainFrame::ChildFrames() const {
    std::vector<CChildFrame*> frames;
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (auto* frame = qobject_cast<CChildFrame*>(window); frame && !frame->Destroyed()) frames.push_back(frame);
    return frames;
}

void CMainFrame::OpenScreen(int screen) {
    app_.OpenScreen(screen);
}

std::vector<IScreenFrame*> CMainFrame::ScreenFrames() const {
    const std::vector<CChildFrame*> children = ChildFrames();
    return std::vector<IScreenFrame*>(children.begin(), children.end());
}

void CMainFrame::SetProgressText(const QString& text) {
    if (g_navigationPanel) g_navigationPanel->SetProgressText(text);
}

void CMainFrame::SetGuidanceText(const QString& text) {
    if (guidance_) guidance_->setText(text);
}

QString CMainFrame::GuidanceText() const { return guidance_ ? guidance_->text() : QString(); }

void CMainFrame::ChildFrameGoing(CChildFrame& frame) { app_.OnChildFrameDestroyed(frame); }

void CMainFrame::ChildFrameGone(int screen) {
    SendAppMessage(this, WM_SCREEN_CLOSED, screen);
    app_.AfterChildFrameDestroyed();
}

int CMainFrame::RunTimetableFileDialog(QWidget* owner, int mode, bool compare) {
    CTimetableFileDlg dialog(owner);
    dialog.mode = mode;
    dialog.compareFlag = compare ? 1 : 0;
    const int result = dialog.exec();
    if (result == QDialog::Accepted && mode == TFM_OPEN && !compare) app_.ShowLoadedTimetable();
    return result;
}

int CMainFrame::RunSaveUnderNewNameDialog(QWidget* owner, std::string& saved) {
    CTimetableFileDlg dialog(owner);
    dialog.mode = TFM_SAVE;
    dialog.newNameOnly = true;
    const int result = dialog.exec();
    saved = result == QDialog::Accepted ? TimetablePairName(dialog.chosenName) : std::string();
    return result;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CMainFrame::PostCommand(int id) { PostAppMessage(this, WM_COMMAND, id); }

bool CMainFrame::DispatchCommand(int id) {
    if (LongOperationGuard::Active() || DeferredCommandCount() > 0) {
        QPointer<CMainFrame> self(this);
        RunCommand([self, id] {
            if (self) self->DispatchCommand(id);
        });
        return true;
    }
    bool handled = false;
    if (CChildFrame* child = ActiveChild())
        if (auto* view = dynamic_cast<IScreenView*>(child->View())) handled = view->OnScreenCommand(id);
    if (!handled) handled = commands_.Run(id);
    if (!handled) handled = app_.OnCommand(id);
    if (!closed_) UpdateCommandUi();
    return handled;
}

void CMainFrame::AddCommands() {
    commands_.Add(CMD_NAVIGATION_BAR, [this] { ToggleNavigationBar(); },
                  [this] { return CommandUiState{true, navigationChecked_}; });
    commands_.Add(CMD_ENV_SETTINGS, [this] { ShowEnvironmentSettings(); },
                  [] { return CommandUiState{bool(EnvironmentSettingsDialog())}; });
    commands_.Add(CMD_PERIOD_BAR, [] {});
    commands_.Add(CMD_CLOSE_SCREEN, [] { CloseActiveScreen(); });
    commands_.Add(CMD_APP_EXIT, [this] { close(); });
    commands_.Add(CMD_HELP_CONTENTS, [this] { ShowHelp(CHelpWindow::kContentsPage); });
    commands_.Add(CMD_HELP, [this] { ShowHelp(HelpPageOfScreen(ActiveScreen())); });
}

int CMainFrame::ActiveScreen() const {
    CChildFrame* child = ActiveChild();
    return child ? child->Screen() : 0;
}

void CMainFrame::ShowHelp(const std::string& page) {
    // Over a modal dialog the help belongs to the dialog, or the dialog would keep it from the user.
    QWidget* modal = QApplication::activeModalWidget();
    CHelpWindow::ShowTopic(modal && modal != this ? modal : this, page);
}

CMainFrame::CommandUi CMainFrame::CommandState(int id) const {
    CommandUi ui;
    if (CChildFrame* child = ActiveChild())
        if (auto* view = dynamic_cast<IScreenView*>(child->View()); view && view->ScreenCommandState(id, ui.enabled, ui.checked))
            return ui;
    if (commands_.StateOf(id, ui.enabled, ui.checked)) return ui;
    // A command that nothing handles is not offered.
    if (!app_.CommandState(id, ui.enabled, ui.checked)) ui = {false, false};
    return ui;
}

void CMainFrame::ScheduleCommandUiUpdate() {
    if (commandUiUpdatePending_ || closed_) return;
    commandUiUpdatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        commandUiUpdatePending_ = false;
        if (!closed_) UpdateCommandUi();
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
    // F1 in any window of the program, a modal dialog's included (where no shortcut of the main
    // window would fire): the help of the active screen.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        DispatchCommand(CMD_HELP);
        return true;
    }
    switch (e->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        ScheduleCommandUiUpdate();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, e);
}

void CMainFrame::MergeScreenMenu() {
    CChildFrame* child = ActiveChild();
    const int screen = child ? child->Screen() : 0;
    if (screen == mergedScreen_ || !fileMenu_) return;
    for (QAction* action : mergedActions_) {
        std::erase(commandActions_, action);
        fileMenu_->removeAction(action);
        action->deleteLater();
    }
    mergedActions_.clear();
    mergedScreen_ = screen;
    const std::vector<FrameMenuEntry>& entries = FrameMenuOf(screen);
    const QList<QAction*> programsOwn = fileMenu_->actions();
    for (QAction* action : programsOwn) action->setVisible(true);
    if (entries.empty()) return;
    QAction* before = programsOwn.isEmpty() ? nullptr : programsOwn.first();
    for (const FrameMenuEntry& entry : entries) {
        QAction* action = entry.command == 0 ? new QAction(this) : MakeMenuAction(entry.command, entry.text);
        action->setSeparator(entry.command == 0);
        if (entry.command == CMD_PRINT) action->setShortcut(QKeySequence::Print);
        fileMenu_->insertAction(before, action);
        mergedActions_.push_back(action);
    }
    // The screen's entries stand apart from the program's own.
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    fileMenu_->insertAction(before, separator);
    mergedActions_.push_back(separator);
    // An entry of the screen stands in for the program's item of the same text (時間割作成's
    // 時間割読込, for one), so that the menu does not offer it twice; a separator left with nothing
    // above it goes with it.
    bool itemAbove = false;
    for (QAction* action : programsOwn) {
        if (action->isSeparator()) {
            action->setVisible(itemAbove);
            itemAbove = false;
            continue;
        }
        const bool repeated = std::any_of(entries.begin(), entries.end(), [action](const FrameMenuEntry& entry) {
            return entry.command != 0 && action->text() == Q(entry.text);
        });
        action->setVisible(!repeated);
        itemAbove = itemAbove || !repeated;
    }
}

void CMainFrame::UpdatePeriodNote() {
    if (!periodNote_) return;
    const int work = g_flags.g_workTimetablePeriod;
    const auto& list = g_periods.g_periodList;
    std::string note;
    // A period with a working timetable of its own shows it; one without says where the work is.
    if (work >= 0 && work != g_periods.g_curPeriod && work < int(list.size()) && !WorkTimetableBelongsHere()) {
        // Where the timetable being worked on is: the whole year, or the dates of its period.
        const std::string where = work > 0 ? PeriodDatesText(list[std::size_t(work)]) : "通年";
        note = "この期間の時間割は開かれていません（作業中の時間割は" + where + "のものです）";
    }
    periodNote_->setText(QString::fromStdString(note));
    periodNote_->setVisible(!note.empty());
}

QString CMainFrame::PeriodNoteText() const { return periodNote_ ? periodNote_->text() : QString(); }

void CMainFrame::UpdateCommandUi() {
    UpdatePeriodNote();
    MergeScreenMenu();
    for (QAction* action : commandActions_) {
        const CommandUi ui = CommandState(action->data().toInt());
        action->setEnabled(ui.enabled);
        if (action->isCheckable()) action->setChecked(ui.checked);
    }
    app_.SyncScreenToolbar();
}

void CMainFrame::ToggleNavigationBar() {
    if (!navigationBar_) return;
    if (navigationChecked_) {
        navigationBar_->hide();
        navigationChecked_ = false;
    } else {
        if (dockWidgetArea(navigationBar_) == Qt::NoDockWidgetArea || navigationBar_->isFloating()) {
            navigationBar_->setFloating(false);
            addDockWidget(Qt::LeftDockWidgetArea, navigationBar_);
        }
        navigationBar_->show();
        navigationChecked_ = true;
    }
}

std::function<bool(QWidget*)>& CMainFrame::EnvironmentSettingsDialog() { return RegisteredEnvironmentSettingsDialog(); }

void CMainFrame::ShowEnvironmentSettings() {
    if (!EnvironmentSettingsDialog()) {
        ShowMessage(kFunctionNotAvailableText, "環境設定", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    if (!EnvironmentSettingsDialog()(this)) return;
    // Writing switched off, or a settings file that cannot be rewritten, keeps the settings for
    // this run only.
    (void)WriteSettingsFile(kSettingsBaseName);
    // The screens that lay themselves out by the subject-name length.
    static const int kRelaidOut[] = {101, 209, 305, 306, 308, 309, 310, 402, 404, 808};
    if (std::find(std::begin(kRelaidOut), std::end(kRelaidOut), g_flags.g_curScreen) != std::end(kRelaidOut)) {
        g_app.g_envSettingsChanged = 1;
        if (CChildFrame* last = app_.LastFrame()) last->repaint();
    }
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
}

void CMainFrame::OnBarVisibility(int message, int visible, QWidget* /*bar*/) {
    // The period bar's report names a bar that the main toolbar has no button for.
    if (message != WM_NAVBAR_VISIBILITY) return;
    navigationChecked_ = visible != 0;
    UpdateCommandUi();
}

bool CMainFrame::CloseScreens(const std::vector<int>& screenCodes) { return app_.CloseScreens(screenCodes); }
bool CMainFrame::WizardOpen() { return g_app.g_wizardOpen == 1; }
void CMainFrame::ShowImportExportDialog() {
    if (const auto& dialog = RegisteredImportExportDialog()) dialog(this);
    else ShowMessage(kFunctionNotAvailableText, "分担作成", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
bool CMainFrame::AnyScreenOpen() { return app_.AnyScreenOpen() == 1; }
bool CMainFrame::EditPeriod(int index) {
    if (const auto& edit = RegisteredPeriodEditor()) return edit(this, index);
    ShowMessage(kFunctionNotAvailableText, "実施期間入力", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Messages and closing

bool CMainFrame::event(QEvent* e) {
    const int type = int(e->type());
    if (type == WM_COMMAND) {
        DispatchCommand(int(static_cast<AppMessageEvent*>(e)->wParam));
        return true;
    }
    if (type == WM_SCREEN_CLOSED) {
        auto* message = static_cast<AppMessageEvent*>(e);
        message->result = OnScreenClosed(int(message->wParam));
        return true;
    }
    if (e->type() == BarVisibilityEvent::EventType()) {
        auto* report = static_cast<BarVisibilityEvent*>(e);
        OnBarVisibility(report->message, report->wParam, report->bar);
        return true;
    }
    return QMainWindow::event(e);
}

int CMainFrame::OnScreenClosed(int screen) {
    if (g_app.g_dataLoaded != 1) return 1;
    // The code of the screen that closed decides what is carried into the periods; a close that
    // comes while another save runs waits for it.
    RunCommand([screen] { SaveAfterScreenClose(screen); });
    return 1;
}

bool CMainFrame::OnClose() {
    if (closed_) return true;
    // A save or another long operation is running: the close waits for the user to try again.
    if (LongOperationGuard::Active()) return false;
    const std::string unset = SaturdayLinkCheckText();
    if (!unset.empty()) {
        ShowMessage(unset, kSystemCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return false;
    }
    bool printAsked = false;
    if (g_gridWork.g_printToolMode == 1 && AnyPrintToolUnsaved()) {
        if (ShowMessage("変更データがＰＬＤファイルに保存されていません。終了してよろしいですか。", "刷匠",
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        printAsked = true;
    }
    // Every screen with unsaved input is asked before anything closes.
    for (CChildFrame* frame : ChildFrames())
        if (!frame->ConfirmClose(printAsked)) return false;
    if (ShowMessage("終了してよろしいですか。", kSystemCaption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) != IDYES)
        return false;
    // The user's work is written before anything closes, the data folder held through every write of
    // the close; work that cannot be written keeps the program open.
    std::unique_ptr<FolderLock> lock;
    if (!WriteWorkBeforeClose(lock)) return false;
    g_app.g_wizardOpen = 0;
    g_app.g_mainFrameClosing = 1;
    for (CChildFrame* frame : ChildFrames()) frame->DestroyFrame();
    g_app.g_mainFrameClosing = 0;
    closed_ = true;
    SaveOnDestroy();
    return true;
}

namespace {
// True when the close has the user's work to write: the working timetable or a table changed.
bool CloseHasWorkToWrite() {
    if (g_app.g_dataLoaded != 1 || WritingSwitchedOff()) return false;
    if (g_placement.g_timetableModified == 1) return true;
    for (int number = 2; number <= 20; ++number)
        if (const int* flag = SavedTableFlag(number); flag && *flag) return true;
    return false;
}

// Asks whether to end without writing the working timetable, which no write can keep as it was made
// (another window changed the period's week shape); No cancels the close and the work goes on.
bool AskToEndWithoutWritingWork() {
    return ShowMessage("作業中の時間割の変更は、\nTEMP9999に書き込めません。\n" + std::string(kShapeChangedElsewhereText) +
                           "\n\n書き込まずに終了すると、作業中の時間割の、\nTEMP9999に書き込んでいない変更は"
                           "失われます。\n書き込まずに終了しますか。\n"
                           "「いいえ」を選ぶと終了を取り消します。作業を続け、\nファイル ＞ 期間 で期間を選び直すと、\n"
                           "新しい名前で保存できます。",
                       kSystemCaption, MB_YESNO | MB_ICONWARNING | MB_TASKMODAL) == IDYES;
}

// Asks whether to try the close's writes again; No cancels the close and the work goes on.
bool AskToWriteAgain(const std::string& why) {
    return ShowMessage(why + "\n変更したデータを書き込めないため、終了できません。\nもう一度書き込みますか。\n"
                             "「いいえ」を選ぶと終了を取り消します（作業を続け、保存し直すことができます）。",
                       kSystemCaption, MB_YESNO | MB_ICONWARNING | MB_TASKMODAL) == IDYES;
}
}  // namespace

bool CMainFrame::WriteWorkBeforeClose(std::unique_ptr<FolderLock>& lock) {
    if (!CloseHasWorkToWrite()) return true;
    const TableSaveEnd end;
    // No box waits for the user while the folder is held: a box left open would keep every other
    // computer from it. After each answer the lock is taken again and the files looked at again
    // before the first write. The user's word to save over another program's change is taken up
    // under the next hold, which lasts through every write of the close, and by nothing after it.
    SaveOverWord word;
    for (;;) {
        lock = std::make_unique<FolderLock>(g_settings.g_dataFolder);
        if (!lock->Held()) {
            // A lock that a computer now off may have left is taken over on the user's word, as at
            // every save of the window; at No the close is cancelled and the work goes on.
            if (lock->MayBeTakenOver() && FolderLockTakeOverOffered()) {
                if (!TellFolderBusy(*lock, kSystemCaption)) {
                    lock.reset();
                    return false;
                }
            } else {
                const FolderLockHolder holder = lock->Holder();
                lock.reset();
                if (!AskToWriteAgain(FolderBusyText(holder))) return false;
                continue;
            }
        }
        // Tables read before another program changed their folder are not written over its work:
        // the files are named, the folder read again on the user's word, and the close cancelled;
        // or, on the user's word, the close goes on over the change the box named, looking at the
        // files again under the lock taken again.
        SaveOverUnderThisHold(std::exchange(word, {}), CurrentPeriodFolder());
        if (AnyTableModified())
            if (const auto changed = KnownFilesChangedIn(CurrentPeriodFolder()); !changed.empty()) {
                word = ChangesSeen(changed);
                const std::string records = ChangedTablesText(changed, true);
                lock.reset();
                word.given = TellFilesChangedSinceRead(changed, kSystemCaption, KeepWorkWay::kSaveOver, records);
                if (word.given) continue;
                return false;
            }
        // The working timetable first: the screens' own writes at their close then find it written.
        // Work that no write can keep goes on the user's word, or the close is cancelled: asking to
        // write it again could never end the program.
        if (g_placement.g_timetableModified != 1) return true;
        if (CurrentPeriodShapeChangedElsewhere()) {
            lock.reset();
            if (!AskToEndWithoutWritingWork()) return false;
            g_placement.g_timetableModified = 0;
            continue;
        }
        const int saved = SaveWorkTimetable();
        if (saved == TIMETABLE_SAVED) return true;
        lock.reset();
        // Another program's work in the working copy, or in the tables, is not written over: the
        // files are named with the folder free, and the close cancelled.
        if (saved == TIMETABLE_CHANGED_ELSEWHERE) {
            TellTimetableChangedElsewhere();
            return false;
        }
        if (!AskToWriteAgain("TEMP9999が書き込めませんでした。")) return false;
    }
}

void CMainFrame::SaveOnDestroy() {
    if (g_app.g_dataLoaded != 1) return;
    RunCommand([] { SaveAfterScreenClose(g_flags.g_curScreen); });
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (OnClose())
        e->accept();
    else
        e->ignore();
}
