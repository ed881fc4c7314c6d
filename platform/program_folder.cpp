/*
 * Asks Qt for the executable's folder, which needs an existing QCoreApplication.
 */
#include "platform/program_folder.h"

#include <QCoreApplication>

std::filesystem::path ProgramFolder() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}
