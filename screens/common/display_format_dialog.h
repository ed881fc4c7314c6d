#pragma once
#include <QDialog>

class QComboBox;
class QSpinBox;

// 表示変更: the name form (略号表示) and the display width (3 to 20) of the exam timetable and the
// selection views.
class CDisplayFormatDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 294;
    static constexpr int kAbbreviation = 134;
    static constexpr int kWidth = 1000;
    static constexpr int kExecute = 215;
    static constexpr int kCancel = 216;

    // withAbbreviation false: the exam timetable's dialog, which asks for the width alone.
    CDisplayFormatDlg(QWidget* owner, bool withAbbreviation);
    int width = 1;
    int abbreviation = 0;
    // 実行: takes the controls and ends with OK.
    void OnExecute();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool withAbbreviation_;
    QComboBox* abbreviation_ = nullptr;
    QSpinBox* width_ = nullptr;
};

// Runs the display format dialog on the caller's values, which change only when it ends with OK.
// True then.
bool RunDisplayFormatDialog(QWidget* owner, bool withAbbreviation, int& abbreviation, int& width);
