/*
 * Decides whether an output path clashes with a file that the program keeps, and words the refusal
 * for the user. The rules run in a fixed order and the first that matches gives the message; an
 * empty string means no objection. Paths are compared only after WholePath has been applied to
 * them. The disk is asked about what exists, but nothing is written.
 */
#include "data/files/output_files.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "data/files/file_util.h"
#include "data/files/installation_files.h"
#include "data/state.h"

namespace fs = std::filesystem;

namespace {
// The kinds of file the outputs write; the school keeps none of them in its data folder.
constexpr const char* kOutputExtensions[] = {".PDF", ".CSV", ".TXT", ".XML", ".XSL", ".CSS"};

bool IsOutputKind(const fs::path& path) {
    std::string extension = path.extension().string();
    // The table is in upper case, so ".pdf" matches as ".PDF". The cast matters because toupper is
    // undefined for a negative char.
    for (char& ch : extension) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return std::find(std::begin(kOutputExtensions), std::end(kOutputExtensions), extension) !=
           std::end(kOutputExtensions);
}

std::string Quoted(const fs::path& path) { return "「" + path.string() + "」"; }
}  // namespace

ProgramFolders CurrentProgramFolders(const fs::path& programFolder) {
    ProgramFolders folders;
    folders.data = g_settings.g_dataFolder;
    folders.installation = g_settings.g_installFolder;
    folders.program = programFolder;
    return folders;
}

fs::path WholeDataFolder(const ProgramFolders& folders) {
    fs::path data = folders.data;
    // An empty result switches off both data folder rules in OutputFileRefusal.
    if (data.empty()) return {};
    if (data.is_relative() && !folders.installation.empty()) data = WholePath(folders.installation) / data;
    return WholePath(data);
}

std::string OutputFileRefusal(const fs::path& path, const ProgramFolders& folders) {
    if (path.empty()) return {};
    const fs::path output = WholePath(path);
    // Both names are tested because the resolved path can end in another name than the one given.
    if (IsInstallationFileName(output.filename().string()) || IsInstallationFileName(path.filename().string()))
        return Quoted(output.filename()) + "は時間割作成システムの設定ファイル名です。\n"
               "上書きできません。\n別のファイル名を指定してください。";
    const fs::path data = WholeDataFolder(folders);
    const fs::path folder = output.parent_path();
    if (!data.empty() && IsWithinFolder(folder, data) && folder != data)
        return Quoted(folder) + "はデータのフォルダの中のフォルダです。\n"
               "ここには書き出せません。\n別のフォルダを指定してください。";
    std::error_code ec;
    // A folder named like "x.pdf" passes the extension test, hence the second check.
    if (!data.empty() && folder == data && (!IsOutputKind(output) || fs::is_directory(output, ec)))
        return Quoted(output.filename()) + "はデータのフォルダのファイル名です。\n"
               "上書きできません。\n別の名前か、別のフォルダを指定してください。";
    // Only an existing file is refused here; a new name in the program folder passes.
    if (!folders.program.empty() && IsWithinFolder(output, WholePath(folders.program)) && fs::exists(output, ec))
        return Quoted(output.filename()) + "は時間割作成システムのファイルです。\n"
               "上書きできません。\n別の名前か、別のフォルダを指定してください。";
    return {};
}
