#pragma once
// A widget drawn through the core's drawing context. It keeps its picture in a backing image:
// drawing may happen at any time (a run repainting the overview, a list redrawn at once on
// scrolling), and a paint event only copies the image to the screen. The image follows the
// widget's size; after a resize the view draws itself again with OnDraw. The mouse wheel over a
// list drawn on the view scrolls it with the list's bar (platform/scroll_wheel.h).
//
// A view that came up under the pointer between the two clicks of a double click (a screen or
// dialog that the first click opened) takes nothing of the second click: its press, the double
// click and its release are the end of a click aimed elsewhere (platform/double_click.h).
#include <memory>

#include <QImage>
#include <QWidget>

#include "data/host/draw_context.h"

struct RealizedFontKeep;

class DrawnView : public QWidget {
    Q_OBJECT
public:
    explicit DrawnView(QWidget* parent = nullptr);
    ~DrawnView() override;

    // A drawing context on the backing image. What is drawn shows on the screen once the context
    // is gone; a resize meanwhile waits for it. One context at a time.
    std::unique_ptr<IDrawContext> BeginDraw();
    // Draws the whole picture again with OnDraw (while a context is open, once it is done).
    void Redraw();
    // Colour of the parts of the image nothing has drawn on yet.
    void SetBackground(COLORREF color) { background_ = color; }
    COLORREF Background() const { return background_; }
    const QImage& BackingImage() const { return image_; }
    // The contexts begun from now on realise a font once for the view's life and take it from
    // one another (RealizedFontKeep): for a view drawn again and again in one font.
    void KeepRealizedFonts();

protected:
    // Draws the whole picture. The view calls it after its image was made or resized; the default
    // leaves the image as it is.
    virtual void OnDraw(IDrawContext& dc);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Turns the bar of the drawn list under the pointer; elsewhere the wheel goes on to the parent.
    void wheelEvent(QWheelEvent* event) override;

private:
    class ViewContext;
    void EndDraw();
    void ResizeImage();

    QImage image_;
    std::unique_ptr<RealizedFontKeep> fontKeep_;
    COLORREF background_ = RGB(255, 255, 255);
    int openContexts_ = 0;
    bool resizePending_ = false;
    bool redrawPending_ = false;
    // The left button went down for the second click of a double click begun on another widget.
    bool endOfOtherDoubleClick_ = false;
};
