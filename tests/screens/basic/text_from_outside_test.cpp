// Text that comes into the tables from outside the keyboard, by every way it comes: a name file read
// by 名称読込 (the teachers, the grades, the students), the exchange files of another person read by
// 読込/書出's 読込, a spreadsheet's cells pasted into a list, and a name given to kelmor-cli. Each way
// takes the one rule of a paste: a tab or a lone CR inside becomes one blank (a lone CR ends a line
// of a name file, as in the data files), and a bell or an
// escape refuses what came in, naming the character's code (and the line, for a file), with nothing
// changed on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTest>

#include "data/host/app_message.h"
#include "data/master/propagation.h"
#include "models/basic/master_list.h"
#include "models/basic/name_file.h"
#include "models/periods/shared_entry.h"
#include "platform/dialog_items.h"
#include "screens/basic/name_file_commands.h"
#include "screens/common/editable_list.h"
#include "screens/common/list_commands.h"
#include "screens/periods/import_export_dialog.h"
#include "tests/screens/basic/basic_screen_fixture.h"
#include "tests/support/qt/window_message_boxes.h"

// Named, so that no helper here meets one of another test file of the same unity build.
namespace text_from_outside_test {
using namespace basic_screen_test;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A text as one argument of the shell: in single quotes, each quote of its own closed around.
std::string ShellWord(const std::string& text) {
    std::string word = "'";
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The regular files of a folder and their bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path());
    return files;
}

// Shift-JIS names without their padding, as UTF-8.
std::vector<std::string> Trimmed(const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (std::string name : names) {
        while (!name.empty() && name.back() == ' ') name.pop_back();
        out.push_back(Utf8(name));
    }
    return out;
}

class TextFromOutside;

// One way for text to come in: bring puts the names (UTF-8) into the started program's tables and
// gives the texts of the boxes it showed (or what kelmor-cli said); held gives the names the table it
// fills holds (UTF-8, in table order).
struct Way {
    const char* name;
    bool senior;     // the senior-high demo (its students)
    int firstLine;   // the line of a file that holds the first name; 0 where no file is read
    bool needsSave;  // the tables are written by 基礎データ保存
    std::function<std::vector<std::string>(TextFromOutside&, const std::vector<std::string>&, bool refused)> bring;
    std::function<std::vector<std::string>(TextFromOutside&)> held;
    // Names with a tab and a lone CR, and what is stored of them.
    std::vector<std::string> given = {"山田\t花", "ab\rcd"};
    std::vector<std::string> stored = {"山田 花", "ab cd"};
};

void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }

class TextFromOutside : public ::testing::TestWithParam<Way> {
public:
    void SetUp() override {
        started_ = std::make_unique<StartedApp>(std::function<void(const fs::path&)>{},
                                                GetParam().senior ? SeniorDemoFolder() : DemoFolder());
        ASSERT_EQ(started_->started(), 1);
        frame().showNormal();
        frame().resize(1200, 800);
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
    void TearDown() override {
        while (frame().ActiveChild()) CloseActive();
        started_.reset();
    }
    CMainFrame& frame() { return started_->frame(); }
    const fs::path& folder() const { return started_->folder(); }
    void CloseActive() {
        if (CChildFrame* child = frame().ActiveChild()) child->close();
        Pump();
    }
    CEditableListCtrl* OpenList(int command) {
        frame().DispatchCommand(command);
        CChildFrame* child = frame().ActiveChild();
        if (!child) return nullptr;
        child->showNormal();
        child->setGeometry(0, 0, 1100, 600);
        Pump();
        return child->View() ? child->View()->findChild<CEditableListCtrl*>() : nullptr;
    }

    // 名称読込 of a name file holding the names, one a line, on the list of command.
    std::vector<std::string> ReadNameFile(int command, const std::vector<std::string>& names, bool refused) {
        std::vector<std::string> lines;
        for (const std::string& name : names) lines.push_back(Sjis(name));
        const fs::path file = files_ / "names.csv";
        WriteBytes(file, CrLf(lines));
        EXPECT_NE(OpenList(command), nullptr);
        const std::size_t before = messages_.boxes().size();
        dialogs_.Answer(kNameOpenDialogId, [file](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(QString::fromStdString(file.string()));
            d.accept();
        });
        if (refused) messages_.Answer(IDOK);
        frame().DispatchCommand(CMD_READ_NAMES);
        CloseActive();
        return BoxesSince(before);
    }

    // 読込 of the rooms that another person exported, with the names put into the code part's first
    // room lines (the line after its header holds the first).
    std::vector<std::string> ImportRooms(const std::vector<std::string>& names, bool refused) {
        TempDir parts;
        SharedSelection rooms{};
        rooms[kSharedRooms] = true;
        EXPECT_TRUE(ExportSharedData(g_settings.g_dataFolder, parts.path(), rooms, CurrentSharedShape()));
        const fs::path part = parts / "KLMCODB0_R.KLMI";
        std::string bytes = ReadBytes(part);
        std::size_t at = bytes.find("\r\n") + 2;
        for (const std::string& name : names) {
            EXPECT_EQ(bytes.compare(at, 1, "R"), 0) << "a room line";
            std::string field = Sjis(name);
            field.resize(10, ' ');
            bytes.replace(at + 11, 10, field);
            at = bytes.find("\r\n", at) + 2;
        }
        WriteBytes(part, bytes);
        const std::size_t before = messages_.boxes().size();
        CImportExportDlg dialog(&frame());
        dialog.SetFolder(parts.path());
        auto* check = dynamic_cast<QCheckBox*>(GetDlgItem(&dialog, CImportExportDlg::kCheckIds[kSharedRooms]));
        EXPECT_NE(check, nullptr);
        if (check) check->setChecked(true);
        messages_.Answer(IDYES);  // 以下の対象データを読み込みます。
        if (!refused) messages_.Answer(IDYES);  // 「読込」を開始しますか？
        messages_.Answer(IDOK);
        dialog.OnImport();
        std::vector<std::string> boxes = BoxesSince(before + 1);
        if (!refused && !boxes.empty() && boxes.back() == "読込が正常に完了しました。") boxes.pop_back();
        if (!refused && !boxes.empty()) boxes.erase(boxes.begin());  // the warning before the import
        return boxes;
    }

    // Each name pasted into the name of a teacher's row (from the first), as a spreadsheet's cell
    // comes, and Enter; a refused paste is left with Escape.
    std::vector<std::string> PasteTeachers(const std::vector<std::string>& names, bool refused) {
        CEditableListCtrl* list = OpenList(CMD_TEACHERS);
        EXPECT_NE(list, nullptr);
        if (!list) return {};
        WindowMessageBoxes boxes(&frame());
        for (std::size_t row = 0; row < names.size(); ++row) {
            const QRect cell = list->visualRect(list->model()->index(int(row), 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            EXPECT_TRUE(list->IsEditing());
            if (!list->IsEditing()) break;
            list->Editor()->selectAll();
            if (refused) boxes.Answer(IDOK);
            QGuiApplication::clipboard()->setText(QString::fromUtf8(names[row].c_str(), int(names[row].size())));
            QTest::keyClick(list->Editor(), Qt::Key_V, Qt::ControlModifier);
            Pump();
            QTest::keyClick(list->Editor(), refused ? Qt::Key_Escape : Qt::Key_Return);
            Pump();
            if (list->IsEditing()) QTest::keyClick(list->Editor(), Qt::Key_Escape);
        }
        CloseActive();
        return boxes.texts();
    }

    // kelmor-cli create, each name given to --save: what it said when it refused one.
    std::vector<std::string> SaveByCli(const std::vector<std::string>& names, bool refused) {
        std::vector<std::string> said;
        for (const std::string& name : names) {
            const ProgramRun run = RunProgram(std::string(KELMOR_CLI_PATH) + " create " + Quoted(folder()) +
                                              " --optimise none --seed 1 --save " + ShellWord(name) + " 2>&1");
            EXPECT_EQ(run.status, refused ? 2 : 0) << run.output;
            if (run.status != 0) said.push_back(run.output);
        }
        return said;
    }
    // The timetables saved in the data folder.
    std::vector<std::string> SavedTimetables() const {
        std::vector<std::string> names;
        for (const auto& [file, bytes] : Files(folder()))
            if (fs::path(file).extension() == ".KLM") names.push_back(fs::path(file).stem().string());
        return names;
    }

    void Restart() {
        while (frame().ActiveChild()) CloseActive();
        started_->Restart();
        ASSERT_EQ(started_->started(), 1);
    }

    ScriptedMessages messages_;
    ScriptedDialogs dialogs_;
    TempDir files_;

private:
    std::vector<std::string> BoxesSince(std::size_t first) const {
        std::vector<std::string> texts;
        for (std::size_t i = first; i < messages_.boxes().size(); ++i) texts.push_back(messages_.boxes()[i].text);
        return texts;
    }
    std::unique_ptr<StartedApp> started_;
};

std::vector<std::string> NamesOf(int screen) { return Trimmed(ExportedNames(screen)); }

const Way kWays[] = {
    {"NameFileOfTeachers", false, 1, true,
     [](TextFromOutside& t, const auto& names, bool refused) { return t.ReadNameFile(CMD_TEACHERS, names, refused); },
     [](TextFromOutside&) { return NamesOf(SCREEN_TEACHERS); },
     // A lone CR ends a line of a name file, as in the data files.
     {"山田\t花", "ab\rcd"},
     {"山田 花", "ab", "cd"}},
    {"NameFileOfGrades", true, 1, true,
     [](TextFromOutside& t, const auto& names, bool refused) { return t.ReadNameFile(CMD_GRADES, names, refused); },
     [](TextFromOutside&) { return NamesOf(SCREEN_GRADES); },
     // A lone CR ends a line of a name file, as in the data files.
     {"山田\t花", "ab\rcd"},
     {"山田 花", "ab", "cd"}},
    {"NameFileOfStudents", true, 1, true,
     [](TextFromOutside& t, const auto& names, bool refused) { return t.ReadNameFile(CMD_STUDENTS, names, refused); },
     [](TextFromOutside&) { return NamesOf(kStudentListScreen); },
     // A lone CR ends a line of a name file, as in the data files.
     {"山田\t花", "ab\rcd"},
     {"山田 花", "ab", "cd"}},
    {"ExchangeFilesOfRooms", false, 2, false,
     [](TextFromOutside& t, const auto& names, bool refused) { return t.ImportRooms(names, refused); },
     [](TextFromOutside&) { return NamesOf(SCREEN_ROOMS); },
     // A lone CR ends an exchange file's line, as in the name files: a name field holds none.
     {"山田\t花"},
     {"山田 花"}},
    {"PasteIntoTheTeachersList", false, 0, true,
     [](TextFromOutside& t, const auto& names, bool refused) { return t.PasteTeachers(names, refused); },
     [](TextFromOutside&) { return NamesOf(SCREEN_TEACHERS); }},
    {"NameGivenToKelmorCli", false, 0, false,
     [](TextFromOutside& t, const auto& names, bool refused) { return t.SaveByCli(names, refused); },
     [](TextFromOutside& t) { return t.SavedTimetables(); },
     // A timetable's name holds no half-width blank (a file name the window refuses too): the tab
     // and the CR that kelmor-cli takes end the name, as a spreadsheet's cell ends.
     {"期末\t", "ab\r"},
     {"期末", "ab"}},
};

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A bell and an escape (the start of a sequence that would clear a terminal) are refused with
// their codes, and the line of a file that holds them, and change neither the tables nor a byte on
// disk. A name with a tab (a sheet's two cells) and one with a lone CR are taken with a blank in its
// place (a timetable's name, with the tab or CR at its end, without it; in a name file the lone CR
// ends the line, as in the data files, and makes two names): no data file holds a byte
// below 0x20 but its line ends, kelmor-cli check reads every file whole, and the next start holds
// every name as it was taken.
TEST_P(TextFromOutside, TabsAndLoneCarriageReturnsBecomeBlanksAndOtherControlCharactersAreRefused) {
    const Way& way = GetParam();
    const struct {
        const char* name;
        int code;
    } refusals[] = {{"多目\a的", 0x07}, {"\x1b[2J画面", 0x1B}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.code);
        const auto before = Files(folder());
        const std::vector<std::string> held = way.held(*this);
        const std::vector<std::string> said = way.bring(*this, {r.name}, true);
        ASSERT_EQ(said.size(), 1u);
        const std::string why = ControlCharacterText(r.code);
        EXPECT_NE(said[0].find(why), std::string::npos) << said[0];
        if (way.firstLine > 0) {
            EXPECT_NE(said[0].find(std::to_string(way.firstLine) + "行目：" + why), std::string::npos) << said[0];
        }
        EXPECT_EQ(said[0].find('\x1b'), std::string::npos) << "no escape is shown as it is";
        EXPECT_EQ(way.held(*this), held) << "nothing taken";
        if (way.needsSave) {
            messages_.Answer(IDYES);  // データを保存してもよろしいですか。
            frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
            Pump();
        }
        EXPECT_EQ(Files(folder()), before) << "no byte changed on disk";
    }

    const std::vector<std::string> taken = way.bring(*this, way.given, false);
    EXPECT_EQ(taken, std::vector<std::string>{}) << "taken without a word";
    const std::vector<std::string> held = way.held(*this);
    for (const std::string& name : way.stored) EXPECT_TRUE(Holds(held, name)) << name << " in " << testing::PrintToString(held);
    if (way.needsSave) {
        messages_.Answer(IDYES);  // データを保存してもよろしいですか。
        frame().DispatchCommand(CMD_SAVE_BASIC_DATA);
        Pump();
    }
    ASSERT_EQ(ControlByteInDataFiles(folder()), "");
    const ProgramRun check = RunProgram(std::string(KELMOR_CLI_PATH) + " check " + Quoted(folder()) + " 2>&1");
    EXPECT_EQ(check.status, 0) << check.output;
    Restart();
    EXPECT_EQ(way.held(*this), held) << "the next start holds every name";
}

INSTANTIATE_TEST_SUITE_P(EveryWay, TextFromOutside, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

}  // namespace text_from_outside_test
