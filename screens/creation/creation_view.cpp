#include "screens/creation/creation_view.h"

#include <cstdio>


#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/state.h"
#include "engine/overview_map.h"
#include "engine/rebuild.h"
#include "engine/timetable_load.h"
#include "models/files/timetable_files.h"
#include "platform/dialog_items.h"
#include "platform/message_pump.h"
#include "platform/sjis_codec.h"
#include "screens/common/screen_canvas.h"
#include "screens/creation/violation_list_dialog.h"
#include "shell/app_state.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

constexpr unsigned kQuestion = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL;

bool Ask(const char* text, const char* caption) { return ShowMessage(text, caption, kQuestion) == IDYES; }

constexpr const char* kHeaderTexts[kCounterColumnsShown] = {"未定", "確定", "○", "△", "×", "不可"};
constexpr const char* kRowTexts[kCounterRowsShown] = {"普通", "特別"};

// The text colour of a counter column: 確定 white, ○ blue, △ orange, × red, the others black.
COLORREF CounterColour(int column) {
    switch (column) {
        case SHOWN_FIXED: return RGB(255, 255, 255);
        case SHOWN_CLEAN: return HighlightColor(1);
        case SHOWN_CONSIDERED: return HighlightColor(0);
        case SHOWN_ABSOLUTE: return HighlightColor(2);
        default: return RGB(0, 0, 0);
    }
}

// Marks a run for its duration: the screen refuses to close and commands wait for its end.
class RunScope {
public:
    explicit RunScope(int& runActive) : runActive_(runActive) {
        runActive_ = 1;
        g_app.g_creationRunActive = 1;
    }
    ~RunScope() {
        runActive_ = 0;
        g_app.g_creationRunActive = 0;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    int& runActive_;
    LongOperationGuard operation_;
};

}  // namespace

// The creation host of the screen: the engine draws into the screen's picture through the context
// lent for the run, pumps the window's messages (the dialogs' 中止 among them) and asks the user
// before a stop. The stop request is the screen's own, set by the run dialogs.
class CScr3c0v::Host : public CreationHost {
public:
    explicit Host(CScr3c0v& view) : view_(view) {}

    void ShowProgress(int position, int count) override {
        if (IShell* shell = Shell()) shell->SetProgressText(QString::asprintf("(%4d /%4d)", position, count));
    }
    void PumpMessages() override {
        // What the run drew so far goes to the screen with the next paint.
        view_.canvas_->update();
        ::PumpMessages();
    }
    bool ConfirmStop(const std::string& text, const std::string& caption) override {
        return ShowMessage(text, caption, kQuestion) == IDYES;
    }
    bool StopRequested() override { return stop; }
    void WithdrawStopRequest() override { stop = false; }
    void DrawCreationCounters() override {
        if (dc) view_.DrawCreationCounters(*dc);
    }
    void DrawOverview(int week) override { ::DrawOverview(dc, week); }
    void DrawOverviewCell(int classRow, int day, int period, int state) override {
        ::DrawOverviewCell(dc, classRow, day, period, state);
    }
    // The run's status labels are never drawn on this screen.
    void PrepareRunLabels() override {}
    void ClearStatusLabel() override {}
    IDrawContext* DrawContext() override { return dc; }

    bool stop = false;
    // The context on the screen's picture while a run works; none otherwise.
    IDrawContext* dc = nullptr;

private:
    CScr3c0v& view_;
};

CScr3c0v::CScr3c0v(IScreenFrame& frame) : CDrawnScreenView(frame), host_(std::make_unique<Host>(*this)) {
    AddCommands();
}

CScr3c0v::~CScr3c0v() = default;

void CScr3c0v::OnInitialUpdate() {
    m_controlsBound = 1;
    m_runActive = 0;
    // The screen always opens on the first week, with the grids built again from the store.
    g_engine.g_targetWeek = 0;
    for (int c = 0; c < kCounterColumnsShown; ++c) {
        CLabelBox& h = headers_[std::size_t(c)];
        h.SetText(Utf8ToSjis(kHeaderTexts[c]));
        h.SetAttr(CLabelBox::kTextEffect, 1);
        h.SetColor(CLabelBox::kTextColor, RGB(0, 0, 0));
        for (int r = 0; r < kCounterRowsShown; ++r) {
            CLabelBox& cell = counters_[std::size_t(r)][std::size_t(c)];
            cell.SetColor(CLabelBox::kTextColor, CounterColour(c));
            // The white count of the fixed cells goes on a darker ground to be read.
            if (c == SHOWN_FIXED) cell.SetColor(CLabelBox::kBackColor, kBevelShadow);
        }
    }
    for (int r = 0; r < kCounterRowsShown; ++r) {
        CLabelBox& label = rowLabels_[std::size_t(r)];
        label.SetText(Utf8ToSjis(kRowTexts[r]));
        label.SetAttr(CLabelBox::kTextEffect, 1);
        label.SetColor(CLabelBox::kTextColor, RGB(0, 0, 0));
    }
    RebuildTimetable(nullptr);
    m_dialogMode = MODE_REST;
    canvas_->setGeometry(rect());
    LayOut();
}

DrawRect CScr3c0v::OverviewRect() const {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    return {2 * c, 2 * l, canvas_->width() - 2 * c, canvas_->height() - 5 * l};
}

void CScr3c0v::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    // Nothing is drawn before the screen's first filling.
    if (m_dialogMode == MODE_OPENING) return;
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const DrawRect r = OverviewRect();
    const int week = g_engine.g_targetWeek;
    DrawOverviewFrame(&dc, r.top, r.left, r.bottom, r.right, week);
    ::DrawOverview(&dc, week);
    DrawCounterTable(dc);
    dc.SelectFont(previous);
}

void CScr3c0v::LayOutCounterTable() {
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int top = canvas_->height() - 5 * l + l / 2;
    const int rowHeight = l + l / 4;
    for (int column = 0; column < kCounterColumnsShown; ++column) {
        const int left = (9 + 5 * column) * c, right = (14 + 5 * column) * c - 1;
        headers_[std::size_t(column)].SetRect(left, top, right, top + rowHeight - 1);
        for (int row = 1; row <= kCounterRowsShown; ++row) {
            const int y = top + row * rowHeight;
            counters_[std::size_t(row - 1)][std::size_t(column)].SetRect(left, y, right, y + rowHeight - 1);
        }
    }
    for (int row = 1; row <= kCounterRowsShown; ++row) {
        const int y = top + row * rowHeight;
        rowLabels_[std::size_t(row - 1)].SetRect(2 * c, y, 9 * c - 1, y + rowHeight - 1);
    }
}

std::string CScr3c0v::CounterText(int row, int column) const {
    return counters_[std::size_t(row)][std::size_t(column)].GetText();
}

void CScr3c0v::DrawCreationCounters(IDrawContext& dc) {
    drawn_ = CountersShown();
    for (int row = 0; row < kCounterRowsShown; ++row) {
        for (int column = 0; column < kCounterColumnsShown; ++column) {
            char text[16];
            std::snprintf(text, sizeof text, "%4d", drawn_[std::size_t(row)][std::size_t(column)]);
            CLabelBox& cell = counters_[std::size_t(row)][std::size_t(column)];
            cell.SetText(text);
            // The inside is filled in the cell's own ground, then the text alone is drawn over it.
            dc.FillSolidRect({cell.left + 2, cell.top + 2, cell.left + cell.width - 3, cell.top + cell.height - 3},
                             cell.backColor);
            cell.transparent = 1;
            cell.DrawTextOnly(dc);
            cell.transparent = 0;
        }
    }
}

void CScr3c0v::DrawCounterTable(IDrawContext& dc) {
    if (m_controlsBound != 1) return;
    LayOutCounterTable();
    DrawCreationCounters(dc);
    for (CLabelBox& header : headers_) header.Draw(dc);
    for (int row = 0; row < kCounterRowsShown; ++row) {
        rowLabels_[std::size_t(row)].Draw(dc);
        for (CLabelBox& cell : counters_[std::size_t(row)]) cell.Draw(dc);
    }
}

bool CScr3c0v::QueryCloseScreen() { return m_runActive != 1; }

void CScr3c0v::OnScreenDestroy() {
    if (m_dialogMode == MODE_OPENING) return;
    // A failure is said; the store stays marked changed.
    static_cast<void>(KeepWorkTimetable());
    m_dialogMode = MODE_REST;
}

// ---- Runs ----

void CScr3c0v::RunOnScreen(const std::function<void(CreationHost& host)>& run) {
    {
        RunScope scope(m_runActive);
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        host_->dc = dc.get();
        run(*host_);
        host_->dc = nullptr;
    }
    // The state reached is shown, a stopped run's too.
    LayOut();
}

void CScr3c0v::RunAutoCreation() {
    RunOnScreen([](CreationHost& host) { RunAutomaticCreation(host); });
}

void CScr3c0v::RunOptimisation() {
    RunOnScreen([](CreationHost& host) { RunOptimisationLoop(host); });
    m_dialogMode = MODE_REST;
}

void CScr3c0v::ShowWeek(int week) {
    g_engine.g_targetWeek = week == 1 && g_settings.g_timetableMode == TT_MODE_VARIABLE ? 1 : 0;
    LayOut();
}

void CScr3c0v::RequestStop() { host_->stop = true; }

void CScr3c0v::WithdrawStop() { host_->stop = false; }

// ---- Commands ----

void CScr3c0v::AddCommands() {
    commands_.Add(CMD_CREATE_AUTO, [this] { OnAutoCreate(); });
    commands_.Add(CMD_CREATE_OPTIMISE, [this] { OnOptimise(); });
    commands_.Add(CMD_CREATE_INITIALISE, [this] { OnInitialise(); });
    commands_.Add(CMD_CREATE_FIX, [this] { OnFix(); });
    commands_.Add(CMD_CREATE_VIOLATIONS, [this] { OnViolationList(); });
    // The tools that replace this screen are offered once they are there.
    const auto built = [](int screen) { return [screen] { return CommandUiState{IsScreenBuilt(screen)}; }; };
    commands_.Add(CMD_CREATE_MANUAL, [this] { SwitchToScreen(SCREEN_MANUAL, MODE_REST); }, built(SCREEN_MANUAL));
    commands_.Add(CMD_CREATE_SWAP, [this] { SwitchToScreen(SCREEN_MANUAL_SWAP, MODE_SWAP); }, built(SCREEN_MANUAL_SWAP));
    commands_.Add(CMD_CREATE_ALLOCATE, [this] { SwitchToScreen(SCREEN_ALLOCATION, MODE_ALLOCATE); }, built(SCREEN_ALLOCATION));
    commands_.Add(CMD_SCREEN_TIMETABLE_LOAD, [this] { OnTimetableFile(TFM_OPEN, MODE_LOAD); });
    commands_.Add(CMD_SCREEN_TIMETABLE_SAVE, [this] { OnTimetableFile(TFM_SAVE, MODE_SAVE); });
    commands_.Add(CMD_SCREEN_TIMETABLE_DELETE, [this] { OnTimetableFile(TFM_DELETE, MODE_DELETE); });
}

void CScr3c0v::OnAutoCreate() {
    CAutoCreateDlg dialog(*this, this);
    dialog.weekIndex = g_engine.g_targetWeek;
    dialog.DoModal();
    // The week the dialog leaves targeted is the one shown.
    LayOut();
}

void CScr3c0v::OnOptimise() {
    m_dialogMode = MODE_OPTIMISE;
    RebuildTimetable(nullptr);
    LayOut();
    COptimiseDlg dialog(*this, this);
    if (dialog.DoModal() == 0) m_dialogMode = MODE_REST;
}

void CScr3c0v::OnInitialise() {
    m_dialogMode = MODE_INITIALISE;
    CPieceInitDlg dialog(this);
    dialog.week = g_engine.g_targetWeek;
    const int result = dialog.DoModal();
    m_dialogMode = MODE_REST;
    if (result != IDOK || !Ask("初期化してもよろしいですか。", "コマ初期化")) return;
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        InitialisePieces(dc.get(), dialog.week, dialog.action);
    }
    LayOut();
}

void CScr3c0v::OnFix() {
    m_dialogMode = MODE_FIX;
    CPieceFixDlg dialog(this);
    dialog.week = g_engine.g_targetWeek;
    if (QWidget* partial = GetDlgItem(&dialog, CPieceFixDlg::kPartialButton))
        partial->setEnabled(IsScreenBuilt(SCREEN_PARTIAL_FIX));
    const int result = dialog.DoModal();
    g_creationScreen.g_fixWeek = dialog.week;
    m_dialogMode = MODE_REST;
    if (result != IDOK) return;
    switch (dialog.action) {
        case FIX_RELEASE_ALL:
            if (!Ask("全コマ確定解除してもよろしいですか。", "コマ確定")) return;
            {
                std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
                ReleaseAllFixedPieces(dc.get(), dialog.week);
            }
            LayOut();
            break;
        case FIX_ALL:
            if (!Ask("全コマ確定してもよろしいですか。", "コマ確定")) return;
            FixAllPieces(g_creationScreen.g_fixWeek);
            LayOut();
            break;
        case FIX_PARTIAL: SwitchToScreen(SCREEN_PARTIAL_FIX, MODE_REST); break;
        default: break;
    }
}

void CScr3c0v::OnViolationList() {
    m_dialogMode = MODE_VIOLATIONS;
    CAbnormalPieceListDlg dialog(this);
    dialog.DoModal();
    m_dialogMode = MODE_REST;
}

void CScr3c0v::SwitchToScreen(int screen, int dialogMode) {
    // A tool that is not there leaves this screen open.
    if (!IsScreenBuilt(screen)) return;
    m_dialogMode = dialogMode;
    // The main frame opens the other screen once this one has gone (and written the working
    // timetable).
    PostCommand(screen);
    Frame().DestroyFrame();
}

void CScr3c0v::OnTimetableFile(int fileMode, int dialogMode) {
    m_dialogMode = dialogMode;
    IShell* shell = Shell();
    const int result = shell ? shell->RunTimetableFileDialog(this, fileMode, false) : int(QDialog::Rejected);
    m_dialogMode = MODE_REST;
    if (fileMode == TFM_OPEN && result == QDialog::Accepted) {
        RebuildTimetable(nullptr);
        LayOut();
    }
}

namespace {
const ScreenViewRegistration kCreationScreen{SCREEN_CREATE,
                                             [](IScreenFrame& frame) -> QWidget* { return new CScr3c0v(frame); }};
}  // namespace
