#pragma once
// The dialogs of a new data set: 新規データ (309) asks for the title, the folder and the week shape
// (and, for a junior high school, whether to start from the standard data); 中学校ｸﾗｽ情報 (310) asks
// for the classes of each grade and how they are named, and writes the standard data. The files are
// written by models/periods/new_data_set.
#include <filesystem>
#include <string>

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class CPathLabel;

class CNewDataDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 309;
    static constexpr int kTitleEdit = 1089;
    static constexpr int kTargetLabel = 1002;
    static constexpr int kFolderEdit = 1001;
    static constexpr int kWeekShapeIds[3] = {1091, 1090, 1096};  // 5 + 5, 6 + 5, weekly
    static constexpr int kUseStandardId = 1070;
    static constexpr int kNoStandardId = 1071;
    static constexpr int kAutoPiecesId = 1029;
    static constexpr int kTextEdit = 539;
    static constexpr int kExecuteId = 1;
    static constexpr int kCancelId = 2;

    // target: the folder the data set is made in (or below).
    CNewDataDlg(QWidget* parent, const std::filesystem::path& target);
    int DoModal();
    void OnExecute();
    // 4 a new data set, 5 one from the junior-high standard data.
    int Kind() const { return kind_; }
    int AutoPieces() const { return autoPieces_; }

private:
    std::filesystem::path target_;
    QLineEdit* title_;
    QLineEdit* folder_;
    QButtonGroup* shapes_;
    QRadioButton* useStandard_;
    QCheckBox* autoPieces_box_;
    int kind_ = 4;
    int autoPieces_ = 0;
};

class CStandardClassDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 310;
    static constexpr int kCountEdits[3] = {1072, 1003, 1004};
    static constexpr int kDigitsId = 1073;
    static constexpr int kLettersId = 1034;
    static constexpr int kTextEdit = 539;
    static constexpr int kExecuteId = 1;

    explicit CStandardClassDlg(QWidget* parent);
    int DoModal();
    void OnExecute();

private:
    QLineEdit* counts_[3];
    QRadioButton* letters_;
};
