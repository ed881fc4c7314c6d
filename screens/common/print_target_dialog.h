#pragma once
// 印刷対象 (dialog 230): the classes, teachers, rooms or students a timetable print, a filing or a
// clipboard picture covers, picked in a list; every click writes the selection array at once
// (models/print/print_targets.h), 終了 closes.
#include <vector>

#include <QDialog>

#include "models/print/print_targets.h"

class QListWidget;

class CPrintTargetDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 230;
    static constexpr int kMainList = 1001;
    static constexpr int kGroupList = 1002;
    static constexpr int kSelectAll = 1003;
    static constexpr int kClearAll = 1004;
    static constexpr int kFinish = 1;

    explicit CPrintTargetDlg(QWidget* owner);
    int entityKind = TARGET_CLASSES;
    // The selection edited: the all-entity (true) or one-entity array of the kind.
    bool allEntities = true;
    bool groupClickOff = true;
    int DoModal();
    CPrintTargetModel& Model() { return model_; }

private:
    void Fill();
    void ShowSelection();

    CPrintTargetModel model_;
    QListWidget* main_ = nullptr;
    QListWidget* groups_ = nullptr;
    bool filling_ = false;
};
