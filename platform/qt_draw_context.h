#pragma once
// The core's drawing context on Qt surfaces: a widget's backing image, any QImage, a printer or a
// PDF writer. Every shape goes down as solid fills of whole device pixels, so lines, frames and
// dots come out exactly as the rules of the drawing context say, with no antialiasing and no
// half-pixel offsets. Text is converted from Shift-JIS at this edge and drawn in the installed
// family that stands for the face asked for (IPA Gothic for "ＭＳ ゴシック" ...), each character
// advancing by a whole number of pixels.
#include <memory>
#include <optional>
#include <unordered_map>

#include <QFont>
#include <QFontMetricsF>

#include "data/host/draw_context.h"

class QPaintDevice;
class QPainter;

// A font realised by one context, for the next contexts on the same surface: a context given a
// keep takes the font it holds when the logical font, the size on the device and the device's
// resolution are the same, without asking the font system again (a new context realises its font
// afresh, which asks the system's font configuration once more), and leaves the font it realised
// there.
struct RealizedFontKeep {
    bool held = false;
    LOGFONTA font{};
    int deviceHeight = 0;
    int logPixelsX = 0, logPixelsY = 0;
    QFont qfont;
    std::optional<QFontMetricsF> metrics;
    DeviceFontMetrics realized;
};

class QtDrawContext : public GdiDrawContext {
public:
    // Draws on a device with a painter of its own, begun here and ended with the context.
    explicit QtDrawContext(QPaintDevice* device);
    // Draws through a painter that is already active; its state is given back at the end.
    explicit QtDrawContext(QPainter& painter);
    ~QtDrawContext() override;
    QtDrawContext(const QtDrawContext&) = delete;
    QtDrawContext& operator=(const QtDrawContext&) = delete;

    // The painter, for what the drawing context has no call for (a printer's next page).
    QPainter& Painter() { return *painter_; }
    // Takes its fonts from keep and leaves them there (nullptr: none); keep outlives the context.
    void KeepFontsIn(RealizedFontKeep* keep) { keep_ = keep; }
    // The Qt font that the selected logical font is drawn with.
    QFont RealizedQFont();
    // Resolution and size of a device; on a printer the printable area and the sheet around it.
    static DeviceCaps CapsOf(QPaintDevice* device);

protected:
    void DeviceFill(const DrawRect& deviceRect, COLORREF color) override;
    DeviceFontMetrics DeviceRealizeFont(const LOGFONTA& font, int deviceHeight) override;
    int DeviceCharWidth(unsigned code) override;
    void DeviceText(std::string_view sjis, const std::vector<PlacedChar>& chars, int top, COLORREF color,
                    const DrawRect& clip) override;

private:
    struct Advance {
        int pixels = 0;
        double natural = 0;
    };
    const Advance& AdvanceOf(unsigned code);
    DeviceFontMetrics RealizeFontNow(const LOGFONTA& font, int deviceHeight);

    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_ = nullptr;
    QFont font_;
    std::optional<QFontMetricsF> metrics_;
    std::unordered_map<unsigned, Advance> advances_;
    RealizedFontKeep* keep_ = nullptr;
};
