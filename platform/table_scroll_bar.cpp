#include "platform/table_scroll_bar.h"

#include <algorithm>

#include <QKeyEvent>
#include <QWheelEvent>

#include "platform/scroll_wheel.h"

TableScrollBar::TableScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {
    // Without tracking a drag changes only the thumb; the value stays the table's.
    setTracking(false);
    setSingleStep(1);
    setPageStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, &TableScrollBar::OnAction);
    connect(this, &QAbstractSlider::sliderMoved, this, [this](int position) { Report(SB_THUMBTRACK, position); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        const int dropped = sliderPosition();
        // The thumb goes back to the table's position unless the table takes the dropped one.
        setSliderPosition(value());
        Report(SB_THUMBPOSITION, dropped);
        Report(SB_ENDSCROLL, value());
    });
}

void TableScrollBar::SetScrollRange(int minimum, int maximum) { setRange(minimum, std::max(minimum, maximum)); }

void TableScrollBar::GetScrollRange(int* minimum, int* maximum) const {
    if (minimum) *minimum = QScrollBar::minimum();
    if (maximum) *maximum = QScrollBar::maximum();
}

int TableScrollBar::SetScrollPos(int position) {
    const int previous = value();
    setValue(position);
    return previous;
}

void TableScrollBar::OnAction(int action) {
    int code = -1;
    switch (action) {
        case SliderSingleStepSub: code = SB_LINEUP; break;
        case SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case SliderPageStepSub: code = SB_PAGEUP; break;
        case SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case SliderToMinimum: code = SB_TOP; break;
        case SliderToMaximum: code = SB_BOTTOM; break;
        default: break;
    }
    // The bar does not move by itself: the slider is put back before the table hears the code.
    if (!isSliderDown()) setSliderPosition(value());
    if (code >= 0) Report(code, value());
}

void TableScrollBar::keyPressEvent(QKeyEvent* event) {
    // Left and up are both a line towards the start, whatever the bar's orientation.
    SliderAction action = SliderNoAction;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left: action = SliderSingleStepSub; break;
        case Qt::Key_Down:
        case Qt::Key_Right: action = SliderSingleStepAdd; break;
        case Qt::Key_PageUp: action = SliderPageStepSub; break;
        case Qt::Key_PageDown: action = SliderPageStepAdd; break;
        case Qt::Key_Home: action = SliderToMinimum; break;
        case Qt::Key_End: action = SliderToMaximum; break;
        default: QScrollBar::keyPressEvent(event); return;
    }
    triggerAction(action);
    event->accept();
}

void TableScrollBar::wheelEvent(QWheelEvent* event) {
    TurnScrollBar(*this, WheelTurn(*event));
    event->accept();
}

void TableScrollBar::Report(int code, int position) {
    if (onScroll) onScroll(code, position);
}
