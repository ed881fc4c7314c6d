#pragma once
// Two small dialogs that several screens share: the subject picker (追加（科目）), which adds
// lessons one at a time to a special subject, a course or an elective group and tells its owner
// after each, and the subject attribute dialog (科目属性), which picks a slot preference and
// whether it is absolute or only considered and hands the coded value back.
//
//     CSubjectPickerDlg picker(this, kPickerSpecialSubject, headRow);
//     picker.onMemberAdded = [this](int message) { Redraw(); };
//     picker.x = 38 * g_frameFonts.g_charWidth;
//     picker.DoModal();
//
//     CSubjectAttributeDlg attribute(this);
//     attribute.entryValue = lesson.preference;
//     attribute.DoModal();
//     store(attribute.returnValue);   // the entry value after Esc
#include <functional>

#include <QDialog>

#include "models/basic/subject_picker.h"
#include "screens/common/table_pane.h"
#include "ui/list_painters.h"

class QPushButton;
class QRadioButton;

// The owner's notifications: a lesson joined a special subject or a course, or an elective group.
inline constexpr int WM_MEMBER_ADDED = 0x403;
inline constexpr int WM_GROUP_MEMBER_ADDED = 0x404;

class CSubjectPickerDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 154;
    static constexpr int kCloseId = 108;     // 終 了
    static constexpr int kRegisterId = 415;  // 登 録
    static constexpr int kScrollBarId = 418;

    // owner: kPickerSpecialSubject, kPickerCourse or kPickerElectiveGroup; target: the special
    // subject's or course's head row (1-based), or the elective group's ordinal (0-based).
    CSubjectPickerDlg(QWidget* owner, int ownerCode, int target);
    ~CSubjectPickerDlg() override;

    // Where the dialog goes (pixels; 0 lets it choose): horizontally x plus a character, vertically y.
    int x = 0;
    int y = 0;
    // Told after each lesson added, with WM_MEMBER_ADDED or WM_GROUP_MEMBER_ADDED.
    std::function<void(int message)> onMemberAdded;

    // Lays the dialog out and runs it; QDialog::Accepted after 終了 or Enter.
    int DoModal();
    void InitDialog();
    // The row under a point of the dialog becomes the selected one; a double click registers it.
    void OnLButtonDown(int px, int py);
    void OnLButtonDblClk(int px, int py);
    // 登録: adds the selected row's lesson. 1 added.
    int OnRegister();
    int SelectedRow() const { return list_.selectedRow; }
    CLessonListTable& Table() { return list_; }
    const QImage& Picture() const;

private:
    int ownerCode_;
    int target_;
    CLessonListTable list_;
    TablePane pane_;
    QPushButton* close_;
    QPushButton* register_;
};

class CSubjectAttributeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 174;
    static constexpr int kRegisterId = 415;   // 登 録
    static constexpr int kAbsoluteId = 480;   // 絶対
    static constexpr int kConsideredId = 482; // 考慮
    static constexpr int kScrollBarId = 418;

    explicit CSubjectAttributeDlg(QWidget* parent = nullptr);
    ~CSubjectAttributeDlg() override;

    int entryValue = 0;
    // The value 登録 computed; the entry value until then.
    int returnValue = 0;

    int DoModal();
    void InitDialog();
    void OnLButtonDown(int px, int py);
    int SelectedRow() const { return list_.selectedRow; }
    int Level() const { return level_; }
    CChoiceListTable& Table() { return list_; }
    const QImage& Picture() const;

private:
    void OnRegister();

    CChoiceListTable list_;
    TablePane pane_;
    QPushButton* register_;
    QRadioButton* absolute_;
    QRadioButton* considered_;
    int level_ = kAttributeAbsolute;
};
