/*
 * Draws the condition panel of one class cell in a small tool window and keeps at most one such
 * window for a screen. The popup holds just the cell's coordinates, and its draw callback reads
 * them at each redraw, so SetCell must be followed by Refresh for a change to show. The button,
 * the keys and the window's close box all end in RequestClose, which leaves the closing to the
 * callback. The slot sets that callback to its own Close, which hides the window, schedules its
 * deletion and forgets it.
 */
#include "screens/creation/cell_attribute_popup.h"

#include <algorithm>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include "models/display/violation_panel.h"
#include "ui/drawn_canvas.h"
#include "ui/frame_fonts.h"

namespace {

constexpr int kMinWidth = 120;
constexpr int kHeight = 240;
constexpr int kButtonHeight = 24;
constexpr char kTitle[] = "コマ属性";

// Wide enough for the title bar to show its text beside the window's buttons, not "…".
int PopupWidth(const QWidget& popup) {
    // Four title bar heights are set aside, each counted as at least 16 pixels. With a height of
    // 24 and a title 60 wide the popup gets 60 + 96 = 156; a sum below 120 is raised to kMinWidth.
    const int buttons = 4 * std::max(popup.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &popup), 16);
    return std::max(kMinWidth, popup.fontMetrics().horizontalAdvance(QString::fromUtf8(kTitle)) + buttons);
}

}  // namespace

CCellAttributePopup::CCellAttributePopup(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setAttribute(Qt::WA_DeleteOnClose, false);
    const int popupWidth = PopupWidth(*this);
    setFixedSize(popupWidth, kHeight);
    panel_ = new DrawnCanvas(this);
    panel_->SetBackground(RGB(212, 208, 200));
    // The panel is 240 - 24 - 8 = 208 high and the button starts at 212, which leaves 4 pixels
    // above and below the button.
    panel_->setGeometry(0, 0, popupWidth, kHeight - kButtonHeight - 8);
    panel_->onDraw = [this](IDrawContext& dc) {
        dc.FillSolidRect({0, 0, panel_->width(), panel_->height()}, RGB(212, 208, 200));
        // The previous font is kept and put back after the panel is drawn, so the context leaves
        // the callback as it came.
        const LOGFONTA font = dc.SelectFont(g_frameFonts.g_smallFont);
        DrawCellViolationPanel(dc, classRow_, day_, period_, (panel_->width() - kViolationPanelWidth) / 2, 0, mode_,
                               teacherRow_);
        dc.SelectFont(font);
    };
    close_ = new QPushButton("終 了(&X)", this);
    close_->setGeometry(4, kHeight - kButtonHeight - 4, popupWidth - 8, kButtonHeight);
    connect(close_, &QPushButton::clicked, this, [this] { RequestClose(); });
    // Both corners are worked out in the owner's coordinates and then mapped to the screen, since
    // a tool window is placed in screen coordinates.
    if (owner) move(owner->mapToGlobal(QPoint(owner->width() - popupWidth - 16, 16)));
}

void CCellAttributePopup::SetCell(int classRow, int teacherRow, int day, int period, int mode) {
    classRow_ = classRow;
    teacherRow_ = teacherRow;
    day_ = day;
    period_ = period;
    mode_ = mode;
}

void CCellAttributePopup::Refresh() {
    panel_->Redraw();
    show();
}

void CCellAttributePopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        RequestClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CCellAttributePopup::closeEvent(QCloseEvent* event) {
    // The window's own close box asks the owner as 終 了 does.
    event->ignore();
    RequestClose();
}

void CCellAttributePopup::RequestClose() {
    if (onCloseRequest) onCloseRequest();
}

CellAttributePopupSlot::~CellAttributePopupSlot() { delete popup_; }

CCellAttributePopup& CellAttributePopupSlot::Open(int mode) {
    if (!popup_) {
        popup_ = new CCellAttributePopup(owner_);
        popup_->onCloseRequest = [this] { Close(); };
        popup_->SetCell(0, -1, 0, 0, mode);
    }
    return *popup_;
}

void CellAttributePopupSlot::Close() {
    if (!popup_) return;
    popup_->hide();
    // Close usually runs from the popup's own click, key or close handler, so the object has to
    // outlive this call. The pointer is cleared at once, and an Open before the deletion makes a
    // new popup.
    popup_->deleteLater();
    popup_ = nullptr;
}

void CellAttributePopupSlot::Toggle(int mode) {
    if (popup_) Close();
    else Open(mode).Refresh();
}

void CellAttributePopupSlot::Clear(int mode) {
    if (!popup_) return;
    popup_->SetCell(0, -1, 0, 0, mode);
    popup_->Refresh();
}
