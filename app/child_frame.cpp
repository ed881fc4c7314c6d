#include "app/child_frame.h"

#include <set>

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

#include "app/navigation_panel.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "data/timetable/pieces.h"
#include "engine/placement.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "models/print/print_tool.h"
#include "shell/app_state.h"
#include "shell/screen_table.h"
#include "models/exam/exam_table.h"
#include "platform/double_click.h"
#include "platform/drawn_view.h"
#include "ui/frame_fonts.h"

namespace {
constexpr unsigned kQuestion = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL;

bool Ask(const char* text, const char* caption) { return ShowMessage(text, caption, kQuestion) == IDYES; }

QRect RectOf(const std::array<int, 4>& r) { return QRect(r[0], r[1], r[2] - r[0], r[3] - r[1]); }

// The frame that holds a view (nullptr for none).
CChildFrame* FrameOfView(QWidget* view) {
    QWidget* w = view;
    while (w && !qobject_cast<CChildFrame*>(w)) w = w->parentWidget();
    return qobject_cast<CChildFrame*>(w);
}
}  // namespace

void UpdateTimetableStore(int screen) {
    if (screen < 400 || screen >= 600) return;
    auto& f = g_flags;
    if (f.g_linkState == 0) {
        RelinkAndRebuild();
        f.g_dataChangeLevel = 0;
    }
    if (f.g_linkState == 2) {
        BuildPieceOrder();
        f.g_linkState = 1;
    }
    switch (f.g_dataChangeLevel) {
    case 1:
        RebuildAndRedraw(nullptr);
        break;
    case 2:
        RelinkAndRedraw(nullptr);
        break;
    case 3:
        // Changes not yet written stay in the store, whose cells follow the pieces: its file lacks them.
        if (g_placement.g_timetableModified == 1) {
            static_cast<void>(RelinkKeepingTimetable(nullptr));
            break;
        }
        RelinkAndRebuild();
        f.g_dataChangeLevel = 0;
        if (f.g_workTimetableValid == 1) LoadWorkTimetable(nullptr);
        break;
    default:
        break;
    }
}

CChildFrame::CChildFrame(IChildFrameHost& host) : host_(host), screen_(g_flags.g_curScreen) {
    setWindowTitle(QString::fromUtf8(LevelTitle()));
    document_.SetTitle("");
    SetupChildFrame(*this, screen_);
    restored_ = geometry();
}

CChildFrame::~CChildFrame() = default;

namespace {
// The screen's minimum size from the table (none for a screen without a row).
QSize ScreenMinimumSize(int screen) {
    const ScreenInfo* row = FindScreen(screen);
    return row ? QSize(row->minCells * g_frameFonts.g_charWidth, row->minLines * g_frameFonts.g_lineHeight) : QSize(0, 0);
}
}  // namespace

void SetupChildFrame(CChildFrame& frame, int screen) {
    std::string caption;
    if (screen == SCREEN_MANUAL)
        caption = std::string(ScreenCaption(screen, false)) + std::to_string(g_app.g_manualScreenCount + 1);
    else
        caption = ScreenCaption(screen, g_app.g_sharedEntryMode == 1);
    frame.setWindowTitle(QString::fromStdString(caption));
    frame.setMinimumSize(ScreenMinimumSize(screen));
    frame.setGeometry(RectOf(GetScreenRect(screen)));
}

std::array<int, 4> GetScreenRect(int screen) {
    const std::size_t slot = std::size_t(ScreenSlotIndex(screen));
    auto& a = g_app;
    if (a.g_screenRectSaved[slot] != 1) {
        a.g_screenRects[slot] = DefaultScreenRect(screen);
        a.g_screenRectSaved[slot] = 1;
    }
    return a.g_screenRects[slot];
}

bool CChildFrame::ConfirmClose(bool printEditsAsked) {
    if (!ConfirmScreenClose(printEditsAsked)) return false;
    auto* view = dynamic_cast<IScreenView*>(View());
    return !view || view->QueryCloseScreen();
}

bool CChildFrame::ConfirmScreenClose(bool printEditsAsked) const {
    const auto& a = g_app;
    switch (screen_) {
    case SCREEN_EVENTS:
        return a.g_eventsEdited != 1 || Ask("行事が変更されています。", "行事情報設定");
    case SCREEN_TOOL_TEACHER:
        return printEditsAsked || g_printTool.g_printToolUnsaved[std::size_t(PrintToolKind(screen_))] != 1 ||
               Ask("変更データがＰＬＤファイルに保存されていません。 このまま終了してよろしいですか。", "刷匠");
    case SCREEN_EXAM_TIMETABLE:
        return g_exam.g_examDirty != 1 || Ask("試験時間割が保存されていません。 このまま終了してよろしいですか。", "試験時間割");
    case SCREEN_CREATE:
        return a.g_creationRunActive != 1;
    default:
        return true;
    }
}

QToolBar* CChildFrame::ToolBar() const {
    const ScreenInfo* row = FindScreen(screen_);
    return row && row->toolBar != 0 ? host_.ToolBar(row->toolBar) : nullptr;
}

QToolBar* CChildFrame::DialogBar() const {
    const ScreenInfo* row = FindScreen(screen_);
    if (!row) return nullptr;
    const int id = CompanionDialogBar(row->toolBar, screen_, TT_MODE_CYCLE);
    return id != 0 ? host_.DialogBar(id) : nullptr;
}

void CChildFrame::DestroyFrame() {
    if (destroyed_) return;
    destroyed_ = true;
    const bool maximized = isMaximized();
    g_app.g_lastChildMaximized = maximized ? 1 : 0;
    const std::size_t slot = std::size_t(ScreenSlotIndex(screen_));
    const QRect r = restored_;
    g_app.g_screenRects[slot] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    g_app.g_screenRectSaved[slot] = 1;
    host_.ChildFrameGoing(*this);

    if (auto* view = dynamic_cast<IScreenView*>(View())) view->OnScreenDestroy();
    hide();
    if (QMdiArea* area = mdiArea()) {
        area->removeSubWindow(this);
        // The work area stays in its maximised mode: the screen that comes to the front fills it,
        // as it does when the user switches screens (hidden and taken out, this one no longer
        // passes the mode on by itself).
        const auto rest = area->subWindowList(QMdiArea::StackingOrder);
        if (!rest.isEmpty()) {
            QMdiSubWindow* next = rest.last();
            area->setActiveSubWindow(next);
            if (maximized && !next->isMaximized() && !next->isMinimized()) next->showMaximized();
        }
    }
    host_.ChildFrameGone(screen_);
    deleteLater();
}

void CChildFrame::closeEvent(QCloseEvent* e) {
    if (destroyed_) {
        e->accept();
        return;
    }
    if (!ConfirmClose()) {
        e->ignore();
        return;
    }
    e->accept();
    DestroyFrame();
}

void CChildFrame::TrackRestoredRect() {
    if (destroyed_ || isMaximized() || isMinimized() || !mdiArea()) return;
    restored_ = geometry();
}

void CChildFrame::changeEvent(QEvent* e) {
    QMdiSubWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange) return;
    // The screen's minimum size holds while it is dragged; maximised it fills the work area
    // whatever its width, scrolled by its own bars, so that the work area shows no bars of its own
    // beside them.
    if (isMaximized()) setMinimumSize(0, 0);
    else if (!isMinimized()) ApplyMinimumSize();
}

bool CChildFrame::event(QEvent* e) {
    // The view asked for another least size (a larger font needs more room).
    if (e->type() == QEvent::LayoutRequest && !isMaximized() && !isMinimized()) ApplyMinimumSize();
    return QMdiSubWindow::event(e);
}

void CChildFrame::ApplyMinimumSize() {
    QSize least = ScreenMinimumSize(screen_);
    if (const QWidget* view = widget()) {
        // The title bar and the edges around the view.
        const QMargins edges = contentsMargins();
        least = least.expandedTo(view->minimumSize().grownBy(edges));
    }
    setMinimumSize(least);
}

void CChildFrame::moveEvent(QMoveEvent* e) {
    QMdiSubWindow::moveEvent(e);
    TrackRestoredRect();
}

void CChildFrame::resizeEvent(QResizeEvent* e) {
    QMdiSubWindow::resizeEvent(e);
    TrackRestoredRect();
}

int InitScreenView(QWidget* /*view*/, int screen) {
    g_flags.g_curScreen = screen;
    UpdateTimetableStore(screen);
    return 1;
}

void CChildFrame::OnActivatedAgain() {
    if (destroyed_) return;
    if (!activatedBefore_) {
        activatedBefore_ = true;
        return;
    }
    if (auto* view = dynamic_cast<IScreenView*>(View())) view->OnTablesChanged();
    RedrawView();
}

void CChildFrame::RedrawView() {
    QWidget* view = View();
    if (!view) return;
    if (auto* drawn = qobject_cast<DrawnView*>(view)) drawn->Redraw();
    for (DrawnView* drawn : view->findChildren<DrawnView*>())
        if (drawn->isVisible()) drawn->Redraw();
    view->repaint();
}

void CChildFrame::CloseLater() {
    // The screen is going: a press that reaches it before its close (the second click of a double
    // click whose first asked for the close) would act on a screen about to close.
    DropPressesWhileClosing(*this);
    QTimer::singleShot(0, this, [this] {
        close();
        if (!destroyed_) TakePressesAgain(*this);
    });
}

void CloseScreenFrame(QWidget* view, int /*screen*/) {
    if (CChildFrame* frame = FrameOfView(view)) frame->CloseLater();
}

int ActivateScreen(int screen, QWidget* view) {
    // A hand-over that comes while the same screen is being handed control is not run twice.
    static std::set<int> active;
    if (!active.insert(screen).second) return 0;
    g_flags.g_curScreen = screen;
    UpdateTimetableStore(screen);
    if (CChildFrame* frame = FrameOfView(view); frame && frame->mdiArea()) {
        frame->mdiArea()->setActiveSubWindow(frame);
        frame->raise();
        if (QWidget* v = frame->View()) v->update();
    }
    active.erase(screen);
    return 1;
}
