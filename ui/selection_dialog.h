#pragma once
// The selection and order list dialog (選択一覧). As a selection list it lets the user tick the
// classes, teachers, rooms, grades, students or months to be shown or printed, the ticks kept in
// one of the shared work areas; a second list beside the first (grades, subject areas or classes)
// ticks every member of a group with a double-click. In the print-layout mode it is an order list:
// an entry moves to another position, or the whole table is sorted, which reorders the master
// table itself, and the print tool then reloads the layout of the screen that opened the dialog.
#include <filesystem>
#include <string>

#include <QDialog>

#include "data/host/draw_context.h"
#include "ui/list_painters.h"
#include "ui/master_code_list.h"

namespace fs = std::filesystem;

class QPushButton;
class TableScrollBar;

// The state of the order function, shared by the dialogs that are open one after another.
struct SelectionListState {
    int g_moveState = 0;  // 0 no move, 1 waiting for the entry to move, 2 waiting for its new place
    int g_moveFrom = 0;   // 1-based positions
    int g_moveTo = 0;
    int g_moveDone = 0;   // 1 once an entry moved since the order function started
};
extern SelectionListState g_selectionList;

// What the order function asks of the print-layout tool: saving its work layout before a move or
// a sort, reloading a screen's layout after the master table changed order, and the sort-key
// dialog (ソート項目). The print-layout subsystem installs them.
class ISelectionListServices {
public:
    virtual ~ISelectionListServices() = default;
    virtual int SavePldMainFile(const fs::path& folder, const std::string& name) = 0;
    virtual int SavePldFile(const fs::path& folder, const std::string& name, int kind) = 0;
    // The folder of the work layout (the current period's).
    virtual fs::path WorkLayoutFolder() = 0;
    // 1 when the print-tool kind (1 to 9) has changes of the work layout not yet written.
    virtual int IsPrintToolUnsaved(int kind) = 0;
    virtual void ReloadPrintToolLayout(int code, int argument) = 0;
    // Shows the sort-key dialog for a list kind (206 classes, 208 teachers, 207 rooms): IDOK with
    // the chosen key in *key (-1 when none was chosen), or IDCANCEL.
    virtual int RunSortKeyDialog(QWidget* parent, int listKind, int* key) = 0;
};
// Installs the services (nullptr: none; nothing is then saved or reloaded and no key is chosen).
void SetSelectionListServices(ISelectionListServices* services);
ISelectionListServices* SelectionListServices();

// The print-tool kind of a print-layout screen: 510 1, 516 2, 512 3, 517 4, 514 5, 518 6, 511 7,
// 513 8, 515 9; 0 for any other screen.
int PrintToolKindOfScreen(int screen);
// The code under which the print tool reloads the layout of a screen: 509 + its kind, so that the
// cell file of the screen's own kind is loaded; 0 for a screen that is not a print-layout screen.
int PrintToolReloadCode(int screen);

class CSelectionListDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 207;
    // Control ids of its items.
    static constexpr int kMainBarId = 456;
    static constexpr int kGroupBarId = 526;
    static constexpr int kClearAllId = 528;
    static constexpr int kSelectAllId = 527;
    static constexpr int kCloseId = 108;
    static constexpr int kMoveId = 529;
    static constexpr int kMoveEndId = 530;
    static constexpr int kSortId = 32881;

    explicit CSelectionListDlg(QWidget* parent = nullptr);
    ~CSelectionListDlg() override;

    // Set by the opener before DoModal.
    int listType = PICK_LIST_CLASSES;  // 0 classes, 1 teachers, 2 rooms, 3 or 10 students, 6 grades, 99 months
    int workArea = 0;                    // the g_workAreas entry that holds the ticks
    int checkMode = 0;                   // 1: a click on an entry toggles its tick
    int printToolArgument = 0;           // passed on when the print tool reloads its layout
    int noGroupList = 0;                 // 1: no group list

    // Lays the dialog out and runs it. The result lies in the work area or the master tables.
    int DoModal();
    // The initialisation of the opening, without running the dialog.
    void InitDialog();

    // Mouse and scroll messages, in the client area's pixels.
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnVScroll(int code, int position, TableScrollBar* bar);
    // The buttons.
    void OnSelectAll();
    void OnClearAll();
    void OnClose();
    void OnMoveStart();
    void OnMoveEnd();
    void OnSort();
    // Escape and the close box end the dialog as 終 了 does, without leaving a move half done.
    void reject() override;

    // The whole picture: the main list and the group list when shown.
    void Paint(IDrawContext& dc);
    const QImage& Picture() const;
    // The master-code list type the main list shows: students for 3 and 10.
    int MainListType() const;
    bool GroupListShown() const { return groupShown_; }
    CMasterCodeList& MainList() { return main_; }
    CChoiceListTable& GroupList() { return group_; }
    QPushButton* Button(int id) const;
    TableScrollBar* MainBar() const { return mainBar_; }
    TableScrollBar* GroupBar() const { return groupBar_; }

private:
    class Canvas;
    void Redraw();
    // The main list gets its type and its work area again, re-reading the master table.
    void ReloadMainList();
    // Saves the print tool's work layout before the master table changes order.
    void SaveWorkLayout();
    // The print tool reloads the layout of the screen that opened the dialog.
    void ReloadLayout();
    // The cleanup of every way out: a move reloads the layout, the order function ends.
    void EndOrderFunction();
    void MoveEntry(int from, int to);
    void TickGroupMembers(int group);

    Canvas* canvas_ = nullptr;
    TableScrollBar* mainBar_ = nullptr;
    TableScrollBar* groupBar_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* move_ = nullptr;
    QPushButton* moveEnd_ = nullptr;
    QPushButton* sort_ = nullptr;
    CMasterCodeList main_;
    CChoiceListTable group_;
    bool groupShown_ = false;
};
