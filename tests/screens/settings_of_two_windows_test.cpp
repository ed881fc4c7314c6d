// The installation's settings (klmdefs8.env) of two windows of one installation: the other window, a
// process of its own started as this one, saves 表示桁数 9 in its 環境設定. This window's 環境設定 and
// 拡大 then write only the settings this window changed, and the other's 9 stays; a setting that both
// windows changed is not written over: the box names the file and the setting, and nothing is
// written (the folder hashed before and after). The whole file had been rewritten with this window's
// values, [SLEN]=8 over the other's 9, with no box and no backup.
#include <gtest/gtest.h>

#include <string>

#include "data/files/settings_file.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "screens/basic/env_settings_dialog.h"
#include "shell/command_ids.h"
#include "tests/app/started_app.h"
#include "tests/support/fault_steps.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The value of a key's line in the settings file's bytes ("" when no line has it).
std::string ValueIn(const std::string& file, const std::string& key) {
    const std::size_t at = file.find("\r\n" + key + "=");
    if (at == std::string::npos) return {};
    const std::size_t start = at + 3 + key.size();
    return file.substr(start, file.find("\r\n", start) - start);
}

// 環境設定 with the length and the print size given ("" leaves the field as shown), then OK.
void EnvironmentSettings(StartedApp& started, const QString& length, const QString& size) {
    ScriptedDialogs dialogs;
    dialogs.Answer(CEnvSettingsDlg::kDialogId, [&](QDialog& d) {
        if (!length.isEmpty()) SetDlgItemText(&d, CEnvSettingsDlg::kLengthEditId, length);
        if (!size.isEmpty()) SetDlgItemText(&d, CEnvSettingsDlg::kSizeId, size);
        ClickDlgButton(&d, CEnvSettingsDlg::kOkId);
        if (d.isVisible()) d.reject();
    });
    started.frame().DispatchCommand(CMD_ENV_SETTINGS);
    Pump();
}

}  // namespace

TEST(SettingsOfTwoWindows, EachWindowWritesTheSettingsItChangedAndNoneOverTheOthersChangeOfTheSame) {
    ScriptedMessages messages;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    const fs::path folder = started.folder(), settings = folder / kSettingsFileName;
    ASSERT_EQ(ValueIn(ReadBytes(settings), "[SLEN]"), "8");
    ASSERT_EQ(RunAsAnotherProgram([folder] {
                  g_settings.g_subjectNameLen = 9;
                  return WriteSettingsFile(kSettingsBaseName, folder) == SETTINGS_WRITTEN;
              }),
              0);
    ASSERT_EQ(ValueIn(ReadBytes(settings), "[SLEN]"), "9");

    // 環境設定: the print size only.
    EnvironmentSettings(started, {}, "14");
    std::string file = ReadBytes(settings);
    EXPECT_EQ(ValueIn(file, "[PSIZE]"), "5");
    EXPECT_EQ(ValueIn(file, "[SLEN]"), "9") << "the other window's 表示桁数";
    EXPECT_EQ(g_settings.g_subjectNameLen, 8) << "this window keeps its own until it changes it";

    // 拡大 on the 全クラス display.
    ASSERT_NE(started.OpenScreen(501), nullptr);
    const std::string sizeBefore = ValueIn(file, "[FONTSIZECHG]");
    started.frame().DispatchCommand(CMD_ZOOM_IN);
    Pump();
    file = ReadBytes(settings);
    EXPECT_NE(ValueIn(file, "[FONTSIZECHG]"), sizeBefore);
    EXPECT_EQ(ValueIn(file, "[FONTSIZECHG]"), std::to_string(g_settings.g_changedFontSize));
    EXPECT_EQ(ValueIn(file, "[SLEN]"), "9");
    EXPECT_TRUE(messages.boxes().empty()) << messages.boxes().front().text;

    // 表示桁数 10 here, which the other window changed too: nothing is written, the box says why.
    const auto hashed = FolderHashes(folder);
    messages.Answer(IDOK);
    EnvironmentSettings(started, "10", {});
    EXPECT_EQ(EntryDifferences(hashed, FolderHashes(folder)), "");
    ASSERT_EQ(messages.boxes().size(), 1u);
    EXPECT_EQ(messages.boxes()[0].text,
              "次のファイルは、読み込んだ後に\n別のプログラムが変更しました。\nklmdefs8.env（科目名称の表示長さ）\n保存を中止しました。\n"
              "変更した設定は、このウィンドウを閉じるまで使います。");
    EXPECT_EQ(messages.boxes()[0].caption, "環境設定");
    EXPECT_FALSE(messages.boxes()[0].underLock);
    EXPECT_EQ(g_settings.g_subjectNameLen, 10) << "used by this window";
}
