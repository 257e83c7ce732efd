// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls, menus, tray, close box and the end of the program.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <optional>

#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"
#include "tests/gui/support/window_harness.h"

namespace ui = orvoca::widget_names::main_window;

namespace orvoca::test {
namespace {

// Drives the main window of a harness and compares what the user sees with what the core did. The
// fixture finds radio buttons and menu entries by their Chinese names; the tests click or trigger
// them, then read the status bar fields, the tray icon, the stored settings, the scheme store and
// the recognizer's call log. Control is started only after a scheme has been created and loaded,
// and startWithScheme() keeps that order. Each test gets its own harness from the fixture, and
// tests that loop over whole program runs build a fresh one for each round.
class MainWindowTest : public ::testing::Test {
protected:
    // A fatal ASSERT needs a function returning void, so a missing button is recorded here by name
    // and the null still goes back to the caller. The same holds for entry().
    QRadioButton* radio(const char* name) {
        auto* r = h.window.findChild<QRadioButton*>(QString::fromUtf8(name));
        EXPECT_NE(r, nullptr) << name;
        return r;
    }
    QAction* entry(const char* menu, const char* text) {
        QAction* a =
            menuEntry(h.window.menuBar(), QString::fromUtf8(menu), QString::fromUtf8(text));
        EXPECT_NE(a, nullptr) << menu << " / " << text;
        return a;
    }
    // Loads a Chinese scheme and starts control.
    void startWithScheme() {
        h.createScheme("0", "甲", {{"打开", "key_^o"}});
        h.loadChinese("甲");
        h.control.startControl();
        // On failure this ASSERT leaves only the helper, not the test that called it.
        ASSERT_TRUE(h.control.state().started);
    }
    // Separators become "-", so that an expected list also fixes where the groups of a menu are
    // divided.
    static std::vector<std::string> entries(const QMenu* menu) {
        std::vector<std::string> texts;
        for (QAction* a : menu->actions()) {
            texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        }
        return texts;
    }

    WindowHarness h;
};

TEST_F(MainWindowTest, RadioButtonsLabelsAndStatusFieldsAsDesigned) {
    struct RadioCase {
        const char* name;
        const char* caption;
    };
    // The first text is the object name used for the lookup, the second the caption on screen.
    // They differ for two modes: 命令模式 reads 语音控制 and 文本模式 reads 语音打字. No button is checked,
    // because nothing has selected a language or mode yet.
    for (auto c :
         {RadioCase{"中文", "中文"}, RadioCase{"英文", "英文"}, RadioCase{"命令模式", "语音控制"},
          RadioCase{"文本模式", "语音打字"}, RadioCase{"混合模式", "混合模式"}}) {
        EXPECT_EQ(radio(c.name)->text().toStdString(), c.caption);
        EXPECT_FALSE(radio(c.name)->isChecked()) << c.name;
    }
    EXPECT_EQ(h.window.findChild<QLabel*>(q(ui::kModeHeading))->text().toStdString(), "操作模式");
    ASSERT_NE(h.window.findChild<QStatusBar*>(QStringLiteral("状态条")), nullptr);
    // The two empty pairs keep the index equal to the field number. Fields 0 and 1 only have to
    // show some text and some tooltip; exact texts are compared from field 2 on.
    const std::vector<std::pair<std::string, std::string>> fields = {{"", ""},
                                                                     {"", ""},
                                                                     {"当前控制状态", "未开始"},
                                                                     {"当前识别状态", "空闲中"},
                                                                     {"当前加载方案", "方案:无"}};
    for (int i = 0; i < 5; ++i) {
        auto* field = h.window.findChild<QLabel*>(QStringLiteral("状态条字段%1").arg(i));
        ASSERT_NE(field, nullptr) << i;
        EXPECT_FALSE(field->toolTip().isEmpty()) << i;
        EXPECT_FALSE(field->text().isEmpty()) << i;
        if (i >= 2) {
            EXPECT_EQ(field->toolTip().toStdString(), fields[i].first);
            EXPECT_EQ(field->text().toStdString(), fields[i].second);
        }
    }
}

TEST_F(MainWindowTest, MenuBarAndTrayMenuHoldTheirEntriesInOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"方案设置", {"加载方案", "编辑方案", "卸载方案"}},
        {"语音控制", {"开始控制", "暂停控制", "继续控制", "停止控制", "-", "识别记录"}},
        {"附加功能",
         {"用户管理", "语音训练", "-", "数据备份", "-", "语音朗读", "-", "登录时自动启动"}},
        {"系统帮助", {"使用向导", "-", "使用说明", "升级检测", "引擎下载", "-", "官方网站"}},
        {"退出系统", {"隐藏窗口", "退出系统"}},
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> shown;
    for (QAction* m : h.window.menuBar()->actions()) {
        shown.emplace_back(m->text().toStdString(), entries(m->menu()));
    }
    // Menus, entries, separators and their order are compared as a whole, so adding or moving an
    // entry means changing the table above. Each action of the menu bar must carry a submenu, as
    // entries() reads through the pointer.
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(entries(&h.window.trayMenu()),
              (std::vector<std::string>{"还原窗口", "-", "开始控制", "暂停控制", "继续控制",
                                        "停止控制", "-", "退出软件"}));
    EXPECT_EQ(h.window.trayIcon().contextMenu(), &h.window.trayMenu());
}

TEST_F(MainWindowTest, CloseBoxHidesHideAndRestoreEntriesAndTheTrayTriggerShow) {
    QSignalSpy exits(&h.window, &MainWindow::exitRequested);
    h.window.show();
    // close() returns false when the window refuses the close event: the close box hides the
    // window and the program goes on, which the untouched exit spy confirms.
    EXPECT_FALSE(h.window.close());
    EXPECT_FALSE(h.window.isVisible());
    EXPECT_EQ(exits.count(), 0);

    trayEntry(h.window, QStringLiteral("还原窗口"))->trigger();
    EXPECT_TRUE(h.window.isVisible());
    entry("退出系统", "隐藏窗口")->trigger();
    EXPECT_FALSE(h.window.isVisible());

    // These two are sent while the window is hidden, so a reaction to either would show before the
    // plain trigger restores it.
    emit h.window.trayIcon().activated(QSystemTrayIcon::DoubleClick);
    emit h.window.trayIcon().activated(QSystemTrayIcon::MiddleClick);
    EXPECT_FALSE(h.window.isVisible());
    emit h.window.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_EQ(exits.count(), 0);
}

// The status bar says how the microphone stands, whenever the recognizer says it changed; a back
// end that hears no microphone leaves the field out.
TEST_F(MainWindowTest, TheStatusBarShowsTheMicrophonesState) {
    h.window.show();
    auto* field = h.window.findChild<QLabel*>(QStringLiteral("状态条字段5"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->toolTip().toStdString(), "麦克风");
    // The field stays hidden until the recognizer first reports a state, and an empty state hides
    // it again at the end.
    EXPECT_FALSE(field->isVisible());
    for (const char* state :
         {"麦克风：未找到", "麦克风：已连接（USB 麦克风）", "麦克风：使用中（USB 麦克风）"}) {
        h.recognizer.changeMicrophone(state);
        EXPECT_TRUE(field->isVisible()) << state;
        EXPECT_EQ(h.field(5), state);
    }
    h.recognizer.changeMicrophone("");
    EXPECT_FALSE(field->isVisible());
}

TEST_F(MainWindowTest, WithoutATrayTheCloseBoxAndTheHideEntryMinimiseInsteadOfHiding) {
    QSignalSpy exits(&h.window, &MainWindow::exitRequested);
    h.trayAvailable = false;
    h.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    EXPECT_FALSE(h.window.close());
    // Qt counts a minimised window as visible, so both properties are needed to tell minimised
    // from hidden.
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_TRUE(h.window.isMinimized());

    // The hide entry must start from a window that is not minimised; otherwise its check would
    // pass on the state the close box left behind.
    h.window.restoreWindow();
    ASSERT_FALSE(h.window.isMinimized());
    entry("退出系统", "隐藏窗口")->trigger();
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_TRUE(h.window.isMinimized());
    EXPECT_EQ(exits.count(), 0);
}

TEST_F(MainWindowTest, BothExitEntriesCloseTheSchemeStopTheRecognizerAndRemoveTheTrayIcon) {
    for (const char* which : {"退出系统", "退出软件"}) {
        // Each entry ends the program, so the second one needs a harness whose scheme is still
        // open and whose control is running.
        WindowHarness fresh;
        fresh.createScheme("0", "甲", {{"打开", "key_^o"}});
        fresh.loadChinese("甲");
        fresh.control.startControl();
        // The icon is put up first, or its absence at the end would prove nothing.
        fresh.window.putTrayIcon();
        fresh.window.show();
        QSignalSpy exits(&fresh.window, &MainWindow::exitRequested);
        QAction* action = std::string(which) == "退出系统"
                              ? menuEntry(fresh.window.menuBar(), QStringLiteral("退出系统"),
                                          QStringLiteral("退出系统"))
                              : trayEntry(fresh.window, QStringLiteral("退出软件"));
        ASSERT_NE(action, nullptr) << which;
        action->trigger();
        EXPECT_FALSE(fresh.store.isOpen()) << which;
        // Being the last call in the log, the stop is followed by no further request to the
        // recognizer.
        EXPECT_EQ(fresh.recognizer.calls.back(), "stopRecognition") << which;
        EXPECT_FALSE(fresh.recognizer.listening()) << which;
        EXPECT_FALSE(fresh.window.trayIcon().isVisible()) << which;
        // Fatal, because the next line reads the first argument of the first emission and an empty
        // spy has none. That argument is the exit code, 0.
        ASSERT_EQ(exits.count(), 1) << which;
        EXPECT_EQ(exits.front().front().toInt(), 0) << which;
    }
}

TEST_F(MainWindowTest, ClosingTheHiddenWindowEndsTheProgram) {
    QSignalSpy exits(&h.window, &MainWindow::exitRequested);
    h.window.putTrayIcon();
    // The window was never shown here, so the same close() that is refused for a visible window is
    // accepted and requests the exit.
    EXPECT_TRUE(h.window.close());
    EXPECT_EQ(exits.count(), 1);
    EXPECT_FALSE(h.window.trayIcon().isVisible());
}

TEST_F(MainWindowTest, StartedControlBlinksTheTrayIconEvery300Milliseconds) {
    auto* timer = h.window.findChild<QTimer*>(QStringLiteral("时钟1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    h.window.putTrayIcon();
    // Icons have no comparison by content, so both sides are rendered at 16 pixels and compared as
    // images.
    auto image = [this] { return h.window.trayIcon().icon().pixmap(16).toImage(); };
    auto picture = [](const char* base) {
        return QIcon(QStringLiteral(":/windows/%1_16.png").arg(base)).pixmap(16).toImage();
    };
    EXPECT_EQ(image(), picture("tray_normal"));
    EXPECT_EQ(h.window.trayIcon().toolTip().toStdString(), "Orvoca V5.5");

    startWithScheme();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 300);
    // Seeing the first picture, the second and the first again proves that the blink alternates
    // and does not stop after one change. Each wait allows 3000 ms, ten intervals of 300 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return image() == picture("tray_active1"); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return image() == picture("tray_active2"); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return image() == picture("tray_active1"); }, 3000));
    // If the two pictures were equal, the waits above would pass without any blinking.
    EXPECT_NE(picture("tray_active1"), picture("tray_active2"));

    trayEntry(h.window, QStringLiteral("停止控制"))->trigger();
    EXPECT_FALSE(timer->isActive());
    // The normal picture has to be back as soon as the entry returns; no event loop runs in
    // between.
    EXPECT_EQ(image(), picture("tray_normal"));
    EXPECT_EQ(h.field(2), "未开始");
}

// 用户管理 opens the recognizer's settings; running control stops first when the user agrees.
TEST_F(MainWindowTest, UserManagementOpensTheSpeechSettingsAfterStoppingControl) {
    struct Case {
        bool started;
        std::optional<MessageAnswer> answer;
        bool settingsShown;
        bool startedAfter;
    };
    // With control stopped there is no question and the settings open. With control running, Ok
    // stops it and opens them, while Cancel leaves control running and the settings closed.
    const Case cases[] = {
        {false, std::nullopt, true, false},
        {true, MessageAnswer::Ok, true, false},
        {true, MessageAnswer::Cancel, false, true},
    };
    for (const auto& c : cases) {
        WindowHarness fresh;
        fresh.createScheme("0", "甲", {{"打开", "key_^o"}});
        fresh.loadChinese("甲");
        if (c.started) fresh.control.startControl();
        // The answer has to be queued before the entry is triggered, since the question is asked
        // during the trigger.
        if (c.answer) fresh.dialogs.answers.push_back(*c.answer);
        // Drops the calls made while loading and starting, so that the log holds only what the
        // menu entry causes.
        fresh.recognizer.calls.clear();
        menuEntry(fresh.window.menuBar(), QStringLiteral("附加功能"), QStringLiteral("用户管理"))
            ->trigger();
        const auto& calls = fresh.recognizer.calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "showSpeechUsersDialog"),
                  c.settingsShown ? 1 : 0)
            << c.started;
        EXPECT_EQ(fresh.control.state().started, c.startedAfter) << c.started;
        if (c.started) {
            ASSERT_EQ(fresh.dialogs.shown.size(), 1u);
            EXPECT_EQ(fresh.dialogs.shown[0].text,
                      "在进行用户管理前，需要停止识别控制，你确定要继续么？");
            EXPECT_EQ(fresh.dialogs.shown[0].title, "继续么？");
            EXPECT_EQ(fresh.dialogs.shown[0].buttons, MessageButtons::OkCancel);
        } else {
            EXPECT_TRUE(fresh.dialogs.shown.empty());
        }
    }
}

TEST_F(MainWindowTest, MenuEntriesDriveTheCore) {
    h.createScheme("0", "甲", {{"打开", "key_^o"}});
    h.loadChinese("甲");
    entry("语音控制", "开始控制")->trigger();
    EXPECT_EQ(h.field(2), "已开始");
    entry("语音控制", "暂停控制")->trigger();
    EXPECT_EQ(h.field(3), "暂停中");
    // Entries of the menu bar and the tray are mixed on purpose: both act on the same control, and
    // the status fields follow either.
    trayEntry(h.window, QStringLiteral("继续控制"))->trigger();
    EXPECT_EQ(h.field(3), "空闲中");
    entry("语音控制", "停止控制")->trigger();
    EXPECT_EQ(h.field(2), "未开始");
    trayEntry(h.window, QStringLiteral("开始控制"))->trigger();
    EXPECT_TRUE(h.control.state().started);

    // Control is running at this point, so unloading has to stop it as well as close the scheme.
    entry("方案设置", "卸载方案")->trigger();
    EXPECT_FALSE(h.control.state().started);
    EXPECT_FALSE(h.store.isOpen());
    EXPECT_EQ(h.field(4), "方案:无");
}

TEST_F(MainWindowTest, ALanguageClickStoresItAndUnloadsTheSchemeAModeClickStoresTheMode) {
    // A known language and mode come first, so that the clicks below have a checked button to
    // clear and a loaded scheme to unload.
    h.control.selectLanguage(RecognitionLanguage::Chinese);
    h.control.selectOperatingMode(OperatingMode::CommandMode);
    startWithScheme();
    radio("英文")->click();
    EXPECT_TRUE(radio("英文")->isChecked());
    EXPECT_FALSE(radio("中文")->isChecked());
    EXPECT_EQ(h.control.language(), RecognitionLanguage::English);
    EXPECT_EQ(h.settings.stored(Setting::Language), "1");
    EXPECT_EQ(h.field(2), "未开始");
    EXPECT_EQ(h.field(4), "方案:无");
    EXPECT_FALSE(h.store.isOpen());

    radio("文本模式")->click();
    EXPECT_EQ(h.control.currentOperatingMode(), OperatingMode::TextMode);
    EXPECT_EQ(h.settings.stored(Setting::OperatingMode), "2");
    EXPECT_FALSE(radio("命令模式")->isChecked());
}

// Records the text a label shows each time it is painted.
class PaintedTexts final : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    std::vector<std::string> texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint) {
            // The filter runs before the label handles the paint event, so this is the text about
            // to be drawn.
            texts.push_back(label_->text().toStdString());
        }
        // Returning false passes the event on; true would swallow the paint and leave the label
        // undrawn.
        return false;
    }

private:
    QLabel* label_;
};

TEST_F(MainWindowTest, RecognisingIsOnTheScreenBeforeALongCommandRuns) {
    h.createScheme("0", "甲", {{"慢命令", "com_慢"}});
    h.loadChinese("甲");
    h.window.show();
    // The recorder is attached only once the window is exposed, so that the first painting of the
    // idle text stays out of its list.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    PaintedTexts painted(h.window.findChild<QLabel*>(QStringLiteral("状态条字段3")));
    std::vector<std::string> paintedBeforeTheCommand;
    // The command holds the event loop, as a batch with pauses would.
    h.onBuiltIn = [&](const std::string&) { paintedBeforeTheCommand = painted.texts; };

    // The built-in runs inside this call, so the snapshot is taken before it returns. Exactly one
    // painted text, 识别中, means the window repainted the field itself and did not wait for the
    // event loop.
    h.control.handleRecognizedPhrase("慢命令");

    EXPECT_EQ(paintedBeforeTheCommand, (std::vector<std::string>{"识别中"}));
    EXPECT_EQ(h.field(3), "空闲中");
}

TEST_F(MainWindowTest, SchemeLoaderAndEngineHintsOpenModally) {
    h.createScheme("0", "甲");
    // A modal window holds its caller until it closes, so the trigger is handed over as a function
    // and the titles of the windows it opened come back. The loader's title also names the current
    // language.
    auto titles = closingModals([this] { entry("方案设置", "加载方案")->trigger(); });
    EXPECT_EQ(titles, std::vector<std::string>{"加载方案---中文"});
    titles = closingModals([this] { entry("系统帮助", "引擎下载")->trigger(); });
    EXPECT_EQ(titles, std::vector<std::string>{"语音识别引擎下载提示:"});
}

}  // namespace
}  // namespace orvoca::test
