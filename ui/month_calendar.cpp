#include "ui/month_calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/periods/school_calendar.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/drawn_view.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"

namespace {
// ＭＳ Ｐゴシック
constexpr char kPopupFace[] = "\x82l\x82r \x82o\x83S\x83V\x83\x62\x83N";
constexpr int kPopupFontHeight = 12;
constexpr int kFrame = 2;
constexpr int kWeekRows = 6;
constexpr int kFirstMonth = 4;
constexpr int kLastMonth = 3;
constexpr int kStandInDay = 18;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreyDay = RGB(225, 225, 225);
constexpr COLORREF kFrameShadow = RGB(128, 128, 128);
constexpr COLORREF kFrameDark = RGB(64, 64, 64);

// Arrows drawn with a month: both, only the previous one, only the next one.
enum ArrowKind : int { ARROWS_BOTH = 0, ARROWS_PREVIOUS = 1, ARROWS_NEXT = 2 };

const std::string& WeekdayName(int weekday) {
    static const std::string names[7] = {Utf8ToSjis("日"), Utf8ToSjis("月"), Utf8ToSjis("火"), Utf8ToSjis("水"),
                                         Utf8ToSjis("木"), Utf8ToSjis("金"), Utf8ToSjis("土")};
    return names[weekday];
}

std::string DayText(int d) {
    char text[8];
    std::snprintf(text, sizeof text, "%2d", d);
    return text;
}

// The width of the widest day text in the font selected.
int WidestDayWidth(IDrawContext& dc) {
    int widest = 0;
    for (int d = 1; d <= 31; ++d) widest = std::max(widest, dc.GetTextExtent(DayText(d)).cx);
    return widest;
}

// Text centred across a cell.
void TextCentred(IDrawContext& dc, const DrawRect& cell, int y, const std::string& text) {
    dc.TextOut(cell.left + (cell.Width() - dc.GetTextExtent(text).cx) / 2, y, text);
}

// A triangle filled and outlined in black, row by row.
void FillTriangle(IDrawContext& dc, const DrawPoint (&p)[3]) {
    const int yMin = std::min({p[0].y, p[1].y, p[2].y});
    const int yMax = std::max({p[0].y, p[1].y, p[2].y});
    for (int y = yMin; y <= yMax; ++y) {
        double xLow = 1e9, xHigh = -1e9;
        for (int e = 0; e < 3; ++e) {
            const DrawPoint a = p[e], b = p[(e + 1) % 3];
            if (y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
            double x;
            if (a.y == b.y) {
                xLow = std::min({xLow, double(a.x), double(b.x)});
                xHigh = std::max({xHigh, double(a.x), double(b.x)});
                continue;
            }
            x = a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y);
            xLow = std::min(xLow, x);
            xHigh = std::max(xHigh, x);
        }
        if (xLow > xHigh) continue;
        const int from = int(std::lround(xLow));
        const int to = int(std::lround(xHigh));
        dc.FillSolidRect({from, y, to + 1, y + 1}, kBlack);
    }
    for (int e = 0; e < 3; ++e) DrawPenLine(dc, kBlack, p[e].x, p[e].y, p[(e + 1) % 3].x, p[(e + 1) % 3].y);
}

// The weekday of the first day of a month of the school year and the month's length.
struct MonthShape {
    int first = 0;
    int days = 0;
    int lastRow() const { return (first + days - 1) / 7; }
};
MonthShape ShapeOf(int month) { return {DayOfWeekInSchoolYear(month, 1), SchoolCalendarMonthDays(month)}; }
}  // namespace

// The popup's picture. Mouse events pass through it to the popup, which holds the capture.
class CCalendarPopupDlg::View : public DrawnView {
public:
    explicit View(CCalendarPopupDlg* popup) : DrawnView(popup), popup_(popup) {
        SetBackground(g_drawing.g_btnFaceColor);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void OnDraw(IDrawContext& dc) override {
        // The raised frame of a popup, then the client area inside it.
        const int w = width(), h = height();
        dc.FillSolidRect({0, 0, w, h}, g_drawing.g_btnFaceColor);
        DrawPenLine(dc, g_drawing.g_btnFaceColor, 0, h - 1, 0, 0);
        DrawPenLine(dc, g_drawing.g_btnFaceColor, 0, 0, w - 1, 0);
        DrawPenLine(dc, kFrameDark, w - 1, 0, w - 1, h - 1);
        DrawPenLine(dc, kFrameDark, 0, h - 1, w, h - 1);
        DrawPenLine(dc, kWhite, 1, h - 2, 1, 1);
        DrawPenLine(dc, kWhite, 1, 1, w - 2, 1);
        DrawPenLine(dc, kFrameShadow, w - 2, 1, w - 2, h - 2);
        DrawPenLine(dc, kFrameShadow, 1, h - 2, w - 1, h - 2);
        dc.SetViewportOrg(kFrame, kFrame);
        dc.IntersectClipRect({0, 0, w - 2 * kFrame, h - 2 * kFrame});
        popup_->Paint(dc);
    }

private:
    CCalendarPopupDlg* popup_;
};

CCalendarPopupDlg::CCalendarPopupDlg(int x, int y, int month_, int day_, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      year(g_settings.g_schoolYear + (month_ < kFirstMonth ? 1 : 0)),
      month(month_),
      day(day_),
      posY(y),
      posX(x),
      openingDay(day_),
      openingMonth(month_) {
    SetDlgCtrlID(this, kDialogId);
    view_ = new View(this);
}

CCalendarPopupDlg::~CCalendarPopupDlg() {
    if (QWidget::mouseGrabber() == this) releaseMouse();
}

int CCalendarPopupDlg::FrameWidth() { return kFrame; }

const QImage& CCalendarPopupDlg::Picture() const { return view_->BackingImage(); }

int CCalendarPopupDlg::DoModal() {
    OnInitDialog();
    return RunModalDialog(*this) == IDOK ? IDOK : IDCANCEL;
}

void CCalendarPopupDlg::OnInitDialog() {
    font = MakeLogFont(kPopupFace, -kPopupFontHeight, FW_NORMAL);
    {
        std::unique_ptr<IDrawContext> dc = view_->BeginDraw();
        const LOGFONTA previous = dc->SelectFont(font);
        const TEXTMETRICA tm = dc->GetTextMetrics();
        const int widestDay = WidestDayWidth(*dc);
        dc->SelectFont(previous);
        // The popup is laid out in units of the average character width, a day's cell three units
        // wide. Where the figures are wide for the font's size (the IPA P Gothic that draws the
        // popup's face), the unit grows, so that every day keeps a character's width of room
        // from the next one.
        charWidth = std::max<int>(tm.tmAveCharWidth, (widestDay + tm.tmAveCharWidth + 2) / 3);
        lineHeight = tm.tmHeight + tm.tmExternalLeading;
    }
    const int c = charWidth;
    const int l = lineHeight;
    const int first = DayOfWeekInSchoolYear(month, 1);
    selectedWeekday = (first + day - 1) % 7;
    selectedWeekRow = (first + day - 1) / 7;

    previousButton.SetRect(2, 2, 2 + 2 * c + c / 2, 2 + l);
    nextButton.SetRect(21 * c, 2, 21 * c + 2 * c + c / 2, 2 + l);
    const int w = 25 * c - c / 2;
    const int h = 10 * l;
    setFixedSize(w, h);
    view_->setGeometry(0, 0, w, h);
    move(posX, posY);
    show();
    view_->Redraw();
    // Clicks outside the popup come to it, so that it can close.
    grabMouse();
}

DrawRect CCalendarPopupDlg::CellRect(int weekRow, int weekday) const {
    const int c = charWidth;
    const int l = lineHeight;
    return {2 * c + 3 * c * weekday, (l + 2) * (weekRow + 2) + 5, 2 * c + 3 * c * (weekday + 1),
            (l + 2) * (weekRow + 3) + 5};
}

bool CCalendarPopupDlg::AtFirstMonth() const { return month == kFirstMonth && year == g_settings.g_schoolYear; }

bool CCalendarPopupDlg::AtLastMonth() const { return month == kLastMonth && year == g_settings.g_schoolYear + 1; }

int CCalendarPopupDlg::HitTest(int x, int y) {
    if (previousButton.HitTest(x, y)) return AtFirstMonth() ? 0 : 1;
    if (nextButton.HitTest(x, y)) return AtLastMonth() ? 0 : 2;
    const MonthShape shape = ShapeOf(month);
    for (int r = 0; r < kWeekRows; ++r) {
        for (int k = 0; k < 7; ++k) {
            const DrawRect cell = CellRect(r, k);
            // Only strictly inside: a point on an edge belongs to no cell.
            if (!(cell.left < x && x < cell.right && cell.top < y && y < cell.bottom)) continue;
            const int index = r * 7 + k - shape.first;
            if (r == 0 && index < 0) return AtFirstMonth() ? 0 : 1;
            if (r == shape.lastRow() && index >= shape.days) return AtLastMonth() ? 0 : 2;
            if (index >= 0 && index < shape.days) {
                selectedWeekRow = r;
                selectedWeekday = k;
                day = index + 1;
                return 3;
            }
            return 0;
        }
    }
    return 0;
}

void CCalendarPopupDlg::Paint(IDrawContext& dc) {
    const LOGFONTA previous = dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    previousButton.Draw(dc);
    nextButton.Draw(dc);
    // An arrow is drawn only where its button leads somewhere.
    const int arrows = AtFirstMonth() ? ARROWS_NEXT : AtLastMonth() ? ARROWS_PREVIOUS : ARROWS_BOTH;
    DrawMonth(dc, arrows);
    dc.SelectFont(previous);
}

void CCalendarPopupDlg::DrawArrows(IDrawContext& dc, int arrows) {
    const int c = charWidth;
    const int l = lineHeight;
    if (arrows != ARROWS_PREVIOUS) {
        const DrawRect b{21 * c, 2, 23 * c + c / 2, l + 2};
        const int w3 = b.Width() / 3, h = b.Height(), h3 = h / 3;
        const DrawPoint p[3] = {
            {b.left + w3, b.top + h3 - 1}, {b.left + w3, b.bottom - h3 - 1}, {b.right - w3, b.top + h / 2 - 1}};
        FillTriangle(dc, p);
    }
    if (arrows != ARROWS_NEXT) {
        const DrawRect b{2, 2, 2 * c + c / 2 + 2, l + 2};
        const int w3 = b.Width() / 3, h = b.Height(), h3 = h / 3;
        const DrawPoint p[3] = {{b.left + w3 - 2, b.top + (h - 1) / 2},
                                {b.right - w3 - 2, b.top + h3 - 1},
                                {b.right - w3 - 2, b.bottom - h3 - 1}};
        FillTriangle(dc, p);
    }
}

void CCalendarPopupDlg::DrawMonth(IDrawContext& dc, int arrows) {
    const int c = charWidth;
    const int l = lineHeight;
    DrawArrows(dc, arrows);

    char yearText[16];
    std::snprintf(yearText, sizeof yearText, "%4d", year);
    dc.SetTextColor(kBlack);
    dc.TextOut(7 * c, 1, std::string(yearText) + Utf8ToSjis("年") + DayText(month) + Utf8ToSjis("月"));

    // Weekday names over the middle of their columns, the days right-aligned with the widest of
    // them in the middle of its cell: columns that line up, apart from each other.
    for (int k = 0; k < 7; ++k) {
        dc.SetTextColor(k == kSunday ? kRed : kBlack);
        TextCentred(dc, CellRect(0, k), l + 4, WeekdayName(k));
    }
    DrawPenLine(dc, kBlack, c, 2 * l + 7, 23 * c, 2 * l + 7);
    DrawPenLine(dc, kWhite, c, 2 * l + 8, 23 * c, 2 * l + 8);

    const int widestDay = WidestDayWidth(dc);
    const auto drawDay = [&](const DrawRect& cell, int d) {
        const std::string text = DayText(d);
        const int right = cell.right - (cell.Width() - widestDay) / 2;
        dc.TextOut(right - dc.GetTextExtent(text).cx, cell.top, text);
    };
    const MonthShape shape = ShapeOf(month);
    const int previousDays = SchoolCalendarMonthDays(month == 1 ? 12 : month - 1);
    dc.SetTextColor(kGreyDay);
    for (int k = 0; k < shape.first; ++k) {
        drawDay(CellRect(0, k), previousDays - shape.first + 1 + k);
    }
    const int lastRow = shape.lastRow();
    for (int k = (shape.first + shape.days - 1) % 7 + 1, next = 1; k < 7; ++k, ++next) {
        drawDay(CellRect(lastRow, k), next);
    }

    const int highlighted = HighlightedDay();
    for (int d = 1; d <= shape.days; ++d) {
        const int position = shape.first + d - 1;
        const DrawRect cell = CellRect(position / 7, position % 7);
        if (d == highlighted) {
            dc.FillSolidRect(cell, kBlack);
            dc.SetTextColor(kWhite);
        } else {
            dc.SetTextColor(position % 7 == kSunday ? kRed : kBlue);
        }
        drawDay(cell, d);
    }
}

int CCalendarPopupDlg::HighlightedDay() const {
    const MonthShape shape = ShapeOf(month);
    const int selectedIndex = selectedWeekRow * 7 + selectedWeekday - shape.first;
    // A month whose grid has no day in the selected cell shows the 18th selected instead.
    return selectedIndex >= 0 && selectedIndex < shape.days ? selectedIndex + 1 : kStandInDay;
}

void CCalendarPopupDlg::CarryOutRequest() {
    if (request == 1 && !AtFirstMonth()) {
        if (--month < 1) {
            month = 12;
            --year;
        }
    } else if (request == 2 && !AtLastMonth()) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    view_->Redraw();
}

bool CCalendarPopupDlg::OutsideWindow(const QMouseEvent* event) const {
    return !frameGeometry().contains(event->globalPosition().toPoint());
}

void CCalendarPopupDlg::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || ended_) return;
    if (OutsideWindow(event)) {
        Dismiss(IDCANCEL);
        return;
    }
    const QPoint p = event->position().toPoint();
    request = HitTest(p.x() - kFrame, p.y() - kFrame);
    if (request == 3) chosen = 1;
    if (request != 0) CarryOutRequest();
}

void CCalendarPopupDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || ended_) return;
    if (OutsideWindow(event)) {
        Dismiss(IDCANCEL);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (HitTest(p.x() - kFrame, p.y() - kFrame) != 3) return;
    picked = 1;
    End(IDOK);
}

void CCalendarPopupDlg::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() != Qt::Key_Escape || ended_) return;
    // Escape takes back whatever the popup showed: the date it opened on, even after a day was clicked.
    picked = 0;
    chosen = 0;
    escaped = 1;
    Dismiss(IDCANCEL);
}

void CCalendarPopupDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || ended_) return;
    if (isActiveWindow()) {
        active_ = true;
    } else if (active_ && isVisible()) {
        Dismiss(IDOK);
    }
}

void CCalendarPopupDlg::reject() {
    if (!ended_) Dismiss(IDCANCEL);
}

void CCalendarPopupDlg::Dismiss(int result) {
    if (!picked && chosen) {
        // The day the user chose and sees highlighted is the popup's answer, also when the click
        // that ends it (on the dialog's 決定, say) lands outside.
        day = HighlightedDay();
        End(IDOK);
        return;
    }
    if (!picked) {
        month = openingMonth;
        day = openingDay;
        // The year goes back with the month, so that the caller never reads a month of another year.
        year = g_settings.g_schoolYear + (month < kFirstMonth ? 1 : 0);
    }
    End(result);
}

void CCalendarPopupDlg::End(int result) {
    ended_ = true;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    done(result);
}
