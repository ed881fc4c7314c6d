/*
 * Runs the dialogs in which the periods of the year are listed, added, changed, deleted and
 * switched. The two editors only collect dates and a week shape, using a shared box of radio
 * buttons; the list dialog or EditPeriodAt then passes the result to the model functions that
 * change g_periods. A row's position is the index in g_periodList, and row 0 is the whole year, so
 * the rows must be refilled after each change. The list file is written when the list dialog
 * closes through its own done. Switching periods also reloads tables and the timetable, which is
 * why it first asks about unsaved work.
 */
#include "screens/periods/period_dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>

#include "data/files/file_names.h"
#include "data/host/message_service.h"
#include "data/periods/periods.h"
#include "data/state.h"
#include "engine/timetable_load.h"
#include "models/files/timetable_files.h"
#include "models/periods/period_dialog_texts.h"
#include "models/print/pld_file.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "shell/app_state.h"
#include "shell/command_ids.h"
#include "shell/screen_views.h"
#include "shell/shell.h"
#include "ui/layout.h"
#include "ui/month_calendar.h"
#include "ui/spin_button.h"

namespace {

constexpr char kListCaption[] = "実施期間入力";

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Copies exactly size bytes, so the fixed fields of a record need no terminating zero.
std::string Field(const char* bytes, std::size_t size) { return std::string(bytes, size); }

// The week shape a folder's klmbas00.dat holds; weekly, 5 days and 6 + 5 when it cannot be read.
PeriodRec StoredShape(const fs::path& folder) {
    // The defaults go in first because the result of the read is dropped. An empty folder, which
    // stands for a period that has no dates yet, is not read at all.
    PeriodRec node{};
    node.timetableMode = 0;
    node.alternateSaturday = 1;
    node.daysPerWeek = 5;
    if (!folder.empty()) static_cast<void>(ReadPeriodWeekShape(folder, node));
    return node;
}

// Hands both buttons back through the pointers so that each dialog connects its own actions. They
// are children of the dialog, which deletes them. The execute button is the default one, so Enter
// presses it.
void AddButtons(QDialog* dialog, QVBoxLayout* layout, int executeId, int cancelId, const char* execute,
                const char* cancel, QPushButton** executeButton, QPushButton** cancelButton) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    *executeButton = new QPushButton(QString::fromUtf8(execute), dialog);
    (*executeButton)->setDefault(true);
    SetDlgCtrlID(*executeButton, executeId);
    *cancelButton = new QPushButton(QString::fromUtf8(cancel), dialog);
    SetDlgCtrlID(*cancelButton, cancelId);
    row->addWidget(*executeButton);
    row->addWidget(*cancelButton);
    layout->addLayout(row);
}

// Registered during static initialisation under the menu command. The dialog's result is dropped
// because it writes and switches by itself before it closes.
const DialogCommandRegistration kPeriods{CMD_PERIODS, [](QWidget* owner) {
                                             CPeriodListDlg dialog(owner);
                                             static_cast<void>(dialog.DoModal());
                                         }};

const bool kEditorInstalled = [] {
    // Lets other code edit a period without opening the list dialog.
    RegisteredPeriodEditor() = EditPeriodAt;
    return true;
}();

}  // namespace

// ---------------------------------------------------------------------------------------------
// The week shape

CWeekShapeBox::CWeekShapeBox(QWidget* parent) : QWidget(parent), radios_(new QButtonGroup(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* mode = new QGroupBox(QStringLiteral("時間割作成モード"), this);
    outer->addWidget(mode);
    auto* modeLayout = new QVBoxLayout(mode);
    static const char* const kTexts[6] = {"１サイクル日数", "11サイクル", "固定", "変動", "10サイクル", "変動"};
    QRadioButton* radios[6];
    // The index is both the button id and the choice number used by Choice() and Shape(): 0 is the
    // weekly timetable, 1 to 3 belong to 6 + 5, and 4 and 5 to 5 + 5. A new order here would
    // change what each choice means.
    for (int i = 0; i < 6; ++i) {
        radios[i] = new QRadioButton(QString::fromUtf8(kTexts[i]), this);
        SetDlgCtrlID(radios[i], kRadioIds[i]);
        // One group spans the three boxes. Radio buttons left to themselves are exclusive only
        // within one parent, so each box could then keep a checked button of its own.
        radios_->addButton(radios[i], i);
    }
    auto* weekly = new QGroupBox(QStringLiteral("週時間割"), mode);
    auto* weeklyRow = new QHBoxLayout(weekly);
    weeklyRow->addWidget(radios[0]);
    daysEdit_ = new QLineEdit(weekly);
    // The number changes only through the spin button, which keeps the text equal to days_.
    daysEdit_->setReadOnly(true);
    daysEdit_->setAlignment(Qt::AlignRight);
    daysEdit_->setFixedWidth(daysEdit_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    SetDlgCtrlID(daysEdit_, kDaysEdit);
    weeklyRow->addWidget(daysEdit_);
    auto* spin = new CSpinButton(weekly);
    spin->setFixedSize(16, daysEdit_->sizeHint().height());
    SetDlgCtrlID(spin, kSpinId);
    spin->onDelta = [this](int delta) { StepDays(delta); };
    weeklyRow->addWidget(spin);
    weeklyRow->addWidget(new QLabel(QStringLiteral("( 1 ～ 7 )"), weekly));
    weeklyRow->addStretch();
    modeLayout->addWidget(weekly);
    auto* alternate = new QGroupBox(QStringLiteral("隔週５日制 ( 6 + 5 )"), mode);
    auto* alternateRow = new QHBoxLayout(alternate);
    for (int i = 1; i <= 3; ++i) alternateRow->addWidget(radios[i]);
    alternateRow->addStretch();
    modeLayout->addWidget(alternate);
    auto* fiveDay = new QGroupBox(QStringLiteral("完全学校週５日制 ( 5 + 5 )"), mode);
    auto* fiveDayRow = new QHBoxLayout(fiveDay);
    for (int i = 4; i <= 5; ++i) fiveDayRow->addWidget(radios[i]);
    fiveDayRow->addStretch();
    modeLayout->addWidget(fiveDay);
}

void CWeekShapeBox::SetShape(int alternateSaturday, int mode, int days) {
    // Clamped first, so that the stored shape and the number shown start from the same valid
    // count.
    days_ = ClampDaysPerWeek(days);
    // PeriodWeekShape takes the mode before alternateSaturday, the reverse of this method's
    // parameters.
    stored_ = PeriodWeekShape{mode, alternateSaturday, days_};
    // The choice must be one of the ids 0 to 5: button() returns null for any other.
    radios_->button(WeekShapeChoiceOf(alternateSaturday, mode))->setChecked(true);
    ShowDays();
}

int CWeekShapeBox::Choice() const { return radios_->checkedId(); }

// Worked out anew at each call from the shape last set, the checked button and the day count. The
// editors therefore ask for it once, when the user executes.
PeriodWeekShape CWeekShapeBox::Shape() const { return ChosenWeekShape(stored_, Choice(), days_); }

void CWeekShapeBox::StepDays(int delta) {
    // The day count belongs to the weekly choice, so stepping it selects that choice; otherwise
    // the new number would stand beside a different checked button.
    radios_->button(kChoiceWeekly)->setChecked(true);
    days_ = StepDaysPerWeek(days_, delta);
    ShowDays();
}

void CWeekShapeBox::ShowDays() { daysEdit_->setText(QString::number(days_)); }

// ---------------------------------------------------------------------------------------------
// Dates and week shape of a period

CPeriodDatesDlg::CPeriodDatesDlg(QWidget* parent, const std::string& start, const std::string& end)
    : QDialog(parent), start_(start), end_(end) {
    // Pads or cuts both dates to the four characters of MMDD. The blank test below and the substr
    // calls in Pick depend on that length, so this must come before any use of them.
    start_.resize(4, ' ');
    end_.resize(4, ' ');
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(kListCaption));
    auto* layout = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    auto addDate = [&](int editId, int pickId, bool isEnd) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        // The dates can be neither typed nor focused; they change only through the calendar that
        // the button beside them opens.
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00月00日")) + 16);
        SetDlgCtrlID(edit, editId);
        auto* pick = new QToolButton(this);
        pick->setText(QStringLiteral("▼"));
        SetDlgCtrlID(pick, pickId);
        connect(pick, &QToolButton::clicked, this, [this, isEnd] { Pick(isEnd); });
        dates->addWidget(edit);
        dates->addWidget(pick);
        return edit;
    };
    // addDate also appends to the row, so the order of these calls is the order on screen: start,
    // wave dash, end.
    startEdit_ = addDate(kStartEdit, kStartPick, false);
    dates->addWidget(new QLabel(QStringLiteral("～"), this));
    endEdit_ = addDate(kEndEdit, kEndPick, true);
    dates->addStretch();
    layout->addLayout(dates);
    box_ = new CWeekShapeBox(this);
    layout->addWidget(box_);
    QPushButton *execute = nullptr, *cancel = nullptr;
    AddButtons(this, layout, kExecuteId, kCancelId, "実 行(&G)", "取 消(&C)", &execute, &cancel);
    connect(execute, &QPushButton::clicked, this, &CPeriodDatesDlg::OnExecute);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });

    // Only the start date decides whether the period is new. A new one gets the default shape; an
    // existing one gets the shape stored in the folder of the dates the dialog was opened with.
    // Picking other dates later does not read the shape again.
    const bool blank = start_.find_first_not_of(' ') == std::string::npos;
    const PeriodRec stored = StoredShape(blank ? fs::path() : PeriodFolderForDates(start_.c_str(), end_.c_str()));
    box_->SetShape(stored.alternateSaturday, stored.timetableMode, stored.daysPerWeek);
    ShowDates();
}

int CPeriodDatesDlg::DoModal() {
    CenterOverOwner(this);
    return RunModalDialog(*this);
}

void CPeriodDatesDlg::ShowDates() {
    startEdit_->setText(Text(PeriodMonthDayText(start_.c_str())));
    endEdit_->setText(Text(PeriodMonthDayText(end_.c_str())));
}

void CPeriodDatesDlg::Pick(bool end) {
    const std::string& mmdd = ZeroFilledMmdd(end ? end_ : start_);
    int month = std::atoi(mmdd.substr(0, 2).c_str()), day = std::atoi(mmdd.substr(2, 2).c_str());
    // A date not given yet yields month 0 and day 0, so the calendar opens on 1 April. The two
    // parts are corrected separately: "1305" opens on 5 April.
    if (month < 1 || month > 12) month = 4;
    if (day < 1 || day > 31) day = 1;
    QWidget* button = GetDlgItem(this, end ? kEndPick : kStartPick);
    // The popup is placed in screen coordinates, 5 pixels below the button and 65 to the left of
    // its edge.
    const QPoint at = button->mapToGlobal(QPoint(-65, button->height() + 5));
    CCalendarPopupDlg popup(at.x(), at.y(), month, day, this);
    static_cast<void>(popup.DoModal());
    // Escape changes nothing: a date not yet given stays blank.
    if (popup.escaped) return;
    TakePickedDate(end, popup.month, popup.day);
}

void CPeriodDatesDlg::TakePickedDate(bool end, int month, int day) {
    char mmdd[16];
    // Two digits each with leading zeros, as the four-character form requires: month 4 and day 5
    // become "0405".
    std::snprintf(mmdd, sizeof mmdd, "%02d%02d", month, day);
    (end ? end_ : start_) = std::string(mmdd, 4);
    ShowDates();
}

void CPeriodDatesDlg::OnExecute() {
    // The dates are judged as they stand, before zero filling, so that the spaces of a missing
    // date still reach the check.
    const std::string refusal = PeriodDatesRefusal(start_, end_);
    if (!refusal.empty()) {
        ShowMessage(refusal, "期間入力", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The members take their final form only after the check has passed; callers read the dates
    // and the shape once DoModal has returned IDOK.
    start_ = ZeroFilledMmdd(start_);
    end_ = ZeroFilledMmdd(end_);
    shape_ = box_->Shape();
    done(IDOK);
}

// ---------------------------------------------------------------------------------------------
// The whole year's week shape

CPeriodModeDlg::CPeriodModeDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(kListCaption));
    auto* layout = new QVBoxLayout(this);
    box_ = new CWeekShapeBox(this);
    layout->addWidget(box_);
    QPushButton *execute = nullptr, *cancel = nullptr;
    AddButtons(this, layout, kExecuteId, kCancelId, "実 行(&G)", "取 消(&C)", &execute, &cancel);
    connect(execute, &QPushButton::clicked, this, [this] {
        // The shape is taken before the dialog closes, and only here, so a cancel leaves shape_ as
        // it was.
        shape_ = box_->Shape();
        done(IDOK);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    // The whole year keeps its shape in the data folder itself, while the dates dialog looks in a
    // period's own folder.
    const PeriodRec stored = StoredShape(g_settings.g_dataFolder);
    box_->SetShape(stored.alternateSaturday, stored.timetableMode, stored.daysPerWeek);
}

int CPeriodModeDlg::DoModal() {
    CenterOverOwner(this);
    return RunModalDialog(*this);
}

// ---------------------------------------------------------------------------------------------
// The period list

CPeriodListDlg::CPeriodListDlg(QWidget* parent) : QDialog(parent), opened_(g_periods.g_periodList) {
    // opened_ was copied from the period list in the initialiser, before any button could change
    // it; ListEdited compares against that copy.
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(QString::fromUtf8(kListCaption));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    // One row per tool button: its id, the text used for both label and tooltip, and the method it
    // calls. A further tool needs only a further row.
    struct Tool {
        int id;
        const char* text;
        void (CPeriodListDlg::*handler)();
    };
    static const Tool kTools[] = {{kAddId, "新規", &CPeriodListDlg::OnAdd},
                                  {kDeleteId, "削除", &CPeriodListDlg::OnDelete},
                                  {kChangeId, "変更", &CPeriodListDlg::OnChange},
                                  {kTimetableId, "時間割", &CPeriodListDlg::OnTimetable}};
    for (const Tool& tool : kTools) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(tool.text));
        button->setToolTip(QString::fromUtf8(tool.text));
        button->setAutoRaise(true);
        SetDlgCtrlID(button, tool.id);
        connect(button, &QToolButton::clicked, this, [this, handler = tool.handler] { (this->*handler)(); });
        tools->addWidget(button);
    }
    tools->addStretch();
    layout->addLayout(tools);
    list_ = new QTreeWidget(this);
    SetDlgCtrlID(list_, kListId);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("No."), QStringLiteral("対象期間")});
    // Widths are given for 96 dpi and scaled: at 144 dpi the first column is 30 * 144 / 96 + 10 =
    // 55 pixels and the second 130 * 144 / 96 + 20 = 215.
    list_->setColumnWidth(0, 30 * logicalDpiX() / 96 + 10);
    list_->setColumnWidth(1, 130 * logicalDpiX() / 96 + 20);
    list_->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(255,255,224); color: rgb(0,0,255); }"));
    list_->setMinimumHeight(list_->fontMetrics().height() * 10);
    list_->setMinimumWidth(list_->columnWidth(0) + list_->columnWidth(1) + 8);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // With no current item the last position is kept, so selected_ may lag behind an emptied
        // list; the methods that index the list with it check the range first.
        if (item) selected_ = list_->indexOfTopLevelItem(item);
    });
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* execute = new QPushButton(QStringLiteral("実行(&G)"), this);
    SetDlgCtrlID(execute, kSwitchId);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"), this);
    SetDlgCtrlID(cancel, kCancelId);
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(execute, &QPushButton::clicked, this, &CPeriodListDlg::OnSwitch);
    // Cancel goes through the same done as a switch. Changes already made in the list are
    // therefore written and not undone; only the switch is left out.
    connect(cancel, &QPushButton::clicked, this, [this] { done(1); });
    Refill();
}

int CPeriodListDlg::DoModal() { return RunModalDialog(*this); }

// Rebuilds all rows from g_periodList, so that row and index agree again after an insertion or a
// removal.
void CPeriodListDlg::Refill() {
    list_->clear();
    const auto& periods = g_periods.g_periodList;
    for (std::size_t i = 0; i < periods.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_);
        // The number is two characters long and is read by length, without relying on a
        // terminator.
        item->setText(0, QString::fromLatin1(periods[i].number, 2));
        item->setText(1, Text(PeriodListRowText(periods[i], int(i))));
    }
    // The selection returns to the whole year after each refill; code that wants another row
    // selected must call Select afterwards.
    Select(0);
}

void CPeriodListDlg::Select(int position) {
    // A position outside the list, which includes any position in an empty one, is ignored and
    // selected_ stays as it is.
    if (position < 0 || position >= list_->topLevelItemCount()) return;
    list_->setCurrentItem(list_->topLevelItem(position));
    list_->scrollToItem(list_->topLevelItem(position));
    // Set here as well because the signal comes only when the current item changes; selecting the
    // row that is already current would not update it.
    selected_ = position;
}

int CPeriodListDlg::RowCount() const { return list_->topLevelItemCount(); }

std::string CPeriodListDlg::RowText(int row) const {
    // topLevelItem returns null for a row outside the list, and the text is then empty.
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    return item ? (item->text(0) + QStringLiteral(" ") + item->text(1)).toStdString() : std::string();
}

void CPeriodListDlg::OnAdd() {
    // The limit counts the whole-year row along with the dated periods.
    if (int(g_periods.g_periodList.size()) >= kMaxPeriodNodes) {
        ShowMessage("これ以上設定できません。", kListCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // While entry is shared, a new period is refused before any dates are asked for.
    if (g_app.g_sharedEntryMode == 1) {
        ShowMessage("分担作成モードが有効のため、期間を変更できません。", kListCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // Four spaces stand for a date not given yet, which also makes the dialog start from the
    // default week shape.
    CPeriodDatesDlg dates(this, "    ", "    ");
    if (dates.DoModal() != IDOK) return;
    int position = 0;
    // The rows are refilled whatever AddPeriod answers, and the position it reports is not used:
    // the selection goes to the first row.
    static_cast<void>(AddPeriod(dates.Start().c_str(), dates.End().c_str(), dates.Shape(), position));
    Refill();
}

void CPeriodListDlg::OnDelete() {
    // Any other result leaves the rows and the selection as they are.
    if (DeletePeriod(selected_) == PeriodEditResult::kDone) Refill();
}

void CPeriodListDlg::OnChange() {
    // The list shows the periods as they are now, edited or not; the file is written as it closes.
    static_cast<void>(EditPeriodAt(this, selected_));
    // Runs after a cancelled edit too, so the selection moves to the first row in either case.
    Refill();
}

void CPeriodListDlg::OnTimetable() {
    if (selected_ < 0 || selected_ >= int(g_periods.g_periodList.size()) || !Shell()) return;
    // The timetable dialog names the timetable of the current period: for its length that is the
    // period chosen here.
    const int current = g_periods.g_curPeriod;
    g_periods.g_curPeriod = selected_;
    // Row 0 is the whole year and has its own mode of the timetable dialog; the other rows assign
    // a timetable to a period.
    static_cast<void>(
        Shell()->RunTimetableFileDialog(this, selected_ == 0 ? TFM_ASSIGN_WHOLE_YEAR : TFM_ASSIGN_PERIOD, false));
    // Must run on every path after the period was replaced above: a return in between would leave
    // the program working on the row chosen here.
    g_periods.g_curPeriod = current;
}

namespace {
// The save's name taken into the period list for the current period, said with the name it replaces.
void TellPeriodTimetableRenamed(const std::string& before, const std::string& after) {
    // Nothing is said when no name was taken or when the period already had that name.
    if (after.empty() || after == before) return;
    std::string text = "時間割を「" + DiskFileName(after) + "」で保存したため、\n期間の一覧（" + kPeriodListFileName +
                       "）の、この期間の時間割は\n";
    // A period that had no timetable before gets the sentence without its "from" part.
    if (!before.empty()) text += "「" + DiskFileName(before) + "」から";
    ShowMessage(text + "「" + DiskFileName(after) + "」になりました。", "期間", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
}  // namespace

void CPeriodListDlg::OnSwitch() {
    // -1 means that no screen is open. An open screen would go on showing the data of the period
    // being left.
    if (g_flags.g_curScreen != -1) {
        ShowMessage("すべての画面を閉じてください", "期間変更", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Checked before the comparisons below, so an empty list or a stale position ends here without
    // effect.
    if (selected_ < 0 || selected_ >= int(g_periods.g_periodList.size())) return;
    if (selected_ == g_periods.g_curPeriod && CurrentPeriodShapeChangedElsewhere()) {
        // Another window changed the period's week shape: picked again, it is read in the shape its
        // folder says, and work that could not be written is saved under a new name or let go. The
        // tables are read again too: table edits no save wrote go only on the user's word.
        if (!TablesReadAgainOnTheUsersWord()) return;
        // A result of 0 keeps the dialog open with nothing switched, 2 means that work is left
        // which needs a new name, and any other result goes straight on to closing.
        const int read = ReadPeriodAgainInShapeOfFolder(nullptr);
        if (read == 0) return;
        if (read == 2) {
            // The save names its timetable in the period list, which the dialog writes: said, with the
            // name it named before (a list another program changed meanwhile is not written, and said).
            // The name the list on disk gives the period now (another program's save may have named
            // its timetable there) is the one the save replaces; a save not made leaves the list as
            // this program read it.
            const int n = g_periods.g_curPeriod;
            // Inside this block read is the list of lines and hides the result code of the same
            // name.
            auto& read = g_periods.g_periodListLines;
            // Copied before the name on disk is taken over, so that the old entry can be put back
            // if no save is made. A period beyond the end of the list gives an empty string.
            const std::string readBefore = std::size_t(n) < read.size() ? read[std::size_t(n)] : std::string();
            const std::string before = TakePeriodTimetableNameOnDisk(g_settings.g_dataFolder, n);
            std::string saved;
            // All three conditions must hold: the dialog was accepted, it gave a name, and the
            // list now names that timetable for the period. If one fails, the remembered line goes
            // back into the list and no renaming is announced.
            if (Shell()->RunSaveUnderNewNameDialog(this, saved) == QDialog::Accepted && !saved.empty() &&
                PeriodTimetableName(n) == saved)
                TellPeriodTimetableRenamed(before, saved);
            else if (std::size_t(n) < read.size())
                read[std::size_t(n)] = readBefore;
        }
        done(1);
        return;
    }
    // Without edits the base class's done is called directly, which passes by this class's done
    // and so leaves the list file unwritten.
    if (selected_ == g_periods.g_curPeriod) {
        // The period is current already: nothing is switched, reloaded or written (the list file
        // only when it was edited here).
        if (ListEdited()) done(1);
        else QDialog::done(1);
        return;
    }
    // The working timetable is kept, and comes back when the period is the one it belongs to; a
    // working timetable that could not be written keeps the dialog open on the period as it is. The
    // period entered reads its tables: table edits no save wrote go only on the user's word.
    if (!TablesReadAgainOnTheUsersWord()) return;
    // A result of 0 means that the switch did not take place, and the dialog stays open for
    // another try.
    if (SwitchPeriodKeepingAllWork(selected_, nullptr) == 0) return;
    done(1);
}

bool CPeriodListDlg::ListEdited() const {
    // Compares the sizes first, so memcmp does not read beyond the copy, and skips it for an empty
    // list, whose data() may be null. The comparison is by bytes: a period changed and then
    // changed back to the same bytes counts as unedited.
    const auto& list = g_periods.g_periodList;
    return list.size() != opened_.size() ||
           (!list.empty() && std::memcmp(list.data(), opened_.data(), list.size() * sizeof(PeriodRec)) != 0);
}

void CPeriodListDlg::done(int result) {
    // Each close through this method tries to write the list, and QDialog::reject arrives here too
    // because it calls the virtual done. The main title is refreshed only when the write reports
    // true; the dialog closes either way.
    if (WritePeriodListFile(g_settings.g_dataFolder / kPeriodListFileName)) UpdateMainTitle();
    QDialog::done(result);
}

// Returns true only when the model reports the change as done; a cancelled dialog and an index
// outside the list both give false. Writing the list file is left to the list dialog.
bool EditPeriodAt(QWidget* owner, int index) {
    const auto& periods = g_periods.g_periodList;
    if (index < 0 || index >= int(periods.size())) return false;
    // The whole year has no dates to edit, so only its week shape is asked for.
    if (index == 0) {
        CPeriodModeDlg mode(owner);
        if (mode.DoModal() != IDOK) return false;
        return ChangeWholeYearMode(mode.Shape()) == PeriodEditResult::kDone;
    }
    // A reference into the list that ChangePeriod is about to edit: the dates are copied into the
    // dialog first, and node is not used afterwards.
    const PeriodRec& node = periods[std::size_t(index)];
    CPeriodDatesDlg dates(owner, Field(node.start, 4), Field(node.end, 4));
    if (dates.DoModal() != IDOK) return false;
    // ChangePeriod reports the period's position through this; here only its result matters.
    int position = 0;
    return ChangePeriod(index, dates.Start().c_str(), dates.End().c_str(), dates.Shape(), position) ==
           PeriodEditResult::kDone;
}
