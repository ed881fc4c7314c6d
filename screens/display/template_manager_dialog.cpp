/*
 * Lets the user pick a saved print template from a strip of small pictures, see its pages drawn as
 * an image, and print, edit or delete it. The model holds the list, the selection and the page.
 * Refresh brings the title, the warning and the preview up to date, LayStrip does the same for the
 * strip, and DrawPreview alone is enough after a change of page, zoom or window size. Whatever
 * changes the list or the selection needs both Refresh and LayStrip. If the model could not open,
 * the window is still built but DoModal returns Rejected without running it.
 */
#include "screens/display/template_manager_dialog.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstring>
#include <utility>

#include "data/state.h"
#include "data/timetable/grids.h"
#include "models/print/printer.h"
#include "models/print/timetable_pages.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/qt_draw_context.h"
#include "platform/sjis_codec.h"
#include "screens/common/screen_printing.h"
#include "screens/display/print_format_dialog.h"
#include "ui/screen_room.h"

namespace {
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString FromSjis(const std::string& sjis) { return QString::fromStdString(SjisToUtf8(sjis)); }
// Resolution the page image is drawn at, whatever the size of the window; the image is scaled to
// the label afterwards. A higher value gives a sharper enlargement but a larger image to draw on
// each change.
constexpr int kPreviewDpi = 110;
}  // namespace

// ---------------------------------------------------------------------------------------------
// The picture of a template

class CTemplatePictureButton : public QAbstractButton {
public:
    static constexpr int kWidth = 125, kHeight = 115;
    explicit CTemplatePictureButton(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        // Two pixels more on each side than the page. paintEvent fills the whole button first and
        // then the page over it, so the rest shows as a frame, blue for the selected template.
        setFixedSize(kWidth + 4, kHeight + 4);
    }
    // The picture of a template; its title is shown whole where it fits the picture's width, else
    // cut with "…" (the selected one's whole title stands in タイトル). The caption drawn is also
    // the button's accessible name.
    void SetPicture(TemplatePicture p) {
        // p has been moved from after this line, so the code below reads picture_. Nothing is
        // repainted here; LayStrip calls update() afterwards.
        picture_ = std::move(p);
        const QString name = picture_.title.empty() ? QStringLiteral("タイトルなし") : FromSjis(picture_.title);
        // Measured with the same font and width that paintEvent draws with; a change to one alone
        // would cut the title too early or too late.
        caption_ = QFontMetrics(TitleFont()).elidedText(name, Qt::ElideRight, kTitleWidth);
        // The name depends on the enabled state at this moment, so setEnabled has to be called
        // before SetPicture, as LayStrip does.
        setAccessibleName(isEnabled() ? caption_ : QString());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), isChecked() ? QColor(0, 0, 160) : palette().window().color());
        const QRect page(2, 2, kWidth, kHeight);
        p.fillRect(page, isEnabled() ? Qt::white : QColor(236, 236, 236));
        // A place without a template stays a blank grey page.
        if (!isEnabled()) return;
        QFont title = TitleFont();
        p.setFont(title);
        p.setPen(Qt::black);
        const TemplatePicture& picture = picture_;
        p.drawText(QRect(page.left() + 8, page.top() + 6, kTitleWidth, 14), Qt::AlignLeft | Qt::AlignVCenter, caption_);
        QFont small = title;
        small.setUnderline(false);
        small.setWeight(QFont::Normal);
        small.setPixelSize(9);
        p.setFont(small);
        // The sketch: a header row and column, the cell's lines under it.
        const QRect table(page.left() + 6, page.top() + 26, kWidth - 12, kHeight - 32);
        p.drawRect(table);
        const int headerH = 14, headerW = 24;
        p.drawLine(table.left(), table.top() + headerH, table.right(), table.top() + headerH);
        p.drawLine(table.left() + headerW, table.top(), table.left() + headerW, table.bottom());
        p.drawText(QRect(table.left() + headerW, table.top(), table.width() - headerW, headerH), Qt::AlignCenter,
                   Q(picture.across));
        // Written downwards, one character to a line at steps of 11 pixels, because the header
        // column is only 24 wide. The third character starts 14 + 2 + 22 = 38 pixels below the top
        // of the table.
        const QString down = Q(picture.down);
        for (int i = 0; i < down.size(); ++i)
            p.drawText(QRect(table.left(), table.top() + headerH + 2 + i * 11, headerW, 11), Qt::AlignCenter, down.mid(i, 1));
        for (std::size_t i = 0; i < picture.items.size(); ++i)
            p.drawText(QRect(table.left() + headerW + 4, table.top() + headerH + 4 + int(i) * 14, table.width() - headerW - 6, 13),
                       Qt::AlignLeft | Qt::AlignVCenter, Q(picture.items[i]));
    }

private:
    static constexpr int kTitleWidth = kWidth - 12;
    static QFont TitleFont() {
        QFont title(QStringLiteral("IPAGothic"));
        title.setPixelSize(10);
        title.setUnderline(true);
        title.setWeight(QFont::Medium);
        return title;
    }
    TemplatePicture picture_;
    QString caption_;
};

// ---------------------------------------------------------------------------------------------
// 書式テンプレート管理

CTemplateManagerDlg::CTemplateManagerDlg(QWidget* owner, int screen, int mode, const std::string& currentName, int week)
    : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QStringLiteral("書式テンプレート管理"));
    // Open returns 0 when it succeeds. The result is kept because a constructor cannot return it:
    // DoModal and the first filling of the window depend on it.
    opened_ = model_.Open(screen, g_gridWork.g_printToolMode == 1, mode, currentName, week) == 0;
    auto* column = new QVBoxLayout(this);

    auto* titleBox = new QGroupBox(QStringLiteral("タイトル"), this);
    auto* titleLayout = new QHBoxLayout(titleBox);
    title_ = new QLineEdit(titleBox);
    SetDlgCtrlID(title_, kTitle);
    title_->setReadOnly(true);
    titleLayout->addWidget(title_);
    column->addWidget(titleBox);

    auto* imageBox = new QGroupBox(QStringLiteral("印刷イメージ"), this);
    auto* imageLayout = new QGridLayout(imageBox);
    auto* pages = new QHBoxLayout;
    // Each call also adds the button to the row, so the order of the calls below is the order on
    // the screen. The lambda captures locals by reference and is used only inside the constructor.
    auto button = [&](const char* text, int id) {
        auto* made = new QPushButton(QString::fromUtf8(text), imageBox);
        SetDlgCtrlID(made, id);
        made->setMaximumWidth(60);
        pages->addWidget(made);
        return made;
    };
    QPushButton* first = button("|<", kFirstPage);
    QPushButton* previous = button("<", kPreviousPage);
    pageEdit_ = new QLineEdit(imageBox);
    SetDlgCtrlID(pageEdit_, kPageEdit);
    pageEdit_->setMaximumWidth(50);
    pages->addWidget(pageEdit_);
    pageCount_ = new QLabel(QStringLiteral("/0"), imageBox);
    SetDlgCtrlID(pageCount_, kPageCount);
    pages->addWidget(pageCount_);
    QPushButton* show = button("表示", kShowPage);
    QPushButton* next = button(">", kNextPage);
    QPushButton* last = button(">|", kLastPage);
    pages->addStretch();
    zoom_ = button("拡大", kZoom);
    imageLayout->addLayout(pages, 0, 0, 1, 2);
    warning_ = new QLabel(QStringLiteral("自動計算の結果、テンプレートの設定に納まりませんでした。"), imageBox);
    warning_->setStyleSheet(QStringLiteral("color: rgb(255,0,0); font-weight: bold;"));
    imageLayout->addWidget(warning_, 1, 0, 1, 2);
    preview_ = new QLabel(imageBox);
    SetDlgCtrlID(preview_, kPreview);
    preview_->setMinimumSize(480, 240);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setStyleSheet(QStringLiteral("background: rgb(128,128,128);"));
    imageLayout->addWidget(preview_, 2, 0);
    vbar_ = new QScrollBar(Qt::Vertical, imageBox);
    hbar_ = new QScrollBar(Qt::Horizontal, imageBox);
    for (QScrollBar* bar : {vbar_, hbar_}) {
        // The bars count tenths of the way across the page, not pixels, so their range does not
        // depend on the paper. DrawPreview divides by the same 10.
        bar->setRange(0, 10);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] { DrawPreview(); });
    }
    imageLayout->addWidget(vbar_, 2, 1);
    imageLayout->addWidget(hbar_, 3, 0);
    column->addWidget(imageBox, 1);
    connect(first, &QPushButton::clicked, this, [this] { model_.FirstPage(); DrawPreview(); });
    connect(previous, &QPushButton::clicked, this, [this] { model_.PreviousPage(); DrawPreview(); });
    connect(next, &QPushButton::clicked, this, [this] { model_.NextPage(); DrawPreview(); });
    connect(last, &QPushButton::clicked, this, [this] { model_.LastPage(); DrawPreview(); });
    // Text that is no number becomes 0 through toInt, and the model decides whether the page
    // exists. On a refusal the preview and the typed text stay as they are.
    connect(show, &QPushButton::clicked, this, [this] {
        if (model_.ShowPage(pageEdit_->text().trimmed().toInt()) == 0) DrawPreview();
    });
    // Enlarging starts at the top left corner. Setting a bar redraws only if its value changes, so
    // the last call is needed for bars that already stood at 0.
    connect(zoom_, &QPushButton::clicked, this, [this] {
        zoomed_ = !zoomed_;
        zoom_->setText(zoomed_ ? QStringLiteral("縮小") : QStringLiteral("拡大"));
        hbar_->setValue(0);
        vbar_->setValue(0);
        hbar_->setVisible(zoomed_);
        vbar_->setVisible(zoomed_);
        DrawPreview();
    });

    auto* stripBox = new QGroupBox(QStringLiteral("テンプレート選択"), this);
    auto* stripLayout = new QGridLayout(stripBox);
    // All the buttons a full list can need are made once; LayStrip then moves a window of
    // kVisibleButtons over them.
    for (int i = 0; i < CPrintTemplateModel::kMaxTemplates; ++i) {
        buttons_[std::size_t(i)] = new CTemplatePictureButton(stripBox);
        SetDlgCtrlID(buttons_[std::size_t(i)], kFirstStrip + i);
        // A click also ends the enlarged view. LayStrip runs even when Select fails, because a
        // checkable button has already toggled itself: clicking the selected one would clear its
        // mark, and LayStrip sets it again from the model.
        connect(buttons_[std::size_t(i)], &QAbstractButton::clicked, this, [this, i] {
            zoomed_ = false;
            zoom_->setText(QStringLiteral("拡大"));
            hbar_->hide();
            vbar_->hide();
            if (model_.Select(i) == 0) Refresh();
            LayStrip();
        });
    }
    strip_ = new QScrollBar(Qt::Horizontal, stripBox);
    SetDlgCtrlID(strip_, kStripBar);
    strip_->setRange(0, kStripPositions);
    strip_->setPageStep(1);
    // The value of the bar is the index of the leftmost template shown.
    connect(strip_, &QScrollBar::valueChanged, this, [this](int value) {
        stripPosition_ = value;
        LayStrip();
    });
    stripLayout->addWidget(strip_, 1, 0, 1, kVisibleButtons);
    column->addWidget(stripBox);

    auto* commands = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("印刷(&P)"), this);
    auto* edit = new QPushButton(QStringLiteral("編集(&M)"), this);
    auto* remove = new QPushButton(QStringLiteral("削除(&D)"), this);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    SetDlgCtrlID(print, kPrint);
    SetDlgCtrlID(edit, kEdit);
    SetDlgCtrlID(remove, kDelete);
    SetDlgCtrlID(cancel, kCancel);
    remove->setVisible(model_.Mode() == 0);
    commands->addStretch();
    for (QPushButton* b : {print, edit, remove, cancel}) commands->addWidget(b);
    column->addLayout(commands);
    connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Its preview as large as the screen allows, the row of its commands always on the screen.
    resize(QSize(760, 720).boundedTo(RoomOnScreen(this)));
    // With template 5 selected the strip starts at 3, which puts it in the third place, as far as
    // kStripPositions allows. Template 1 would give -1, which is raised to 0, so it stands second.
    if (opened_) {
        // The selection in the third visible place.
        stripPosition_ = std::clamp(model_.Selected() - 2, 0, kStripPositions);
        Refresh();
        LayStrip();
    }
}

int CTemplateManagerDlg::DoModal() { return opened_ ? RunModalDialog(*this) : int(QDialog::Rejected); }

// A null current means that there is no selected template: the title is emptied, 拡大 is disabled
// and DrawPreview clears the picture.
void CTemplateManagerDlg::Refresh() {
    const PrintTemplateRec* current = model_.Current();
    title_->setText(current ? FromSjis(current->format.title) : QString());
    warning_->setVisible(model_.NotFitted());
    zoom_->setEnabled(current != nullptr);
    DrawPreview();
}

// Sets each button anew from the list and the selection, and puts those inside the window into the
// grid. Hidden buttons are filled as well, so scrolling has nothing left to load.
void CTemplateManagerDlg::LayStrip() {
    // The grid is reached through the buttons' parent, as no member holds it. The cast is
    // unchecked and relies on the constructor giving that box a QGridLayout.
    auto* layout = static_cast<QGridLayout*>(buttons_[0]->parentWidget()->layout());
    const std::vector<PrintTemplateRec*> list = model_.Templates().GetTemplateList();
    for (int i = 0; i < CPrintTemplateModel::kMaxTemplates; ++i) {
        CTemplatePictureButton* b = buttons_[std::size_t(i)];
        const bool visible = i >= stripPosition_ && i < stripPosition_ + kVisibleButtons;
        // Taken out before it is placed again, or it would keep its old cell as well. removeWidget
        // does not delete the button; its parent still owns it.
        layout->removeWidget(b);
        b->setVisible(visible);
        b->setEnabled(i < int(list.size()));
        b->setChecked(i == model_.Selected());
        if (i < int(list.size())) {
            PrintTemplateRec& rec = *list[std::size_t(i)];
            b->SetPicture(model_.Picture(rec));
            // A face name that fills all LF_FACESIZE bytes has no closing zero, so the length is
            // bounded. The name is Shift-JIS and is converted for the tool tip.
            const std::string face(rec.format.font.lfFaceName, strnlen(rec.format.font.lfFaceName, LF_FACESIZE));
            b->setToolTip(Q(model_.ToolTip(rec, SjisToUtf8(face))));
        } else {
            // Clears what a deleted template may have left on the button.
            b->SetPicture(TemplatePicture{});
            b->setToolTip(QString());
        }
        // With the strip at 3, template 3 goes to column 0 and template 5 to column 2.
        if (visible) layout->addWidget(b, 0, i - stripPosition_);
        b->update();
    }
    // Moves the bar when the position was set in code. That calls LayStrip once more through
    // valueChanged, where both values agree and the chain ends.
    if (strip_->value() != stripPosition_) strip_->setValue(stripPosition_);
}

// The picture is scaled to the label, so a new window size needs a new scaling.
void CTemplateManagerDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    DrawPreview();
}

// Draws the current page into page_ at a fixed resolution, cuts out a part when enlarged, and
// scales the result into the label. The page number and count are written first, so they are right
// even when there is nothing to draw.
void CTemplateManagerDlg::DrawPreview() {
    pageEdit_->setText(QString::number(model_.Page()));
    pageCount_->setText(QStringLiteral("/") + QString::number(model_.PageCount()));
    const PrintTemplateRec* current = model_.Current();
    if (!current || model_.PageCount() == 0) {
        page_ = QImage();
        preview_->setPixmap(QPixmap());
        return;
    }
    const PrintFormatRec& f = current->format;
    const double pxPerMm = kPreviewDpi / 25.4;
    // At 110 dots per inch a page of 210 by 297 mm becomes 909 by 1286 pixels. The lower limit of
    // 1 keeps a zero measure from giving a null image, which cannot be painted on.
    page_ = QImage(std::max(1, int(f.xln * pxPerMm)), std::max(1, int(f.yln * pxPerMm)), QImage::Format_RGB32);
    page_.setDotsPerMeterX(int(kPreviewDpi / 0.0254));
    page_.setDotsPerMeterY(int(kPreviewDpi / 0.0254));
    page_.fill(Qt::white);
    {
        // The block ends this context before the QPainter below opens on page_, since Qt allows
        // one active painter on an image.
        QtDrawContext dc(&page_);
        // The character set is changed on a copy, so the template's own record keeps the one it
        // was saved with.
        PrintFormatRec format = f;
        format.font.lfCharSet = 128;
        DrawTemplatePage(current->layout, format, model_.Templates().Week(), model_.Page(), model_.Templates().PrintKind(),
                         dc, g_printer.g_screenDpiX, g_printer.g_screenDpiY);
    }
    {
        // In a block as well, so that painting has ended before page_ is copied.
        QPainter frame(&page_);
        frame.setPen(QPen(Qt::black, 2));
        frame.drawRect(page_.rect().adjusted(1, 1, -1, -1));
    }
    QImage shown = page_;
    if (zoomed_) {
        // A third of the page each way is shown. For a page 909 wide w is 303: the bar at 5 starts
        // at 303, and at 10 it starts at 606, which ends exactly at the right edge.
        const int w = page_.width() / 3, h = page_.height() / 3;
        shown = page_.copy(hbar_->value() * (page_.width() - w) / 10, vbar_->value() * (page_.height() - h) / 10, w, h);
    }
    // Eight pixels less than the label leave a grey border around the centred page.
    const QSize area = preview_->size() - QSize(8, 8);
    preview_->setPixmap(QPixmap::fromImage(shown.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// The model runs the print through the host, and its result is dropped: the dialog stays open
// whatever came of it.
void CTemplateManagerDlg::OnPrint() {
    // The printer is made ready (a PDF file chosen where it stands in) once the print is confirmed.
    QtPrintJobHost host(this);
    (void)model_.Print(host, [this] { return ScreenOnPreparePrinting(this); });
}

// Edits copies of the selected template's records; without any to copy nothing opens.
void CTemplateManagerDlg::OnEdit() {
    DisplayLayoutRec layout{};
    PrintFormatRec format;
    std::string fileName;
    if (!model_.EditCopies(layout, format, fileName)) return;
    PrintFormatSetup setup;
    setup.screen = model_.Templates().PrintKind();
    setup.week = model_.Templates().Week();
    setup.templateName = fileName;
    setup.printToolMode = false;
    model_.PrinterOffsets(setup.topOffset, setup.bottomOffset, setup.leftOffset, setup.rightOffset);
    CPrintFormatDlg dialog(this, setup, layout, format);
    // The result is not tested, because 新規保存 may have created a template even if the dialog then
    // ended with ｷｬﾝｾﾙ. The list is therefore read again in either case, and the new name is set
    // before Reload so that it is already the current one.
    RunModalDialog(dialog);
    if (!dialog.NewTemplateName().empty()) model_.Templates().SetCurrentName(dialog.NewTemplateName());
    model_.Reload();
    Refresh();
    LayStrip();
}

// Redraws only when the model did delete; the entries after the deleted one have then moved up and
// the selection may be another template.
void CTemplateManagerDlg::OnDelete() {
    if (model_.Delete()) {
        Refresh();
        LayStrip();
    }
}

// Fills the caller's records with copies of the selected template. It returns false when the
// selection has no template or the copying fails, so the result must be tested before the records
// are used; the file name is not passed on.
bool CTemplateManagerDlg::SelectedRecords(DisplayLayoutRec& layout, PrintFormatRec& format) {
    if (!model_.Templates().GetTemplate(model_.Selected())) return false;
    std::string fileName;
    return model_.EditCopies(layout, format, fileName);
}
