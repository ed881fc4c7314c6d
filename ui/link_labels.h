#pragma once
// Two labels of the dialogs. CLinkStatic shows its text in a colour, a font style and a background
// of its own and, when clicked, opens its text with the desktop (the maker's web page in the about
// box). CPathLabel shows a folder path shortened in the middle with "..." when it does not fit, so
// that both ends of the path stay visible.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <QCursor>
#include <QLabel>

#include "data/host/draw_context.h"
#include "platform/drawn_view.h"

// Opens a text (a web address, a file or a folder) with the desktop's handler: true when it could.
bool ShellOpen(const QString& text);
// Replaces the desktop's handler, for tests; an empty function restores it.
void SetShellOpener(std::function<bool(const QString&)> opener);

class CLinkStatic : public QLabel {
    Q_OBJECT
public:
    // The window-text colour of the palette on the button face, the application's font, notify on,
    // no cursor of its own.
    explicit CLinkStatic(QWidget* parent = nullptr);
    CLinkStatic(const QString& text, QWidget* parent);

    // Each setter shows its change at once and returns the label, so that calls can be chained.
    CLinkStatic& SetTextColor(COLORREF color);
    CLinkStatic& SetUnderline(int flag);
    CLinkStatic& SetBackground(COLORREF color);
    // 1: the label takes clicks (and shows its cursor); 0: clicks go to what lies beneath it.
    CLinkStatic& SetNotify(int flag);
    // The cursor shown over the whole label; nothing restores the default cursor.
    CLinkStatic& SetLinkCursor(std::optional<QCursor> cursor);

    COLORREF TextColor() const { return textColor_; }
    COLORREF BackgroundColor() const { return background_; }
    int Underline() const { return font().underline() ? 1 : 0; }
    int Notify() const { return notify_; }
    const std::optional<QCursor>& LinkCursor() const { return cursor_; }

protected:
    // A left click opens the label's text, then the label handles the click as usual.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ApplyColors();

    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF background_ = RGB(240, 240, 240);
    int notify_ = 1;
    std::optional<QCursor> cursor_;
};

// Style bits of a path label, with their classic values.
enum PathLabelStyle : unsigned {
    SS_LEFT = 0x0,
    SS_CENTER = 0x1,
    SS_RIGHT = 0x2,
    SS_SIMPLE = 0x8,   // like the left alignment, but on one line
    SS_CENTERIMAGE = 0x200,
};
// The text format of a path label of a style: always the path ellipsis; centred or right-aligned
// as the style says; one line for any of the bits 0x1, 0x2 and 0x8; centred vertically for
// SS_CENTERIMAGE.
unsigned PathLabelFormat(unsigned style);

class CPathLabel : public DrawnView {
    Q_OBJECT
public:
    // Left-aligned, in the dialogs' font ("ＭＳ Ｐゴシック", 9 points).
    explicit CPathLabel(QWidget* parent = nullptr, unsigned style = SS_LEFT);

    // Shows a text (Shift-JIS) at once.
    void SetLabelText(std::string_view sjis);
    // Shows a path at once, converted for the screen.
    void SetLabelPath(const std::filesystem::path& path);
    const std::string& LabelText() const { return text_; }

    void SetStyle(unsigned style);
    unsigned Style() const { return style_; }
    void SetLabelFont(const LOGFONTA& font);

    // The button face over the whole label, then the text in the label's font and format.
    void Paint(IDrawContext& dc);

protected:
    void OnDraw(IDrawContext& dc) override { Paint(dc); }

private:
    std::string text_;
    unsigned style_ = SS_LEFT;
    LOGFONTA font_;
};
