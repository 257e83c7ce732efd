// SPDX-License-Identifier: GPL-3.0-or-later
// The engine download hints: a heading and two steps that name the Debian packages to install.

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "tests/gui/support/window_harness.h"
#include "windows/engine_download_window.h"

namespace orvoca::test {
namespace {

QString textsOf(const QWidget* widget) {
    QString all;
    for (const QLabel* label : widget->findChildren<QLabel*>()) all += label->text() + '\n';
    return all;
}

TEST(EngineDownloadWindowTest, AHeadingAndTwoStepsNamingThePackagesOfTheSpeechEngine) {
    application();
    EngineDownloadWindow window;
    EXPECT_EQ(window.windowTitle().toStdString(), "语音识别引擎下载提示:");
    const auto* heading = window.findChild<QLabel*>(QStringLiteral("标题"));
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->text().contains(QStringLiteral("“语音控制”菜单将为灰色不能用")));

    const auto* first = window.findChild<QGroupBox*>(QStringLiteral("第一步"));
    const auto* second = window.findChild<QGroupBox*>(QStringLiteral("第二步"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->title().startsWith(QStringLiteral("第一步：")));
    EXPECT_TRUE(second->title().startsWith(QStringLiteral("第二步：")));
    for (const char* package : {"pocketsphinx", "pocketsphinx-en-us"}) {
        EXPECT_TRUE(textsOf(first).contains(QString::fromUtf8(package))) << package;
    }
    EXPECT_TRUE(textsOf(second).contains(QStringLiteral("espeak-ng")));
    // The optional Mandarin model names the setting it goes into.
    const auto* third = window.findChild<QGroupBox*>(QStringLiteral("第三步"));
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(textsOf(third).contains(QStringLiteral("speech/mandarinModel")));
    // Every package named is one the install script really installs.
    const QString script = [] {
        QFile f(qEnvironmentVariable("ORVOCA_SOURCE_DIR") + "/scripts/install-deps.sh");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }();
    ASSERT_FALSE(script.isEmpty());
    static const QRegularExpression install(QStringLiteral("apt-get install ([^。\\n]+)"));
    for (const QWidget* step :
         {static_cast<const QWidget*>(first), static_cast<const QWidget*>(second)}) {
        auto match = install.match(textsOf(step));
        ASSERT_TRUE(match.hasMatch());
        for (const QString& package : match.captured(1).split(' ', Qt::SkipEmptyParts)) {
            EXPECT_TRUE(script.contains(' ' + package + ' ') ||
                        script.contains(' ' + package + '\n'))
                << package.toStdString();
        }
    }
}

// Every line of the hints can be read: each label is as high as its wrapped text needs, and
// what does not fit the window scrolls.
TEST(EngineDownloadWindowTest, ShowsEveryLineOfItsHints) {
    application();
    EngineDownloadWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
            << label->text().left(20).toStdString();
    }
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("滚动区"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(scroll->widget()->height() - scroll->viewport()->height(),
              scroll->verticalScrollBar()->maximum());
    EXPECT_LE(window.height(), window.screen()->availableGeometry().height());
}

// A package page goes to the desktop's browser; without one the user is told, not left waiting.
TEST(EngineDownloadWindowTest, APackageLinkNoBrowserTakesIsSaid) {
    application();
    for (const bool browser : {true, false}) {
        SCOPED_TRACE(browser ? "a browser" : "no browser");
        RecordingHyperlink hyperlink;
        hyperlink.opens = browser;
        ScriptedDialogs dialogs;
        EngineDownloadWindow window({}, nullptr, nullptr, nullptr, LinkOpening{hyperlink, dialogs});
        const auto* first = window.findChild<QGroupBox*>(QStringLiteral("第一步"));
        ASSERT_NE(first, nullptr);
        QLabel* link = nullptr;
        for (QLabel* label : first->findChildren<QLabel*>()) {
            if (label->text().contains(QStringLiteral("<a href"))) link = label;
        }
        ASSERT_NE(link, nullptr);
        // Qt would open the page itself, past the check, if the label opened its links.
        EXPECT_FALSE(link->openExternalLinks());
        const QString address = QStringLiteral("https://packages.debian.org/bookworm/pocketsphinx");
        emit link->linkActivated(address);
        ASSERT_EQ(hyperlink.opened.size(), 1u);
        EXPECT_EQ(hyperlink.opened.front().second, address.toStdString());
        if (browser) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_NE(dialogs.shown.front().text.find("没有找到网页浏览器"), std::string::npos)
                << dialogs.shown.front().text;
        }
    }
}

}  // namespace
}  // namespace orvoca::test
