#pragma once
// Layout and font functions that make every dialog and screen look alike: the row of buttons at the
// bottom of a dialog, a dialog centred a little above the middle of the screen, the standard fonts
// on dialog items, fonts made from a face and a size, and drawing contexts with a standard font.
#include <memory>
#include <optional>
#include <string_view>

#include <QFont>

#include "data/host/draw_context.h"
#include "ui/frame_fonts.h"

class DrawnView;
class QPushButton;
class QWidget;

// ---- Geometry and fonts as numbers ----

// Where a bottom-row button goes in a client area W x H with slots of 10 characters of width c:
// slot 0 is the rightmost, the slots go leftwards; with stretch 1 the last slot (slot + 1 ==
// count) reaches from the left margin to the next button. 22 pixels high at H - 33.
DrawRect BottomButtonRect(int clientWidth, int clientHeight, int charWidth, int slot, int count, int stretch);
// The same with fixed slots of 66 pixels (dialogs laid out in fixed 6 x 13 cells).
DrawRect BottomButtonRectFixed(int clientWidth, int clientHeight, int slot, int count, int stretch);
// The top-left corner of a window of the given size centred across the screen with its top at one
// third of the free height.
DrawPoint CenterHighPosition(DrawSize screen, DrawSize window);

// ---- On windows ----

// Gives the button the bottom-row font ("ＭＳ Ｐゴシック", 9 points) and, unless stretch is -1,
// moves it to its slot of the host's bottom row (BottomButtonRect with g_charWidth).
void PlaceBottomButton(QWidget* host, QWidget* button, int slot, int count, int stretch);
// The same with the fixed 66-pixel slots.
void PlaceBottomButtonFixed(QWidget* host, QWidget* button, int slot, int count, int stretch);
// A push button of a dialog with its text (UTF-8) and control id, never the default button (Enter
// belongs to the dialog's own handling).
QPushButton* MakeDialogButton(QWidget* dialog, const char* text, int id);
// Moves a window to CenterHighPosition on its screen; its size is kept.
void CenterWindowHigh(QWidget* window);
// Moves a dialog, at the size its contents ask, to the centre of the window that owns it (kept on
// the screen's free area), so that a dialog that opens from another covers it rather than leave a
// strip of it showing (over a dialog it is made at least that dialog's size); without an owner,
// CenterWindowHigh.
void CenterOverOwner(QWidget* dialog);
// Gives the dialog's item the display font (g_displayFont) or the small font (g_smallFont);
// 1, or 0 when the dialog has no item of that id.
int SetDisplayFont(QWidget* dialog, int itemId);
int SetSmallFont(QWidget* dialog, int itemId);
// Fills *logFont (when given) as PointLogFont does with the window's resolution and returns the
// font to give widgets. When no font can be made, shows "フォントが作成できませんでした。" and
// returns nothing.
std::optional<QFont> CreatePointFont(QWidget* window, LOGFONTA* logFont, std::string_view sjisFace, int points);
// The same with a cell height in pixels.
std::optional<QFont> CreatePixelFont(QWidget* window, LOGFONTA* logFont, std::string_view sjisFace, int height);
// A drawing context on a drawn view with the display font (or the small font) selected and a
// transparent background; the picture shows when the context goes.
std::unique_ptr<IDrawContext> GetDisplayDC(DrawnView& view);
std::unique_ptr<IDrawContext> GetSmallFontDC(DrawnView& view);

// The display font (g_dispFontName at g_dispFontSize; the stock fixed font for "SYSTEM") and the
// small font of the settings, and the layout unit measured from them, made on the window's device.
void MakeFrameFonts(QWidget* frame);
