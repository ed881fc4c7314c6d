#pragma once
// The school information dialog (学校情報, 280): the school year, the days per cycle, the periods
// per day and the morning periods in drawn cells with spin buttons, and the timetable mode; the
// capacities and the teacher limits ride along unseen. 実行 checks every value, stores them all into
// the settings and writes KLMBAS00.DAT; a refused value changes nothing. The data-setting dialog's
// 学校情報設定 opens it for an existing data set (edit mode); a new data set opens it in new-data
// mode, where it stays open when the file cannot be written.
#include <array>

#include <QDialog>

#include "models/basic/school_info.h"

class CellDialogForm;
class CSpinButton;
class QPushButton;
class QRadioButton;

class CSchoolInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 280;
    static constexpr int kFirstSpinId = 201;   // item i: 201 + i
    static constexpr int kFirstModeId = 531;   // なし, cycle, 固定, 変動: 531 to 534
    static constexpr int kEditId = 539;
    static constexpr int kQuitId = 386;        // 終 了 / 取り消し
    static constexpr int kExecuteId = 240;     // 実 行
    // The shown items in the order of their cells and of Tab.
    static constexpr std::array<int, 4> kShownItems = {SI_YEAR, SI_DAYS, SI_PERIODS, SI_MORNING};

    explicit CSchoolInfoDlg(QWidget* parent = nullptr);
    ~CSchoolInfoDlg() override;

    // 1 for a new data set, 0 to edit the data set of g_dataFolder. Set before DoModal.
    int newData = 0;

    int DoModal();
    void InitDialog();

    // What the dialog's controls do.
    void OnSpinDelta(int item, int delta);
    void OnModeClicked(int mode);
    void OnExecute();
    void OnQuit();
    // Begins the edit of a shown item's cell (the year's cell is not edited by a click).
    void EditItem(int item);

    const SchoolInfoValues& Values() const { return values_; }
    // The text of a shown item's cell and its range hint (UTF-8).
    QString CellText(int item) const;
    QString HintText(int item) const;
    CSpinButton* Spin(int item) const;
    CellDialogForm& Form() { return *form_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int CellOf(int item) const;
    void TakeCell(int index, bool byTab);
    void ShowValues();

    SchoolInfoValues values_;
    CellDialogForm* form_;
    std::array<CSpinButton*, 4> spins_{};
    std::array<QRadioButton*, 4> modes_{};
    QPushButton* quit_;
    QPushButton* execute_;
    int hintLabels_ = 0;
};
