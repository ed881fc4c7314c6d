// A program forked from a process that painted with Qt's pooled threads paints too: the test
// programs fork a second program after painting windows (tests/support/qt/qt_test_env.cpp).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QPainter>

namespace {
// A half-transparent antialiased fill and line over an area large enough for Qt to split the work
// across its pooled threads.
void PaintLargeArea() {
    QImage image(1200, 900, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0.5, 0.5, 1100, 800), QColor(10, 20, 30, 128));
    painter.drawLine(QLineF(0.5, 0.5, 1000.3, 800.7));
}
}  // namespace

TEST(ForkedPainting, AChildForkedAfterPooledPaintingPaintsAndEnds) {
    PaintLargeArea();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Before, the child waited here for threads it never had.
        PaintLargeArea();
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
