#pragma once
// The drawing context through which the core draws (overview map, cells, sheets, lists, pages), with
// the pixel rules of the classic graphics interface:
// - a line from A to B covers A and stops one pixel short of B;
// - a filled rectangle covers left..right-1 and top..bottom-1;
// - text is placed by the top-left corner of its character cells; its length is a byte count of
//   Shift-JIS text;
// - colours are 0x00BBGGRR;
// - coordinates are logical units, mapped onto device pixels by the mapping mode (one to one until
//   a mapping mode says otherwise).
// The window program implements it on Qt (platform/qt_draw_context.h); tests use the recording
// context below, which also keeps a pixel picture when asked to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using COLORREF = std::uint32_t;
constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) { return int(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return int((c >> 16) & 0xFF); }

struct DrawRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const DrawRect&) const = default;
};

struct DrawPoint {
    int x = 0, y = 0;
    bool operator==(const DrawPoint&) const = default;
};

struct DrawSize {
    int cx = 0, cy = 0;
    bool operator==(const DrawSize&) const = default;
};

// The common part of two rectangles (empty when they do not meet).
DrawRect IntersectRect(const DrawRect& a, const DrawRect& b);

// Pens. A dash or dot style with a width above 1 becomes solid, as pens always have. Width 0 is one
// device pixel whatever the mapping; any other width is in logical units.
enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

struct PenSpec {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool operator==(const PenSpec&) const = default;
};

// Brushes fill rectangles and ellipses drawn with Rectangle and Ellipse.
enum BrushStyle : int { BS_SOLID = 0, BS_NULL = 1 };
enum StockBrushId : int { WHITE_BRUSH = 0, BLACK_BRUSH = 4, NULL_BRUSH = 5 };

struct BrushSpec {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    bool operator==(const BrushSpec&) const = default;
};

// The stock white, black and hollow brushes.
BrushSpec GetStockBrush(int id);

// A logical font, laid out as the classic LOGFONTA structure (60 bytes), which print layouts keep.
// lfHeight < 0: the character height (em size); lfHeight > 0: the cell height (ascent + descent);
// 0: the default size, a 12-unit character height. The face name is Shift-JIS, NUL-terminated.
// Drawing uses the height, face, weight, italic, underline, strike-out, fixed pitch and the
// non-antialiased quality; the width, the angles, the character set and the precisions are kept
// for the layouts but change nothing on the surface.
inline constexpr int LF_FACESIZE = 32;
enum FontWeight : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700 };
enum FontCharSet : int { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128 };
enum FontPitch : int { DEFAULT_PITCH = 0, FIXED_PITCH = 1, VARIABLE_PITCH = 2 };
enum FontQuality : int { DEFAULT_QUALITY = 0, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4 };

struct LOGFONTA {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
    bool operator==(const LOGFONTA&) const = default;
};
static_assert(sizeof(LOGFONTA) == 60);

// Writes a face name (Shift-JIS) into the font, cut to 31 bytes without splitting a character.
void SetFaceName(LOGFONTA& font, std::string_view sjis);
// The face name's bytes up to the terminator.
std::string FaceName(const LOGFONTA& font);
// A font of a face, a height (sign as lfHeight) and a weight; the rest as the font dialogs leave it.
LOGFONTA MakeLogFont(std::string_view sjisFace, int height, int weight = FW_NORMAL);

// Metrics of the selected font, in logical units.
struct TEXTMETRICA {
    int tmHeight = 0;            // cell height: ascent + descent
    int tmAscent = 0;            // cell top to baseline
    int tmDescent = 0;
    int tmInternalLeading = 0;   // cell height less the character height
    int tmExternalLeading = 0;   // extra space the font asks for between lines
    int tmAveCharWidth = 0;      // width of a half-width character
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    bool operator==(const TEXTMETRICA&) const = default;
};

// ExtTextOut options.
enum ExtTextOutOption : unsigned { ETO_OPAQUE = 0x2, ETO_CLIPPED = 0x4 };

// DrawText formats. Without DT_SINGLELINE the text breaks at line feeds (CR LF, LF or CR) and
// DT_VCENTER does nothing. An "&" underlines the character after it and "&&" draws one "&".
// DT_PATH_ELLIPSIS replaces the middle of a line too wide for the rectangle by "...", keeping as
// much as it can of the part from the last "\" on. The text is clipped to the rectangle.
enum DrawTextFormat : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_SINGLELINE = 0x20,
    DT_PATH_ELLIPSIS = 0x4000,
};

// Mapping modes. MM_TEXT: one logical unit is one device pixel, y downwards. MM_ANISOTROPIC:
// logical units scaled by viewport extent / window extent on each axis. MM_ISOTROPIC: the same with
// the viewport extent cut down on one axis so that both axes have the same scale.
enum MapMode : int { MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8 };

// Clip results.
enum RegionType : int { NULLREGION = 1, SIMPLEREGION = 2 };

// GetDeviceCaps indexes.
enum DeviceCapIndex : int {
    HORZSIZE = 4,      // width in millimetres
    VERTSIZE = 6,
    HORZRES = 8,       // width in pixels (of the printable area on a printer)
    VERTRES = 10,
    LOGPIXELSX = 88,   // pixels per inch
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,    // the whole sheet of a printer, in pixels
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,  // from the sheet's edge to the printable area
    PHYSICALOFFSETY = 113,
};

class IDrawContext {
public:
    virtual ~IDrawContext() = default;

    // Selects a pen, a brush or a font and returns the one selected before.
    virtual PenSpec SelectPen(const PenSpec& pen) = 0;
    virtual BrushSpec SelectBrush(const BrushSpec& brush) = 0;
    virtual LOGFONTA SelectFont(const LOGFONTA& font) = 0;

    virtual void MoveTo(int x, int y) = 0;
    // A line with the current pen from the current position; the end becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    // Fills left..right-1, top..bottom-1 with a solid colour (nothing when right <= left or
    // bottom <= top). The background colour is left as it is.
    virtual void FillSolidRect(const DrawRect& rect, COLORREF color) = 0;
    // Outline with the current pen (no fill): the edges run along left..right-1 and top..bottom-1.
    virtual void FrameRectangle(const DrawRect& rect) = 0;
    // The same outline over a fill with the current brush. With the null pen the fill covers
    // left..right-2 and top..bottom-2.
    virtual void Rectangle(const DrawRect& rect) = 0;
    // The ellipse inside left..right-1 and top..bottom-1, outlined with the current pen (one device
    // pixel wide) and filled with the current brush.
    virtual void Ellipse(const DrawRect& rect) = 0;
    // The part of that ellipse's outline that runs counter-clockwise (as seen on the screen) from
    // the ray through start to the ray through end; the whole outline when both rays are the same.
    virtual void Arc(const DrawRect& rect, DrawPoint start, DrawPoint end) = 0;

    virtual COLORREF SetTextColor(COLORREF color) = 0;
    // Background colour: behind text and in the gaps of dotted lines in OPAQUE mode.
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual int SetBkMode(int mode) = 0;
    // Space added after every character of text (logical units); returns the previous value.
    virtual int SetTextCharacterExtra(int extra) = 0;
    // Shift-JIS text placed by its top-left corner; the current position does not move.
    virtual void TextOut(int x, int y, std::string_view sjis) = 0;
    // The same, clipped to rect with ETO_CLIPPED, over rect filled with the background colour with
    // ETO_OPAQUE (whatever the background mode). rect may be null when neither option is given.
    virtual void ExtTextOut(int x, int y, unsigned options, const DrawRect* rect, std::string_view sjis) = 0;
    // Text formatted into a rectangle (see DrawTextFormat); returns the height of the text, measured
    // from rect.top when the text is centred vertically. Built on the calls above.
    virtual int DrawText(std::string_view sjis, const DrawRect& rect, unsigned format);
    virtual TEXTMETRICA GetTextMetrics() = 0;
    // Width (character extra included) and height of text in the selected font.
    virtual DrawSize GetTextExtent(std::string_view sjis) = 0;

    // Mapping of logical units onto device pixels. Each setter returns the previous value.
    virtual int SetMapMode(int mode) = 0;
    virtual DrawSize SetWindowExt(int cx, int cy) = 0;     // ignored in MM_TEXT
    virtual DrawSize SetViewportExt(int cx, int cy) = 0;   // ignored in MM_TEXT
    virtual DrawPoint SetWindowOrg(int x, int y) = 0;
    virtual DrawPoint SetViewportOrg(int x, int y) = 0;    // in device pixels

    // Clipping. IntersectClipRect narrows the clip to a logical rectangle; SelectClipRgn sets it to
    // a device rectangle, or removes it with null. GetClipBox gives the clip (the whole surface when
    // there is none) in logical units. Each returns NULLREGION or SIMPLEREGION.
    virtual int IntersectClipRect(const DrawRect& rect) = 0;
    virtual int SelectClipRgn(const DrawRect* deviceRect) = 0;
    virtual int GetClipBox(DrawRect& rect) = 0;

    // Resolution and size of the surface (DeviceCapIndex); 0 for an index it does not know.
    virtual int GetDeviceCaps(int index) = 0;
};

// What a surface reports about itself.
struct DeviceCaps {
    int logPixelsX = 96, logPixelsY = 96;
    int horzRes = 1024, vertRes = 768;
    int horzSizeMm = 271, vertSizeMm = 203;
    int physicalWidth = 1024, physicalHeight = 768;
    int physicalOffsetX = 0, physicalOffsetY = 0;
};
// The caps of a screen-like surface of w x h pixels at dpi pixels per inch.
DeviceCaps ScreenCaps(int width, int height, int dpi = 96);

// Device metrics of a realised font, in device pixels.
struct DeviceFontMetrics {
    TEXTMETRICA tm;
    int underlinePos = 1;          // below the baseline
    int underlineThickness = 1;
    int strikeOutPos = 3;          // above the baseline
};

// One character of a text, as placed on the device.
struct PlacedChar {
    std::size_t offset = 0;   // first byte in the text
    std::size_t length = 1;   // 1 or 2 bytes
    unsigned code = 0;        // the byte, or lead byte << 8 | second byte
    int x = 0;                // left edge, device pixels
    int width = 0;            // advance without the character extra
};
// The characters of Shift-JIS text; a lead byte at the very end stands alone.
std::vector<PlacedChar> SplitSjisChars(std::string_view sjis);

// The state of a device context and every drawing rule in device pixels, shared by the Qt context
// and the recording context so that both put the same pixels down. A surface supplies solid fills
// of device rectangles, font metrics and glyphs.
class GdiDrawContext : public IDrawContext {
public:
    explicit GdiDrawContext(const DeviceCaps& caps);

    PenSpec SelectPen(const PenSpec& pen) override;
    BrushSpec SelectBrush(const BrushSpec& brush) override;
    LOGFONTA SelectFont(const LOGFONTA& font) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillSolidRect(const DrawRect& rect, COLORREF color) override;
    void FrameRectangle(const DrawRect& rect) override;
    void Rectangle(const DrawRect& rect) override;
    void Ellipse(const DrawRect& rect) override;
    void Arc(const DrawRect& rect, DrawPoint start, DrawPoint end) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;
    int SetTextCharacterExtra(int extra) override;
    void TextOut(int x, int y, std::string_view sjis) override;
    void ExtTextOut(int x, int y, unsigned options, const DrawRect* rect, std::string_view sjis) override;
    TEXTMETRICA GetTextMetrics() override;
    DrawSize GetTextExtent(std::string_view sjis) override;
    int SetMapMode(int mode) override;
    DrawSize SetWindowExt(int cx, int cy) override;
    DrawSize SetViewportExt(int cx, int cy) override;
    DrawPoint SetWindowOrg(int x, int y) override;
    DrawPoint SetViewportOrg(int x, int y) override;
    int IntersectClipRect(const DrawRect& rect) override;
    int SelectClipRgn(const DrawRect* deviceRect) override;
    int GetClipBox(DrawRect& rect) override;
    int GetDeviceCaps(int index) override;

    // Logical to device and back, with the current mapping.
    DrawPoint LPtoDP(DrawPoint p) const;
    DrawPoint DPtoLP(DrawPoint p) const;
    // A logical rectangle on the device, its corners ordered.
    DrawRect DeviceRect(const DrawRect& rect) const;
    int MapModeInUse() const { return mapMode_; }
    DrawSize WindowExt() const { return windowExt_; }
    DrawSize ViewportExt() const { return viewportExt_; }
    const LOGFONTA& CurrentFont() const { return font_; }
    int TextCharacterExtra() const { return charExtra_; }

    // The selected objects, the colours and the current position.
    PenSpec pen;
    BrushSpec brush;
    int x = 0, y = 0;
    COLORREF textColor = 0, bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;

protected:
    // A solid fill of a device rectangle that lies inside the clip and is not empty.
    virtual void DeviceFill(const DrawRect& deviceRect, COLORREF color) = 0;
    // Realises a font at a device height (sign as lfHeight, never 0) and gives its metrics.
    virtual DeviceFontMetrics DeviceRealizeFont(const LOGFONTA& font, int deviceHeight) = 0;
    // Advance of one character (see PlacedChar::code) in the realised font, device pixels.
    virtual int DeviceCharWidth(unsigned code) = 0;
    // Draws the glyphs of placed characters of text, with their cell tops at top, in a colour,
    // clipped to a device rectangle.
    virtual void DeviceText(std::string_view sjis, const std::vector<PlacedChar>& chars, int top, COLORREF color,
                            const DrawRect& clip) = 0;

    // The realised font's device metrics (realising it when the font or the mapping changed).
    const DeviceFontMetrics& RealizedFont();

private:
    double ScaleX() const;
    double ScaleY() const;
    int DeviceWidth(int logical) const;
    int DeviceHeight(int logical) const;
    int LogicalWidth(int device) const;
    int LogicalHeight(int device) const;
    void FixIsotropic();
    DrawRect DeviceBounds() const;
    DrawRect ClipOrBounds() const;
    // A fill clipped to the clip rectangle (and to limit, when given).
    void Fill(const DrawRect& deviceRect, COLORREF color, const DrawRect* limit = nullptr);
    void Frame(const DrawRect& rect);
    void DeviceLine(DrawPoint from, DrawPoint to);
    void DeviceEllipse(const DrawRect& rect, const DrawPoint* start, const DrawPoint* end, bool fill);
    std::vector<PlacedChar> Layout(std::string_view sjis, int deviceX);

    DeviceCaps caps_;
    LOGFONTA font_;
    int charExtra_ = 0;
    int mapMode_ = MM_TEXT;
    DrawPoint windowOrg_, viewportOrg_;
    DrawSize windowExt_{1, 1}, viewportExt_{1, 1};
    std::optional<DrawRect> clip_;   // device pixels
    bool fontValid_ = false;
    DeviceFontMetrics deviceFont_;
};

// Remembers every call, for tests and for hosts that draw nothing. The font model is simple and
// fixed: a cell height h = |lfHeight| (12 for 0) in device pixels, every half-width character h/2
// wide, every double-byte character h wide, ascent h - h/8, no leading. Constructed with a size, it
// also keeps the pixels of a surface of that size, drawing each character as a solid box of its
// cell less the last column.
class RecordingDrawContext : public GdiDrawContext {
public:
    struct Call {
        Call() = default;
        Call(std::string op_, DrawRect rect_ = {}, COLORREF color_ = 0, PenSpec pen_ = {}, std::string text_ = {})
            : op(std::move(op_)), rect(rect_), color(color_), pen(pen_), text(std::move(text_)) {}
        std::string op;   // "pen", "brush", "font", "line", "fill", "frame", "rectangle",
                          // "ellipse", "arc", "text", "drawtext"
        DrawRect rect;    // line: left,top = from; right,bottom = to; text: left,top = position
        COLORREF color = 0;
        PenSpec pen;
        std::string text;       // text; font: the face name
        BrushSpec brush;
        LOGFONTA font;          // the font selected (font, text, drawtext)
        DrawRect second;        // arc: left,top = start, right,bottom = end; text: the option rectangle
        unsigned options = 0;   // text: ETO_ options; drawtext: DT_ format
    };

    RecordingDrawContext();
    RecordingDrawContext(int width, int height, COLORREF background = RGB(255, 255, 255));

    PenSpec SelectPen(const PenSpec& pen) override;
    BrushSpec SelectBrush(const BrushSpec& brush) override;
    LOGFONTA SelectFont(const LOGFONTA& font) override;
    void LineTo(int x, int y) override;
    void FillSolidRect(const DrawRect& rect, COLORREF color) override;
    void FrameRectangle(const DrawRect& rect) override;
    void Rectangle(const DrawRect& rect) override;
    void Ellipse(const DrawRect& rect) override;
    void Arc(const DrawRect& rect, DrawPoint start, DrawPoint end) override;
    void ExtTextOut(int x, int y, unsigned options, const DrawRect* rect, std::string_view sjis) override;
    int DrawText(std::string_view sjis, const DrawRect& rect, unsigned format) override;

    bool HasCanvas() const { return !pixels_.empty(); }
    int CanvasWidth() const { return width_; }
    int CanvasHeight() const { return height_; }
    // The colour of a device pixel of the surface (the background outside it).
    COLORREF Pixel(int px, int py) const;

    std::vector<Call> calls;

protected:
    void DeviceFill(const DrawRect& deviceRect, COLORREF color) override;
    DeviceFontMetrics DeviceRealizeFont(const LOGFONTA& font, int deviceHeight) override;
    int DeviceCharWidth(unsigned code) override;
    void DeviceText(std::string_view sjis, const std::vector<PlacedChar>& chars, int top, COLORREF color,
                    const DrawRect& clip) override;

private:
    int width_ = 0, height_ = 0;
    COLORREF background_ = RGB(255, 255, 255);
    std::vector<COLORREF> pixels_;
    int cellHeight_ = 12;
};
