#pragma once
// 部分確定 (screen 408): the timetable of every class on one sheet, for the week chosen in the fix
// dialog; a click on a class cell fixes its piece, so that later automatic passes leave it where
// it is, or releases it again. Fixed cells are drawn in black.
#include "screens/creation/class_sheet_view.h"

class CScr3E0v : public CClassSheetView {
    Q_OBJECT
public:
    explicit CScr3E0v(IScreenFrame& frame);

    void OnInitialUpdate() override;
    DisplayLayoutRec& Layout() override;

protected:
    void OnCellClick(int classRow, int column) override;
    int DisplayModeHeading() const override { return 1; }
};
