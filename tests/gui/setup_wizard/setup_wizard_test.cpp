// SPDX-License-Identifier: GPL-3.0-or-later
// The setup wizard: its page flow and messages, what it does to the main window and the core,
// the one setting it stores, its links, and where it is opened (start-up and menu).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <deque>

#include "platform/widget_names.h"
#include "tests/gui/support/window_harness.h"
#include "windows/scheme_loader_dialog.h"
#include "windows/setup_wizard.h"
#include "windows/startup.h"
#include "windows/wizard_steps.h"

namespace ui = orvoca::widget_names::setup_wizard;

namespace orvoca::test {
namespace {

using wizard::Choices;

// Checks the setup wizard at three levels. The step functions are compared with tables of page and
// choices; a wizard that is not run modally is then clicked through directly; lastly the wizard
// opened by the menu or at start-up is driven as a modal window by a timer and a queue of steps.
// The fixtures share a WindowHarness, from which the tests read what the wizard did to the core,
// settings, dialogs and main window. Pages count from 0 to 6: user, language, training, mode,
// choosing a scheme, editing it, starting control.
TEST(WizardStepsTest, ForwardAndBackByPageAndChoice) {
    const Choices none;
    // The values say whether a language is chosen, which mode is chosen if any, and whether a
    // scheme is loaded.
    const Choices language{true, std::nullopt, false};
    const Choices command{true, OperatingMode::CommandMode, false};
    const Choices mixed{true, OperatingMode::MixedMode, false};
    const Choices text{true, OperatingMode::TextMode, false};
    const Choices loaded{true, OperatingMode::CommandMode, true};
    struct Case {
        int page;
        Choices choices;
        int next;
        std::string message;
        bool start;
    };
    // A refused step stays on its page and gives a message. Training on page 2 needs no choice.
    // Text mode goes from page 3 straight to 6, as it needs no scheme; the other modes pass
    // through 4 and 5. Page 6 has no successor and asks for control to start instead.
    const std::vector<Case> forward = {
        {0, none, 1, "", false},
        {1, none, 1, "请选择一种语言！", false},
        {1, language, 2, "", false},
        {2, none, 3, "", false},
        {3, language, 3, "请选择一种模式！", false},
        {3, command, 4, "", false},
        {3, mixed, 4, "", false},
        {3, text, 6, "", false},
        {4, command, 4, "请加载一个方案！", false},
        {4, loaded, 5, "", false},
        {5, loaded, 6, "", false},
        {6, text, 6, "", true},
    };
    for (const auto& c : forward) {
        const auto result = wizard::forward(c.page, c.choices);
        EXPECT_EQ(result.page, c.next) << c.page;
        EXPECT_EQ(result.message, c.message) << c.page;
        EXPECT_EQ(result.startControl, c.start) << c.page;
    }
    struct BackCase {
        int page;
        Choices choices;
        int previous;
    };
    // Back mirrors the forward path: from page 6 text mode returns to 3, skipping the two scheme
    // pages, while the other modes return to 5. Page 0 goes back to itself.
    for (const auto& c : std::vector<BackCase>{{0, none, 0},
                                               {1, none, 0},
                                               {3, text, 2},
                                               {5, loaded, 4},
                                               {6, command, 5},
                                               {6, mixed, 5},
                                               {6, text, 3}}) {
        EXPECT_EQ(wizard::back(c.page, c.choices), c.previous) << c.page;
    }
    for (int page = 0; page < 6; ++page) EXPECT_EQ(wizard::forwardCaption(page), "下一步");
    EXPECT_EQ(wizard::forwardCaption(6), "完成");
}

// A wizard over the harness, not shown: its buttons are clicked directly.
class SetupWizardTest : public ::testing::Test {
protected:
    // Gives each test one scheme in the store that can be loaded; it is not loaded yet.
    SetupWizardTest() { h.createScheme("0", "常用命令", {{"我的电脑", "com_我的电脑"}}); }

    // The links are callbacks in the order user management, training, loading, editing. By default
    // they are empty, so tests that rely on this leave those four buttons alone.
    std::unique_ptr<SetupWizard> open(SetupWizardLinks links = {}) {
        return std::make_unique<SetupWizard>(h.control, h.settings, h.dialogs, std::move(links));
    }
    template <typename W>
    static W* child(QWidget& wizard, const char* name) {
        auto* w = wizard.findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Qt's click() does nothing on a disabled button. A step meant for a page that is not the
    // current one is therefore lost silently and shows up in a later check.
    static void click(QWidget& wizard, const char* name) {
        child<QAbstractButton>(wizard, name)->click();
    }
    // 超级链接框2 is the forward button, 超级链接框1 goes back and 超级链接框5 cancels.
    static std::string forwardCaption(QWidget& wizard) {
        return child<QPushButton>(wizard, "超级链接框2")->text().toStdString();
    }
    bool mainChecked(const char* name) {
        // Searches the main window, whose radio buttons carry the same object names as the
        // wizard's.
        return h.window.findChild<QRadioButton*>(QString::fromUtf8(name))->isChecked();
    }

    WindowHarness h;
};

TEST_F(SetupWizardTest, SevenPagesWithTheirCaptionsAndControls) {
    auto w = open();
    EXPECT_EQ(w->windowTitle().toStdString(), "使用向导");
    EXPECT_EQ(child<QLabel>(*w, "标题")->text().toStdString(), "Orvoca使用向导");
    auto* pages = child<QTabWidget>(*w, "选择夹1");
    std::vector<std::string> captions;
    for (int i = 0; i < pages->count(); ++i) captions.push_back(pages->tabText(i).toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"用户", "语言", "训练", "模式", "选择方案",
                                                  "编辑方案", "开始控制"}));
    EXPECT_EQ(child<QCheckBox>(*w, ui::kEveryStart)->text().toStdString(), "每次启动都使用向导");
    struct Link {
        const char* name;
        const char* caption;
        int page;  // -1: below the pages
    };
    for (const Link& l : {Link{"超级链接框5", "取消", -1}, Link{"超级链接框1", "上一步", -1},
                          Link{"超级链接框2", "下一步", -1}, Link{"超级链接框3", "进入管理", 0},
                          Link{"超级链接框4", "进行语音训练", 2},
                          Link{"超级链接框6", "加载方案", 4}, Link{"超级链接框7", "编辑方案", 5}}) {
        auto* button = child<QPushButton>(*w, l.name);
        EXPECT_EQ(button->text().toStdString(), l.caption);
        if (l.page >= 0) {
            EXPECT_TRUE(pages->widget(l.page)->isAncestorOf(button)) << l.name;
        }
    }
    for (const char* radio : {"中文", "英文"}) {
        EXPECT_TRUE(pages->widget(1)->isAncestorOf(child<QRadioButton>(*w, radio)));
    }
    EXPECT_EQ(child<QRadioButton>(*w, "混合模式")->text().toStdString(),
              "混合模式：对所有的语音输入，优先查找命令。\n"
              "          如果找到对应命令，则执行该命令。\n"
              "          如果没有对应命令，则输出为文字。");
    const QString userText = pages->widget(0)->findChild<QLabel*>()->text();
    // Tests the beginning of the text, so its later wording can change freely.
    EXPECT_TRUE(userText.startsWith(QStringLiteral("用户管理：( 可跳过 )\n\n如果这套软件")));
    EXPECT_EQ(w->page(), 0);
    // The tabs ahead are disabled, which keeps the user from jumping past the checks of the
    // forward button.
    for (int i = 1; i < pages->count(); ++i) EXPECT_FALSE(pages->isTabEnabled(i)) << i;
}

// Every step's tab is in sight: none hides behind the tab bar's scroll arrows.
TEST_F(SetupWizardTest, AllSevenTabsFitTheWindow) {
    auto w = open();
    w->show();
    // Lets the show and layout events run first, as the tab rectangles are measured next.
    QApplication::processEvents();
    const QTabBar* tabs = child<QTabWidget>(*w, "选择夹1")->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
    }
}

TEST_F(SetupWizardTest, OpeningStopsControlUnloadsTheSchemeAndLeavesItsRadiosUnselected) {
    h.loadChinese("常用命令");
    h.control.selectOperatingMode(OperatingMode::MixedMode);
    h.control.startControl();
    ASSERT_TRUE(h.control.state().started);
    // Constructing the wizard is enough to stop control and unload the scheme; it is neither shown
    // nor clicked.
    auto w = open();
    EXPECT_FALSE(h.control.state().started);
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_FALSE(h.store.isOpen());
    EXPECT_EQ(h.field(2), "未开始");
    EXPECT_EQ(h.field(4), "方案:无");
    for (const char* radio : {"中文", "英文", "命令模式", "文本模式", "混合模式"}) {
        EXPECT_FALSE(child<QRadioButton>(*w, radio)->isChecked()) << radio;
    }
    // The main window keeps its mode although the wizard's own buttons start out unselected.
    EXPECT_TRUE(mainChecked("混合模式"));
}

TEST_F(SetupWizardTest, TheHintsStopForwardUntilLanguageModeAndSchemeAreChosen) {
    auto w = open();
    click(*w, "超级链接框2");
    EXPECT_EQ(w->page(), 1);
    // On page 1 without a language: the first hint, and the page stays. The same happens below on
    // page 3 without a mode and on page 4 without a scheme, which gives the three messages
    // compared at the end.
    click(*w, "超级链接框2");
    click(*w, "英文");
    click(*w, "超级链接框2");
    click(*w, "超级链接框2");
    EXPECT_EQ(w->page(), 3);
    click(*w, "超级链接框2");
    click(*w, "命令模式");
    click(*w, "超级链接框2");
    EXPECT_EQ(w->page(), 4);
    click(*w, "超级链接框2");
    EXPECT_EQ(w->page(), 4);
    ASSERT_EQ(h.dialogs.shown.size(), 3u);
    const std::vector<std::string> expected = {"请选择一种语言！", "请选择一种模式！",
                                               "请加载一个方案！"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(h.dialogs.shown[i].text, expected[i]);
        EXPECT_EQ(h.dialogs.shown[i].title, "提示");
        EXPECT_EQ(h.dialogs.shown[i].buttons, MessageButtons::Ok);
        EXPECT_EQ(h.dialogs.shown[i].icon, MessageIcon::None);
    }
}

TEST_F(SetupWizardTest, TextModeSkipsToTheEndBackReturnsToTheModeAndFinishStartsWithoutAScheme) {
    auto w = open();
    // Pages 0, 1, 2, 3 and then 6: with text mode chosen, the last forward click passes over both
    // scheme pages.
    for (const char* step :
         {"超级链接框2", "中文", "超级链接框2", "超级链接框2", "文本模式", "超级链接框2"}) {
        click(*w, step);
    }
    EXPECT_EQ(w->page(), 6);
    EXPECT_EQ(forwardCaption(*w), "完成");
    click(*w, "超级链接框1");
    EXPECT_EQ(w->page(), 3);
    EXPECT_EQ(forwardCaption(*w), "下一步");
    // Text mode is still chosen after going back, so this leads to page 6 again and the next click
    // finishes.
    click(*w, "超级链接框2");
    click(*w, "超级链接框2");
    EXPECT_TRUE(h.control.state().started);
    EXPECT_EQ(h.control.currentOperatingMode(), OperatingMode::TextMode);
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST_F(SetupWizardTest, ChoicesShowOnTheMainWindowForThisRunWithoutBeingStored) {
    h.control.selectLanguage(RecognitionLanguage::Chinese);
    h.control.selectOperatingMode(OperatingMode::CommandMode);
    auto w = open();
    click(*w, "超级链接框2");
    click(*w, "英文");
    // The choice takes effect with the click itself; the forward button has not been pressed
    // since.
    EXPECT_TRUE(mainChecked("英文"));
    EXPECT_FALSE(mainChecked("中文"));
    EXPECT_EQ(h.control.language(), RecognitionLanguage::English);
    click(*w, "超级链接框2");
    click(*w, "超级链接框2");
    click(*w, "混合模式");
    EXPECT_TRUE(mainChecked("混合模式"));
    EXPECT_FALSE(mainChecked("命令模式"));
    // Cancel undoes nothing, and nothing was stored.
    click(*w, "超级链接框5");
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(h.control.language(), RecognitionLanguage::English);
    EXPECT_EQ(h.control.currentOperatingMode(), OperatingMode::MixedMode);
    EXPECT_EQ(h.settings.stored(Setting::Language), std::nullopt);
    EXPECT_EQ(h.settings.stored(Setting::OperatingMode), std::nullopt);
    EXPECT_FALSE(h.control.state().started);
}

TEST_F(SetupWizardTest, TheCheckBoxShowsAndWritesXiangdaoAtOnce) {
    auto first = open();
    EXPECT_TRUE(child<QCheckBox>(*first, ui::kEveryStart)->isChecked());  // default "真"
    click(*first, ui::kEveryStart);
    // Written by the click and not on closing, so cancelling the wizard below does not take it
    // back.
    EXPECT_EQ(h.settings.stored(Setting::SetupWizard), "假");
    click(*first, "超级链接框5");
    EXPECT_EQ(h.settings.stored(Setting::SetupWizard), "假");

    auto second = open();
    EXPECT_FALSE(child<QCheckBox>(*second, ui::kEveryStart)->isChecked());
    click(*second, ui::kEveryStart);
    EXPECT_EQ(h.settings.stored(Setting::SetupWizard), "真");
    // A value that is neither 真 nor 假 shows as unticked, whereas a missing value falls back to
    // ticked.
    h.settings.setValue(Setting::SetupWizard, "x");
    EXPECT_FALSE(child<QCheckBox>(*open(), ui::kEveryStart)->isChecked());
}

TEST_F(SetupWizardTest, EachLinkOpensItsFunctionOnItsPage) {
    std::vector<std::string> opened;
    auto w = open({[&] { opened.push_back("user"); }, [&] { opened.push_back("training"); },
                   [&] {
                       opened.push_back("load");
                       // This callback has to load a scheme for real, or the forward button would
                       // refuse to leave page 4 and the editing link would stay out of reach.
                       h.loadChinese("常用命令");
                   },
                   [&] { opened.push_back("edit"); }});
    // Each link is pressed while its own page is current: user management on page 0, training on
    // 2, loading on 4 and editing on 5, where the walk ends.
    for (const char* step :
         {"超级链接框3", "超级链接框2", "中文", "超级链接框2", "超级链接框4", "超级链接框2",
          "命令模式", "超级链接框2", "超级链接框6", "超级链接框2", "超级链接框7"}) {
        click(*w, step);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"user", "training", "load", "edit"}));
    EXPECT_EQ(w->page(), 5);
    EXPECT_TRUE(h.dialogs.shown.empty());
    // Only the page shown can be used: the language buttons of page 1 are out of reach now.
    EXPECT_FALSE(child<QRadioButton>(*w, "英文")->isEnabled());
}

// Runs `open`; each step acts once the modal window of its title is the active one. Every other
// modal window is recorded and closed, so nothing can hang. A step runs from a posted call, not
// inside the timer's own call, so a modal window that it opens is driven in turn.
struct Step {
    std::string window;
    std::function<void(QWidget&)> act;
};
// Returns the titles of the modal windows met, in order. Control comes back when `open` does, so
// the steps have to end by closing the last window.
std::vector<std::string> drive(const std::function<void()>& open, std::deque<Step> steps) {
    std::vector<std::string> seen;
    bool pending = false;
    QTimer timer;
    // With an interval of 0 the timer fires whenever an event loop is idle, including the nested
    // loops of modal windows; that is how it works while `open` is still blocked.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // While a posted step waits to run, the window has not changed yet; without this check the
        // next tick would take a further step too early.
        if (modal == nullptr || pending) return;
        const std::string title = modal->windowTitle().toStdString();
        // Repeated sightings of one title are recorded once, so many steps in the wizard give one
        // entry. When another window comes between, the title is recorded again.
        if (seen.empty() || seen.back() != title) seen.push_back(title);
        // The expected step stays in the queue when an unexpected window is closed, so it can
        // still match a later one.
        if (steps.empty() || steps.front().window != title) {
            modal->close();
            return;
        }
        pending = true;
        // The window is the context object of the call: if it is destroyed first, Qt drops the
        // call instead of running it on a dead window. The action is moved out of the queue here,
        // before pop_front destroys its entry.
        QMetaObject::invokeMethod(
            modal,
            [&pending, modal, act = std::move(steps.front().act)] {
                // Cleared before the action runs, since the action may open a modal window and not
                // return until later steps have closed it.
                pending = false;
                act(*modal);
            },
            Qt::QueuedConnection);
        steps.pop_front();
    });
    timer.start();
    open();
    timer.stop();
    // The text after << is evaluated only if the check fails, when there is a front step to name.
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps left, next in " << steps.front().window;
    return seen;
}

class WizardInTheProgramTest : public SetupWizardTest {
protected:
    static Step wizardClick(const char* name) {
        // The lambda keeps the pointer and not the characters, so name must be a string literal or
        // live as long as the steps.
        return {"使用向导", [name](QWidget& w) { click(w, name); }};
    }
    void fromMenu(std::deque<Step> steps) {
        seen = drive(
            [this] {
                // Triggering the entry runs the wizard modally and returns after it has closed, so
                // the steps act during this call.
                menuEntry(h.window.menuBar(), QStringLiteral("系统帮助"),
                          QStringLiteral("使用向导"))
                    ->trigger();
            },
            std::move(steps));
    }
    std::vector<std::string> seen;
};

TEST_F(WizardInTheProgramTest, ChineseCommandModeAndTheCommonSchemeEndWithControlStarted) {
    h.window.show();
    // Both flags start with the value the test does not want, so a step that did not run makes the
    // checks at the end fail.
    bool hiddenMeanwhile = false;
    bool pausedInEditor = true;
    // The first step just looks at the main window. The wizard stays open, so the next step finds
    // the same title again.
    fromMenu({{"使用向导", [&](QWidget&) { hiddenMeanwhile = !h.window.isVisible(); }},
              wizardClick("超级链接框2"),
              wizardClick("中文"),
              wizardClick("超级链接框2"),
              wizardClick("超级链接框2"),
              wizardClick("命令模式"),
              wizardClick("超级链接框2"),
              wizardClick("超级链接框6"),
              {"加载方案---中文",
               [](QWidget& loader) {
                   auto* list = loader.findChild<QListWidget*>(QStringLiteral("方案列表框1"));
                   list->setCurrentItem(
                       list->findItems(QStringLiteral("常用命令"), Qt::MatchExactly).front());
                   // Loads through the dialog's own method, with no button involved. The cast
                   // relies on the title matched by this step.
                   static_cast<SchemeLoaderDialog&>(loader).loadSelected();
               }},
              wizardClick("超级链接框2"),
              wizardClick("超级链接框7"),
              // The editor from the wizard: no pause around it.
              {"当前方案为：常用命令",
               [&](QWidget& editor) {
                   // Read while the editor is open, as the state after the wizard would not tell.
                   pausedInEditor = h.control.state().paused;
                   editor.close();
               }},
              wizardClick("超级链接框2"),
              {"使用向导", [](QWidget& w) {
                   EXPECT_EQ(forwardCaption(w), "完成");
                   click(w, "超级链接框2");
               }}});
    // Five entries for all the steps: the wizard comes back after the loader and again after the
    // editor, and clicks in a row within it count once.
    EXPECT_EQ(seen, (std::vector<std::string>{"使用向导", "加载方案---中文", "使用向导",
                                              "当前方案为：常用命令", "使用向导"}));
    EXPECT_FALSE(pausedInEditor);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_TRUE(h.control.state().started);
    EXPECT_EQ(h.field(2), "已开始");
    EXPECT_EQ(h.control.currentSchemeName(), "常用命令");
    EXPECT_EQ(h.control.currentOperatingMode(), OperatingMode::CommandMode);
    EXPECT_EQ(h.control.language(), RecognitionLanguage::Chinese);
    EXPECT_TRUE(h.recognizer.listening());
    EXPECT_TRUE(h.dialogs.shown.empty());
}

TEST_F(WizardInTheProgramTest, FromTheMenuWhileControlRunsCancelLeavesItStoppedAndUnloaded) {
    h.loadChinese("常用命令");
    h.control.startControl();
    h.window.show();
    // Control was stopped and the scheme unloaded when the wizard opened; cancelling brings
    // neither back.
    fromMenu({wizardClick("超级链接框5")});
    EXPECT_EQ(seen, std::vector<std::string>{"使用向导"});
    EXPECT_FALSE(h.control.state().started);
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_TRUE(h.window.isVisible());
}

TEST_F(WizardInTheProgramTest, TrainingAndUserManagementLinksReachTheirFunctions) {
    // Walks to page 2 by way of the language, presses the training link there and cancels, so no
    // mode or scheme is chosen.
    fromMenu({wizardClick("超级链接框3"), wizardClick("超级链接框2"), wizardClick("中文"),
              wizardClick("超级链接框2"), wizardClick("超级链接框4"), wizardClick("超级链接框5")});
    EXPECT_EQ(
        std::count(h.recognizer.calls.begin(), h.recognizer.calls.end(), "showSpeechUsersDialog"),
        1);
    EXPECT_EQ(h.recognizer.trainingDialogsShown, 1);
    // Training set the recognizer up itself, so control is stopped again afterwards.
    EXPECT_FALSE(h.control.state().started);
}

TEST_F(WizardInTheProgramTest, AtStartUpTheWizardUndoesTheAutoStartedStartupScheme) {
    h.settings.setValue(Setting::StartupScheme, "中文:常用命令");
    h.settings.setValue(Setting::AutoStart, "真");
    bool startedBefore = false;
    // Starts as true, so the check that the main window was still hidden also proves that the step
    // ran.
    bool shownBefore = true;
    seen = drive([this] { runStartup(h.services(), h.window); },
                 {{"使用向导", [&](QWidget& w) {
                       // Read from inside the wizard: although the settings ask for an automatic
                       // start, control is not running by the time the wizard can be used.
                       startedBefore = h.control.state().started;
                       shownBefore = h.window.isVisible();
                       click(w, "超级链接框5");
                   }}});
    EXPECT_EQ(seen, std::vector<std::string>{"使用向导"});
    EXPECT_FALSE(startedBefore);
    EXPECT_FALSE(shownBefore);
    EXPECT_FALSE(h.control.state().started);
    // The start-up scheme named in the settings is no longer loaded after the wizard, even though
    // it was cancelled.
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_TRUE(h.window.isVisible());

    // A fresh harness, because the first has already gone through start-up. With the wizard
    // switched off, start-up must open no modal window.
    WindowHarness off;
    off.settings.setValue(Setting::SetupWizard, "假");
    EXPECT_TRUE(closingModals([&] { runStartup(off.services(), off.window); }).empty());
}

}  // namespace
}  // namespace orvoca::test
