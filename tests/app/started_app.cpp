#include "tests/app/started_app.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "app/screen_table.h"

fs::path DemoFolder() { return fs::path(KELMOR_SOURCE_DIR) / "samples" / "demo-jhs"; }

StartedApp::StartedApp(const std::function<void(const fs::path&)>& prepare) {
    kept_ = fs::current_path();
    folder_ = dir_ / "demo";
    fs::copy(DemoFolder(), folder_, fs::copy_options::recursive);
    if (prepare) prepare(folder_);
    app_ = std::make_unique<CTimetableApp>(Options());
    started_ = app_->InitInstance();
}

StartedApp::~StartedApp() {
    app_.reset();
    std::error_code ec;
    fs::current_path(kept_, ec);
}

StartupOptions StartedApp::Options() const {
    StartupOptions options;
    options.folder = folder_;
    options.splash = false;
    options.acceptStartupDialog = true;
    options.lockFile = dir_ / "instance.lock";
    return options;
}

namespace {
std::vector<int> EveryScreenWhenNone(std::vector<int> screens) {
    if (screens.empty())
        for (const ScreenInfo& s : ScreenTable()) screens.push_back(s.code);
    return screens;
}
}  // namespace

StandInScreens::StandInScreens(std::vector<int> screens)
    : views_(EveryScreenWhenNone(std::move(screens)),
             [](CChildFrame& frame) -> QWidget* { return new StandInView(frame.Screen()); }) {}

std::vector<CChildFrame*> OpenFrames(CMainFrame& frame) { return frame.ChildFrames(); }

void Pump() {
    QApplication::processEvents();
    QApplication::processEvents();
}
