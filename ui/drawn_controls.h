#pragma once
// Small controls that are not windows: a bevelled label or header cell of up to three lines, a
// drawn option button, an etched group frame. Their host owns them, draws them in its own paint
// through the drawing context with its font selected, and hit-tests its mouse clicks against them.
// Texts are Shift-JIS bytes in fixed buffers; each text keeps its length because a full buffer has
// no terminator.
#include <string>
#include <string_view>

#include "data/host/draw_context.h"

// Does nothing: the trivial destructor of the drawn boxes and the body of empty handlers.
void DoNothing();

// The box every drawn control covers: x from left to left + width - 1, y from top to
// top + height - 1, in pixels of the host's client area.
struct DrawnBox {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;

    // Corners included: height = bottom - top + 1, width = right - left + 1.
    void SetRect(int l, int t, int r, int b);
    // left, top, left + width - 1, top + height - 1.
    DrawRect GetRect() const;
    // 1 when the point lies in the box, else 0.
    int HitTest(int x, int y) const;
};

// A bevelled label or header cell. Its text may hold up to three lines split by "&".
class CLabelBox : public DrawnBox {
public:
    static constexpr int kTextSize = 40;

    // The numbers of SetAttr and SetColor.
    enum Attr : int {
        kTop = 1, kLeft = 2, kHeight = 3, kWidth = 4, kBorderLines = 5, kStyle3d = 6, kTextEffect = 7,
        kTransparent = 8, kLeftAlign = 9
    };
    enum Colour : int { kTextColor = 7, kBackColor = 10 };

    CLabelBox();
    // 1 top, 2 left, 3 height, 4 width, 5 border lines (0 none, 1 one, 2 two), 6 3D style (0 raised,
    // 9 flat, other sunken), 7 text effect (0 none, 1 raised, 3 sunken), 8 transparent, 9 left-align;
    // other numbers are ignored. Returns 0.
    int SetAttr(int number, int value);
    // 7 text colour, 10 back colour; other numbers are ignored. Returns 0.
    int SetColor(int number, COLORREF color);
    // Clears the buffer and keeps the text, cut at 40 bytes on a character boundary.
    int SetText(std::string_view sjis);
    // The stored text (text-length bytes).
    std::string GetText() const;

    // The box, its bevel and its lines of text in the metrics of the selected font.
    int Draw(IDrawContext& dc);
    // The same with fixed metrics: 6-pixel characters, 12-pixel lines.
    int DrawFixed(IDrawContext& dc);
    // Refills the inside in the button-face colour and draws the whole text as one line, leaving the
    // bevel alone (a counter refreshed in place).
    int DrawTextOnly(IDrawContext& dc);

    int borderLines = 1;
    int style3d = 0;
    int transparent = 0;
    int leftAlign = 0;
    COLORREF backColor;
    COLORREF textColor = RGB(0, 0, 0);
    int textEffect = 0;
    char text[kTextSize] = {};
    // Byte length of each line and the number of "&" found, as the last drawing split the text.
    int lineLengths[3] = {};
    int lineBreaks = 0;
    int textLength = 0;

private:
    int DrawWith(IDrawContext& dc, int charWidth, int lineHeight);
};

// A drawn option button with its caption on the right. Hosts toggle the selection themselves on a
// click.
class CRadioBox : public DrawnBox {
public:
    static constexpr int kCaptionSize = 30;

    // The numbers of SetAttr and SetColor.
    enum Attr : int {
        kTop = 1, kLeft = 2, kHeight = 3, kWidth = 4, kSetting5 = 5, kSetting6 = 6, kTextEffect = 7,
        kTransparent = 9, kLeftAlign = 10, kSelected = 11
    };
    enum Colour : int { kCaptionColor = 7 };

    CRadioBox() = default;
    // 1 to 4 as CLabelBox, 5 and 6 stored only, 7 text effect, 9 transparent, 10 left-align (stored
    // only), 11 selected; 8 and other numbers are ignored. Returns 0.
    int SetAttr(int number, int value);
    // 7 caption colour; other numbers are ignored. Returns 0.
    int SetColor(int number, COLORREF color);
    // The caption, cut at 30 bytes on a character boundary.
    int SetText(std::string_view sjis);
    int Draw(IDrawContext& dc);

    int setting5 = 1;
    int setting6 = 0;
    int transparent = 0;
    int leftAlign = 0;
    int selected = 0;
    COLORREF captionColor = RGB(0, 0, 0);
    int textEffect = 0;
    char caption[kCaptionSize] = {};
    int captionLength = 0;
};

// An etched group frame with its caption in a gap of the top edge.
class CFrameBox : public DrawnBox {
public:
    static constexpr int kCaptionSize = 30;

    CFrameBox() = default;
    // The caption, cut at 30 bytes on a character boundary.
    int SetText(std::string_view sjis);
    int Draw(IDrawContext& dc);

    COLORREF captionColor = RGB(0, 0, 0);
    int textEffect = 1;
    char caption[kCaptionSize] = {};
    int captionLength = 0;
};

// ---- Shared by the drawn controls and the input cells ----

inline constexpr COLORREF kBevelShadow = RGB(128, 128, 128);
inline constexpr COLORREF kBevelLight = RGB(255, 255, 255);
inline constexpr COLORREF kFlatShadow = RGB(192, 192, 192);

// A one-pixel line in a colour (from covered, to not), with the pen selected before put back.
void DrawPenLine(IDrawContext& dc, COLORREF color, int x1, int y1, int x2, int y2);
// Text in a transparent background with a text effect: 1 a white copy one pixel right and down
// first, 3 one pixel left and up; then the text in its colour. Nothing for an empty text.
void DrawEffectText(IDrawContext& dc, int x, int y, std::string_view sjis, int effect, COLORREF color);
// Copies text into a fixed buffer: cleared, then at most size bytes cut on a character boundary.
// Returns the bytes kept.
int StoreFixedText(char* buffer, int size, std::string_view sjis);
