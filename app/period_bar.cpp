/*
 * Draws the school year as a row of boxes and turns mouse input on them into period switches,
 * period edits and date tips. Each paint computes the boxes anew from the global period list and
 * the bar's width and keeps them in items_. The mouse handlers hit-test against that last painted
 * layout, so before the first paint no box answers. A box's index is also its index in the period
 * list, with 0 for the whole year, and it goes unchanged to the switch and edit calls.
 */
#include "app/period_bar.h"

#include <algorithm>
#include <cstdio>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "models/print/pld_file.h"

namespace {
// Margin of the boxes inside the bar, and the whole year's box.
constexpr int kMargin = 5;
constexpr int kWholeYearLeft = 5;
constexpr int kWholeYearRight = 35;
// The bar is shared out in 35 units; each period gets at least one.
constexpr int kUnits = 35;
constexpr int kTipGap = 5;

const COLORREF kColors[] = {RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(255, 0, 0), RGB(0, 255, 255),
                            RGB(255, 0, 255), RGB(255, 255, 0)};

// Shared by both click paths, which differ only in the icon: information for a switch, error for
// an edit.
void RefuseWhileScreensOpen(unsigned icon) {
    ShowMessage("期間を変更する場合は、すべての画面を閉じてください。", "期間変更", MB_OK | icon);
}
}  // namespace

// Each period first gets one unit, so a very short one stays visible and clickable; the units left
// over are shared out by days. With a usable width of 730 a unit is 20 pixels; 3 periods of 320
// days in all leave 32 units, 640 pixels, or 2 per day. A period of 100 days is then 220 pixels
// wide, and the row ends at 35 + 700 = 735.
std::vector<PeriodBarItem> LayoutPeriodBar(int usableWidth) {
    std::vector<PeriodBarItem> items;
    const auto& list = g_periods.g_periodList;
    if (list.empty()) return items;
    const double unit = (usableWidth - 30) / double(kUnits);
    const int periods = int(list.size()) - 1;
    int days = 0;
    for (int n = 1; n <= periods; ++n) days += PeriodDayCount(n, g_settings.g_schoolYear);
    // From 35 periods on no units are left to share, and without days there is nothing to divide
    // by; each box is then just one unit wide.
    const double perDay = (periods > kUnits - 1 || days <= 0) ? 0.0 : (kUnits - periods) * unit / days;

    PeriodBarItem whole;
    whole.left = kWholeYearLeft;
    whole.right = kWholeYearRight;
    whole.current = g_periods.g_curPeriod == 0 ? 1 : 0;
    items.push_back(whole);
    // The position stays a double and is cut to whole pixels per box, so rounding losses don't add
    // up along the row. Each box starts on the pixel where the one before it ends.
    double x = kWholeYearRight;
    for (int n = 1; n <= periods; ++n) {
        const PeriodRec& node = list[std::size_t(n)];
        PeriodBarItem item;
        // The dates are four characters without a terminator; the fifth, zeroed byte ends the
        // string.
        char start[5] = {}, end[5] = {};
        std::copy(node.start, node.start + 4, start);
        std::copy(node.end, node.end + 4, end);
        SplitPeriodDate(start, item.startYear, item.startMonth, item.startDay);
        SplitPeriodDate(end, item.endYear, item.endMonth, item.endDay);
        item.left = int(x);
        x += PeriodDayCount(n, g_settings.g_schoolYear) * perDay + unit;
        item.right = int(x);
        item.current = g_periods.g_curPeriod == n ? 1 : 0;
        items.push_back(item);
    }
    return items;
}

// Blue is kept for the whole year, so the cycle runs over the other five colours: index 5 gives
// yellow, index 6 green again.
COLORREF PeriodBarColor(int index) {
    if (index <= 0) return kColors[0];
    return kColors[(index - 1) % 5 + 1];
}

std::string PeriodTipText(const PeriodBarItem& item, int index) {
    if (index == 0) return "通年";
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d～%d/%d", item.startMonth, item.startDay, item.endMonth, item.endDay);
    return text;
}

// Neighbouring boxes share an edge pixel, and the search order gives it to the left one.
int PeriodBarHitTest(const std::vector<PeriodBarItem>& items, int clientHeight, int x, int y) {
    if (y < kMargin || y > clientHeight - kMargin) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (x >= items[i].left && x <= items[i].right) return int(i);
    return -1;
}

// ---- The tip ----

CPeriodTipDlg::CPeriodTipDlg(QWidget* owner) : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
    // Showing the tip must not take the focus from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CPeriodTipDlg::SetText(const QString& text) {
    text_ = text;
    update();
}

QSize CPeriodTipDlg::SizeForText() const {
    const QSize extent = fontMetrics().size(Qt::TextSingleLine, text_);
    return {extent.width() + 10, extent.height() + 5};
}

void CPeriodTipDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond its rectangle at the right and bottom, so the
    // rectangle is shrunk to keep it inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

// ---- The bar ----

CPeriodBarDlg::CPeriodBarDlg(QWidget* parent, IPeriodBarHost& host) : DrawnView(parent), host_(host) {
    SetBackground(g_drawing.g_btnFaceColor);
    // Without tracking, Qt reports moves only while a button is held, and hovering would show no
    // tip.
    setMouseTracking(true);
    tip_ = new CPeriodTipDlg(this);
    tip_->hide();
}

CPeriodBarDlg::~CPeriodBarDlg() = default;

// Works in global coordinates, as the bar and the main window have different origins. A bar 300
// wide that starts 200 pixels before the window's right edge gets 200 - 4 - 10 = 186.
int CPeriodBarDlg::UsableWidth() const {
    int right = mapToGlobal(QPoint(width(), 0)).x();
    // A bar reaching past the main window counts only up to its right edge.
    if (const QWidget* main = window(); main && main != this) {
        const int mainRight = main->mapToGlobal(QPoint(main->width(), 0)).x() - 4;
        right = std::min(right, mainRight);
    }
    return right - mapToGlobal(QPoint(0, 0)).x() - 10;
}

void CPeriodBarDlg::Layout() { items_ = LayoutPeriodBar(UsableWidth()); }

void CPeriodBarDlg::OnDraw(IDrawContext& dc) {
    Layout();
    const int top = kMargin, bottom = height() - kMargin;
    dc.FillSolidRect({0, 0, width(), height()}, g_drawing.g_btnFaceColor);
    const PenSpec oldPen = dc.SelectPen(PenSpec{PS_SOLID, 1, RGB(0, 0, 0)});
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const PeriodBarItem& item = items_[i];
        const COLORREF color = PeriodBarColor(int(i));
        // The current box is filled white first and its colour is then laid over the inner part,
        // which leaves a white frame inside the black outline.
        const BrushSpec oldBrush = dc.SelectBrush(BrushSpec{BS_SOLID, item.current ? RGB(255, 255, 255) : color});
        dc.Rectangle({item.left, top, item.right + 1, bottom + 1});
        dc.SelectBrush(oldBrush);
        if (item.current) dc.FillSolidRect({item.left + 3, top + 3, item.right - 1, bottom - 1}, color);
    }
    dc.SelectPen(oldPen);
}

void CPeriodBarDlg::ClickItem(int index) {
    // Covers -1 from a missed hit test as well as the current box, so clicking the current period
    // asks nothing.
    if (index < 0 || index >= int(items_.size()) || items_[std::size_t(index)].current) return;
    if (host_.AnyScreenOpen()) {
        RefuseWhileScreensOpen(MB_ICONINFORMATION);
        return;
    }
    if (ShowMessage("実施期間を変更しますか", "期間", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // A working timetable that could not be written keeps the period as it is.
    if (SwitchPeriodKeepingAllWork(index, nullptr) == 0) return;
    UpdateMainTitle();
    Redraw();
}

void CPeriodBarDlg::DoubleClickItem(int index) {
    if (index < 0) return;
    if (host_.AnyScreenOpen()) {
        RefuseWhileScreensOpen(MB_ICONERROR);
        return;
    }
    // The boxes date from the last paint, so the list is checked again before the index is used.
    // Index 0 passes even with an empty list.
    if (index > 0 && index >= int(g_periods.g_periodList.size())) {
        ShowMessage("期間がありません。", "期間入力");
        return;
    }
    // A cancelled or refused edit changed nothing: the list file stays as it is.
    if (!host_.EditPeriod(index)) return;
    // A period list that cannot be written says so in its own message box.
    (void)WritePeriodListFile(g_settings.g_dataFolder / kPeriodListFileName);
    UpdateMainTitle();
    Redraw();
}

void CPeriodBarDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        ClickItem(PeriodBarHitTest(items_, height(), p.x(), p.y()));
    }
    DrawnView::mousePressEvent(event);
}

// Qt delivers the first press of a double click to mousePressEvent, so ClickItem has already run
// for it. The event isn't passed on to the base class because QWidget's default double click
// handler calls mousePressEvent, which would run ClickItem again.
void CPeriodBarDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        DoubleClickItem(PeriodBarHitTest(items_, height(), p.x(), p.y()));
    }
}

void CPeriodBarDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int index = PeriodBarHitTest(items_, height(), p.x(), p.y());
    // The tip is touched only when the pointer changes boxes, not on every move within one.
    if (index != hover_) {
        if (index < 0) HideTip();
        else ShowTip(index);
    }
    DrawnView::mouseMoveEvent(event);
}

// No more moves arrive once the pointer is outside, so the tip has to be hidden here.
void CPeriodBarDlg::leaveEvent(QEvent* event) {
    HideTip();
    DrawnView::leaveEvent(event);
}

// Needs a valid index into items_. The text is set before the size is asked for, since the size is
// measured from it.
void CPeriodBarDlg::ShowTip(int index) {
    const PeriodBarItem& item = items_[std::size_t(index)];
    tip_->SetText(QString::fromStdString(PeriodTipText(item, index)));
    const QSize size = tip_->SizeForText();
    const QPoint barTop = mapToGlobal(QPoint((item.left + item.right) / 2, 0));
    const QPoint barBottom = mapToGlobal(QPoint(0, height()));
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    int left = barTop.x() - size.width() / 2;
    int top = barTop.y() - kTipGap - size.height();
    // Without room above the bar the tip goes below it.
    if (top < desktop.top()) top = barBottom.y() + kTipGap;
    if (left < 0) left = 0;
    // QRect::right() is the last pixel inside, hence the + 1. On a screen whose last column is
    // 1919, a tip 80 wide moves from 1880 back to 1840.
    if (left + size.width() > desktop.right() + 1) left = desktop.right() + 1 - size.width();
    tip_->setGeometry(left, top, size.width(), size.height());
    tip_->show();
    tip_->update();
    hover_ = index;
}

void CPeriodBarDlg::HideTip() {
    tip_->hide();
    // Resetting the index lets the tip appear again when the pointer returns to the same box.
    hover_ = -1;
}
