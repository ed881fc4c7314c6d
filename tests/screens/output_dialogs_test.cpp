// The window's outputs never land on a file of the school: through the real main frame on both demo
// schools, installed as a new school leaves them (the settings in the program's folder, the data in
// data1 below it, a timetable made by kelmor-cli), the save dialogs of 書き出し, 印刷 to a PDF file,
// ファイリング, 名称書出 and the file of プリンタの設定 refuse a data file, a timetable and a settings
// file with a box before any question whether to replace it, every file of the installation
// staying byte for byte; and the dialogs open outside the data folder: in the user's documents
// folder, then in the last folder an output went to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>

#include "data/periods/periods.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/qt_printer.h"
#include "screens/common/export_commands.h"
#include "screens/basic/name_file_commands.h"
#include "screens/display/print_format_dialog.h"
#include "screens/display/template_manager_dialog.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

constexpr char kData[] = "data1";

// The demo moved below its installation folder, as a data set made there lies: the settings and the
// profile stay in the installation folder, [PATH] names ./data1; the timetable TEMP9999 made there.
void InstallBelow(const fs::path& install) {
    const fs::path data = install / kData;
    fs::create_directory(data);
    for (const auto& entry : fs::directory_iterator(install))
        if (entry.is_regular_file() && entry.path().extension() != ".env" && entry.path().extension() != ".ini")
            fs::rename(entry.path(), data / entry.path().filename());
    std::string settings = ReadBytes(install / "klmdefs8.env");
    settings.replace(0, settings.find("\r\n"), std::string("[PATH]=./") + kData);
    WriteBytes(install / "klmdefs8.env", settings);
    const ProgramRun run = RunProgram(std::string("\"") + KELMOR_CLI_PATH + "\" create \"" + data.string() + "\" --seed 1");
    ASSERT_EQ(run.status, 0) << run.output;
}

// The user's home for the life of the object: a fresh folder holding Documents.
class FreshHome {
public:
    FreshHome() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name)) kept_[name] = value;
        fs::create_directory(dir_ / "Documents");
        setenv("HOME", dir_.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_ / ".config").c_str(), 1);
    }
    ~FreshHome() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            if (kept_.count(name)) setenv(name, kept_[name].c_str(), 1);
            else unsetenv(name);
        }
    }
    fs::path Documents() const { return dir_ / "Documents"; }

private:
    TempDir dir_;
    std::map<std::string, std::string> kept_;
};

// A file dialog's folder, whole.
fs::path FolderOf(QDialog& d) { return fs::path(static_cast<QFileDialog&>(d).directory().absolutePath().toStdString()); }

// Offers each name to the save dialog, which must refuse it and stay open, then cancels it; the
// folder the dialog opened in is kept in opened.
ScriptedDialogs::Action OfferRefused(std::vector<fs::path> names, std::optional<fs::path>* opened) {
    return [names, opened](QDialog& d) {
        if (opened) *opened = FolderOf(d);
        for (const fs::path& name : names) {
            static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(name.string()));
            d.accept();
            EXPECT_TRUE(d.isVisible()) << name << " was taken";
        }
        d.reject();
    };
}

// Accepts the save dialog on the file.
ScriptedDialogs::Action Accept(const fs::path& file, std::optional<fs::path>* opened) {
    return [file, opened](QDialog& d) {
        if (opened) *opened = FolderOf(d);
        static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file.string()));
        d.accept();
    };
}

class OutputDialogs : public ::testing::TestWithParam<bool> {
protected:
    // Checks that the boxes from first on are refusals naming the files, one each, and no question.
    void ExpectRefusals(std::size_t first, const std::vector<std::string>& names) {
        ASSERT_EQ(messages_.boxes().size(), first + names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const ScriptedMessages::Box& box = messages_.boxes()[first + i];
            EXPECT_NE(box.text.find(names[i]), std::string::npos) << box.text;
            EXPECT_NE(box.text.find("上書きできません"), std::string::npos) << box.text;
            EXPECT_EQ(box.flags & 0x0Fu, unsigned(MB_OK)) << "a refusal, no question: " << box.text;
        }
    }

    FreshHome home_;
    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
};

TEST_P(OutputDialogs, ThePrintAndExportDialogsRefuseTheSchoolsFilesAndOpenOutsideTheDataFolder) {
    StartedApp started(InstallBelow, GetParam() ? SeniorDemoFolder() : DemoFolder());
    ASSERT_EQ(started.started(), 1);
    const fs::path install = started.folder(), data = install / kData;
    ASSERT_TRUE(fs::exists(data / "TEMP9999.KLM"));
    CMainFrame& frame = started.frame();
    ASSERT_NE(started.OpenScreen(SCREEN_ALL_CLASSES), nullptr);
    const std::map<std::string, std::string> before = FolderEntries(install);
    const std::vector<fs::path> school = {data / "KLMPIEB0.DAT", data / "TEMP9999.KLM", install / "klmdefs8.env"};
    const std::vector<std::string> names = {"KLMPIEB0.DAT", "TEMP9999.KLM", "klmdefs8.env"};

    // 書き出し > CSV: refused each time; the dialog opened in the documents folder.
    std::optional<fs::path> opened;
    dialogs_.Press(CExportFormatDlg::kDialogId, CExportFormatDlg::kOkButton);
    dialogs_.Answer(kExportSaveDialogId, OfferRefused(school, &opened));
    for (std::size_t i = 0; i < school.size(); ++i) messages_.Answer(IDOK);
    frame.DispatchCommand(CMD_EXPORT);
    Pump();
    ExpectRefusals(0, names);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, home_.Documents());
    EXPECT_EQ(EntryDifferences(before, FolderEntries(install)), "");

    // An export elsewhere: the next dialog opens in that folder.
    TempDir out;
    const fs::path csv = out / "classes.csv";
    dialogs_.Press(CExportFormatDlg::kDialogId, CExportFormatDlg::kOkButton);
    dialogs_.Answer(kExportSaveDialogId, Accept(csv, nullptr));
    messages_.Answer(IDOK);  // ファイリングが終了しました。
    frame.DispatchCommand(CMD_EXPORT);
    Pump();
    ASSERT_TRUE(fs::exists(csv));

    // 印刷 to a PDF file without a system printer: refused the same way, in the folder last used.
    if (!QtSystemPrinterProvider::SystemHasPrinter()) {
        ScopedPrinterProvider use(SystemPrinters());
        const std::size_t first = messages_.boxes().size();
        dialogs_.Press(CTemplateManagerDlg::kDialogId, CTemplateManagerDlg::kPrint);
        dialogs_.Answer(kPdfSaveDialogId, OfferRefused(school, &opened));
        // The refusals, and 印字してもよろしいですか wherever it is asked.
        messages_.AllowUnexpected(IDYES);
        frame.DispatchCommand(CMD_PRINT);
        Pump();
        SystemPrinters().SetStandInFile({});
        EXPECT_EQ(*opened, out.path());
        std::vector<std::string> refusals;
        for (std::size_t i = first; i < messages_.boxes().size(); ++i) {
            const std::string& text = messages_.boxes()[i].text;
            if (text.find("上書き") == std::string::npos) continue;
            EXPECT_NE(text.find("上書きできません"), std::string::npos) << "no question to replace: " << text;
            refusals.push_back(text);
        }
        ASSERT_EQ(refusals.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_NE(refusals[i].find(names[i]), std::string::npos);
    }
    EXPECT_EQ(EntryDifferences(before, FolderEntries(install)), "");
}

// ファイリング of the print format dialog, 名称書出 of a list screen and a PDF file named in プリンタの設定
// go through the same check.
TEST_P(OutputDialogs, FilingNameFilesAndThePrintSetupRefuseTheSchoolsFiles) {
    StartedApp started(InstallBelow, GetParam() ? SeniorDemoFolder() : DemoFolder());
    ASSERT_EQ(started.started(), 1);
    const fs::path install = started.folder(), data = install / kData;
    CMainFrame& frame = started.frame();
    const std::map<std::string, std::string> before = FolderEntries(install);
    TempDir pdf;
    QtPdfPrinterProvider printer(QString::fromStdString((pdf / "page.pdf").string()));
    ScopedPrinterProvider use(printer);

    ASSERT_NE(started.OpenScreen(SCREEN_ALL_CLASSES), nullptr);
    dialogs_.Press(CPrintFormatDlg::kDialogId, CPrintFormatDlg::kFiling);
    dialogs_.Press(CFilingKindDlg::kDialogId, CFilingKindDlg::kOkButton);
    dialogs_.Answer(kFilingSaveDialogId, OfferRefused({data / "KLMCLAB0.DAT", install / "Kelmor.ini"}, nullptr));
    messages_.Answer(IDOK);
    messages_.Answer(IDOK);
    messages_.AllowUnexpected(IDOK);
    frame.DispatchCommand(CMD_FORMAT);
    Pump();
    ExpectRefusals(0, {"KLMCLAB0.DAT", "Kelmor.ini"});

    frame.DispatchCommand(CMD_GRADES);
    Pump();
    const std::size_t first = messages_.boxes().size();
    dialogs_.Answer(kNameSaveDialogId, OfferRefused({data / "KLMGRAB0.DAT", data / kPeriodListFileName}, nullptr));
    messages_.Answer(IDOK);
    messages_.Answer(IDOK);
    frame.DispatchCommand(CMD_WRITE_NAMES);
    Pump();
    ExpectRefusals(first, {"KLMGRAB0.DAT", kPeriodListFileName});

    // プリンタの設定 with the PDF file printer: the file named there is refused before the system
    // dialog's own question, which would follow the click on its print button.
    if (!QtSystemPrinterProvider::SystemHasPrinter()) {
        ScopedPrinterProvider system(SystemPrinters());
        const std::size_t shown = messages_.boxes().size();
        dialogs_.Answer(kPrintSetupDialogId, [&](QDialog& d) {
            auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* buttons = d.findChild<QDialogButtonBox*>();
            ASSERT_TRUE(file && buttons);
            file->setText(QString::fromStdString((data / "TEMP9999.KLM").string()));
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
            EXPECT_TRUE(d.isVisible()) << "the file was taken";
            d.reject();
        });
        messages_.Answer(IDOK);
        frame.DispatchCommand(CMD_PRINT_SETUP);
        Pump();
        ExpectRefusals(shown, {"TEMP9999.KLM"});
    }
    EXPECT_EQ(EntryDifferences(before, FolderEntries(install)), "");
}

INSTANTIATE_TEST_SUITE_P(BothDemoSchools, OutputDialogs, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SeniorHigh" : "JuniorHigh"; });

}  // namespace
