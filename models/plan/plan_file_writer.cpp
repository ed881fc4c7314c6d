#include "models/plan/plan_file_writer.h"

#include <new>
#include <string>

#include "data/files/file_util.h"
#include "data/state.h"

bool WritePlanFile(const fs::path& folder, const char* name, std::string_view bytes) {
    if (WritingSwitchedOff()) return true;
    try {
        const fs::path target = ResolveExistingPath(folder, name);
        // A file that already holds these bytes stays as it is: closing a screen without a change
        // writes nothing.
        if (std::string held; FileExists(target) && ReadWholeFile(target, held) && held == bytes) return true;
        const fs::path temp = target.parent_path() / (target.stem().string() + ".$$$");
        RemoveFile(temp);
        TextFileWriter out;
        if (!out.Open(temp)) return false;
        if (!out.WriteRaw(bytes)) {
            out.Discard();
            return false;
        }
        if (!out.Close() || !RenameFile(temp, target)) {
            RemoveFile(temp);
            return false;
        }
        SyncFolder(target.parent_path());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
