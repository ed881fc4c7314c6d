#pragma once
// 書式 (dialog 305): the print format of a timetable view or a template, on copies. Every click,
// arrow and typed number goes to the format model (models/print/print_format_model.h), which
// holds the rules and the bounds; the dialog shows what the model holds. OK writes the template
// the view uses; the caller takes the copies back only after OK.
#include <array>
#include <string>

#include <QDialog>

#include "models/print/print_format_model.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SjisLineEdit;

class CPrintFormatDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 305;
    static constexpr int kFontDialogId = 3051;
    // Controls.
    static constexpr int kPaperCombo = 1000;
    static constexpr int kPortrait = 1001, kLandscape = 1002;
    static constexpr int kFirstField = 1010;     // 1010 + FormatNumberField: the edit of a number field
    static constexpr int kFirstUp = 1030;        // its up arrow
    static constexpr int kFirstDown = 1050;      // its down arrow
    static constexpr int kFirstRange = 1070;     // its range label
    static constexpr int kFontButton = 1090, kFontLabel = 1091;
    static constexpr int kFirstTitleOutput = 1092;  // 1092..1094 全ﾍﾟｰｼﾞ, 先頭ﾍﾟｰｼﾞ, 出力なし
    static constexpr int kTitleEdit = 1095;
    static constexpr int kFirstRuleWidth = 1096;    // 1096..1098 罫線ﾊﾞｲﾄ数 0, 1, 2
    static constexpr int kFirstLines = 1099;        // 1099..1101 印字項目数 1, 2, 3
    static constexpr int kStartDay = 1102;
    static constexpr int kDirection = 1103;
    static constexpr int kFirstItem = 1104;         // 1104..1106 item buttons
    static constexpr int kFirstCompareItem = 1107;  // 1107..1109 the comparison radios
    static constexpr int kTopAxis = 1110, kLeftAxis = 1111;
    static constexpr int kFirstNameForm = 1120;     // 1120 + row * 4 + column
    static constexpr int kFirstHomeroom = 1140;     // 1140..1142 する, 略号, しない
    static constexpr int kSubjectArea = 1143, kHours = 1144, kCrossMark = 1145, kSchoolMark = 1146;
    static constexpr int kSelectAll = 1147, kSelectUnits = 1148;
    static constexpr int kFiling = 1150, kClipboard = 1151, kNewTemplate = 1152;
    static constexpr int kOk = 1, kCancel = 2;

    CPrintFormatDlg(QWidget* owner, const PrintFormatSetup& setup, const DisplayLayoutRec& layout,
                    const PrintFormatRec& format);

    CPrintFormatModel& Model() { return model_; }
    const DisplayLayoutRec& Layout() const { return model_.Layout(); }
    const PrintFormatRec& Format() const { return model_.Format(); }
    // The base name of the template 新規保存 created ("" none), whatever button ended the dialog.
    const std::string& NewTemplateName() const { return newTemplate_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    void Show();
    void OnStep(FormatNumberField field, bool up);
    void OnEntered(FormatNumberField field);
    void OnFont();
    void OnSelection(bool all);
    void OnOk();
    void OnNewTemplate();
    void OnClipboard();
    void Refuse(const LayoutFieldIssue& issue);

    CPrintFormatModel model_;
    std::string newTemplate_;
    bool showing_ = false;
    QComboBox* paper_ = nullptr;
    QRadioButton* portrait_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    std::array<QLineEdit*, FMT_FIELD_COUNT> fields_{};
    std::array<QLabel*, FMT_FIELD_COUNT> fieldLabels_{};
    std::array<QWidget*, FMT_FIELD_COUNT> fieldRows_{};
    std::array<QLabel*, FMT_FIELD_COUNT> ranges_{};
    std::array<QLabel*, FMT_FIELD_COUNT> units_{};
    QLabel* fontLabel_ = nullptr;
    std::array<QRadioButton*, 3> titleOutput_{};
    SjisLineEdit* title_ = nullptr;
    std::array<QRadioButton*, 3> ruleWidth_{};
    std::array<QRadioButton*, 3> lines_{};
    QPushButton* startDay_ = nullptr;
    QPushButton* direction_ = nullptr;
    std::array<QPushButton*, 3> items_{};
    std::array<QRadioButton*, 3> compareItems_{};
    QPushButton* topAxis_ = nullptr;
    QPushButton* leftAxis_ = nullptr;
    std::array<std::array<QPushButton*, 4>, 5> nameForms_{};
    QGroupBox* homeroomGroup_ = nullptr;
    std::array<QRadioButton*, 3> homeroom_{};
    QCheckBox* subjectArea_ = nullptr;
    QCheckBox* hours_ = nullptr;
    QCheckBox* crossMark_ = nullptr;
    QCheckBox* schoolMark_ = nullptr;
    QGroupBox* selectionGroup_ = nullptr;
    QRadioButton* selectAll_ = nullptr;
    QRadioButton* selectUnits_ = nullptr;
    QLabel* nameLength_ = nullptr;
    QPushButton* filing_ = nullptr;
};
