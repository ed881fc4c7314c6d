// Qt's own dialogs speak Japanese: the folder picker of the data-setting dialog shows its labels
// and buttons from Qt's Japanese translations once they are installed, and goes back to English
// without them.
#include "platform/qt_translations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QTranslator>

namespace {

// The texts of the folder picker's buttons and labels, as Qt draws it itself.
QStringList FolderPickerTexts() {
    QFileDialog picker(nullptr, QStringLiteral("フォルダ"));
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    QStringList texts;
    for (const QAbstractButton* button : picker.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty()) texts << button->text();
    for (const QLabel* label : picker.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

bool AllAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0x7F) return false;
    return true;
}

TEST(QtTranslations, FolderPickerSpeaksJapaneseOnceInstalled) {
    const QStringList english = FolderPickerTexts();
    ASSERT_FALSE(english.isEmpty());
    for (const QString& text : english) EXPECT_TRUE(AllAscii(text)) << text.toStdString();

    QTranslator* translator = InstallQtTranslations(*QApplication::instance());
    ASSERT_NE(translator, nullptr) << "qtbase_ja.qm in Qt's translations folder (scripts/setup installs it)";
    const QStringList japanese = FolderPickerTexts();
    QCoreApplication::removeTranslator(translator);
    delete translator;

    ASSERT_EQ(japanese.size(), english.size());
    for (int i = 0; i < japanese.size(); ++i)
        EXPECT_FALSE(AllAscii(japanese[i])) << english[i].toStdString() << " -> " << japanese[i].toStdString();
    EXPECT_EQ(FolderPickerTexts(), english) << "removed, Qt's texts are English again";
}

}  // namespace
