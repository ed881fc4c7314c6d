#include "screens/common/screen_printing.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "data/host/app_message.h"
#include "data/host/message_service.h"
#include "models/print/master_lists.h"
#include "models/print/report_writer.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "platform/qt_printer.h"

namespace {
constexpr int kPreviewDpi = 96;
// The unprintable edge of the paper as the preview shows it (a common printer's).
constexpr double kPreviewMarginMm = 5.0;
}  // namespace

CPrintPreviewDlg::CPrintPreviewDlg(QWidget* owner, ScreenPrintSource source)
    : QDialog(owner), source_(std::move(source)) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* text, int id) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        SetDlgCtrlID(b, id);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* print = button("印刷", kPrintButton);
    next_ = button("次頁", kNextButton);
    previous_ = button("前頁", kPreviousButton);
    QPushButton* close = button("閉じる", kCloseButton);
    pageText_ = new QLabel(this);
    SetDlgCtrlID(pageText_, kPageLabel);
    buttons->addWidget(pageText_);
    buttons->addStretch();
    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setStyleSheet(QStringLiteral("background: #808080; padding: 8px;"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(picture_, 1);
    connect(next_, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
    connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, [this] {
        // The preview closes and the pages go to the printer, as from the print command.
        accept();
        if (source_.print) source_.print();
    });
    // The pages are counted on the printable area of a page, as a printer counts them.
    QImage page = PrintableArea(kPreviewDpi);
    {
        QtDrawContext dc(&page);
        pages_ = source_.begin ? source_.begin(dc) : 0;
    }
    ShowPage(1);
}

QSize CPrintPreviewDlg::PaperPixels(int dpi) const {
    int widthMm = 0, lengthMm = 0;
    DevModePaperMm(source_.mode, widthMm, lengthMm);
    if (widthMm <= 0 || lengthMm <= 0) widthMm = 210, lengthMm = 297;
    return QSize(int(widthMm * dpi / 25.4 + 0.5), int(lengthMm * dpi / 25.4 + 0.5));
}

QImage CPrintPreviewDlg::PrintableArea(int dpi) const {
    const int margin = int(kPreviewMarginMm * dpi / 25.4 + 0.5);
    const QSize paper = PaperPixels(dpi);
    QImage image(std::max(paper.width() - 2 * margin, 1), std::max(paper.height() - 2 * margin, 1),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    return image;
}

QImage CPrintPreviewDlg::RenderPage(int page, int dpi) {
    QImage printable = PrintableArea(dpi);
    {
        QtDrawContext dc(&printable);
        if (source_.begin) source_.begin(dc);
        if (source_.drawPage) source_.drawPage(dc, page);
    }
    QImage paper(PaperPixels(dpi), QImage::Format_RGB32);
    paper.fill(Qt::white);
    const int margin = int(kPreviewMarginMm * dpi / 25.4 + 0.5);
    QPainter painter(&paper);
    painter.drawImage(margin, margin, printable);
    return paper;
}

void CPrintPreviewDlg::ShowPage(int page) {
    if (pages_ <= 0) return;
    page_ = std::clamp(page, 1, pages_);
    picture_->setPixmap(QPixmap::fromImage(RenderPage(page_)));
    pageText_->setText(QStringLiteral("%1 / %2 ページ").arg(page_).arg(pages_));
    next_->setEnabled(page_ < pages_);
    previous_->setEnabled(page_ > 1);
}

void ScreenOnFilePrintPreview(QWidget* owner, const ScreenPrintSource& source) {
    CPrintPreviewDlg preview(owner, source);
    if (preview.PageCount() <= 0) return;
    RunModalDialog(preview);
}

bool ScreenOnPreparePrinting() { return CheckDefaultPrinter(true); }

DevModeRec ScreenOnPrepareDC(DevModeRec mode) {
    mode.dmFields |= DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    return mode;
}

QtPrintJobHost::QtPrintJobHost(QWidget* owner) : owner_(owner) {}

QtPrintJobHost::~QtPrintJobHost() { EndJob(); }

void QtPrintJobHost::BeginJob() {
    stop_ = false;
    if (box_) return;
    box_ = new QDialog(owner_);
    box_->setWindowTitle(QStringLiteral("印刷"));
    box_->setMinimumWidth(260);
    auto* layout = new QVBoxLayout(box_);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* text = new QLabel(QStringLiteral("印刷中. . ."), box_);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* stop = new QPushButton(QStringLiteral("中 止"), box_);
    SetDlgCtrlID(stop, IDCANCEL);
    layout->addWidget(stop, 0, Qt::AlignCenter);
    QObject::connect(stop, &QPushButton::clicked, box_, [this] { stop_ = true; });
    // The owner takes no other command while its job runs.
    if (owner_) owner_->setEnabled(false);
    box_->setEnabled(true);
    box_->show();
}

void QtPrintJobHost::EndJob() {
    if (!box_) return;
    if (owner_) owner_->setEnabled(true);
    box_->hide();
    box_->deleteLater();
    box_ = nullptr;
}

void QtPrintJobHost::Pump() { QApplication::processEvents(); }

void PrintListJob(QWidget* owner, const ListPrintJob& job) {
    if (!ScreenOnPreparePrinting()) return;
    QtPrintJobHost host(owner);
    static_cast<void>(RunListPrint(job, host));
}

void PreviewListJob(QWidget* owner, const ListPrintJob& job) {
    ScreenPrintSource source;
    source.mode = ScreenOnPrepareDC(ReportDevMode(job.orientation, job.paperKind));
    source.begin = [job](IDrawContext& dc) { return BeginListPrint(job, dc); };
    source.drawPage = [job](IDrawContext& dc, int page) { static_cast<void>(PrintListPage(job, dc, page)); };
    source.print = [owner, job] { PrintListJob(owner, job); };
    ScreenOnFilePrintPreview(owner, source);
}

void PrintMasterList(QWidget* owner, int screen) { PrintListJob(owner, MasterListPrintJob(screen)); }

void PreviewMasterList(QWidget* owner, int screen) { PreviewListJob(owner, MasterListPrintJob(screen)); }
