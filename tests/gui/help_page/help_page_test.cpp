// SPDX-License-Identifier: GPL-3.0-or-later
// The help page: the installed help/help.htm as a data text file, and the window "使用说明"
// that shows it, fills itself with the view and hands outside links to the browser.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextBrowser>
#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "tests/gui/support/window_harness.h"
#include "windows/help_page_window.h"

namespace orvoca::test {
namespace {

// Checks the installed help page byte by byte, then the window that shows such a page. The
// installed page is found through ORVOCA_PROGRAM_DIR and read in binary mode, so its line ends
// arrive unchanged; a file that cannot be opened gives an empty string. The window tests do not
// use that page: they write a small one into the harness folder before the window opens, or leave
// it out on purpose. Links and messages are then checked in what the harness's hyperlink and
// dialogs recorded.
std::string installedHelpPage() {
    std::ifstream in(
        std::filesystem::path(qEnvironmentVariable("ORVOCA_PROGRAM_DIR").toStdString()) / "help" /
            "help.htm",
        std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(HelpPageFileTest, IsCodePage936WithCrLfAndSaysSoAndCoversTheTopics) {
    const std::string bytes = installedHelpPage();
    ASSERT_FALSE(bytes.empty());
    // Plain ASCII is valid UTF-8 as well, so this also fails for a page that has lost its Chinese
    // text.
    EXPECT_FALSE(isValidUtf8(bytes));
    const auto text = fromCodePage936(bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("charset=gb18030"), std::string::npos);
    std::size_t lineFeeds = 0;
    // Scanning single bytes is sound in code page 936: the second byte of a character is 0x40 or
    // higher, so 0x0A can only be a line feed.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n') continue;
        ++lineFeeds;
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
    }
    // Without a minimum, a page with no line feeds would pass the loop above unchecked.
    EXPECT_GT(lineFeeds, 50u);
    for (const char* topic :
         {"快速入门", "操作模式", "控制短语", "方案与方案编辑", "命令种类", "内置命令", "语音朗读",
          "故障排除", "暂停控制", "混合模式", "key_", "bat_", "speech/mandarinModel"}) {
        EXPECT_NE(text->find(topic), std::string::npos) << topic;
    }
}

// Each test gets its own harness, so pages written and links recorded in one test do not reach the
// next.
class HelpPageWindowTest : public ::testing::Test {
protected:
    WindowHarness h;
};

TEST_F(HelpPageWindowTest, TheMenuOpensThePageTitledWithTheVersion) {
    h.folder.writeFile("help/help.htm",
                       *toCodePage936("<html><body><h1>帮助标题</h1></body></html>\r\n"));
    std::string title;
    std::string shown;
    // Queued before the menu entry is triggered, because trigger() does not return while the modal
    // window is open. Title and text are copied out before the window closes.
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        title = window->windowTitle().toStdString();
        shown = window->findChild<QTextBrowser*>(QStringLiteral("帮助页"))
                    ->toPlainText()
                    .trimmed()
                    .toStdString();
        window->close();
    });
    menuEntry(h.window.menuBar(), QStringLiteral("系统帮助"), QStringLiteral("使用说明"))
        ->trigger();
    EXPECT_EQ(title, "Orvoca V5.5 使用说明");
    EXPECT_EQ(shown, "帮助标题");
}

TEST_F(HelpPageWindowTest, TheViewFillsTheWindowAndOutsideLinksGoToTheBrowser) {
    h.folder.writeFile("help/help.htm",
                       "<html><body><p><a href=\"#end\">end</a></p><p><a name=\"end\"></a>x</p>"
                       "</body></html>");
    HelpPageWindow window(h.folder.path() / "help" / "help.htm", h.hyperlink, h.dialogs);
    window.show();
    auto* view = window.findChild<QTextBrowser*>(QStringLiteral("帮助页"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window.height(), HelpPageWindow::kClientHeight);
    EXPECT_EQ(view->size(), window.size());
    window.resize(800, 700);
    // Lets the pending layout work run, so that the view has taken the new size before it is
    // compared.
    QApplication::processEvents();
    EXPECT_EQ(view->size(), window.size());

    // Of these five links two are handed on: the https address whole, the mail address without its
    // "mailto:". The in-page anchor, the file and the script link open nothing and raise no
    // message.
    for (const char* link : {"#end", "https://orvoca.example.org/", "mailto:help@example.org",
                             "file:///etc/passwd", "javascript:alert(1)"}) {
        emit view->anchorClicked(QUrl(QString::fromUtf8(link)));
    }
    ASSERT_EQ(h.hyperlink.opened.size(), 2u);
    EXPECT_EQ(h.hyperlink.opened[0],
              std::make_pair(LinkKind::WebAddress, std::string("https://orvoca.example.org/")));
    EXPECT_EQ(h.hyperlink.opened[1],
              std::make_pair(LinkKind::EmailAddress, std::string("help@example.org")));
    EXPECT_TRUE(h.dialogs.shown.empty());

    // Nothing here to take them: each link says so.
    h.hyperlink.opens = false;
    emit view->anchorClicked(QUrl(QStringLiteral("https://orvoca.example.org/")));
    emit view->anchorClicked(QUrl(QStringLiteral("mailto:help@example.org")));
    // Exactly two messages, one for each kind of link, and each names the sort of program that is
    // needed.
    EXPECT_EQ(
        h.dialogs.messages(),
        (std::vector<std::string>{
            "没有找到网页浏览器，无法打开“https://orvoca.example.org/”。请先安装一个网页浏览器"
            "（例如 Firefox）。",
            "没有找到电子邮件程序，无法新建邮件。请先安装一个电子邮件程序（例如 Thunderbird）。"}));
}

TEST_F(HelpPageWindowTest, AMissingPageSaysWhichFileItLooked) {
    // No page was written in this test; the window is still built and puts the notice in the view
    // instead of the page.
    HelpPageWindow window(h.folder.path() / "help" / "help.htm", h.hyperlink, h.dialogs);
    const QString text = window.findChild<QTextBrowser*>(QStringLiteral("帮助页"))->toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("找不到帮助页："))) << text.toStdString();
}

}  // namespace
}  // namespace orvoca::test
