#pragma once
// The set-up wizard (ウィザード, 224): a modeless window that walks a new user through the set-up in
// eleven steps. Each step shows a title picture and an explanation picture (drawn here, a
// scroll bar when it is taller than its area) and opens the step's screen by posting its menu
// command, after closing the screens that earlier steps opened. 終了 keeps the step reached in the
// settings file as the point to continue from.
#include <QDialog>
#include <QImage>

class QCheckBox;
class QPushButton;
class QScrollBar;

class CWizardDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 224;
    static constexpr int kEndId = 2;
    static constexpr int kBackId = 414;
    static constexpr int kNextId = 415;
    static constexpr int kAtStartId = 32910;
    static constexpr int kScrollId = 1019;
    // Narrow enough that the screen a step opens has its room beside the wizard on a 1280-wide screen.
    static constexpr int kPictureWidth = 360;
    static constexpr int kTitleHeight = 72;
    static constexpr int kAreaHeight = 300;

    explicit CWizardDlg(QWidget* parent);
    ~CWizardDlg() override;

    int Step() const { return step_; }
    void ShowStep(int step);
    void OnBack();
    void OnNext();
    // 終了: asks, then stores the step reached and closes.
    void OnEnd();
    void Scroll(int kind, int thumb = 0);
    int ScrollOffset() const { return offset_; }
    int ScrollMaximum() const;

    // The pictures of a step, drawn for the school level.
    static QImage TitlePicture(int step);
    static QImage ExplanationPicture(int step, bool seniorHigh);

protected:
    void paintEvent(QPaintEvent* event) override;
    void reject() override;

private:
    int step_ = 0;
    int offset_ = 0;
    int drawY_ = 0;
    QImage title_;
    QImage explanation_;
    QScrollBar* scroll_;
    QCheckBox* atStart_;
    QPushButton* back_;
    QPushButton* next_;
};

// The wizard shown now (nullptr when none).
CWizardDlg* CurrentWizard();
