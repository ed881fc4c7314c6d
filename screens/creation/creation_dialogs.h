#pragma once
// The small modal dialogs of the creation screen: automatic creation (自動作成) with its stages, week
// and stop count, the optimisation question (最適化), and the initialise (コマ初期化) and fix
// (コマ確定) choices of action and week. The first two start the work themselves, on the screen, and
// stay up with a live 中止 button while it runs; the last two only return the user's choice.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// What the run dialogs ask of the creation screen.
class ICreationRunScreen {
public:
    virtual ~ICreationRunScreen() = default;
    // The automatic run with the options of g_engine; returns when it has ended.
    virtual void RunAutoCreation() = 0;
    // The optimisation loop; returns when it has ended.
    virtual void RunOptimisation() = 0;
    // The overview shows week 0 or 1 and the screen takes it as the target week.
    virtual void ShowWeek(int week) = 0;
    // The user asks the run to stop (中止), or the request is withdrawn as a dialog opens.
    virtual void RequestStop() = 0;
    virtual void WithdrawStop() = 0;
};

class CAutoCreateDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 289;
    static constexpr int kPlaceYes = 1001;
    static constexpr int kPlaceSaturday = 1002;
    static constexpr int kPlaceNo = 1003;
    static constexpr int kOptimiseOnce = 1008;
    static constexpr int kOptimiseRepeat = 1004;
    static constexpr int kOptimiseNo = 1005;
    static constexpr int kWeekGroup = 1010;
    static constexpr int kWeek1 = 1009;
    static constexpr int kWeek2 = 1006;
    static constexpr int kStopCountEdit = 1000;
    static constexpr int kStopCountSpin = 201;
    static constexpr int kExecuteButton = 215;
    static constexpr int kStopButton = 216;
    static constexpr int kCancelButton = 1016;
    // The largest stop count (中断赤コマ数).
    static constexpr int kMaxStopCount = 999;

    CAutoCreateDlg(ICreationRunScreen& screen, QWidget* parent);

    // Set by the caller before DoModal: the week the radio shows (the screen's target week).
    int weekIndex = 0;
    // Resets the methods and the stop count, shows the week choice in the two-week mode, then runs
    // the dialog. 1 after a run, 0 after ｷｬﾝｾﾙ.
    int DoModal();

    // 実行: reads the choices; a stop count that is not a whole number from 0 to 999 is refused
    // with a message and nothing starts. Otherwise the run starts on the screen and the dialog ends
    // with 1 once it has ended.
    void OnExecute();
    // 中止, Escape and the close box: a stop request, the dialog stays.
    void reject() override;
    // The spin beside the stop count: delta at most 0 adds one, above 0 takes one away.
    void OnSpin(int delta);

    int placementIndex = 0;     // 0 YES, 1 土曜, 2 NO
    int optimisationIndex = 0;  // 0 １回, 1 連続, 2 NO
    unsigned stopCount = 0;
    // Set once 実行 starts a run; until the dialog opens again.
    int autoRunStarted = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnPlacement(int index);
    void OnOptimisation(int index);
    void OnWeek(int index);
    // The stop count typed into the edit; false when it is not a number from 0 to 999.
    bool ReadStopCount();

    ICreationRunScreen& screen_;
    QGroupBox* weekGroup_ = nullptr;
    QRadioButton* place_[3] = {};
    QRadioButton* optimise_[3] = {};
    QRadioButton* week_[2] = {};
    QLineEdit* stopEdit_ = nullptr;
    QScrollBar* spin_ = nullptr;
    QPushButton* execute_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class COptimiseDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 290;
    static constexpr int kQuestionText = 1010;
    static constexpr int kProgressText = 1009;
    static constexpr int kYesButton = 215;
    static constexpr int kNoButton = 216;
    static constexpr int kStopButton = 525;

    COptimiseDlg(ICreationRunScreen& screen, QWidget* parent);

    // 1 after the loop, 0 for いいえ.
    int DoModal();
    // はい: the loop runs on the screen; the dialog ends with 1 when it has ended.
    void OnYes();
    // 中止: the loop is asked to stop before its next pass.
    void OnStop();
    // いいえ and Escape end the dialog with 0; while the loop runs they stand for 中止, so that the
    // dialog never goes while the loop still works under it.
    void reject() override;
    bool Running() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ICreationRunScreen& screen_;
    QLabel* question_ = nullptr;
    QLabel* progress_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* stop_ = nullptr;
    bool running_ = false;
};

// The shape the initialise and fix dialogs share: a question, the action buttons, 取 消, and in
// the variable two-week mode the week the action covers (1週目, 2週目, 全部).
class CPieceWeekActionDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kText = 570;
    static constexpr int kCancelButton = 2;
    static constexpr int kWeekGroup = 1034;
    static constexpr int kWeek1 = 1001;
    static constexpr int kWeek2 = 1002;
    static constexpr int kBothWeeks = 1033;

    // Set by the caller before DoModal: the week acted on until the user picks another (the
    // screen's target week); the radio shows it.
    int week = 0;
    // The action chosen (0 until an action button is pressed).
    int action = 0;

    // IDOK after an action button, IDCANCEL after 取 消.
    int DoModal();

protected:
    struct Action {
        const char* text;
        int id;
        int action;
    };
    CPieceWeekActionDlg(int dialogId, const char* caption, const char* question, std::initializer_list<Action> actions,
                        QWidget* parent);

private:
    QGroupBox* weekGroup_ = nullptr;
    QRadioButton* weeks_[3] = {};
};

class CPieceInitDlg : public CPieceWeekActionDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 189;
    static constexpr int kAllButton = 514;        // 全コマ初期化: action 1
    static constexpr int kKeepFixedButton = 515;  // 確定コマ以外初期化: action 2
    explicit CPieceInitDlg(QWidget* parent = nullptr);
};

class CPieceFixDlg : public CPieceWeekActionDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 187;
    static constexpr int kReleaseAllButton = 511;  // 全コマ確定解除: action 1
    static constexpr int kFixAllButton = 510;      // 全コマ確定: action 2
    static constexpr int kPartialButton = 512;     // 部分確定: action 3
    explicit CPieceFixDlg(QWidget* parent = nullptr);
};

// Actions of the fix dialog.
inline constexpr int FIX_RELEASE_ALL = 1;
inline constexpr int FIX_ALL = 2;
inline constexpr int FIX_PARTIAL = 3;
