// SPDX-License-Identifier: GPL-3.0-or-later
// 关机, 重启 and 注销 after their countdown, over the recording power control: what runs out acts,
// a key, a click or the phrase "取消" stops it.

#include "windows/power_countdown.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "platform/fake/recording_power_control.h"
#include "tests/gui/support/widget_lookup.h"
#include "tests/gui/support/window_harness.h"

namespace orvoca::test {
namespace {

using namespace std::chrono_literals;
using Act = void (PowerCountdown::*)();

// Runs the action; once its countdown window is up, `inside` works on it (and may stop it).
void duringCountdown(const std::function<void()>& action,
                     const std::function<void(QWidget&)>& inside) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || seen) return;
        seen = true;
        inside(*modal);
    });
    poll.start();
    action();
    poll.stop();
    EXPECT_TRUE(seen) << "no countdown window opened";
}

std::string label(const QWidget& window, const char* name) {
    return child<QLabel>(window, name)->text().toStdString();
}

class PowerCountdownTest : public ::testing::Test {
protected:
    PowerCountdownTest() { application(); }
    RecordingPowerControl power;
};

TEST_F(PowerCountdownTest, EachActionShowsItsCountdownAboveAllAndActsWhenItRunsOut) {
    struct Case {
        Act act;
        std::string title;
        std::string text;
        std::string call;
    };
    const std::vector<Case> cases = {
        {&PowerCountdown::powerOff, "即将关机", "电脑将在 1 秒后关机，未保存的内容将会丢失。",
         "powerOff"},
        {&PowerCountdown::reboot, "即将重启", "电脑将在 1 秒后重新启动，未保存的内容将会丢失。",
         "reboot"},
        {&PowerCountdown::logOff, "即将注销", "将在 1 秒后注销当前用户，未保存的内容将会丢失。",
         "logOff"},
    };
    PowerCountdown countdown(power, 1s);
    for (const Case& c : cases) {
        power.calls.clear();
        duringCountdown(
            [&] { (countdown.*c.act)(); },
            [&](QWidget& window) {
                EXPECT_EQ(window.windowTitle().toStdString(), c.title);
                EXPECT_EQ(label(window, "剩余时间"), c.text);
                EXPECT_EQ(label(window, "取消方法"), "按任意键、点击鼠标或说“取消”，即可取消。");
                EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
                // A key or a click anywhere comes to the countdown, once it is on
                // the screen.
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return QWidget::keyboardGrabber() == &window; }, 500));
                EXPECT_EQ(QWidget::mouseGrabber(), &window);
                // Nothing happens before the time is up.
                EXPECT_TRUE(power.calls.empty());
            });
        EXPECT_EQ(power.calls, std::vector<std::string>{c.call}) << c.title;
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

TEST_F(PowerCountdownTest, AnyKeyAClickOrTheCancelButtonStopsItAndNothingHappens) {
    const std::vector<std::pair<std::string, std::function<void(QWidget&)>>> ways = {
        {"a letter", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_A); }},
        {"Space", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Space); }},
        {"Shift", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Shift); }},
        {"a click on the text",
         [](QWidget& w) { QTest::mouseClick(child<QLabel>(w, "剩余时间"), Qt::LeftButton); }},
        {"a right click", [](QWidget& w) { QTest::mouseClick(&w, Qt::RightButton); }},
        {"the button", [](QWidget& w) { press(w, "取消"); }},
    };
    // Long enough that a way that does not stop it is seen running out.
    PowerCountdown countdown(power, 2s);
    for (Act act : {&PowerCountdown::powerOff, &PowerCountdown::reboot, &PowerCountdown::logOff}) {
        for (const auto& [way, stop] : ways) {
            duringCountdown([&] { (countdown.*act)(); }, stop);
            EXPECT_TRUE(power.calls.empty()) << way;
            power.calls.clear();
        }
    }
}

// A 关机 heard during control: "取消" said while the countdown runs stops it, although the
// phrase that opened it is still being handled; other phrases wait as before.
TEST_F(PowerCountdownTest, TheCancelPhraseHeardDuringTheCountdownStopsIt) {
    WindowHarness h;
    h.createScheme("0", "测试", {{"关机", "com_关机"}, {"保存", "key_^s"}});
    h.loadChinese("测试");
    h.control.startControl();
    ASSERT_TRUE(h.control.state().started);
    const auto listWithout = h.recognizer.phraseLists.back();
    PowerCountdown countdown(power, 2s);
    countdown.setCancelPhraseHook(cancelByPhrase(h.recognizer, h.control));
    h.onBuiltIn = [&](const std::string& name) {
        if (name == "关机") countdown.powerOff();
    };
    std::vector<std::string> listDuring;
    duringCountdown([&] { h.recognizer.deliver("关机"); },
                    [&](QWidget&) {
                        listDuring = h.recognizer.phraseLists.back();
                        h.recognizer.deliver("保存");
                        EXPECT_TRUE(h.folder.journal().empty());
                        h.recognizer.deliver("取消");
                    });
    EXPECT_TRUE(power.calls.empty());
    auto expectedDuring = listWithout;
    expectedDuring.push_back("取消");
    EXPECT_EQ(listDuring, expectedDuring);
    EXPECT_EQ(h.recognizer.phraseLists.back(), listWithout);
    // The phrase heard meanwhile ran once the countdown had ended.
    EXPECT_EQ(h.folder.journal(), std::vector<std::string>{"Send\t^s"});

    // Outside a countdown "取消" is a phrase like any other.
    h.recognizer.deliver("取消");
    EXPECT_TRUE(power.calls.empty());
    EXPECT_EQ(h.folder.journal().size(), 1u);
}

}  // namespace
}  // namespace orvoca::test
