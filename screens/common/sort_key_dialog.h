#pragma once
// The sort-key dialog (ソート項目, 160): the keys by which a list of classes, teachers, lessons,
// students or the supervisor search can be sorted; a double click or 実行 asks "ソートしてよろしい
// ですか。" and hands the chosen key back (-1 when the answer is No or the dialog is cancelled).
#include <QDialog>

#include "screens/common/table_pane.h"
#include "ui/list_painters.h"

class QPushButton;

class CSortKeyDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 160;
    static constexpr int kExecuteId = 1;  // 実 行
    static constexpr int kCancelId = 2;   // 取 消
    static constexpr int kScrollBarId = 418;

    explicit CSortKeyDlg(QWidget* parent = nullptr);
    ~CSortKeyDlg() override;

    // 206 classes, 208 teachers, 209 lessons, 605 students, 701 the supervisor search; set before
    // DoModal. Another kind lists no key.
    int listKind = 0;
    // The chosen key (0-based), -1 when none.
    int result = -1;

    int DoModal();
    void InitDialog();
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnExecute();
    CSortKeyListTable& Table() { return table_; }
    const QImage& Picture() const;

private:
    // Asks before the key of the row is taken; the dialog ends either way.
    void Confirm(int row);

    CSortKeyListTable table_;
    TablePane pane_;
    QPushButton* execute_;
    QPushButton* cancel_;
};
