#include "app/timetable_app.h"

#include <cstdio>
#include <system_error>

#include <QApplication>
#include <QIcon>
#include <QDir>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>

#include "app/main_frame.h"
#include "app/program_icon.h"
#include "app/splash.h"
#include "app/startup_dialog.h"
#include "app/startup_steps.h"
#include "app/timetable_file_dialog.h"
#include "data/files/basic_settings.h"
#include "data/files/data_file.h"
#include "data/files/file_names.h"
#include "data/files/file_util.h"
#include "data/files/folder_lock.h"
#include "data/files/plan_base_files.h"
#include "data/files/read_files.h"
#include "data/files/installation_files.h"
#include "data/files/settings_file.h"
#include "data/files/timetable_pair.h"
#include "data/host/message_service.h"
#include "data/host/styled_line.h"
#include "data/master/code_dict.h"
#include "data/master/startup_conversions.h"
#include "data/periods/periods.h"
#include "data/periods/work_timetable.h"
#include "data/state.h"
#include "data/store/startup_load.h"
#include "data/tables.h"
#include "data/timetable/pieces.h"
#include "engine/overview_map.h"
#include "models/display/comparison.h"
#include "models/periods/new_data_set.h"
#include "models/print/default_templates.h"
#include "models/print/layout_file.h"
#include "models/print/pld_file.h"
#include "platform/modal_dialog.h"
#include "platform/program_folder.h"
#include "platform/qt_message_service.h"
#include "platform/qt_printer.h"
#include "shell/app_state.h"
#include "shell/screen_views.h"
#include "shell/standard_data.h"
#include "ui/progress_dialogs.h"

CTimetableApp* theApp = nullptr;

namespace {
// The name of the single-instance lock.
constexpr char kInstanceLockName[] = "kelmor-hPrevInstance.lock";

fs::path DefaultLockFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return fs::path(folder.toStdString()) / kInstanceLockName;
}

// The main window starts maximised. Where no window manager carries the request out (a bare X
// server), it still fills the screen's free area rather than keep the size it was made with.
// True when the timetable picked in the data-setting dialog (its file name, NAME.KLM) is there as a
// reader reads it, in the current period's folder.
bool PickedTimetableStands(const std::string& picked) {
    return FileExists(TimetablePairFileToRead(CurrentPeriodFolder(), TimetablePairName(picked), 0));
}

void ShowFillingScreen(QWidget& window) {
    if (const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}

// While the start-up's progress window is up, the messages of the load are shown with the window
// hidden, and it comes back after each.
class ProgressHidingMessages : public IMessageService {
public:
    ProgressHidingMessages(IMessageService& inner, QWidget& window) : inner_(inner), window_(window) {}
    int Show(const std::string& text, const std::string& caption, unsigned flags) override {
        const bool shown = window_.isVisible();
        if (shown) window_.hide();
        const int answer = inner_.Show(text, caption, flags);
        if (shown) window_.show();
        return answer;
    }
    void Beep() override { inner_.Beep(); }

private:
    IMessageService& inner_;
    QWidget& window_;
};

// Installs a message service for a scope and puts the one before back.
class ScopedMessages {
public:
    explicit ScopedMessages(IMessageService& service) : previous_(&Messages()) { SetMessageService(&service); }
    ~ScopedMessages() { SetMessageService(previous_); }
    ScopedMessages(const ScopedMessages&) = delete;
    ScopedMessages& operator=(const ScopedMessages&) = delete;

private:
    IMessageService* previous_;
};

// The current directory for a scope: the data-setting dialog's folder browser may move it, and
// the settings files and shipped templates are found there.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() { kept_ = fs::current_path(error_); }
    ~CurrentDirectoryGuard() {
        std::error_code ec;
        if (!error_) fs::current_path(kept_, ec);
    }
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::error_code error_;
    fs::path kept_;
};
}  // namespace

std::string FolderNotFoundText(const fs::path& folder) {
    return "フォルダ「" + folder.string() + "」が開けません。\n時間割作成システムを終了します。";
}

std::string SettingsFileMissingText(const char* fileName, const fs::path& folder, bool present) {
    return std::string("設定ファイル「") + fileName + "」" +
           (present ? "が読み込めません。" : "がなく、作成できませんでした。") + "\nフォルダ: " + folder.string() +
           "\n時間割作成システムを終了します。";
}

bool ParseStartupOptions(const QStringList& arguments, StartupOptions& options, std::string& error) {
    bool folderGiven = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--no-splash") {
            options.splash = false;
        } else if (a == "--accept-startup-dialog") {
            options.acceptStartupDialog = true;
        } else if (a.startsWith("--")) {
            error = "unknown option " + a.toStdString();
            return false;
        } else if (folderGiven) {
            error = "more than one folder given";
            return false;
        } else {
            options.folder = a.toStdString();
            folderGiven = true;
        }
    }
    return true;
}

CTimetableApp::CTimetableApp(StartupOptions options) : options_(std::move(options)) {
    theApp = this;
    g_app.g_screenOpenFlags = {};
    g_app.g_lastChildMaximized = 1;
    AddCommands();
}

CTimetableApp::~CTimetableApp() {
    delete mainFrame_.data();
    ExitInstance();
    SetFolderLockTakeOverOffered(false);
    SetFolderSettling(nullptr);
    SetFilesChangedTeller(nullptr);
    if (theApp == this) theApp = nullptr;
}

CMainFrame* CTimetableApp::MainFrame() const { return mainFrame_; }

bool CTimetableApp::AcquireSingleInstance() {
    const fs::path path = options_.lockFile.empty() ? DefaultLockFile() : options_.lockFile;
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(path.string()));
    // A lock left by a copy that is no longer running is taken over (its process is gone).
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) return true;
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    if (error == QLockFile::LockFailedError) return false;
    // The lock cannot be made at all (no room, no rights): the program runs without it.
    std::fprintf(stderr, "kelmor: the single-instance lock %s cannot be made\n", path.string().c_str());
    return true;
}

int CTimetableApp::InitInstance() {
    // Every way out before the event loop is a failure, unless the user ended the start.
    exitStatus_ = kStartFailed;
    // Every window, the boxes of a failed start included, shows the program's own icon.
    QApplication::setWindowIcon(ProgramIcon());
    if (!options_.folder.empty()) {
        std::error_code ec;
        fs::current_path(options_.folder, ec);
        if (ec) {
            std::fprintf(stderr, "kelmor: no folder %s\n", options_.folder.string().c_str());
            ShowMessage(FolderNotFoundText(options_.folder), kSystemCaption, MB_OK | MB_ICONERROR);
            return 0;
        }
    }
    if (!AcquireSingleInstance()) {
        Messages().Beep();
        ShowMessage("既に起動されています。", kSystemCaption, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // What a killed comparison of an earlier run kept aside goes.
    static_cast<void>(RemoveComparisonFoldersOfEndedRuns());
    // The start lists each folder once, however many names it looks for there (a dialog or a box
    // that waits for the user lists it again after); the window's commands list it as they run.
    const FolderListingScope listing;
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    // The program is its own installer: a first start in a new or empty folder writes the
    // installation's files with their defaults (a junior-high installation, whose new data sets
    // can start from the shipped standard data) and goes on to the data-setting dialog.
    // Kelmor.ini names the school level: a file that is there but cannot be read stops the start
    // rather than guess the level.
    g_settings.g_installFolder = here;
    RecoverInstallationRewrites(here);
    const InstallationFiles installation = FindInstallationFiles(here);
    const fs::path& iniFile = installation.ini;
    static_cast<void>(RestoreMissingFromBackup(iniFile, installation.iniBackup));
    if (!fs::exists(iniFile, ec)) static_cast<void>(WriteDefaultIniFile(here, EDITION_JUNIOR_HIGH));
    if (!fs::is_regular_file(iniFile, ec)) {
        std::fprintf(stderr, "kelmor: no %s in %s\n", kIniFileName, here.string().c_str());
        ShowMessage(SettingsFileMissingText(kIniFileName, here, fs::exists(iniFile, ec)), kSystemCaption,
                    MB_OK | MB_ICONERROR);
        return 0;
    }
    ReadIniSettings(here);
    g_settings.g_edition = ReadIniEdition(EDITION_SENIOR_HIGH, here);
    const fs::path& settingsFile = installation.settings;
    if (!fs::exists(settingsFile, ec) && !fs::exists(installation.settingsBackup, ec))
        static_cast<void>(WriteDefaultSettingsFile(here));
    if (ReadSettingsFile(settingsFile) == 0) {
        std::fprintf(stderr, "kelmor: no %s in %s\n", kSettingsFileName, here.string().c_str());
        const bool present = fs::exists(settingsFile, ec);
        ShowMessage(SettingsFileMissingText(kSettingsFileName, here, present), kSystemCaption, MB_OK | MB_ICONERROR);
        return 0;
    }
    SettleNewDataSetAtStart(here);
    CSplashWnd::EnableSplash(options_.splash ? 1 : 0);
    // Orange, blue and red, each as green, blue, red.
    g_screenColors.g_highlightColors = {{{128, 0, 255}, {0, 255, 0}, {0, 0, 255}}};
    // The drawn controls and the sheets fill with the platform's button face.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    g_drawing.g_btnFaceColor = RGB(buttonFace.red(), buttonFace.green(), buttonFace.blue());

    mainFrame_ = new CMainFrame(*this);
    if (auto* qtMessages = dynamic_cast<QtMessageService*>(&Messages())) qtMessages->SetOwner(mainFrame_);
    if (mainFrame_->Create(options_.splash) != 0) {
        delete mainFrame_.data();
        return 0;
    }
    ShowFillingScreen(*mainFrame_);
    mainFrame_->update();

    if (RunStartupSequence() != 1) return 0;
    int result = LoadPeriodAndPlanData();
    // Where the folder holds no working copy now, one that another program makes later is its own.
    if (result != 0) NoteWorkCopyAbsent(g_periods.g_curPeriod);
    // Every run starts with the default rectangles of the screens.
    g_app.g_screenRectSaved = {};
    if (!selectedTimetable.empty() && !PickedTimetableStands(selectedTimetable)) {
        // Another program took it away after the list was made: nothing is opened as new in its
        // place, and the period list keeps the timetable it names.
        ShowMessage("時間割ファイル「" + DiskFileName(selectedTimetable) + "」が見つかりませんでした。\n時間割は開かれていません。",
                    "時間割", MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    } else if (!selectedTimetable.empty()) {
        CTimetableFileDlg dialog(mainFrame_);
        result = dialog.OpenTimetableFile(std::string(selectedTimetable));
        // The timetable chosen is the whole year's from now on, as 時間割読込 makes it: the period
        // list says so on disk at once, so that the hour counts and kelmor-cli count it, and a
        // dialog closed later without a change writes nothing.
        if (result == 1) static_cast<void>(WritePeriodListFile(g_settings.g_dataFolder / kPeriodListFileName));
    }
    // Edits that an earlier run left in the print-layout tool's working set, saved in no set: taken
    // up as unsaved, so that the next PLDﾌｧｲﾙ保存 writes them, and said.
    if (result != 0 && TakeUpLayoutWorkLeftUnsaved())
        ShowMessage(kLayoutWorkLeftUnsavedText, "刷匠", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    ShowWizardAtStart();
    // The start is over: what the lock left to its holder refuses from now on is said.
    ClearFolderLockLeftToHolder();
    if (result != 0) exitStatus_ = kStartEnded;
    return result;
}

int CTimetableApp::RunStartupSequence() {
    InitConstantTexts();
    int accepted = 0;
    {
        CurrentDirectoryGuard keep;
        CDataSettingDlg dialog(mainFrame_);
        if (options_.acceptStartupDialog) {
            dialog.OnExecute();
        } else {
            RunModalDialog(dialog);
        }
        accepted = dialog.result() == QDialog::Accepted ? 1 : 0;
        dataSetChoice = dialog.DataSetChoice();
        autoPieceOption = dialog.AutoPieceOption();
        selectedTimetable = dialog.SelectedTimetable();
    }
    // A file that cannot be read is named by the load of the data folder, which reads it again.
    static_cast<void>(ReadBasicSettingsFile(g_settings.g_dataFolder, kBasicSettingsBaseName));
    if (!accepted) {
        // The user ended the program: no failure.
        exitStatus_ = kStartEnded;
        delete mainFrame_.data();
        return 0;
    }
    // The window's boxes are answered by the user: a lock left by a computer that is off is taken
    // over on the user's word, before the start writes into the folder, and what it left is then
    // settled as the start settles it.
    SetFolderLockTakeOverOffered(true);
    SetFolderSettling(&SettleAfterTakeOver);
    // A save that meets files another program changed since they were read offers to read them.
    OfferToReadChangedFolderAgain();
    OfferDataFolderTakeOverAtStart(g_settings.g_dataFolder);
    const auto writeSettings = [] {
        if (WriteSettingsFile(kSettingsBaseName) == SETTINGS_NOT_WRITTEN)
            ShowMessage("klmdefs8.envに書き込めませんでした。", kSystemCaption, MB_OK | MB_ICONWARNING);
    };
    const bool newDataSet = dataSetChoice == 4 || dataSetChoice == 5;
    // A new data set is named in the settings only once it is whole, its school information
    // written: one closed on the way leaves the settings naming the folder they named, and what it
    // wrote goes with the program's end.
    const auto abandonNewDataSet = [this] {
        if (UndoNewDataSet(g_settings.g_dataFolder)) {
            ForgetNewDataSet(g_settings.g_installFolder);
        } else {
            const std::string why = UnfinishedDataSetRefusal(g_settings.g_dataFolder);
            ShowMessage("作成を取り消したデータを削除できませんでした。\n" + g_settings.g_dataFolder.string() +
                            (why.empty() ? "" : "\n" + why),
                        kSystemCaption, MB_OK | MB_ICONWARNING);
        }
        exitStatus_ = kStartEnded;
        delete mainFrame_.data();
        return 0;
    };
    if (!newDataSet) writeSettings();
    if (newDataSet) {
        // The standard data: the standard classes first (kind 5), then the events of the template.
        if (dataSetChoice == 5)
            if (const auto& classes = RegisteredStandardClassDialog(); classes && !classes(mainFrame_))
                return abandonNewDataSet();
        CopyEventTemplate(StandardDataFolder(), g_settings.g_dataFolder, "KLMEVTS0", "KLMEVTB0");
    }
    SetPrintLogFont(mainFrame_->logicalDpiY());
    // Every print kind has its default template from the first start on (the user's never replaced).
    // Where another program holds the folder, the start's one box that says so says also that they
    // wait for the next start (where the user declined to take the folder over, the question said
    // already that it is held).
    if (CreateDefaultLayoutTemplates(options_.shippedFolder.empty() ? ProgramFolder() : options_.shippedFolder) ==
        kTemplatesNotMadeFolderHeld)
        NoteDefaultTemplatesLeftToNextStart();
    UseSystemPrinterUnlessInstalled();
    if (newDataSet) {
        // A new data set goes on with its school information; without it the program ends.
        const auto& schoolInfo = RegisteredNewSchoolInfoDialog();
        if (!schoolInfo) ShowMessage(kFunctionNotAvailableText, "学校情報設定", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        if (!schoolInfo || !schoolInfo(mainFrame_)) return abandonNewDataSet();
        // Whole now: the mark goes first, so that the folder is never named while it holds it (a
        // mark left beside the basic settings no longer makes the folder an unfinished one).
        static_cast<void>(FinishNewDataSet(g_settings.g_dataFolder));
        writeSettings();
        const bool named = WriteSettingsFile(kSettingsBaseName) == SETTINGS_WRITTEN;
        if (dataSetChoice == 5) {
            static_cast<void>(AskPeriodSplit());
            if (autoPieceOption == 1) BuildStandardPieces();
        }
        // Named by the settings, its standard pieces built: the next start has nothing of it to finish.
        if (named) ForgetNewDataSet(g_settings.g_installFolder);
    }
    mainFrame_->update();
    if (LoadStartupData() != 1) {
        delete mainFrame_.data();
        return 0;
    }
    return 1;
}

int CTimetableApp::LoadStartupData() {
    // A folder that an import, a period split or a timetable save cut short left is made whole before
    // it is read, or not read at all.
    if (!RecoverImportAtStart(g_settings.g_dataFolder) || !RecoverSplitAndSavesAtStart(g_settings.g_dataFolder))
        return 0;
    const int edition = g_settings.g_edition;
    CFileProgressDlg progress(mainFrame_);
    progress.steps = LastStartupDataFileNumber(edition);
    progress.mode = FILE_PROGRESS_DATA_READ;
    progress.Create();
    progress.show();
    std::vector<DataFileReport> reports;
    {
        ProgressHidingMessages hiding(Messages(), progress);
        ScopedMessages scope(hiding);
        const int loaded = LoadDataFolder(g_settings.g_dataFolder, edition, [&](const DataFileReport& r) {
            reports.push_back(r);
            if (r.number >= 2) progress.OnProgressStep(r.number - 1);
        });
        if (loaded != 0) return 0;
        NoteUnreadFiles(reports);
    }
    RefreshPieceKinds();
    SyncOtherNames();
    RecodeDutiesAsMeetings();
    KeepUnreadTablesUnmodified();
    {
        ProgressHidingMessages hiding(Messages(), progress);
        ScopedMessages scope(hiding);
        PurgeOrphanCodes();
    }
    MarkSaturdayLinkSlots();
    ResetCreationLayouts();
    progress.close();
    g_app.g_dataLoaded = 1;
    return 1;
}

int CTimetableApp::ExitInstance() {
    if (lock_) lock_->unlock();
    lock_.reset();
    return 0;
}
