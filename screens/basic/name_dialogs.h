#pragma once
// The two small dialogs that rename one entry of the code dictionary through a name cell and an
// abbreviation cell: the other-name dialog (その他名称設定, 124) of the other names screen, and the
// code and name entry dialog (157) that the student screen uses for a student's name. Both draw
// their labels and cells and edit the cells through one edit field (control 1000).
#include <functional>
#include <string>

#include <QDialog>

class CellDialogForm;
class QPushButton;

class CNameEntryDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kEditId = 1000;
    static constexpr int kRegisterId = 415;  // 登 録
    static constexpr int kCloseId = 2;       // 終 了
    static constexpr int kNameCell = 0;
    static constexpr int kAbbreviationCell = 1;

    CellDialogForm& Form() { return *form_; }
    // The texts of the cells (Shift-JIS); the cell being edited takes its edit first.
    std::string NameText();
    std::string AbbreviationText();
    // The index of the cell being edited, -1 when none is.
    int CurrentCell() const;
    // Ends the current cell's edit and begins the edit of a cell, as a click on it does.
    void EditCell(int index);

protected:
    CNameEntryDlg(QWidget* parent, int dialogId);
    ~CNameEntryDlg() override;
    // Lays the dialog out: two labels and the name and abbreviation cells beside them (widths in
    // characters, limits in bytes), labels at lines 1 and 4, cells at character 10; without an
    // abbreviation width the name alone.
    void Build(const char* nameLabel, int nameChars, int nameLimit, int abbreviationChars, int abbreviationLimit,
               const std::string& name, const std::string& abbreviation);
    // 登録.
    virtual void OnRegister() = 0;
    // The edit of a cell ended; byTab when Tab took the focus away.
    virtual void OnCellEnded(int index, bool byTab) = 0;
    void showEvent(QShowEvent* event) override;

    CellDialogForm* form_;
    QPushButton* register_;
    QPushButton* close_;
    int startCell_ = kNameCell;
};

class COtherNameDlg : public CNameEntryDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 124;
    // The message told to the owner after a change (WM_USER + 2).
    static constexpr int kRenamedMessage = 0x402;

    explicit COtherNameDlg(QWidget* parent = nullptr);

    // Set by the screen before DoModal: the number of the Z entry (from 1), its name (8 bytes) and
    // abbreviation (3 bytes).
    int entry = 0;
    std::string name;
    std::string abbreviation;
    std::function<void(int message)> onRenamed;

    int DoModal();
    void InitDialog();

protected:
    void OnRegister() override;
    void OnCellEnded(int index, bool byTab) override;
};

class CCodeNameDlg : public CNameEntryDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 157;

    explicit CCodeNameDlg(QWidget* parent = nullptr);

    // Set by the caller before DoModal: the kind of entry (202 to 208, 605), mode 0 (change an
    // entry), the entry's 0-based index, the cell that starts (1 the abbreviation), and the texts.
    int kind = 0;
    int mode = 0;
    int entryIndex = 0;
    int startField = 0;
    std::string codeDigits;
    std::string name;
    std::string abbreviation;

    int DoModal();
    void InitDialog();

protected:
    void OnRegister() override;
    void OnCellEnded(int index, bool byTab) override;
};

// The course name dialog (コース情報設定, 282) of the course detail screen: 登録 stores the name
// typed (a name of blanks only is refused and the dialog stays open), 終了 leaves it.
class CCourseNameDlg : public CNameEntryDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 282;

    // head: the 1-based row of the course head in g_courses; name: the present name (20 bytes).
    CCourseNameDlg(QWidget* parent, int head, const std::string& name);

    int DoModal();
    void InitDialog();

protected:
    void OnRegister() override;
    void OnCellEnded(int index, bool byTab) override;

private:
    int head_;
    std::string name_;
};
