#pragma once
// What the partial fix (部分確定, 408) and allocation (割当, 407) screens share: the timetable of
// every class on one sheet, drawn with the zoomable display font, with its two scroll bars, the
// commands of their toolbar (罫線変更, 表示変更, フォント変更, 拡大, 縮小) and their close: the
// working timetable TEMP9999 written when the store changed, the standard display font back, and
// the creation screen opened again (not while the set-up wizard is open).
#include "data/host/display_layout.h"
#include "models/display/display_env.h"
#include "screens/common/screen_canvas.h"
#include "shell/command_ids.h"

class QScrollBar;

// Commands of the sheet screens' toolbar (font and zoom are those of shell/command_ids.h).
inline constexpr int CMD_SHEET_LINE_STYLES = 1018;   // 罫線変更
inline constexpr int CMD_SHEET_DISPLAY_MODE = 32872;  // 表示変更

class CClassSheetView : public CDrawnScreenView {
    Q_OBJECT
public:
    // sheetTopLines: the sheet's top in display-font lines (1 or 2).
    CClassSheetView(IScreenFrame& frame, int sheetTopLines);

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    // The layout the sheet is drawn with (held by the screen's kind for the whole run).
    virtual DisplayLayoutRec& Layout() = 0;
    // The week the sheet shows (0 week 1, 1 week 2, 2 every day).
    int Week() const { return week_; }
    QScrollBar* VerticalBar() const { return vbar_; }
    QScrollBar* HorizontalBar() const { return hbar_; }

    // The window point of a cell of the sheet: a little inside the cell of the class row and the
    // column (0-based from the first day shown), which is scrolled into view first.
    DrawPoint CellPoint(int classRow, int column);
    // The cell under a window point: its class row and column (0-based from the first day shown);
    // false outside the sheet's cells.
    bool CellAt(int x, int y, int& classRow, int& column);

protected:
    void Paint(IDrawContext& dc) override;
    // A click on a cell of the sheet.
    virtual void OnCellClick(int classRow, int column) = 0;
    // The display-mode dialog's heading mode for this screen.
    virtual int DisplayModeHeading() const = 0;

    DisplayEnv SheetEnv(IDrawContext* dc) const;
    int Left() const;
    int Top() const;

    int week_ = 0;

private:
    void PlaceBars();
    void OnLineStyles();
    void OnDisplayMode();
    void OnDisplayFont();
    void OnZoom(bool larger);

    int sheetTopLines_;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    bool placingBars_ = false;
};

// The all-class layout of a sheet screen as the program starts: cells 8 characters wide, names 8,
// half-character spacing, two lines a cell (subject and teacher).
DisplayLayoutRec ClassSheetLayoutPreset();
