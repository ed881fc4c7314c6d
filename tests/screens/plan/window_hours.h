#pragma once
// The table of 時数計算 (406) in the started program, read back for comparison with kelmor-cli hours.
#include <gtest/gtest.h>

#include "app/main_frame.h"
#include "data/sjis_text.h"
#include "screens/plan/hour_count_view.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/screens/plan/command_line_hours.h"

// The window's table for the grade, as 時数計算 of the screen's toolbar calculates it: hours by class
// and subject code. The screen is closed again.
inline ClassSubjectHours WindowHours(CMainFrame& frame, int grade) {
    frame.DispatchCommand(CMD_HOUR_COUNT);
    Pump();
    CChildFrame* child = frame.ActiveChild();
    auto* view = child ? dynamic_cast<CScr3X0v*>(child->View()) : nullptr;
    if (!view) {
        ADD_FAILURE() << "時数計算 does not open";
        return {};
    }
    view->OnSelectTarget(grade - 1);
    frame.DispatchCommand(CScr3X0v::kCalculateCommand);
    const HourCountTable& table = view->Table();
    EXPECT_TRUE(table.unread.empty());
    ClassSubjectHours hours;
    for (std::size_t r = 0; r < table.rows.size() && r < table.counts.size(); ++r)
        for (std::size_t c = 0; c < table.classes.size(); ++c)
            hours[{FieldText(table.classes[c].code.data(), CODE_LEN), FieldText(table.rows[r].code.data(), CODE_LEN)}] =
                table.counts[r][c];
    child->DestroyFrame();
    Pump();
    return hours;
}
