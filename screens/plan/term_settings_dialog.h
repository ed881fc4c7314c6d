#pragma once
// 学期設定 (dialog 260): the dates of the three terms, each changed only through the month calendar
// of its ▼ button (the start of term 1 and the end of term 3 have none). A date that would not fit
// the others is refused at once and the field keeps its date; 登録 writes gakibo.dat and takes the
// dates, 取消 leaves every date as it was before the dialog opened.
#include <array>

#include <QDialog>

#include "models/plan/term_dates.h"

class QLabel;
class QPushButton;

class CTermSettingsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 260;
    static constexpr int kFirstFieldId = 1000;   // the six fields, in the order of TermField
    static constexpr int kFirstPickId = 1010;    // ▼ of field f is kFirstPickId + f (where it has one)
    static constexpr int kRegisterId = 1;        // 登録
    static constexpr int kCancelId = 2;          // 取消

    explicit CTermSettingsDlg(QWidget* parent = nullptr);

    int DoModal();
    // Reads gakibo.dat again and shows the six dates.
    void LoadTermFields();
    // The ▼ of a field: the month calendar under the field, then the picked date checked.
    void PickTermDate(TermField field);
    // The same with the date the calendar gave.
    void TakePickedDate(TermField field, int month, int day);
    // 登録: writes gakibo.dat and ends; the dates as they were read end it without a write.
    void OnRegister();
    const TermDates& Dates() const { return dates_; }

private:
    void ShowField(int field);

    TermDates dates_;
    TermDates read_;  // the dates as the dialog read them
    std::array<QLabel*, TERM_FIELD_COUNT> fields_{};
};
