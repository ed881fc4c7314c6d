// Help in the started program: F1 on a screen (and in a modal dialog over it) and the ヘルプ menu's
// この画面のヘルプ open the active screen's page in the help window, 目次 and a screen without a page
// of its own the contents, and Escape closes it; and the pages themselves: every screen's page is in the help, is
// reached from the contents and is about its screen, and every link leads to a page the help holds.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>

#include "app/help_topics.h"
#include "app/navigation_panel.h"
#include "data/state.h"
#include "platform/dialog_items.h"
#include "platform/help_window.h"
#include "screens/exam/exam_dialogs.h"
#include "shell/command_ids.h"
#include "shell/screen_table.h"
#include "tests/app/started_app.h"
#include "tests/support/qt/scripted_dialogs.h"

namespace {

// The help window after a request: shown, with its page.
std::string ShownPage() {
    CHelpWindow* help = CHelpWindow::Current();
    if (!help || !help->isVisible()) return "";
    return help->Page();
}

QAction* HelpMenuItem(CMainFrame& frame, int command) {
    for (QAction* menu : frame.menuBar()->actions())
        if (menu->menu())
            for (QAction* action : menu->menu()->actions())
                if (!action->isSeparator() && action->data().toInt() == command) return action;
    return nullptr;
}

std::string PageText(const std::string& page) {
    QFile file(":/help/" + QString::fromStdString(page));
    if (!file.open(QIODevice::ReadOnly)) return "";
    return file.readAll().toStdString();
}

TEST(Help, F1OnAScreenOpensItsPageAndTheContentsWhereItHasNone) {
    ScriptedMessages messages;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    started.frame().show();
    const struct {
        int screen;
        const char* page;
        const char* title;
    } cases[] = {
        {SCREEN_SUPERVISOR_SEARCH, "supervisor_search.html", "自習監督検索"},
        {SCREEN_EXAM_TIMETABLE, "exam_timetable.html", "試験時間割"},
        {SCREEN_ALL_CLASSES, "all_classes.html", "全クラス時間割"},
        {SCREEN_CREATE, "create.html", "時間割作成"},
        {SCREEN_LESSON_ORDER, "index.html", "目次"},
    };
    for (const auto& c : cases) {
        QWidget* view = started.OpenScreen(c.screen);
        ASSERT_NE(view, nullptr) << c.screen;
        QTest::keyClick(view, Qt::Key_F1);
        EXPECT_EQ(ShownPage(), c.page) << c.screen;
        CHelpWindow* help = CHelpWindow::Current();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->Title().toStdString(), c.title) << c.screen;
        EXPECT_EQ(help->windowTitle().toStdString(), std::string(c.title) + " - ヘルプ");
        EXPECT_EQ(help->parentWidget(), &started.frame()) << "the help belongs to the main window";
        // Escape in the page closes the help, as it closes a dialog.
        QTest::keyClick(help->Browser(), Qt::Key_Escape);
        EXPECT_FALSE(help->isVisible()) << c.screen;
        started.CloseScreen(c.screen);
    }
    EXPECT_TRUE(messages.boxes().empty());
}

TEST(Help, TheHelpMenuOpensTheContentsAndTheActiveScreensPage) {
    ScriptedMessages messages;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    QAction* contents = HelpMenuItem(started.frame(), CMD_HELP_CONTENTS);
    QAction* screenHelp = HelpMenuItem(started.frame(), CMD_HELP);
    ASSERT_NE(contents, nullptr);
    ASSERT_NE(screenHelp, nullptr);
    EXPECT_EQ(screenHelp->text().toStdString(), "この画面のヘルプ(&H)\tF1");
    EXPECT_TRUE(contents->isEnabled());
    EXPECT_TRUE(screenHelp->isEnabled());

    screenHelp->trigger();
    EXPECT_EQ(ShownPage(), "index.html") << "no screen is open";
    ASSERT_NE(started.OpenScreen(SCREEN_ALL_TEACHERS), nullptr);
    screenHelp->trigger();
    EXPECT_EQ(ShownPage(), "all_teachers.html");
    // The contents page leads to the pages, and 戻る back to where the user was.
    contents->trigger();
    EXPECT_EQ(ShownPage(), "index.html");
    CHelpWindow* help = CHelpWindow::Current();
    ASSERT_NE(help, nullptr);
    help->Browser()->setSource(QUrl("qrc:/help/exam_timetable.html"));
    EXPECT_EQ(ShownPage(), "exam_timetable.html");
    help->Browser()->backward();
    EXPECT_EQ(ShownPage(), "index.html");
    EXPECT_TRUE(messages.boxes().empty());
}

TEST(Help, F1InAModalDialogOpensTheHelpOfItsScreenOverTheDialog) {
    ScriptedMessages messages;
    StartedApp started;
    ASSERT_EQ(started.started(), 1);
    ASSERT_NE(started.OpenScreen(SCREEN_EXAM_TIMETABLE), nullptr);
    bool shown = false;
    {
        ScriptedDialogs dialogs;
        dialogs.Answer(CExamConditionsDlg::kDialogId, [&shown](QDialog& d) {
            QTest::keyClick(&d, Qt::Key_F1);
            CHelpWindow* help = CHelpWindow::Current();
            ASSERT_NE(help, nullptr);
            shown = help->isVisible() && help->Page() == "exam_timetable.html";
            EXPECT_EQ(help->parentWidget(), &d) << "a help behind the modal dialog could not be used";
            EXPECT_TRUE(d.isVisible()) << "F1 leaves the dialog open";
            d.reject();
        });
        started.frame().DispatchCommand(CMD_EXAM_CONDITIONS);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.boxes().empty());
}

TEST(HelpPages, EveryScreensPageIsInTheContentsAndAboutItsScreen) {
    const std::string contents = PageText(CHelpWindow::kContentsPage);
    ASSERT_FALSE(contents.empty()) << "the contents page is compiled in";
    for (const ScreenHelpTopic& topic : ScreenHelpTopics()) {
        ASSERT_TRUE(CHelpWindow::HasPage(topic.page)) << topic.screen << " " << topic.page;
        EXPECT_NE(contents.find(std::string("href=\"") + topic.page + "\""), std::string::npos)
            << topic.page << " is not reached from the contents";
        // The caption without what it says of the layout ("全クラス時間割（横：時間）").
        std::string caption = ScreenCaption(topic.screen, false);
        caption = caption.substr(0, caption.find("（"));
        while (!caption.empty() && caption.back() == ' ') caption.pop_back();
        const std::string text = PageText(topic.page);
        const std::size_t title = text.find("<title>");
        ASSERT_NE(title, std::string::npos) << topic.page;
        EXPECT_NE(text.substr(title, text.find("</title>") - title).find(caption), std::string::npos)
            << topic.page << " is not titled for " << caption;
    }
    EXPECT_EQ(HelpPageOfScreen(SCREEN_LESSON_ORDER), CHelpWindow::kContentsPage);
    EXPECT_FALSE(CHelpWindow::HasPage("../index.html"));
}

// The contents list every screen of the program once, in the section of the navigation panel's tab
// and group that opens it (a screen that only a menu or another screen opens, in the group of where
// it comes from), its caption on its entry, linked to its page where it has one of its own.
TEST(HelpPages, TheContentsListEveryScreenByTheNavigationPanelsGroups) {
    const std::string contents = PageText(CHelpWindow::kContentsPage);
    ASSERT_FALSE(contents.empty());
    // The headings of the tabs (h3) and groups (h4), by where they stand.
    struct Heading {
        std::size_t at;
        int level;
        std::string text;
    };
    std::vector<Heading> headings;
    const std::regex heading("<h([34])>([^<]*)</h[34]>");
    for (std::sregex_iterator it(contents.begin(), contents.end(), heading), end; it != end; ++it)
        headings.push_back({std::size_t(it->position()), std::stoi((*it)[1]), (*it)[2]});
    // Each screen's entry: its own text, up to the entries nested under it, and its tab and group.
    struct Entry {
        std::string text, tab, group;
        int count = 0;
    };
    std::map<int, Entry> entries;
    const std::regex entry("<li id=\"screen-([0-9]+)\">([\\s\\S]*?)(?=<ul>|</li>)");
    for (std::sregex_iterator it(contents.begin(), contents.end(), entry), end; it != end; ++it) {
        Entry& e = entries[std::stoi((*it)[1])];
        e.text = (*it)[2];
        ++e.count;
        for (const Heading& h : headings)
            if (h.at < std::size_t(it->position())) (h.level == 3 ? e.tab : e.group) = h.text;
    }

    for (const ScreenInfo& row : ScreenTable()) {
        SCOPED_TRACE("screen " + std::to_string(row.code));
        ASSERT_EQ(entries[row.code].count, 1) << "listed once";
        const Entry& e = entries[row.code];
        std::string caption = row.caption;
        while (!caption.empty() && caption.back() == ' ') caption.pop_back();
        EXPECT_NE(e.text.find(caption), std::string::npos) << e.text;
        const std::string page = HelpPageOfScreen(row.code);
        if (page == CHelpWindow::kContentsPage)
            EXPECT_EQ(e.text.find("<a "), std::string::npos) << "no page of its own: " << e.text;
        else
            EXPECT_EQ(e.text.rfind("<a href=\"" + page + "\">", 0), 0u) << e.text;
    }
    const struct {
        const char* tab;
        std::vector<NavigationItem> items;
    } tabs[] = {{"翠環", TimetableTreeItems(EDITION_SENIOR_HIGH, 1)}, {"刷匠", PrintToolTreeItems()}};
    for (const auto& [tab, items] : tabs)
        for (const NavigationItem& item : items) {
            const ScreenInfo* screen = FindScreenByCommand(item.command);
            if (!screen) continue;  // a dialog
            const Entry& e = entries[screen->code];
            EXPECT_EQ(e.tab + " " + e.group, std::string(tab) + " " + item.group) << item.text;
        }
}

TEST(HelpPages, EveryLinkLeadsToAPageOfTheHelp) {
    const QStringList pages = QDir(":/help").entryList(QDir::Files);
    ASSERT_GE(pages.size(), 20);
    std::set<std::string> reached;
    const std::regex link("href=\"([^\"]*)\"");
    for (const QString& page : pages) {
        const std::string text = PageText(page.toStdString());
        EXPECT_NE(text.find("<meta charset=\"utf-8\">"), std::string::npos) << page.toStdString();
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
            const std::string target = (*it)[1];
            EXPECT_TRUE(CHelpWindow::HasPage(target)) << page.toStdString() << " links to " << target;
            reached.insert(target);
        }
    }
    // No page stands alone: every one is reached from another.
    for (const QString& page : pages) EXPECT_TRUE(reached.count(page.toStdString())) << page.toStdString();
}

}  // namespace
