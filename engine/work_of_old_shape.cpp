/*
 * Keeps one pair's bytes in memory until a save in the same folder, then hands them over to be
 * written as backups and tells the user how that went. There is a single slot: a hold fills it,
 * the folder test guards it, and the first matching save empties it.
 */
#include "engine/work_of_old_shape.h"

#include <optional>
#include <utility>
#include <vector>

#include "data/files/file_names.h"
#include "data/files/folder_lock.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/state.h"

namespace {
// The bytes are a copy, first file first, so the caller's pair may go once it is held.
struct HeldWork {
    fs::path folder;
    std::vector<std::string> bytes;
    int lessons = 0;
};
// One slot for all folders: a second hold replaces the first, even one meant for another folder.
std::optional<HeldWork> g_heldWork;
StateResetter heldWorkResetter([] { g_heldWork.reset(); });

// 「A」と「B」.
std::string OldShapeFilesNamed(const std::vector<std::string>& files) {
    std::string text;
    // The opening bracket comes with the separator, so a single name gets no と and an empty list
    // gives an empty text.
    for (std::size_t i = 0; i < files.size(); ++i) text += (i > 0 ? "と「" : "「") + files[i] + "」";
    return text;
}
}  // namespace

void HoldWorkOfOldShape(const fs::path& folder, const TimetablePairText& work, int lessons) {
    // Normalised here and in WorkOfOldShapeHeld alike, so that "a/./b" and "a/b" count as the same
    // folder.
    HeldWork held{folder.lexically_normal(), {}, lessons};
    for (int file = 0; file < work.files && file < 2; ++file) held.bytes.push_back(work.bytes[std::size_t(file)]);
    g_heldWork = std::move(held);
}

bool WorkOfOldShapeHeld(const fs::path& folder) {
    return g_heldWork && g_heldWork->folder == folder.lexically_normal();
}

std::string WorkOfOldShapeKeptText(const std::string& name, int lessons, const std::string& files) {
    // files arrives already bracketed by OldShapeFilesNamed; only name gets its brackets here.
    return "いまのモードに置けなかった " + std::to_string(lessons) + "コマは、\n前のモードで作業したときのまま、\n" + files +
           "に残しました。\n時間割「" + DiskFileName(name) + "」を次に保存するまで残ります。";
}

void KeepWorkOfOldShapeBeside(const fs::path& folder, const std::string& name) {
    if (!WorkOfOldShapeHeld(folder)) return;
    // Taken out before the write, so the slot is empty however the write ends: a later save
    // neither repeats nor retries it.
    const HeldWork held = *std::exchange(g_heldWork, std::nullopt);
    std::vector<std::string> written;
    // Said with the folder free: the save that calls this may hold it still.
    if (KeepBytesAsTimetableBackups(folder, name, held.bytes, written) == 0) {
        const std::string text = WorkOfOldShapeKeptText(name, held.lessons, OldShapeFilesNamed(written));
        // The text is captured by value because the box may come up after this function has
        // returned.
        WhenFolderLockGoes([text] { ShowMessage(text, "時間割", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL); });
        return;
    }
    const std::string text = "いまのモードに置けなかった " + std::to_string(held.lessons) + "コマを、\n時間割「" +
                             DiskFileName(name) + "」の控えに書き込めませんでした。\nこれらのコマは残っていません。";
    WhenFolderLockGoes([text] { ShowMessage(text, "時間割", MB_OK | MB_ICONWARNING | MB_TASKMODAL); });
}
