/*
 * Lets the user pick the entities to print in a list kept in step with a model that holds the
 * selection. Clicks in the main list go to the model as a whole row of flags; the buttons and a
 * double click on a group change the model first, and ShowSelection then copies it back to the
 * list. filling_ marks the times when the code itself changes the main list, so that those changes
 * are not taken for the user's.
 */
#include "screens/common/print_target_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "models/display/display_env.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "platform/sjis_codec.h"
#include "shell/command_ids.h"
#include "shell/screen_views.h"

namespace {
// やり直し where no screen takes it: the classes printed on the all-class sheets, a double click on
// a grade selecting nothing.
const DialogCommandRegistration kAllClassTargets{CMD_REDO, [](QWidget* owner) {
                                                     CPrintTargetDlg dialog(owner);
                                                     // The members are set before DoModal because Fill
                                                     // reads them there to open the model.
                                                     dialog.entityKind = TARGET_CLASSES;
                                                     dialog.allEntities = true;
                                                     dialog.groupClickOff = true;
                                                     static_cast<void>(dialog.DoModal());
                                                 }};

int SheetOfTarget(int kind) {
    switch (kind) {
    case TARGET_TEACHERS: return SHEET_TEACHERS;
    case TARGET_ROOMS: return SHEET_ROOMS;
    case TARGET_STUDENTS: return SHEET_STUDENTS;
    default: return SHEET_CLASSES;
    }
}

QListWidget* MakeList(QWidget* owner, int id, QAbstractItemView::SelectionMode mode) {
    auto* list = new QListWidget(owner);
    SetDlgCtrlID(list, id);
    list->setSelectionMode(mode);
    list->setMinimumWidth(160);
    list->setMinimumHeight(260);
    // Pale yellow with blue text, as every list of the program's selection dialogs.
    list->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255,255,224); color: rgb(0,0,255); }"));
    return list;
}
}  // namespace

CPrintTargetDlg::CPrintTargetDlg(QWidget* owner) : QDialog(owner) {
    SetDlgCtrlID(this, kDialogId);
    auto* layout = new QGridLayout(this);
    // MultiSelection lets a plain click switch one row on or off and leave the others as they are.
    main_ = MakeList(this, kMainList, QAbstractItemView::MultiSelection);
    groups_ = MakeList(this, kGroupList, QAbstractItemView::SingleSelection);
    layout->addWidget(main_, 1, 0);
    layout->addWidget(groups_, 1, 1);
    auto* all = new QPushButton(QStringLiteral("全選択(&T)"), this);
    auto* none = new QPushButton(QStringLiteral("全解除(&F)"), this);
    auto* finish = new QPushButton(QStringLiteral("終了"), this);
    SetDlgCtrlID(all, kSelectAll);
    SetDlgCtrlID(none, kClearAll);
    SetDlgCtrlID(finish, kFinish);
    layout->addWidget(all, 2, 0);
    layout->addWidget(none, 2, 1);
    layout->addWidget(finish, 3, 1);
    connect(all, &QPushButton::clicked, this, [this] { model_.SelectAll(true); ShowSelection(); });
    connect(none, &QPushButton::clicked, this, [this] { model_.SelectAll(false); ShowSelection(); });
    connect(finish, &QPushButton::clicked, this, [this] { accept(); });
    connect(main_, &QListWidget::itemSelectionChanged, this, [this] {
        // Without this test ShowSelection would spoil the model halfway. With rows 1 and 2
        // selected in the model and none in the list, marking row 1 would send back 0,1,0, and row
        // 2 would be lost before its turn.
        if (filling_) return;
        std::vector<bool> selected;
        for (int i = 0; i < main_->count(); ++i) selected.push_back(main_->item(i)->isSelected());
        model_.SetSelectedRows(selected);
    });
    // filling_ is not tested here, so the setCurrentRow in Fill reaches ClickGroup as a user's
    // click does.
    connect(groups_, &QListWidget::currentRowChanged, this, [this](int row) { model_.ClickGroup(row); });
    connect(groups_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        model_.DoubleClickGroup(groups_->row(item));
        ShowSelection();
    });
}

int CPrintTargetDlg::DoModal() {
    Fill();
    return RunModalDialog(*this);
}

void CPrintTargetDlg::Fill() {
    const int sheet = SheetOfTarget(entityKind);
    // Open comes first: the caption, headers, rows and groups read below all come from the opened
    // model.
    model_.Open(entityKind, allEntities ? AllEntitySelection(sheet) : OneEntitySelection(sheet), groupClickOff);
    const QString caption = QString::fromStdString(model_.Caption());
    setWindowTitle(caption);
    auto* grid = static_cast<QGridLayout*>(layout());
    // The labels are added by the first Fill alone; a later DoModal finds the cell taken and does
    // not lay a second pair over them.
    if (!grid->itemAtPosition(0, 0)) {
        grid->addWidget(new QLabel(caption, this), 0, 0);
        grid->addWidget(new QLabel(QString::fromStdString(model_.GroupHeader()), this), 0, 1);
    }
    filling_ = true;
    main_->clear();
    for (const std::string& row : model_.Rows()) main_->addItem(QString::fromStdString(SjisToUtf8(row)));
    groups_->clear();
    for (const std::string& group : model_.Groups()) groups_->addItem(QString::fromStdString(SjisToUtf8(group)));
    // Rooms are picked without the group list.
    groups_->setVisible(entityKind != TARGET_ROOMS);
    if (groups_->count() > 0) groups_->setCurrentRow(0);
    filling_ = false;
    // Called after filling_ is cleared, since ShowSelection sets and clears the flag itself.
    ShowSelection();
}

void CPrintTargetDlg::ShowSelection() {
    filling_ = true;
    for (int i = 0; i < main_->count(); ++i) main_->item(i)->setSelected(model_.Selected(i));
    filling_ = false;
}
