#pragma once
// A drawn view whose drawing and mouse clicks are handed to its owner: the surface of the small
// drawn dialogs and forms, which draw their tables and cells themselves.
#include <functional>

#include "platform/drawn_view.h"

class DrawnCanvas : public DrawnView {
    Q_OBJECT
public:
    explicit DrawnCanvas(QWidget* parent = nullptr);

    std::function<void(IDrawContext& dc)> onDraw;
    // Left and right presses and left double clicks at a point of the canvas.
    std::function<void(int x, int y)> onLeftPress;
    std::function<void(int x, int y)> onRightPress;
    std::function<void(int x, int y)> onDoubleClick;
    // When set, the second press of a double click is not handed on: a canvas whose press opens a
    // dialog opens it once for a double click, as the user means one click.
    bool secondPressIgnored = false;

protected:
    void OnDraw(IDrawContext& dc) override;
    // True when this left press ends a double click begun by the press before it.
    bool EndsDoubleClick(const QMouseEvent& event);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // The last left press that may begin a double click (none after one ends).
    bool pressKept_ = false;
    quint64 pressTime_ = 0;
    QPoint pressAt_;
};
