#pragma once
// The creation screen (時間割作成, screen 405): the overview map of every class cell of the week
// shown, coloured by state, and under it the twelve counters (未定, 確定, ○, △, ×, 不可 of the
// ordinary and the special pieces). From its toolbar the user runs automatic creation and the
// optimisation loop, initialises and fixes pieces, reads the violation list, loads, saves and
// deletes named timetables and switches to the manual, exchange and allocation screens. Closing it
// writes the working timetable TEMP9999 when the store changed.
//
// The runs execute on the window's thread inside the run dialogs' 実行/はい: the screen hosts the
// engine (CreationHost), lends it a drawing context on its picture for the run, pumps the window
// messages between steps (so that 中止 is heard) and asks before a stop.
#include <array>
#include <functional>
#include <memory>

#include "data/host/draw_context.h"
#include "engine/creation_host.h"
#include "models/creation/creation_commands.h"
#include "screens/common/screen_canvas.h"
#include "screens/creation/creation_dialogs.h"
#include "shell/command_ids.h"
#include "ui/drawn_controls.h"

class CScr3c0v : public CDrawnScreenView, public ICreationRunScreen {
    Q_OBJECT
public:
    explicit CScr3c0v(IScreenFrame& frame);
    ~CScr3c0v() override;

    // What the screen is doing: -1 until its first filling, 0 at rest, else the dialog or switch
    // under way.
    enum DialogMode : int {
        MODE_OPENING = -1,
        MODE_REST = 0,
        MODE_VIOLATIONS = 1,
        MODE_LOAD = 2,
        MODE_SAVE = 3,
        MODE_FIX = 4,
        MODE_INITIALISE = 5,
        MODE_ALLOCATE = 6,
        MODE_OPTIMISE = 9,
        MODE_SWAP = 10,
        MODE_DELETE = 11,
    };

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    // The screen cannot close while a run works under its dialog.
    bool QueryCloseScreen() override;
    void OnScreenDestroy() override;

    // ICreationRunScreen: what the run dialogs send.
    void RunAutoCreation() override;
    void RunOptimisation() override;
    void ShowWeek(int week) override;
    void RequestStop() override;
    void WithdrawStop() override;

    // Writes the twelve counters of the week shown into the counter cells and draws their texts.
    void DrawCreationCounters(IDrawContext& dc);
    // Lays the counter table out and draws headers, row labels and counters in full.
    void DrawCounterTable(IDrawContext& dc);
    // The counters as the cells show them now.
    const ShownCounters& CountersDrawn() const { return drawn_; }
    // The text of a counter cell (Shift-JIS, "%4d").
    std::string CounterText(int row, int column) const;

    int DialogModeNow() const { return m_dialogMode; }
    bool RunActive() const { return m_runActive == 1; }

protected:
    void Paint(IDrawContext& dc) override;

private:
    class Host;
    friend class Host;

    void LayOutCounterTable();
    // A run of the engine on the screen: the screen cannot close meanwhile, the engine draws into
    // its picture through the host, and the picture is made again when the run has ended.
    void RunOnScreen(const std::function<void(CreationHost& host)>& run);
    // The rectangle of the overview in the client area (DrawOverviewFrame).
    DrawRect OverviewRect() const;

    void OnAutoCreate();
    void OnOptimise();
    void OnInitialise();
    void OnFix();
    void OnViolationList();
    void SwitchToScreen(int screen, int dialogMode);
    void OnTimetableFile(int fileMode, int dialogMode);

    std::unique_ptr<Host> host_;
    std::array<CLabelBox, kCounterColumnsShown> headers_;
    std::array<CLabelBox, kCounterRowsShown> rowLabels_;
    std::array<std::array<CLabelBox, kCounterColumnsShown>, kCounterRowsShown> counters_;
    ShownCounters drawn_{};

    int m_dialogMode = MODE_OPENING;
    int m_runActive = 0;
    int m_controlsBound = 0;
};
