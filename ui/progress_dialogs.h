#pragma once
// The two progress windows of long operations on the user-interface thread.
//
// CFileProgressDlg (時間割作成システム) shows a picture, what is being done and a bar of steps while
// data, timetable and layout files are read or written. It draws its own bar and moves it when it
// is told the steps done (OnProgressStep); it lets no other event through.
//
// CProgressDlg is the generic box with a progress bar, a percentage and a status line. It disables
// its owner while it is shown and lets pending events through on every step, so that the windows
// stay painted; commands that arrive meanwhile wait until the box is closed (RunCommand).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "data/host/draw_context.h"
#include "data/host/file_progress.h"
#include "platform/drawn_view.h"
#include "platform/message_pump.h"

class QLabel;
class QProgressBar;

// Where the bar of a file progress window lies in a client rectangle with c-pixel characters and
// l-pixel lines for n steps: from left + 4c, n x s pixels wide with s = (width - 8c) / n, between
// bottom - 2l and bottom - l. Without steps (n <= 0) the bar takes the whole width and s is 0.
struct ProgressBarGeometry {
    DrawRect bar;
    int stepWidth = 0;
};
ProgressBarGeometry FileProgressBar(const DrawRect& client, int charWidth, int lineHeight, int steps);
// The percentage a file progress window shows for done of steps steps; 0 without steps.
int FileProgressPercent(int done, int steps);
// The text of the static item for a mode (1 to 6), UTF-8; the template's text for another mode.
const char* FileProgressModeText(int mode);

class CFileProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFileProgressDlg(QWidget* parent = nullptr);
    ~CFileProgressDlg() override;

    // Set by the caller before Create.
    int steps = 0;
    int mode = 1;

    // Makes the window: centred high on the screen, the picture of the level, the mode's text in
    // the display font. Returns 1.
    int Create();
    // The steps done: fills the bar that far in blue and writes the percentage on it (white past
    // the half, blue before). A count outside 0..steps is taken as the nearer end. Answers 0.
    int OnProgressStep(int done);

    int StepsDone() const { return stepsDone_; }
    ProgressBarGeometry Bar() const;
    // The window's picture as it is drawn (for the look of the window).
    const QImage& Picture() const;
    QString StaticText() const;

private:
    class Canvas;
    void Paint(IDrawContext& dc);
    void DrawStep(IDrawContext& dc);

    Canvas* canvas_ = nullptr;
    QLabel* static109_ = nullptr;
    std::vector<COLORREF> picture_;
    int stepsDone_ = 0;
};

// Shows a CFileProgressDlg for the core's file operations (SetFileProgressHost).
class FileProgressWindowHost : public IFileProgressHost {
public:
    void Open(int kind, int steps) override;
    void Step(int done) override;
    void Close() override;
    // The window shown, nullptr when none is.
    CFileProgressDlg* Window() const { return window_.get(); }

private:
    std::unique_ptr<CFileProgressDlg> window_;
};

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    // The caption's string id; 0 means 2000, "しばらくお待ちください".
    explicit CProgressDlg(int captionId = 0);
    // Closes a box that is still open.
    ~CProgressDlg() override;

    // Shows the box for the parent's window, which it disables when it was enabled. Returns 1, or
    // 0 when the box cannot be shown (the owner is then enabled again).
    int Create(QWidget* parent);
    void SetRange(int lower, int upper);
    // Lets pending events through, then moves the bar (kept in the range) and shows the percentage
    // of the position given. Returns the position before.
    int SetPos(int position);
    // The same one step on; past the upper bound the bar starts again from the lower. Returns the
    // position before.
    int StepIt();
    void SetStep(int step) { step_ = step; }
    // The status line (UTF-8).
    void SetStatusText(const std::string& utf8);
    // Enables the owner again when the box had disabled it, and takes the box away.
    void Close();

    int Position() const { return position_; }
    QString PercentText() const;
    QString StatusText() const;
    bool IsOpen() const { return open_; }
    // Rewrites of the percentage since the box was made (it is written only when it changes).
    int PercentWrites() const { return percentWrites_; }

private:
    void ShowPercent(int position);

    QProgressBar* progress_ = nullptr;   // 1003
    QLabel* percent_ = nullptr;          // 1004
    QLabel* status_ = nullptr;           // 1005
    int lower_ = 0;
    int upper_ = 100;
    int step_ = 1;
    int captionId_ = 2000;
    QPointer<QWidget> owner_;
    int ownerDisabled_ = 0;
    int position_ = 0;
    bool open_ = false;
    int percentWrites_ = 0;
    std::optional<LongOperationGuard> operation_;
};
// The percentage a CProgressDlg shows: (position - lower) x 100 / (upper - lower), 100 as 100 and
// any other value modulo 100; 0 when the range is empty.
int ProgressPercent(int position, int lower, int upper);
