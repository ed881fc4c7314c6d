#include "screens/common/screen_printing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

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
// The smallest work area the preview covers; a smaller one leaves it on the desktop's free area.
constexpr int kMinPreviewWidth = 480, kMinPreviewHeight = 360;
// The unprintable edge of the paper as the preview shows it (a common printer's).
constexpr double kPreviewMarginMm = 5.0;
// Each zoom step shows the page this much larger.
constexpr double kZoomStep = 1.5;
// The zoom the user chose last: the next preview opens with it.
int& LastPreviewZoom() {
    static int zoom = 0;
    return zoom;
}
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
    zoomIn_ = button("拡大", kZoomInButton);
    zoomOut_ = button("縮小", kZoomOutButton);
    QPushButton* close = button("閉じる", kCloseButton);
    pageText_ = new QLabel(this);
    SetDlgCtrlID(pageText_, kPageLabel);
    buttons->addWidget(pageText_);
    buttons->addStretch();
    picture_ = new QLabel;
    picture_->setAlignment(Qt::AlignCenter);
    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignCenter);
    area_->setStyleSheet(QStringLiteral("background: #808080;"));
    area_->setWidget(picture_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(area_, 1);
    connect(next_, &QPushButton::clicked, this, [this] { ShowPage(page_ + 1); });
    connect(previous_, &QPushButton::clicked, this, [this] { ShowPage(page_ - 1); });
    connect(zoomIn_, &QPushButton::clicked, this, [this] { SetZoom(zoom_ + 1); });
    connect(zoomOut_, &QPushButton::clicked, this, [this] { SetZoom(zoom_ - 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, [this] {
        // The preview closes once the pages went to the printer; a print that did not happen
        // (no file chosen for the PDF printer, no printer, a stop) leaves it open.
        if (source_.print && source_.print()) accept();
    });
    // The pages are counted on the printable area of a page, as a printer counts them.
    QImage page = PrintableArea(kPreviewDpi);
    {
        QtDrawContext dc(&page);
        pages_ = source_.begin ? source_.begin(dc) : 0;
    }
    zoom_ = std::clamp(LastPreviewZoom(), 0, kMaxZoom);
    FitIntoScreen();
    ShowPage(1);
}

QRect CPrintPreviewDlg::WorkArea() const {
    QScreen* where = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = where ? where->availableGeometry() : QRect(0, 0, 800, 600);
    // Over the program's work area, where its screens sit, as long as the page can be read there;
    // else the desktop's free area, less a margin that leaves room for the window's frame.
    const QWidget* program = parentWidget() ? parentWidget()->window() : nullptr;
    const QMdiArea* work = program ? program->findChild<QMdiArea*>() : nullptr;
    if (work && work->isVisible() && work->width() >= kMinPreviewWidth && work->height() >= kMinPreviewHeight)
        return QRect(work->mapToGlobal(QPoint(0, 0)), work->size()).intersected(available);
    return available.adjusted(20, 30, -20, -30);
}

void CPrintPreviewDlg::FitIntoScreen() {
    const QRect area = WorkArea();
    resize(area.size());
    move(area.topLeft());
}

void CPrintPreviewDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The frame of the window is known now: the whole window, frame and all, covers the work area
    // (a work area narrower than the buttons need is widened, the window kept on the desktop).
    const QRect area = WorkArea();
    const QSize frameExtra = frameGeometry().size() - size();
    resize((area.size() - frameExtra).expandedTo(minimumSizeHint()).expandedTo(QSize(1, 1)));
    QRect placed(area.topLeft(), frameGeometry().size());
    if (QScreen* where = screen()) {
        const QRect available = where->availableGeometry();
        placed.moveLeft(std::max(available.left(), std::min(placed.left(), available.right() - placed.width() + 1)));
    }
    move(placed.topLeft());
    ShowPage(page_);
}

void CPrintPreviewDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (ShownDpi() != shownDpi_) ShowPage(page_);
}

int CPrintPreviewDlg::ShownDpi() const {
    const QSize paper = PaperPixels(kPreviewDpi);
    const QSize room = area_->maximumViewportSize() - QSize(4, 4);
    if (paper.isEmpty() || room.isEmpty()) return kPreviewDpi;
    const double fit = std::min(double(room.width()) / paper.width(), double(room.height()) / paper.height());
    return std::max(8, int(kPreviewDpi * fit * std::pow(kZoomStep, zoom_)));
}

QSize CPrintPreviewDlg::ShownPageSize() const { return picture_->pixmap().size(); }

QWidget* CPrintPreviewDlg::PageArea() const { return area_->viewport(); }

void CPrintPreviewDlg::SetZoom(int zoom) {
    zoom_ = std::clamp(zoom, 0, kMaxZoom);
    LastPreviewZoom() = zoom_;
    ShowPage(page_);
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
    // The page is drawn at the resolution it is shown at, so its lines and text stay sharp.
    shownDpi_ = ShownDpi();
    picture_->setPixmap(QPixmap::fromImage(RenderPage(page_, shownDpi_)));
    picture_->resize(picture_->pixmap().size());
    pageText_->setText(QStringLiteral("%1 / %2 ページ").arg(page_).arg(pages_));
    next_->setEnabled(page_ < pages_);
    previous_->setEnabled(page_ > 1);
    zoomIn_->setEnabled(zoom_ < kMaxZoom);
    zoomOut_->setEnabled(zoom_ > 0);
}

void ScreenOnFilePrintPreview(QWidget* owner, const ScreenPrintSource& source) {
    CPrintPreviewDlg preview(owner, source);
    if (preview.PageCount() <= 0) return;
    RunModalDialog(preview);
}

bool ScreenOnPreparePrinting(QWidget* owner) { return PrepareApplicationPrinter(owner); }

bool ConfirmPrint(const char* caption) {
    return ShowMessage("印字してもよろしいですか。", caption, MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL) == IDYES;
}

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

bool PrintListJob(QWidget* owner, const ListPrintJob& job) {
    if (!ScreenOnPreparePrinting(owner)) return false;
    QtPrintJobHost host(owner);
    return RunListPrint(job, host) == 0;
}

void PreviewListJob(QWidget* owner, const ListPrintJob& job) {
    ScreenPrintSource source;
    source.mode = ScreenOnPrepareDC(ListJobDevMode(job));
    source.begin = [job](IDrawContext& dc) { return BeginListPrint(job, dc); };
    source.drawPage = [job](IDrawContext& dc, int page) { static_cast<void>(PrintListPage(job, dc, page)); };
    source.print = [owner, job] { return PrintListJob(owner, job); };
    ScreenOnFilePrintPreview(owner, source);
}

void PrintMasterList(QWidget* owner, int screen) { PrintListJob(owner, MasterListPrintJob(screen)); }

void PreviewMasterList(QWidget* owner, int screen) { PreviewListJob(owner, MasterListPrintJob(screen)); }

void ScreenOnFilePrintConfirm(QWidget* owner, const ListPrintJob& job) {
    if (ConfirmPrint("選択群詳細設定")) PrintListJob(owner, job);
}
