#pragma once
// The drawing context through which the core draws (overview map, cells, sheets), with the pixel
// rules of the classic graphics interface: a line from A to B covers A and stops one pixel short of
// B; a filled rectangle covers left..right-1 and top..bottom-1; text is placed by its top-left
// corner; colours are 0x00BBGGRR. The window program implements it on Qt; tests record the calls.
#include <cstdint>
#include <string>
#include <string_view>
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
    bool operator==(const DrawRect&) const = default;
};

enum PenStyle : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };
enum BkMode : int { TRANSPARENT = 1, OPAQUE = 2 };

struct PenSpec {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    bool operator==(const PenSpec&) const = default;
};

class IDrawContext {
public:
    virtual ~IDrawContext() = default;
    // Selects a pen and returns the one selected before.
    virtual PenSpec SelectPen(const PenSpec& pen) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Fills left..right-1, top..bottom-1 with a solid colour.
    virtual void FillSolidRect(const DrawRect& rect, COLORREF color) = 0;
    // Outline with the current pen (no fill).
    virtual void FrameRectangle(const DrawRect& rect) = 0;
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual COLORREF SetBkColor(COLORREF color) = 0;
    virtual int SetBkMode(int mode) = 0;
    // Shift-JIS text placed by its top-left corner.
    virtual void TextOut(int x, int y, std::string_view sjis) = 0;
};

// Remembers every call, for tests and for hosts that draw nothing.
class RecordingDrawContext : public IDrawContext {
public:
    struct Call {
        std::string op;   // "pen", "line", "fill", "frame", "text"
        DrawRect rect;    // line: left,top = from; right,bottom = to
        COLORREF color = 0;
        PenSpec pen;
        std::string text;
    };
    PenSpec SelectPen(const PenSpec& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillSolidRect(const DrawRect& rect, COLORREF color) override;
    void FrameRectangle(const DrawRect& rect) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;
    void TextOut(int x, int y, std::string_view sjis) override;

    std::vector<Call> calls;
    PenSpec pen;
    int x = 0, y = 0;
    COLORREF textColor = 0, bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};
