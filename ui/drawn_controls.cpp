/*
 * Draws labels, radio buttons and captioned frames straight onto a drawing context. The setters
 * only store: text goes through StoreFixedText into a fixed buffer with its length beside it, and
 * nothing shows until a drawing call. Draw works out positions from the metrics of the font
 * selected in the context, so the caller must select the font first. Lines and text go through
 * DrawPenLine and DrawEffectText, and a box's right and bottom edges count as part of it.
 */
#include "ui/drawn_controls.h"

#include <algorithm>
#include <cstring>

#include "data/host/styled_line.h"
#include "data/sjis_fit.h"

void DoNothing() {}

// ---- Shared pieces ----

void DrawPenLine(IDrawContext& dc, COLORREF color, int x1, int y1, int x2, int y2) {
    const PenSpec previous = dc.SelectPen(PenSpec{PS_SOLID, 1, color});
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    dc.SelectPen(previous);
}

void DrawEffectText(IDrawContext& dc, int x, int y, std::string_view sjis, int effect, COLORREF color) {
    if (sjis.empty()) return;
    dc.SetBkMode(TRANSPARENT);
    // Effect 1 puts a light copy one pixel down and right, effect 3 one up and left; other values
    // draw plain text. The copy goes first and the background is transparent, so that the coloured
    // text lies over it and the copy still shows around it.
    if (effect == 1 || effect == 3) {
        const int d = effect == 1 ? 1 : -1;
        dc.SetTextColor(kBevelLight);
        dc.TextOut(x + d, y + d, sjis);
    }
    dc.SetTextColor(color);
    dc.TextOut(x, y, sjis);
}

int StoreFixedText(char* buffer, int size, std::string_view sjis) {
    std::memset(buffer, 0, std::size_t(size));
    // No character is cut in half: three double-byte characters in a size of 5 keep 4 bytes. A
    // text that fills the size gets no closing zero here, so the returned length marks its end.
    const std::size_t kept = SjisFitLength(sjis, std::size_t(std::max(size, 0)));
    std::memcpy(buffer, sjis.data(), kept);
    return int(kept);
}

// ---- DrawnBox ----

void DrawnBox::SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    // Edges are inclusive: l 10 and r 19 give width 10, GetRect returns 19 again, and HitTest
    // takes x 19 but not 20.
    height = b - t + 1;
    width = r - l + 1;
}

DrawRect DrawnBox::GetRect() const { return {left, top, left + width - 1, top + height - 1}; }

int DrawnBox::HitTest(int x, int y) const {
    return left <= x && x < left + width && top <= y && y < top + height ? 1 : 0;
}

// ---- CLabelBox ----

CLabelBox::CLabelBox() : backColor(g_drawing.g_btnFaceColor) {}

int CLabelBox::SetAttr(int number, int value) {
    // Unknown numbers are ignored, and the result is 0 either way. CRadioBox has its own
    // numbering: transparent is 8 here and 9 there.
    switch (number) {
        case 1: top = value; break;
        case 2: left = value; break;
        case 3: height = value; break;
        case 4: width = value; break;
        case 5: borderLines = value; break;
        case 6: style3d = value; break;
        case 7: textEffect = value; break;
        case 8: transparent = value; break;
        case 9: leftAlign = value; break;
        default: break;
    }
    return 0;
}

int CLabelBox::SetColor(int number, COLORREF color) {
    if (number == 7) textColor = color;
    if (number == 10) backColor = color;
    return 0;
}

int CLabelBox::SetText(std::string_view sjis) {
    textLength = StoreFixedText(text, kTextSize, sjis);
    return 0;
}

std::string CLabelBox::GetText() const { return std::string(text, std::size_t(textLength)); }

int CLabelBox::Draw(IDrawContext& dc) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    return DrawWith(dc, tm.tmAveCharWidth, tm.tmHeight + tm.tmExternalLeading);
}

int CLabelBox::DrawFixed(IDrawContext& dc) { return DrawWith(dc, 6, 12); }

int CLabelBox::DrawWith(IDrawContext& dc, int c, int lineHeight) {
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    if (!transparent) dc.FillSolidRect({left, top, right, bottom}, backColor);
    if (borderLines != 0) {
        const bool two = borderLines == 2;
        // Style 0 looks raised, with light above and left and shadow below and right; 9 uses the
        // face colour and a flat shadow; any other value swaps light and shadow for a sunken look.
        const COLORREF upper = style3d == 0 ? kBevelLight : style3d == 9 ? g_drawing.g_btnFaceColor : kBevelShadow;
        const COLORREF lower = style3d == 0 ? kBevelShadow : style3d == 9 ? kFlatShadow : kBevelLight;
        DrawPenLine(dc, upper, left, top, right, top);
        if (two) DrawPenLine(dc, upper, left, top + 1, right, top + 1);
        DrawPenLine(dc, upper, left, top, left, bottom);
        if (two) DrawPenLine(dc, upper, left + 1, top, left + 1, bottom - 1);
        DrawPenLine(dc, lower, left, bottom, right, bottom);
        if (two) DrawPenLine(dc, lower, left + 1, bottom - 1, right, bottom - 1);
        DrawPenLine(dc, lower, right, top, right, bottom);
        if (two) DrawPenLine(dc, lower, right - 1, top + 1, right - 1, bottom);
    }

    // The lines of the text: each "&" ends one; the second byte of a double-byte character is never
    // taken for an "&". The third line runs to the end, so that a fourth has nowhere to go.
    int starts[3] = {0, 0, 0};
    lineLengths[0] = lineLengths[1] = lineLengths[2] = 0;
    lineBreaks = 0;
    int pos = 0;
    while (pos < kTextSize && text[pos] != '\0') {
        const unsigned char b = static_cast<unsigned char>(text[pos]);
        // For "AB&C" the starts are 0 and 3 and the lengths 2 and 1; in "A&B&C&D" the third line
        // is "C&D".
        if (b == '&' && lineBreaks < 2) {
            ++lineBreaks;
            starts[lineBreaks] = pos + 1;
            ++pos;
            continue;
        }
        const int step = IsSjisLeadByte(b) && pos + 1 < kTextSize ? 2 : 1;
        lineLengths[lineBreaks] += step;
        pos += step;
    }
    const int lines = lineBreaks + 1;
    for (int k = 0; k < lines; ++k) {
        // Two lines of 12 in a height of 40 start at top + 9 and top + 21. Widths are bytes times
        // c, so a double-byte character counts as two: 4 bytes at 6 in a width of 100 start at
        // left + 38.
        const int y = top + 1 + (height - lines * lineHeight) / 2 + k * lineHeight;
        const int x = leftAlign == 1 ? left + 1 : left + (width - lineLengths[k] * c) / 2;
        DrawEffectText(dc, x, y, std::string_view(text + starts[k], std::size_t(lineLengths[k])), textEffect, textColor);
    }
    return 0;
}

int CLabelBox::DrawTextOnly(IDrawContext& dc) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    const int c = tm.tmAveCharWidth;
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    // The fill stays two pixels inside the box, so a border drawn earlier by DrawWith remains. The
    // text is one line here, with any "&" drawn as it is.
    if (!transparent) dc.FillSolidRect({left + 2, top + 2, left + width - 3, top + height - 3}, g_drawing.g_btnFaceColor);
    const int y = top + 1 + (height - lineHeight) / 2;
    const int x = leftAlign == 1 ? left + 1 : left + (width - textLength * c) / 2;
    DrawEffectText(dc, x, y, std::string_view(text, std::size_t(textLength)), textEffect, textColor);
    return 0;
}

// ---- CRadioBox ----

int CRadioBox::SetAttr(int number, int value) {
    switch (number) {
        case 1: top = value; break;
        case 2: left = value; break;
        case 3: height = value; break;
        case 4: width = value; break;
        case 5: setting5 = value; break;
        case 6: setting6 = value; break;
        case 7: textEffect = value; break;
        case 9: transparent = value; break;
        case 10: leftAlign = value; break;
        case 11: selected = value; break;
        default: break;
    }
    return 0;
}

int CRadioBox::SetColor(int number, COLORREF color) {
    if (number == 7) captionColor = color;
    return 0;
}

int CRadioBox::SetText(std::string_view sjis) {
    captionLength = StoreFixedText(caption, kCaptionSize, sjis);
    return 0;
}

int CRadioBox::Draw(IDrawContext& dc) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    if (!transparent) dc.FillSolidRect({left, top, left + width - 1, top + height - 1}, g_drawing.g_btnFaceColor);
    const int y0 = top + 1 + (height - 12) / 2;
    const DrawRect inner{left + 2, y0 + 1, left + 12, y0 + 11};
    const DrawRect outer{left + 1, y0, left + 13, y0 + 12};

    const BrushSpec previousBrush = dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
    dc.Ellipse(inner);
    const PenSpec previousPen = dc.SelectPen(PenSpec{PS_SOLID, 1, kBevelShadow});
    dc.Arc(inner, {left + 2, y0 + 11}, {left + 12, y0 + 1});
    // The two outer arcs have the same end points in swapped order, so shadow and light each take
    // one half of the ring.
    dc.Arc(outer, {left + 13, y0}, {left + 1, y0 + 12});
    dc.SelectPen(PenSpec{PS_SOLID, 1, kBevelLight});
    dc.Arc(outer, {left + 1, y0 + 12}, {left + 13, y0});
    dc.SelectPen(previousPen);
    if (selected == 1) {
        dc.SelectBrush(GetStockBrush(BLACK_BRUSH));
        dc.Ellipse({left + 4, y0 + 3, left + 10, y0 + 9});
    }
    dc.SelectBrush(previousBrush);

    DrawEffectText(dc, left + 14, top + 1 + (height - lineHeight) / 2,
                   std::string_view(caption, std::size_t(captionLength)), textEffect, captionColor);
    return 0;
}

// ---- CFrameBox ----

int CFrameBox::SetText(std::string_view sjis) {
    captionLength = StoreFixedText(caption, kCaptionSize, sjis);
    return 0;
}

int CFrameBox::Draw(IDrawContext& dc) {
    const TEXTMETRICA tm = dc.GetTextMetrics();
    const int c = tm.tmAveCharWidth;
    // Half a line height puts the top edge through the middle of the caption.
    const int m = (tm.tmHeight + tm.tmExternalLeading) / 2;
    const int n = captionLength;
    const int bottom2 = top + height - 2;
    const int right1 = left + width - 1;
    // The top edge stays open for the caption and about one average character more: with 6 bytes
    // and c 6 the gap runs from left + 6 to left + 48, the text starting at left + 7. An empty
    // caption still leaves a gap of one c.
    const int gapEnd = left + (n + 2) * c;

    const int y1 = top + m + 2;
    DrawPenLine(dc, kBevelLight, left + 1, y1, left + c, y1);
    DrawPenLine(dc, kBevelLight, left + 1, y1, left + 1, bottom2);
    DrawPenLine(dc, kBevelLight, left + 1, bottom2, right1, bottom2);
    DrawPenLine(dc, kBevelLight, right1, bottom2, right1, y1);
    DrawPenLine(dc, kBevelLight, gapEnd, y1, right1, y1);

    const int y2 = top + m + 1;
    // The shadow frame lies one pixel up and left of the light one and is drawn after it, which
    // gives an etched groove.
    DrawPenLine(dc, kBevelShadow, left, y2, left + c, y2);
    DrawPenLine(dc, kBevelShadow, left, y2, left, bottom2);
    DrawPenLine(dc, kBevelShadow, left + 2, top + height - 3, left + width - 2, top + height - 3);
    DrawPenLine(dc, kBevelShadow, left + width - 2, top + height - 3, left + width - 2, y2 + 2);
    DrawPenLine(dc, kBevelShadow, gapEnd, y2, right1, y2);

    DrawEffectText(dc, left + c + 1, top + 1, std::string_view(caption, std::size_t(n)), textEffect, captionColor);
    return 0;
}
