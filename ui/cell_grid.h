#pragma once
// A small spreadsheet-like control: a grid of text cells in rows and columns, each row with its own
// height and each column with its own width in pixels, each cell with its own text (Shift-JIS),
// colours and text format, and each column line and row line with its own pen. It paints through a
// picture of its own (no flicker) and tells its owner about clicks and double-clicks with the
// control id and column x 65536 + row. CSelectCellGrid adds a header row with raised cells and a
// highlighted selection (a column, a row or a cell).
#include <string>
#include <string_view>
#include <vector>

#include "data/host/draw_context.h"
#include "platform/drawn_view.h"

// The notifications, with their message numbers.
inline constexpr unsigned WM_CELLGRID_CLICK = 0x0FB8;
inline constexpr unsigned WM_CELLGRID_DBLCLK = 0x0FB9;

// The system's dark shadow colour of 3D edges.
inline constexpr COLORREF kDarkShadowColor = RGB(64, 64, 64);

// The pen of a grid line; the colour is the button face when the record is made.
struct GridPenRec {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color;
    GridPenRec();
    GridPenRec(int style_, int width_, COLORREF color_) : style(style_), width(width_), color(color_) {}
};

class CGridCell {
public:
    virtual ~CGridCell() = default;
    // Fills the rectangle but its right and bottom edge (which carry the grid lines) with the back
    // colour and draws the text in it with the format; a text of several lines centred vertically
    // is centred as a block.
    void Draw(IDrawContext& dc, const DrawRect& rect) const;

    std::string text;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF backColor = RGB(255, 255, 255);
    unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
};

class CCellGrid : public DrawnView {
    Q_OBJECT
public:
    explicit CCellGrid(QWidget* parent = nullptr);

    // Rows first; 1 when both counts were taken. A row count of 0 or less is refused and changes
    // nothing.
    int SetSize(int columns, int rows);
    int SetRowCount(int n);
    int SetColumnCount(int n);
    int IsValidColumn(int column) const;
    int IsValidRow(int row) const;
    int ColumnCount() const { return int(columnWidths_.size()); }
    int RowCount() const { return int(rows_.size()); }

    // The operations on a cell, a column or a row return 1 when they did their work and 0 when an
    // index (or a kind) is not valid, changing nothing.
    int SetColumnWidth(int column, int pixels);
    int SetRowHeight(int row, int pixels);
    int SetCellText(int column, int row, std::string_view sjis);
    std::string GetCellText(int column, int row) const;
    // kind 0 the text colour, 1 the back colour.
    int SetCellColor(int kind, int column, int row, COLORREF color);
    int GetCellColor(int kind, int column, int row, COLORREF* color) const;
    int SetCellFormat(int column, int row, unsigned format);
    // kind 0 the column lines (the line at a column's right edge), 1 the row lines (at a row's
    // bottom edge).
    int SetLinePen(int kind, int index, const GridPenRec& pen);
    int GetCellRect(int column, int row, DrawRect* rect) const;
    // The cell under a point of the client area; column and row are -1 past the last one.
    int HitTest(int x, int y, int* column, int* row) const;
    int RedrawCell(int column, int row);
    int RedrawRow(int row);

    // The font of the control (as a dialog gives its controls theirs).
    void SetControlFont(const LOGFONTA& font);
    const LOGFONTA& ControlFont() const { return font_; }

    // Paints the whole control on a drawing context: white, grid lines, cells, a black frame.
    virtual void Paint(IDrawContext& dc);

signals:
    // A click or double-click on a cell, delivered through the event queue once the grid's own
    // handling has ended: message WM_CELLGRID_CLICK or WM_CELLGRID_DBLCLK, the grid's control id
    // (wParam) and column x 65536 + row (lParam).
    void cellGridNotify(unsigned message, int controlId, int cell);

protected:
    virtual int DrawCell(IDrawContext& dc, int column, int row, const DrawRect& rect);
    virtual void DrawCells(IDrawContext& dc);
    virtual void DrawGridLines(IDrawContext& dc);
    // Paints a part of the control again at once (the rest of the picture stays).
    virtual void RedrawRect(const DrawRect& rect);

    void OnDraw(IDrawContext& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Left edge of a column and top edge of a row.
    int ColumnX(int column) const;
    int RowY(int row) const;
    CGridCell& Cell(int column, int row) { return rows_[std::size_t(row)][std::size_t(column)]; }
    const std::vector<int>& RowHeights() const { return rowHeights_; }
    const std::vector<int>& ColumnWidths() const { return columnWidths_; }

private:
    void Notify(unsigned message, QMouseEvent* event);

    std::vector<int> rowHeights_;
    std::vector<int> columnWidths_;
    std::vector<std::vector<CGridCell>> rows_;
    std::vector<GridPenRec> columnPens_;
    std::vector<GridPenRec> rowPens_;
    LOGFONTA font_;
};

class CSelectCellGrid : public CCellGrid {
    Q_OBJECT
public:
    explicit CSelectCellGrid(QWidget* parent = nullptr);

    // Selects a cell (row 0, the header, is refused) and redraws what the highlight changes.
    int Select(int column, int row);
    int GetSelection(int* column, int* row) const;
    int RedrawColumn(int column);
    // 0 none, 1 the selected row, 2 the selected column, 3 the selected cell.
    int SetHighlightMode(int mode);
    int SetMarkSelected(int mark);
    // 2 highlight text, 3 highlight back, 4 selected-cell text, 5 selected-cell back, 6 header back.
    int SetHighlightColor(int number, COLORREF color);

    void Paint(IDrawContext& dc) override;

protected:
    int DrawCell(IDrawContext& dc, int column, int row, const DrawRect& rect) override;

public:
    int selectedColumn = -1;
    int selectedRow = -1;
    COLORREF headerBackColor;
    COLORREF highlightTextColor = RGB(255, 255, 255);
    COLORREF highlightBackColor = RGB(0, 0, 0);
    COLORREF selectedTextColor = RGB(255, 255, 255);
    COLORREF selectedBackColor = RGB(255, 0, 0);
    int highlightMode = 0;
    int markSelected = 0;
};
