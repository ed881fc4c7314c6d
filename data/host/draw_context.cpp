/*
 * Turns lines, shapes and Shift-JIS text given in logical units into filled rectangles and placed
 * characters in device pixels. GdiDrawContext maps coordinates by the window and viewport, applies
 * the clip and passes the results to the Device functions that a derived context supplies.
 * DrawText stands above this and works only through the measuring and output calls. The font is
 * realized on first need, so whatever changes the font or the scale must clear fontValid_.
 * RecordingDrawContext notes each call before the base carries it out, and paints its fills on a
 * pixel canvas when it has one.
 */
#include "data/host/draw_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "data/sjis_text.h"

namespace {
// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, so shapes keep their form
// on both sides of the origin.
int Round(double v) { return int(std::floor(v + 0.5)); }

// i * d / n rounded half up, for the pixels of a line (n > 0).
int StepOffset(long long i, long long d, long long n) {
    // Adds the half as n over 2n to stay in whole numbers. Division truncates toward zero, so a
    // negative quotient with a remainder is taken one lower: i 1, d -3, n 4 gives -2 / 8, which
    // becomes -1, the rounding of -0.75.
    long long num = 2 * i * d + n;
    long long den = 2 * n;
    long long q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return int(q);
}

// On and off lengths of the dash styles, in device pixels along the line for a one-pixel pen.
struct DashPattern {
    int on = 0, off = 0;
};
DashPattern PatternOf(int style) {
    switch (style) {
    case PS_DOT: return {3, 3};
    case PS_DASH: return {18, 6};
    // An on length of 0 stands for a solid line; DeviceLine tests for it before it uses the
    // pattern.
    default: return {};
    }
}

// Collects the pixels of a line into runs of one colour along its main axis, so that a straight
// line becomes one rectangle per dash.
class RunCollector {
public:
    explicit RunCollector(bool alongX) : alongX_(alongX) {}
    template <typename Emit>
    void Add(int px, int py, COLORREF color, Emit&& emit) {
        if (open_) {
            // A pixel extends the run only when it has the same colour, lies in the same row (or
            // column) and touches either end. Both ends count because a line may run right to left
            // or upwards.
            bool extends = color_ == color && (alongX_ ? (py == y_ && (px == x1_ || px == x0_ - 1))
                                                       : (px == x_ && (py == y1_ || py == y0_ - 1)));
            if (extends) {
                if (alongX_) {
                    x0_ = std::min(x0_, px);
                    x1_ = std::max(x1_, px + 1);
                } else {
                    y0_ = std::min(y0_, py);
                    y1_ = std::max(y1_, py + 1);
                }
                return;
            }
            Flush(emit);
        }
        open_ = true;
        color_ = color;
        x_ = px;
        y_ = py;
        x0_ = px;
        x1_ = px + 1;
        y0_ = py;
        y1_ = py + 1;
    }
    template <typename Emit>
    void Flush(Emit&& emit) {
        // A run is emitted only when another begins or on this call, so the caller has to flush
        // after the last pixel or lose the last run.
        if (!open_) return;
        open_ = false;
        if (alongX_)
            emit(DrawRect{x0_, y_, x1_, y_ + 1}, color_);
        else
            emit(DrawRect{x_, y0_, x_ + 1, y1_}, color_);
    }

private:
    bool alongX_;
    bool open_ = false;
    COLORREF color_ = 0;
    int x_ = 0, y_ = 0, x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
};

// The pixel rows of an ellipse inside rect (device pixels): row y covers [from, to).
struct EllipseRow {
    int from = 0, to = 0;
};
std::vector<EllipseRow> EllipseRows(const DrawRect& r) {
    const int w = r.Width(), h = r.Height();
    std::vector<EllipseRow> rows(std::size_t(std::max(h, 0)));
    const double a = w / 2.0, b = h / 2.0;
    for (int j = 0; j < h; ++j) {
        // Height of the row's centre above or below the middle, as a part of the half height. In a
        // 4 by 4 box row 0 gives -0.75, half becomes about 1.32 and the row covers [1, 3); row 1
        // covers [0, 4).
        const double dy = (j + 0.5 - b) / b;
        const double rest = 1.0 - dy * dy;
        if (rest < 0) continue;
        const double half = a * std::sqrt(rest);
        // Pixel i is inside when its centre i + 0.5 lies within a +- half.
        int from = int(std::ceil(a - half - 0.5));
        int to = int(std::floor(a + half - 0.5)) + 1;
        from = std::max(from, 0);
        to = std::min(to, w);
        if (from < to) rows[std::size_t(j)] = {r.left + from, r.left + to};
    }
    return rows;
}

double PositiveAngle(double a) {
    const double turn = 2 * std::numbers::pi;
    // fmod keeps the sign of its argument, so a negative rest gets one turn added: -π/2 becomes
    // 3π/2.
    a = std::fmod(a, turn);
    return a < 0 ? a + turn : a;
}

constexpr std::string_view kEllipsis = "...";
}  // namespace

DrawRect IntersectRect(const DrawRect& a, const DrawRect& b) {
    DrawRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Without an overlap the edges would cross; the default rectangle is returned in their place.
    if (r.IsEmpty()) return {};
    return r;
}

BrushSpec GetStockBrush(int id) {
    switch (id) {
    case BLACK_BRUSH: return {BS_SOLID, RGB(0, 0, 0)};
    case NULL_BRUSH: return {BS_NULL, 0};
    // Every other id gives the white brush.
    default: return {BS_SOLID, RGB(255, 255, 255)};
    }
}

void SetFaceName(LOGFONTA& font, std::string_view sjis) {
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), '\0');
    std::size_t n = 0;
    for (const PlacedChar& c : SplitSjisChars(sjis)) {
        // Stops before a character that would not fit whole, leaving room for the closing zero.
        // With an LF_FACESIZE of 32, a name of 16 two-byte characters keeps 15 of them, 30 bytes,
        // and no half character.
        if (c.offset + c.length > std::size_t(LF_FACESIZE - 1)) break;
        n = c.offset + c.length;
    }
    std::copy_n(sjis.data(), n, font.lfFaceName);
}

std::string FaceName(const LOGFONTA& font) {
    // A name that fills the array without a zero is taken up to the end of the array.
    const char* end = std::find(std::begin(font.lfFaceName), std::end(font.lfFaceName), '\0');
    return std::string(std::begin(font.lfFaceName), end);
}

LOGFONTA MakeLogFont(std::string_view sjisFace, int height, int weight) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    SetFaceName(font, sjisFace);
    return font;
}

DeviceCaps ScreenCaps(int width, int height, int dpi) {
    DeviceCaps caps;
    caps.logPixelsX = caps.logPixelsY = dpi;
    caps.horzRes = caps.physicalWidth = width;
    caps.vertRes = caps.physicalHeight = height;
    // The size in millimetres follows from the resolution: 1024 pixels at 96 dpi are 270.9,
    // rounded to 271.
    caps.horzSizeMm = Round(width * 25.4 / dpi);
    caps.vertSizeMm = Round(height * 25.4 / dpi);
    return caps;
}

std::vector<PlacedChar> SplitSjisChars(std::string_view sjis) {
    std::vector<PlacedChar> chars;
    chars.reserve(sjis.size());
    for (std::size_t i = 0; i < sjis.size();) {
        const auto lead = static_cast<unsigned char>(sjis[i]);
        // A lead byte with nothing after it counts as a character of one byte, so the loop does
        // not read past the end. A pair is packed with the lead byte high: 0x83 0x70 becomes
        // 0x8370. Position and width stay 0 until Layout sets them.
        if (IsSjisLeadByte(lead) && i + 1 < sjis.size()) {
            chars.push_back({i, 2, (unsigned(lead) << 8) | static_cast<unsigned char>(sjis[i + 1]), 0, 0});
            i += 2;
        } else {
            chars.push_back({i, 1, lead, 0, 0});
            ++i;
        }
    }
    return chars;
}

// ---- Text formatted into a rectangle -----------------------------------------------------------

namespace {
// A line with its "&" prefixes resolved: the text drawn and the character to underline.
struct PrefixedLine {
    std::string text;
    std::size_t underlineOffset = std::string::npos;
    std::size_t underlineLength = 0;
};

// Takes out each "&" and keeps the character after it, so "&&" leaves one "&". Only the first
// prefix that is not doubled is underlined: "A&&B &C" becomes "A&B C" with the mark at offset 4.
PrefixedLine ResolvePrefixes(std::string_view line) {
    PrefixedLine out;
    const std::vector<PlacedChar> chars = SplitSjisChars(line);
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const PlacedChar& c = chars[k];
        if (c.code == '&') {
            if (k + 1 >= chars.size()) break;  // a prefix with nothing after it
            const PlacedChar& next = chars[k + 1];
            if (next.code != '&' && out.underlineOffset == std::string::npos) {
                out.underlineOffset = out.text.size();
                // Length in bytes, 2 for a double-byte character, so that the mark is measured
                // under the whole character.
                out.underlineLength = next.length;
            }
            out.text.append(line.substr(next.offset, next.length));
            ++k;
            continue;
        }
        out.text.append(line.substr(c.offset, c.length));
    }
    return out;
}

// Returns views into text, which therefore has to outlive them. A CR, an LF or the pair ends a
// line.
std::vector<std::string_view> SplitLines(std::string_view text, bool singleLine) {
    if (singleLine) return {text};
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    const std::vector<PlacedChar> chars = SplitSjisChars(text);
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const unsigned code = chars[k].code;
        if (code != '\r' && code != '\n') continue;
        lines.push_back(text.substr(start, chars[k].offset - start));
        std::size_t next = chars[k].offset + 1;
        // Takes CR LF as one break; otherwise an empty line would appear between the two.
        if (code == '\r' && k + 1 < chars.size() && chars[k + 1].code == '\n') {
            ++k;
            ++next;
        }
        start = next;
    }
    // What follows the last break is a line even when empty: "" gives one line and "a\n" gives
    // two.
    lines.push_back(text.substr(start));
    return lines;
}

// The line with its middle replaced by "..." so that it fits width, keeping the part from the last
// "\" on as long as it can.
std::string PathEllipsis(IDrawContext& dc, const std::string& line, int width) {
    if (dc.GetTextExtent(line).cx <= width) return line;
    // Goes by characters because 0x5C, the code of the backslash, may also be the second byte of a
    // Shift-JIS character.
    const std::vector<PlacedChar> chars = SplitSjisChars(line);
    std::size_t tailStart = 0;
    for (const PlacedChar& c : chars)
        if (c.code == '\\' || c.code == '/') tailStart = c.offset;
    // The tail begins with the last separator itself. Without a separator the head is empty and
    // the whole line is treated as tail.
    std::string head = line.substr(0, tailStart);
    std::string tail = line.substr(tailStart);
    while (!head.empty()) {
        std::string candidate = head + std::string(kEllipsis) + tail;
        if (dc.GetTextExtent(candidate).cx <= width) return candidate;
        // Drops the last whole character of the head, never half of a pair.
        head.resize(SplitSjisChars(head).back().offset);
    }
    for (;;) {
        std::string candidate = std::string(kEllipsis) + tail;
        const std::vector<PlacedChar> rest = SplitSjisChars(tail);
        // At least one character of the tail remains, so the result can still be wider than width.
        // This is also what ends the loop.
        if (rest.size() <= 1 || dc.GetTextExtent(candidate).cx <= width) return candidate;
        tail.erase(0, rest.front().length);
    }
}
}  // namespace

int IDrawContext::DrawText(std::string_view sjis, const DrawRect& rect, unsigned format) {
    const TEXTMETRICA tm = GetTextMetrics();
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    int y = rect.top;
    // Vertical centring applies to single-line text only; several lines start at the top of the
    // rectangle.
    if (singleLine && (format & DT_VCENTER)) y = (rect.top + rect.bottom - tm.tmHeight) / 2;
    for (std::string_view raw : SplitLines(sjis, singleLine)) {
        PrefixedLine line = ResolvePrefixes(raw);
        if (format & DT_PATH_ELLIPSIS) {
            std::string shortened = PathEllipsis(*this, line.text, rect.Width());
            if (shortened != line.text) {
                line.text = std::move(shortened);
                // The offset was counted in the full text and would mark the wrong character in
                // the shortened one.
                line.underlineOffset = std::string::npos;
            }
        }
        const int width = GetTextExtent(line.text).cx;
        int x = rect.left;
        // Centring wins when both flags are set.
        if (format & DT_CENTER)
            x = (rect.left + rect.right - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        // Clipped to the rectangle whatever format says, so a line too long or too low is cut at
        // the edge.
        ExtTextOut(x, y, ETO_CLIPPED, &rect, line.text);
        if (line.underlineOffset != std::string::npos) {
            const std::string_view text = line.text;
            const int ux = x + GetTextExtent(text.substr(0, line.underlineOffset)).cx;
            const int uw = GetTextExtent(text.substr(line.underlineOffset, line.underlineLength)).cx;
            const int uy = y + tm.tmAscent + 1;
            // The setter returns the previous colour, so the current one is read by setting
            // another and putting it back at once.
            const COLORREF color = SetTextColor(0);
            SetTextColor(color);
            // The mark is a plain fill that the text clipping does not reach, so it is cut to the
            // rectangle here.
            const DrawRect mark = IntersectRect({ux, uy, ux + uw, uy + 1}, rect);
            if (!mark.IsEmpty()) FillSolidRect(mark, color);
        }
        y += tm.tmHeight;
    }
    // The distance from the top of the rectangle to the bottom of the text. For centred text it
    // includes the space above: height 20 in a rectangle from 0 to 40 starts at 10 and returns 30.
    return y - rect.top;
}

// ---- The device context ------------------------------------------------------------------------

GdiDrawContext::GdiDrawContext(const DeviceCaps& caps) : caps_(caps) {}

PenSpec GdiDrawContext::SelectPen(const PenSpec& p) {
    PenSpec old = pen;
    pen = p;
    return old;
}

BrushSpec GdiDrawContext::SelectBrush(const BrushSpec& b) {
    BrushSpec old = brush;
    brush = b;
    return old;
}

LOGFONTA GdiDrawContext::SelectFont(const LOGFONTA& font) {
    LOGFONTA old = font_;
    // Selecting an equal font keeps the realized one and saves a call to the device.
    if (!(font == font_)) fontValid_ = false;
    font_ = font;
    return old;
}

void GdiDrawContext::MoveTo(int nx, int ny) {
    x = nx;
    y = ny;
}

void GdiDrawContext::LineTo(int nx, int ny) {
    // Both ends are mapped with the scale and origins of this moment. The position moves on in
    // logical units, even when the pen draws nothing.
    DeviceLine(LPtoDP({x, y}), LPtoDP({nx, ny}));
    x = nx;
    y = ny;
}

void GdiDrawContext::FillSolidRect(const DrawRect& rect, COLORREF color) {
    if (rect.IsEmpty()) return;
    Fill(DeviceRect(rect), color);
}

void GdiDrawContext::FrameRectangle(const DrawRect& rect) { Frame(rect); }

void GdiDrawContext::Frame(const DrawRect& rect) {
    if (rect.IsEmpty()) return;
    const DrawRect d = DeviceRect(rect);
    if (d.IsEmpty()) return;
    // Right and bottom lie outside the rectangle, so the last pixels are one less: a device
    // rectangle 0, 0, 10, 5 is framed on columns 0 to 9 and rows 0 to 4.
    const int l = d.left, t = d.top, r = d.right - 1, b = d.bottom - 1;
    if (pen.style == PS_NULL) return;
    // A frame one pixel thick in either direction is filled as a bar. As lines, a rectangle of a
    // single pixel would leave nothing, because a one-pixel line from a point to itself is empty.
    if ((l == r || t == b) && (pen.width <= 0 || DeviceWidth(pen.width) <= 1)) {
        Fill(d, pen.color);
        return;
    }
    // The sides run round in a chain. A thin line leaves out its end pixel, and the next side
    // begins there, so each corner is drawn once.
    DeviceLine({l, t}, {r, t});
    DeviceLine({r, t}, {r, b});
    DeviceLine({r, b}, {l, b});
    DeviceLine({l, b}, {l, t});
}

void GdiDrawContext::Rectangle(const DrawRect& rect) {
    if (rect.IsEmpty()) return;
    if (brush.style != BS_NULL) {
        DrawRect d = DeviceRect(rect);
        // Without a pen the fill ends one pixel earlier at the right and bottom, as in GDI: a
        // device size of 10 by 5 is filled as 9 by 4.
        if (pen.style == PS_NULL) {
            d.right -= 1;
            d.bottom -= 1;
        }
        Fill(d, brush.color);
    }
    // Drawn after the fill, which covers the pixels of the border as well.
    Frame(rect);
}

void GdiDrawContext::Ellipse(const DrawRect& rect) { DeviceEllipse(DeviceRect(rect), nullptr, nullptr, true); }

void GdiDrawContext::Arc(const DrawRect& rect, DrawPoint start, DrawPoint end) {
    DrawPoint s = LPtoDP(start), e = LPtoDP(end);
    // A mapping that turns one axis over turns the direction over as well.
    if ((ScaleX() < 0) != (ScaleY() < 0)) std::swap(s, e);
    DeviceEllipse(DeviceRect(rect), &s, &e, false);
}

COLORREF GdiDrawContext::SetTextColor(COLORREF color) {
    COLORREF old = textColor;
    textColor = color;
    return old;
}

COLORREF GdiDrawContext::SetBkColor(COLORREF color) {
    COLORREF old = bkColor;
    bkColor = color;
    return old;
}

int GdiDrawContext::SetBkMode(int mode) {
    int old = bkMode;
    // Any other mode is ignored, and the mode in force is still returned.
    if (mode == TRANSPARENT || mode == OPAQUE) bkMode = mode;
    return old;
}

int GdiDrawContext::SetTextCharacterExtra(int extra) {
    int old = charExtra_;
    charExtra_ = extra;
    return old;
}

void GdiDrawContext::TextOut(int tx, int ty, std::string_view sjis) { ExtTextOut(tx, ty, 0, nullptr, sjis); }

void GdiDrawContext::ExtTextOut(int tx, int ty, unsigned options, const DrawRect* rect, std::string_view sjis) {
    // Realized before Layout, since the character widths may depend on it: the recording context
    // takes them from the cell height set there.
    const DeviceFontMetrics& f = RealizedFont();
    const DrawPoint d = LPtoDP({tx, ty});
    DrawRect textClip = ClipOrBounds();
    if (rect) {
        const DrawRect r = DeviceRect(*rect);
        // Fills the whole rectangle before any text. Only the context's clip limits this fill;
        // ETO_CLIPPED limits the text.
        if (options & ETO_OPAQUE) Fill(r, bkColor);
        if (options & ETO_CLIPPED) textClip = IntersectRect(textClip, r);
    }
    const std::vector<PlacedChar> chars = Layout(sjis, d.x);
    int right = d.x;
    // The extra spacing after the last character belongs to the text's width. The maximum keeps
    // the right edge from falling left of the start when the spacing is negative.
    if (!chars.empty()) right = std::max(right, chars.back().x + chars.back().width + DeviceWidth(charExtra_));
    if (textClip.IsEmpty()) return;
    // The background of the characters goes down before them, or it would cover them.
    if (bkMode == OPAQUE) Fill({d.x, d.y, right, d.y + f.tm.tmHeight}, bkColor, &textClip);
    if (chars.empty()) return;
    DeviceText(sjis, chars, d.y, textColor, textClip);
    const int baseline = d.y + f.tm.tmAscent;
    if (font_.lfUnderline) {
        // The underline is measured downwards from the baseline, the strike-out line below upwards
        // from it. Both run over the spacing too.
        const int top = baseline + f.underlinePos;
        Fill({d.x, top, right, top + f.underlineThickness}, textColor, &textClip);
    }
    if (font_.lfStrikeOut) {
        const int top = baseline - f.strikeOutPos;
        Fill({d.x, top, right, top + f.underlineThickness}, textColor, &textClip);
    }
}

TEXTMETRICA GdiDrawContext::GetTextMetrics() {
    const TEXTMETRICA& dev = RealizedFont().tm;
    TEXTMETRICA tm;
    tm.tmHeight = LogicalHeight(dev.tmHeight);
    tm.tmAscent = LogicalHeight(dev.tmAscent);
    // Taken as the difference so that ascent and descent add up to the height after rounding. At a
    // scale of 2, device values 16, 13 and 3 give 8, 7 and 1; rounding the 3 by itself would give
    // 2.
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = LogicalHeight(dev.tmInternalLeading);
    tm.tmExternalLeading = LogicalHeight(dev.tmExternalLeading);
    tm.tmAveCharWidth = LogicalWidth(dev.tmAveCharWidth);
    tm.tmMaxCharWidth = LogicalWidth(dev.tmMaxCharWidth);
    tm.tmWeight = dev.tmWeight;
    return tm;
}

DrawSize GdiDrawContext::GetTextExtent(std::string_view sjis) {
    const DeviceFontMetrics& f = RealizedFont();
    // Adds up device widths and converts the sum once, so rounding errors do not grow with the
    // number of characters. Empty text has width 0 but the height of a line.
    const std::vector<PlacedChar> chars = Layout(sjis, 0);
    int width = 0;
    if (!chars.empty()) width = chars.back().x + chars.back().width + DeviceWidth(charExtra_);
    return {LogicalWidth(width), LogicalHeight(f.tm.tmHeight)};
}

int GdiDrawContext::SetMapMode(int mode) {
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) return 0;
    const int old = mapMode_;
    // Choosing the current mode again keeps the extents already set. A change to MM_ANISOTROPIC
    // starts from those of the mode before, and the origins stay in every case.
    if (mode == old && mode != MM_TEXT) return old;
    if (mode == MM_TEXT) {
        windowExt_ = viewportExt_ = {1, 1};
    } else if (mode == MM_ISOTROPIC) {
        // Starts from tenths of a millimetre, y upwards, until the extents are set.
        windowExt_ = {caps_.horzSizeMm * 10, caps_.vertSizeMm * 10};
        viewportExt_ = {caps_.horzRes, -caps_.vertRes};
        // A device without a size would give a scale of zero or one that divides by zero, so one
        // unit per pixel is used.
        if (windowExt_.cx == 0 || windowExt_.cy == 0 || viewportExt_.cx == 0 || viewportExt_.cy == 0)
            windowExt_ = viewportExt_ = {1, 1};
    }
    mapMode_ = mode;
    fontValid_ = false;
    return old;
}

DrawSize GdiDrawContext::SetWindowExt(int cx, int cy) {
    const DrawSize old = windowExt_;
    // In MM_TEXT the extents are fixed, and an extent of 0 would make ScaleX or ScaleY divide by
    // zero. Such calls change nothing and return the extent in force.
    if (mapMode_ == MM_TEXT || cx == 0 || cy == 0) return old;
    windowExt_ = {cx, cy};
    // Trims the viewport extent, and trimming only shrinks it. Set the window extent first and the
    // viewport extent after it, or the viewport keeps cuts made for an earlier window.
    if (mapMode_ == MM_ISOTROPIC) FixIsotropic();
    fontValid_ = false;
    return old;
}

DrawSize GdiDrawContext::SetViewportExt(int cx, int cy) {
    const DrawSize old = viewportExt_;
    if (mapMode_ == MM_TEXT || cx == 0 || cy == 0) return old;
    viewportExt_ = {cx, cy};
    if (mapMode_ == MM_ISOTROPIC) FixIsotropic();
    fontValid_ = false;
    return old;
}

DrawPoint GdiDrawContext::SetWindowOrg(int ox, int oy) {
    const DrawPoint old = windowOrg_;
    // Origins shift without scaling, so the realized font stays valid.
    windowOrg_ = {ox, oy};
    return old;
}

DrawPoint GdiDrawContext::SetViewportOrg(int ox, int oy) {
    const DrawPoint old = viewportOrg_;
    viewportOrg_ = {ox, oy};
    return old;
}

int GdiDrawContext::IntersectClipRect(const DrawRect& rect) {
    const DrawRect r = DeviceRect(rect);
    // The clip is kept in device pixels and does not move when the mapping changes later. Repeated
    // calls can only narrow it; SelectClipRgn with nullptr opens it again.
    clip_ = IntersectRect(clip_ ? *clip_ : DeviceBounds(), r);
    return clip_->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int GdiDrawContext::SelectClipRgn(const DrawRect* deviceRect) {
    if (!deviceRect) {
        clip_.reset();
        return SIMPLEREGION;
    }
    // The rectangle is already in device pixels and is not mapped. An empty one shuts out all
    // drawing, unlike nullptr, which removes the clip.
    clip_ = deviceRect->IsEmpty() ? DrawRect{} : *deviceRect;
    return clip_->IsEmpty() ? NULLREGION : SIMPLEREGION;
}

int GdiDrawContext::GetClipBox(DrawRect& rect) {
    const DrawRect c = ClipOrBounds();
    if (c.IsEmpty()) {
        rect = {};
        return NULLREGION;
    }
    const DrawPoint a = DPtoLP({c.left, c.top}), b = DPtoLP({c.right, c.bottom});
    // The corners are put in order again because a negative scale swaps top with bottom or left
    // with right.
    rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return SIMPLEREGION;
}

int GdiDrawContext::GetDeviceCaps(int index) {
    switch (index) {
    case HORZSIZE: return caps_.horzSizeMm;
    case VERTSIZE: return caps_.vertSizeMm;
    case HORZRES: return caps_.horzRes;
    case VERTRES: return caps_.vertRes;
    case LOGPIXELSX: return caps_.logPixelsX;
    case LOGPIXELSY: return caps_.logPixelsY;
    case PHYSICALWIDTH: return caps_.physicalWidth;
    case PHYSICALHEIGHT: return caps_.physicalHeight;
    case PHYSICALOFFSETX: return caps_.physicalOffsetX;
    case PHYSICALOFFSETY: return caps_.physicalOffsetY;
    default: return 0;
    }
}

DrawPoint GdiDrawContext::LPtoDP(DrawPoint p) const {
    // With window origin 10, scale 2 and viewport origin 5, logical 30 becomes (30 - 10) * 2 + 5 =
    // 45. DPtoLP takes the same steps backwards, and rounding can cost it the exact value.
    return {Round((p.x - windowOrg_.x) * ScaleX()) + viewportOrg_.x, Round((p.y - windowOrg_.y) * ScaleY()) + viewportOrg_.y};
}

DrawPoint GdiDrawContext::DPtoLP(DrawPoint p) const {
    return {Round((p.x - viewportOrg_.x) / ScaleX()) + windowOrg_.x, Round((p.y - viewportOrg_.y) / ScaleY()) + windowOrg_.y};
}

DrawRect GdiDrawContext::DeviceRect(const DrawRect& rect) const {
    const DrawPoint a = LPtoDP({rect.left, rect.top}), b = LPtoDP({rect.right, rect.bottom});
    // Gives ordered edges under a mapping with y upwards too; the fills depend on left < right and
    // top < bottom.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

const DeviceFontMetrics& GdiDrawContext::RealizedFont() {
    // The sign of lfHeight is passed on because GDI reads a negative height as the character
    // height and a positive one as the cell height. Zero stands for a character height of 12
    // logical units. At a scale of 2, -12 becomes -24, and the result is at least one pixel high
    // however small the scale.
    if (!fontValid_) {
        const int h = font_.lfHeight;
        int deviceHeight;
        if (h == 0)
            deviceHeight = -std::max(1, DeviceHeight(12));
        else if (h < 0)
            deviceHeight = -std::max(1, DeviceHeight(-h));
        else
            deviceHeight = std::max(1, DeviceHeight(h));
        deviceFont_ = DeviceRealizeFont(font_, deviceHeight);
        fontValid_ = true;
    }
    return deviceFont_;
}

double GdiDrawContext::ScaleX() const { return double(viewportExt_.cx) / windowExt_.cx; }
double GdiDrawContext::ScaleY() const { return double(viewportExt_.cy) / windowExt_.cy; }
// Lengths use the scale without its sign, so widths stay positive when an axis is turned over.
int GdiDrawContext::DeviceWidth(int logical) const { return Round(logical * std::abs(ScaleX())); }
int GdiDrawContext::DeviceHeight(int logical) const { return Round(logical * std::abs(ScaleY())); }
int GdiDrawContext::LogicalWidth(int device) const { return Round(device / std::abs(ScaleX())); }
int GdiDrawContext::LogicalHeight(int device) const { return Round(device / std::abs(ScaleY())); }

// Cuts the viewport extent down on the axis with the larger scale, measured in lengths on the
// device, so that a logical unit is as long across as down.
void GdiDrawContext::FixIsotropic() {
    // Length on the device per logical unit. With equal dpi, a window of 100 by 100 and a viewport
    // of 400 by 200, x is twice y, so the viewport is cut to 200 by 200.
    const double xdim = std::abs(double(viewportExt_.cx) / (double(caps_.logPixelsX) * windowExt_.cx));
    const double ydim = std::abs(double(viewportExt_.cy) / (double(caps_.logPixelsY) * windowExt_.cy));
    if (xdim > ydim) {
        // Remembers the sign, so that an extent rounded to 0 becomes one pixel in its old
        // direction and the scale does not vanish.
        const int least = viewportExt_.cx >= 0 ? 1 : -1;
        viewportExt_.cx = Round(viewportExt_.cx * ydim / xdim);
        if (viewportExt_.cx == 0) viewportExt_.cx = least;
    } else if (ydim > xdim) {
        const int least = viewportExt_.cy >= 0 ? 1 : -1;
        viewportExt_.cy = Round(viewportExt_.cy * xdim / ydim);
        if (viewportExt_.cy == 0) viewportExt_.cy = least;
    }
}

DrawRect GdiDrawContext::DeviceBounds() const { return {0, 0, caps_.horzRes, caps_.vertRes}; }

DrawRect GdiDrawContext::ClipOrBounds() const { return clip_ ? *clip_ : DeviceBounds(); }

void GdiDrawContext::Fill(const DrawRect& deviceRect, COLORREF color, const DrawRect* limit) {
    DrawRect r = deviceRect;
    // Fills reach the device through here, cut by the clip and then by the caller's limit. The
    // device's own bounds are not applied, so DeviceFill has to accept pixels outside them.
    if (clip_) r = IntersectRect(r, *clip_);
    if (limit) r = IntersectRect(r, *limit);
    if (!r.IsEmpty()) DeviceFill(r, color);
}

// One line in device pixels with the current pen. A one-pixel pen covers from and stops one pixel
// short of to; a wider pen covers both ends and reaches half its width beyond them.
void GdiDrawContext::DeviceLine(DrawPoint from, DrawPoint to) {
    int style = pen.style;
    if (style == PS_NULL) return;
    if (style != PS_DOT && style != PS_DASH) style = PS_SOLID;
    // Dashes exist only for pens up to one logical unit wide; a wider pen draws a solid line.
    if (pen.width > 1) style = PS_SOLID;
    const int w = pen.width <= 0 ? 1 : std::max(1, DeviceWidth(pen.width));
    DashPattern dash = PatternOf(style);
    // The pattern grows with the pen's width in pixels: at a scale of 3 a dotted pen of width 1
    // has 9 pixels on and 9 off.
    dash.on *= w;
    dash.off *= w;
    const int dx = to.x - from.x, dy = to.y - from.y;
    // Steps along the longer axis, so each step moves one pixel there and the line has no holes.
    const int n = std::max(std::abs(dx), std::abs(dy));
    const bool alongX = std::abs(dx) >= std::abs(dy);
    auto on = [&](int i) { return dash.on == 0 || i % (dash.on + dash.off) < dash.on; };
    auto emit = [&](const DrawRect& r, COLORREF c) { Fill(r, c); };
    const bool fillGaps = bkMode == OPAQUE && dash.on != 0;

    if (w == 1) {
        if (n == 0) return;
        if (dash.on == 0 && (dx == 0 || dy == 0)) {
            // A straight solid line is one rectangle that holds from and leaves out to, in either
            // direction: x from 5 to 2 gives [3, 6), the pixels 3, 4 and 5.
            const DrawRect r = dx == 0 ? DrawRect{from.x, std::min(from.y, to.y + 1), from.x + 1, std::max(from.y + 1, to.y)}
                                       : DrawRect{std::min(from.x, to.x + 1), from.y, std::max(from.x + 1, to.x), from.y + 1};
            Fill(r, pen.color);
            return;
        }
        RunCollector runs(alongX);
        for (int i = 0; i < n; ++i) {
            const int px = from.x + StepOffset(i, dx, n), py = from.y + StepOffset(i, dy, n);
            if (on(i))
                runs.Add(px, py, pen.color, emit);
            else if (fillGaps)
                runs.Add(px, py, bkColor, emit);
            else
                runs.Flush(emit);
        }
        runs.Flush(emit);
        return;
    }

    // A wide pen: a square of the pen's width around every pixel of the path, ends included. The
    // gaps of a dashed line go down first so that the dashes stay whole where the squares overlap.
    const int half = w / 2;
    auto square = [&](int i) {
        const int px = n == 0 ? from.x : from.x + StepOffset(i, dx, n);
        const int py = n == 0 ? from.y : from.y + StepOffset(i, dy, n);
        // An even width reaches one pixel further to the left and top: width 4 around pixel 10
        // covers 8 to 11.
        return DrawRect{px - half, py - half, px - half + w, py - half + w};
    };
    auto runOf = [&](bool wantOn, COLORREF color) {
        std::optional<DrawRect> run;
        // Both ends are included, so a wide line of no length still leaves one square.
        for (int i = 0; i <= n; ++i) {
            if (on(i) != wantOn) {
                if (run) emit(*run, color);
                run.reset();
                continue;
            }
            const DrawRect s = square(i);
            // Squares of a straight line merge into one rectangle. On a slanted line the rectangle
            // around two squares would cover pixels beside the line, so each square is emitted by
            // itself.
            if (run && (dx == 0 || dy == 0)) {
                run = DrawRect{std::min(run->left, s.left), std::min(run->top, s.top), std::max(run->right, s.right),
                               std::max(run->bottom, s.bottom)};
            } else {
                if (run) emit(*run, color);
                run = s;
            }
        }
        if (run) emit(*run, color);
    };
    if (fillGaps) runOf(false, bkColor);
    runOf(true, pen.color);
}

// An ellipse inside a device rectangle: filled with the brush and outlined with the pen, or, for an
// arc (start and end given), only the outline between the two rays.
void GdiDrawContext::DeviceEllipse(const DrawRect& rect, const DrawPoint* start, const DrawPoint* end, bool fill) {
    if (rect.IsEmpty()) return;
    const std::vector<EllipseRow> rows = EllipseRows(rect);
    const bool outline = pen.style != PS_NULL;
    const bool brushFill = fill && brush.style != BS_NULL;
    const double cx = rect.left + rect.Width() / 2.0, cy = rect.top + rect.Height() / 2.0;
    double from = 0, span = 2 * std::numbers::pi;
    if (start && end) {
        // Device rows count downwards, so the height is negated to make angles grow
        // counterclockwise. A start to the right of the centre gives 0 and an end above it π/2,
        // which leaves the upper right quarter.
        from = PositiveAngle(std::atan2(-(start->y - cy), start->x - cx));
        const double to = PositiveAngle(std::atan2(-(end->y - cy), end->x - cx));
        span = PositiveAngle(to - from);
        // Start and end on the same ray mean the whole ellipse, not an empty arc.
        if (span == 0) span = 2 * std::numbers::pi;
    }
    auto inArc = [&](int px, int py) {
        if (!start) return true;
        const double a = PositiveAngle(std::atan2(-(py + 0.5 - cy), px + 0.5 - cx));
        // Measures from the start ray, so an arc that crosses angle 0 needs no case of its own.
        return PositiveAngle(a - from) <= span;
    };
    const int h = rect.Height();
    for (int j = 0; j < h; ++j) {
        const EllipseRow row = rows[std::size_t(j)];
        if (row.from >= row.to) continue;
        const int py = rect.top + j;
        const EllipseRow above = j > 0 ? rows[std::size_t(j - 1)] : EllipseRow{};
        const EllipseRow below = j + 1 < h ? rows[std::size_t(j + 1)] : EllipseRow{};
        // A pixel is on the outline when a neighbour above, below, left or right is outside.
        int innerFrom = row.from + 1, innerTo = row.to - 1;
        if (above.from >= above.to || below.from >= below.to) {
            // At the top or bottom row every pixel has an outside neighbour, so the inner part is
            // empty and the whole row becomes outline.
            innerFrom = row.to;
            innerTo = row.to;
        } else {
            // The inner part is where the rows above and below are covered as well. In the 4 by 4
            // case row 1 is [0, 4) and row 0 is [1, 3), so pixels 1 and 2 are inside and 0 and 3
            // are outline.
            innerFrom = std::max({innerFrom, above.from, below.from});
            innerTo = std::min({innerTo, above.to, below.to});
        }
        if (innerTo < innerFrom) innerTo = innerFrom;
        if (brushFill) {
            // With an outline the brush fills only the inner part; without one it takes the full
            // row.
            const DrawRect inside = outline ? DrawRect{innerFrom, py, innerTo, py + 1} : DrawRect{row.from, py, row.to, py + 1};
            if (!inside.IsEmpty()) Fill(inside, brush.color);
        }
        if (!outline) continue;
        const int leftTo = std::min(innerFrom, row.to);
        // Never left of leftTo, so in a narrow row the two pieces of outline do not overlap.
        const int rightFrom = std::max(innerTo, leftTo);
        if (!start) {
            if (row.from < leftTo) Fill({row.from, py, leftTo, py + 1}, pen.color);
            if (rightFrom < row.to) Fill({rightFrom, py, row.to, py + 1}, pen.color);
            continue;
        }
        // An arc tests the angle at each pixel's centre, so its outline cannot be filled in whole
        // pieces.
        for (int px = row.from; px < leftTo; ++px)
            if (inArc(px, py)) Fill({px, py, px + 1, py + 1}, pen.color);
        for (int px = rightFrom; px < row.to; ++px)
            if (inArc(px, py)) Fill({px, py, px + 1, py + 1}, pen.color);
    }
}

std::vector<PlacedChar> GdiDrawContext::Layout(std::string_view sjis, int deviceX) {
    std::vector<PlacedChar> chars = SplitSjisChars(sjis);
    // Spacing is rounded to device pixels once and then added after each character. With widths of
    // 8 and an extra of 2, characters starting at 100 stand at 100, 110 and 120.
    const int extra = DeviceWidth(charExtra_);
    int at = deviceX;
    for (PlacedChar& c : chars) {
        c.x = at;
        c.width = DeviceCharWidth(c.code);
        at += c.width + extra;
    }
    return chars;
}

// ---- The recording context ---------------------------------------------------------------------

RecordingDrawContext::RecordingDrawContext() : GdiDrawContext(ScreenCaps(1024, 768)) {}

// pixels_ takes its size from width_ and height_, so the class must declare those two before it.
// Both are at least 1, while the caps keep the sizes as given.
RecordingDrawContext::RecordingDrawContext(int width, int height, COLORREF background)
    : GdiDrawContext(ScreenCaps(width, height)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      background_(background),
      pixels_(std::size_t(width_) * std::size_t(height_), background) {}

PenSpec RecordingDrawContext::SelectPen(const PenSpec& p) {
    calls.push_back({"pen", {}, p.color, p, {}});
    return GdiDrawContext::SelectPen(p);
}

BrushSpec RecordingDrawContext::SelectBrush(const BrushSpec& b) {
    Call call{"brush", {}, b.color, pen, {}};
    call.brush = b;
    calls.push_back(call);
    return GdiDrawContext::SelectBrush(b);
}

LOGFONTA RecordingDrawContext::SelectFont(const LOGFONTA& font) {
    Call call{"font", {}, 0, pen, FaceName(font)};
    call.font = font;
    calls.push_back(call);
    return GdiDrawContext::SelectFont(font);
}

void RecordingDrawContext::LineTo(int nx, int ny) {
    // Recorded before the base call, which moves x and y to the new point and would lose the
    // start.
    calls.push_back({"line", {x, y, nx, ny}, pen.color, pen, {}});
    GdiDrawContext::LineTo(nx, ny);
}

void RecordingDrawContext::FillSolidRect(const DrawRect& rect, COLORREF color) {
    calls.push_back({"fill", rect, color, pen, {}});
    GdiDrawContext::FillSolidRect(rect, color);
}

void RecordingDrawContext::FrameRectangle(const DrawRect& rect) {
    calls.push_back({"frame", rect, pen.color, pen, {}});
    GdiDrawContext::FrameRectangle(rect);
}

void RecordingDrawContext::Rectangle(const DrawRect& rect) {
    Call call{"rectangle", rect, pen.color, pen, {}};
    call.brush = brush;
    calls.push_back(call);
    GdiDrawContext::Rectangle(rect);
}

void RecordingDrawContext::Ellipse(const DrawRect& rect) {
    Call call{"ellipse", rect, pen.color, pen, {}};
    call.brush = brush;
    calls.push_back(call);
    GdiDrawContext::Ellipse(rect);
}

void RecordingDrawContext::Arc(const DrawRect& rect, DrawPoint start, DrawPoint end) {
    Call call{"arc", rect, pen.color, pen, {}};
    call.second = {start.x, start.y, end.x, end.y};
    calls.push_back(call);
    GdiDrawContext::Arc(rect, start, end);
}

void RecordingDrawContext::ExtTextOut(int tx, int ty, unsigned options, const DrawRect* rect, std::string_view sjis) {
    // The rectangle holds only the anchor point, twice; the caller's rectangle goes into second.
    // TextOut ends up here too, so its output is recorded as "text".
    Call call{"text", {tx, ty, tx, ty}, textColor, pen, std::string(sjis)};
    call.brush = brush;
    call.font = CurrentFont();
    if (rect) call.second = *rect;
    call.options = options;
    calls.push_back(call);
    GdiDrawContext::ExtTextOut(tx, ty, options, rect, sjis);
}

int RecordingDrawContext::DrawText(std::string_view sjis, const DrawRect& rect, unsigned format) {
    // The base then draws through ExtTextOut and FillSolidRect, so this entry is followed by a
    // "text" entry for each line and a "fill" for an underline.
    Call call{"drawtext", rect, textColor, pen, std::string(sjis)};
    call.brush = brush;
    call.font = CurrentFont();
    call.options = format;
    calls.push_back(call);
    return GdiDrawContext::DrawText(sjis, rect, format);
}

COLORREF RecordingDrawContext::Pixel(int px, int py) const {
    // Points outside the canvas, or a context without one, answer the background colour.
    if (!HasCanvas() || px < 0 || py < 0 || px >= width_ || py >= height_) return background_;
    return pixels_[std::size_t(py) * std::size_t(width_) + std::size_t(px)];
}

void RecordingDrawContext::DeviceFill(const DrawRect& deviceRect, COLORREF color) {
    if (!HasCanvas()) return;
    // Cut to the canvas because the fill writes straight into pixels_. An empty overlap has no
    // rows, and the loop does nothing.
    const DrawRect r = IntersectRect(deviceRect, {0, 0, width_, height_});
    for (int py = r.top; py < r.bottom; ++py)
        std::fill_n(pixels_.begin() + std::ptrdiff_t(std::size_t(py) * std::size_t(width_) + std::size_t(r.left)),
                    r.Width(), color);
}

DeviceFontMetrics RecordingDrawContext::DeviceRealizeFont(const LOGFONTA& font, int deviceHeight) {
    const int h = std::abs(deviceHeight);
    // The width and text functions below read this cell height, so a font must be realized before
    // either is called.
    cellHeight_ = h;
    DeviceFontMetrics m;
    // Made-up metrics that depend on the height alone, the same on every machine: height 16 gives
    // descent 2, ascent 14, average width 8 and a strike-out 5 pixels above the baseline.
    m.tm.tmHeight = h;
    m.tm.tmDescent = h / 8;
    m.tm.tmAscent = h - m.tm.tmDescent;
    m.tm.tmAveCharWidth = h / 2;
    m.tm.tmMaxCharWidth = h;
    m.tm.tmWeight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    m.underlinePos = 1;
    m.underlineThickness = 1;
    m.strikeOutPos = h / 3;
    return m;
}

// Double-byte characters take a full cell and single-byte ones half: in a cell of 16, "A" is 8
// wide and 0x82A0 is 16.
int RecordingDrawContext::DeviceCharWidth(unsigned code) { return code > 0xFF ? cellHeight_ : cellHeight_ / 2; }

void RecordingDrawContext::DeviceText(std::string_view, const std::vector<PlacedChar>& chars, int top, COLORREF color,
                                      const DrawRect& clip) {
    for (const PlacedChar& c : chars) {
        // Blanks and control characters leave no ink.
        if (c.code <= 0x20 || c.code == 0x8140) continue;
        // Each character is a solid box one pixel narrower than its width, so neighbours stay
        // apart on the canvas.
        const DrawRect box = IntersectRect({c.x, top, c.x + c.width - 1, top + cellHeight_}, clip);
        if (!box.IsEmpty()) DeviceFill(box, color);
    }
}
