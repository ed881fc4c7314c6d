/*
 * Checks which fonts the program draws Japanese with: the application font that the setup
 * installs, and the installed families that Windows face names are mapped to. Both parts end in
 * the same drawing check, which lays out a sample text and inspects the glyphs really chosen,
 * since a font object can carry a family name that is not the one used. The tests need the IPA
 * fonts installed. Those that change the application font do so through a fixture that puts it
 * back.
 */
#include "platform/application_font.h"

#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace {
// Mixes kanji, a full-width space, full-width and half-width katakana, a circled digit and a
// variant kanji, so that a font covering only the common characters fails.
const QString kJapanese = QStringLiteral("時間割作成　クラス名ｸﾗﾌﾞ①髙");

// Every character of text is drawn with a glyph of the font's own family: none is left out and
// none comes from a fallback family (which may have Chinese shapes).
void ExpectDrawsAll(const QFont& font, const QString& text) {
    const std::string family = font.family().toStdString();
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
    EXPECT_EQ(raw.familyName(), font.family());
    // Walks code points and not UTF-16 units, so a character stored as a surrogate pair would be
    // tested once and whole.
    for (char32_t c : text.toUcs4())
        EXPECT_TRUE(raw.supportsCharacter(c)) << family << " U+" << std::hex << unsigned(c);
    // Glyph runs can be read only after a line has been laid out between beginLayout and
    // endLayout.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        EXPECT_EQ(run.rawFont().familyName(), font.family());
        for (quint32 glyph : run.glyphIndexes()) EXPECT_NE(glyph, 0u) << family;  // 0: the missing glyph
        glyphs += run.glyphIndexes().size();
    }
    // One glyph is expected for each code point; a smaller total means that a character was
    // dropped without even a missing glyph in its place.
    EXPECT_EQ(glyphs, text.toUcs4().size()) << family;
}

// The application font is shared by the whole process, so it is saved before and restored after
// each test, also when an assertion ends the test early.
class ApplicationFont : public ::testing::Test {
protected:
    void SetUp() override { saved_ = QApplication::font(); }
    void TearDown() override { QApplication::setFont(saved_); }
    QFont saved_;
};

TEST_F(ApplicationFont, IsIpaGothicAndDrawsJapanese) {
    // Starts from another family, so the result below can come only from the setup call.
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
    SetupApplicationFont(*qApp);
    const QFont font = QApplication::font();
    const QString family = JapaneseUiFamily();
    ASSERT_FALSE(family.isEmpty()) << "no Japanese font installed";
    // The same family may be listed under its English or its Japanese name, so either is accepted.
    EXPECT_TRUE(family == u"IPAGothic" || family == u"IPAゴシック") << family.toStdString();
    EXPECT_EQ(font.family(), family);
    EXPECT_EQ(QFontInfo(font).family(), family);  // the family really used for drawing
    ExpectDrawsAll(font, kJapanese);
}

TEST_F(ApplicationFont, KeepsTheSizeOfTheFont) {
    QFont before(QStringLiteral("DejaVu Sans"), 11);
    QApplication::setFont(before);
    SetupApplicationFont(*qApp);
    EXPECT_EQ(QApplication::font().pointSize(), 11);
}

TEST(MapFontFace, WindowsFacesBecomeInstalledIpaFamilies) {
    const struct {
        const char16_t* face;
        const char16_t* english;
        const char16_t* japanese;
        bool fixedPitch;
    } cases[] = {
        {u"ＭＳ ゴシック", u"IPAGothic", u"IPAゴシック", true},
        {u"ＭＳ Ｐゴシック", u"IPAPGothic", u"IPA Pゴシック", false},
        {u"ＭＳ 明朝", u"IPAMincho", u"IPA明朝", true},
        {u"ＭＳ Ｐ明朝", u"IPAPMincho", u"IPA P明朝", false},
        {u"FixedSys", u"IPAGothic", u"IPAゴシック", true},
        // Spellings met in layouts and settings written by hand.
        {u"MS P明朝", u"IPAPMincho", u"IPA P明朝", false},
        {u"ＭＳゴシック", u"IPAGothic", u"IPAゴシック", true},
        {u"MS Gothic", u"IPAGothic", u"IPAゴシック", true},
        {u"fixedsys", u"IPAGothic", u"IPAゴシック", true},
    };
    const QStringList families = QFontDatabase::families();
    for (const auto& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        const QString mapped = MapFontFace(face);
        SCOPED_TRACE(face.toStdString() + " -> " + mapped.toStdString());
        EXPECT_TRUE(mapped == QString::fromUtf16(c.english) || mapped == QString::fromUtf16(c.japanese));
        EXPECT_TRUE(families.contains(mapped));
        const QFont font(mapped, 9);
        // Fixed-pitch faces keep the columns of the screens and lists: every half-width character
        // as wide as any other, a full-width one as wide as two.
        const QFontMetricsF metrics(font);
        const qreal narrow = metrics.horizontalAdvance(QLatin1Char('i'));
        const qreal wide = metrics.horizontalAdvance(QLatin1Char('W'));
        // Compares in both directions: a fixed-pitch face must give 'i' and 'W' equal widths, and
        // a proportional one must give different widths.
        EXPECT_EQ(narrow == wide, c.fixedPitch) << narrow << " " << wide;
        if (c.fixedPitch) {
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("時")), 2 * wide);
        }
        EXPECT_EQ(QFontInfo(font).family(), mapped);
        ExpectDrawsAll(font, kJapanese);
    }
}

TEST(MapFontFace, OtherFacesComeBackUnchanged) {
    // Includes near misses: one face begins with a mapped name and goes on, and "MS" is only the
    // start of one. Matching by prefix would change them. The null string must come back empty.
    for (const QString& face : {QStringLiteral("DejaVu Sans"), QStringLiteral("ＭＳ ゴシック体"), QStringLiteral("MS"),
                                QStringLiteral("Arial"), QString()})
        EXPECT_EQ(MapFontFace(face), face);
}
}  // namespace
