// The link label (colours, underline, background, clicks that open its text, the cursor) and the
// path label (its text format from the style, the path shortened in the middle).
#include "ui/link_labels.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>

#include "data/host/styled_line.h"
#include "platform/sjis_codec.h"
#include "tests/support/draw_test_support.h"
#include "tests/support/test_support.h"

namespace {
// The same colour appears as qRgb(212, 208, 200) where Qt images are read. A COLORREF holds red in
// its low byte and a QRgb holds blue there, so this constant can be compared with dc.Pixel but not
// with QImage::pixel.
constexpr COLORREF kFace = RGB(212, 208, 200);

// Masks off the alpha byte on both sides, because qRgb sets it to 255. Only exact matches count,
// so blended edge pixels of smoothed text are left out and the tests ask for a minimum number.
int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

class LinkLabelsTest : public ::testing::Test {
protected:
    // Runs before the test body builds its label, so a new label finds the face colour already in
    // g_drawing.
    void SetUp() override {
        g_drawing.g_btnFaceColor = kFace;
        SetShellOpener([this](const QString& text) {
            opened.push_back(text);
            return true;
        });
    }
    // The opener captures the fixture, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { SetShellOpener({}); }

    // Sends a press without a release, so a label must act on the press to pass. sendEvent
    // delivers at once and straight to the target, without looking for the widget under the point.
    void Click(QWidget& target, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF at(2, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, target.mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(&target, &press);
    }

    std::vector<QString> opened;
};

TEST_F(LinkLabelsTest, LinkStartsInTheWindowTextColourOnTheButtonFace) {
    QWidget host;
    // Declared after its parent, the label is destroyed first and detaches itself. In the other
    // order the host would delete an object on the stack.
    CLinkStatic link(QStringLiteral("https://example.jp/"), &host);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(link.TextColor(), RGB(windowText.red(), windowText.green(), windowText.blue()));
    EXPECT_EQ(link.BackgroundColor(), kFace);
    EXPECT_EQ(link.Notify(), 1);
    EXPECT_EQ(link.Underline(), 0);
    EXPECT_FALSE(link.LinkCursor().has_value());
}

TEST_F(LinkLabelsTest, ChainedSettersShowInThePicture) {
    QWidget host;
    host.resize(300, 60);
    CLinkStatic link(QStringLiteral("https://example.jp/kelmor"), &host);
    link.setGeometry(0, 0, 260, 30);
    CLinkStatic& same = link.SetTextColor(RGB(0, 0, 255)).SetUnderline(1).SetBackground(RGB(255, 255, 255));
    // Comparing addresses shows that the chain returns the label itself and not a copy.
    EXPECT_EQ(&same, &link);
    EXPECT_EQ(link.Underline(), 1);
    EXPECT_TRUE(link.font().underline());
    host.show();
    QApplication::processEvents();
    const QImage picture = link.grab().toImage();
    // A white background with blue text on it; nothing of the button face is left.
    EXPECT_GT(CountColour(picture, qRgb(0, 0, 255)), 20);
    EXPECT_GT(CountColour(picture, qRgb(255, 255, 255)), picture.width() * picture.height() / 2);
    EXPECT_EQ(CountColour(picture, qRgb(212, 208, 200)), 0);
    link.SetUnderline(0);
    EXPECT_FALSE(link.font().underline());
}

TEST_F(LinkLabelsTest, ClickOpensTheLabelText) {
    QWidget host;
    CLinkStatic link(QStringLiteral("https://example.jp/"), &host);
    Click(link);
    // Stops the test here if nothing was opened, before opened[0] is read.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QStringLiteral("https://example.jp/"));
    Click(link, Qt::RightButton);
    EXPECT_EQ(opened.size(), 1u) << "only the left button opens";
}

TEST_F(LinkLabelsTest, WithoutNotifyClicksGoToWhatLiesBeneath) {
    QWidget host;
    host.resize(200, 50);
    CLinkStatic link(QStringLiteral("Version 8.0"), &host);
    link.setGeometry(10, 10, 100, 20);
    // The point is in host coordinates and falls inside the label, which covers x 10 to 109 and y
    // 10 to 29. childAt passes over widgets that are transparent to the mouse, hence the null
    // result below.
    EXPECT_EQ(host.childAt(20, 15), &link);
    link.SetNotify(0);
    EXPECT_EQ(link.Notify(), 0);
    EXPECT_EQ(host.childAt(20, 15), nullptr);
    link.SetNotify(1);
    EXPECT_EQ(host.childAt(20, 15), &link);
}

TEST_F(LinkLabelsTest, CursorOverTheWholeLabelOnlyWhenOneIsSet) {
    QWidget host;
    CLinkStatic link(QStringLiteral("x"), &host);
    // Checks the attribute because cursor() also returns a shape when none is set, taken from the
    // parent or the default.
    EXPECT_FALSE(link.testAttribute(Qt::WA_SetCursor));
    link.SetLinkCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_TRUE(link.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    link.SetLinkCursor(std::nullopt);
    EXPECT_FALSE(link.testAttribute(Qt::WA_SetCursor));
}

TEST(PathLabelFormat, FlagsFromTheStyle) {
    struct Case {
        unsigned style, format;
    };
    // The alignment is a value in the low bits of the style, not a set of flags: SS_LEFT is 0, and
    // SS_SIMPLE shares bits with SS_CENTER and SS_RIGHT. SS_CENTERIMAGE is a separate bit that
    // adds DT_VCENTER alone, so the left style stays without DT_SINGLELINE.
    const Case cases[] = {
        {SS_LEFT, DT_PATH_ELLIPSIS},
        {SS_CENTER, DT_PATH_ELLIPSIS | DT_CENTER | DT_SINGLELINE},
        {SS_RIGHT, DT_PATH_ELLIPSIS | DT_RIGHT | DT_SINGLELINE},
        {SS_SIMPLE, DT_PATH_ELLIPSIS | DT_SINGLELINE},
        {SS_CENTER | SS_CENTERIMAGE, DT_PATH_ELLIPSIS | DT_CENTER | DT_SINGLELINE | DT_VCENTER},
        {SS_LEFT | SS_CENTERIMAGE, DT_PATH_ELLIPSIS | DT_VCENTER},
    };
    for (const Case& c : cases) EXPECT_EQ(PathLabelFormat(c.style), c.format) << c.style;
}

TEST_F(LinkLabelsTest, LongPathKeepsItsBeginningAndEnd) {
    CPathLabel label(nullptr, SS_CENTER | SS_CENTERIMAGE);
    label.resize(120, 20);
    const std::string path = "C:\\Kelmor\\" + Sjis("データ") + "\\2024\\" + Sjis("前期時間割");
    label.SetLabelText(path);
    EXPECT_EQ(label.LabelText(), path);
    RecordingDrawContext dc(120, 20);
    label.Paint(dc);
    std::vector<RecordingDrawContext::Call> drawn;
    // Two calls are expected in this order: the request with its format and the whole label
    // rectangle, then the text as shortened.
    for (const auto& call : dc.calls)
        if (call.op == "drawtext" || call.op == "text") drawn.push_back(call);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].options, DT_PATH_ELLIPSIS | DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(drawn[0].rect, (DrawRect{0, 0, 120, 20}));
    const std::string shown = drawn[1].text;
    EXPECT_NE(shown, path);
    // rfind from position 0 can match only at the start, so this is a test of the prefix.
    EXPECT_EQ(shown.rfind("C:", 0), 0u) << Utf8(shown);
    EXPECT_NE(shown.find("..."), std::string::npos) << Utf8(shown);
    // The five characters take ten bytes in Shift JIS, so the last ten bytes are compared. The
    // shown text must be at least that long for the subtraction to hold.
    EXPECT_EQ(shown.substr(shown.size() - Sjis("前期時間割").size()), Sjis("前期時間割")) << Utf8(shown);
    // The button face under the text.
    EXPECT_EQ(dc.calls.front().op, "fill");
    EXPECT_EQ(dc.Pixel(0, 0), kFace);
}

TEST_F(LinkLabelsTest, PathLabelShowsAtOnceOnTheScreen) {
    CPathLabel label;
    label.resize(300, 20);
    label.show();
    QApplication::processEvents();
    // Set after the label is on screen, with no events processed before the picture is read, so
    // the setter itself has to redraw.
    label.SetLabelPath(std::filesystem::path(u8"/home/学校/データ"));
    EXPECT_EQ(label.LabelText(), Sjis("/home/学校/データ"));
    const QImage& picture = label.BackingImage();
    EXPECT_EQ(picture.pixel(299, 19) & 0xFFFFFF, qRgb(212, 208, 200) & 0xFFFFFF);
    EXPECT_GT(CountColour(picture, qRgb(0, 0, 0)), 10) << "the text is drawn";
}
}  // namespace
