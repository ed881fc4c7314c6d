/*
 * Draws a text box and a scrolling list table through an IDrawContext, working only from numbers
 * kept in the objects. The table is measured first: Layout reads the selected font, and the
 * column, line and hit-test geometry is computed from the character width and line height it
 * stores. DrawFrame then paints headers and grid or bands, the host calls DrawCell for its rows,
 * and ClearEmptyRows blanks the lines below them. OnVScroll and HitTest change topRow and the
 * selection without painting, so the host has to repaint afterwards. Header cells are boxes that
 * DrawFrame sets up again on each call.
 */
#include "ui/band_list.h"

#include <algorithm>
#include <cstring>

#include <QStyle>

#include "data/host/styled_line.h"
#include "data/sjis_fit.h"
#include "platform/key_state.h"
#include "platform/table_scroll_bar.h"

namespace {
// ＭＳ ゴシック
constexpr char kGothicFace[] = "\x82l\x82r \x83S\x83V\x83\x62\x83N";
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// Distance from one text line to the next, including the gap the font asks for between lines. The
// table adds one more pixel to this in Layout; the box uses it as it is.
int LineHeightOf(const TEXTMETRICA& tm) { return tm.tmHeight + tm.tmExternalLeading; }
}  // namespace

// ---- CFontLabelBox ----

CFontLabelBox::CFontLabelBox() { std::memcpy(faceName, kGothicFace, sizeof kGothicFace); }

// Values are stored unchecked and nothing is repainted; they show at the next drawing call.
int CFontLabelBox::SetAttr(int number, int value) {
    switch (number) {
        case 1: top = value; break;
        case 2: left = value; break;
        case 3: height = value; break;
        case 4: width = value; break;
        case 5: borderLines = value; break;
        case 6: style3d = value; break;
        case 7: textEffect = value; break;
        case 9: transparent = value; break;
        case 10: leftAlign = value; break;
        case 11: slant = value; break;
        case 19: whiteBox = value; break;
        case 27: pointSize = value; break;
        default: break;
    }
    return 0;
}

int CFontLabelBox::SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    width = r - l;
    height = b - t;
    return 0;
}

int CFontLabelBox::SetText(std::string_view sjis) {
    textLength = StoreFixedText(text, kTextSize, sjis);
    return 0;
}

int CFontLabelBox::Draw(IDrawContext& dc) {
    // Horizontal offset of the top edge against the bottom edge. With slant 1 and height 40 the
    // top starts 20 pixels to the right, while the fill below stays an upright rectangle.
    const int s = slant * height / 2;
    if (whiteBox == 0)
        dc.FillSolidRect({left + 1, top + 1, left + width + 2, top + height}, g_drawing.g_btnFaceColor);
    else
        dc.FillSolidRect({left + 1, top + 1, left + width, top + height}, kWhite);
    if (borderLines != 0) {
        // Only the value 2 gives the second, inner line; other non-zero values draw a single one.
        const bool two = borderLines == 2;
        // Upper is used for the top and left edges, lower for the bottom and right. A light upper
        // with a dark lower edge looks raised, the reverse sunken, and equal silver flat. The
        // white box overrides style3d.
        const COLORREF upper = whiteBox ? kSilver : style3d == 0 ? kWhite : style3d == 9 ? kSilver : kGrey;
        const COLORREF lower = whiteBox ? kSilver : style3d == 0 ? kGrey : style3d == 9 ? kSilver : kWhite;
        const int right = left + width;
        const int bottom = top + height;
        DrawPenLine(dc, upper, left + s, top, right + s - 1, top);
        if (two) DrawPenLine(dc, upper, left + s + 1, top + 1, right + s - 2, top + 1);
        DrawPenLine(dc, upper, left + s, top, left, bottom - 1);
        if (two) DrawPenLine(dc, upper, left + s + 1, top, left + 1, bottom - 2);
        DrawPenLine(dc, lower, left, bottom - 1, right - 1, bottom - 1);
        if (two) DrawPenLine(dc, lower, left + 1, bottom - 2, right - 2, bottom - 2);
        DrawPenLine(dc, lower, right + s - 1, top, right - 1, bottom);
        if (two) DrawPenLine(dc, lower, right + s - 2, top + 1, right - 2, bottom - 2);
    }
    DrawLines(dc, textEffect);
    return 0;
}

int CFontLabelBox::DrawHeader(IDrawContext& dc) {
    const int right = left + width;
    const int bottom = top + height;
    DrawPenLine(dc, kBlack, left, top, right, top);
    DrawPenLine(dc, kBlack, left, top, left, bottom);
    DrawPenLine(dc, kBlack, right, top, right, bottom);
    DrawPenLine(dc, kBlack, left, bottom, right, bottom);
    // Header titles are always raised, whatever the box's own effect.
    DrawLines(dc, 1);
    return 0;
}

// Works with whatever font the caller has selected and leaves lineLengths and lineBreaks
// describing the split it made. "AB&C" gives starts 0 and 3, lengths 2 and 1, and one break.
void CFontLabelBox::DrawLines(IDrawContext& dc, int effect) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    const int c = tm.tmAveCharWidth;
    const int lineHeight = LineHeightOf(tm);

    // Each "&" ends a line ("&" is never the second byte of a double-byte character); the sixth
    // line runs to the end of the text.
    int starts[kMaxLines] = {};
    std::fill(std::begin(lineLengths), std::end(lineLengths), 0);
    lineBreaks = 0;
    // The scan is bounded by the array as well as by the zero byte, because a text of the full 30
    // bytes leaves no room for a terminator.
    int end = 0;
    while (end < kTextSize && text[end] != '\0') ++end;
    for (int pos = 0; pos < end; ++pos) {
        // Once five breaks are found, further "&" bytes fail this test and are counted and drawn
        // as ordinary text of the last line.
        if (text[pos] == '&' && lineBreaks < kMaxLines - 1) {
            starts[++lineBreaks] = pos + 1;
            continue;
        }
        ++lineLengths[lineBreaks];
    }
    const int lines = lineBreaks + 1;
    // Half of the edge offset used in Draw, which is where the slanted box lies at mid-height, so
    // the text sits centred between the sloping sides.
    const int shift = slant * height / 4;
    for (int k = 0; k < lines; ++k) {
        const std::string_view line = SjisFit(std::string_view(text + starts[k], std::size_t(lineLengths[k])),
                                              std::size_t(lineLengths[k]));
        // Centres the block of lines as a whole. Two lines of 16 pixels in a height of 40 leave 8,
        // so they start at top + 5 and top + 21. A block taller than the box begins above its top.
        const int y = top + 1 + (height - lines * lineHeight) / 2 + k * lineHeight;
        // The width is estimated as bytes times average character width, which fits a fixed-pitch
        // font whose double-byte characters are two columns wide. Four bytes of 8 pixels in a
        // width of 100 start 34 pixels in.
        const int x = leftAlign == 1 ? left + shift + 1 : left + shift + (width - lineLengths[k] * c) / 2;
        DrawEffectText(dc, x, y, line, effect, textColor);
    }
}

LOGFONTA CFontLabelBox::CaptionFont() const {
    // Four thirds of a pixel per point corresponds to 96 dots per inch, whatever the context's
    // resolution. 12 points give 16 pixels and 10 points give 13. The negative height passed below
    // asks for character height, without internal leading.
    const int pixels = int(pointSize * 4.0 / 3.0 + 0.5);
    const std::size_t faceLength = std::find(faceName, faceName + kFaceSize, '\0') - faceName;
    return MakeLogFont(std::string_view(faceName, faceLength), -pixels, FW_NORMAL);
}

int CFontLabelBox::DrawCaption(IDrawContext& dc) {
    // The font must be selected before the metrics are read, since position depends on them, and
    // the previous one is put back at the end so that the caller's later drawing and measuring are
    // unaffected.
    const LOGFONTA previous = dc.SelectFont(CaptionFont());
    if (!transparent) dc.FillSolidRect({left + 2, top + 2, left + width - 3, top + height - 3}, kSilver);
    const TEXTMETRICA tm = dc.GetTextMetrics();
    const int y = top + 1 + (height - LineHeightOf(tm)) / 2;
    const int x = leftAlign == 1 ? left + 1 : left + (width - textLength * tm.tmAveCharWidth) / 2;
    // The text is not split here, so an "&" is drawn as a character, and slant plays no part.
    DrawEffectText(dc, x, y, std::string_view(text, std::size_t(textLength)), textEffect, textColor);
    dc.SelectFont(previous);
    return 0;
}

// ---- CBandListTable ----

int CBandListTable::SetProp(int property, int value, int index) {
    switch (property) {
        case 1: top = value; break;
        case 2: left = value; break;
        case 3: columnCount = std::clamp(value, 0, kMaxColumns); break;
        case 4:
            if (index >= 0 && index < kMaxColumns) columnWidths[index] = value;
            break;
        case 5: rowCount = value; break;
        case 6:
            visibleRows = value;
            // The height covers the two-line header band plus the rows. It depends on the line
            // height measured by Layout and on extraPixels, so after a change of either, this
            // property has to be set again or Layout run.
            tableHeight = 2 * lineHeight_ + visibleRows * RowHeight();
            break;
        case 7: topRow = value; break;
        case 8: selectedColumn = value; break;
        case 9: selectedRow = value; break;
        case 10: frameStyle = value; break;
        case 11: selectionMode = value; break;
        case 22: markMode = value; break;
        case 23: padding = value; break;
        case 24: extraPixels = value; break;
        case 27: property27 = value; break;
        case 32: headerStyle = value; break;
        default: break;
    }
    return 0;
}

int CBandListTable::GetProp(int property, int index) const {
    switch (property) {
        case 1: return top;
        case 2: return left;
        case 3: return columnCount;
        case 4: return index >= 0 && index < kMaxColumns ? columnWidths[index] : 0;
        case 5: return rowCount;
        case 6: return visibleRows;
        case 7: return topRow;
        case 8: return selectedColumn;
        case 9: return selectedRow;
        case 10: return frameStyle;
        case 23: return padding;
        case 24: return extraPixels;
        case 25: return tableWidth;
        case 26: return tableHeight;
        case 27: return property27;
        case 32: return headerStyle;
        default: return 0;
    }
}

// Only the joined string is kept; DrawFrame cuts it into titles, so a new header appears at the
// next DrawFrame.
int CBandListTable::SetHeader(std::string_view sjis) {
    StoreFixedText(headerText, kHeaderSize - 1, sjis);
    return 0;
}

// Text width plus padding on either side plus one pixel for the grid line. Ten characters of 8
// pixels with padding 1 span 83 pixels. An index outside the array spans nothing.
int CBandListTable::ColumnSpan(int column) const {
    if (column < 0 || column >= kMaxColumns) return 0;
    return columnWidths[column] * charWidth_ + 2 * padding + 1;
}

// Passing columnCount gives the right edge of the table, which Layout uses for the width. Spans of
// 83 and 43 from left 0 give 0, 83 and 126. Larger indexes stop at that edge.
int CBandListTable::ColumnX(int column) const {
    int x = left;
    for (int i = 0; i < std::min(column, columnCount); ++i) x += ColumnSpan(i);
    return x;
}

// Takes a line of the view, not a row number; callers holding a row subtract topRow first.
int CBandListTable::LineY(int line) const { return top + 2 * lineHeight_ + line * RowHeight(); }

// Only the height of the granted rectangle is used; the position comes from top and left. The
// character width and line height are stored first because the row height, column positions and
// table height that follow are derived from them.
int CBandListTable::Layout(IDrawContext& dc, const DrawRect& granted, TableScrollBar* bar) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    charWidth_ = tm.tmAveCharWidth;
    lineHeight_ = LineHeightOf(tm) + 1;
    const int rowHeight = RowHeight();
    // Five line heights are held back, two of them for the header band. With a line height of 17,
    // rows of 18 and 400 pixels granted, (400 - 85) / 18 gives 17 rows. Less than five lines of
    // height can give a negative count, which is why the bar's height is limited to zero below.
    SetProp(6, rowHeight > 0 ? (granted.bottom - granted.top - 5 * lineHeight_) / rowHeight : 0);
    tableWidth = ColumnX(columnCount) - left;
    if (bar) {
        const int barWidth = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
        bar->setGeometry(left + tableWidth + 1, top + 2 * lineHeight_, barWidth,
                         std::max(visibleRows * rowHeight + 1, 0));
        // The last scroll position is the top row that puts the final row on the bottom line: 20
        // rows with 17 visible scroll from 0 to 3.
        bar->SetScrollRange(0, std::max(rowCount - visibleRows, 0));
        // After rows were removed or the view grew, the top row is pulled back so that no blank
        // lines show while rows remain above.
        if (rowCount - topRow < visibleRows) topRow = std::max(rowCount - visibleRows, 0);
        // Brings the selection into the visible window. The outer limit wins, so a view without
        // lines puts it on topRow.
        selectedRow = std::max(std::min(selectedRow, topRow + visibleRows - 1), topRow);
        bar->SetScrollPos(topRow);
    }
    return 0;
}

int CBandListTable::DrawFrame(IDrawContext& dc) {
    // The ones digit picks the body: 0 grid lines, 1 slanted bands, other digits neither. A value
    // of 10 or more also drops the bevelled header cells, so 11 draws bands alone unless
    // headerStyle is 1.
    const int ones = frameStyle % 10;
    // Titles run up to the next "@"; a double-byte character is taken whole, so that a second byte
    // 0x40 (as in "　" or "ァ") never ends a title.
    int pos = 0;
    const int headerEnd = int(std::find(headerText, headerText + kHeaderSize, '\0') - headerText);
    for (int i = 0; i < columnCount; ++i) {
        const int start = pos;
        while (pos < headerEnd && headerText[pos] != '@')
            pos += IsSjisLeadByte(static_cast<unsigned char>(headerText[pos])) && pos + 1 < headerEnd ? 2 : 1;
        const int titleEnd = std::min(pos, headerEnd);
        // Steps over the "@" so the next title starts behind it. "No@Name" gives "No" and "Name",
        // and columns beyond the last title get an empty text.
        if (pos < headerEnd) ++pos;
        CFontLabelBox& cell = headerCells_[i];
        const int x = ColumnX(i);
        cell.SetRect(x, top, x + ColumnSpan(i), top + 2 * lineHeight_);
        cell.slant = ones == 1 ? 1 : 0;
        cell.textEffect = headerTextEffect;
        // SetText limits a title to the box's 30 bytes, and an "&" inside it starts a new line
        // within the cell.
        cell.SetText(std::string_view(headerText + start, std::size_t(titleEnd - start)));
        if (headerStyle == 1)
            cell.DrawHeader(dc);
        else if (frameStyle < 10 && headerStyle == 0)
            cell.Draw(dc);
    }
    if (ones == 0) DrawGrid(dc);
    if (ones == 1) DrawBands(dc);
    return 0;
}

void CBandListTable::DrawGrid(IDrawContext& dc) {
    const COLORREF inner = headerStyle == 1 ? kBlack : gridColor;
    const int bodyTop = top + 2 * lineHeight_;
    const int bottom = top + tableHeight;
    for (int i = 0; i < columnCount; ++i) DrawPenLine(dc, inner, ColumnX(i), bodyTop, ColumnX(i), bottom);
    // Starts at 1 because the top line of the body is the border with the header.
    for (int k = 1; k < visibleRows; ++k) DrawPenLine(dc, inner, left, LineY(k), left + tableWidth, LineY(k));
    // The black outline comes last so that it covers the inner line already drawn at the left
    // edge.
    DrawPenLine(dc, kBlack, left, bodyTop, left, bottom);
    DrawPenLine(dc, kBlack, left + tableWidth, bodyTop, left + tableWidth, bottom);
    DrawPenLine(dc, kBlack, left, bottom, left + tableWidth, bottom);
}

void CBandListTable::DrawBands(IDrawContext& dc) {
    const int h = RowHeight();
    // Each row leans by half its height, the same slope as a header cell with slant 1, and each
    // starts again from left instead of carrying on the lean of the row above.
    const int s = h / 2;
    const int w = tableWidth;
    for (int k = 0; k < visibleRows; ++k) {
        const int y = LineY(k);
        DrawPenLine(dc, kWhite, left + s, y, left + s + w - 1, y);
        DrawPenLine(dc, kWhite, left + s, y + 1, left + s + w - 1, y + 1);
        DrawPenLine(dc, kWhite, left + s, y, left, y + h - 1);
        DrawPenLine(dc, kWhite, left + s + 1, y, left + 1, y + h - 2);
        DrawPenLine(dc, kGrey, left, y + h - 1, left + w - 1, y + h - 1);
        DrawPenLine(dc, kGrey, left + 1, y + h - 2, left + w - 1, y + h - 2);
        DrawPenLine(dc, kGrey, left + s + w - 1, y, left + w - 1, y + h - 1);
        DrawPenLine(dc, kGrey, left + s + w - 2, y + 1, left + w - 2, y + h - 1);
    }
}

bool CBandListTable::IsMarked(int row) const {
    // Rows past the mark bytes carry no mark.
    return markMode == 1 && row >= 0 && row < kMarkRows && rowMarks[row] == 1;
}

int CBandListTable::DrawCell(IDrawContext& dc, int column, int row, std::string_view sjis) {
    if (row < topRow || row >= topRow + visibleRows) return 0;
    if (column < 0 || column >= columnCount) return 0;
    const int x = ColumnX(column);
    const int y = LineY(row - topRow);
    const DrawRect cell{x + 1, y + 1, x + ColumnSpan(column), y + RowHeight()};
    const bool marked = IsMarked(row);
    // Mode 1 selects the whole row, mode 0 the single cell; with -1 neither test holds and no cell
    // counts as selected.
    const bool selected = (selectionMode == 1 && row == selectedRow) ||
                          (selectionMode == 0 && row == selectedRow && column == selectedColumn);
    bool fill = true;
    COLORREF back = backgroundColor;
    COLORREF fore = textColor;
    // The order of these cases is the priority of the colours. Selection swaps a cell's text and
    // background colours, using the mark's pair on a marked row, so that the mark can still be
    // told apart.
    if (selected && marked) {
        back = markedTextColor;
        fore = markedBackColor;
    } else if (selected) {
        back = textColor;
        fore = backgroundColor;
    } else if (selectionMode == 0 && row == selectedRow) {
        // In cell mode the other cells of the selected row get the cursor colours, even where the
        // row is marked.
        back = cursorBackColor;
        fore = cursorTextColor;
    } else if (markMode == 1 && marked) {
        back = markedBackColor;
        fore = markedTextColor;
    } else if (markMode == 1 || frameStyle % 10 == 0) {
        back = backgroundColor;
        fore = textColor;
    } else {
        // A plain cell on a band is not filled, because the rectangle would cover the slanted
        // lines running through it. The text colour is not set either, so the text takes the one
        // the context already has.
        fill = false;
    }
    if (fill) {
        dc.FillSolidRect(cell, back);
        dc.SetTextColor(fore);
    }
    dc.SetBkMode(TRANSPARENT);
    // At most the column's width in bytes, never half a double-byte character.
    const std::string_view shown = SjisFit(sjis, std::size_t(std::max(columnWidths[column], 0)));
    // An empty text still gets the fill above, which wipes what the cell showed before. Half of
    // the extra pixels go above the text.
    if (!shown.empty()) dc.TextOut(x + padding + 1, y + extraPixels / 2 + 1, shown);
    return 0;
}

int CBandListTable::ClearEmptyRows(IDrawContext& dc) {
    if (rowCount >= visibleRows) return 0;
    for (int k = std::max(rowCount, 0); k < visibleRows; ++k) {
        const int y = LineY(k);
        for (int i = 0; i < columnCount; ++i) {
            const int x = ColumnX(i);
            dc.FillSolidRect({x + 1, y + 1, x + ColumnSpan(i), y + RowHeight()}, backgroundColor);
        }
    }
    return 0;
}

int CBandListTable::OnVScroll(int code, int thumbPosition, const TableScrollBar* bar, TableScrollBar* own) {
    if (bar != own) return 0;
    const int oldTop = topRow;
    const int oldSelected = selectedRow;
    int minimum = 0;
    // Used when there is no bar; otherwise the bar's own range replaces it.
    int maximum = std::max(rowCount - visibleRows, 0);
    if (own) own->GetScrollRange(&minimum, &maximum);

    // An arrow key held down moves the selection by one row, scrolling only to keep it in view.
    if (selectionMode != -1 && GetAsyncKeyState(VK_UP) < 0) {
        // While the key is down the scroll code and thumb position are ignored, so the bar's
        // report serves only as the trigger for the step.
        selectedRow = std::max(selectedRow - 1, 0);
        if (selectedRow < topRow) --topRow;
    } else if (selectionMode != -1 && GetAsyncKeyState(VK_DOWN) < 0) {
        selectedRow = std::min(selectedRow + 1, rowCount - 1);
        if (selectedRow > topRow + visibleRows - 1) ++topRow;
    } else {
        int move = 0;
        switch (code) {
            case SB_LINEUP: move = -1; break;
            case SB_PAGEUP: move = -5; break;
            case SB_LINEDOWN: move = 1; break;
            case SB_PAGEDOWN: move = 5; break;
            case SB_THUMBTRACK:
                // Dragging takes the selection along, so the row at the thumb becomes both top and
                // selected.
                topRow = selectedRow = thumbPosition;
                break;
            // Codes such as SB_ENDSCROLL change nothing and ask for no repaint.
            default: return 0;
        }
        if (move != 0) {
            topRow += move;
            const bool outside = selectedRow < topRow || selectedRow > topRow + visibleRows - 1;
            // A selection left behind by the scroll moves to the nearest edge of the view. With 17
            // lines, top row 10 and row 26 selected, a page up shows rows 5 to 21 and selects 21.
            if (outside) selectedRow = move < 0 ? topRow + visibleRows - 1 : topRow;
        }
        // std::clamp requires its lower limit not to exceed the upper one, hence the inner
        // maximum.
        topRow = std::clamp(topRow, minimum, std::max(minimum, maximum));
        if (topRow == oldTop) return 0;
        if (own) own->SetScrollPos(topRow);
        return 1;
    }
    if (topRow == oldTop && selectedRow == oldSelected) return 0;
    if (own) own->SetScrollPos(topRow);
    return 1;
}

int CBandListTable::HitTest(int x, int y) {
    if (x < left || x >= left + tableWidth) return -1;
    // The header band is excluded, and the lower and right edges are exclusive.
    if (y < top + 2 * lineHeight_ || y >= top + tableHeight) return -1;
    const int rowHeight = RowHeight();
    if (rowHeight <= 0) return -1;
    // With top 0, line height 17, rows of 18 and top row 10, a click at y 80 is (80 - 34) / 18 = 2
    // lines down, which is row 12.
    const int row = (y - top - 2 * lineHeight_) / rowHeight + topRow;
    selectedRow = row;
    if (rowCount < visibleRows && row >= rowCount) return -1;
    selectedColumn = 0;
    for (int i = 0; i < columnCount; ++i) {
        // The spans are half-open and adjoin, so a point on a dividing line belongs to the column
        // on its right.
        if (ColumnX(i) <= x && x < ColumnX(i) + ColumnSpan(i)) {
            selectedColumn = i;
            break;
        }
    }
    return row;
}

// Does not check visibility: a row scrolled out of view gives a rectangle outside the body. A null
// rect is left alone.
int CBandListTable::GetCellRect(DrawRect* rect, int column, int row, int absolute) const {
    if (!rect) return 0;
    const int r = absolute == 1 ? row : row - topRow;
    const int x = ColumnX(column);
    rect->left = x + 1;
    rect->top = top + 2 * lineHeight_ + 1 + r * RowHeight();
    // Ends padding pixels short of the next column's line: with ten characters of 8 pixels and
    // padding 1, at x + 82 where the next column starts at x + 83.
    rect->right = x + 1 + (column >= 0 && column < kMaxColumns ? columnWidths[column] : 0) * charWidth_ + padding;
    rect->bottom = rect->top + RowHeight() - 1;
    return 0;
}
