#include "screens/creation/allocation_view.h"

#include "data/host/message_service.h"
#include "data/state.h"
#include "models/creation/allocation.h"
#include "models/display/display_env.h"
#include "platform/modal_dialog.h"
#include "screens/creation/allocation_dialog.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"
#include "shell/shell.h"

namespace {
constexpr int kModeBar = 301;

// The sheets of the two modes (the rooms' cells name the room before the teacher); they stay as
// the user left them until the program ends.
DisplayLayoutRec& AllocationLayout(int mode) {
    static DisplayLayoutRec layouts[2] = {ClassSheetLayoutPreset(), [] {
                                              DisplayLayoutRec rooms = ClassSheetLayoutPreset();
                                              rooms.kno2 = 4;
                                              rooms.kno3 = 3;
                                              return rooms;
                                          }()};
    return layouts[mode == ALLOCATE_ROOMS ? 1 : 0];
}
}  // namespace

CScr3S0v::CScr3S0v(IScreenFrame& frame) : CClassSheetView(frame, 2) {
    const auto modeOf = [](int id) { return id == CMD_ALLOCATE_ROOMS ? ALLOCATE_ROOMS : ALLOCATE_TEACHERS; };
    commands_.Add({CMD_ALLOCATE_TEACHERS, CMD_ALLOCATE_ROOMS}, [this, modeOf](int id) {
        mode_ = modeOf(id);
        LayOut();
    }, [this, modeOf](int id) { return CommandUiState{true, mode_ == modeOf(id)}; });
}

DisplayLayoutRec& CScr3S0v::Layout() { return AllocationLayout(mode_); }

void CScr3S0v::OnInitialUpdate() {
    mode_ = ALLOCATE_TEACHERS;
    // The first week (the dialog bar offers no other); a cycle is shown whole.
    week_ = g_settings.g_timetableMode == TT_MODE_CYCLE ? 2 : 0;
    if (IShell* shell = Shell()) {
        shell->AddDialogBarCommand(kModeBar, CMD_ALLOCATE_TEACHERS, "先生", true);
        shell->AddDialogBarCommand(kModeBar, CMD_ALLOCATE_ROOMS, "教室", true);
    }
    CClassSheetView::OnInitialUpdate();
}

void CScr3S0v::OnCellClick(int classRow, int column) {
    const int periods = g_settings.g_periodsPerDay;
    if (periods <= 0) return;
    const int day = WeekDayOffset(week_) + column / periods + 1;
    Reallocate(classRow, day, column % periods + 1);
}

bool CScr3S0v::Reallocate(int classRow, int day, int period) {
    // Empty cells, special subjects and the halves of split pairs are not allocated here.
    const int piece = AllocatablePiece(classRow, day, period);
    if (piece == 0) return false;
    CAllocationDlg dialog(this, mode_, classRow, day, period, piece);
    if (dialog.DoModal() != IDOK) return false;
    const int result = ::Reallocate(nullptr, classRow, day, period, dialog.choice);
    LayOut();
    const std::string refusal = AllocationRefusalText(result);
    if (!refusal.empty()) ShowMessage(refusal, "割当て", MB_OK | MB_ICONINFORMATION);
    return true;
}

namespace {
const ScreenViewRegistration kAllocationScreen{SCREEN_ALLOCATION,
                                               [](IScreenFrame& frame) -> QWidget* { return new CScr3S0v(frame); }};
}  // namespace
