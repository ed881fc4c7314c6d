// Fuzz target of the data folder that the settings file klmdefs8.env names ("[PATH]="), followed
// on disk as the program and kelmor-cli follow it. The input is the installation's settings file
// (the text @ROOT@ in it stands for the folder that holds the installation, so that a seed can name
// a folder by its whole path); one that begins with the line "#BAK" is the file's backup alone, as
// a write cut between its two renames leaves it. Beside it stand the installation's Kelmor.ini, a
// data set below it (data, with a Kelmor.ini of its own, and a link to it), and another
// installation that is its own data folder. Following the path reads only; the folder the file
// names is the one ReadSettingsFile sets; a data folder's installation names that data folder; and
// the data set below the installation, however the path reaches it, finds the installation and
// reads the school level of the installation's Kelmor.ini.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "data/files/file_util.h"
#include "data/files/installation_files.h"
#include "data/files/settings_file.h"
#include "data/state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Every entry under folder, by its relative path: a file with its bytes, a folder or a link marked.
std::map<std::string, std::string> TreeOf(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = fs::relative(it->path(), folder, ec).string();
        if (it->is_symlink(ec)) tree[name] = "<link to " + fs::read_symlink(it->path(), ec).string() + ">";
        else if (it->is_directory(ec)) tree[name] = "<folder>";
        else tree[name] = fuzz::ReadFile(it->path());
    }
    return tree;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Follows a data folder back to its installation; fails on a broken property. followed is the data
// folder that the installation's settings name.
void FollowBack(const fs::path& install, const fs::path& below, const fs::path& followed, const fs::path& dataFolder) {
    const fs::path installation = InstallationOfDataFolder(dataFolder);
    if (!installation.empty() && !SameFolder(InstallationDataFolder(installation), dataFolder))
        fuzz::Fail("the installation found for " + dataFolder.string() + " names another data folder");
    if (followed.empty() || !SameFolder(followed, below) || !SameFolder(dataFolder, below)) return;
    // The data set below the installation that names it belongs to the installation.
    if (!SameFolder(install, installation)) fuzz::Fail("the data set below the installation did not find it");
    if (ReadDataFolderEdition(0, dataFolder) != EDITION_SENIOR_HIGH)
        fuzz::Fail("the data set below the installation read the school level of its own Kelmor.ini");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ResetState();
    const fs::path root = fuzz::FreshFolder("settings-path");
    const fs::path install = root / "install", below = install / "data", other = root / "other";
    for (const fs::path& folder : {install, below, other}) fs::create_directories(folder);
    fuzz::WriteFile(install / kIniFileName, "[Kelmor]\r\nEdition=2\r\n");
    fuzz::WriteFile(below / kIniFileName, "[Kelmor]\r\nEdition=3\r\n");
    std::error_code ec;
    fs::create_directory_symlink("data", install / "link", ec);
    if (ec) fuzz::Fail("cannot make the link: " + ec.message());
    fuzz::WriteFile(other / kSettingsFileName, "[PATH]=.\r\n");
    fuzz::WriteFile(other / kIniFileName, "[Kelmor]\r\nEdition=3\r\n");

    std::string settings(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kBackupOnly = "#BAK\n";
    const bool backupOnly = settings.compare(0, kBackupOnly.size(), kBackupOnly) == 0;
    if (backupOnly) settings.erase(0, kBackupOnly.size());
    settings = Replaced(settings, "@ROOT@", root.string());
    const fs::path settingsFile = install / kSettingsFileName;
    fuzz::WriteFile(backupOnly ? install / "klmdefs8.BAK" : settingsFile, settings);

    const auto before = TreeOf(root);
    fs::path named;
    const bool namesOne = ReadSettingsDataFolder(settingsFile, named);
    const fs::path followed = InstallationDataFolder(install);
    if (namesOne == followed.empty()) fuzz::Fail("the installation's data folder disagrees with its settings file");
    for (const fs::path& dataFolder : {followed, install, below, install / "link", other})
        if (!dataFolder.empty()) FollowBack(install, below, followed, dataFolder);
    if (TreeOf(root) != before) fuzz::Fail("following the data folder changed a file");

    // The folder the start sets from the file (a backup alone brought back first) is the one named.
    const fs::path unset = "\x01 unset";
    g_settings.g_dataFolder = unset;
    if (ReadSettingsFile(settingsFile) != 1) fuzz::Fail("the settings file was not read");
    if (namesOne ? g_settings.g_dataFolder != named : g_settings.g_dataFolder != unset && !g_settings.g_dataFolder.empty())
        fuzz::Fail("ReadSettingsDataFolder names " + named.string() + ", ReadSettingsFile sets " +
                   g_settings.g_dataFolder.string());
    return 0;
}
