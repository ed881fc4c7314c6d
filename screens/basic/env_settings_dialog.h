#pragma once
// The environment settings dialog (環境設定, 288): the print font and size, the colour of timetable
// prints, the length of the subject names the screens show (8 to 20, with an up-down control) and,
// at the senior-high level, the sex a new student gets. OK stores the five settings; the main frame
// then writes the settings file.
#include <QDialog>

class CSpinButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QRadioButton;
class SjisLineEdit;

class CEnvSettingsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 288;
    static constexpr int kBlackId = 1001;
    static constexpr int kColorId = 1002;
    static constexpr int kLengthEditId = 1009;
    static constexpr int kFontId = 1010;
    static constexpr int kSizeId = 1011;
    static constexpr int kMaleId = 1012;
    static constexpr int kFemaleId = 1013;
    static constexpr int kLengthSpinId = 1014;
    static constexpr int kSexGroupId = 1015;
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;

    explicit CEnvSettingsDlg(QWidget* parent = nullptr);

    int DoModal();
    void InitDialog();
    // OK: stores the settings and closes, or keeps the dialog open when the length is not 8 to 20.
    void OnOK();
    CSpinButton* LengthSpin() const { return spin_; }

private:
    QComboBox* font_;
    QComboBox* size_;
    QRadioButton* black_;
    QRadioButton* color_;
    SjisLineEdit* length_;
    CSpinButton* spin_;
    QGroupBox* sexGroup_;
    QRadioButton* male_;
    QRadioButton* female_;
};
