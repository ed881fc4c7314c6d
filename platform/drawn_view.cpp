#include "platform/drawn_view.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/double_click.h"
#include "platform/qt_draw_context.h"
#include "platform/scroll_wheel.h"

// A context on the view's image that shows its work when it goes.
class DrawnView::ViewContext : public QtDrawContext {
public:
    explicit ViewContext(DrawnView* view) : QtDrawContext(&view->image_), view_(view) {
        ++view->openContexts_;
        KeepFontsIn(view->fontKeep_.get());
    }
    ~ViewContext() override {
        Painter().end();
        if (view_) view_->EndDraw();
    }

private:
    QPointer<DrawnView> view_;
};

DrawnView::DrawnView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    ResizeImage();
}

DrawnView::~DrawnView() = default;

std::unique_ptr<IDrawContext> DrawnView::BeginDraw() { return std::make_unique<ViewContext>(this); }

void DrawnView::KeepRealizedFonts() {
    if (!fontKeep_) fontKeep_ = std::make_unique<RealizedFontKeep>();
}

void DrawnView::Redraw() {
    // A second painter on the image would draw nothing: the picture is drawn again once the
    // context open now is done.
    if (openContexts_ > 0) {
        redrawPending_ = true;
        return;
    }
    redrawPending_ = false;
    {
        ViewContext dc(this);
        OnDraw(dc);
    }
}

void DrawnView::OnDraw(IDrawContext&) {}

bool DrawnView::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseMove) {
        const auto& mouse = static_cast<const QMouseEvent&>(*event);
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && mouse.button() == Qt::LeftButton)
            endOfOtherDoubleClick_ = EndsDoubleClickBegunElsewhere(mouse);
        // The second click of a double click begun on another widget is none of this view's: its
        // press, its double click, the moves with its button held (a drag from a press not taken)
        // and its release.
        const bool left =
            type == QEvent::MouseMove ? (mouse.buttons() & Qt::LeftButton) != 0 : mouse.button() == Qt::LeftButton;
        if (endOfOtherDoubleClick_ && left) {
            if (type == QEvent::MouseButtonRelease) endOfOtherDoubleClick_ = false;
            // Taken here, so that no parent takes it either.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void DrawnView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void DrawnView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (openContexts_ > 0) {
        resizePending_ = true;
        return;
    }
    ResizeImage();
    Redraw();
}

void DrawnView::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = DrawnListBarAt(*this, event->position().toPoint(), WheelOrientation(*event));
    if (!bar) {
        QWidget::wheelEvent(event);
        return;
    }
    TurnScrollBar(*bar, WheelTurn(*event));
    event->accept();
}

void DrawnView::EndDraw() {
    --openContexts_;
    if (openContexts_ == 0 && (resizePending_ || redrawPending_)) {
        if (resizePending_) ResizeImage();
        resizePending_ = false;
        Redraw();
        return;
    }
    update();
}

// A new image of the widget's size, with what was drawn so far kept in its top-left part and the
// rest in the background colour.
void DrawnView::ResizeImage() {
    const QSize size(std::max(width(), 1), std::max(height(), 1));
    if (image_.size() == size) return;
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(GetRValue(background_), GetGValue(background_), GetBValue(background_)));
    const int dotsPerMeterX = int(std::lround(logicalDpiX() / 0.0254));
    const int dotsPerMeterY = int(std::lround(logicalDpiY() / 0.0254));
    image.setDotsPerMeterX(dotsPerMeterX);
    image.setDotsPerMeterY(dotsPerMeterY);
    if (!image_.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(image);
}
