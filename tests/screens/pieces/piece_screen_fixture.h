#pragma once
// The started program on the junior-high demo (or another) for the piece screens' tests: the active screen's
// view, whether a screen is open, and the close of the active screen with what follows it.
#include <gtest/gtest.h>

#include <functional>

#include "tests/app/started_app.h"

class PieceScreenFixture : public ::testing::Test {
protected:
    explicit PieceScreenFixture(const std::function<void(const fs::path&)>& prepare = {},
                                const fs::path& demo = DemoFolder())
        : started_(prepare, demo) {}
    void SetUp() override { ASSERT_EQ(started_.started(), 1); }
    CMainFrame& frame() { return started_.frame(); }
    // The view of the active screen when it is the screen given, else nullptr.
    template <class View>
    View* Active(int screen) {
        CChildFrame* child = frame().ActiveChild();
        if (!child || child->Screen() != screen) return nullptr;
        return dynamic_cast<View*>(child->View());
    }
    bool IsOpen(int screen) {
        for (CChildFrame* child : OpenFrames(frame()))
            if (child->Screen() == screen && !child->Destroyed()) return true;
        return false;
    }
    void CloseActive() {
        ASSERT_NE(frame().ActiveChild(), nullptr);
        frame().ActiveChild()->close();
        Pump();
    }

    ScriptedMessages messages_;
    StartedApp started_;
};
