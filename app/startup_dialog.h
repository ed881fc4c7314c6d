#pragma once
// The data-setting dialog (データ設定) that decides at start which data folder the program works
// on: it shows the folder, the title of the data set found there and the folder's saved
// timetables, lets the user pick another folder, start a new data set, edit the school information
// or change the title, and ends with the data folder set, the data-set choice and the timetable to
// open. The title dialog (タイトル変更) edits the title of a data set.
#include <filesystem>
#include <functional>
#include <string>

#include <QDialog>

class CPathLabel;
class QLabel;
class QPushButton;
class QTableWidget;
class SjisLineEdit;

namespace fs = std::filesystem;

// The title dialog: the title (Shift-JIS) goes in and comes back at OK, at most 40 bytes.
class CTitleChangeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 161;
    static constexpr int kTitleEdit = 562;
    static constexpr int kExecuteButton = 240;
    static constexpr int kCancelButton = 216;
    static constexpr int kTitleMaxBytes = 40;

    explicit CTitleChangeDlg(QWidget* parent = nullptr);

    std::string title;

    SjisLineEdit* Edit() const { return edit_; }
    // 実行: takes the edit's text into title and ends with OK.
    void OnExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SjisLineEdit* edit_ = nullptr;
};

class CDataSettingDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 123;
    static constexpr int kTitleStatic = 239;
    static constexpr int kFolderLabel = 238;
    static constexpr int kTimetableList = 1125;
    static constexpr int kTitleButton = 566;
    static constexpr int kFolderButton = 1020;
    static constexpr int kSchoolInfoButton = 1021;
    static constexpr int kExecuteButton = 240;
    static constexpr int kNewButton = 103;
    static constexpr int kExitButton = 108;

    // Dialogs that come from elsewhere: the new-data dialog (false when cancelled; the data-set
    // kind 4 or 5 and its "自動コマ作成" option come back) and the school-information dialog. Until
    // the program installs them, their buttons say that the function is not available yet.
    static std::function<bool(QWidget* owner, int& kind, int& autoPieces)> newDataDialog;
    // A function, so that a screen's file may install it while the program's statics are made.
    static std::function<void(QWidget* owner)>& SchoolInfoDialog();

    explicit CDataSettingDlg(QWidget* parent = nullptr);
    ~CDataSettingDlg() override;

    // The results: the data-set choice (6 an existing data set, 4 or 5 a new one), the new-data
    // dialog's automatic-piece option and the file name of the timetable picked (empty for none).
    int DataSetChoice() const { return choice_; }
    int AutoPieceOption() const { return autoPieces_; }
    const std::string& SelectedTimetable() const { return selectedTimetable_; }

    // The steps of the buttons, as a press of each runs them.
    void OnFolder();
    void OnTitleChange();
    void OnSchoolInfo();
    void OnNew();
    void OnExecute();
    void OnExit();

    // Fills the timetable list with the timetables of g_dataFolder as every reader finds them
    // (ListSavedTimetables: a .KLM missing beside its backup included); the remembered row keeps
    // its mark and is selected. Until the user picks a row (or none), the row remembered is the
    // timetable the folder's period list names (none when the list names none the folder holds).
    void FillTimetableList();
    // Shows a folder in the folder label: a trailing separator is dropped unless the folder is a
    // root.
    void SetFolderLabel(const fs::path& folder);
    // The title of the folder shown, read from its basic settings file; no file, no title.
    void ReadDataTitle();

    QTableWidget* List() const { return list_; }
    fs::path FolderShown() const { return folderShown_; }
    QString TitleShown() const;
    int HasTitle() const { return hasTitle_; }
    int SelectedRow() const { return selectedRow_; }
    QPushButton* Button(int id) const;

    void reject() override;

protected:
    // The folder browser ("データがあるフォルダを選択してください"): true with the chosen folder.
    virtual bool BrowseForDataFolder(QWidget* owner, const fs::path& start, fs::path& chosen);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnRowSelected();
    fs::path ChosenFolder() const;
    void TakeChosenFolder();

    QTableWidget* list_ = nullptr;
    QLabel* title_ = nullptr;
    CPathLabel* folderLabel_ = nullptr;
    fs::path folderShown_;
    int hasTitle_ = 0;
    int choice_ = 6;
    int autoPieces_ = 0;
    int selectedRow_ = -1;
    // The row of the timetable the folder's period list names (-1 none).
    int namedRow_ = -1;
    bool userPicked_ = false;
    std::string selectedTimetable_;
    bool filling_ = false;
};
