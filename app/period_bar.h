#pragma once
// The period bar: the school year as a row of coloured boxes, the whole year (通年) first and then
// one box per period in list order, the current one marked. A click on another box switches the
// current period, a double click edits it, and hovering shows its dates in a small tip window.
#include <string>
#include <vector>

#include <QWidget>

#include "data/host/draw_context.h"
#include "platform/drawn_view.h"

// What the period bar asks of the program around it.
class IPeriodBarHost {
public:
    virtual ~IPeriodBarHost() = default;
    // Whether any screen is open (a period may only change with every screen closed).
    virtual bool AnyScreenOpen() = 0;
    // Edits the period at index as the period list does: index 0 the whole year's week shape,
    // another its dates and week shape. True when the list or the week shape changed; false when
    // the edit was cancelled or refused (then the bar writes nothing).
    virtual bool EditPeriod(int index) = 0;
};

// One box of the bar.
struct PeriodBarItem {
    int startYear = 0, startMonth = 0, startDay = 0;  // not filled for the whole year
    int endYear = 0, endMonth = 0, endDay = 0;
    int left = 0, right = 0;  // client pixels, edges included
    int current = 0;          // 1 for the current period's box
};

// The boxes for a bar whose usable width is W (the client width, limited to the main window, less
// 10): the whole year from 5 to 35, then each period one unit of (W - 30) / 35 pixels wide plus
// its share of the other units by its days. No boxes without a period list.
std::vector<PeriodBarItem> LayoutPeriodBar(int usableWidth);
// The colour of box n: blue for the whole year, then green, red, cyan, magenta, yellow, green ...
COLORREF PeriodBarColor(int index);
// The tip text of a box (UTF-8): "通年" for the whole year, else "M/D～M/D".
std::string PeriodTipText(const PeriodBarItem& item, int index);
// The box under a client point: inside the bar's height less 5 pixels at the top and the bottom,
// between a box's edges (included); the first such box, or -1.
int PeriodBarHitTest(const std::vector<PeriodBarItem>& items, int clientHeight, int x, int y);

// The small tip window with the dates of the box under the pointer.
class CPeriodTipDlg : public QWidget {
    Q_OBJECT
public:
    explicit CPeriodTipDlg(QWidget* owner);
    void SetText(const QString& text);
    QString Text() const { return text_; }
    // The size for the text: its extent plus 10 pixels across and 5 down.
    QSize SizeForText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

class CPeriodBarDlg : public DrawnView {
    Q_OBJECT
public:
    // The host answers whether screens are open and edits a period (the main frame in the program).
    CPeriodBarDlg(QWidget* parent, IPeriodBarHost& host);
    ~CPeriodBarDlg() override;
    // Lays the boxes out again from the period list and repaints the bar.
    void RedrawBar() { Redraw(); }

    // The boxes of the last layout.
    const std::vector<PeriodBarItem>& Items() const { return items_; }
    int HoverIndex() const { return hover_; }
    const CPeriodTipDlg* Tip() const { return tip_; }

    // What a click and a double click on box index do (the mouse handlers call them).
    void ClickItem(int index);
    void DoubleClickItem(int index);

protected:
    void OnDraw(IDrawContext& dc) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int UsableWidth() const;
    void Layout();
    void ShowTip(int index);
    void HideTip();

    IPeriodBarHost& host_;
    std::vector<PeriodBarItem> items_;
    int hover_ = -1;
    CPeriodTipDlg* tip_ = nullptr;
};
