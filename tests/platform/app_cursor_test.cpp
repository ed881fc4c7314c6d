// The program's pointer: a dialog of the program run modally takes it over its client area, a
// standard dialog of the platform keeps its own, and the wait pointer of a long count gives way to
// the program's pointer again on every path out.
#include "platform/app_cursor.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <QCursor>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QWidget>

#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

bool ShowsAppCursor(const QWidget& widget) {
    return widget.testAttribute(Qt::WA_SetCursor) && widget.cursor().shape() == Qt::BitmapCursor &&
           widget.cursor().pixmap().toImage() == AppCursor().pixmap().toImage();
}

TEST(AppCursor, IsTheProgramsOwnArrowWithItsHotSpotAtTheTip) {
    const QCursor& cursor = AppCursor();
    ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
    const QImage picture = cursor.pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(1, 1));
    // Drawn at the tip, clear away from the arrow.
    EXPECT_GT(qAlpha(picture.pixel(2, 4)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(30, 2)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(2, 30)), 0);
}

TEST(AppCursor, AProgramDialogTakesItAndAPlatformDialogKeepsItsOwn) {
    ScriptedDialogs dialogs;
    QDialog form;
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    const struct {
        QDialog* dialog;
        bool takesIt;
    } cases[] = {{&form, true}, {&files, false}};
    int id = 700;
    for (const auto& c : cases) {
        SetDlgCtrlID(c.dialog, ++id);
        bool showed = !c.takesIt;
        dialogs.Answer(id, [&showed](QDialog& d) {
            showed = ShowsAppCursor(d);
            d.reject();
        });
        RunModalDialog(*c.dialog);
        EXPECT_EQ(showed, c.takesIt) << id;
    }
}

TEST(AppCursor, TheWaitPointerGivesWayToTheProgramsOnEveryPathOut) {
    QWidget screen;
    AppSetCursor(screen);
    {
        AppWaitCursor wait(screen);
        EXPECT_EQ(screen.cursor().shape(), Qt::WaitCursor);
    }
    EXPECT_TRUE(ShowsAppCursor(screen));
    try {
        AppWaitCursor wait(screen);
        throw std::runtime_error("count failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(ShowsAppCursor(screen));
}

}  // namespace
