#pragma once
// 割当 (screen 407): the timetable of every class on one sheet; a click on a placed piece opens the
// allocation dialog, in which the user gives the piece other teachers (or, in the 教室 mode of the
// dialog bar, other rooms) for every period of its lesson or, splitting the lesson, for the
// clicked period alone. The piece is then scored again in place.
#include "screens/creation/class_sheet_view.h"

// The modes of the dialog bar.
inline constexpr int CMD_ALLOCATE_TEACHERS = 1035;  // 先生
inline constexpr int CMD_ALLOCATE_ROOMS = 1038;     // 教室

class CScr3S0v : public CClassSheetView {
    Q_OBJECT
public:
    explicit CScr3S0v(IScreenFrame& frame);

    void OnInitialUpdate() override;
    DisplayLayoutRec& Layout() override;

    // 0 teachers, 1 rooms.
    int Mode() const { return mode_; }
    // The allocation of the piece in the class cell at the day (of the cycle) and period: the
    // dialog, then the change; true when the dialog was confirmed.
    bool Reallocate(int classRow, int day, int period);

protected:
    void OnCellClick(int classRow, int column) override;
    int DisplayModeHeading() const override { return 0; }

private:
    int mode_ = 0;
};
