#include "platform/qt_printer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTimer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <algorithm>

#include "data/files/file_util.h"
#include "data/files/replace_file.h"
#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/output_file_dialog.h"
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

// The pages of one document on a system printer. The painter is begun at once (the context
// measures fonts and resolution before the document starts); a document that never ends is
// aborted.
class QtPrinterDC : public IPrinterDC {
public:
    explicit QtPrinterDC(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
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
        return dc_->Painter().end();
    }
    void AbortDoc() override {
        if (ended_) return;
        ended_ = true;
        printer_->abort();
        if (dc_->Painter().isActive()) dc_->Painter().end();
    }

private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QtDrawContext> dc_;
    int pages_ = 0;
    bool ended_ = false;
};

// The pages of one document as a PDF file. The document is made in memory; its file is written
// through the program's safe writer: the part file ".NAME.part" beside it is created exclusively
// when the document starts (a context that only measures writes nothing), and at the end the
// bytes are written, synced and renamed over the file in one step, so the old file stays whole
// until the new one is complete. A failed or stopped document leaves the old file and no part.
// A discarded document (a context that only measures, or pages nobody keeps) writes no file.
class QtPdfDC : public IPrinterDC {
public:
    QtPdfDC(const QString& fileName, int dpi, const QPageLayout& layout, bool discard)
        : discard_(discard), target_(fileName.toStdString()), part_(PartNameOf(fileName).toStdString()) {
        buffer_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        writer_->setResolution(dpi);
        writer_->setPageLayout(layout);
        dc_ = std::make_unique<QtDrawContext>(writer_.get());
    }
    ~QtPdfDC() override {
        if (!ended_) AbortDoc();
    }
    static QString PartNameOf(const QString& fileName) {
        const QFileInfo out(fileName);
        return out.dir().filePath(QStringLiteral(".") + out.fileName() + QStringLiteral(".part"));
    }
    IDrawContext& DC() override { return *dc_; }
    bool StartDoc(const std::string&) override {
        if (ended_ || !dc_->Painter().isActive()) return false;
        if (discard_) return true;
        if (!file_.Open(part_)) {
            failure_ = kCreateFailed;
            return false;
        }
        return true;
    }
    bool StartPage() override {
        if (ended_ || !dc_->Painter().isActive()) return false;
        return pages_++ == 0 || writer_->newPage();
    }
    bool EndPage() override { return !ended_ && dc_->Painter().isActive(); }
    bool EndDoc() override {
        if (ended_ || (!discard_ && !file_.IsOpen())) return false;
        ended_ = true;
        const bool painted = dc_->Painter().end();
        if (discard_) return painted;
        const QByteArray& bytes = buffer_.data();
        if (!painted || !file_.WriteRaw(std::string_view(bytes.constData(), std::size_t(bytes.size()))) ||
            !ReplaceWithTempFile(file_, part_, target_)) {
            file_.Discard();
            failure_ = kWriteFailed;
            return false;
        }
        return true;
    }
    void AbortDoc() override {
        if (ended_) return;
        ended_ = true;
        if (dc_->Painter().isActive()) dc_->Painter().end();
        if (file_.IsOpen()) file_.Discard();
    }
    const char* FailureText() const override { return failure_; }

private:
    static constexpr char kCreateFailed[] = "ファイルの作成に失敗しました。";
    static constexpr char kWriteFailed[] = "ファイルの書き込みに失敗しました。";
    bool discard_ = false;
    QBuffer buffer_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QtDrawContext> dc_;
    TextFileWriter file_;
    fs::path target_, part_;
    const char* failure_ = nullptr;
    int pages_ = 0;
    bool ended_ = false;
};

// A PDF printer's pages at a fixed resolution and margin, to become the file finalName (nothing
// when discarded).
std::unique_ptr<IPrinterDC> PdfDC(const DevModeRec& mode, const QString& finalName, int dpi, double marginMm,
                                  bool discard) {
    return std::make_unique<QtPdfDC>(finalName, dpi, PageLayoutOfDevMode(mode, marginMm), discard);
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
    // The PDF file chosen in プリンタの設定 stands in however many printers the system has.
    if (g_printer.g_selectedPrinter == kPdfFilePrinterName) return QPrinterInfo();
    if (!g_printer.g_selectedPrinter.empty()) {
        const QPrinterInfo chosen = QPrinterInfo::printerInfo(QString::fromStdString(g_printer.g_selectedPrinter));
        if (!chosen.isNull()) return chosen;
    }
    return QPrinterInfo::defaultPrinter();
}

// プリンタの設定 on the system's print dialog: a PDF file named there is checked as every output's
// file is, before the dialog's own check asks whether an existing file may be replaced. That check
// runs on the button box's accepted(), which a refused name keeps from being sent.
class PrintSetupDialog : public QPrintDialog {
public:
    PrintSetupDialog(QPrinter* printer, QWidget* owner) : QPrintDialog(printer, owner) {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons) return;
        connect(buttons, &QDialogButtonBox::clicked, this, [this, buttons](QAbstractButton* button) {
            if (buttons->buttonRole(button) != QDialogButtonBox::AcceptRole) return;
            // The file field of the system's dialog, while printing to a file is chosen.
            const auto* file = findChild<QLineEdit*>(QStringLiteral("filename"));
            if (!file || !file->isEnabled() || file->text().isEmpty() || !Refused(file->text())) return;
            buttons->blockSignals(true);
            QTimer::singleShot(0, buttons, [buttons] { buttons->blockSignals(false); });
        });
    }
    // True, after the box that says why, when the file may not be the printer's.
    bool Refused(const QString& file) {
        const std::string refusal = OutputRefusalNow(fs::path(file.toStdString()));
        if (refusal.empty()) return false;
        ShowMessage(refusal, windowTitle().toStdString(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        return true;
    }
};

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
    return std::make_unique<QtPrinterDC>(std::move(printer));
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
    COutputFileDialog dialog(owner, kPdfSaveDialogId, QStringLiteral("PDFファイルに印刷"),
                             {QStringLiteral("PDFファイル (*.pdf)")}, QStringLiteral("pdf"));
    // The file chosen before is offered again, in the folder the dialog opens in.
    if (!SystemPrinters().StandInFile().isEmpty()) dialog.selectFile(QFileInfo(SystemPrinters().StandInFile()).fileName());
    fs::path chosen;
    if (!dialog.Choose(chosen)) return false;
    SystemPrinters().SetStandInFile(QFileInfo(QString::fromStdString(chosen.string())).absoluteFilePath());
    return true;
}

void RunPrintSetup(QWidget* owner) {
    if (&Printers() != &SystemPrinters()) {
        // A printer installed by a test or a tool has nothing to set up.
        CheckDefaultPrinter(true);
        return;
    }
    // The system's printers and a PDF file side by side: the dialog offers both.
    const QPrinterInfo chosen = ApplicationPrinter();
    QPrinter printer(QPrinter::HighResolution);
    if (!chosen.isNull()) {
        printer.setPrinterName(chosen.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = SystemPrinters().StandInFile();
        printer.setOutputFileName(QDir(OutputStartFolder()).filePath(file.isEmpty() ? QStringLiteral("時間割.pdf")
                                                                                    : QFileInfo(file).fileName()));
    }
    printer.setPageLayout(PageLayoutOfDevMode(g_printer.g_hasSelection ? g_printer.g_selectedDevMode
                                                                       : FormatDevMode(2, 1, 0, 0)));
    PrintSetupDialog dialog(&printer, owner);
    SetDlgCtrlID(&dialog, kPrintSetupDialogId);
    dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
    if (RunModalDialog(dialog) != QDialog::Accepted) return;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        // A file of the school is never the printer's, whatever way the dialog took it.
        if (!file.isEmpty() && dialog.Refused(file)) return;
        if (!file.isEmpty()) {
            SystemPrinters().SetStandInFile(QFileInfo(file).absoluteFilePath());
            RememberOutputFolder(fs::path(file.toStdString()));
        }
        ApplyPrinterSelection(kPdfFilePrinterName, DevModeOfPrinter(printer));
        return;
    }
    ApplyPrinterSelection(printer.printerName().toStdString(), DevModeOfPrinter(printer));
}
