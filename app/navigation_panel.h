#pragma once
// The navigation panel in the main frame's navigation bar. It offers every function of the menu as
// a tree and opens screens only by posting the menu's own command ids to the main frame, so that
// everything runs through the same handlers; before it does, it closes the screens that the item
// picked before had opened. Its two tabs switch the main window between the timetable mode (翠環)
// and the print-layout mode (刷匠). At its top sits the period bar; below it the shared-entry
// (分担作成) switch and the button of the shared-entry import and export.
#include <string>
#include <vector>

#include <QWidget>

#include "app/period_bar.h"

class QLineEdit;
class QLabel;
class QPushButton;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

// What the panel asks of the main frame and the screen manager: the main frame is the host of the
// program's panel and of its period bar.
class INavigationHost : public IPeriodBarHost {
public:
    // Posts a menu command to the main frame; it runs after the panel's handler has returned.
    virtual void PostCommand(int commandId) = 0;
    // Closes every open screen among the codes (all documents of their templates), after asking the
    // screens with unsaved input. False when one of them refused: then none of them was closed.
    virtual bool CloseScreens(const std::vector<int>& screenCodes) = 0;
    // Whether the set-up wizard is shown (the panel then ignores picks).
    virtual bool WizardOpen() = 0;
    // The shared-entry import and export dialog, modal.
    virtual void ShowImportExportDialog() = 0;
};

class CNavigationPanelDlg;
// The panel of the main frame (null while there is none).
extern CNavigationPanelDlg* g_navigationPanel;

// One item of a tree: its group ("" for the root item), its text (UTF-8), its command.
struct NavigationItem {
    const char* group;
    const char* text;
    int command;
};
// The items of the timetable tree and of the print-layout tree as the panel shows them for the
// school level and the file-group mode, in order.
std::vector<NavigationItem> TimetableTreeItems(int edition, int fileGroupMode);
std::vector<NavigationItem> PrintToolTreeItems();
// The screens that a pick closes when item (UTF-8) was picked before (step 3 of a pick).
std::vector<int> ScreensOfPreviousItem(const std::string& item);

class CNavigationPanelDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 167;
    static constexpr int kTimetableTree = 1003;
    static constexpr int kPrintToolTree = 1005;
    static constexpr int kTab = 1006;
    static constexpr int kPeriodLabel = 1122;
    static constexpr int kProgressEdit = 1123;
    static constexpr int kSharedEntryButton = 1162;
    static constexpr int kImportExportButton = 1163;

    CNavigationPanelDlg(QWidget* parent, INavigationHost& host);
    ~CNavigationPanelDlg() override;

    // Picks the item with this text (UTF-8) of a tree as a double click or Return does.
    void PickItem(QTreeWidget* tree, QTreeWidgetItem* item);
    // Switches the mode as a change of tab does (0 timetable, 1 print layout).
    void SelectTab(int tab);
    // The shared-entry switch (button 1162).
    void ToggleSharedEntry();
    // The progress text of the automatic creation ("(%4d /%4d)"), at most 50 characters.
    void SetProgressText(const QString& text);

    QTreeWidget* TimetableTree() const { return tree1003_; }
    QTreeWidget* PrintToolTree() const { return tree1005_; }
    QTabBar* Tabs() const { return tabs_; }
    CPeriodBarDlg* PeriodBar() const { return periodBar_; }
    QPushButton* SharedEntryButton() const { return shared_; }
    QPushButton* ImportExportButton() const { return importExport_; }
    // The first item of a tree with this text (UTF-8), or null.
    QTreeWidgetItem* FindItem(QTreeWidget* tree, const QString& text) const;
    const QString& PreviousItem() const { return previous_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildTrees();
    void Relayout();
    void OnTabChanged(int tab);
    void ClearPlacements();
    bool ClosePreviousScreens(bool toDisplayItem);

    INavigationHost& host_;
    QTreeWidget* tree1003_ = nullptr;
    QTreeWidget* tree1005_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QLabel* periodLabel_ = nullptr;
    QLineEdit* progress_ = nullptr;
    QPushButton* shared_ = nullptr;
    QPushButton* importExport_ = nullptr;
    CPeriodBarDlg* periodBar_ = nullptr;
    QString previous_;
    QString current_;
    int openAllowed1003_ = 1;
    int openAllowed1005_ = 1;
    int remember_ = 0;
    // One per display item, in the order of the 表示 group: set when the panel opened the screen.
    int displayFlags_[8] = {};
    int initialised_ = 0;
    bool switching_ = false;
};
