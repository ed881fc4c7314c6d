#include "tools/cli/school_folder.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/installation_files.h"
#include "data/files/output_files.h"
#include "data/files/settings_file.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/import_backup.h"
#include "models/periods/period_edit_journal.h"

namespace fs = std::filesystem;

namespace cli {

namespace {
// The folder a command was given, the data folder TakeSchoolFolder took from it and the
// installation that reads that data folder: the installation's settings are looked for and read
// once for the command, not again by each step that asks whether writing is switched off.
struct TakenSchool {
    fs::path given, dataFolder, installation;
    bool taken = false;
};
TakenSchool g_taken;

// The installation folder that reads dataFolder for a command given the folder given: given itself
// when its settings name dataFolder, else InstallationOfDataFolder; empty when none does.
fs::path InstallationReading(const fs::path& given, const fs::path& dataFolder) {
    if (g_taken.taken && g_taken.given == given && g_taken.dataFolder == dataFolder) return g_taken.installation;
    const fs::path named = InstallationDataFolder(given);
    return !named.empty() && SameFolder(named, dataFolder) ? given : InstallationOfDataFolder(dataFolder);
}
}  // namespace

fs::path TakeSchoolFolder(fs::path& folder, int& edition) {
    const fs::path given = folder;
    fs::path iniFolder;
    const fs::path named = InstallationDataFolder(folder);
    std::error_code ec;
    const bool namesItself = !named.empty() && SameFolder(named, folder);
    if (!named.empty() && !namesItself) {
        if (fs::is_directory(named, ec)) {
            std::fprintf(stderr, "kelmor-cli: %s is the program's folder: its %s names the data folder %s\n",
                         folder.string().c_str(), kSettingsFileName, named.string().c_str());
            iniFolder = folder;
            folder = named;
        } else {
            std::fprintf(stderr, "kelmor-cli: the %s of %s names %s, which is no folder: %s is read as the data folder\n",
                         kSettingsFileName, folder.string().c_str(), named.string().c_str(), folder.string().c_str());
        }
    }
    // The installation that reads the data folder, as WritingAllowed asks for it.
    const fs::path installation = !iniFolder.empty() || namesItself ? given : InstallationOfDataFolder(folder);
    g_taken = {given, folder, installation, true};
    if (iniFolder.empty())
        iniFolder = !installation.empty() && FileExists(ResolveExistingPath(installation, kIniFileName)) ? installation : folder;
    if (edition == 0) edition = ReadIniEdition(EDITION_SENIOR_HIGH, iniFolder);
    return iniFolder;
}

namespace {

// The settings (klmdefs8.env) of the installation that reads the data folder, when they switch
// writing off; empty otherwise.
fs::path SettingsSwitchingWritingOff(const fs::path& given, const fs::path& dataFolder) {
    const fs::path installation = InstallationReading(given, dataFolder);
    if (installation.empty()) return {};
    const fs::path settings = ResolveExistingPath(installation, kSettingsFileName);
    int update = kUpdateOnClose;
    if (!ReadSettingsWritingSwitch(settings, update) || update != kUpdateOff) return {};
    return settings;
}

}  // namespace

bool WritingSwitchedOffFor(const fs::path& given, const fs::path& dataFolder) {
    return !SettingsSwitchingWritingOff(given, dataFolder).empty();
}

bool WritingAllowed(const fs::path& given, const fs::path& dataFolder) {
    const fs::path settings = SettingsSwitchingWritingOff(given, dataFolder);
    if (settings.empty()) return true;
    std::fprintf(stderr, "kelmor-cli: writing is switched off ([UPDATE] of %s): nothing written\n",
                 settings.string().c_str());
    return false;
}

bool SettleCutShortPeriodEdit(const fs::path& given, const fs::path& dataFolder) {
    // The program's start puts an import cut short back first, and reads nothing when it cannot.
    if (ImportCutShort(dataFolder)) return true;
    const fs::path settings = SettingsSwitchingWritingOff(given, dataFolder);
    const std::string work = kPeriodEditWorkFolderName;
    // The work folder of another program's edit in hand is that program's: the user is told that
    // it edits the periods, not that an edit was cut short. Without a work folder there is nothing
    // to settle, and the lock is not taken.
    std::optional<FolderLock> lock;
    if (settings.empty() && (EntryExists(dataFolder / (work + ".tmp")) || EntryExists(dataFolder / (work + ".new"))))
        lock.emplace(dataFolder);
    if (lock && !lock->Held()) {
        std::fprintf(stderr, "kelmor-cli: another program is editing the periods (期間) of %s: %s\nNothing was read.\n",
                     dataFolder.string().c_str(), FolderBusyText(lock->Holder()).c_str());
        return false;
    }
    PeriodEditRecovery recovered;
    {
        // The switch of the installation that reads the folder, for this step alone.
        const int kept = g_settings.g_updateSetting;
        g_settings.g_updateSetting = settings.empty() ? kUpdateOnClose : kUpdateOff;
        recovered = RecoverCutShortPeriodEdit(dataFolder);
        g_settings.g_updateSetting = kept;
    }
    for (const fs::path& link : LinksLeftAsIs())
        std::fprintf(stderr, "kelmor-cli: %s is a symbolic link: left as it is, "
                             "nothing followed, moved or removed through it\n", link.string().c_str());
    const std::string folder = dataFolder.string();
    switch (recovered) {
    case PeriodEditRecovery::kNothing:
        return true;
    case PeriodEditRecovery::kUndone:
        std::fprintf(stderr, "kelmor-cli: a period edit (期間) of %s was cut short before it was whole: undone, as the "
                             "program's start undoes it, before the folder was read\n", folder.c_str());
        return true;
    case PeriodEditRecovery::kFinished:
        std::fprintf(stderr, "kelmor-cli: a period edit (期間) of %s was cut short once whole: finished, as the "
                             "program's start finishes it, before the folder was read\n", folder.c_str());
        return true;
    case PeriodEditRecovery::kWritingOff:
        std::fprintf(stderr, "kelmor-cli: a period edit (期間) of %s was cut short (%s.tmp or %s.new is there) and "
                             "writing is switched off ([UPDATE] of %s): it can be neither finished nor undone, and "
                             "its folders may be neither the old nor the new. Nothing was read.\n",
                     folder.c_str(), work.c_str(), work.c_str(), settings.string().c_str());
        return false;
    case PeriodEditRecovery::kFailed:
        break;
    }
    std::fprintf(stderr, "kelmor-cli: a period edit (期間) of %s was cut short and could not be finished or undone "
                         "(its work lies in %s.new or %s.tmp): its folders may be neither the old nor the new. Nothing "
                         "was read.\n", folder.c_str(), work.c_str(), work.c_str());
    return false;
}

bool RefuseCutShortPeriodEdit(const fs::path& given, const fs::path& dataFolder) {
    if (ImportCutShort(dataFolder)) return true;
    const std::string work = kPeriodEditWorkFolderName;
    // A link at a work folder's name is no edit of the program's: named, and nothing followed.
    bool edit = false;
    for (const char* tail : {".tmp", ".new", ".del"}) {
        const fs::path path = dataFolder / (work + tail);
        if (IsLinkAt(path))
            std::fprintf(stderr, "kelmor-cli: %s is a symbolic link: left as it is, "
                                 "nothing followed, moved or removed through it\n", path.string().c_str());
        else if (std::string_view(tail) != ".del" && EntryExists(path))
            edit = true;
    }
    if (!edit) return true;
    const std::string folder = dataFolder.string();
    if (const fs::path settings = SettingsSwitchingWritingOff(given, dataFolder); !settings.empty()) {
        std::fprintf(stderr, "kelmor-cli: a period edit (期間) of %s was cut short (%s.tmp or %s.new is there) and "
                             "writing is switched off ([UPDATE] of %s): it can be neither finished nor undone, and "
                             "its folders may be neither the old nor the new. Nothing was read.\n",
                     folder.c_str(), work.c_str(), work.c_str(), settings.string().c_str());
        return false;
    }
    // Whether the edit is another program's in hand, told by its lock alone.
    if (const FolderLock lock(dataFolder); !lock.Held()) {
        std::fprintf(stderr, "kelmor-cli: another program is editing the periods (期間) of %s: %s\nNothing was read.\n",
                     folder.c_str(), FolderBusyText(lock.Holder()).c_str());
        return false;
    }
    std::fprintf(stderr, "kelmor-cli: a period edit (期間) of %s was cut short (%s.tmp or %s.new is there): this command "
                         "writes nothing, so it leaves the edit to the program's start (or kelmor-cli resave), which "
                         "finishes or undoes it; its folders may be neither the old nor the new until then. Nothing "
                         "was read.\n", folder.c_str(), work.c_str(), work.c_str());
    return false;
}

void NotePeriodListBackup(const fs::path& folder) {
    const fs::path read = PeriodListFileToRead(folder);
    if (read == ResolveExistingPath(folder, kPeriodListFileName)) return;
    std::fprintf(stderr, "kelmor-cli: %s is missing; the period list is read from its backup %s\n", kPeriodListFileName,
                 read.filename().string().c_str());
}

std::string PeriodListTimetable(const fs::path& folder) {
    NotePeriodListBackup(folder);
    std::vector<PeriodRec> list;
    std::vector<PeriodListProblem> problems;
    if (ReadPeriodListFile(PeriodListFileToRead(folder), list, problems) != 0 || list.empty())
        return {};
    return PeriodTimetableFileName(list.front());
}

fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

bool OutputAllowed(const fs::path& output, const fs::path& dataFolder) {
    ProgramFolders folders;
    folders.data = dataFolder;
    folders.program = ProgramFolder();
    std::string refusal = OutputFileRefusal(output, folders);
    if (refusal.empty()) return true;
    for (char& ch : refusal)
        if (ch == '\n') ch = ' ';
    std::fprintf(stderr, "kelmor-cli: %s: %s nothing written\n", output.string().c_str(), refusal.c_str());
    return false;
}

}  // namespace cli
