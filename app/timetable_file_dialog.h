#pragma once
// The one file dialog (時間割変更) through which the user deletes, saves and opens timetables, the
// layout sets of the print-layout tool and exam timetables, assigns a timetable to a period and
// picks the timetable to compare with. The caller sets the mode (and the comparison flag) before
// running it; it lists the files of the current period's folder, takes a name picked or typed,
// checks it and asks (models/files/timetable_files.h), runs the operation, says what refused it,
// and on closing writes the period list file.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "data/files/folder_lock.h"
#include "data/files/timetable_folder.h"
#include "models/files/timetable_files.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;
class SjisLineEdit;

namespace fs = std::filesystem;

// Said when a layout set is to be saved and no print-layout sheet has left a working set.
inline constexpr char kNoLayoutToSaveText[] = "ＰＬＤファイルに保存するレイアウトがありません。";

class CTimetableFileDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 297;
    static constexpr int kList = 115;
    static constexpr int kNameEdit = 1022;
    static constexpr int kMarkColumn = 4;
    // The words under the list that name the files of the folder read as a listed name in another
    // spelling, which the dialog's operations leave as they stand; hidden when there are none.
    static constexpr int kTwinNote = 1023;

    // What the dialog needs of parts that live elsewhere: clearing the print-layout edits of a
    // screen (before a timetable is opened, after a layout set is saved), and the exam
    // timetable's save and load (0 done; the exam files' own by default). An exam mode without
    // them says that the function is not available.
    static std::function<void(int screen)> clearPrintToolEdits;
    static std::function<int(const fs::path& folder, const std::string& name)> saveExamTimetable;
    static std::function<int(const fs::path& folder, const std::string& name)> loadExamTimetable;

    explicit CTimetableFileDlg(QWidget* parent = nullptr);
    ~CTimetableFileDlg() override;

    // Set before the dialog runs.
    int mode = TFM_OPEN;
    int compareFlag = 0;
    // A save under a new name: the name's edit starts empty, the period's timetable marked in the list
    // but not taken into it.
    bool newNameOnly = false;
    // The name chosen (the result read by the caller).
    std::string chosenName;

    // Sets the caption and the edit by mode and fills the list; exec() does it first.
    void InitDialog();
    // Runs the dialog (RunModalDialog) after InitDialog.
    int exec() override;
    // Closing, OK or Cancel: writes the period list file (or, for a comparison pick, puts the
    // period's timetable name back).
    void done(int result) override;

    // OK as its button runs it; the row click and the change of the selected row.
    void OnOK();
    void ClickRow(int row);
    void SelectRow(int row);

    // The operation of each mode on a name: 1 done, 0 refused (after its message).
    int DeleteTimetable(std::string name);
    int SaveTimetable(std::string name);
    int OpenTimetableFile(const std::string& name);
    int DeleteLayoutSetFile(std::string name);
    int SaveLayoutSet(std::string name);
    int ChooseLayoutSet(std::string name);
    int DeleteExamTimetable(std::string name);
    int SaveExamTimetable(std::string name);
    int OpenExamTimetable(std::string name);
    int AssignToPeriod();

    QTableWidget* List() const { return list_; }
    SjisLineEdit* NameEdit() const { return edit_; }
    QLabel* TwinNote() const { return note_; }
    int MarkedRow() const { return markedRow_; }
    // The name of a row as found (Shift-JIS, without extension).
    std::string RowName(int row) const;
    // The question asked before the mode's work on the name (base, Shift-JIS); a save over a listed
    // file names it.
    std::string Question(const std::string& base) const;
    // True when a save of base writes over a file of the pair that this program read or wrote and
    // another program changed since (its question says so).
    bool WrittenElsewhereSinceRead(const std::string& base) const;
    // For a save of base (TFM_SAVE) of a store that holds no lesson, over a pair that holds some or
    // emptied by the print tool: the lines its question adds to say so, with the lessons of base on
    // disk the save replaces (EmptyTimetableSaveWords); "" otherwise.
    std::string EmptySaveWords(const std::string& base) const;
    // True when a row of the list names base (whatever its case).
    bool ListsName(const std::string& base) const;

private:
    void FillList();
    // Names under the list each file read as a listed name in another spelling.
    void ShowTwins(const std::vector<SavedFileEntry>& files);
    bool RowMarked(int row) const;
    void SetMark(int row, bool on);

    QTableWidget* list_ = nullptr;
    SjisLineEdit* edit_ = nullptr;
    QLabel* note_ = nullptr;
    // The words under the list, in an area that scrolls only where the screen holds no more.
    QScrollArea* noteArea_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    int listHeight_ = 0;
    // The dialog's size without words under the list.
    int baseWidth_ = 0;
    int baseHeight_ = 0;
    int markedRow_ = -1;
    // The period's timetable name as it was when the dialog opened (modes 9 and 10).
    std::string rememberedName_;
    // The data folder's lock from a save's pair until the period list that names it is written.
    std::unique_ptr<FolderLock> saveLock_;
    // The user's word, given at a save that another program's change stopped, to save the work as a
    // copy under a new name: for the next save of this dialog alone.
    bool copyWord_ = false;
    bool initialised_ = false;
    bool filling_ = false;
};
