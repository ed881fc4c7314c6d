#include "platform/qt_printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <algorithm>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"

namespace {

QPageSize PageSizeOf(const DevModeRec& mode) {
    switch (mode.dmPaperSize) {
    case DMPAPER_A3: return QPageSize(QPageSize::A3);
    case DMPAPER_B4: return QPageSize(QPageSize::JisB4);
    case DMPAPER_B5: return QPageSize(QPageSize::JisB5);
    case DMPAPER_USER:
        if (mode.dmPaperWidth > 0 && mode.dmPaperLength > 0)
            return QPageSize(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0), QPageSize::Millimeter,
                             QString(), QPageSize::ExactMatch);
        return QPageSize(QPageSize::A4);
    default: return QPageSize(QPageSize::A4);
    }
}

// The pages of one document on a QPrinter. The painter is begun at once (the context measures
// fonts and resolution before the document starts); a document that never ends is aborted.
class QtPrinterDC : public IPrinterDC {
public:
    // finalName: the file a PDF document becomes at its end ("" for a real printer).
    // discard: a PDF document that never becomes a file (its part file goes at the end).
    QtPrinterDC(std::unique_ptr<QPrinter> printer, QString finalName, bool discard = false)
        : printer_(std::move(printer)), finalName_(std::move(finalName)), discard_(discard) {
        partName_ = printer_->outputFileName();
        dc_ = std::make_unique<QtDrawContext>(printer_.get());
    }
    ~QtPrinterDC() override {
        if (!ended_) AbortDoc();
    }
    IDrawContext& DC() override { return *dc_; }
    bool StartDoc(const std::string&) override { return !ended_ && dc_->Painter().isActive(); }
    bool StartPage() override {
        if (ended_ || !dc_->Painter().isActive()) return false;
        return pages_++ == 0 || printer_->newPage();
    }
    bool EndPage() override { return !ended_ && dc_->Painter().isActive(); }
    bool EndDoc() override {
        if (ended_) return false;
        ended_ = true;
        bool ok = dc_->Painter().end();
        if (discard_) {
            QFile::remove(partName_);
        } else if (!finalName_.isEmpty()) {
            if (ok) {
                QFile::remove(finalName_);
                ok = QFile::rename(partName_, finalName_);
            }
            if (!ok) QFile::remove(partName_);
        }
        return ok;
    }
    void AbortDoc() override {
        if (ended_) return;
        ended_ = true;
        printer_->abort();
        if (dc_->Painter().isActive()) dc_->Painter().end();
        if (!finalName_.isEmpty() || discard_) QFile::remove(partName_);
    }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QtDrawContext> dc_;
    QString finalName_;
    QString partName_;
    bool discard_ = false;
    int pages_ = 0;
    bool ended_ = false;
};

// A PDF printer's pages at a fixed resolution and margin, written into a part file of its own
// beside finalName (in the temporary folder when discarded).
std::unique_ptr<IPrinterDC> PdfDC(const DevModeRec& mode, const QString& finalName, int dpi, double marginMm,
                                  bool discard) {
    static int serial = 0;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(dpi);
    printer->setFullPage(false);
    printer->setPageLayout(PageLayoutOfDevMode(mode, marginMm));
    const QFileInfo out(discard ? QDir::temp().filePath(QStringLiteral("kelmor-measure.pdf")) : finalName);
    printer->setOutputFileName(out.dir().filePath(QStringLiteral(".%1.%2.%3.part")
                                                      .arg(out.fileName())
                                                      .arg(QCoreApplication::applicationPid())
                                                      .arg(++serial)));
    return std::make_unique<QtPrinterDC>(std::move(printer), discard ? QString() : finalName, discard);
}

constexpr int kStandInDpi = 300;
constexpr double kStandInMarginMm = 5.0;

// The device mode of a printer's page layout.
DevModeRec DevModeOfPrinter(const QPrinter& printer) {
    DevModeRec mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    const QPageLayout layout = printer.pageLayout();
    mode.dmOrientation = layout.orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    switch (layout.pageSize().id()) {
    case QPageSize::A3: mode.dmPaperSize = DMPAPER_A3; break;
    case QPageSize::A4: mode.dmPaperSize = DMPAPER_A4; break;
    case QPageSize::JisB4: mode.dmPaperSize = DMPAPER_B4; break;
    case QPageSize::JisB5: mode.dmPaperSize = DMPAPER_B5; break;
    default: {
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        mode.dmPaperSize = DMPAPER_USER;
        mode.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH;
        mode.dmPaperWidth = int(mm.width() * 10 + 0.5);
        mode.dmPaperLength = int(mm.height() * 10 + 0.5);
    }
    }
    mode.dmCopies = std::max(1, printer.copyCount());
    return mode;
}

QPrinterInfo ApplicationPrinter() {
    if (!g_printer.g_selectedPrinter.empty()) {
        const QPrinterInfo chosen = QPrinterInfo::printerInfo(QString::fromStdString(g_printer.g_selectedPrinter));
        if (!chosen.isNull()) return chosen;
    }
    return QPrinterInfo::defaultPrinter();
}

}  // namespace

QPageLayout PageLayoutOfDevMode(const DevModeRec& mode, double marginMm) {
    const auto orientation =
        mode.dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(PageSizeOf(mode), orientation, QMarginsF(marginMm, marginMm, marginMm, marginMm),
                       QPageLayout::Millimeter);
}

bool QtSystemPrinterProvider::SystemHasPrinter() { return !ApplicationPrinter().isNull(); }

std::string QtSystemPrinterProvider::PrinterName() {
    const QPrinterInfo info = ApplicationPrinter();
    return info.isNull() ? std::string("PDF") : info.printerName().toStdString();
}

std::unique_ptr<IPrinterDC> QtSystemPrinterProvider::CreateDC(const DevModeRec& mode) {
    const QPrinterInfo info = ApplicationPrinter();
    if (info.isNull()) return PdfDC(mode, standInFile_, kStandInDpi, kStandInMarginMm, standInFile_.isEmpty());
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    QPageLayout layout = PageLayoutOfDevMode(mode);
    layout.setMinimumMargins(printer->pageLayout().minimumMargins());
    layout.setMargins(printer->pageLayout().minimumMargins());
    printer->setPageLayout(layout);
    printer->setCopyCount(std::max(1, mode.dmCopies));
    if (!printer->isValid()) return nullptr;
    return std::make_unique<QtPrinterDC>(std::move(printer), QString());
}

QtPdfPrinterProvider::QtPdfPrinterProvider(const QString& fileName, int dpi, double marginMm)
    : fileName_(QFileInfo(fileName).absoluteFilePath()), dpi_(dpi), marginMm_(marginMm) {}

std::unique_ptr<IPrinterDC> QtPdfPrinterProvider::CreateDC(const DevModeRec& mode) {
    return PdfDC(mode, fileName_, dpi_, marginMm_, false);
}

QtSystemPrinterProvider& SystemPrinters() {
    static QtSystemPrinterProvider system;
    return system;
}

void UseSystemPrinterUnlessInstalled() {
    IPrinterProvider* before = SetPrinterProvider(&SystemPrinters());
    if (before) SetPrinterProvider(before);
}

bool PrepareApplicationPrinter(QWidget* owner) {
    if (&Printers() != &SystemPrinters() || QtSystemPrinterProvider::SystemHasPrinter())
        return CheckDefaultPrinter(true);
    QFileDialog dialog(owner);
    SetDlgCtrlID(&dialog, kPdfSaveDialogId);
    dialog.setWindowTitle(QStringLiteral("PDFファイルに印刷"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("PDFファイル (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The process's current folder stays what it was.
    const QString current = QDir::currentPath();
    const int result = RunModalDialog(dialog);
    QDir::setCurrent(current);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    SystemPrinters().SetStandInFile(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
    return true;
}

void RunPrintSetup(QWidget* owner) {
    // The set-up chooses among the system's printers; the PDF file printer has nothing to set.
    if (&Printers() == &SystemPrinters() && !QtSystemPrinterProvider::SystemHasPrinter()) {
        ShowMessage(kNoDriverText, LevelCaption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return;
    }
    if (!CheckDefaultPrinter(true)) return;
    const QPrinterInfo chosen = g_printer.g_selectedPrinter.empty()
                                    ? QPrinterInfo::defaultPrinter()
                                    : QPrinterInfo::printerInfo(QString::fromStdString(g_printer.g_selectedPrinter));
    QPrinter printer(chosen.isNull() ? QPrinterInfo::defaultPrinter() : chosen);
    if (g_printer.g_hasSelection) printer.setPageLayout(PageLayoutOfDevMode(g_printer.g_selectedDevMode));
    QPrintDialog dialog(&printer, owner);
    SetDlgCtrlID(&dialog, kPrintSetupDialogId);
    dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    ApplyPrinterSelection(printer.printerName().toStdString(), DevModeOfPrinter(printer));
}
