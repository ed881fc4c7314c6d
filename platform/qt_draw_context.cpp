/*
 * Carries out the drawing context's fills, fonts, character widths and text with a QPainter,
 * either owned or borrowed. Realising a logical font sets font_ and metrics_ and empties
 * advances_; AdvanceOf() then measures characters with those metrics, and DeviceText() uses the
 * measurements to choose between one call for the whole run and one per character. A font must
 * therefore be realised before a width is asked for.
 */
#include "platform/qt_draw_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <QColor>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>

#include "platform/application_font.h"
#include "platform/sjis_codec.h"

namespace {
// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int Round(double v) { return int(std::floor(v + 0.5)); }

// A COLORREF has red in its lowest byte, the reverse of Qt's QRgb, so the parts are passed one by
// one.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The text of one character (see PlacedChar::code). Control characters are drawn and measured as
// blanks; bytes that are not Shift-JIS come out as the replacement character.
const QString& CharText(unsigned code) {
    // One cache serves all contexts, as the text does not depend on the font. An unordered_map
    // leaves its elements in place as it grows, so returned references stay valid.
    static std::unordered_map<unsigned, QString> cache;
    auto it = cache.find(code);
    if (it != cache.end()) return it->second;
    QString text;
    if (code < 0x20 || code == 0x7F) {
        text = QStringLiteral(" ");
    } else {
        std::string bytes;
        // A two-byte character has its lead byte in the high half: 0x82A0 becomes the bytes 82 A0,
        // while 0x41 stays a single byte.
        if (code > 0xFF) bytes.push_back(char(code >> 8));
        bytes.push_back(char(code & 0xFF));
        text = QString::fromStdString(SjisToUtf8(bytes));
    }
    return cache.emplace(code, text).first->second;
}

QString FamilyFor(const LOGFONTA& font) {
    const QString face = QString::fromStdString(SjisToUtf8(FaceName(font)));
    // A font without a face name gets the Japanese UI family; if neither lookup yields a family,
    // the application's own font stands in.
    QString family = face.isEmpty() ? JapaneseUiFamily() : MapFontFace(face);
    if (family.isEmpty()) family = QGuiApplication::font().family();
    return family;
}
}  // namespace

// painter_ is initialised from ownPainter_, which works because ownPainter_ is declared before it
// in the class.
QtDrawContext::QtDrawContext(QPaintDevice* device)
    : GdiDrawContext(CapsOf(device)), ownPainter_(std::make_unique<QPainter>(device)), painter_(ownPainter_.get()) {
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

QtDrawContext::QtDrawContext(QPainter& painter) : GdiDrawContext(CapsOf(painter.device())), painter_(&painter) {
    painter_->save();
    // Coordinates here are device pixels, so a scale or shift left on the borrowed painter must
    // not apply. The save() above is matched by the restore() in the destructor.
    painter_->resetTransform();
    painter_->setRenderHint(QPainter::Antialiasing, false);
}

QtDrawContext::~QtDrawContext() {
    if (ownPainter_) {
        // The painter may have been ended already through Painter(), as the printer contexts do
        // when a document ends.
        if (ownPainter_->isActive()) ownPainter_->end();
    } else {
        painter_->restore();
    }
}

QFont QtDrawContext::RealizedQFont() {
    // Called for its effect: it brings font_ up to date with the selected font.
    RealizedFont();
    return font_;
}

DeviceCaps QtDrawContext::CapsOf(QPaintDevice* device) {
    DeviceCaps caps;
    if (!device) return caps;
    caps.logPixelsX = device->logicalDpiX();
    caps.logPixelsY = device->logicalDpiY();
    caps.horzRes = caps.physicalWidth = device->width();
    caps.vertRes = caps.physicalHeight = device->height();
    caps.horzSizeMm = device->widthMM();
    caps.vertSizeMm = device->heightMM();
    // On paged devices width() and height() cover the printable area, so the sheet and the offset
    // of that area come from the layout. A one-inch left margin at 300 dpi gives an offset of 300.
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device)) {
        const QPageLayout layout = paged->pageLayout();
        const QRect sheet = layout.fullRectPixels(caps.logPixelsX);
        const QRect printable = layout.paintRectPixels(caps.logPixelsX);
        caps.physicalWidth = sheet.width();
        caps.physicalHeight = sheet.height();
        caps.physicalOffsetX = printable.x();
        caps.physicalOffsetY = printable.y();
    }
    return caps;
}

void QtDrawContext::DeviceFill(const DrawRect& r, COLORREF color) {
    painter_->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(color));
}

DeviceFontMetrics QtDrawContext::DeviceRealizeFont(const LOGFONTA& font, int deviceHeight) {
    QPaintDevice* device = painter_->device();
    // The whole LOGFONTA is compared bytewise, so a difference in unused bytes after the face name
    // only costs a fresh realisation.
    if (keep_ && keep_->held && keep_->deviceHeight == deviceHeight && keep_->logPixelsX == device->logicalDpiX() &&
        keep_->logPixelsY == device->logicalDpiY() && std::memcmp(&keep_->font, &font, sizeof font) == 0) {
        font_ = keep_->qfont;
        metrics_ = keep_->metrics;
        // The cached widths belong to the font used before.
        advances_.clear();
        return keep_->realized;
    }
    DeviceFontMetrics out = RealizeFontNow(font, deviceHeight);
    // The values follow the field order of RealizedFontKeep; a new field must be added here in the
    // same place. The keep holds one font, and this replaces it.
    if (keep_) *keep_ = {true, font, deviceHeight, device->logicalDpiX(), device->logicalDpiY(), font_, metrics_, out};
    return out;
}

DeviceFontMetrics QtDrawContext::RealizeFontNow(const LOGFONTA& font, int deviceHeight) {
    QFont f(FamilyFor(font));
    // Without kerning a character's advance does not depend on its neighbours, which the
    // per-character widths rely on.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferFullHinting);
    // Weight 0 means the default weight; QFont takes only 1 to 1000.
    f.setWeight(QFont::Weight(std::clamp(font.lfWeight == 0 ? int(FW_NORMAL) : int(font.lfWeight), 1, 1000)));
    f.setItalic(font.lfItalic != 0);
    // The low two bits hold the pitch, the others the font family class.
    if ((font.lfPitchAndFamily & 3) == FIXED_PITCH) f.setFixedPitch(true);
    if (font.lfQuality == NONANTIALIASED_QUALITY) f.setStyleStrategy(QFont::NoAntialias);
    QPaintDevice* device = painter_->device();
    // A negative height is the character height itself: -20 gives 20 pixels. Zero ends up as 1
    // pixel below.
    int pixelSize = -deviceHeight;
    if (deviceHeight > 0) {
        // A cell height: the character height that gives that ascent + descent.
        QFont probe = f;
        // Measured at a large size to keep rounding small. With ascent 930 and descent 320 a cell
        // is 1.25 em, so a cell height of 20 gives a pixel size of 16.
        probe.setPixelSize(1000);
        const QFontMetricsF m(probe, device);
        const double cellPerEm = (m.ascent() + m.descent()) / 1000.0;
        pixelSize = cellPerEm > 0 ? Round(deviceHeight / cellPerEm) : deviceHeight;
    }
    f.setPixelSize(std::max(1, pixelSize));
    font_ = f;
    // The new metrics and the emptied widths must be in place before AdvanceOf('x') below measures
    // with them.
    metrics_.emplace(f, device);
    advances_.clear();

    const QFontMetricsF& m = *metrics_;
    DeviceFontMetrics out;
    out.tm.tmAscent = Round(m.ascent());
    out.tm.tmDescent = Round(m.descent());
    // Summed from the rounded parts so that they always add up: 10.4 and 3.4 give 10 + 3 = 13,
    // though 13.8 alone would round to 14.
    out.tm.tmHeight = out.tm.tmAscent + out.tm.tmDescent;
    out.tm.tmInternalLeading = std::max(0, out.tm.tmHeight - f.pixelSize());
    out.tm.tmExternalLeading = std::max(0, Round(m.leading()));
    out.tm.tmAveCharWidth = AdvanceOf('x').pixels;
    out.tm.tmMaxCharWidth = Round(m.maxWidth());
    out.tm.tmWeight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    // At least one pixel, so that the underline of a small font stays visible and clear of the
    // baseline.
    out.underlinePos = std::max(1, Round(m.underlinePos()));
    out.underlineThickness = std::max(1, Round(m.lineWidth()));
    out.strikeOutPos = Round(m.strikeOutPos());
    return out;
}

// Keeps the rounded advance for layout and the natural one so that DeviceText() can tell whether
// rounding changed it. metrics_ must hold a value.
const QtDrawContext::Advance& QtDrawContext::AdvanceOf(unsigned code) {
    auto it = advances_.find(code);
    if (it != advances_.end()) return it->second;
    const double natural = metrics_->horizontalAdvance(CharText(code));
    return advances_.emplace(code, Advance{Round(natural), natural}).first->second;
}

int QtDrawContext::DeviceCharWidth(unsigned code) { return AdvanceOf(code).pixels; }

void QtDrawContext::DeviceText(std::string_view, const std::vector<PlacedChar>& chars, int top, COLORREF color,
                               const DrawRect& clip) {
    // Qt places text by its baseline, while top is the top of the cell. RealizedFont() also comes
    // first so that the widths below are those of the current font. chars must not be empty.
    const int baseline = top + RealizedFont().tm.tmAscent;
    // Qt places the characters itself when each advances by whole pixels and nothing is added
    // between them; otherwise each goes to its own place.
    bool together = true;
    QString text;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const Advance& a = AdvanceOf(chars[k].code);
        // With a natural advance of 7.6 rounded to 8, Qt would start the third character at 15.2
        // instead of 16.
        if (std::abs(a.natural - a.pixels) > 1e-6) together = false;
        // A character at 10 with width 8 must be followed by one at 18; any other distance means
        // added spacing.
        if (k > 0 && chars[k].x != chars[k - 1].x + chars[k - 1].width) together = false;
        text += CharText(chars[k].code);
    }
    painter_->save();
    // Intersecting keeps a clip already set on the painter in force; restore() then drops this one
    // along with the pen and font.
    painter_->setClipRect(QRect(clip.left, clip.top, clip.Width(), clip.Height()), Qt::IntersectClip);
    painter_->setPen(ToQColor(color));
    painter_->setFont(font_);
    if (together) {
        painter_->drawText(QPointF(chars.front().x, baseline), text);
    } else {
        for (const PlacedChar& c : chars) painter_->drawText(QPointF(c.x, baseline), CharText(c.code));
    }
    painter_->restore();
}
