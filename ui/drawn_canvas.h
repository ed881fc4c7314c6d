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

protected:
    void OnDraw(IDrawContext& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
