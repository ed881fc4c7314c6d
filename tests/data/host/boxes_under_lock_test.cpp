// A box waits for the user as long as the user likes: shown while this process holds a folder's
// lock, it keeps every other program from that folder. The suite's scripted boxes fail the test
// that shows one so; the same box shown once the lock is let go passes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "data/files/folder_lock.h"
#include "data/host/message_service.h"
#include "tests/support/test_support.h"

namespace {

fs::path LockedFolder() {
    static TempDir dir;
    return dir.path();
}

void BoxWhileHolding() {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    const FolderLock lock(LockedFolder());
    ASSERT_TRUE(lock.Held());
    static_cast<void>(ShowMessage("前回の「読込」が完了していなかったため、読込前のデータに戻しました。", "時間割作成システム", MB_OK));
}

void BoxOnceLetGo() {
    ScriptedMessages messages;
    messages.Answer(IDOK);
    {
        const FolderLock lock(LockedFolder());
        ASSERT_TRUE(lock.Held());
        WhenFolderLockGoes([] {
            static_cast<void>(ShowMessage("前回の「読込」が完了していなかったため、読込前のデータに戻しました。", "時間割作成システム", MB_OK));
        });
        EXPECT_TRUE(messages.boxes().empty()) << "said while the folder was held";
    }
    EXPECT_EQ(messages.boxes().size(), 1u);
}

}  // namespace

TEST(BoxesUnderLock, AScriptedBoxShownWhileThisProcessHoldsAFolderFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(BoxWhileHolding(), "a box waited with the folder held");
    BoxOnceLetGo();
    EXPECT_FALSE(AnyFolderLockHeldByThisProcess());
}
