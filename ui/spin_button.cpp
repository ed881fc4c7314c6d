/*
 * Stacks two auto-repeating arrow buttons whose clicked signal, whether from the mouse, a repeat
 * or Press, ends in the owner's onDelta.
 */
#include "ui/spin_button.h"

#include <QToolButton>

CSpinButton::CSpinButton(QWidget* parent) : QWidget(parent) {
    auto arrow = [this](Qt::ArrowType type, int delta) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setAutoRepeatDelay(kRepeatDelayMs);
        b->setAutoRepeatInterval(kRepeatIntervalMs);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, delta] {
            // The callback is looked up at each click, so it may be set later; while it is empty,
            // steps are dropped.
            if (onDelta) onDelta(delta);
        });
        return b;
    };
    up_ = arrow(Qt::UpArrow, -1);
    down_ = arrow(Qt::DownArrow, 1);
}

void CSpinButton::Press(bool up) { (up ? up_ : down_)->click(); }

void CSpinButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An odd pixel goes to the lower button.
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    down_->setGeometry(0, half, width(), height() - half);
}
