#pragma once
// The product picture in two small windows. CSplashWnd is the borderless start-up window that the
// main frame shows while it makes itself: the picture with the school's name under it, gone after
// four seconds or at the first key or mouse press. CAboutDlg is the version box (バージョン情報)
// with the picture, the version line and a link to the maker's web page.
#include <QDialog>
#include <QImage>
#include <QWidget>

class QEvent;
class CLinkStatic;
class QTimer;

struct SplashState {
    // Whether a splash may be shown (the command line decides).
    int g_splashEnabled = 1;
};
extern SplashState g_splashState;

class CSplashWnd;
// The splash window while it exists, else null.
extern CSplashWnd* g_splashWnd;

// The pictures, drawn for the school level (g_edition): the splash 400 x 300 pixels, the version
// box's 388 x 200.
QImage SplashPicture(int edition);
QImage AboutPicture(int edition);
// "学校名 : " followed by the school name (g_companyName, Shift-JIS), as UTF-8.
std::string SplashSchoolLine();
// The version line of the level: "Ver 1.0.0".
const char* VersionLine(int edition);
// The maker's web page that the version box links to.
inline constexpr char kMakerWebPage[] = "https://www.kelmor.example/";

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMilliseconds = 4000;
    // The school line's place on the picture.
    static constexpr int kSchoolLineX = 25;
    static constexpr int kSchoolLineY = 270;

    static void EnableSplash(int flag);
    // Shows the splash when it is enabled and none is shown; the window is painted at once.
    static void ShowSplash(QWidget* parent);
    // Takes the splash away, then updates the main window.
    static void HideSplash();
    // Every event of the program passes here first while the splash is up: a key press or a mouse
    // button press (in the client or the title area) takes the splash away and gives 0, so that
    // the press goes on as usual; any other event, or no splash, gives 1.
    static int PreTranslateAppMessage(const QEvent& event);

    const QImage& Picture() const { return picture_; }
    // The timer that takes the splash away.
    QTimer* Timer() const { return timer_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CSplashWnd(QWidget* parent);
    ~CSplashWnd() override;
    int Create();

    QImage picture_;
    QWidget* owner_ = nullptr;
    QTimer* timer_ = nullptr;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 100;
    static constexpr int kLinkLabel = 1089;
    static constexpr int kVersionLabel = 110;

    explicit CAboutDlg(QWidget* parent = nullptr);
    QString VersionText() const;
    QString LinkText() const;
    CLinkStatic* Link() const { return link_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QImage picture_;
    CLinkStatic* link_ = nullptr;
    CLinkStatic* version_ = nullptr;
};
