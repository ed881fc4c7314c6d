// Modal dialogs run through RunModalDialog: with a responder installed a dialog is answered in the
// user's place by its dialog id (its fields set by control id, one of its buttons pressed, a
// dialog it opens answered in turn), one left open is closed as Escape closes it, and a dialog the
// script does not expect fails the test.
#include "platform/modal_dialog.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/dialog_items.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

constexpr int kFormId = 500;
constexpr int kConfirmId = 501;
enum : int { kOk = 1, kCancel = 2, kName = 10, kOption = 11, kKind = 12, kCount = 13, kLocked = 14 };

// A form that takes its fields when OK is pressed, after a confirmation dialog of its own.
class Form : public QDialog {
public:
    Form() {
        SetDlgCtrlID(this, kFormId);
        auto item = [this](QWidget* widget, int id) { SetDlgCtrlID(widget, id); };
        item(new QLineEdit(this), kName);
        item(new QCheckBox(this), kOption);
        auto* kind = new QComboBox(this);
        kind->addItems({QStringLiteral("学年"), QStringLiteral("クラス")});
        item(kind, kKind);
        auto* count = new QSpinBox(this);
        count->setRange(1, 32);
        item(count, kCount);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        auto* locked = new QPushButton(QStringLiteral("登録"), this);
        locked->setEnabled(false);
        item(ok, kOk);
        item(locked, kLocked);
        connect(ok, &QPushButton::clicked, this, [this] {
            QDialog confirm(this);
            SetDlgCtrlID(&confirm, kConfirmId);
            auto* yes = new QPushButton(QStringLiteral("はい"), &confirm);
            SetDlgCtrlID(yes, kOk);
            connect(yes, &QPushButton::clicked, &confirm, &QDialog::accept);
            if (RunModalDialog(confirm) != QDialog::Accepted) return;
            name = GetDlgItemText(this, kName);
            option = IsDlgButtonChecked(this, kOption);
            kindText = GetDlgItemText(this, kKind);
            countText = GetDlgItemText(this, kCount);
            accept();
        });
    }
    QString name, kindText, countText;
    bool option = false;
};

TEST(ModalDialog, ResponderFillsTheDialogAndPressesItsButton) {
    ScriptedDialogs dialogs;
    Form form;
    bool shownModal = false;
    dialogs.Answer<Form>(kFormId, [&](Form& f) {
        shownModal = f.isVisible() && QApplication::activeModalWidget() == &f;
        EXPECT_TRUE(SetDlgItemText(&f, kName, QStringLiteral("１年１組")));
        EXPECT_TRUE(CheckDlgButton(&f, kOption, true));
        EXPECT_TRUE(SetDlgItemText(&f, kKind, QStringLiteral("クラス")));
        EXPECT_FALSE(SetDlgItemText(&f, kKind, QStringLiteral("教室"))) << "not an entry of the list";
        EXPECT_TRUE(SetDlgItemText(&f, kCount, QStringLiteral("12")));
        EXPECT_FALSE(SetDlgItemText(&f, kCount, QStringLiteral("33"))) << "beyond the range";
        EXPECT_FALSE(SetDlgItemText(&f, 99, QStringLiteral("x"))) << "no such item";
        EXPECT_FALSE(ClickDlgButton(&f, kLocked)) << "a disabled button cannot be pressed";
        EXPECT_TRUE(ClickDlgButton(&f, kOk));
    });
    dialogs.Press(kConfirmId, kOk);
    EXPECT_EQ(RunModalDialog(form), QDialog::Accepted);
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.name, QStringLiteral("１年１組"));
    EXPECT_TRUE(form.option);
    EXPECT_EQ(form.kindText, QStringLiteral("クラス"));
    EXPECT_EQ(form.countText, QStringLiteral("12"));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].id, kConfirmId) << "the dialog the form opened was answered in turn";
}

// Escape asks first and may be refused.
class AskingDialog : public QDialog {
public:
    AskingDialog() { SetDlgCtrlID(this, kFormId); }
    void reject() override {
        ++escapes;
        if (!refuse) QDialog::reject();
    }
    bool refuse = false;
    int escapes = 0;
};

TEST(ModalDialog, ADialogLeftOpenIsClosedAsEscapeClosesIt) {
    ScriptedDialogs dialogs;
    for (bool refuse : {false, true}) {
        AskingDialog dialog;
        dialog.refuse = refuse;
        dialogs.Answer(kFormId, [](QDialog&) {});
        EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
        EXPECT_EQ(dialog.escapes, 1);
        EXPECT_FALSE(dialog.isVisible()) << "closed even when Escape is refused";
    }
    // A dialog's own result comes back as it was given.
    AskingDialog dialog;
    dialogs.Answer(kFormId, [](QDialog& d) { d.done(kCancel); });
    EXPECT_EQ(RunModalDialog(dialog), kCancel);
    EXPECT_EQ(dialog.escapes, 0);
}

std::vector<std::string> FailuresOf(const std::function<void()>& run) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

TEST(ModalDialog, ADialogTheScriptDoesNotExpectFailsTheTest) {
    const auto unexpected = FailuresOf([] {
        ScriptedDialogs dialogs;
        AskingDialog dialog;
        dialog.setWindowTitle(QStringLiteral("選択一覧"));
        EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(unexpected.size(), 1u);
    EXPECT_NE(unexpected[0].find("unexpected dialog 500 [選択一覧]"), std::string::npos) << unexpected[0];

    const auto another = FailuresOf([] {
        ScriptedDialogs dialogs;
        dialogs.Press(kConfirmId, kOk);
        AskingDialog dialog;
        EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
    });
    ASSERT_EQ(another.size(), 2u);
    EXPECT_NE(another[0].find("expected dialog 501"), std::string::npos) << another[0];
    EXPECT_NE(another[1].find("1 scripted dialog answers were not used"), std::string::npos) << another[1];

    ScriptedDialogs lenient;
    lenient.AllowUnexpected();
    AskingDialog dialog;
    EXPECT_EQ(RunModalDialog(dialog), QDialog::Rejected);
}

}  // namespace
