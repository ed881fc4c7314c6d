/*
 * Turns a format's paper and orientation into a device mode, holds the installed printer provider,
 * and measures resolution and font metrics through it. A measurement builds the mode, asks the
 * provider for a device context, then stores the results in g_printer, where the screen resolution
 * and last selection also live. The conversion helpers share one rounding division, so fonts scale
 * alike in both directions. A user paper must be in the globals before measuring.
 */
#include "models/print/printer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "data/state.h"

PrinterState g_printer;

namespace {
// The provider pointer lies outside PrinterState, so this reset leaves an installed provider in
// place.
[[maybe_unused]] StateResetter resetPrinter([] { g_printer = PrinterState{}; });


NoPrinterProvider& NoPrinters() {
    static NoPrinterProvider none;
    return none;
}
// Not owned; null stands for the "no printer" provider, which Printers() substitutes.
IPrinterProvider* g_provider = nullptr;

struct Paper {
    int code;
    int shortMm;
    int longMm;
};
constexpr Paper kPapers[] = {{DMPAPER_A4, 210, 297}, {DMPAPER_B5, 182, 257}, {DMPAPER_B4, 257, 364}, {DMPAPER_A3, 297, 420}};
// Indexed by siz, so the order must follow the format's paper numbers.
constexpr int kPaperOfSiz[] = {DMPAPER_A4, DMPAPER_B5, DMPAPER_B4, DMPAPER_A3};
}  // namespace

DevModeRec FormatDevMode(int siz, int ang, int lengthMm, int widthMm) {
    DevModeRec mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode.dmOrientation = ang == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (siz >= 0 && siz <= 3) {
        mode.dmPaperSize = kPaperOfSiz[siz];
    } else {
        // Any siz outside 0-3 lands here, not just 4; millimetres become tenths, so 150 is stored
        // as 1500.
        mode.dmPaperSize = DMPAPER_USER;
        mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        mode.dmPaperLength = lengthMm * 10;
        mode.dmPaperWidth = widthMm * 10;
    }
    // Only the copy count comes from the selection; paper and orientation stay the format's own.
    mode.dmCopies = g_printer.g_hasSelection ? std::max(1, g_printer.g_selectedDevMode.dmCopies) : 1;
    return mode;
}

void DevModePaperMm(const DevModeRec& mode, int& widthMm, int& lengthMm) {
    widthMm = lengthMm = 0;
    if (mode.dmPaperSize == DMPAPER_USER) {
        widthMm = mode.dmPaperWidth / 10;
        lengthMm = mode.dmPaperLength / 10;
    } else {
        for (const Paper& p : kPapers)
            if (p.code == mode.dmPaperSize) {
                widthMm = p.shortMm;
                lengthMm = p.longMm;
            }
    }
    // Sizes are held upright until here, so landscape A4 turns from 210 x 297 into 297 x 210; a
    // user paper is swapped too.
    if (mode.dmOrientation == DMORIENT_LANDSCAPE) std::swap(widthMm, lengthMm);
}

IPrinterProvider& Printers() { return g_provider ? *g_provider : NoPrinters(); }

IPrinterProvider* SetPrinterProvider(IPrinterProvider* provider) {
    // The old pointer may be null; passing it back restores the earlier state.
    IPrinterProvider* before = g_provider;
    g_provider = provider;
    return before;
}

IPrintJobHost& HeadlessPrintJobHost() {
    static IPrintJobHost host;
    return host;
}

void ApplyPrinterSelection(const std::string& printerName, const DevModeRec& mode) {
    g_printer.g_selectedPrinter = printerName;
    g_printer.g_selectedDevMode = mode;
    g_printer.g_hasSelection = true;
}

int ConvertPaperLength(int value, int direction) {
    // 210 mm gives 826.77, stored as 827; back again, 210.06 gives 210.
    const double converted = direction == 1 ? value * 0.03937007874015748 * 100.0 : value * 0.01 * 25.4;
    return int(converted + 0.5);
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t product = std::int64_t(a) * b;
    // Half the divisor is added to the magnitude and the sign put back last, so -5 x 1 / 2 gives
    // (5 + 1) / 2 = 3, then -3.
    const std::int64_t half = std::abs(std::int64_t(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::abs(product) + half) / std::abs(std::int64_t(c));
    return int(negative ? -magnitude : magnitude);
}

void ScaleSizeToDevice(LOGFONTA& font, int fromDpiX, int fromDpiY, int toDpiX, int toDpiY) {
    // The sign of the height survives: -16 from 96 to 600 dpi becomes -100.
    font.lfHeight = MulDiv(font.lfHeight, toDpiY, fromDpiY);
    font.lfWidth = MulDiv(font.lfWidth, toDpiX, fromDpiX);
}

void ScaleSizeFromDevice(LOGFONTA& font, int screenDpiX, int screenDpiY, int deviceDpiX, int deviceDpiY) {
    font.lfHeight = MulDiv(screenDpiY, font.lfHeight, deviceDpiY);
    font.lfWidth = MulDiv(screenDpiX, font.lfWidth, deviceDpiX);
}

bool CheckDefaultPrinter(bool showMessage) {
    if (Printers().HasPrinter()) return true;
    if (showMessage) ShowMessage(kNoDriverText, LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    return false;
}

namespace {
// The device mode of a format's paper, the user paper taken from the globals.
DevModeRec MeasureDevMode(int siz, int ang) {
    DevModeRec mode = FormatDevMode(siz, ang, 0, 0);
    if (mode.dmPaperSize == DMPAPER_USER) {
        // Set directly because the globals are already in tenths; passing them to FormatDevMode
        // would multiply them by ten again.
        mode.dmPaperLength = g_printer.g_customPaperLength;
        mode.dmPaperWidth = g_printer.g_customPaperWidth;
    }
    return mode;
}

bool Measure(int siz, int ang, const LOGFONTA* screenFont) {
    std::unique_ptr<IPrinterDC> printer = Printers().CreateDC(MeasureDevMode(siz, ang));
    // Returns before any global is written, so the previous metrics remain after a failure.
    if (!printer) {
        ShowAppMessage(kMsgNoPrinter);
        return false;
    }
    IDrawContext& dc = printer->DC();
    g_printer.g_printerDpiX = dc.GetDeviceCaps(LOGPIXELSX);
    g_printer.g_printerDpiY = dc.GetDeviceCaps(LOGPIXELSY);
    if (screenFont) {
        // A copy, so the caller's font keeps its screen units; scaling needs the printer
        // resolution stored just above.
        LOGFONTA font = *screenFont;
        ScaleSizeToDevice(font, g_printer.g_screenDpiX, g_printer.g_screenDpiY, g_printer.g_printerDpiX,
                          g_printer.g_printerDpiY);
        dc.SelectFont(font);
    }
    // Read after the font is selected, since the metrics describe the context's current font.
    const TEXTMETRICA tm = dc.GetTextMetrics();
    g_printer.g_printerCharWidth = tm.tmAveCharWidth;
    g_printer.g_printerLineHeight = tm.tmHeight + tm.tmExternalLeading;
    return true;
}
}  // namespace

bool MeasurePrinterMetrics(int siz, int ang) { return Measure(siz, ang, nullptr); }

bool MeasurePrinterFont(int siz, int ang, const LOGFONTA& screenFont) { return Measure(siz, ang, &screenFont); }

int LogFontPoints(const LOGFONTA& font) {
    const int dpi = std::max(g_printer.g_screenDpiY, 1);
    // The half follows the sign because the cast truncates toward zero: -13 at 96 dpi is -9.75,
    // then -10.25, giving 10.
    return std::abs(int(double(font.lfHeight) * 72.0 / dpi + (font.lfHeight < 0 ? -0.5 : 0.5)));
}
