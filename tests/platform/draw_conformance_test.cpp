// The Qt drawing context against the rules of the core's drawing context: the same drawing goes
// onto the recording context's pixels and onto a QImage through QtDrawContext, and the pixels are
// compared (everything but glyph shapes must match exactly), then checked against the rules.
#include "platform/qt_draw_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPixmap>

#include "data/host/styled_line.h"
#include "platform/drawn_view.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

COLORREF At(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle around the pixels that are not white.
DrawRect InkBox(const QImage& image, const DrawRect& within) {
    DrawRect box{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (At(image, x, y) != kWhite)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box.IsEmpty() ? DrawRect{} : box;
}

struct Surfaces {
    RecordingDrawContext recorded;
    QImage image;
};

// The same drawing on both surfaces.
Surfaces DrawOnBoth(int w, int h, const std::function<void(IDrawContext&)>& draw) {
    Surfaces s{RecordingDrawContext(w, h), WhiteImage(w, h)};
    draw(s.recorded);
    {
        QtDrawContext dc(&s.image);
        draw(dc);
    }
    return s;
}

void ExpectSamePixels(const Surfaces& s) {
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < s.image.height(); ++y)
        for (int x = 0; x < s.image.width(); ++x)
            if (At(s.image, x, y) != s.recorded.Pixel(x, y) && differing++ < 5)
                first << " (" << x << "," << y << ") qt " << std::hex << At(s.image, x, y) << " model "
                      << s.recorded.Pixel(x, y) << std::dec;
    EXPECT_EQ(differing, 0) << "first differences:" << first.str();
}

void Line(IDrawContext& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Lines in every direction and style, frames, rectangles, ellipses, arcs, clipping and a scaled
// mapping with wide pens.
void Scene(IDrawContext& dc) {
    dc.SelectPen({PS_SOLID, 1, kBlack});
    Line(dc, 10, 10, 20, 10);
    Line(dc, 20, 14, 10, 14);
    Line(dc, 24, 5, 24, 25);
    Line(dc, 28, 25, 28, 5);
    Line(dc, 32, 5, 52, 15);
    Line(dc, 52, 25, 32, 18);
    Line(dc, 56, 5, 60, 25);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectPen({PS_DOT, 1, kBlue});
    Line(dc, 5, 30, 60, 30);
    Line(dc, 64, 5, 64, 60);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kRed);
    Line(dc, 5, 33, 60, 33);
    dc.SelectPen({PS_DASH, 1, kBlack});
    Line(dc, 5, 36, 60, 40);
    dc.SelectPen({PS_SOLID, 1, kGrey});
    dc.FillSolidRect({70, 5, 90, 20}, kBlue);
    dc.FrameRectangle({70, 25, 90, 40});
    dc.SelectBrush({BS_SOLID, kRed});
    dc.Rectangle({95, 5, 115, 20});
    dc.SelectPen({PS_NULL, 1, 0});
    dc.Rectangle({95, 25, 115, 40});
    dc.SelectPen({PS_SOLID, 1, kBlack});
    dc.SelectBrush(GetStockBrush(WHITE_BRUSH));
    dc.Ellipse({120, 5, 132, 17});
    dc.SelectBrush(GetStockBrush(BLACK_BRUSH));
    dc.Ellipse({122, 7, 128, 13});
    dc.SelectPen({PS_SOLID, 1, kGrey});
    dc.Arc({120, 20, 132, 32}, {120, 32}, {132, 20});
    dc.Arc({140, 5, 170, 25}, {170, 5}, {140, 25});

    dc.IntersectClipRect({10, 45, 40, 60});
    dc.FillSolidRect({0, 40, 50, 70}, kBlue);
    dc.SelectPen({PS_SOLID, 1, kRed});
    Line(dc, 0, 50, 60, 50);
    dc.SelectClipRgn(nullptr);

    // Three device pixels a unit: a one-unit pen is three pixels wide, a zero-width pen one.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(3, 3);
    dc.SetViewportOrg(0, 75);
    dc.SelectPen({PS_SOLID, 1, kBlack});
    Line(dc, 2, 2, 30, 2);
    Line(dc, 2, 5, 2, 20);
    Line(dc, 6, 6, 20, 15);
    dc.SelectPen({PS_SOLID, 0, kRed});
    Line(dc, 2, 8, 30, 8);
    dc.SelectPen({PS_DOT, 1, kBlue});
    Line(dc, 35, 2, 55, 2);
    dc.FillSolidRect({35, 6, 45, 10}, kGrey);
}

TEST(QtDrawConformance, ShapesPutDownTheSamePixelsAsTheModel) {
    ExpectSamePixels(DrawOnBoth(180, 160, Scene));
}

TEST(QtDrawConformance, LinesStopOneShortFillsExcludeRightAndBottomDotsAlternate) {
    QImage image = WhiteImage(60, 40);
    {
        QtDrawContext dc(&image);
        dc.SelectPen({PS_SOLID, 1, kBlack});
        Line(dc, 10, 10, 20, 10);
        Line(dc, 5, 30, 5, 20);
        dc.FillSolidRect({30, 5, 40, 15}, kBlue);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectPen({PS_DOT, 1, kRed});
        Line(dc, 10, 35, 25, 35);
    }
    EXPECT_EQ(At(image, 9, 10), kWhite);
    EXPECT_EQ(At(image, 10, 10), kBlack);
    EXPECT_EQ(At(image, 19, 10), kBlack);
    EXPECT_EQ(At(image, 20, 10), kWhite) << "the end point is not drawn";
    EXPECT_EQ(At(image, 5, 30), kBlack);
    EXPECT_EQ(At(image, 5, 21), kBlack);
    EXPECT_EQ(At(image, 5, 20), kWhite);
    EXPECT_EQ(InkBox(image, {28, 0, 45, 20}), (DrawRect{30, 5, 40, 15}));
    std::string dots;
    for (int x = 10; x <= 25; ++x) dots += At(image, x, 35) == kRed ? '#' : At(image, x, 35) == kWhite ? '.' : '?';
    EXPECT_EQ(dots, "###...###...###.");
}

TEST(QtDrawConformance, AnisotropicAndIsotropicMappingScaleALogicalSquare) {
    const struct {
        int mode;
        DrawRect filled;
    } cases[] = {{MM_ANISOTROPIC, {0, 0, 200, 50}}, {MM_ISOTROPIC, {0, 0, 50, 50}}};
    for (const auto& c : cases) {
        QImage image = WhiteImage(250, 120);
        {
            QtDrawContext dc(&image);
            dc.SetMapMode(c.mode);
            dc.SetWindowExt(100, 100);
            dc.SetViewportExt(200, 50);
            dc.FillSolidRect({0, 0, 100, 100}, kBlue);
        }
        EXPECT_EQ(InkBox(image, {0, 0, 250, 120}), c.filled) << c.mode;
    }

    // Screen units on a printer of 600 dots an inch: 96 units are 600 pixels.
    QImage page = WhiteImage(700, 40);
    page.setDotsPerMeterX(23622);
    page.setDotsPerMeterY(23622);
    QtDrawContext dc(&page);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    EXPECT_EQ(dc.LPtoDP({96, 4}), (DrawPoint{600, 25}));
}

TEST(QtDrawConformance, ClippingHoldsForFillsLinesAndText) {
    QImage image = WhiteImage(100, 60);
    {
        QtDrawContext dc(&image);
        dc.IntersectClipRect({20, 10, 50, 40});
        dc.FillSolidRect({0, 0, 30, 30}, kBlue);
        Line(dc, 0, 35, 100, 35);
        dc.SelectFont(MakeLogFont(Sjis("ＭＳ ゴシック"), -16));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(40, 20, Sjis("時間割時間割"));
        const DrawRect cell{0, 45, 30, 60};
        dc.SelectClipRgn(nullptr);
        dc.ExtTextOut(5, 45, ETO_CLIPPED, &cell, Sjis("時間割時間割"));
    }
    EXPECT_EQ(InkBox(image, {0, 0, 100, 42}).left, 20);
    EXPECT_EQ(InkBox(image, {0, 0, 100, 42}).top, 10);
    EXPECT_LE(InkBox(image, {0, 0, 100, 42}).right, 50);
    EXPECT_LE(InkBox(image, {0, 0, 100, 42}).bottom, 40);
    EXPECT_FALSE(InkBox(image, {40, 15, 50, 34}).IsEmpty()) << "text inside the clip is drawn";
    const DrawRect cut = InkBox(image, {0, 42, 100, 60});
    EXPECT_FALSE(cut.IsEmpty());
    EXPECT_LE(cut.right, 30);
}

class QtText : public ::testing::Test {
protected:
    QImage image = WhiteImage(200, 60);
};

TEST_F(QtText, JapaneseIsDrawnWithIpaGothicFromItsTopLeftCorner) {
    DrawRect cellBox;
    QString family;
    TEXTMETRICA tm;
    {
        QtDrawContext dc(&image);
        dc.SelectFont(MakeLogFont(Sjis("ＭＳ ゴシック"), -16));
        dc.SetBkMode(TRANSPARENT);
        tm = dc.GetTextMetrics();
        const DrawSize extent = dc.GetTextExtent(Sjis("時間割"));
        EXPECT_EQ(extent.cx, 48) << "a double-byte character is a character height wide";
        EXPECT_EQ(extent.cy, tm.tmHeight);
        EXPECT_EQ(tm.tmAveCharWidth, 8) << "a half-width character is half of it";
        EXPECT_EQ(dc.GetTextExtent("ABC").cx, 24);
        dc.TextOut(20, 10, Sjis("時間割"));
        cellBox = {20, 10, 20 + extent.cx, 10 + tm.tmHeight};
        family = QFontInfo(dc.RealizedQFont()).family();
    }
    EXPECT_TRUE(family == u"IPAGothic" || family == u"IPAゴシック") << family.toStdString();
    const DrawRect ink = InkBox(image, {0, 0, 200, 60});
    ASSERT_FALSE(ink.IsEmpty()) << "the glyphs left ink";
    EXPECT_GE(ink.left, cellBox.left);
    EXPECT_GE(ink.top, cellBox.top);
    EXPECT_LE(ink.right, cellBox.right);
    EXPECT_LE(ink.bottom, cellBox.bottom);
    EXPECT_LE(ink.left, cellBox.left + 3) << "the first glyph starts at the left of its cell";
    EXPECT_LE(ink.top, cellBox.top + tm.tmInternalLeading + 3) << "and near the top of the cell";
    // Three real glyphs, not three missing-glyph boxes: each cell holds ink of its own shape.
    QImage first = image.copy(20, 10, 16, tm.tmHeight), second = image.copy(36, 10, 16, tm.tmHeight);
    EXPECT_NE(first, second);
}

TEST_F(QtText, NegativeHeightIsTheCharacterPositiveTheCell) {
    QtDrawContext dc(&image);
    dc.SelectFont(MakeLogFont(Sjis("ＭＳ ゴシック"), -16));
    const TEXTMETRICA character = dc.GetTextMetrics();
    EXPECT_EQ(character.tmHeight - character.tmInternalLeading, 16);
    EXPECT_EQ(character.tmAscent + character.tmDescent, character.tmHeight);
    dc.SelectFont(MakeLogFont(Sjis("ＭＳ ゴシック"), 16));
    const TEXTMETRICA cell = dc.GetTextMetrics();
    EXPECT_NEAR(cell.tmHeight, 16, 1);
    EXPECT_LT(cell.tmHeight, character.tmHeight);
}

TEST_F(QtText, OpaqueTextFillsItsCellsWithTheBackground) {
    DrawSize extent;
    {
        QtDrawContext dc(&image);
        dc.SelectFont(MakeLogFont(Sjis("ＭＳ ゴシック"), -12));
        dc.SetBkColor(kRed);
        dc.SetTextColor(kBlue);
        extent = dc.GetTextExtent(Sjis("ｸﾗｽ 1"));
        dc.TextOut(10, 20, Sjis("ｸﾗｽ 1"));
    }
    EXPECT_EQ(extent.cx, 5 * 6);
    EXPECT_EQ(InkBox(image, {0, 0, 200, 60}), (DrawRect{10, 20, 10 + extent.cx, 20 + extent.cy}));
    EXPECT_EQ(At(image, 10 + 3 * 6 + 3, 20 + 2), kRed) << "the blank shows the background";
}

TEST(QtStyledLine, RedrawnRuledLinesMatchTheModel) {
    g_drawing.g_btnFaceColor = RGB(212, 208, 200);
    const Surfaces s = DrawOnBoth(60, 50, [](IDrawContext& dc) {
        dc.SetBkMode(TRANSPARENT);
        dc.FillSolidRect({0, 0, 60, 50}, kBlue);
        for (int style = 0; style <= 5; ++style) RedrawRuledLine(dc, nullptr, 5 + 8 * style, 2, 5 + 8 * style, 50, style);
        DrawStyledLine(dc, 55, 2, 55, 45, kBlack, 4);
    });
    ExpectSamePixels(s);
    EXPECT_EQ(At(s.image, 2, 5), kBlack) << "style 0: a dot at the start";
    EXPECT_EQ(At(s.image, 5, 5), RGB(212, 208, 200)) << "style 0: then a gap";
    EXPECT_EQ(At(s.image, 20, 12), RGB(212, 208, 200)) << "style 1: erased";
    EXPECT_EQ(At(s.image, 55, 20), kBlue) << "style 4: not on the line itself";
    EXPECT_EQ(At(s.image, 54, 20), kBlack);
    EXPECT_EQ(At(s.image, 56, 20), kBlack);
}

TEST(QtDrawContextDevices, PrinterSheetAndPrintableArea) {
    TempDir dir;
    QPdfWriter pdf(QString::fromStdString((dir / "page.pdf").string()));
    pdf.setResolution(600);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QtDrawContext dc(&pdf);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    EXPECT_NEAR(dc.GetDeviceCaps(PHYSICALOFFSETX), 236, 4);  // 10 mm, which Qt keeps in whole points
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), pdf.width());
    EXPECT_GT(dc.GetDeviceCaps(PHYSICALWIDTH), dc.GetDeviceCaps(HORZRES));
    dc.SelectFont(MakeLogFont(Sjis("ＭＳ ゴシック"), -100));
    EXPECT_EQ(dc.GetTextExtent(Sjis("時")).cx, 100);
}

// ---- The drawn view ----------------------------------------------------------------------------

class RedView : public DrawnView {
public:
    int draws = 0;

protected:
    void OnDraw(IDrawContext& dc) override {
        ++draws;
        DrawRect all;
        dc.GetClipBox(all);
        dc.FillSolidRect(all, kRed);
    }
};

TEST(DrawnView, DrawingOutsidePaintGoesToTheImageAndTheScreen) {
    RedView view;
    view.resize(120, 80);
    view.show();
    EXPECT_EQ(view.BackingImage().size(), QSize(120, 80));
    EXPECT_GE(view.draws, 1);
    {
        auto dc = view.BeginDraw();
        dc->FillSolidRect({10, 10, 20, 20}, kBlue);
    }
    EXPECT_EQ(At(view.BackingImage(), 10, 10), kBlue);
    EXPECT_EQ(At(view.BackingImage(), 20, 20), kRed);
    const QImage shown = view.grab().toImage();
    EXPECT_EQ(At(shown, 15, 15), kBlue);
    EXPECT_EQ(At(shown, 50, 50), kRed);
}

TEST(DrawnView, FollowsTheWidgetsSizeOnceTheOpenContextIsDone) {
    RedView view;
    view.resize(50, 40);
    view.show();
    const int before = view.draws;
    {
        auto dc = view.BeginDraw();
        view.resize(90, 70);
        EXPECT_EQ(view.BackingImage().size(), QSize(50, 40)) << "not while a context draws on it";
        dc->FillSolidRect({0, 0, 5, 5}, kBlue);
    }
    EXPECT_EQ(view.BackingImage().size(), QSize(90, 70));
    EXPECT_EQ(view.draws, before + 1);
    EXPECT_EQ(At(view.BackingImage(), 89, 69), kRed);
}

TEST(DrawnView, ARedrawAskedWhileAContextIsOpenDrawsOnceItIsDone) {
    RedView view;
    view.resize(50, 40);
    view.show();
    const int before = view.draws;
    {
        auto dc = view.BeginDraw();
        dc->FillSolidRect({0, 0, 50, 40}, kBlue);
        view.Redraw();
        EXPECT_EQ(view.draws, before) << "not while a context draws on the image";
    }
    EXPECT_EQ(view.draws, before + 1);
    EXPECT_EQ(At(view.BackingImage(), 25, 20), kRed);
}
}  // namespace
