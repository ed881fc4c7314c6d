/*
 * Builds the creation screen's modal dialogs and carries their choices to the engine and the
 * screen. The run dialogs start the work from inside a button handler and wait there until it
 * returns. A stop click reaches them meanwhile through the message pump and only leaves a request
 * with the screen. The piece dialogs do no work: they leave action and week in public fields,
 * which the caller reads after DoModal. Each DoModal first puts back the state an earlier showing
 * may have changed, then enters the modal loop.
 */
#include "screens/creation/creation_dialogs.h"

#include <algorithm>
#include <vector>

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "data/host/message_service.h"
#include "data/state.h"
#include "engine/creation_host.h"
#include "platform/dialog_items.h"
#include "platform/modal_dialog.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Read afresh at each use. Outside this mode the week groups are hidden and the week is held at 0.
bool TwoWeekMode() { return g_settings.g_timetableMode == TT_MODE_VARIABLE; }

QPushButton* MakeButton(QWidget* parent, const char* text, int id) {
    auto* button = new QPushButton(Q(text), parent);
    // Qt makes a push button in a dialog auto-default, so Enter could press one the user did not
    // mean.
    button->setAutoDefault(false);
    SetDlgCtrlID(button, id);
    return button;
}

// Radio buttons exclude each other within one parent, so the group box as parent keeps the choices
// of separate groups independent.
QRadioButton* MakeRadio(QGroupBox* group, const char* text, int id, int x, int y, int width) {
    auto* radio = new QRadioButton(Q(text), group);
    SetDlgCtrlID(radio, id);
    radio->setGeometry(x, y, width, g_frameFonts.g_lineHeight + 6);
    return radio;
}

// A group of radio buttons in a column, each of the texts with its id.
QGroupBox* MakeGroup(QWidget* parent, const char* caption, int x, int y, int width,
                     std::initializer_list<std::pair<const char*, int>> items, QRadioButton** radios) {
    // The caller's array must hold at least as many radios as there are items; the position in the
    // list becomes the index the click handlers receive. With a line height of 16, three items
    // give a group 100 high, with rows at 20, 44 and 68, each 22 high.
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    auto* group = new QGroupBox(Q(caption), parent);
    group->setGeometry(x, y, width, int(items.size()) * (l + 8) + l + 12);
    int row = 0;
    for (const auto& [text, id] : items) {
        radios[row] = MakeRadio(group, text, id, c, l + 4 + row * (l + 8), width - 2 * c);
        ++row;
    }
    return group;
}

}  // namespace

// ---- 自動作成 ----

CAutoCreateDlg::CAutoCreateDlg(ICreationRunScreen& screen, QWidget* parent) : QDialog(parent), screen_(screen) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("自動作成"));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int groupWidth = 12 * c;
    // The order of the texts is tied to the method tables in OnPlacement and OnOptimisation;
    // change them together.
    MakeGroup(this, "作成", 2 * c, l, groupWidth, {{"YES", kPlaceYes}, {"土曜", kPlaceSaturday}, {"NO", kPlaceNo}},
              place_);
    MakeGroup(this, "差替", 3 * c + groupWidth, l, groupWidth,
              {{"１回", kOptimiseOnce}, {"連続", kOptimiseRepeat}, {"NO", kOptimiseNo}}, optimise_);
    weekGroup_ = MakeGroup(this, "対象", 4 * c + 2 * groupWidth, l, groupWidth, {{"1週目", kWeek1}, {"２週目", kWeek2}},
                           week_);
    SetDlgCtrlID(weekGroup_, kWeekGroup);
    // clicked comes from the user only, not from setChecked, so DoModal and OnWeek can set a radio
    // without running these handlers.
    for (int i = 0; i < 3; ++i) {
        connect(place_[i], &QRadioButton::clicked, this, [this, i] { OnPlacement(i); });
        connect(optimise_[i], &QRadioButton::clicked, this, [this, i] { OnOptimisation(i); });
    }
    for (int i = 0; i < 2; ++i) connect(week_[i], &QRadioButton::clicked, this, [this, i] { OnWeek(i); });

    const int stopTop = 5 * l + 3 * (l + 8);
    auto* label = new QLabel(Q("中断赤コマ数"), this);
    label->setGeometry(2 * c, stopTop, 14 * c, l + 8);
    stopEdit_ = new QLineEdit(this);
    SetDlgCtrlID(stopEdit_, kStopCountEdit);
    // Ten characters still admit numbers far too large; ReadStopCount does the real range check.
    stopEdit_->setMaxLength(10);
    stopEdit_->setAlignment(Qt::AlignRight);
    stopEdit_->setGeometry(16 * c, stopTop, 8 * c, l + 8);
    spin_ = new QScrollBar(Qt::Vertical, this);
    SetDlgCtrlID(spin_, kStopCountSpin);
    // The bar serves as a pair of arrows. Resting at 0 between -1 and 1, it has room to move
    // either way.
    spin_->setRange(-1, 1);
    spin_->setValue(0);
    spin_->setGeometry(24 * c, stopTop, 16, l + 8);
    connect(spin_, &QScrollBar::actionTriggered, this, [this](int action) {
        // The upper arrow of a vertical bar sends a Sub action, which OnSpin takes as one more.
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub) OnSpin(-1);
        else if (action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd) OnSpin(1);
        // Qt emits actionTriggered before it takes the new position as the value, so going back to
        // 0 here keeps the bar in the middle for the next click.
        spin_->setSliderPosition(0);
    });

    const int width = 6 * c + 3 * groupWidth, height = stopTop + 2 * l + 8 + 40;
    setFixedSize(width, height);
    execute_ = MakeButton(this, "実行(&G)", kExecuteButton);
    stop_ = MakeButton(this, "中止(&S)", kStopButton);
    cancel_ = MakeButton(this, "ｷｬﾝｾﾙ", kCancelButton);
    PlaceBottomButton(this, cancel_, 0, 2, 0);
    PlaceBottomButton(this, execute_, 1, 2, 1);
    // 中止 takes the place of 実行 and ｷｬﾝｾﾙ during the run.
    stop_->setFont(execute_->font());
    // Spans from the left edge of 実行 to the right edge of ｷｬﾝｾﾙ, so those two must be placed
    // first.
    stop_->setGeometry(execute_->x(), execute_->y(), cancel_->x() + cancel_->width() - execute_->x(), execute_->height());
    connect(execute_, &QPushButton::clicked, this, [this] { OnExecute(); });
    connect(stop_, &QPushButton::clicked, this, [this] { reject(); });
    // Goes straight to done, because reject is overridden here and does not close the dialog.
    connect(cancel_, &QPushButton::clicked, this, [this] { done(0); });
}

int CAutoCreateDlg::DoModal() {
    auto& e = g_engine;
    placementIndex = 0;
    optimisationIndex = 0;
    stopCount = 0;
    autoRunStarted = 0;
    // The engine's methods are set by hand along with the indexes, since checking the radios below
    // does not call the handlers.
    e.g_placementMethod = PLACE_ALL;
    e.g_optimiseMethod = OPTIMISE_ONCE;
    e.g_targetWeek = 0;
    screen_.WithdrawStop();
    if (!TwoWeekMode()) weekIndex = 0;
    place_[0]->setChecked(true);
    optimise_[0]->setChecked(true);
    week_[weekIndex == 1 ? 1 : 0]->setChecked(true);
    weekGroup_->setVisible(TwoWeekMode());
    stopEdit_->setText(QString::number(stopCount));
    // Undoes the exchange of buttons that OnExecute makes.
    execute_->show();
    cancel_->show();
    stop_->hide();
    execute_->setDefault(true);
    CenterWindowHigh(this);
    return RunModalDialog(*this);
}

void CAutoCreateDlg::OnPlacement(int index) {
    placementIndex = index;
    static const int kMethods[] = {PLACE_ALL, PLACE_SATURDAY, PLACE_NONE};
    g_engine.g_placementMethod = kMethods[index];
}

void CAutoCreateDlg::OnOptimisation(int index) {
    optimisationIndex = index;
    static const int kMethods[] = {OPTIMISE_ONCE, OPTIMISE_REPEAT, OPTIMISE_NONE};
    g_engine.g_optimiseMethod = kMethods[index];
}

void CAutoCreateDlg::OnWeek(int index) {
    // The week cannot change under a run.
    if (autoRunStarted != 0) {
        // The click has already moved the mark, so the old week is checked again.
        week_[weekIndex]->setChecked(true);
        return;
    }
    weekIndex = index;
    // The screen changes over at once, so the chosen week stays even if the user then leaves with
    // ｷｬﾝｾﾙ.
    screen_.ShowWeek(index);
}

// On failure stopCount keeps its last good value. " 12 " gives 12; an empty text, "1000" or a
// number too large for unsigned is refused.
bool CAutoCreateDlg::ReadStopCount() {
    bool ok = false;
    const QString text = stopEdit_->text().trimmed();
    const unsigned value = text.toUInt(&ok);
    if (!ok || value > unsigned(kMaxStopCount)) return false;
    stopCount = value;
    return true;
}

void CAutoCreateDlg::OnSpin(int delta) {
    // The result is ignored on purpose of the step: with "abc" in the edit and a last good count
    // of 5, one step up writes 6 over the text.
    ReadStopCount();
    if (delta <= 0) {
        if (stopCount < unsigned(kMaxStopCount)) ++stopCount;
    } else if (stopCount > 0) {
        // The test for above 0 matters because the count is unsigned and would wrap round to a
        // huge number.
        --stopCount;
    }
    stopEdit_->setText(QString::number(stopCount));
    stopEdit_->selectAll();
    stopEdit_->setFocus();
}

void CAutoCreateDlg::OnExecute() {
    if (!ReadStopCount()) {
        ShowMessage("中断赤コマ数には 0 から 999 までの整数を入力してください。", "自動作成",
                    MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        stopEdit_->selectAll();
        stopEdit_->setFocus();
        return;
    }
    g_engine.g_targetWeek = TwoWeekMode() ? weekIndex : 0;
    g_engine.g_redLimit = int(stopCount);
    execute_->hide();
    // ｷｬﾝｾﾙ must be out of reach during the run, as it would end the dialog while the work still
    // goes on beneath it.
    cancel_->hide();
    stop_->show();
    // Set before the run, so that OnWeek turns down clicks that arrive while it works.
    autoRunStarted = 1;
    // Returns only when the run has ended, stopped or complete; the dialog closes with 1 in either
    // case.
    screen_.RunAutoCreation();
    done(1);
}

void CAutoCreateDlg::reject() {
    screen_.RequestStop();
    g_engine.g_targetWeek = TwoWeekMode() ? weekIndex : 0;
}

void CAutoCreateDlg::closeEvent(QCloseEvent* event) {
    // Refusing the event keeps the window open, so the close box acts just as Escape does.
    event->ignore();
    reject();
}

// ---- 最適化 ----

COptimiseDlg::COptimiseDlg(ICreationRunScreen& screen, QWidget* parent) : QDialog(parent), screen_(screen) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("最適化 "));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    setFixedSize(36 * c, 4 * l + 40);
    question_ = new QLabel(Q("最適化を実行しますか。"), this);
    SetDlgCtrlID(question_, kQuestionText);
    progress_ = new QLabel(Q("最適化中・・・・・・・・・・"), this);
    SetDlgCtrlID(progress_, kProgressText);
    // The two texts share one place; DoModal and OnYes show one and hide the other.
    for (QLabel* text : {question_, progress_}) text->setGeometry(2 * c, l, 32 * c, 2 * l);
    yes_ = MakeButton(this, "はい(&Y)", kYesButton);
    no_ = MakeButton(this, "いいえ(&N)", kNoButton);
    stop_ = MakeButton(this, "中止(&S)", kStopButton);
    PlaceBottomButton(this, no_, 0, 2, 0);
    PlaceBottomButton(this, yes_, 1, 2, 1);
    stop_->setFont(yes_->font());
    stop_->setGeometry(yes_->x(), yes_->y(), no_->x() + no_->width() - yes_->x(), yes_->height());
    connect(yes_, &QPushButton::clicked, this, [this] { OnYes(); });
    connect(no_, &QPushButton::clicked, this, [this] { reject(); });
    connect(stop_, &QPushButton::clicked, this, [this] { OnStop(); });
}

int COptimiseDlg::DoModal() {
    yes_->show();
    no_->show();
    stop_->hide();
    question_->show();
    progress_->hide();
    screen_.WithdrawStop();
    CenterWindowHigh(this);
    return RunModalDialog(*this);
}

void COptimiseDlg::OnYes() {
    question_->hide();
    progress_->show();
    yes_->hide();
    no_->hide();
    stop_->show();
    // While this is set, reject turns いいえ, Escape and the close box into a stop request. It must
    // fall again after the loop, or the dialog could not be dismissed when next opened.
    running_ = true;
    screen_.RunOptimisation();
    running_ = false;
    done(1);
}

void COptimiseDlg::OnStop() { screen_.RequestStop(); }

void COptimiseDlg::reject() {
    if (running_) {
        OnStop();
        return;
    }
    done(0);
}

void COptimiseDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

// ---- コマ初期化 and コマ確定 ----

CPieceWeekActionDlg::CPieceWeekActionDlg(int dialogId, const char* caption, const char* question,
                                         std::initializer_list<Action> actions, QWidget* parent)
    : QDialog(parent) {
    SetDlgCtrlID(this, dialogId);
    setWindowTitle(Q(caption));
    const int c = g_frameFonts.g_charWidth, l = g_frameFonts.g_lineHeight;
    const int count = int(actions.size());
    // The action buttons stand in a column right of the week choice, as wide as the longest needs.
    std::vector<QPushButton*> buttons;
    int buttonWidth = 14 * c;
    for (const Action& a : actions) {
        QPushButton* button = MakeButton(this, a.text, a.id);
        buttonWidth = std::max(buttonWidth, button->sizeHint().width() + 2 * c);
        buttons.push_back(button);
        // The number is copied for the handler, because the action list does not outlive the
        // constructor call.
        const int chosen = a.action;
        connect(button, &QPushButton::clicked, this, [this, chosen] {
            action = chosen;
            done(IDOK);
        });
    }
    // The buttons start at 18 characters and leave a margin of 2. At the least button width of 14
    // the dialog is 34 characters wide.
    const int width = 20 * c + buttonWidth;
    auto* text = new QLabel(Q(question), this);
    SetDlgCtrlID(text, kText);
    text->setGeometry(2 * c, l, width - 4 * c, l + 8);
    weekGroup_ = MakeGroup(this, "対象", 2 * c, 3 * l, 14 * c, {{"1週目", kWeek1}, {"2週目", kWeek2}, {"全部", kBothWeeks}},
                           weeks_);
    SetDlgCtrlID(weekGroup_, kWeekGroup);
    // The row is the week value itself: 0 and 1 for a single week, 2 for both.
    for (int i = 0; i < 3; ++i) connect(weeks_[i], &QRadioButton::clicked, this, [this, i] { week = i; });
    const int buttonTop = 3 * l;
    for (int k = 0; k < count; ++k)
        buttons[std::size_t(k)]->setGeometry(18 * c, buttonTop + k * (l + 14), buttonWidth, l + 10);
    // The taller of the button column and the week group decides. With a line height of 16 and
    // three buttons, the column ends at 138 and the group at 148, so the height is 204. The group
    // counts even when hidden.
    const int height = std::max(buttonTop + count * (l + 14), 3 * l + weekGroup_->height()) + l + 40;
    setFixedSize(width, height);
    QPushButton* cancel = MakeButton(this, "取 消(&C)", kCancelButton);
    PlaceBottomButton(this, cancel, 0, 1, 1);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

int CPieceWeekActionDlg::DoModal() {
    // Cleared so that a choice from an earlier showing cannot be taken for a new one.
    action = 0;
    if (!TwoWeekMode()) week = 0;
    // Keeps the index inside weeks_: a week of 5 becomes 2, and -1 becomes 0.
    week = std::clamp(week, 0, 2);
    // The button shows the week that will be acted on.
    weeks_[week]->setChecked(true);
    weekGroup_->setVisible(TwoWeekMode());
    CenterWindowHigh(this);
    const int result = RunModalDialog(*this);
    // Escape and the close box end a QDialog with 0, which is folded into IDCANCEL here. A week
    // picked before cancelling stays in week.
    return result == IDOK ? IDOK : IDCANCEL;
}

// The last number of each entry is what the caller finds in action and hands to InitialisePieces.
CPieceInitDlg::CPieceInitDlg(QWidget* parent)
    : CPieceWeekActionDlg(kDialogId, "コマ初期化", "初期化してもよろしいですか。",
                          {{"全コマ初期化(&A)", kAllButton, 1}, {"確定コマ以外初期化(&K)", kKeepFixedButton, 2}}, parent) {}

// The caller looks up the 部分確定 button by its id before DoModal to enable or disable it, and
// branches on the FIX_ values.
CPieceFixDlg::CPieceFixDlg(QWidget* parent)
    : CPieceWeekActionDlg(kDialogId, "コマ確定", "確定してもよろしいですか。",
                          {{"全コマ確定解除(&F)", kReleaseAllButton, FIX_RELEASE_ALL},
                           {"全コマ確定(&A)", kFixAllButton, FIX_ALL},
                           {"部分確定(&P)", kPartialButton, FIX_PARTIAL}},
                          parent) {}
