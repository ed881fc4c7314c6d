#pragma once
// The school information screen (学校情報設定, 201): the counts of the master tables and the
// school's teacher limits, the school-wide slot grid whose cells a left click steps through ×, 学,
// 道, 総, 選 and 裁 and a right click clears, and in the fixed two-week mode the table of the Saturday
// links. The screen refuses to close while a link's partner cell in the other week is not set; as
// it closes it writes KLMBAS00.DAT when the links changed.
#include <vector>

#include "data/host/draw_context.h"
#include "models/basic/school_slots.h"
#include "screens/screen_view.h"

class DrawnCanvas;

class CSchoolInfoView : public CScreenView {
    Q_OBJECT
public:
    explicit CSchoolInfoView(IScreenFrame& frame);

    void OnInitialUpdate() override;
    bool QueryCloseScreen() override;
    void OnScreenDestroy() override;

    // Clicks at a point of the view.
    void OnLButtonDown(int x, int y);
    void OnRButtonDown(int x, int y);

    // Where things lie, in pixels of the view (for clicks and tests).
    // The cell (day, period) under a point, false outside the grid.
    bool GridCellAt(int x, int y, int& day, int& period) const;
    // The Saturday period and the column (0 week, 1 day, 2 period) of the link table under a point,
    // false outside its click columns or outside the fixed two-week mode.
    bool LinkCellAt(int x, int y, int& period, int& column) const;
    // The centre of a grid cell and of a link-table cell.
    QPoint GridCellCentre(int day, int period) const;
    QPoint LinkCellCentre(int period, int column) const;
    const QImage& Picture() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int GridLeft() const;
    int DayWidth() const;
    int HeaderTop() const;
    int RowHeight() const;
    int LinkLeft() const;
    int LinkColumnLeft(int column) const;
    void Paint(IDrawContext& dc);
    void PaintSummary(IDrawContext& dc);
    void PaintGrid(IDrawContext& dc);
    void PaintLinks(IDrawContext& dc);
    void Redraw();

    DrawnCanvas* canvas_;
    std::vector<SchoolSummaryCell> summary_;
};
