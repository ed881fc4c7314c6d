#pragma once
// The installation's own files: the settings file klmdefs8.env and the profile Kelmor.ini in the
// folder the program starts in (the installation folder), where the start finds them, and the data
// folder that the settings name ([PATH], relative to the installation folder). The program's start
// and kelmor-cli find them through these functions alone, so that both read a school the same way.
// The defaults a first start writes (WriteDefaultSettingsFile, WriteDefaultIniFile) are the
// settings file's own (data/files/settings_file.h).
#include <filesystem>
#include <string>

#include "data/files/settings_file.h"

// The files of an installation folder as the start finds them there, whatever the case of their
// names: each with the backup its write keeps and the temporary file it writes through.
struct InstallationFiles {
    std::filesystem::path folder;
    std::filesystem::path settings, settingsBackup, settingsTemp;
    std::filesystem::path ini, iniBackup, iniTemp;
};
[[nodiscard]] InstallationFiles FindInstallationFiles(const std::filesystem::path& folder);

// The data folder that the settings of the installation folder name, as the program started there
// takes it (a relative folder from the installation folder). Empty when the settings cannot be read
// or name no folder. Reads only.
[[nodiscard]] std::filesystem::path InstallationDataFolder(const std::filesystem::path& installFolder);

// The installation folder whose settings name the data folder: the data folder itself when its own
// settings name it, else the folder above it when its settings name it (the layout of a data set
// made below the installation). Empty when neither does.
[[nodiscard]] std::filesystem::path InstallationOfDataFolder(const std::filesystem::path& dataFolder);

// The folder of the Kelmor.ini the program reads for the data folder: the installation folder
// whose settings name it (InstallationOfDataFolder) when a Kelmor.ini is there, else the data
// folder itself.
[[nodiscard]] std::filesystem::path IniFolderOfDataFolder(const std::filesystem::path& dataFolder);
// The school level of that Kelmor.ini; fallback when it names none.
[[nodiscard]] int ReadDataFolderEdition(int fallback, const std::filesystem::path& dataFolder);

// True when a file name is one of an installation's files (the settings, the profile, their
// backups and the temporary files of their writes), whatever its case.
[[nodiscard]] bool IsInstallationFileName(const std::string& name);

