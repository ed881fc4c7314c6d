#pragma once
// The printer as the printing code sees it, without a window system: a device mode (paper,
// orientation, copies), a provider that gives the application's printer (the one chosen in
// プリンタの設定, else the system's default) as a device context with the pages of a document, and
// the host of a running job (its progress box, the stop button, the messages pumped meanwhile).
// The window program installs the provider over Qt's printers (platform/qt_printer.h); tests
// install a PDF printer of fixed resolution or the "no printer" provider, which is also what a
// program without a window has.
//
// The device mode is a plain record: the platform maps it onto its page layout (JIS B4 and B5
// for the B papers, as Japanese printers understand them).
#include <memory>
#include <string>

#include "data/host/draw_context.h"

// Fields of a device mode that a print sets.
enum DevModeField : int {
    DM_ORIENTATION = 0x1,
    DM_PAPERSIZE = 0x2,
    DM_PAPERLENGTH = 0x4,
    DM_PAPERWIDTH = 0x8,
    DM_COPIES = 0x100,
};
enum DevModeOrientation : int { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };
// Paper codes (B4 and B5 are the JIS sizes).
enum DevModePaper : int { DMPAPER_A3 = 8, DMPAPER_A4 = 9, DMPAPER_B4 = 12, DMPAPER_B5 = 13, DMPAPER_USER = 256 };

struct DevModeRec {
    int dmFields = 0;
    int dmOrientation = DMORIENT_PORTRAIT;
    int dmPaperSize = DMPAPER_A4;
    int dmPaperLength = 0;  // a user paper's length and width, tenths of a millimetre
    int dmPaperWidth = 0;
    int dmCopies = 1;
    bool operator==(const DevModeRec&) const = default;
};

// The device mode of a print format's paper (siz 0 A4, 1 B5, 2 B4, 3 A3, 4 the user size of
// length x width millimetres) and orientation (ang 0 portrait, 1 landscape): fields orientation,
// paper size and copies (259), and for the user size its length and width too (271).
DevModeRec FormatDevMode(int siz, int ang, int lengthMm, int widthMm);
// The paper's size in millimetres as printed (width across, length down) for a device mode; 0 x 0
// for a paper code it does not know.
void DevModePaperMm(const DevModeRec& mode, int& widthMm, int& lengthMm);

// A printer's device context: a drawing context on its pages. Drawing goes to the page started
// last; before StartDoc the context only measures (fonts, resolution, page size).
class IPrinterDC {
public:
    virtual ~IPrinterDC() = default;
    virtual IDrawContext& DC() = 0;
    // false when the document could not be begun (nothing is printed).
    [[nodiscard]] virtual bool StartDoc(const std::string& documentName) = 0;
    [[nodiscard]] virtual bool StartPage() = 0;
    [[nodiscard]] virtual bool EndPage() = 0;
    // Sends the document; false when it could not be finished.
    [[nodiscard]] virtual bool EndDoc() = 0;
    // Drops the document: nothing of it reaches the printer, and what a file printer has written
    // of it is removed.
    virtual void AbortDoc() = 0;
    // After a failed StartDoc or EndDoc of a printer that writes a file: why, as the message to
    // show ("ファイルの作成に失敗しました。" ...); null for a printer whose failure is its own.
    virtual const char* FailureText() const { return nullptr; }
};

class IPrinterProvider {
public:
    virtual ~IPrinterProvider() = default;
    // The application's printer exists.
    virtual bool HasPrinter() = 0;
    // Its name (UTF-8), "" without one.
    virtual std::string PrinterName() = 0;
    // A device context of it with the paper and orientation of the device mode; null when there
    // is no printer.
    virtual std::unique_ptr<IPrinterDC> CreateDC(const DevModeRec& mode) = 0;
};

// The provider of a program without printers.
class NoPrinterProvider : public IPrinterProvider {
public:
    bool HasPrinter() override { return false; }
    std::string PrinterName() override { return {}; }
    std::unique_ptr<IPrinterDC> CreateDC(const DevModeRec&) override { return nullptr; }
};

// The host of a running print job: it shows the progress box (印刷中. . . with 中 止), keeps the
// owner window from starting another job, lets the window system's events through between pages
// and lines, and tells when 中 止 was pressed.
class IPrintJobHost {
public:
    virtual ~IPrintJobHost() = default;
    virtual void BeginJob() {}
    virtual void EndJob() {}
    virtual void Pump() {}
    virtual bool StopRequested() { return false; }
};

// The printer globals and the application's printer selection.
struct PrinterState {
    // Measured on the printer by the set-up routines; read by the pages and the auto-calculation.
    int g_printerDpiX = 0;
    int g_printerDpiY = 0;
    int g_printerCharWidth = 0;
    int g_printerLineHeight = 0;
    // A user paper, tenths of a millimetre (the format dialogs set them before a set-up).
    int g_customPaperLength = 0;
    int g_customPaperWidth = 0;
    // The printer and device mode chosen last (プリンタの設定, a format's OK); empty name: the
    // system's default printer.
    std::string g_selectedPrinter;
    DevModeRec g_selectedDevMode;
    bool g_hasSelection = false;
    // The screen resolution that every printed page is laid out in (one logical unit is one pixel
    // of it).
    int g_screenDpiX = 96;
    int g_screenDpiY = 96;
};
extern PrinterState g_printer;

// The message of a print without a printer.
inline constexpr char kNoDriverText[] = "プリンタドライバが見つかりませんでした。";

// The provider in use (never null): the "no printer" provider unless another was installed.
IPrinterProvider& Printers();
// Installs a provider (nullptr restores the "no printer" one); returns the one before. The
// provider must outlive its use.
IPrinterProvider* SetPrinterProvider(IPrinterProvider* provider);
// The host of jobs run without one (headless: never stopped).
IPrintJobHost& HeadlessPrintJobHost();

// Makes the printer and device mode the application's printer selection (the print setup and
// a format's OK call it; the prints that follow use that printer without asking).
void ApplyPrinterSelection(const std::string& printerName, const DevModeRec& mode);

// Millimetres and hundredths of an inch: direction 1 from millimetres, any other to them;
// rounded by adding 0.5.
int ConvertPaperLength(int value, int direction);
// a x b / c rounded half away from zero, as the classic MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);
// A font's height and width carried from one resolution to another (toDpi / fromDpi per axis).
// The point size of a font of the screen's resolution, as the print format dialog's label gives
// it (the height rounded to whole points, without its sign).
int LogFontPoints(const LOGFONTA& font);
void ScaleSizeToDevice(LOGFONTA& font, int fromDpiX, int fromDpiY, int toDpiX, int toDpiY);
// The inverse: from the device's resolution back to the screen's.
void ScaleSizeFromDevice(LOGFONTA& font, int screenDpiX, int screenDpiY, int deviceDpiX, int deviceDpiY);

// The default printer exists; without one, and with showMessage, the box
// "プリンタドライバが見つかりませんでした。" first.
bool CheckDefaultPrinter(bool showMessage);
// Takes the printer with the format's paper and orientation (a user paper from
// g_customPaperLength and g_customPaperWidth), stores its resolution and the metrics of its own
// font in the printer globals. Without a printer: message 106 and false.
bool MeasurePrinterMetrics(int siz, int ang);
// The same with a font (screen units) selected: the character width and line height of that font
// on the printer, in printer pixels.
bool MeasurePrinterFont(int siz, int ang, const LOGFONTA& screenFont);
