#include "screens/creation/partial_fix_view.h"

#include "data/state.h"
#include "models/creation/creation_commands.h"
#include "models/creation/partial_fix.h"
#include "shell/screen_table.h"
#include "shell/screen_views.h"

namespace {
// The sheet's layout and scroll origin stay as the user left them until the program ends.
DisplayLayoutRec& PartialFixLayout() {
    static DisplayLayoutRec layout = ClassSheetLayoutPreset();
    return layout;
}
}  // namespace

CScr3E0v::CScr3E0v(IScreenFrame& frame) : CClassSheetView(frame, 1) {}

DisplayLayoutRec& CScr3E0v::Layout() { return PartialFixLayout(); }

void CScr3E0v::OnInitialUpdate() {
    // The week chosen in the fix dialog; a cycle is shown whole.
    week_ = g_settings.g_timetableMode == TT_MODE_CYCLE ? 2 : g_creationScreen.g_fixWeek;
    CClassSheetView::OnInitialUpdate();
}

void CScr3E0v::OnCellClick(int classRow, int column) {
    // The cell's state shows at once: fixed black, released in the colour of its score.
    if (TogglePartialFix(nullptr, week_, classRow, column) != 0) LayOut();
}

namespace {
const ScreenViewRegistration kPartialFixScreen{SCREEN_PARTIAL_FIX,
                                               [](IScreenFrame& frame) -> QWidget* { return new CScr3E0v(frame); }};
}  // namespace
