/*
 * Locates the settings file and the ini in an installation folder, and works out which
 * installation a data folder belongs to. The way from installation to data folder reads the
 * settings; the way back has no record of its own, so it tests candidate folders by reading their
 * settings and comparing the folder they name. The ini lookups build on that way back. Nothing is
 * cached, so each call looks at the disk anew.
 */
#include "data/files/installation_files.h"

#include <cctype>

#include "data/files/file_util.h"
#include "data/files/settings_file.h"

namespace fs = std::filesystem;

namespace {
// The name of the file with another extension, as its writes name their backup and temporary file.
std::string WithExtension(const char* fileName, const char* extension) {
    // stem() drops the last extension alone: klmdefs8.env with ".BAK" gives klmdefs8.BAK.
    return fs::path(fileName).stem().string() + extension;
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which bytes above 127 are where char is signed.
    for (char& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// True when the settings of the installation folder name the data folder.
bool NamesDataFolder(const fs::path& installFolder, const fs::path& dataFolder) {
    const fs::path named = InstallationDataFolder(installFolder);
    return !named.empty() && SameFolder(named, dataFolder);
}
}  // namespace

InstallationFiles FindInstallationFiles(const fs::path& folder) {
    InstallationFiles files;
    files.folder = folder;
    files.settings = ResolveExistingPath(folder, kSettingsFileName);
    files.settingsBackup = ResolveExistingPath(folder, WithExtension(kSettingsFileName, ".BAK"));
    files.settingsTemp = ResolveExistingPath(folder, WithExtension(kSettingsFileName, ".$$$"));
    files.ini = ResolveExistingPath(folder, kIniFileName);
    files.iniBackup = ResolveExistingPath(folder, WithExtension(kIniFileName, ".BAK"));
    files.iniTemp = ResolveExistingPath(folder, WithExtension(kIniFileName, ".$$$"));
    return files;
}

fs::path InstallationDataFolder(const fs::path& installFolder) {
    fs::path named;
    // The settings alone, as FindInstallationFiles finds them.
    if (!ReadSettingsDataFolder(ResolveExistingPath(installFolder, kSettingsFileName), named)) return {};
    // The program started in the installation folder takes a relative folder from there.
    return named.is_absolute() ? named : (installFolder / named).lexically_normal();
}

fs::path InstallationOfDataFolder(const fs::path& dataFolder) {
    // The data folder's own settings win over those of the folder above.
    if (NamesDataFolder(dataFolder, dataFolder)) return dataFolder;
    // A bare relative name such as DATA has an empty parent_path(), so the path is made whole
    // first.
    const fs::path above = WholePath(dataFolder).parent_path();
    if (!above.empty() && NamesDataFolder(above, dataFolder)) return above;
    return {};
}

fs::path IniFolderOfDataFolder(const fs::path& dataFolder) {
    const fs::path installation = InstallationOfDataFolder(dataFolder);
    // Settings that name the data folder are not enough: without an ini beside them the data
    // folder is returned, whether or not it holds one.
    if (!installation.empty() && FileExists(ResolveExistingPath(installation, kIniFileName))) return installation;
    return dataFolder;
}

int ReadDataFolderEdition(int fallback, const fs::path& dataFolder) {
    return ReadIniEdition(fallback, IniFolderOfDataFolder(dataFolder));
}

bool IsInstallationFileName(const std::string& name) {
    // Whole names are compared, so a name with a folder in front never matches.
    const std::string upper = Upper(name);
    for (const char* file : {kSettingsFileName, kIniFileName})
        for (const std::string& kind : {std::string(file), WithExtension(file, ".BAK"), WithExtension(file, ".$$$")})
            if (upper == Upper(kind)) return true;
    return false;
}

