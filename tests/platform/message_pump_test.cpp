// Long operations on the user-interface thread: the pump lets a stop button work, and commands
// arriving meanwhile wait until the operation has ended.
#include "platform/message_pump.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QMetaObject>
#include <QPushButton>

namespace {
TEST(MessagePump, AStopButtonWorksDuringALongOperation) {
    QPushButton stop(QStringLiteral("中止"));
    bool stopped = false;
    QObject::connect(&stop, &QPushButton::clicked, [&] { stopped = true; });
    int rounds = 0;
    {
        LongOperationGuard operation;
        for (; rounds < 1000 && !stopped; ++rounds) {
            if (rounds == 3) QMetaObject::invokeMethod(&stop, "click", Qt::QueuedConnection);
            PumpMessages();
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(rounds, 4);
}

TEST(MessagePump, CommandsWaitForTheOperationAndKeepTheirOrder) {
    std::vector<int> ran;
    RunCommand([&] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0}) << "no operation: at once";
    {
        LongOperationGuard outer;
        {
            LongOperationGuard inner;
            RunCommand([&] { ran.push_back(1); });
            PumpMessages();
        }
        RunCommand([&] { ran.push_back(2); });
        PumpMessages();
        EXPECT_EQ(ran, std::vector<int>{0});
        EXPECT_TRUE(LongOperationGuard::Active());
    }
    EXPECT_FALSE(LongOperationGuard::Active());
    // Posted when the operation ended; a command coming before they ran goes behind them.
    RunCommand([&] { ran.push_back(3); });
    EXPECT_EQ(ran, std::vector<int>{0});
    QApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(DeferredCommandCount(), 0);
}

TEST(MessagePump, ACommandThatStartsAnOperationHoldsBackTheRest) {
    std::vector<int> ran;
    {
        LongOperationGuard operation;
        RunCommand([&] {
            ran.push_back(1);
            LongOperationGuard second;
            PumpMessages();
            ran.push_back(2);
        });
        RunCommand([&] { ran.push_back(3); });
    }
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}
}  // namespace
