// Layout and font functions: the bottom row of buttons, the high centre of a dialog, fonts from a
// face and a size on the IPA fonts, the standard fonts on dialog items and drawing contexts.
#include "ui/layout.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "data/host/draw_context.h"
#include "platform/dialog_items.h"
#include "platform/drawn_view.h"
#include "platform/qt_draw_context.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"
#include "ui/frame_fonts.h"

namespace {
struct BottomCase {
    int width, height, charWidth, slot, count, stretch;
    DrawRect expected;
};

TEST(BottomButtonRect, SlotsRunLeftwardsAndTheLastMayStretch) {
    const BottomCase cases[] = {
        // Slots of 10 characters + 6: 86 pixels with 8-pixel characters, slot 0 rightmost.
        {400, 300, 8, 0, 2, 0, {306, 267, 392, 289}},
        {400, 300, 8, 1, 2, 0, {220, 267, 306, 289}},
        // Stretched last slot of three: from the left margin to the second button.
        {400, 300, 8, 2, 3, 1, {8, 267, 220, 289}},
        // Stretch asked for a slot that is not the last: an ordinary slot.
        {400, 300, 8, 1, 3, 1, {220, 267, 306, 289}},
    };
    for (const BottomCase& c : cases) {
        EXPECT_EQ(BottomButtonRect(c.width, c.height, c.charWidth, c.slot, c.count, c.stretch), c.expected)
            << "slot " << c.slot << " of " << c.count << " stretch " << c.stretch;
    }
}

TEST(BottomButtonRect, FixedSlotsAre66PixelsWide) {
    EXPECT_EQ(BottomButtonRectFixed(300, 200, 0, 2, 0), (DrawRect{228, 167, 294, 189}));
    EXPECT_EQ(BottomButtonRectFixed(300, 200, 1, 2, 0), (DrawRect{162, 167, 228, 189}));
    EXPECT_EQ(BottomButtonRectFixed(300, 200, 1, 2, 1), (DrawRect{6, 167, 228, 189}));
}

TEST(PlaceBottomButton, MovesTheButtonIntoItsSlotWithTheBottomRowFont) {
    g_frameFonts.g_charWidth = 8;
    QWidget host;
    host.resize(400, 300);
    auto* ok = new QPushButton(QStringLiteral("OK"), &host);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), &host);
    PlaceBottomButton(&host, ok, 0, 2, 0);
    PlaceBottomButton(&host, cancel, 1, 2, 0);
    EXPECT_EQ(ok->geometry(), QRect(306, 267, 86, 22));
    EXPECT_EQ(cancel->geometry(), QRect(220, 267, 86, 22));
    // ＭＳ Ｐゴシック is drawn with IPA P Gothic, 9 points high.
    EXPECT_TRUE(QFontInfo(ok->font()).family().contains(QStringLiteral("PGothic")) ||
                QFontInfo(ok->font()).family().contains(QStringLiteral("Pゴシック")))
        << QFontInfo(ok->font()).family().toStdString();
}

TEST(PlaceBottomButton, StretchMinusOneChangesOnlyTheFont) {
    QWidget host;
    host.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("閉じる"), &host);
    button->setGeometry(5, 6, 70, 30);
    const QFont before = button->font();
    PlaceBottomButton(&host, button, 0, 1, -1);
    EXPECT_EQ(button->geometry(), QRect(5, 6, 70, 30));
    EXPECT_NE(button->font(), before);
    PlaceBottomButtonFixed(&host, button, 0, 1, -1);
    EXPECT_EQ(button->geometry(), QRect(5, 6, 70, 30));
}

TEST(CenterWindowHigh, CentresAcrossWithTheTopAtOneThirdOfTheFreeHeight) {
    EXPECT_EQ(CenterHighPosition({1024, 768}, {300, 200}), (DrawPoint{362, 189}));
    // A window larger than the screen goes above and left of it, as the divisions say.
    EXPECT_EQ(CenterHighPosition({800, 600}, {900, 700}), (DrawPoint{-50, -33}));

    QWidget window;
    window.resize(300, 200);
    CenterWindowHigh(&window);
    const QRect screen = window.screen()->geometry();
    const QSize size = window.frameGeometry().size();
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(screen.x() + (screen.width() - size.width()) / 2, screen.y() + (screen.height() - size.height()) / 3));
    EXPECT_EQ(window.size(), QSize(300, 200));
}

TEST(CreatePointFont, FillsTheLogicalFontAsACellHeightOfTheResolution) {
    const LOGFONTA font = PointLogFont(Sjis("ＭＳ ゴシック"), 9, 96);
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, 0);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH);
    EXPECT_EQ(font.lfQuality, 0);
    EXPECT_EQ(FaceName(font), Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(PointLogFont(Sjis("ＭＳ ゴシック"), 12, 120).lfHeight, 20);

    QWidget window;
    LOGFONTA filled;
    const std::optional<QFont> qfont = CreatePointFont(&window, &filled, Sjis("ＭＳ 明朝"), 9);
    ASSERT_TRUE(qfont.has_value());
    EXPECT_EQ(filled.lfHeight, 9 * window.logicalDpiY() / 72);
    EXPECT_TRUE(QFontInfo(*qfont).family().contains(QStringLiteral("Mincho")) ||
                QFontInfo(*qfont).family().contains(QStringLiteral("明朝")))
        << QFontInfo(*qfont).family().toStdString();

    const std::optional<QFont> pixel = CreatePixelFont(&window, &filled, Sjis("ＭＳ ゴシック"), 20);
    ASSERT_TRUE(pixel.has_value());
    EXPECT_EQ(filled.lfHeight, 20);
}

TEST(CreatePointFont, CutsALongFaceNameOnACharacterBoundary) {
    // 30 ASCII bytes then a kanji: the kanji does not fit into the 31 bytes of the face.
    const std::string face = std::string(30, 'A') + Sjis("明");
    const LOGFONTA font = PointLogFont(face, 9, 96);
    EXPECT_EQ(FaceName(font), std::string(30, 'A'));
}

TEST(SetDisplayFont, GivesTheStandardFontsToDialogItemsById) {
    QWidget dialog;
    auto* label = new QLabel(QStringLiteral("期間"), &dialog);
    SetDlgCtrlID(label, 109);
    auto* small = new QLabel(QStringLiteral("時数"), &dialog);
    SetDlgCtrlID(small, 1005);
    g_frameFonts.g_displayFont = PixelLogFont(Sjis("ＭＳ ゴシック"), 24);
    g_frameFonts.g_smallFont = PixelLogFont(Sjis("ＭＳ 明朝"), 12);

    EXPECT_EQ(SetDisplayFont(&dialog, 109), 1);
    EXPECT_EQ(SetSmallFont(&dialog, 1005), 1);
    EXPECT_EQ(SetDisplayFont(&dialog, 4711), 0);
    // A 24-pixel cell height is drawn larger than a 12-pixel one, in the faces asked for.
    EXPECT_GT(QFontInfo(label->font()).pixelSize(), QFontInfo(small->font()).pixelSize());
    EXPECT_TRUE(QFontInfo(label->font()).family().contains(QStringLiteral("Gothic")) ||
                QFontInfo(label->font()).family().contains(QStringLiteral("ゴシック")));
    EXPECT_TRUE(QFontInfo(small->font()).family().contains(QStringLiteral("Mincho")) ||
                QFontInfo(small->font()).family().contains(QStringLiteral("明朝")));
}

TEST(GetDisplayDC, SelectsTheStandardFontWithATransparentBackground) {
    g_frameFonts.g_displayFont = PixelLogFont(Sjis("ＭＳ ゴシック"), 16);
    g_frameFonts.g_smallFont = PixelLogFont(Sjis("ＭＳ ゴシック"), 12);
    DrawnView view;
    view.resize(40, 40);
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(view);
        EXPECT_EQ(dc->SelectFont(LOGFONTA{}), g_frameFonts.g_displayFont);
        EXPECT_EQ(dc->SetBkMode(OPAQUE), TRANSPARENT);
    }
    {
        std::unique_ptr<IDrawContext> dc = GetSmallFontDC(view);
        EXPECT_EQ(dc->SelectFont(LOGFONTA{}), g_frameFonts.g_smallFont);
        EXPECT_EQ(dc->SetBkMode(OPAQUE), TRANSPARENT);
    }
}

TEST(MeasureDisplayFont, TakesTheLayoutUnitFromTheDisplayFont) {
    // IPA Gothic at a 16-pixel cell: half-width characters half as wide as the cell is high.
    g_frameFonts.g_displayFont = PixelLogFont(Sjis("ＭＳ ゴシック"), 16);
    QImage image(4, 4, QImage::Format_RGB32);
    QtDrawContext dc(&image);
    const LOGFONTA before = dc.SelectFont(PixelLogFont("Other", 30));
    MeasureDisplayFont(dc);
    const TEXTMETRICA expected = [&] {
        dc.SelectFont(g_frameFonts.g_displayFont);
        const TEXTMETRICA tm = dc.GetTextMetrics();
        dc.SelectFont(PixelLogFont("Other", 30));
        return tm;
    }();
    EXPECT_EQ(g_frameFonts.g_charWidth, expected.tmAveCharWidth);
    EXPECT_EQ(g_frameFonts.g_lineHeight, expected.tmHeight + expected.tmExternalLeading);
    EXPECT_FLOAT_EQ(g_frameFonts.g_charWidthF, float(expected.tmAveCharWidth));
    EXPECT_EQ(g_frameFonts.g_charWidth, 8);
    EXPECT_EQ(g_frameFonts.g_lineHeight, 16);
    EXPECT_EQ(g_frameFonts.g_rowHeight, 18);
    // The font selected before is selected again.
    EXPECT_EQ(FaceName(dc.SelectFont(before)), "Other");
}
}  // namespace
