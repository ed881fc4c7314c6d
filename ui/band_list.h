#pragma once
// A drawn label box with more lines, a slant, a white-box look, a header look and a font of its own
// (CFontLabelBox), and a drawn list table whose header cells are such boxes, whose rows are taller
// than a text line, which draws grid lines or a raised slanted band per row, and which keeps one
// mark byte per row (CBandListTable). Neither is a window: the host owns them, lays them out, paints
// them in its paint handler, passes its scroll reports and hit-tests its clicks.
#include <string>
#include <string_view>

#include "data/host/draw_context.h"
#include "ui/drawn_controls.h"

class TableScrollBar;

class CFontLabelBox : public DrawnBox {
public:
    static constexpr int kTextSize = 30;
    static constexpr int kMaxLines = 6;
    static constexpr int kFaceSize = 80;

    // One raised border line, not filled by DrawCaption, centred, black text in "ＭＳ ゴシック"
    // 12 points.
    // The numbers of SetAttr.
    enum Attr : int {
        kTop = 1, kLeft = 2, kHeight = 3, kWidth = 4, kBorderLines = 5, kStyle3d = 6, kTextEffect = 7,
        kTransparent = 9, kLeftAlign = 10, kSlant = 11, kWhiteBox = 19, kPointSize = 27
    };

    CFontLabelBox();
    // 1 top, 2 left, 3 height, 4 width, 5 border lines, 6 3D style (0 raised, 9 flat, other
    // sunken), 7 text effect (0 none, 1 raised, 3 sunken), 9 transparent, 10 left-align, 11 slant,
    // 19 white box, 27 point size; other numbers are ignored. Returns 0.
    int SetAttr(int number, int value);
    // width = right - left, height = bottom - top.
    int SetRect(int l, int t, int r, int b);
    // Clears the text and keeps the new one, cut at 30 bytes on a character boundary.
    int SetText(std::string_view sjis);
    std::string GetText() const { return std::string(text, std::size_t(textLength)); }

    // The bevelled (and slanted) box and its lines of text in the selected font.
    int Draw(IDrawContext& dc);
    // A black frame and the lines of text raised, without a fill.
    int DrawHeader(IDrawContext& dc);
    // The whole text as one line in the box's own font.
    int DrawCaption(IDrawContext& dc);
    // The font DrawCaption draws with: a character height of point size x 4 / 3 pixels.
    LOGFONTA CaptionFont() const;

    int borderLines = 1;
    int style3d = 0;
    int transparent = 1;
    int leftAlign = 0;
    int slant = 0;
    int whiteBox = 0;
    COLORREF textColor = RGB(0, 0, 0);
    int textEffect = 0;
    char text[kTextSize] = {};
    // Byte length of each line and the number of "&" found, as the last drawing split the text.
    int lineLengths[kMaxLines] = {};
    int lineBreaks = 0;
    int textLength = 0;
    char faceName[kFaceSize] = {};
    int pointSize = 12;

private:
    // The lines of the text at the left of the box (slant offset included) in a text effect.
    void DrawLines(IDrawContext& dc, int effect);
};

class CBandListTable {
public:
    static constexpr int kMaxColumns = 20;
    static constexpr int kHeaderSize = 100;
    static constexpr int kMarkRows = 500;

    CBandListTable() = default;

    // Properties: 1 top, 2 left, 3 column count (at most 20), 4 width of column index (characters),
    // 5 row count, 6 visible rows (also the table height), 7 top row, 8 selected column, 9 selected
    // row, 10 frame style, 11 selection mode (1 row, 0 cell, -1 none), 22 mark mode, 23 padding,
    // 24 extra pixels, 27 kept only, 32 header style; 25 and 26 (table width and height) are read
    // only. Returns 0.
    int SetProp(int property, int value, int index = 0);
    // The value of a property; 0 for 11, 22 and numbers not listed above.
    int GetProp(int property, int index = 0) const;
    // The titles of the columns, each ended by "@" (at most 99 bytes are kept).
    int SetHeader(std::string_view sjis);

    // Measures the selected font and lays the table out in the rectangle granted; moves the scroll
    // bar (when given) to the right of the rows and gives it the range and the top row.
    int Layout(IDrawContext& dc, const DrawRect& granted, TableScrollBar* bar);
    // The header cells and the grid lines or the row bands.
    int DrawFrame(IDrawContext& dc);
    // One cell of a row, in the colours of its selection and mark, when the row is visible.
    int DrawCell(IDrawContext& dc, int column, int row, std::string_view sjis);
    // Fills the visible lines below the last row with the background colour.
    int ClearEmptyRows(IDrawContext& dc);
    // A scroll report (code, thumb position) from bar; own is the table's bar. 1 when the host must
    // repaint the rows.
    int OnVScroll(int code, int thumbPosition, const TableScrollBar* bar, TableScrollBar* own);
    // Selects and returns the row under a point, or -1.
    int HitTest(int x, int y);
    // The text area of a cell: absolute 1 takes row as a visible line, 0 as a row number.
    int GetCellRect(DrawRect* rect, int column, int row, int absolute) const;

    // Left line of a column and its span in pixels, top line of a visible line (after Layout).
    int ColumnX(int column) const;
    int ColumnSpan(int column) const;
    int LineY(int line) const;
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    const CFontLabelBox& HeaderCell(int column) const { return headerCells_[column]; }

    int rowCount = 0;
    int top = 0;
    int left = 0;
    int columnCount = 0;
    int columnWidths[kMaxColumns] = {};
    int visibleRows = 0;
    int topRow = 0;
    int selectedRow = 0;
    int selectedColumn = 0;
    int headerTextEffect = 1;
    int frameStyle = 0;
    int padding = 1;
    int extraPixels = 1;
    int selectionMode = -1;
    int markMode = 0;
    int tableWidth = 0;
    int tableHeight = 0;
    int property27 = 0;
    int headerStyle = 0;
    char headerText[kHeaderSize] = {};
    // One byte per row: 1 marks the row. Hosts set and toggle the entries directly.
    unsigned char rowMarks[kMarkRows] = {};
    COLORREF gridColor = RGB(192, 192, 192);
    COLORREF backgroundColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 255);
    COLORREF cursorBackColor = RGB(0, 255, 255);
    COLORREF cursorTextColor = RGB(0, 0, 0);
    COLORREF markedBackColor = RGB(255, 255, 0);
    COLORREF markedTextColor = RGB(0, 0, 0);

private:
    bool IsMarked(int row) const;
    int RowHeight() const { return lineHeight_ + extraPixels; }
    void DrawBands(IDrawContext& dc);
    void DrawGrid(IDrawContext& dc);

    int charWidth_ = 0;
    int lineHeight_ = 0;
    CFontLabelBox headerCells_[kMaxColumns];
};
