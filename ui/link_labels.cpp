/*
 * Opens a text with the desktop and gives two kinds of label. CLinkStatic keeps its colours in
 * members and writes them into its palette, and a left click hands its text to ShellOpen.
 * CPathLabel keeps a text, a style and a font, asks for a redraw when one is set, and draws itself
 * from them in Paint. The handler set by SetShellOpener is shared by every caller of ShellOpen.
 */
#include "ui/link_labels.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPalette>
#include <QUrl>

#include "data/host/styled_line.h"
#include "platform/sjis_codec.h"
#include "ui/layout.h"

namespace {
// ＭＳ Ｐゴシック
constexpr char kDialogFace[] = "\x82l\x82r \x82o\x83S\x83V\x83\x62\x83N";
constexpr int kDialogPoints = 9;

// A local static is built on first use, so a handler can be set even from another file's start-up
// code. The reference lets SetShellOpener assign to the same object that ShellOpen calls.
std::function<bool(const QString&)>& Opener() {
    static std::function<bool(const QString&)> opener;
    return opener;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF ToColorRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
}  // namespace

bool ShellOpen(const QString& text) {
    if (Opener()) return Opener()(text);
    return QDesktopServices::openUrl(QUrl::fromUserInput(text));
}

void SetShellOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

// ---- CLinkStatic ----

CLinkStatic::CLinkStatic(QWidget* parent) : CLinkStatic(QString(), parent) {}

CLinkStatic::CLinkStatic(const QString& text, QWidget* parent)
    : QLabel(text, parent),
      textColor_(ToColorRef(palette().color(QPalette::WindowText))),
      background_(g_drawing.g_btnFaceColor) {
    // Without this a label leaves its background to the parent, and the Window colour set in
    // ApplyColors would not show.
    setAutoFillBackground(true);
    ApplyColors();
}

void CLinkStatic::ApplyColors() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ToQColor(textColor_));
    p.setColor(QPalette::Window, ToQColor(background_));
    setPalette(p);
}

CLinkStatic& CLinkStatic::SetTextColor(COLORREF color) {
    textColor_ = color;
    ApplyColors();
    repaint();
    return *this;
}

CLinkStatic& CLinkStatic::SetUnderline(int flag) {
    QFont f = font();
    f.setUnderline(flag != 0);
    setFont(f);
    repaint();
    return *this;
}

CLinkStatic& CLinkStatic::SetBackground(COLORREF color) {
    background_ = color;
    ApplyColors();
    return *this;
}

CLinkStatic& CLinkStatic::SetNotify(int flag) {
    notify_ = flag;
    setAttribute(Qt::WA_TransparentForMouseEvents, flag == 0);
    return *this;
}

CLinkStatic& CLinkStatic::SetLinkCursor(std::optional<QCursor> cursor) {
    cursor_ = std::move(cursor);
    // With no cursor given, the label goes back to its parent's.
    if (cursor_)
        setCursor(*cursor_);
    else
        unsetCursor();
    return *this;
}

void CLinkStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) ShellOpen(text());
    QLabel::mousePressEvent(event);
}

// ---- CPathLabel ----

unsigned PathLabelFormat(unsigned style) {
    // The style bits add up: 0x201, SS_CENTER with SS_CENTERIMAGE, gives DT_PATH_ELLIPSIS,
    // DT_CENTER, DT_SINGLELINE and DT_VCENTER.
    unsigned format = DT_PATH_ELLIPSIS;
    if (style & SS_CENTER) format |= DT_CENTER;
    if (style & SS_RIGHT) format |= DT_RIGHT;
    if (style & (SS_CENTER | SS_RIGHT | SS_SIMPLE)) format |= DT_SINGLELINE;
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER;
    return format;
}

CPathLabel::CPathLabel(QWidget* parent, unsigned style)
    : DrawnView(parent), style_(style), font_(PointLogFont(kDialogFace, kDialogPoints, logicalDpiY())) {
    SetBackground(g_drawing.g_btnFaceColor);
}

void CPathLabel::SetLabelText(std::string_view sjis) {
    text_.assign(sjis);
    Redraw();
}

void CPathLabel::SetLabelPath(const std::filesystem::path& path) {
    // u8string() gives UTF-8 whatever the platform's own path encoding is; its bytes are then read
    // as char for the conversion.
    const std::u8string utf8 = path.u8string();
    SetLabelText(Utf8ToSjis(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size())));
}

void CPathLabel::SetStyle(unsigned style) {
    style_ = style;
    Redraw();
}

void CPathLabel::SetLabelFont(const LOGFONTA& font) {
    font_ = font;
    Redraw();
}

void CPathLabel::Paint(IDrawContext& dc) {
    const DrawRect client{0, 0, width(), height()};
    // The text is drawn transparently, so the old text has to be painted over first. The font is
    // put back at the end because the context belongs to the caller.
    dc.FillSolidRect(client, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(font_);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text_, client, PathLabelFormat(style_));
    dc.SelectFont(previous);
}
