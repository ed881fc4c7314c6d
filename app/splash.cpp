/*
 * Paints one product picture at two sizes and shows it in a start-up window and in a version box.
 * ShowSplash creates at most one splash and publishes it in g_splashWnd; the timer, or a press
 * seen by the application-wide event filter, ends in HideSplash, which clears that pointer and
 * deletes the window later. EnableSplash has to be called before ShowSplash to have an effect on
 * it. The version box shares only the drawing code and the version line.
 */
#include "app/splash.h"

#include <QApplication>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "data/state.h"
#include "platform/application_font.h"
#include "platform/dialog_items.h"
#include "platform/sjis_codec.h"
#include "ui/layout.h"
#include "ui/link_labels.h"

SplashState g_splashState;
CSplashWnd* g_splashWnd = nullptr;

namespace {
// Puts the enabled flag back to its default of 1; g_splashWnd is not part of this state.
StateResetter resetter([] { g_splashState = SplashState{}; });

constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 300;
constexpr int kAboutWidth = 388;
constexpr int kAboutHeight = 200;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Sized in pixels, not points, so that the text keeps its proportion to the picture at any screen
// resolution.
QFont Face(const char* windowsFace, int pixels, bool bold = false) {
    QFont font(MapFontFace(Q(windowsFace)));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A small timetable grid: days across, periods down, some cells filled with subjects' colours.
void DrawGrid(QPainter& p, const QRect& area) {
    static const QColor kSubjects[] = {QColor(120, 190, 255), QColor(255, 200, 120), QColor(160, 220, 140),
                                       QColor(250, 160, 180), QColor(200, 170, 240)};
    const int columns = 6, rows = 7;
    // Whole-pixel cells; the remainder stays unused at the right and bottom. The splash passes 115
    // x 135, which gives cells of 19 x 19 and a grid of 114 x 133.
    const int w = area.width() / columns, h = area.height() / rows;
    p.setPen(QColor(40, 90, 70));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRect cell(area.left() + c * w, area.top() + r * h, w, h);
            // Row 0 and column 0 are the headings. The arithmetic gives a fixed scatter, the same
            // on every run: row 1, column 1 yields 10 % 5 = 0 and stays white, while row 1, column
            // 2 yields 13 % 5 = 3 and takes colour (1 + 4) % 5 = 0.
            if (r == 0 || c == 0) p.fillRect(cell, QColor(210, 235, 220));
            else if ((r * 7 + c * 3) % 5 != 0) p.fillRect(cell, kSubjects[(r + 2 * c) % 5]);
            else p.fillRect(cell, Qt::white);
            p.drawRect(cell);
        }
    }
    static const char* kDays[] = {"月", "火", "水", "木", "金"};
    p.setFont(Face("ＭＳ ゴシック", h * 2 / 3));
    for (int c = 1; c < columns; ++c)
        p.drawText(QRect(area.left() + c * w, area.top(), w, h), Qt::AlignCenter, Q(kDays[c - 1]));
    for (int r = 1; r < rows; ++r)
        p.drawText(QRect(area.left(), area.top() + r * h, w, h), Qt::AlignCenter, QString::number(r));
}

// Places nearly everything by fractions of width and height, so one routine serves both sizes. The
// school band is the exception: it sits at a fixed line that lies below the 200-pixel version
// picture.
QImage DrawPicture(int edition, int width, int height, bool withSchoolBand) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(20, 110, 90));
    sky.setColorAt(0.65, QColor(120, 200, 170));
    sky.setColorAt(1.0, QColor(235, 250, 240));
    // A new QImage holds undefined pixels, so this fill must cover the whole picture before
    // anything else is drawn.
    p.fillRect(image.rect(), sky);
    // A ring of jade behind the name.
    p.setPen(QPen(QColor(255, 255, 255, 110), 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(width / 4, height * 2 / 5), height / 4, height / 4);
    p.setRenderHint(QPainter::Antialiasing, false);

    const int gridSide = height * 9 / 20;
    DrawGrid(p, QRect(width - gridSide * 6 / 7 - 20, 20, gridSide * 6 / 7, gridSide));

    p.setPen(Qt::white);
    p.setFont(Face("ＭＳ 明朝", height / 5, true));
    // Shares its centre with the ring: at 400 x 300 the box spans x 0 to 200 and y 70 to 170,
    // around (100, 120).
    p.drawText(QRect(0, height * 2 / 5 - height / 6, width / 2, height / 3), Qt::AlignCenter, Q("翠環"));
    p.setFont(Face("ＭＳ Ｐゴシック", height / 15, true));
    const QString level = Q(edition == EDITION_JUNIOR_HIGH ? "時間割作成システム 中学校版" : "時間割作成システム 高等学校版");
    // Just below the name's box: 120 + 50 + 8 = 178 on the splash, 80 + 33 + 8 = 121 in the
    // version box.
    const int textTop = height * 2 / 5 + height / 6 + 8;
    p.drawText(QRect(20, textTop, width - 40, height / 10), Qt::AlignLeft | Qt::AlignVCenter, level);
    p.setFont(Face("ＭＳ Ｐゴシック", height / 22));
    p.setPen(QColor(20, 80, 60));
    p.drawText(QRect(20, textTop + height / 10, width - 40, height / 12), Qt::AlignLeft | Qt::AlignVCenter,
               Q(VersionLine(edition)));
    if (withSchoolBand) {
        p.fillRect(QRect(0, CSplashWnd::kSchoolLineY - 6, width, height - CSplashWnd::kSchoolLineY + 6),
                   QColor(255, 255, 255, 160));
    }
    p.setPen(QColor(20, 80, 60));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
    // shrink the right and bottom edges would fall outside the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

bool DismissesSplash(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: return true;
    default: return false;
    }
}
}  // namespace

QImage SplashPicture(int edition) { return DrawPicture(edition, kSplashWidth, kSplashHeight, true); }

QImage AboutPicture(int edition) { return DrawPicture(edition, kAboutWidth, kAboutHeight, false); }

std::string SplashSchoolLine() { return "学校名 : " + SjisToUtf8(g_settings.g_companyName); }

// The edition is accepted but makes no difference to the text.
const char* VersionLine(int) { return "Ver 1.0.0"; }

// ---- Splash ----

void CSplashWnd::EnableSplash(int flag) { g_splashState.g_splashEnabled = flag; }

void CSplashWnd::ShowSplash(QWidget* parent) {
    if (!g_splashState.g_splashEnabled || g_splashWnd) return;
    auto* splash = new CSplashWnd(parent);
    if (!splash->Create()) {
        delete splash;
        return;
    }
    // Published only once Create has succeeded, so a failed splash never becomes visible to
    // HideSplash.
    g_splashWnd = splash;
    // Paints immediately instead of waiting for the event loop, which may not run while the
    // program is still starting.
    splash->repaint();
}

void CSplashWnd::HideSplash() {
    CSplashWnd* splash = g_splashWnd;
    if (!splash) return;
    // Cleared before the window is touched, so that a call arriving while it is being hidden
    // returns at once.
    g_splashWnd = nullptr;
    qApp->removeEventFilter(splash);
    // The timeout calls the static HideSplash, which takes whichever splash is current; a timer
    // left running could cut a later one short.
    splash->timer_->stop();
    QWidget* owner = splash->owner_;
    splash->hide();
    // The window may be going away in the middle of one of its own events.
    splash->deleteLater();
    if (owner) owner->update();
}

int CSplashWnd::PreTranslateAppMessage(const QEvent& event) {
    if (!g_splashWnd) return 1;
    if (!DismissesSplash(event.type())) return 1;
    HideSplash();
    return 0;
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), owner_(parent) {
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CSplashWnd::~CSplashWnd() {
    // Covers a splash deleted along with its parent, without HideSplash having run.
    if (g_splashWnd == this) g_splashWnd = nullptr;
}

int CSplashWnd::Create() {
    picture_ = SplashPicture(g_settings.g_edition);
    // Fails before the window is shown or the filter installed, so the caller only has to delete
    // the object.
    if (picture_.isNull()) return 0;
    setFixedSize(picture_.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [] { HideSplash(); });
    timer_->start(kShowMilliseconds);
    // Installed on the application, so a press in any of the program's windows is seen, not just
    // one on the splash.
    qApp->installEventFilter(this);
    return 1;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
    p.setFont(Face("ＭＳ Ｐゴシック", 14));
    p.setPen(Qt::black);
    const QFontMetrics metrics(p.font());
    // drawText takes the baseline, so the ascent is added to make kSchoolLineY the top of the
    // text.
    p.drawText(kSchoolLineX, kSchoolLineY + metrics.ascent(), QString::fromStdString(SplashSchoolLine()));
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) {
    PreTranslateAppMessage(*event);
    // The result of PreTranslateAppMessage is dropped on purpose: false lets the press that closed
    // the splash still reach its target.
    return false;
}

// ---- About box ----

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    SetDlgCtrlID(this, kDialogId);
    setWindowTitle(Q("バージョン情報"));
    picture_ = AboutPicture(g_settings.g_edition);
    // The picture's size drives the layout: at 388 x 200 the version line starts at y 208, the
    // link at 232 and the button at (304, 230), in a dialog of 388 x 262.
    const int w = picture_.width(), h = picture_.height();

    // Both lines are link labels on white: the version line only shows its text, the link opens
    // the maker's web page when it is clicked.
    version_ = new CLinkStatic(this);
    SetDlgCtrlID(version_, kVersionLabel);
    version_->SetBackground(RGB(255, 255, 255)).SetNotify(0);
    version_->setText(Q("Version : ") + Q(VersionLine(g_settings.g_edition)));
    version_->setGeometry(8, h + 8, w / 2 - 12, 20);

    link_ = new CLinkStatic(Q(kMakerWebPage), this);
    SetDlgCtrlID(link_, kLinkLabel);
    link_->SetNotify(1).SetBackground(RGB(255, 255, 255)).SetTextColor(RGB(0, 0, 255)).SetUnderline(1);
    link_->SetLinkCursor(QCursor(Qt::PointingHandCursor));
    link_->setGeometry(8, h + 32, w - 100, 20);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(ok, 1);
    ok->setGeometry(w - 84, h + 30, 76, 24);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setFixedSize(w, h + 62);
}

QString CAboutDlg::VersionText() const { return version_->text(); }

QString CAboutDlg::LinkText() const { return link_->text(); }

void CAboutDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs at every showing, after the constructor has fixed the size that centring depends on.
    CenterWindowHigh(this);
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}
