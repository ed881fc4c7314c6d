#pragma once
// The help of the program in a window of its own: the topics are HTML pages kept with the program
// (compiled in under ":/help/"), shown in a browser with 目次 (the contents page), 戻る, 進む and
// 閉じる (also Escape).
// One window serves the whole program; asking for a topic again brings it to the front.
#include <string>

#include <QWidget>

class QKeyEvent;
class QTextBrowser;
class QPushButton;

class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    // The contents page, where every topic is listed.
    static constexpr char kContentsPage[] = "index.html";

    // Shows a page of the help ("" or a page the help does not have: the contents) in the help
    // window, made on the first call and reused after. The window belongs to owner: while a modal
    // dialog runs, the help must belong to it to be usable.
    static CHelpWindow* ShowTopic(QWidget* owner, const std::string& page);
    // The window when it exists, else nullptr.
    static CHelpWindow* Current();
    // Whether the help holds a page of that name.
    static bool HasPage(const std::string& page);

    // The file name of the page shown ("index.html"), its title and its text.
    std::string Page() const;
    QString Title() const;
    QString Text() const;
    QTextBrowser* Browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    explicit CHelpWindow(QWidget* owner);
    void Open(const std::string& page);
    void UpdateTitle();

    QTextBrowser* browser_ = nullptr;
    QPushButton* contents_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* close_ = nullptr;
};
