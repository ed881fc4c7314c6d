#pragma once
// 書式 of the event calendar (dialog 257): the yearly (年間印刷書式設定) or monthly (月別印刷書式設定)
// print format on a copy. Every arrow and typed number goes to the event format model
// (models/print/event_print_format_model.h), which holds the ranges and the limits that the paper
// and the printer's font allow; 終 了 stores the months and options and gives the printer the
// paper. The events screen opens it with RunEventPrintFormatDialog.
#include <array>

#include <QDialog>

#include "models/print/event_print_format_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SjisLineEdit;

class CEventPrintFormatDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 257;
    static constexpr int kFontDialogId = 2571, kHeadingFontDialogId = 2572;
    static constexpr int kPaperCombo = 1000;
    static constexpr int kPortrait = 1001, kLandscape = 1002;
    static constexpr int kFirstField = 1010;  // 1010 + EventFormatField: a number's edit
    static constexpr int kFirstUp = 1030, kFirstDown = 1050;
    static constexpr int kFirstTitleOutput = 1070;  // 全ﾍﾟｰｼﾞ, 先頭ﾍﾟｰｼﾞ, 出力なし
    static constexpr int kTitleEdit = 1073;
    static constexpr int kFirstEventsPerDay = 1074;  // １, ２, ３
    static constexpr int kAllMonths = 1077, kStartToEnd = 1078;
    static constexpr int kAllGrades = 1079, kGradeUnits = 1080;
    static constexpr int kSelectMonths = 1081, kSelectGrades = 1082;
    static constexpr int kFont = 1083, kHeadingFont = 1084;
    static constexpr int kFinish = 1;

    CEventPrintFormatDlg(QWidget* owner, const EventPrintFormatRec& format, int mode);
    CEventPrintFormatModel& Model() { return model_; }

private:
    void Show();
    void OnEntered(EventFormatField field);
    void OnFont(bool heading);
    void OnFinish();

    CEventPrintFormatModel model_;
    bool showing_ = false;
    QComboBox* paper_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    std::array<QLineEdit*, EVF_FIELD_COUNT> fields_{};
    std::array<QLabel*, EVF_FIELD_COUNT> ranges_{};
    std::array<QRadioButton*, 3> titleOutput_{};
    std::array<QRadioButton*, 3> eventsPerDay_{};
    QRadioButton* allMonths_ = nullptr;
    QRadioButton* startToEnd_ = nullptr;
    QRadioButton* allGrades_ = nullptr;
    QRadioButton* gradeUnits_ = nullptr;
    SjisLineEdit* title_ = nullptr;
};

// Opens the dialog on a copy of the format (0 yearly, 1 monthly); true, with the format taken
// back, when it ended with 終 了 and a value was changed (closed unchanged, nothing is to be
// written).
bool RunEventPrintFormatDialog(QWidget* owner, EventPrintFormatRec& format, int mode);
