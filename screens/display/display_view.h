#pragma once
// What the timetable display screens share: the drawn area (a backing image that every redraw
// goes to, with the cells' tooltips as the last drawing registered them), the layout and print
// format read at the start, the week shown with its dialog-bar buttons, the two scroll bars, the
// display font that 拡大 and 縮小 step while any display screen is open, and the commands every
// display toolbar carries (ruled lines, font, the print and export commands that come later).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/host/display_layout.h"
#include "models/display/display_env.h"
#include "models/display/display_views.h"
#include "models/print/layout_file.h"
#include "models/print/view_print.h"
#include "platform/drawn_view.h"
#include "screens/screen_view.h"

class QScrollBar;

// The drawn area of a display screen.
class CTimetableCanvas : public DrawnView {
    Q_OBJECT
public:
    explicit CTimetableCanvas(QWidget* parent);

    std::function<void(IDrawContext&)> draw;
    std::function<void(int x, int y)> click;
    // Runs after every drawing: the view lays its scroll bars out by what was drawn, also when
    // the canvas drew itself because the window was first shown or resized.
    std::function<void()> drawn;
    // The wheel over the sheet: the number of lines turned, down positive.
    std::function<void(int lines)> wheel;
    // The tooltips of the cells the last drawing registered.
    std::vector<CellTooltipRect> tooltips;
    // The tooltip of the cell at a point (UTF-8, one line per line of the text); "" for none.
    QString TooltipAt(int x, int y) const;

protected:
    void OnDraw(IDrawContext& dc) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

class CDisplayView : public CScreenView {
    Q_OBJECT
public:
    explicit CDisplayView(IScreenFrame& frame);

    const DisplayScreenInfo& Info() const { return *info_; }
    DisplayLayoutRec& Layout() { return layout_; }
    const PrintFormatRec& Format() const { return format_; }
    int Week() const { return week_; }
    CTimetableCanvas* Canvas() const { return canvas_; }
    QScrollBar* VerticalBar() const { return vbar_; }
    QScrollBar* HorizontalBar() const { return hbar_; }
    // The file the layout lives in: the template's file name ("KLMPRN1-000.DAT"; "" when none), or
    // a comparison's display settings file without ".DAT" ("KLMPRN1X").
    const std::string& TemplateName() const { return templateName_; }
    // What the user is being guided to do on the sheet: kGuidanceCopyTarget while the print
    // content edit waits for the target of a copy (the guidance line says so), kGuidanceCopySource
    // while it waits for a line to copy, else kGuidanceIdle.
    static constexpr int kGuidanceIdle = 0, kGuidanceCopySource = 5, kGuidanceCopyTarget = 6;
    int GuidanceState() const { return guidance_; }

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();
    void OnScreenDestroy() override;

    // Draws the whole view again now, into the backing image, and lays the scroll bars out.
    void RedrawView();
    // Every open display screen drawn again (after a change of the display font).
    static void RedrawDisplayViews();
    // The display font one point larger or smaller (拡大, 縮小), kept within 4 to 16 points, all
    // display screens drawn with it, then the settings file written with the new size.
    void ZoomFont(bool larger);

protected:
    // The picture of the screen on the canvas (the display font is selected, the background
    // filled).
    virtual void DrawView(IDrawContext& dc) = 0;
    // Ranges, positions and places of the scroll bars after a drawing.
    virtual void LayoutScrollBars() = 0;
    // A move of a scroll bar: the new position of the entity or day-and-period origin.
    virtual void OnScrolled(bool vertical, int position) = 0;
    // The line-style dialog's mode: 0 all lines, 1 the one-entity grids, 2 the room sheets and
    // the comparison sheets.
    virtual int LineStyleMode() const = 0;
    // A click on the canvas.
    virtual void OnCanvasClick(int /*x*/, int /*y*/) {}
    void resizeEvent(QResizeEvent* event) override;
    // The wheel moves the sheet as the vertical scroll bar does, or the horizontal one when the
    // sheet has no vertical bar.
    void OnWheel(int lines);

    // The drawing environment of the screen with the display metrics.
    DisplayEnv ScreenEnv(IDrawContext* dc, bool withTooltips);
    // Places a bar with its range and position (hidden when there is nothing to scroll).
    void PlaceBar(QScrollBar* bar, int maximum, int position, int page, const QRect& where);
    // The frame's caption: the screen's title, and the compared timetable's name for a comparison.
    void SetCaption();
    // Tells that a command of printing and output is not there yet.
    void NotAvailable() const;
    // In the print-layout mode: the edit of the printed text of the cell at a slot (print content
    // edit dialog), then the view drawn again.
    void EditPrintToolCell(int gridKind, int entity, int day, int period);
    // The print content edit's copy state (PRINT_EDIT_COPY_...): the guidance state, and the
    // guidance line "複写先を指定してください［copied］" while a copy target is to be chosen.
    void OnCopyState(int state, const std::string& copied);
    // The entity a one-entity view shows (0 for the all-entity sheets).
    virtual int ShownEntity() const { return 0; }

    const DisplayScreenInfo* info_ = nullptr;
    DisplayLayoutRec layout_{};
    PrintFormatRec format_;
    std::string templateName_;
    std::string openedTemplateName_;  // the template the view opened with
    // A comparison's layout changed by the user since its display settings file was read or written.
    bool layoutEdited_ = false;
    int week_ = 0;
    int guidance_ = kGuidanceIdle;
    CTimetableCanvas* canvas_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QScrollBar* hbar_ = nullptr;

private:
    void OnLineStyles();
    // After a change of the ruled lines: the template written with them (refused for an
    // auto-calculating one), or a comparison's display settings.
    void KeepLineStyles();
    void WriteComparisonSettings();
    void SavePrintToolWorkSet();
    // The print and preview of the view.
    ViewPrintOptions PrintOptions() const;
    void OnDisplayFont();
    void OnSort();
    // 書式設定: the format dialog on copies of the view's records, taken back on OK.
    void OnFormat();
    // 書式テンプレート管理 (mode 0) and 印刷 (mode 1, which prints from the dialog): the view takes
    // the template chosen there.
    void OnTemplates(int mode);
    // 比較: the timetable to compare with is chosen and read into the compare grids.
    void OnCompare();
    void OnBarAction(QScrollBar* bar, bool vertical, int action);
    bool placingBars_ = false;
};
