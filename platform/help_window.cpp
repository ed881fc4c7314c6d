/*
 * Keeps one help window for the whole program and shows compiled-in HTML pages in it. ShowTopic
 * makes the window or moves it to the new owner, then has Open load the page and brings the window
 * to the front. Links, back and forward change the page inside the browser without passing through
 * Open, so the browser's sourceChanged signal keeps the title in step. Closing only hides the
 * window, so its page and history are still there the next time.
 */
#include "platform/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The browser takes the pages as qrc: URLs, while QFile in HasPage needs the same place written
// ":/help/"; the two must change together.
constexpr char kHelpRoot[] = "qrc:/help/";
constexpr int kWidth = 680;
constexpr int kHeight = 560;

// Becomes null by itself when an owner is destroyed and takes the window with it; the next
// ShowTopic then makes a new one.
QPointer<CHelpWindow> g_helpWindow;

QUrl PageUrl(const std::string& page) { return QUrl(QString::fromUtf8(kHelpRoot) + QString::fromStdString(page)); }
}  // namespace

bool CHelpWindow::HasPage(const std::string& page) {
    // Only plain file names pass: "sub/a.html" is refused for its slash, and ShowTopic then shows
    // the contents.
    return !page.empty() && page.find('/') == std::string::npos &&
           QFile::exists(":/help/" + QString::fromStdString(page));
}

CHelpWindow* CHelpWindow::Current() { return g_helpWindow.data(); }

CHelpWindow* CHelpWindow::ShowTopic(QWidget* owner, const std::string& page) {
    if (!g_helpWindow) {
        g_helpWindow = new CHelpWindow(owner);
        // The first time over the middle of the window it was asked from.
        if (owner) g_helpWindow->move(owner->window()->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
    } else if (g_helpWindow->parentWidget() != owner) {
        // A window that belongs to another (a dialog that closes, the main window while a dialog is
        // modal) moves to the new owner, keeping where it was and what it went through.
        const QRect where = g_helpWindow->geometry();
        // Qt hides a widget when its parent changes and may lose its place, so the geometry is set
        // again after this and show() below is needed even if the window was visible.
        g_helpWindow->setParent(owner, Qt::Window);
        g_helpWindow->setGeometry(where);
    }
    g_helpWindow->Open(HasPage(page) ? page : kContentsPage);
    g_helpWindow->show();
    g_helpWindow->raise();
    g_helpWindow->activateWindow();
    return g_helpWindow.data();
}

CHelpWindow::CHelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("help-window");
    setAttribute(Qt::WA_DeleteOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setOpenExternalLinks(false);
    browser_->setOpenLinks(true);
    contents_ = new QPushButton(QString::fromUtf8("目次(&C)"), this);
    back_ = new QPushButton(QString::fromUtf8("戻る(&B)"), this);
    forward_ = new QPushButton(QString::fromUtf8("進む(&F)"), this);
    close_ = new QPushButton(QString::fromUtf8("閉じる(&X)"), this);
    for (QPushButton* button : {contents_, back_, forward_, close_}) button->setAutoDefault(false);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(contents_, &QPushButton::clicked, this, [this] { Open(kContentsPage); });
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(kWidth, kHeight);
}

void CHelpWindow::Open(const std::string& page) {
    const QUrl url = PageUrl(page);
    // Asking for the page already shown does not load it again, so the reader's place in it stays.
    if (browser_->source() != url) browser_->setSource(url);
    UpdateTitle();
}

void CHelpWindow::UpdateTitle() {
    const QString title = Title();
    setWindowTitle(title.isEmpty() ? QString::fromUtf8("ヘルプ") : title + QString::fromUtf8(" - ヘルプ"));
}

void CHelpWindow::keyPressEvent(QKeyEvent* e) {
    // Escape closes the help as it closes a dialog, also where no window manager draws a title bar.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Only the last part of the URL: "qrc:/help/index.html" gives "index.html".
std::string CHelpWindow::Page() const { return browser_->source().fileName().toStdString(); }

QString CHelpWindow::Title() const { return browser_->documentTitle(); }

QString CHelpWindow::Text() const { return browser_->toPlainText(); }
