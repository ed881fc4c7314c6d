#pragma once
// 時数計算 (406): the hours of every subject per class between two dates of the school year, for a
// grade (every teacher) or a teacher (that teacher's lessons), over every period of the year. The
// target is chosen in the drop-down list, the dates with the spins of the date line; 時数計算 on the
// toolbar counts, 表示変更 sets how names are shown; 学年 and 先生 of the dialog bar switch the
// target's kind; ﾌｧｲﾙ > 印刷 and 印刷ﾌﾟﾚﾋﾞｭｰ print the table "時 数 一 覧".
#include <array>
#include <vector>

#include <QDialog>

#include "models/plan/hour_count_table.h"
#include "screens/common/screen_canvas.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QSpinBox;

// 表示モード設定 (dialog 212): the lengths of the subject and class names and whether their
// abbreviations are shown.
class CHourCountDisplayDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 212;
    static constexpr int kSubjectLengthId = 1001;
    static constexpr int kSubjectAbbreviationId = 1002;
    static constexpr int kClassLengthId = 1003;
    static constexpr int kClassAbbreviationId = 1004;
    static constexpr int kCloseId = 1;  // 終 了

    CHourCountDisplayDlg(HourCountTable& table, QWidget* parent = nullptr);
    int DoModal();

private:
    HourCountTable& table_;
    QSpinBox* subjectLength_ = nullptr;
    QSpinBox* classLength_ = nullptr;
    QCheckBox* subjectAbbreviation_ = nullptr;
    QCheckBox* classAbbreviation_ = nullptr;
};

class CScr3X0v : public CDrawnScreenView {
    Q_OBJECT
public:
    static constexpr int kCalculateCommand = 474;  // 時数計算
    static constexpr int kDisplayCommand = 472;    // 表示変更
    static constexpr int kGradeModeCommand = 1126;   // 学年 of the dialog bar
    static constexpr int kTeacherModeCommand = 1127;  // 先生
    static constexpr int kTargetListId = 1010;
    static constexpr int kStartMonthId = 1011, kStartDayId = 1012, kEndMonthId = 1013, kEndDayId = 1014;

    explicit CScr3X0v(IScreenFrame& frame);
    ~CScr3X0v() override;

    void OnInitialUpdate() override;
    // Fills the screen's command table.
    void AddCommands();

    // The drop-down list's choice (index into the targets), as its list closes.
    void OnSelectTarget(int index);
    void SwitchMode(int mode);
    // A spin of a date cell (0 start month, 1 start day, 2 end month, 3 end day).
    void OnDateSpin(int cell, bool up);
    void OnCalculate();
    void OnDisplaySettings();
    void OnFilePrint();
    void OnFilePrintPreview();
    const HourCountTable& Table() const { return table_; }

protected:
    void LayOut() override;
    void Paint(IDrawContext& dc) override;

private:
    void FillTargetList();
    void ShowDates();
    void PlaceScrollBars();
    int ShownColumns() const;
    int ShownRows() const;

    HourCountTable table_;
    std::vector<HourTarget> targets_;
    QLabel* targetLabel_ = nullptr;
    QComboBox* targetList_ = nullptr;
    std::array<QSpinBox*, 4> dateCells_{};
    std::vector<QLabel*> dateLabels_;
    QScrollBar* rowBar_ = nullptr;
    QScrollBar* columnBar_ = nullptr;
    int firstRow_ = 0;
    bool filling_ = false;
};
