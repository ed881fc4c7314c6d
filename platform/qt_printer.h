#pragma once
// The printers of the print model on Qt: the device mode mapped onto a page layout (JIS B4 and B5
// for the B papers), a device context on a QPrinter whose pages are painted through the core's
// drawing context, the system's default printer, and a PDF printer of fixed resolution and
// unprintable margins (kelmor-cli print --pdf, the tests).
//
// A PDF document is written into a part file beside its output file and renamed to it only when
// the document ends, so that a stopped or failed print leaves no file at all.
#include <QPageLayout>
#include <QString>
#include <memory>

#include "models/print/printer.h"

// The page layout of a device mode with the unprintable margins (millimetres) on every side.
QPageLayout PageLayoutOfDevMode(const DevModeRec& mode, double marginMm = 0);

// The default printer of the system (the application's printer without a selection). Where the
// system has no printer, a PDF file printer stands in: the pages of a print go to the .pdf file
// chosen for it (SetStandInFile), and a context made before a file was chosen (to measure fonts
// and pages) writes nothing that stays.
class QtSystemPrinterProvider : public IPrinterProvider {
public:
    bool HasPrinter() override { return true; }
    std::string PrinterName() override;
    std::unique_ptr<IPrinterDC> CreateDC(const DevModeRec& mode) override;

    // True when the system offers a printer (else the PDF file printer stands in).
    static bool SystemHasPrinter();
    // The file the stand-in's next documents are written to ("" none yet).
    void SetStandInFile(const QString& fileName) { standInFile_ = fileName; }
    const QString& StandInFile() const { return standInFile_; }

private:
    QString standInFile_;
};

// Writes every document to one PDF file (the last document wins), at a fixed resolution with the
// same unprintable margin on every side.
class QtPdfPrinterProvider : public IPrinterProvider {
public:
    QtPdfPrinterProvider(const QString& fileName, int dpi = 300, double marginMm = 5.0);
    bool HasPrinter() override { return true; }
    std::string PrinterName() override { return "PDF"; }
    std::unique_ptr<IPrinterDC> CreateDC(const DevModeRec& mode) override;
    const QString& FileName() const { return fileName_; }

private:
    QString fileName_;
    int dpi_;
    double marginMm_;
};

// Installs a provider as the application's printer for the life of the object.
class ScopedPrinterProvider {
public:
    explicit ScopedPrinterProvider(IPrinterProvider& provider) : before_(SetPrinterProvider(&provider)) {}
    ~ScopedPrinterProvider() { SetPrinterProvider(before_); }
    ScopedPrinterProvider(const ScopedPrinterProvider&) = delete;
    ScopedPrinterProvider& operator=(const ScopedPrinterProvider&) = delete;

private:
    IPrinterProvider* before_;
};

// Makes the system's printers the application's printer unless a provider is installed already
// (a test's PDF printer, for instance).
void UseSystemPrinterUnlessInstalled();
// The system's printers as the application uses them.
QtSystemPrinterProvider& SystemPrinters();

class QWidget;
// Before a print: true when the application's printer can take it. Where the PDF file printer
// stands in for a missing system printer, the user chooses the .pdf file in a save dialog
// (kPdfSaveDialogId) first; false, with nothing said, when the dialog is cancelled. Without any
// printer, the box "プリンタドライバが見つかりませんでした。" and false.
bool PrepareApplicationPrinter(QWidget* owner);
inline constexpr int kPdfSaveDialogId = 57610;

// The application's printer when プリンタの設定 chose a PDF file: the PDF file printer, also on a
// machine with system printers.
inline constexpr char kPdfFilePrinterName[] = "PDF";
// プリンタの設定 (command 57606): the system's print dialog, with the system's printers and a PDF
// file side by side and the papers of the print formats (JIS B4 among them); its choice becomes
// the application's printer selection (ApplyPrinterSelection), which the prints then use without
// asking (a PDF file chosen there is what the save dialog of a print offers first).
void RunPrintSetup(QWidget* owner);
inline constexpr int kPrintSetupDialogId = 57606;
