#pragma once
// What the drawn screens and dialogs of creation share: the drawn surface whose picture the owner
// paints and whose clicks it handles, a screen view that fills its frame with such a surface, and
// the set-up and drawing of a list table whose rows are given as cell texts.
#include <functional>
#include <string>
#include <vector>

#include "data/host/draw_context.h"
#include "platform/drawn_view.h"
#include "screens/screen_view.h"

class CListTable;
class TableScrollBar;

class CScreenCanvas : public DrawnView {
    Q_OBJECT
public:
    explicit CScreenCanvas(QWidget* parent);

    std::function<void(IDrawContext& dc)> onDraw;
    std::function<void(int x, int y)> onPress;
    std::function<void(int x, int y)> onDoubleClick;

protected:
    void OnDraw(IDrawContext& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A screen whose view is one drawn surface filling its frame: the surface follows the view's size
// and the screen lays itself out again in it.
class CDrawnScreenView : public CScreenView {
    Q_OBJECT
public:
    explicit CDrawnScreenView(IScreenFrame& frame);
    // The screen's picture.
    const QImage& Picture() const;

protected:
    // Lays the screen out in the surface's size and draws it again.
    virtual void LayOut() { canvas_->Redraw(); }
    virtual void Paint(IDrawContext& dc) = 0;
    void resizeEvent(QResizeEvent* event) override;

    CScreenCanvas* canvas_ = nullptr;
};

// A list table with the columns (widths in characters), the header and the row count given, laid
// out in rect of the surface with its scroll bar.
void LayOutListTable(CListTable& list, DrawnView& surface, TableScrollBar* bar, const std::vector<int>& widths,
                     const std::string& header, int rows, const DrawRect& rect);
// A point a little inside a cell of a list table (the point a click on the cell lands on); the row
// is first scrolled into view.
DrawPoint ListCellPoint(CListTable& list, TableScrollBar* bar, int row, int column = 0);
// The cells of the rows on the visible lines, then the empty lines below the last row; rowColour,
// when given, sets the text colour of each row before it is drawn.
void DrawListCells(CListTable& list, IDrawContext& dc, const std::vector<std::vector<std::string>>& rows,
                   const std::function<void(int row)>& rowColour = {});
