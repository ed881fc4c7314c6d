#pragma once
// The dialogs of the events screen: 行事一覧 (210), which picks one of the events of a day or of
// all events; 対象設定 (211), which marks the grades or classes an event is for; and the choice
// of what to print or preview (印刷選択 287, ﾌﾟﾚﾋﾞｭｰ選択 286: the yearly or monthly calendar or
// the event list).
#include <QDialog>
#include <array>
#include <vector>

#include "data/records.h"
#include "screens/common/table_pane.h"
#include "ui/list_table.h"

class QPushButton;
class QRadioButton;

class CEventListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 210;
    static constexpr int kCallId = 388;    // 呼 出
    static constexpr int kCancelId = 468;  // 取 消
    static constexpr int kScrollBarId = 532;

    // filterDay: the day number whose events are listed; -1 lists every event.
    CEventListDlg(QWidget* parent, int filterDay);
    ~CEventListDlg() override;

    // The events listed (0-based, table order) and the one picked (-1 none).
    const std::vector<int>& Listed() const { return listed_; }
    int PickedEvent() const;
    int DoModal();
    void InitDialog();
    // A click on a row selects it; a double click ends the dialog with it.
    void ClickRow(int row);
    void DoubleClickRow(int row);
    const QImage& Picture() const { return pane_.Picture(); }

private:
    std::vector<int> listed_;
    int picked_ = 0;
    CListTable table_;
    TablePane pane_;
    QPushButton* call_;
    QPushButton* cancel_;
};

class CEventTargetDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 211;
    static constexpr int kEndId = 468;       // 終 了
    static constexpr int kRegisterId = 246;  // 登 録
    static constexpr int kScrollBarId = 532;

    // classes: the classes (with the class masks), else the grades (with the grade bits, bit g
    // for the grade at position g).
    CEventTargetDlg(QWidget* parent, bool classes, int gradeBits,
                    const std::array<int, EVENT_CLASS_MASK_WORDS>& classMasks);
    ~CEventTargetDlg() override;

    int gradeBits = 0;
    std::array<int, EVENT_CLASS_MASK_WORDS> classMasks{};

    int DoModal();
    void InitDialog();
    // A click on a row flips its mark.
    void ToggleRow(int row);
    bool RowMarked(int row) const;
    int RowCount() const { return table_.rowCount; }
    // 登録: the bits from the marks, then IDOK.
    void OnRegister();
    const QImage& Picture() const { return pane_.Picture(); }

private:
    bool classes_;
    CListTable table_;
    TablePane pane_;
    QPushButton* end_;
    QPushButton* register_;
};

class CEventPrintSelectDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPrintDialogId = 287;
    static constexpr int kPreviewDialogId = 286;
    static constexpr int kYearlyId = 1009;
    static constexpr int kMonthlyId = 1008;
    static constexpr int kListId = 1003;

    // preview: the ﾌﾟﾚﾋﾞｭｰ選択 dialog, else 印刷選択; kind: the kind checked at first.
    CEventPrintSelectDlg(QWidget* parent, bool preview, int kind);
    int kind = -1;
    int DoModal();

private:
    std::array<QRadioButton*, 3> buttons_{};
};
