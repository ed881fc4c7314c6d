/*
 * Computes where buttons and windows go and which fonts they use, and applies the result to Qt
 * widgets. The rectangle and point functions work on plain numbers, and the Place and Center
 * functions feed them a widget's current size. A font starts as a LOGFONTA description, which
 * CreatePointFont or CreatePixelFont fills in and turns into a QFont. MakeFrameFonts stores the
 * two standard descriptions in g_frameFonts, where SetDisplayFont, SetSmallFont and the two
 * context functions read them, so it has to run first.
 */
#include "ui/layout.h"
#include "ui/screen_room.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "data/files/settings_file.h"
#include "data/host/message_service.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/drawn_view.h"
#include "platform/logical_font.h"
#include "platform/qt_draw_context.h"
#include "ui/frame_fonts.h"

namespace {
// ＭＳ Ｐゴシック
constexpr char kBottomRowFace[] = "\x82l\x82r \x82o\x83S\x83V\x83\x62\x83N";
constexpr int kBottomRowPoints = 9;
constexpr int kBottomRowHeight = 22;
constexpr int kBottomRowOffset = 33;
constexpr int kFixedSlotWidth = 66;

void ShowFontMessage() {
    const char* caption = g_settings.g_edition == EDITION_JUNIOR_HIGH ? "翠環中学校" : "翠環高等学校";
    ShowMessage("フォントが作成できませんでした。", caption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// A font can be drawn as long as any family is installed: a face that is not installed is drawn
// with the family that stands for it.
std::optional<QFont> MakeFont(QWidget* window, const LOGFONTA& font) {
    // Both callers store the LOGFONTA before they come here, so the description is filled in even
    // when this returns nothing; MakeFrameFonts uses only that description.
    if (QFontDatabase::families().isEmpty()) {
        ShowFontMessage();
        return std::nullopt;
    }
    return QFontOfLogFont(font, window);
}

void GiveBottomRowFont(QWidget* host, QWidget* button) {
    if (std::optional<QFont> font = CreatePointFont(host, nullptr, kBottomRowFace, kBottomRowPoints)) button->setFont(*font);
}

void MoveButton(QWidget* button, const DrawRect& r) {
    button->setGeometry(r.left, r.top, r.Width(), r.Height());
    button->update();
}

int SetItemFont(QWidget* dialog, int itemId, const LOGFONTA& font) {
    QWidget* item = GetDlgItem(dialog, itemId);
    if (!item) return 0;
    item->setFont(QFontOfLogFont(font, item));
    item->update();
    return 1;
}

std::unique_ptr<IDrawContext> FontDC(DrawnView& view, const LOGFONTA& font) {
    std::unique_ptr<IDrawContext> dc = view.BeginDraw();
    dc->SelectFont(font);
    dc->SetBkMode(TRANSPARENT);
    return dc;
}
}  // namespace

DrawRect BottomButtonRect(int clientWidth, int clientHeight, int charWidth, int slot, int count, int stretch) {
    // With a 400 x 300 client and charWidth 8 a slot is 86 wide: slot 0 spans x 306 to 392 and
    // slot 1 spans 220 to 306. As the last of three with stretch 1, slot 2 starts at 8 and is 400
    // - 16 - 172 = 212 wide, so it ends at 220, where slot 1 begins.
    const int slotWidth = 10 * charWidth + 6;
    int x = clientWidth - (slot + 1) * slotWidth - charWidth;
    int width = slotWidth;
    if (slot + 1 == count && stretch == 1) {
        x = charWidth;
        width = clientWidth - 2 * charWidth - slot * slotWidth;
    }
    const int y = clientHeight - kBottomRowOffset;
    return {x, y, x + width, y + kBottomRowHeight};
}

DrawRect BottomButtonRectFixed(int clientWidth, int clientHeight, int slot, int count, int stretch) {
    // Gives the same result as BottomButtonRect with charWidth 6, since 10 * 6 + 6 = 66; the 72 is
    // one slot plus the right margin of 6, and the 12 is both margins.
    int x = clientWidth - kFixedSlotWidth * slot - 72;
    int width = kFixedSlotWidth;
    if (slot + 1 == count && stretch == 1) {
        x = 6;
        width = clientWidth - kFixedSlotWidth * slot - 12;
    }
    const int y = clientHeight - kBottomRowOffset;
    return {x, y, x + width, y + kBottomRowHeight};
}

DrawPoint CenterHighPosition(DrawSize screen, DrawSize window) {
    // A 600 x 480 window on a 1920 x 1080 screen goes to (660, 200). A window larger than the
    // screen can get negative coordinates.
    return {(screen.cx - window.cx) / 2, (screen.cy - window.cy) / 3};
}

void PlaceBottomButton(QWidget* host, QWidget* button, int slot, int count, int stretch) {
    if (!host || !button) return;
    GiveBottomRowFont(host, button);
    if (stretch == -1) return;
    MoveButton(button, BottomButtonRect(host->width(), host->height(), g_frameFonts.g_charWidth, slot, count, stretch));
}

void PlaceBottomButtonFixed(QWidget* host, QWidget* button, int slot, int count, int stretch) {
    if (!host || !button) return;
    GiveBottomRowFont(host, button);
    if (stretch == -1) return;
    MoveButton(button, BottomButtonRectFixed(host->width(), host->height(), slot, count, stretch));
}

QPushButton* MakeDialogButton(QWidget* dialog, const char* text, int id) {
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    button->setAutoDefault(false);
    SetDlgCtrlID(button, id);
    return button;
}

void CenterWindowHigh(QWidget* window) {
    if (!window) return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The whole screen, task bar included, unlike the available area in CenterOverOwner. Its
    // origin is added below because a second screen need not start at (0, 0).
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    const DrawPoint p = CenterHighPosition({area.width(), area.height()}, {size.width(), size.height()});
    window->move(area.x() + p.x, area.y() + p.y);
}

void CenterOverOwner(QWidget* dialog) {
    if (!dialog) return;
    // Comes first because the covering size and the centring below both start from the dialog's
    // size.
    dialog->adjustSize();
    const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible()) {
        CenterWindowHigh(dialog);
        return;
    }
    // Over another dialog it is made at least as large, so that no edge of that one shows around it.
    if (qobject_cast<const QDialog*>(owner)) {
        const QSize covering = dialog->size().expandedTo(owner->frameGeometry().size());
        // The dialog grows only if both sides stay within its maximum, so one of fixed size is
        // left alone. A 300 x 500 dialog over a 400 x 300 one becomes 400 x 500.
        if (covering != dialog->size() && covering.width() <= dialog->maximumWidth() &&
            covering.height() <= dialog->maximumHeight())
            dialog->resize(covering);
    }
    const QRect over = owner->frameGeometry();
    const QSize size = dialog->frameGeometry().size();
    QPoint at(over.x() + (over.width() - size.width()) / 2, over.y() + (over.height() - size.height()) / 2);
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is left + width - 1, hence the + 1: on an area 1920 wide from 0, a dialog
        // 800 wide goes no further than x = 1120. The inner max keeps the upper bound from falling
        // below the lower one, which std::clamp does not allow; a dialog too wide is put at the
        // left edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    dialog->move(at);
}

QSize RoomOnScreen(const QWidget* window) {
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {1280, 800 - kTitleBarHeight};
    const QRect area = screen->availableGeometry();
    return {area.width(), area.height() - kTitleBarHeight};
}

int SetDisplayFont(QWidget* dialog, int itemId) { return SetItemFont(dialog, itemId, g_frameFonts.g_displayFont); }

int SetSmallFont(QWidget* dialog, int itemId) { return SetItemFont(dialog, itemId, g_frameFonts.g_smallFont); }

std::optional<QFont> CreatePointFont(QWidget* window, LOGFONTA* logFont, std::string_view sjisFace, int points) {
    const int dpi = window ? window->logicalDpiY() : 96;
    const LOGFONTA font = PointLogFont(sjisFace, points, dpi);
    if (logFont) *logFont = font;
    return MakeFont(window, font);
}

std::optional<QFont> CreatePixelFont(QWidget* window, LOGFONTA* logFont, std::string_view sjisFace, int height) {
    const LOGFONTA font = PixelLogFont(sjisFace, height);
    if (logFont) *logFont = font;
    return MakeFont(window, font);
}

std::unique_ptr<IDrawContext> GetDisplayDC(DrawnView& view) { return FontDC(view, g_frameFonts.g_displayFont); }

std::unique_ptr<IDrawContext> GetSmallFontDC(DrawnView& view) { return FontDC(view, g_frameFonts.g_smallFont); }

void MakeFrameFonts(QWidget* frame) {
    auto& f = g_frameFonts;
    const std::string name = FontNameText(g_settings.g_dispFontName);
    // Only the first six characters count, in upper or lower case, so any name that begins with
    // "system" gets the stock font. The cast is needed because toupper is undefined for most
    // negative values, and Shift-JIS bytes can be negative as plain char.
    std::string upper = name.substr(0, 6);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "SYSTEM") {
        // The stock fixed system font: 8 x 16 pixels.
        f.g_displayFont = PixelLogFont("FixedSys", 16);
    } else {
        const int size = g_settings.g_dispFontSize > 0 ? g_settings.g_dispFontSize : 12;
        CreatePointFont(frame, &f.g_displayFont, name.empty() ? std::string("\x82l\x82r \x83S\x83V\x83\x62\x83N") : name,
                        size);
    }
    CreatePointFont(frame, &f.g_smallFont, "\x82l\x82r \x83S\x83V\x83\x62\x83N", 9);
    // A one-pixel image is enough to measure text on, so no visible window is needed. The row
    // height has to be set afterwards, from the line height of the font just chosen.
    QImage probe(1, 1, QImage::Format_RGB32);
    QtDrawContext dc(&probe);
    MeasureDisplayFont(dc);
    f.g_rowHeight = f.g_lineHeight + 2;
}
