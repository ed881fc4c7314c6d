/*
 * Draws input cells and carries their content to and from an edit control. BeginEdit sinks the
 * cell, draws it and opens the editor over it; EndEdit reads the editor, hides it, stores the
 * result and draws the cell raised. A number cell keeps its value as the truth and rewrites its
 * text from it at each drawing, while a text cell keeps only the text. The wide cell follows the
 * same path with its own longer buffer and can also capture the selection.
 */
#include "ui/input_cells.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "data/host/styled_line.h"
#include "data/sjis_fit.h"
#include "ui/frame_fonts.h"

namespace {
// The number at the start of a text as the classic atoi reads it: blanks skipped, an optional sign,
// the digits up to the first other character; 0 without digits. A number too large for an int
// stops at the int's limit.
int ReadLeadingInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    long long v = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // The cap at each step keeps long digit strings from overflowing v. It lies one above
        // INT_MAX so that a negated number can still reach INT_MIN; the final clamp brings a
        // positive one back to INT_MAX.
        v = std::min<long long>(v * 10 + (text[pos++] - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (negative) v = -v;
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int LineHeightOf(IDrawContext& dc) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    return tm.tmHeight + tm.tmExternalLeading;
}
}  // namespace

// ---- CInputCell ----

int CInputCell::SetAttr(int number, int v) {
    switch (number) {
        case 1: top = v; break;
        case 2: left = v; break;
        case 3: height = v; break;
        case 4: width = v; break;
        case 6: state = v; break;
        case 8: numeric = v; break;
        case 9: fieldWidth = v; break;
        case 10: maximum = v; break;
        case 11: minimum = v; break;
        case 12: {
            // The value is stored without a check against minimum and maximum, which only EndEdit
            // applies. The text length comes from the field width at this moment, so set attribute
            // 9 before 12. With field width 5 and value 42, the text is "42" followed by three
            // zero bytes.
            value = v;
            char digits[16];
            std::snprintf(digits, sizeof digits, "%d", v);
            StoreFixedText(text, kTextSize, digits);
            // The buffer holds the field, never more.
            textLength = std::clamp(fieldWidth, 0, kTextSize);
            break;
        }
        default: break;
    }
    return 0;
}

int CInputCell::GetAttr(int number) const { return number == 12 ? value : number; }

int CInputCell::SetColor(int number, COLORREF color) {
    if (number == 7) textColor = color;
    return 0;
}

int CInputCell::SetText(std::string_view sjis) {
    textLength = StoreFixedText(text, kTextSize, sjis);
    return 0;
}

// The members are public, so the length is clamped here before it is used on the buffer.
std::string CInputCell::GetText() const { return std::string(text, std::size_t(std::clamp(textLength, 0, kTextSize))); }

int CInputCell::TextLimit() const { return std::clamp(fieldWidth, 0, kTextSize); }

void CInputCell::DrawFrame(IDrawContext& dc) const {
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    dc.FillSolidRect({left, top, right, bottom}, g_drawing.g_btnFaceColor);
    if (state == -1) return;
    // Light above and shadow below make the cell look raised. Every state other than 0 and -1 gets
    // the sunken look, not just 1.
    const COLORREF upper = state == 0 ? kBevelLight : kBevelShadow;
    const COLORREF lower = state == 0 ? kBevelShadow : kBevelLight;
    DrawPenLine(dc, upper, left, top, right, top);
    DrawPenLine(dc, upper, left, top, left, bottom);
    DrawPenLine(dc, lower, left, bottom, right, bottom);
    DrawPenLine(dc, lower, right, top, right, bottom);
}

int CInputCell::Draw(IDrawContext& dc) {
    DrawFrame(dc);
    const int x = left + 1;
    // Centres the line in the box: height 20 with a line height of 16 starts the text 2 pixels
    // below the top.
    const int y = top + (height - LineHeightOf(dc)) / 2;
    int length = textLength;
    if (numeric) {
        // The value right-aligned in the field; a field wider than the buffer is drawn as wide as
        // the buffer.
        const int field = TextLimit();
        char formatted[64];
        // Field width 5 and value 42 give three blanks and "42". The field is at most 30 here, so
        // the result fits the local buffer.
        std::snprintf(formatted, sizeof formatted, "%*d", field, value);
        StoreFixedText(text, kTextSize, formatted);
        length = field;
    }
    DrawEffectText(dc, x, y, std::string_view(text, std::size_t(std::clamp(length, 0, kTextSize))), 0, textColor);
    return 0;
}

void CInputCell::OpenEditor(ICellEditor& editor, std::string_view sjis, int limit, const LOGFONTA& font) const {
    editor.SetNumberInput(numeric != 0);
    editor.SetLimitText(limit);
    // One pixel is left free on each side so that the bevel stays visible around the editor.
    editor.MoveEditor(left + 1, top + 1, width - 2, height - 2);
    editor.SetEditorText(sjis);
    editor.SetEditorFont(font);
    editor.ShowEditor(true);
    editor.SetEditorFocus();
    editor.SetSelection(0, -1);
}

int CInputCell::BeginEdit(ICellEditor& editor, IDrawContext& dc) {
    state = 1;
    // Must come before GetText below: for a number cell, drawing is what writes the current value
    // into the text. How many bytes of it reach the editor still depends on textLength, which
    // drawing leaves alone.
    Draw(dc);
    // A number cell's field limits the digits typed; a text cell's field also fits its buffer.
    const int limit = numeric ? std::clamp(fieldWidth, 0, kEditReadSize) : TextLimit();
    OpenEditor(editor, GetText(), limit, g_frameFonts.g_displayFont);
    return 0;
}

int CInputCell::EndEdit(ICellEditor& editor, IDrawContext& dc) {
    state = 0;
    // The text is read before the editor is hidden, since hiding it moves the focus.
    const std::string typed = editor.GetEditorText(kEditReadSize);
    editor.ShowEditor(false);
    if (numeric) {
        // A number outside the limits (or no number, read as 0, when 0 is outside them) is not
        // taken: the cell shows its value as before.
        const int number = ReadLeadingInt(typed);
        // Both limits are included. With 0 to 999, "12a" is read as 12 and taken, while "1000"
        // leaves the value unchanged.
        if (minimum <= number && number <= maximum) value = number;
    } else {
        textLength = StoreFixedText(text, kTextSize, SjisFit(typed, std::size_t(TextLimit())));
    }
    Draw(dc);
    return 0;
}

// ---- CWideInputCell ----

int CWideInputCell::SetText(std::string_view sjis) {
    wideLength = StoreFixedText(wideText, kWideTextSize, sjis);
    return 0;
}

std::string CWideInputCell::GetText() const { return std::string(wideText, std::size_t(wideLength)); }

// An edit yields at most 99 bytes although the buffer holds 110. The inherited field width of 30
// limits it further unless the host sets a larger one.
int CWideInputCell::WideLimit() const { return std::clamp(fieldWidth, 0, kWideEditReadSize); }

int CWideInputCell::Draw(IDrawContext& dc) { return DrawWith(dc, LineHeightOf(dc)); }

int CWideInputCell::DrawFixed(IDrawContext& dc) { return DrawWith(dc, 12); }

// The line height only moves the text vertically; the font is whatever the context has selected.
// The numeric flag plays no part here: the wide text is drawn, never the value.
int CWideInputCell::DrawWith(IDrawContext& dc, int lineHeight) {
    if (state == 99) {
        const COLORREF face = g_drawing.g_btnFaceColor;
        const int right = left + width - 1;
        const int bottom = top + height - 1;
        dc.FillSolidRect({left, top, left + width, top + height}, face);
        DrawPenLine(dc, face, left, top, right, top);
        DrawPenLine(dc, face, left, top, left, bottom);
        DrawPenLine(dc, face, left, bottom, right, bottom);
        DrawPenLine(dc, face, right, top, right, bottom);
    } else {
        DrawFrame(dc);
    }
    DrawEffectText(dc, left + 1, top + (height - lineHeight) / 2, std::string_view(wideText, std::size_t(wideLength)), 0,
                   textColor);
    return 0;
}

int CWideInputCell::Begin(ICellEditor& editor, IDrawContext& dc, const LOGFONTA& font) {
    // State 99 is a lasting style rather than an edit phase, so both the beginning and the end of
    // an edit leave it in place.
    if (state != 99) state = 1;
    Draw(dc);
    OpenEditor(editor, GetText(), WideLimit(), font);
    return 0;
}

int CWideInputCell::BeginEdit(ICellEditor& editor, IDrawContext& dc) {
    return Begin(editor, dc, g_frameFonts.g_displayFont);
}

int CWideInputCell::BeginEditAltFont(ICellEditor& editor, IDrawContext& dc) {
    return Begin(editor, dc, g_frameFonts.g_smallFont);
}

// Shared by both ways of ending an edit. It does not draw, so the caller must draw the cell
// afterwards to show the new text and state.
void CWideInputCell::TakeEditorText(ICellEditor& editor) {
    if (state != 99) state = 0;
    const std::string typed = editor.GetEditorText(kWideEditReadSize);
    editor.ShowEditor(false);
    wideLength = StoreFixedText(wideText, kWideTextSize, SjisFit(typed, std::size_t(WideLimit())));
}

int CWideInputCell::EndEdit(ICellEditor& editor, IDrawContext& dc) {
    TakeEditorText(editor);
    Draw(dc);
    return 0;
}

int CWideInputCell::EndEditKeepSelection(ICellEditor& editor, IDrawContext& dc) {
    int start = 0, end = 0;
    // Taken while the editor is still open, before TakeEditorText hides it.
    editor.GetSelection(&start, &end);
    TakeEditorText(editor);
    // The selection as far as it lies in the text taken.
    start = std::clamp(start, 0, wideLength);
    // Clamping to start keeps the copied length from going negative. If the text taken is 30 bytes
    // long, a selection from 25 to 40 becomes 25 to 30, which is 5 bytes.
    end = std::clamp(end, start, wideLength);
    std::memset(selection, 0, sizeof selection);
    std::memcpy(selection, wideText + start, std::size_t(end - start));
    selectionLength = end - start;
    DrawFixed(dc);
    return 0;
}

std::string CWideInputCell::GetSelectedText() const {
    return std::string(selection, std::size_t(std::clamp(selectionLength, 0, kWideTextSize)));
}

int CWideInputCell::PutTextAt(int position, std::string_view sjis) {
    // Position 110 is accepted and leaves room for no bytes; anything beyond it would make the
    // room below negative.
    if (position < 0 || position > kWideTextSize) {
        selectionLength = 0;
        return 0;
    }
    const std::size_t written = SjisFitLength(sjis, std::size_t(kWideTextSize - position));
    // Overwrites in place without adding a terminator. Because wideLength stays, bytes written
    // past it appear neither in GetText nor in the drawing: with length 10, four bytes put at 8
    // show only their first two.
    std::memcpy(wideText + position, sjis.data(), written);
    selectionLength = int(written);
    return 0;
}
