/*
 * Supplies the values a print template starts from and fills the data folder with templates that
 * are absent there. CreateDefaultLayoutTemplates works in three passes under one folder lock: it
 * makes a template for each print kind, removes the display settings files, then copies the
 * shipped templates. The first two passes must keep that order, because the first reads the
 * settings files that the second deletes. InitTemplateDefaults serves the kinds that have no
 * settings file.
 */
#include "models/print/default_templates.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/replace_file.h"
#include "data/state.h"
#include "models/display/display_views.h"
#include "models/print/layout_file.h"
#include "data/files/folder_file_changes.h"

namespace {
constexpr int kPrintKinds = 17;
// "title デフォルトテンプレート"
constexpr char kDefaultTitleLine[] =
    "title \x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67\x83\x65\x83\x93\x83\x76\x83\x8C\x81\x5B\x83\x67";

// Does not look whether the target exists, so the caller must check first. The temporary name
// replaces the last extension only: KLMPRN3-001.DAT gets KLMPRN3-001.$$$ in the same folder.
bool CopyFileNew(const fs::path& from, const fs::path& to) {
    std::string bytes;
    fs::path temp = to;
    temp.replace_extension(".$$$");
    return ReadWholeFile(from, bytes) && WriteWholeFile(to, temp, bytes);
}

// Only the name is raised to upper case, so the tail must be passed in capitals or it does not
// match.
bool EndsWithNoCase(const std::string& name, const std::string& tail) {
    if (name.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(name[name.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// "KLMPRN<k>-<nnn>.DAT.ORG" (letters of any case).
bool IsShippedTemplateName(const std::string& name) {
    std::string upper;
    for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
    // Only the prefix, the tail and a hyphen somewhere are tested; the digits are not.
    // "klmprn3-001.dat.org" passes.
    if (upper.rfind("KLMPRN", 0) != 0 || !EndsWithNoCase(upper, ".DAT.ORG")) return false;
    return upper.find('-') != std::string::npos;
}
}  // namespace

// Starts from the defaults of the kind's display screen and then overrides what differs for print.
// The overrides stay after InitDisplayDefaults so that the call cannot replace them.
void InitTemplateDefaults(int kind, DisplayLayoutRec& layout, PrintFormatRec& format) {
    const int screen = ScreenOfPrintKind(kind);
    InitDisplayDefaults(screen, layout, format);
    const DisplayScreenInfo* info = FindDisplayScreen(screen);
    if (info && !info->allEntities) layout.xx = PrintedWeekDays(0);
    // The vertical print-layout kinds lay their tables down the page.
    layout.ty = kind == 10 || kind == 13 || kind == 16 ? 2 : 1;
    format.font = SettingsPrintFont();
    format.type = TEMPLATE_USER;
    format.title.clear();
}

int CreateDefaultLayoutTemplates(const fs::path& programFolder) {
    if (WritingSwitchedOff()) return 0;
    const fs::path& data = g_settings.g_dataFolder;
    // All of them under one hold of the folder's lock, or none while another program holds it: the
    // next start makes them.
    const FolderLock lock(data);
    if (!lock.Held()) {
        NoteFolderLockRefusal(lock.Holder());
        return kTemplatesNotMadeFolderHeld;
    }
    // Counts made and copied templates together; a file that fails to be written is passed over
    // and not counted.
    int made = 0;
    for (int kind = 1; kind <= kPrintKinds; ++kind) {
        // The last four characters, the extension, are cut off so that the same base can take .DAT
        // and .BAK.
        const std::string base = DefaultTemplateFileName(kind).substr(0, DefaultTemplateFileName(kind).size() - 4);
        if (FileExists(ResolveExistingPath(data, base + ".DAT"))) continue;
        const fs::path settings = ResolveExistingPath(data, DisplaySettingsFileName(kind));
        const fs::path target = data / (base + ".DAT");
        if (FileExists(settings)) {
            // The view's last settings become the default template, marked as such by the two lines
            // after them (the later key wins when read).
            std::string bytes;
            if (!ReadWholeFile(settings, bytes)) continue;
            // Without a line end here the title line would be joined to the last setting and
            // neither could be read as its own line.
            if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
            bytes += std::string(kDefaultTitleLine) + "\r\n" + "type 0\r\n";
            fs::path temp = target;
            temp.replace_extension(".$$$");
            if (!WriteWholeFile(target, temp, bytes)) continue;
            ++made;
            continue;
        }
        DisplayLayoutRec layout;
        PrintFormatRec format;
        InitTemplateDefaults(kind, layout, format);
        // Skips the six bytes of "title " and keeps the name alone, since the record holds the
        // value without its key.
        format.title = std::string(kDefaultTitleLine).substr(6);
        format.type = TEMPLATE_DEFAULT;
        ClampLayoutValues(layout, format);
        if (WriteLayoutFile(data, base, layout, format) == LAYOUT_FILE_WRITTEN) ++made;
        // A first template has no earlier version to keep.
        RemoveFolderFile(ResolveExistingPath(data, base + ".BAK"));
    }
    // The views' display settings last for one run of the program.
    for (int kind = 1; kind <= kPrintKinds; ++kind) {
        // Runs for kinds whose template already existed too, so no old settings file is left for a
        // later start to pick up.
        const std::string name = DisplaySettingsFileName(kind);
        RemoveFolderFile(ResolveExistingPath(data, name));
        RemoveFolderFile(ResolveExistingPath(data, name.substr(0, name.size() - 4) + ".BAK"));
    }
    std::error_code ec;
    // The error_code forms make a folder that is absent or cannot be opened count as having no
    // shipped templates, instead of throwing.
    if (!programFolder.empty() && fs::is_directory(programFolder, ec)) {
        std::vector<std::string> shipped;
        for (const auto& entry : fs::directory_iterator(programFolder, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(ec) && IsShippedTemplateName(name)) shipped.push_back(name);
        }
        // Directory order is not defined, so sorting gives the same copying order on each run.
        std::sort(shipped.begin(), shipped.end());
        for (const std::string& name : shipped) {
            const std::string target = name.substr(0, name.size() - 4);
            // The kinds' own default templates were made above, so a shipped file of the same
            // name, such as KLMPRN3-000.DAT.ORG, is copied only if that one could not be made.
            if (FileExists(ResolveExistingPath(data, target))) continue;
            if (CopyFileNew(programFolder / name, data / target)) ++made;
        }
    }
    return made;
}

