/*
 * Shows two kinds of progress window while work runs on the user-interface thread. The first draws
 * its own bar: OnProgressStep stores the step count and draws it into the canvas, and Paint
 * rebuilds the picture from the same count. FileProgressWindowHost creates, steps and destroys
 * that window, setting steps and mode before Create. The second is made of standard widgets;
 * between a successful Create and Close it holds an operation guard and keeps an owner it disabled
 * that way, and SetPos and StepIt pump messages before they move the bar.
 */
#include "ui/progress_dialogs.h"

#include <algorithm>
#include <cstdio>

#include <QLabel>
#include <QProgressBar>
#include <QWindow>

#include "data/host/styled_line.h"
#include "data/state.h"
#include "platform/app_cursor.h"
#include "platform/dialog_items.h"
#include "ui/frame_fonts.h"
#include "ui/layout.h"
#include "ui/level_picture.h"

namespace {
constexpr COLORREF kBarBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kPictureX = 10;
constexpr int kPictureY = 10;
constexpr int kFileStaticId = 109;
constexpr int kProgressControlId = 1003;
constexpr int kPercentId = 1004;
constexpr int kStatusId = 1005;
constexpr int kDefaultCaptionId = 2000;

QString CaptionOfStringId(int id) {
    return id == kDefaultCaptionId ? QStringLiteral("しばらくお待ちください") : QString();
}
}  // namespace

// ---- Geometry and texts ----

ProgressBarGeometry FileProgressBar(const DrawRect& client, int charWidth, int lineHeight, int steps) {
    const int room = std::max(client.right - 8 * charWidth - client.left, 0);
    ProgressBarGeometry g;
    // Steps get whole pixels and the bar is cut to a multiple of them, so the last step ends
    // exactly at its right edge. A 320-pixel client with 8-pixel characters leaves 256; 10 steps
    // get 25 pixels each, and the bar runs from 32 to 282.
    g.stepWidth = steps > 0 ? room / steps : 0;
    const int width = steps > 0 ? steps * g.stepWidth : room;
    g.bar.left = client.left + 4 * charWidth;
    g.bar.right = g.bar.left + width;
    g.bar.top = client.bottom - 2 * lineHeight;
    g.bar.bottom = client.bottom - lineHeight;
    return g;
}

// Rounds down, so 2 of 3 steps show 66 and 100 appears only once done reaches steps.
int FileProgressPercent(int done, int steps) { return steps > 0 ? done * 100 / steps : 0; }

const char* FileProgressModeText(int mode) {
    switch (mode) {
        case FILE_PROGRESS_DATA_READ: return "データ読み込み中";
        case FILE_PROGRESS_DATA_WRITE: return "データ書き込み中";
        case FILE_PROGRESS_TIMETABLE_READ: return "時間割ファイル読み込み中";
        case FILE_PROGRESS_TIMETABLE_WRITE: return "時間割ファイル書き込み中";
        case FILE_PROGRESS_HOUR_COUNT: return "時数計算実行中";
        case FILE_PROGRESS_WORK_TIMETABLE: return "時間割テンプファイル保存中";
        default: return "データ読込中．．．．";
    }
}

int ProgressPercent(int position, int lower, int upper) {
    if (upper == lower) return 0;
    const int p = int((long long)(position - lower) * 100 / (upper - lower));
    // 100 is kept apart because 100 % 100 would label a full bar 0. Past the range the count
    // starts again: position 60 in 0 to 50 gives 120 and shows 20.
    return p == 100 ? 100 : p % 100;
}

// ---- CFileProgressDlg ----

class CFileProgressDlg::Canvas : public DrawnView {
public:
    explicit Canvas(CFileProgressDlg* dialog) : DrawnView(dialog), dialog_(dialog) { SetBackground(g_drawing.g_btnFaceColor); }

protected:
    void OnDraw(IDrawContext& dc) override { dialog_->Paint(dc); }

private:
    CFileProgressDlg* dialog_;
};

CFileProgressDlg::CFileProgressDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("時間割作成システム"));
    setModal(false);
    AppSetCursor(*this);
    canvas_ = new Canvas(this);
    // Each step draws in a context of its own, all in the display font: realised once.
    canvas_->KeepRealizedFonts();
    static109_ = new QLabel(QString::fromUtf8(FileProgressModeText(0)), canvas_);
    SetDlgCtrlID(static109_, kFileStaticId);
}

CFileProgressDlg::~CFileProgressDlg() = default;

int CFileProgressDlg::Create() {
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    const int w = 40 * c;
    const int h = 6 * l;
    setFixedSize(w, h);
    canvas_->setGeometry(0, 0, w, h);
    // Must be loaded before the Redraw below, since Paint leaves out an empty picture.
    picture_ = LevelPicture(g_settings.g_edition);
    static109_->setText(QString::fromUtf8(FileProgressModeText(mode)));
    static109_->setGeometry(kPictureX + kLevelPictureSize + 2 * c, kPictureY + (kLevelPictureSize - l - 4) / 2,
                            w - (kPictureX + kLevelPictureSize + 3 * c), l + 4);
    SetDisplayFont(this, kFileStaticId);
    CenterWindowHigh(this);
    canvas_->Redraw();
    return 1;
}

ProgressBarGeometry CFileProgressDlg::Bar() const {
    return FileProgressBar({0, 0, canvas_->width(), canvas_->height()}, g_frameFonts.g_charWidth,
                           g_frameFonts.g_lineHeight, steps);
}

const QImage& CFileProgressDlg::Picture() const { return canvas_->BackingImage(); }

QString CFileProgressDlg::StaticText() const { return static109_->text(); }

void CFileProgressDlg::Paint(IDrawContext& dc) {
    dc.FillSolidRect({0, 0, canvas_->width(), canvas_->height()}, g_drawing.g_btnFaceColor);
    const LOGFONTA previous = dc.SelectFont(g_frameFonts.g_displayFont);
    dc.SetBkMode(TRANSPARENT);
    const DrawRect bar = Bar().bar;
    const PenSpec previousPen = dc.SelectPen(PenSpec{PS_SOLID, 1, kBlack});
    // The frame lies one pixel outside the bar, so the fills of the steps do not paint over it.
    dc.FrameRectangle({bar.left - 1, bar.top - 1, bar.right + 1, bar.bottom + 1});
    dc.SelectPen(previousPen);
    dc.FillSolidRect(bar, kWhite);
    if (!picture_.empty())
        DrawTransparentPicture(dc, kPictureX, kPictureY, picture_, kLevelPictureSize, kLevelPictureSize,
                               kPictureTransparent);
    // A window painted again keeps the progress it had shown.
    if (stepsDone_ > 0) DrawStep(dc);
    dc.SelectFont(previous);
}

// Draws only the bar and its percentage, so a step can be shown without rebuilding the frame and
// the picture. Paint calls it as well, after clearing the bar.
void CFileProgressDlg::DrawStep(IDrawContext& dc) {
    const ProgressBarGeometry g = Bar();
    const int filled = g.bar.left + stepsDone_ * g.stepWidth;
    dc.FillSolidRect({g.bar.left, g.bar.top, filled, g.bar.bottom}, kBarBlue);
    dc.FillSolidRect({filled + 1, g.bar.top, g.bar.right, g.bar.bottom}, kWhite);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d%%", FileProgressPercent(stepsDone_, steps));
    dc.SetBkMode(TRANSPARENT);
    // The percentage starts at the middle of the bar. With 5 of 10 steps the blue ends just there
    // and the text stays blue on white; with 6 the blue lies beneath its start, so the text turns
    // white.
    dc.SetTextColor(2 * stepsDone_ > steps ? kWhite : kBarBlue);
    dc.TextOut(g.bar.left + g.bar.Width() / 2, g.bar.top, percent);
}

int CFileProgressDlg::OnProgressStep(int done) {
    // The bar never runs past its end, whatever count a caller sends.
    stepsDone_ = std::clamp(done, 0, std::max(steps, 0));
    {
        std::unique_ptr<IDrawContext> dc = GetDisplayDC(*canvas_);
        DrawStep(*dc);
    }
    // The window shows the step at once: no event is let through while the files are read.
    if (canvas_->isVisible()) canvas_->repaint();
    return 0;
}

// ---- FileProgressWindowHost ----

void FileProgressWindowHost::Open(int kind, int steps) {
    // Assigning here destroys a window that is still open. The fields are set before Create uses
    // them, and the repaint below draws at once instead of waiting for the event loop.
    window_ = std::make_unique<CFileProgressDlg>();
    window_->steps = steps;
    window_->mode = kind;
    window_->Create();
    window_->show();
    window_->repaint();
}

void FileProgressWindowHost::Step(int done) {
    if (window_) window_->OnProgressStep(done);
}

void FileProgressWindowHost::Close() { window_.reset(); }

// ---- CProgressDlg ----

CProgressDlg::CProgressDlg(int captionId) : QDialog(nullptr), captionId_(captionId == 0 ? kDefaultCaptionId : captionId) {
    setModal(false);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    SetDlgCtrlID(progress_, kProgressControlId);
    percent_ = new QLabel(QStringLiteral(" 0 %"), this);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetDlgCtrlID(percent_, kPercentId);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    SetDlgCtrlID(status_, kStatusId);
}

CProgressDlg::~CProgressDlg() { Close(); }

int CProgressDlg::Create(QWidget* parent) {
    QWidget* owner = parent ? parent->window() : nullptr;
    owner_ = owner;
    ownerDisabled_ = 0;
    // Only an enabled owner is disabled and noted in ownerDisabled_, so Close does not enable a
    // window that something else had disabled.
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        ownerDisabled_ = 1;
    }
    // The box is a window of its own: a child would be disabled with its owner.
    const int c = g_frameFonts.g_charWidth;
    const int l = g_frameFonts.g_lineHeight;
    const int w = 44 * c;
    setFixedSize(w, 7 * l);
    status_->setGeometry(2 * c, l, w - 4 * c, 2 * l + 4);
    progress_->setGeometry(2 * c, 4 * l, w - 10 * c, l + 4);
    percent_->setGeometry(w - 8 * c, 4 * l, 6 * c, l + 4);
    setWindowTitle(CaptionOfStringId(captionId_));
    position_ = lower_;
    // The range goes in before the value, because QProgressBar ignores a value outside its current
    // range.
    progress_->setRange(lower_, std::max(upper_, lower_ + 1));
    progress_->setValue(position_);
    CenterWindowHigh(this);
    show();
    if (!isVisible()) {
        // Undoes the disabling before reporting failure; the operation guard has not been taken at
        // this point, so there is none to release.
        if (ownerDisabled_ && owner_) owner_->setEnabled(true);
        ownerDisabled_ = 0;
        return 0;
    }
    if (owner && owner->windowHandle() && windowHandle()) windowHandle()->setTransientParent(owner->windowHandle());
    open_ = true;
    operation_.emplace();
    return 1;
}

void CProgressDlg::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    // An empty range shows an empty bar rather than a busy one.
    progress_->setRange(lower_, std::max(upper_, lower_ + 1));
    // std::clamp needs its bounds in order, so min and max are taken in case the range is
    // reversed. The percentage text waits for the next SetPos or StepIt.
    position_ = std::clamp(position_, std::min(lower_, upper_), std::max(lower_, upper_));
    progress_->setValue(position_);
}

int CProgressDlg::SetPos(int position) {
    PumpMessages();
    // Read after the pump, since an event handled there may itself move the bar.
    const int previous = position_;
    position_ = std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
    progress_->setValue(position_);
    ShowPercent(position);
    return previous;
}

int CProgressDlg::StepIt() {
    PumpMessages();
    const int previous = position_;
    const int next = position_ + step_;
    position_ = next;
    // Only a position past the upper end wraps, so a full bar is still seen. In the range 10 to
    // 60, 55 plus a step of 10 is 65 and becomes 10 + 55 % 50 = 15. ShowPercent is given 65 and
    // shows 110 % 100 = 10, which agrees with the bar.
    if (upper_ > lower_ && position_ > upper_) position_ = lower_ + (position_ - lower_) % (upper_ - lower_);
    position_ = std::clamp(position_, std::min(lower_, upper_), std::max(lower_, upper_));
    progress_->setValue(position_);
    ShowPercent(next);
    return previous;
}

void CProgressDlg::SetStatusText(const std::string& utf8) { status_->setText(QString::fromStdString(utf8)); }

void CProgressDlg::ShowPercent(int position) {
    const QString text = QStringLiteral("%1%").arg(ProgressPercent(position, lower_, upper_));
    // Several steps may share one percentage; the label is then left alone and needs no repaint.
    if (percent_->text() == text) return;
    percent_->setText(text);
    ++percentWrites_;
}

// The owner is enabled before the box is hidden, because a disabled window cannot take over the
// activation. The marks are cleared along the way, so a second call, such as the destructor's
// after an explicit Close, changes nothing more. The guard goes last, when the owner is usable
// again.
void CProgressDlg::Close() {
    if (ownerDisabled_ && owner_) owner_->setEnabled(true);
    ownerDisabled_ = 0;
    if (open_) hide();
    open_ = false;
    operation_.reset();
}

QString CProgressDlg::PercentText() const { return percent_->text(); }

QString CProgressDlg::StatusText() const { return status_->text(); }
