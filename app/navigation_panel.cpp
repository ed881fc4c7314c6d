/*
 * Fills the two navigation trees from fixed rows and turns a pick into a command posted to the
 * host, once the screens of the item picked before have closed. Leaves carry their command id in
 * Qt::UserRole; PickItem reads it, asks ClosePreviousScreens, and posts nothing when a screen
 * refuses to close. The tab bar switches between the timetable tree and the print-tool tree. That
 * switch empties the placements in the shared store, so OnTabChanged has to settle every objection
 * and keep the working copy before it clears anything. Print-tool mode and shared-entry mode
 * exclude each other: the tab refuses while sharing is on, and the sharing button is disabled
 * while the print tool is shown.
 */
#include "app/navigation_panel.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include <QDockWidget>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include "data/files/file_util.h"
#include "data/files/timetable_file.h"
#include "data/files/timetable_folder.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "data/store/save_modified.h"
#include "data/timetable/grids.h"
#include "data/timetable/pieces.h"
#include "engine/timetable_load.h"
#include "platform/dialog_items.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"

// The constructor does not set this pointer; the destructor resets it, and only when it still
// points at the panel being destroyed.
CNavigationPanelDlg* g_navigationPanel = nullptr;

namespace {
// Serves as the root item's text, the label beside the period bar and a comparison key in
// OpensDialog and ClosePreviousScreens, so the text is changed here for all of them.
constexpr char kPeriodItem[] = "期間";
constexpr char kDisplayGroup[] = "表示";
constexpr int kJuniorLeftOut = 3;
constexpr int kIconSize = 16;

// Senior-high only items are marked; the file groups come only in the file-group mode.
struct TreeRow {
    // Rows of one group have to stand together: FillTree starts a new heading whenever the group
    // differs from that of the row before.
    const char* group;
    // Also the key by which InGroup, OpensDialog and ScreensOfPreviousItem recognise an item; a
    // changed caption has to be changed there too, or its screens are no longer closed.
    const char* text;
    int command;
    bool seniorOnly;
};

// The order matters beyond looks: it gives the icon numbers, and the rows of 表示 must match
// kDisplayScreens one by one. The two senior-high rows stand last in that group, so leaving them
// out does not shift the indexes 0 to 5 of the others.
const TreeRow kTimetableRows[] = {
    {"基礎", "科目名称設定（分担可能）", CMD_SUBJECT_NAMES, false},
    {"基礎", "学校情報設定（分担可能）", CMD_SCHOOL_INFO, false},
    {"基礎", "教科情報設定（分担可能）", CMD_SUBJECT_AREAS, false},
    {"基礎", "会議情報設定（分担可能）", CMD_MEETINGS, false},
    {"基礎", "学年情報設定（分担可能）", CMD_GRADES, false},
    {"基礎", "ｸﾗｽ情報設定（分担可能）", CMD_CLASSES, false},
    {"基礎", "教室情報設定（分担可能）", CMD_ROOMS, false},
    {"基礎", "先生情報設定", CMD_TEACHERS, false},
    {"基礎", "普通科目情報設定", CMD_SUBJECTS, false},
    {"基礎", "特別科目情報設定", CMD_SPECIAL_SUBJECTS, false},
    {"基礎", "ｺｰｽ情報設定", CMD_COURSES, true},
    {"基礎", "生徒情報設定", CMD_STUDENTS, true},
    {"基礎", "選択群情報設定", CMD_ELECTIVE_GROUPS, true},
    {"コマ", "先生別ｺﾏ設定", CMD_LESSONS_BY_TEACHER, false},
    {"コマ", "ｸﾗｽ別ｺﾏ設定", CMD_LESSONS_BY_CLASS, false},
    {"コマ", "ｺﾏ間属性設定", CMD_LESSON_LINKS, false},
    {"作成", "ｺﾏﾁｪｯｸ", CMD_LESSON_CHECK, false},
    {"作成", "科目間条件設定", CMD_SUBJECT_CONDITIONS, false},
    {"作成", "作成条件設定", CMD_CREATION_CONDITIONS, false},
    {"作成", "ｺﾏ順決定", CMD_LESSON_ORDER, false},
    {"作成", "時間割作成", CMD_CREATE, false},
    {"表示", "全ｸﾗｽ時間割", CMD_ALL_CLASSES, false},
    {"表示", "ｸﾗｽ別時間割", CMD_CLASS_TIMETABLE, false},
    {"表示", "全先生時間割", CMD_ALL_TEACHERS, false},
    {"表示", "先生別時間割", CMD_TEACHER_TIMETABLE, false},
    {"表示", "全教室時間割", CMD_ALL_ROOMS, false},
    {"表示", "教室別時間割", CMD_ROOM_TIMETABLE, false},
    {"表示", "全生徒時間割", CMD_ALL_STUDENTS, true},
    {"表示", "生徒別時間割", CMD_STUDENT_TIMETABLE, true},
    {"入出", "時間割読込", CMD_TIMETABLE_LOAD, false},
    {"入出", "時間割保存", CMD_TIMETABLE_SAVE, false},
    {"入出", "時間割削除", CMD_TIMETABLE_DELETE, false},
    {"予実", "学期設定", CMD_TERM_SETTINGS, false},
    {"予実", "単元入力", CMD_TEACHING_UNITS, false},
    {"予実", "ｶﾘｷｭﾗﾑ表示", CMD_CURRICULUM, false},
    {"予実", "授業実績入力", CMD_LESSON_RECORDS, false},
    {"予実", "ｶﾘｷｭﾗﾑ実績表示", CMD_CURRICULUM_RESULTS, false},
    {"ｵﾌﾟｼｮﾝ", "その他名称", CMD_OTHER_NAMES, false},
    {"ｵﾌﾟｼｮﾝ", "行事情報設定", CMD_EVENTS, false},
    {"ｵﾌﾟｼｮﾝ", "時数計算", CMD_HOUR_COUNT, false},
    {"ｵﾌﾟｼｮﾝ", "自習監督検索", CMD_SUPERVISOR_SEARCH, false},
    {"ｵﾌﾟｼｮﾝ", "試験時間割作成", CMD_EXAM_TIMETABLE, false},
};

// The first nine rows must stay in threes, per-entity item first, because ScreensOfPreviousItem
// picks the screens from the row's index modulo 3. The 入出 rows come after them and are not looked
// at there.
const NavigationItem kPrintToolRows[] = {
    {"ｸﾗｽ", "ｸﾗｽ別時間割", CMD_TOOL_CLASS},
    {"ｸﾗｽ", "全ｸﾗｽ（横：時間）", CMD_TOOL_ALL_CLASSES_H},
    {"ｸﾗｽ", "全ｸﾗｽ（縦：時間）", CMD_TOOL_ALL_CLASSES_V},
    {"先生", "先生別時間割", CMD_TOOL_TEACHER},
    {"先生", "全先生（横：時間）", CMD_TOOL_ALL_TEACHERS_H},
    {"先生", "全先生（縦：時間）", CMD_TOOL_ALL_TEACHERS_V},
    {"教室", "教室別時間割", CMD_TOOL_ROOM},
    {"教室", "全教室（横：時間）", CMD_TOOL_ALL_ROOMS_H},
    {"教室", "全教室（縦：時間）", CMD_TOOL_ALL_ROOMS_V},
    {"入出", "時間割読込", CMD_TIMETABLE_LOAD},
    {"入出", "PLDﾌｧｲﾙ読込", CMD_PLD_LOAD},
    {"入出", "PLDﾌｧｲﾙ保存", CMD_PLD_SAVE},
    {"入出", "PLDﾌｧｲﾙ削除", CMD_PLD_DELETE},
};

// The display screens of the 表示 items, in the order of the group.
const int kDisplayScreens[8] = {501, 502, 503, 504, 505, 506, 560, 557};
// Closing the all-student or the per-student display also closes the class display of its kind.
const int kDisplayCompanions[8] = {0, 0, 0, 0, 0, 0, 501, 502};
// Plan-and-actual screens closed on every pick: teaching units, curriculum, actual hours,
// curriculum results and the per-class planned-against-actual screen.
const std::vector<int> kPlanScreens = {801, 802, 803, 804, 805};

// These groups appear in the timetable tree only when the file-group mode is 1.
bool IsFileGroup(const char* group) {
    return std::strcmp(group, "入出") == 0 || std::strcmp(group, "予実") == 0 || std::strcmp(group, "ｵﾌﾟｼｮﾝ") == 0;
}

// Looks through the timetable rows alone and ignores edition and file-group mode, so an item
// counts as a member even when the tree does not show it at present.
bool InGroup(const std::string& text, const char* group) {
    return std::any_of(std::begin(kTimetableRows), std::end(kTimetableRows),
                       [&](const TreeRow& r) { return std::strcmp(r.group, group) == 0 && text == r.text; });
}

// Items that open a dialog rather than a screen leave the item picked before as it was.
bool OpensDialog(const std::string& text) {
    // A pick of one of these sets remember_ to 0. For example, after 全ｸﾗｽ時間割, then 時間割保存, then
    // ｺﾏﾁｪｯｸ, the third pick still finds 全ｸﾗｽ時間割 as the item before and closes its display.
    static const std::set<std::string> kDialogItems = {kPeriodItem,    "学期設定",    "時間割読込", "時間割保存",
                                                      "時間割削除",   "PLDﾌｧｲﾙ読込", "PLDﾌｧｲﾙ保存", "PLDﾌｧｲﾙ削除"};
    return kDialogItems.count(text) > 0;
}

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Any edition other than junior high gets the senior-high caption, the same split that
// TimetableTreeItems makes.
std::string LevelCaption() {
    return g_settings.g_edition == EDITION_JUNIOR_HIGH ? "翠環中学校" : "翠環高等学校";
}

// Image 0 for the root and the group headings, image n for the n-th item of a group.
QIcon ItemIcon(int image) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (image == 0) {
        painter.setPen(QColor(128, 96, 0));
        painter.setBrush(QColor(255, 208, 64));
        painter.drawRect(1, 5, 13, 9);
        painter.drawRect(1, 3, 6, 2);
    } else {
        static const QColor kColors[] = {QColor(0, 96, 192), QColor(0, 144, 72), QColor(192, 64, 0),
                                         QColor(128, 0, 160)};
        painter.setPen(Qt::NoPen);
        // The four colours repeat: images 1 to 4 take indexes 0 to 3, and image 5 starts again at
        // 0. Image 0 must not come here, as it would give a negative index.
        painter.setBrush(kColors[(image - 1) % 4]);
        painter.drawRoundedRect(1, 1, 14, 14, 3, 3);
        QFont font = painter.font();
        // Two digits need the smaller font to fit the 16-pixel square; the 基礎 group reaches 13 in
        // the senior-high edition.
        font.setPixelSize(image >= 10 ? 8 : 11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QString::number(image));
    }
    return QIcon(pixmap);
}

// Appends to what the tree already holds and clears nothing, which keeps the 期間 root in place
// above the groups.
void FillTree(QTreeWidget* tree, const std::vector<NavigationItem>& items) {
    QTreeWidgetItem* group = nullptr;
    int n = 0;
    for (const NavigationItem& item : items) {
        // Compares with the heading made last, not with all headings, so a group that came back
        // later in the list would get a second heading.
        if (!group || group->text(0) != Q(item.group)) {
            group = new QTreeWidgetItem(tree, QStringList(Q(item.group)));
            group->setIcon(0, ItemIcon(0));
            n = 0;
        }
        auto* leaf = new QTreeWidgetItem(group, QStringList(Q(item.text)));
        leaf->setIcon(0, ItemIcon(++n));
        // Headings get no such data; PickItem tells them from items by its absence.
        leaf->setData(0, Qt::UserRole, item.command);
    }
}

void SetUpTree(QTreeWidget* tree, int id) {
    SetDlgCtrlID(tree, id);
    tree->setHeaderHidden(true);
    // Long items scroll sideways rather than being cut short.
    tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A stretched last section would override the resize mode set above, and the single column
    // would then follow the width of the view instead of its contents.
    tree->header()->setStretchLastSection(false);
    tree->setRootIsDecorated(true);
    tree->setUniformRowHeights(true);
    tree->setIconSize(QSize(kIconSize, kIconSize));
    tree->setFrameShape(QFrame::StyledPanel);
}
}  // namespace

// Filters the rows without reordering them. Of the 42 rows, 13 belong to the file groups and 5 are
// senior-high only, so junior high outside the file-group mode gets 42 - 13 - 5 = 24 items.
std::vector<NavigationItem> TimetableTreeItems(int edition, int fileGroupMode) {
    std::vector<NavigationItem> items;
    const bool senior = edition != EDITION_JUNIOR_HIGH;
    for (const TreeRow& row : kTimetableRows) {
        if (row.seniorOnly && !senior) continue;
        if (IsFileGroup(row.group) && fileGroupMode != 1) continue;
        items.push_back({row.group, row.text, row.command});
    }
    return items;
}

std::vector<NavigationItem> PrintToolTreeItems() { return {std::begin(kPrintToolRows), std::end(kPrintToolRows)}; }

// Gives the screens to close when the user leaves the item. An empty list means that the caller
// asks the host nothing for this item.
std::vector<int> ScreensOfPreviousItem(const std::string& item) {
    if (InGroup(item, "基礎")) {
        // The whole group shares this list, so going from one basic-data item to another also
        // closes screens reached from its neighbours; three items add one screen of their own.
        std::vector<int> screens = {201, 202, 203, 204, 205, 604, 206, 207, 208, 209, 605, 101, 301, 606, 809};
        if (item == "特別科目情報設定") screens.push_back(306);
        if (item == "ｺｰｽ情報設定") screens.push_back(806);
        if (item == "生徒情報設定") screens.push_back(807);
        return screens;
    }
    if (item == "先生別ｺﾏ設定" || item == "ｸﾗｽ別ｺﾏ設定") return {302, 303, 304, 308, 309, 310};
    if (item == "ｺﾏ間属性設定") return {305};
    if (item == "ｺﾏﾁｪｯｸ") return {401};
    if (item == "科目間条件設定") return {402};
    if (item == "作成条件設定") return {403};
    if (item == "ｺﾏ順決定") return {404};
    if (item == "時間割作成") return {405, 410, 409, 407, 408};
    if (item == "その他名称") return {102};
    if (item == "行事情報設定") return {210};
    if (item == "時数計算") return {406};
    if (item == "自習監督検索") return {701};
    if (item == "試験時間割作成") return {702};
    // The print-layout groups: the first item of each opens the per-entity screen, the second and
    // third the all-entity screens.
    for (std::size_t i = 0; i < 9; ++i) {
        if (item != kPrintToolRows[i].text) continue;
        // For example, 先生別時間割 has index 3, and 3 % 3 = 0 gives the per-entity screens; 全先生（横：時間）
        // has index 4 and gives the all-entity ones.
        if (i % 3 == 0) return {516, 517, 518};
        return {510, 511, 512, 513, 514, 515};
    }
    // Reached for example by 全ｸﾗｽ時間割, whose screen is tracked in displayFlags_, and by 単元入力, whose
    // screens PickItem closes through kPlanScreens.
    return {};
}

// Builds the controls, then the trees, then connects the tree signals and lays everything out. The
// modes set here, no print tool and no shared entry, match the first tab and the captions the
// buttons start with.
CNavigationPanelDlg::CNavigationPanelDlg(QWidget* parent, INavigationHost& host) : QWidget(parent), host_(host) {
    SetDlgCtrlID(this, kDialogId);
    resize(230, 300);
    g_gridWork.g_printToolMode = 0;

    tabs_ = new QTabBar(this);
    SetDlgCtrlID(tabs_, kTab);
    tabs_->setDrawBase(true);
    tabs_->addTab(Q("翠環"));
    tabs_->addTab(Q("刷匠"));
    tabs_->setTabIcon(0, ItemIcon(0));
    tabs_->setTabIcon(1, ItemIcon(0));
    // Connected after the tabs are added, because the first tab added becomes current and emits
    // this signal; OnTabChanged would then run before the trees exist.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!switching_) OnTabChanged(tab);
    });

    tree1003_ = new QTreeWidget(this);
    tree1005_ = new QTreeWidget(this);
    SetUpTree(tree1003_, kTimetableTree);
    SetUpTree(tree1005_, kPrintToolTree);

    // The one top-level item that carries a command. It is made before BuildTrees, so it stands
    // above the group headings.
    auto* root = new QTreeWidgetItem(tree1003_, QStringList(Q(kPeriodItem)));
    root->setIcon(0, ItemIcon(0));
    root->setData(0, Qt::UserRole, CMD_PERIODS);
    tree1003_->setCurrentItem(root);

    periodBar_ = new CPeriodBarDlg(this, host_);
    periodBar_->setGeometry(35, 10, 190, 25);
    periodBar_->show();
    periodLabel_ = new QLabel(Q(kPeriodItem), this);
    SetDlgCtrlID(periodLabel_, kPeriodLabel);

    progress_ = new QLineEdit(this);
    SetDlgCtrlID(progress_, kProgressEdit);
    progress_->setMaxLength(50);
    progress_->hide();

    shared_ = new QPushButton(Q("分担作成（無効）"), this);
    SetDlgCtrlID(shared_, kSharedEntryButton);
    shared_->setGeometry(10, 50, 100, 20);
    importExport_ = new QPushButton(Q("読込/書出"), this);
    SetDlgCtrlID(importExport_, kImportExportButton);
    importExport_->setGeometry(120, 50, 100, 20);
    // Enabled only while shared entry is on; ToggleSharedEntry keeps the button and the mode in
    // step.
    importExport_->setEnabled(false);
    g_app.g_sharedEntryMode = 0;
    connect(shared_, &QPushButton::clicked, this, [this] { ToggleSharedEntry(); });
    connect(importExport_, &QPushButton::clicked, this, [this] {
        host_.ShowImportExportDialog();
    });

    BuildTrees();
    tree1005_->hide();

    for (QTreeWidget* tree : {tree1003_, tree1005_}) {
        // Refers to a member of the panel, not to a local of the loop, so the lambdas below may
        // keep using it after the loop has ended.
        int& allowed = tree == tree1003_ ? openAllowed1003_ : openAllowed1005_;
        // A click permits the next activation, while opening or closing a heading withdraws the
        // permission until another click. PickItem ignores an activation that comes while the flag
        // is 0.
        connect(tree, &QTreeWidget::itemClicked, this, [&allowed] { allowed = 1; });
        connect(tree, &QTreeWidget::itemExpanded, this, [&allowed] { allowed = 0; });
        connect(tree, &QTreeWidget::itemCollapsed, this, [&allowed] { allowed = 0; });
        connect(tree, &QTreeWidget::itemActivated, this, [this, tree](QTreeWidgetItem* item) { PickItem(tree, item); });
    }

    Relayout();
    // Set after the children exist: resizeEvent lays out nothing before that, since Relayout uses
    // all of them.
    initialised_ = 1;
    std::fill(std::begin(displayFlags_), std::end(displayFlags_), 0);
}

CNavigationPanelDlg::~CNavigationPanelDlg() {
    if (g_navigationPanel == this) g_navigationPanel = nullptr;
}

// Meant to run once for a pair of trees; as FillTree only appends, a second call would double the
// groups.
void CNavigationPanelDlg::BuildTrees() {
    FillTree(tree1003_, TimetableTreeItems(g_settings.g_edition, g_settings.g_fileGroupMode));
    FillTree(tree1005_, PrintToolTreeItems());
}

// At the initial 230 by 300 the tab area is 220 by 205 at (5, 90), and both trees take 210 by 170
// at (10, 120). They share one rectangle because only one of them is shown at a time.
void CNavigationPanelDlg::Relayout() {
    const int cx = width(), cy = height();
    const QRect tab(5, 90, std::max(0, cx - 10), std::max(0, cy - 95));
    tabs_->setGeometry(tab.left(), tab.top(), tab.width(), std::min(tab.height(), tabs_->sizeHint().height()));
    const QRect trees = tab.adjusted(5, 30, -5, -5);
    // In a very small panel the margins make the rectangle's width or height negative;
    // normalized() swaps the edges so that the trees do not get a negative size.
    for (QTreeWidget* tree : {tree1003_, tree1005_}) tree->setGeometry(trees.normalized());
    periodBar_->setGeometry(35, 10, std::max(0, cx - 40), 30);
    periodBar_->show();
    periodLabel_->setGeometry(8, 18, 27, 17);
}

void CNavigationPanelDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (initialised_) Relayout();
}

// The match is exact and takes in headings as well as items; with several matches the first is
// returned, and nullptr when the text is not in the tree, as for a row left out by the edition.
QTreeWidgetItem* CNavigationPanelDlg::FindItem(QTreeWidget* tree, const QString& text) const {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The edit's limit of 50 characters cuts longer text.
void CNavigationPanelDlg::SetProgressText(const QString& text) { progress_->setText(text); }

// The caller sets remember_ and current_ beforehand. False means that a screen refused to close,
// and the caller must then open nothing; true also covers the cases in which nothing had to close.
bool CNavigationPanelDlg::ClosePreviousScreens(bool toDisplayItem) {
    if (remember_ != 1 || previous_ == Q(kPeriodItem)) return true;
    const std::string previous = previous_.toStdString();
    // Picking the same item again leaves its own screens open; the display screens are still
    // judged below.
    if (previous_ != current_) {
        const std::vector<int> screens = ScreensOfPreviousItem(previous);
        if (!screens.empty() && !host_.CloseScreens(screens)) return false;
    }
    const bool keepsDisplays = InGroup(previous, "基礎") || InGroup(previous, "コマ") || InGroup(previous, "作成");
    // Displays stay open when the user leaves a 基礎, コマ or 作成 item, and when another display is
    // picked outside the print tool, so several can stand side by side. Going from 全ｸﾗｽ時間割 to 時数計算
    // closes the flagged ones.
    if (keepsDisplays || (toDisplayItem && g_gridWork.g_printToolMode != 1)) return true;
    for (int i = 0; i < 8; ++i) {
        if (!displayFlags_[i]) continue;
        std::vector<int> screens = {kDisplayScreens[i]};
        if (kDisplayCompanions[i]) screens.push_back(kDisplayCompanions[i]);
        if (!host_.CloseScreens(screens)) return false;
        // Cleared only after the close succeeded. When a later display refuses, its flag and those
        // after it stay set, so a later pick asks again.
        displayFlags_[i] = 0;
    }
    return true;
}

// Nothing happens while a wizard is open, without a preceding click, or on a heading. The
// remaining steps run in a fixed order: note the item, close the old screens, post the command,
// then remember the item.
void CNavigationPanelDlg::PickItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    if (!item || host_.WizardOpen()) return;
    const int& allowed = tree == tree1005_ ? openAllowed1005_ : openAllowed1003_;
    if (allowed == 0) return;
    const QVariant command = item->data(0, Qt::UserRole);
    if (!command.isValid()) return;  // a group heading

    // Needed before ClosePreviousScreens, which compares it with previous_.
    current_ = item->text(0);
    const std::string text = current_.toStdString();
    remember_ = OpensDialog(text) ? 0 : 1;
    // Stays -1 for anything outside the 表示 group; otherwise it is the position in the group, which
    // is also the index into kDisplayScreens and displayFlags_.
    int display = -1;
    if (tree == tree1003_ && item->parent() && item->parent()->text(0) == Q(kDisplayGroup))
        display = item->parent()->indexOfChild(item);
    // A screen that keeps its unsaved input (the user answered No) stops the pick: nothing opens.
    if (!ClosePreviousScreens(display >= 0) || !host_.CloseScreens(kPlanScreens)) return;
    host_.PostCommand(command.toInt());
    if (display >= 0 && display < 8) displayFlags_[display] = 1;
    // Reached only when the closes succeeded. After a refusal previous_ still names the old item,
    // whose screens are then asked again at the next pick.
    if (remember_ == 1) previous_ = current_;
}

// Empties the second week only in the modes above TT_MODE_CYCLE. The counts follow the clearing of
// their week, as they would otherwise still include the placements being removed.
void CNavigationPanelDlg::ClearPlacements() {
    ClearTimetableWeek(0);
    ComputePieceWeeklyCounts(0);
    if (g_settings.g_timetableMode > TT_MODE_CYCLE) {
        ClearTimetableWeek(1);
        ComputePieceWeeklyCounts(1);
    }
}

// Changing the index emits currentChanged, so OnTabChanged does the whole switch with its
// questions. The first tab may be current again on return when the switch was refused.
void CNavigationPanelDlg::SelectTab(int tab) {
    if (tabs_->currentIndex() == tab) return;
    tabs_->setCurrentIndex(tab);
}

// Runs when the tab bar has already moved, so refusing the print tool means moving it back. The
// screens of the last item have been asked to close by then, even if the user stays with the
// timetable.
void CNavigationPanelDlg::OnTabChanged(int tab) {
    // The pick of no item closes the screens of the item picked before.
    remember_ = 1;
    // An empty current item differs from any remembered one, so ClosePreviousScreens does not
    // spare the last item's screens as it does on a repeated pick.
    current_.clear();
    ClosePreviousScreens(false);
    host_.CloseScreens(kPlanScreens);
    previous_ = current_;

    auto backToTimetable = [this] {
        // Mutes the currentChanged signal of the move back. Otherwise OnTabChanged would run for
        // tab 0, clear the placements and restore the working copy although the mode had never
        // changed.
        switching_ = true;
        tabs_->setCurrentIndex(0);
        switching_ = false;
    };
    if (tab == 1) {
        // Together with the disabled button below, this keeps shared entry off for as long as the
        // print tool is in use.
        if (g_app.g_sharedEntryMode == 1) {
            ShowMessage("分担作成モードが有効のため、切り替えられません。", LevelCaption(), MB_OK | MB_ICONERROR);
            backToTimetable();
            return;
        }
        // Asked only when there is unsaved work; any answer but Yes returns to the timetable tab
        // with the store untouched.
        if (g_flags.g_timetableUnsaved == 1 &&
            ShowMessage("時間割データを保存していません。続けてよろしいですか。", LevelCaption(),
                        MB_YESNO | MB_ICONQUESTION) != IDYES) {
            backToTimetable();
            return;
        }
        // The store is emptied below: the screens that show it as the school's timetable, or change
        // it, close first (their close keeps their changes in the working copy, as any close does);
        // one that stays open keeps the mode. Changes still in the store are kept in the working copy
        // too; when that fails the mode stays.
        if (!host_.CloseScreens(ScreensReadingTheTimetable()) || !KeepWorkTimetable()) {
            backToTimetable();
            return;
        }
        shared_->setEnabled(false);
        // The names go together with the placements cleared next; a name left behind would refer
        // to a timetable that is no longer in the store.
        g_timetableFiles.g_openedTimetableName.clear();
        g_layoutSets.g_pldSetName.clear();
        ClearPlacements();
        // Set before the save below, so the save already runs with the store marked as emptied by
        // this switch.
        g_timetableFiles.g_storeEmptiedForPrintTool = true;
        // The tables are written as they are in memory: those that changed. An unchanged file
        // keeps its bytes and its backup, and a file not read whole is never written over. A table
        // that cannot be written is named by the save itself; the print tool goes on.
        static_cast<void>(SaveAllModifiedData());
        tree1005_->show();
        tree1003_->hide();
        // Reset after the save and not before it, so the level is still as it was while the tables
        // are written.
        g_flags.g_dataChangeLevel = 0;
        g_gridWork.g_printToolMode = 1;
        return;
    }
    shared_->setEnabled(true);
    tree1003_->show();
    tree1005_->hide();
    // Drops what the print tool left in the store. It has to precede RestoreWorkTimetable, since
    // clearing afterwards would wipe the timetable just brought back.
    ClearPlacements();
    g_timetableFiles.g_storeEmptiedForPrintTool = false;
    g_gridWork.g_printToolMode = 0;
    // The timetable the user left for the print tool comes back from its working copy; a timetable
    // the print tool loaded is gone and nothing is written.
    static_cast<void>(RestoreWorkTimetable(nullptr));
}

// Switches shared entry on or off after three conditions: no screen open, a readable period list,
// and no more than one period in it. The user confirms either direction.
void CNavigationPanelDlg::ToggleSharedEntry() {
    const std::string caption = LevelCaption();
    if (host_.AnyScreenOpen()) {
        ShowMessage("全ての画面を閉じてください。", caption, MB_OK | MB_ICONWARNING);
        return;
    }
    std::ifstream list(ResolveExistingPath(g_settings.g_fileFolder, kPeriodListFileName), std::ios::binary);
    // Without a readable list the number of periods is unknown, so the mode stays as it is,
    // without a message.
    if (!list) return;
    int lines = 0;
    // Counts lines, blank ones included; a line break at the end adds none. One entry with or
    // without a final line break gives 1 and passes, two entries give 2 and stop the switch.
    for (std::string line; std::getline(list, line);) ++lines;
    if (lines > 1) {
        ShowMessage("通年以外の期間が存在するため、分担作成モードを切り替えられません。", caption);
        return;
    }
    if (g_app.g_sharedEntryMode == 1) {
        if (ShowMessage("分担作成モードを無効にしますか？", caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        shared_->setText(Q("分担作成（無効）"));
        importExport_->setEnabled(false);
        g_app.g_sharedEntryMode = 0;
        return;
    }
    // Warns of what a later 読込 does to the data; the switch itself changes no more than the mode
    // and the two buttons.
    const std::string text = std::string("分担モードを変更しますか？\r\n") +
                             "「読込」を行うと、既存の基礎情報を上書きし、既に作成済みのコマ情報・時間割を削除します。\r\n" +
                             "時間割データのバックアップを行った後、「読込」することをお勧めします。";
    if (ShowMessage(text, caption, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    shared_->setText(Q("分担作成（有効）"));
    importExport_->setEnabled(true);
    g_app.g_sharedEntryMode = 1;
}
