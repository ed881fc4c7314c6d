#include "platform/application_font.h"

#include <initializer_list>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {
// fontconfig knows each IPA family by its English and its Japanese name; either may be the one
// the font database lists.
const QStringList kGothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")};
const QStringList kPGothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
const QStringList kMincho{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")};
const QStringList kPMincho{QStringLiteral("IPAPMincho"), QStringLiteral("IPA P明朝")};

QString FirstInstalled(std::initializer_list<const QStringList*> lists) {
    for (const QStringList* list : lists)
        for (const QString& family : *list)
            if (QFontDatabase::hasFamily(family)) return family;
    return {};
}

// A face name as compared: full-width letters made half-width, no spaces, lower case.
QString FaceKey(const QString& face) {
    QString key = face.normalized(QString::NormalizationForm_KC).toLower();
    key.removeIf([](QChar c) { return c.isSpace(); });
    return key;
}
}  // namespace

QString JapaneseUiFamily() {
    QString family = FirstInstalled({&kGothic, &kPGothic});
    if (!family.isEmpty()) return family;
    // Another Japanese family; one made for Japan first, so that the kanji keep Japanese shapes.
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& candidate : japanese)
        if (candidate.contains(QLatin1String("JP")) || candidate.contains(QLatin1String("Japan"), Qt::CaseInsensitive))
            return candidate;
    return japanese.isEmpty() ? QString() : japanese.front();
}

void SetupApplicationFont(QApplication& app) {
    const QString family = JapaneseUiFamily();
    if (family.isEmpty()) return;
    QFont font = app.font();
    font.setFamilies({family});
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
}

QString MapFontFace(const QString& windowsFace) {
    const QString key = FaceKey(windowsFace);
    QString family;
    if (key == u"msゴシック" || key == u"msgothic" || key == u"fixedsys")
        family = FirstInstalled({&kGothic, &kPGothic});
    else if (key == u"mspゴシック" || key == u"mspgothic")
        family = FirstInstalled({&kPGothic, &kGothic});
    else if (key == u"ms明朝" || key == u"msmincho")
        family = FirstInstalled({&kMincho, &kPMincho, &kGothic});
    else if (key == u"msp明朝" || key == u"mspmincho")
        family = FirstInstalled({&kPMincho, &kMincho, &kPGothic});
    else
        return windowsFace;
    // Without the IPA fonts, any Japanese family still draws the text.
    if (family.isEmpty()) family = JapaneseUiFamily();
    return family.isEmpty() ? windowsFace : family;
}
