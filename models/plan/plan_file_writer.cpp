#include "models/plan/plan_file_writer.h"

#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "data/files/changed_records.h"
#include "data/files/data_file.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/read_files.h"
#include "data/state.h"

PlanFileWrite WritePlanFile(const fs::path& folder, const char* name, std::string_view bytes, const char* caption) {
    if (WritingSwitchedOff()) return PlanFileWrite::kWritten;
    const std::string title = caption;
    // The user's word to save over another program's change, for the write that asked and no other.
    SaveOverWord word;
    for (;;) {
        std::optional<FolderLockHolder> busy;
        std::vector<fs::path> changed;
        std::string records;
        try {
            if (std::error_code ec; !fs::is_directory(folder, ec)) return PlanFileWrite::kFailed;
            const fs::path file(name);
            const std::string stem = file.stem().string();
            const fs::path target = ResolveExistingPath(folder, name);
            const fs::path backup = ResolveExistingPath(folder, stem + BackupExtensionOf(file.extension().string()));
            const fs::path temp = ResolveExistingPath(folder, stem + ".$$$");
            {
                // The box of a refusal waits until the lock is let go: no other computer waits on it.
                const FolderLock lock(folder);
                if (!lock.Held()) {
                    busy = lock.Holder();
                } else {
                    SaveOverUnderThisHold(std::exchange(word, {}), folder);
                    RefusedChangedFiles().clear();
                    TextFileWriter out;
                    out.SkipWhenHeldBy(target);
                    if (!out.Open(temp)) return PlanFileWrite::kFailed;
                    if (!out.WriteRaw(bytes)) {
                        out.Discard();
                        return PlanFileWrite::kFailed;
                    }
                    if (CommitTempFile(out, target, backup, temp) == 0) return PlanFileWrite::kWritten;
                    changed.swap(RefusedChangedFiles());
                    if (changed.empty()) return PlanFileWrite::kFailed;
                    word = ChangesSeen(changed);
                    records = ChangedRecordsText({{target, std::string(bytes)}});
                }
            }
        } catch (const std::bad_alloc&) {
            return PlanFileWrite::kFailed;
        }
        // Said with the folder free, also where a caller holds its lock around this write.
        if (busy) {
            WhenFolderLockGoes([holder = *busy, title] { TellFolderBusy(holder, title.c_str()); });
            return PlanFileWrite::kRefused;
        }
        // Where the box is said now, it offers to save over the change, naming what that undoes; at
        // Yes the write is done again, over the change the box named and no later one. A box said
        // later (a caller holds the lock) has no write left to do again: it offers no such way.
        if (FolderLockHoldSerial(folder) != 0) {
            WhenFolderLockGoes([changed, title] { TellFilesChangedSinceRead(changed, title); });
            return PlanFileWrite::kRefused;
        }
        word.given = TellFilesChangedSinceRead(changed, title, KeepWorkWay::kSaveOver, records);
        if (!word.given) return PlanFileWrite::kRefused;
    }
}
