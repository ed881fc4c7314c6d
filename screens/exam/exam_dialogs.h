#pragma once
// The small dialogs of the exam timetable screen: a slot's name (試験日設定 237), the supervisor
// conditions (条件設定 240), the display settings (表示 244), the pick list of subjects, classes or
// teachers (選択 246) and a teacher's two supervision counts (実績・年間監督数変更 248). The caller
// sets the members, runs DoModal and reads them back after OK.
#include <string>

#include <QDialog>

#include "models/exam/exam_grid.h"
#include "models/exam/exam_table.h"

class QCheckBox;
class QListWidget;
class QSpinBox;
class SjisLineEdit;

class CExamSlotNameDlg : public QDialog {
public:
    enum { kDialogId = 237, kNameEdit = 1000, kRegisterButton = 552, kCancelButton = 2 };
    explicit CExamSlotNameDlg(QWidget* parent = nullptr);
    std::string name;  // Shift-JIS, at most 8 bytes
    int DoModal();

private:
    SjisLineEdit* edit_;
};

class CExamConditionsDlg : public QDialog {
public:
    // The check boxes are kFirstCheck .. kFirstCheck + 3 in the order of the settings' switches.
    enum { kDialogId = 240, kFirstCheck = 542, kN1 = 101, kN2 = 102, kOkButton = 204, kCancelButton = 468 };
    explicit CExamConditionsDlg(QWidget* parent = nullptr);
    ExamConditionSettings settings;
    int DoModal();
    // Shows the members in the controls.
    void Load();

private:
    QCheckBox* checks_[4];
    QSpinBox* n1_;
    QSpinBox* n2_;
};

class CExamDisplayDlg : public QDialog {
public:
    // Rows: classes, teachers, subjects; each a check box (kFirstCheck + row) and a width (kFirstWidth + row).
    enum { kDialogId = 244, kFirstCheck = 542, kFirstWidth = 201, kOkButton = 204, kCancelButton = 2 };
    explicit CExamDisplayDlg(QWidget* parent = nullptr);
    ExamDisplaySettings settings;
    int DoModal();
    void Load();

private:
    QCheckBox* abbreviate_[3];
    QSpinBox* width_[3];
};

class CExamPickDlg : public QDialog {
public:
    enum Kind { kSubjects = 1, kClasses = 2, kTeachers = 3 };
    enum { kDialogId = 246, kList = 418, kOkButton = 204, kCancelButton = 468 };
    explicit CExamPickDlg(QWidget* parent = nullptr);
    int pickKind = kSubjects;
    int chosen = -1;  // 0-based row of the subject-name, class or teacher table
    int DoModal();
    QListWidget* List() const { return list_; }

private:
    QListWidget* list_;
};

class CSupervisionCountDlg : public QDialog {
public:
    enum { kDialogId = 248, kExamCountEdit = 101, kAnnualCountEdit = 102, kOkButton = 204, kCancelButton = 468 };
    explicit CSupervisionCountDlg(QWidget* parent = nullptr);
    int examCount = 0, annualExamCount = 0;
    int DoModal();
    void Load();

private:
    SjisLineEdit* done_;
    SjisLineEdit* annual_;
};

// The standard string-to-integer reading of a count cell: the digits after leading blanks, 0 when
// none comes first.
int CountOfText(const std::string& text);
