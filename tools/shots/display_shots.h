#pragma once
// The pictures of the timetable display screens and their dialogs for kelmor-shots: the program
// started on a copy of the junior-high demo with a timetable made by automatic creation, each
// screen opened as its command opens it.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <QImage>
#include <QString>

#include "data/host/clock.h"

namespace fs = std::filesystem;

using ShotFunction = std::function<QImage()>;
// Adds the display pictures; findSample finds a demo folder of samples/, scratch is the folder the
// shots may use (emptied afterwards by the caller).
void AddDisplayShots(std::map<std::string, ShotFunction>& shots,
                     const std::function<fs::path(const std::string&)>& findSample, const fs::path& scratch);

// A window's picture under a drawn caption bar with its title (the pictures are taken without the
// window manager's frame), inside a thin border.
QImage WithCaption(const QImage& client, const QString& title);

// The page headers show the date and time: one fixed moment gives the same picture every run.
class ShotClock {
public:
    ShotClock() { SetClock(&clock_); }
    ~ShotClock() { SetClock(nullptr); }

private:
    const FixedClock clock_{LocalDateTime{2026, 4, 6, 8, 30, 0}};
};
