// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "加载方案" and the loading of the start-up scheme, driven by objectName.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"
#include "tests/gui/support/modal_windows.h"
#include "tests/gui/support/window_harness.h"
#include "windows/scheme_loader_dialog.h"
#include "windows/scheme_loading.h"

namespace ui = orvoca::widget_names::scheme_loader;

namespace orvoca::test {
namespace {

// Drives the scheme dialog and the functions that load schemes against a WindowHarness, which
// holds the control core, scheme store, settings, scripted dialogs and recognizer that the tests
// share. A test creates schemes and sets up state first, then opens a dialog, selects rows and
// clicks buttons by object name. It then compares the rows and their marks, the recorded messages,
// the stored settings, the files and the recognizer calls. Scripted answers have to be queued
// before the click that asks for them.
struct Row {
    std::string name;
    RowMark mark;
    bool operator==(const Row&) const = default;
};

class SchemeLoaderTest : public ::testing::Test {
protected:
    // Tests assign a new ScriptedDialogs to h.dialogs while a dialog is open and still see its
    // messages there, so the services must refer to the harness's objects rather than to copies.
    SchemeLoaderServices loaderServices() { return {h.control, h.store, h.settings, h.dialogs}; }
    // Shown with show() rather than exec(), so the call returns at once and the test can click
    // without a nested event loop.
    std::unique_ptr<SchemeLoaderDialog> open() {
        auto dialog = std::make_unique<SchemeLoaderDialog>(loaderServices(), &h.window);
        dialog->show();
        return dialog;
    }
    template <typename W>
    W* child(SchemeLoaderDialog& d, const char* name) {
        auto* w = d.findChild<W*>(QString::fromUtf8(name));
        // A missing child is reported but does not end the test; the caller still gets the null
        // pointer.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QListWidget* list(SchemeLoaderDialog& d) { return child<QListWidget>(d, "方案列表框1"); }
    // Reads the rows from top to bottom, so comparing the result checks the sort order as well as
    // the marks.
    std::vector<Row> rows(SchemeLoaderDialog& d) {
        std::vector<Row> result;
        auto* l = list(d);
        for (int i = 0; i < l->count(); ++i) {
            result.push_back({l->item(i)->text().toStdString(), rowMarkOf(l->item(i))});
        }
        return result;
    }
    // Needs exactly one row of that name. A failed ASSERT leaves this helper but not the test that
    // called it.
    void select(SchemeLoaderDialog& d, const std::string& name) {
        auto found = list(d)->findItems(q(name), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        list(d)->setCurrentItem(found.front());
    }
    void click(SchemeLoaderDialog& d, const char* button) {
        QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
    }
    // Gives an empty string when no row is selected.
    std::string selectedName(SchemeLoaderDialog& d) {
        auto items = list(d)->selectedItems();
        return items.isEmpty() ? std::string() : items.front()->text().toStdString();
    }

    static std::string deleteQuestion(const std::string& name) {
        return "确实要删除方案“" + name + "”吗？\n该方案的所有语音文字都将被删除，且无法恢复。";
    }

    WindowHarness h;
};

TEST_F(SchemeLoaderTest, FillsCaptionRowsAndStartupControlsForTheCurrentLanguage) {
    h.createScheme("0", "甲");
    h.createScheme("0", "乙");
    h.createScheme("0", "丙");
    h.createScheme("1", "英");
    h.loadChinese("乙");
    // The setting holds language and name joined by a colon. So 丙 gets the start-up mark, 乙 the
    // loaded mark, and 甲 neither.
    h.settings.setValue(Setting::StartupScheme, "中文:丙");
    h.settings.setValue(Setting::AutoStart, "真");

    auto d = open();
    EXPECT_EQ(d->windowTitle().toStdString(), "加载方案---中文");
    // In pinyin order: bǐng, jiǎ, yǐ.
    EXPECT_EQ(rows(*d),
              (std::vector<Row>{
                  {"丙", RowMark::Startup}, {"甲", RowMark::Plain}, {"乙", RowMark::Loaded}}));
    EXPECT_EQ(selectedName(*d), "乙");
    EXPECT_EQ(child<QLineEdit>(*d, "当前加载")->text().toStdString(), "中文:丙");
    EXPECT_TRUE(child<QCheckBox>(*d, "自动开始")->isChecked());
    EXPECT_EQ(child<QLabel>(*d, ui::kStartScheme)->text().toStdString(), "启动时自动加载的方案：");

    h.control.selectLanguage(RecognitionLanguage::English);
    // A second dialog is opened because the first was filled for Chinese; the caption and rows now
    // follow English.
    auto english = open();
    EXPECT_EQ(english->windowTitle().toStdString(), "加载方案---英文");
    EXPECT_EQ(rows(*english), (std::vector<Row>{{"英", RowMark::Plain}}));
}

TEST_F(SchemeLoaderTest, ListsSchemesByNameChineseInPinyinOrderNumbersByValue) {
    // Created out of order on purpose. By pinyin the Chinese names run an, bei, fang, zhong; 方案2
    // precedes 方案10 because 2 is less than 10, though the character 1 sorts before 2. In plain
    // byte order Zeta would precede alpha.
    for (const char* name : {"方案10", "北京", "Zeta", "方案2", "安全", "alpha", "中文"}) {
        h.createScheme("0", name);
    }
    auto d = open();
    std::vector<std::string> names;
    for (const auto& row : rows(*d)) names.push_back(row.name);
    // The Chinese collation puts Chinese names first, then Latin ones without regard to case.
    EXPECT_EQ(names, (std::vector<std::string>{"安全", "北京", "方案2", "方案10", "中文", "alpha",
                                               "Zeta"}));
}

TEST_F(SchemeLoaderTest, AnEnglishStartupSchemeIsShownInFullButMarksNoChineseRow) {
    h.createScheme("0", "甲");
    // A Chinese and an English scheme may both be called 甲, so the mark has to depend on the
    // prefix as well as the name.
    h.settings.setValue(Setting::StartupScheme, "英文:甲");
    auto d = open();
    EXPECT_EQ(child<QLineEdit>(*d, "当前加载")->text().toStdString(), "英文:甲");
    EXPECT_EQ(rows(*d), (std::vector<Row>{{"甲", RowMark::Plain}}));
    EXPECT_FALSE(child<QCheckBox>(*d, "自动开始")->isChecked());
}

TEST_F(SchemeLoaderTest, CreateAsksForANameAndRefusesReservedDuplicateAndImpossibleNames) {
    h.createScheme("0", "甲");
    struct Case {
        // No value stands for a cancelled prompt, which ends without a message; an empty string is
        // a confirmed empty name and is refused with one.
        std::optional<std::string> answer;
        std::vector<std::string> messages;
    };
    const std::vector<Case> refused = {
        {std::nullopt, {}},
        {"", {"方案名称不能为空"}},
        {"无", {"方案名称不能为“无”!请换名后重新创建！"}},
        {"甲", {"您的方案列表中已经存在名称为“甲”的方案，请换名后重新创建！"}},
        {"a/b", {"方案名称不能包含“/”或“\\”，请换名后重新创建！"}},
        {"a\\b", {"方案名称不能包含“/”或“\\”，请换名后重新创建！"}},
        {"..", {"方案名称不能为“.”或“..”，请换名后重新创建！"}},
        {std::string(300, 'a'),
         {"方案名称太长，请换一个短一些的名称后重新创建！（最多243个字节：一个英文字母或数字占1"
          "个字节，一个汉字占3个字节）"}},
    };
    for (const auto& c : refused) {
        auto d = open();
        // Replacing the object drops the messages and answers of the previous case; the new answer
        // must be queued after this.
        h.dialogs = ScriptedDialogs{};
        h.dialogs.texts.push_back(c.answer);
        click(*d, ui::kCreate);
        ASSERT_FALSE(h.dialogs.shown.empty());
        EXPECT_EQ(h.dialogs.shown.front().kind, "input");
        EXPECT_EQ(h.dialogs.shown.front().text, "请输入新方案的名称：");
        EXPECT_EQ(h.dialogs.shown.front().title, "新建方案");
        EXPECT_EQ(h.dialogs.lastProposed, "新方案名称");
        // messages() leaves the input prompt out: a cancelled prompt appears in shown, yet the
        // expected message list is empty.
        EXPECT_EQ(h.dialogs.messages(), c.messages) << c.answer.value_or("<cancel>");
        // Each refusal must leave the store as it was, with 甲 alone.
        EXPECT_EQ(h.store.listSchemes("0"), std::vector<std::string>{"甲"});
    }
}

TEST_F(SchemeLoaderTest, TheLongestNameThatFitsAFileNameIsCreated) {
    auto chinese = [](int count) {
        std::string name;
        for (int i = 0; i < count; ++i) name += "方";
        return name;
    };
    // The limit counts UTF-8 bytes, not characters: 81 Chinese characters of 3 bytes make 243 and
    // fit, 82 make 246 and do not. With .fga (4 bytes) and SQLite's -journal (8 bytes) a name of
    // 243 comes to 255, the longest file name that common Linux file systems take.
    for (const auto& [name, created] :
         {std::pair{std::string(243, 'a'), true}, std::pair{std::string(244, 'a'), false},
          std::pair{chinese(81), true}, std::pair{chinese(82), false}}) {
        auto d = open();
        h.dialogs = ScriptedDialogs{};
        h.dialogs.texts.push_back(name);
        click(*d, ui::kCreate);
        EXPECT_EQ(h.dialogs.messages().empty(), created) << name.size();
        // The list has to agree with the message: a row for a created name, none for a refused
        // one.
        EXPECT_EQ(!list(*d)->findItems(q(name), Qt::MatchExactly).isEmpty(), created);
    }
    // The longest one takes entries: SQLite's journal beside it still has a legal name.
    ASSERT_TRUE(h.store.openScheme(h.store.paths().schemeFile("0", std::string(243, 'a'))));
    EXPECT_TRUE(h.store.appendEntry("打开", "key_^o"));
}

TEST_F(SchemeLoaderTest, ASchemeTheFolderRefusesSaysWhereTheFaultLies) {
    // A plain file in place of the folder makes creation fail for any user; taking away write
    // permission would not stop root.
    std::filesystem::remove_all(h.store.schemeFolder("0"));
    h.folder.writeFile(utf8Path("fangan/0"), "a file where the folder should be");
    auto d = open();
    h.dialogs.texts.push_back("甲");
    click(*d, ui::kCreate);
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"方案“甲”创建失败：方案文件夹里无法写入新文件。请检查该"
                                       "文件夹是否可写、磁盘是否已满。"});
}

TEST_F(SchemeLoaderTest, ANewSchemeIsListedSelectedAndMarkedNewButNotLoaded) {
    h.createScheme("0", "甲");
    auto d = open();
    h.dialogs.texts.push_back("新的");
    click(*d, ui::kCreate);
    EXPECT_TRUE(h.dialogs.messages().empty());
    EXPECT_EQ(selectedName(*d), "新的");
    for (const auto& row : rows(*d)) {
        // The new mark belongs to the scheme just created; 甲, which was there before, stays plain.
        EXPECT_EQ(row.mark, row.name == "新的" ? RowMark::New : RowMark::Plain) << row.name;
    }
    EXPECT_TRUE(std::filesystem::exists(h.store.paths().schemeFile("0", "新的")));
    // Creating a scheme selects its row but loads nothing, so the core still has no current
    // scheme.
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(SchemeLoaderTest, DeleteGuardComparesTheStartupSettingWithItsLanguagePrefix) {
    h.createScheme("0", "甲");
    h.createScheme("1", "甲");
    // Both languages have a scheme 甲, but the setting names the English one. Deleting the Chinese
    // one compares 中文:甲 with 英文:甲, finds them different and goes ahead.
    h.settings.setValue(Setting::StartupScheme, "英文:甲");

    auto chinese = open();
    select(*chinese, "甲");
    click(*chinese, ui::kRemove);
    // No answer was queued, yet the scheme is deleted: the scripted dialogs' reply without a
    // script counts as consent.
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{deleteQuestion("甲")});
    EXPECT_TRUE(rows(*chinese).empty());
    EXPECT_FALSE(std::filesystem::exists(h.store.paths().schemeFile("0", "甲")));

    h.control.selectLanguage(RecognitionLanguage::English);
    auto english = open();
    // Clears the question recorded above, so that the refusal is the one message left to compare.
    h.dialogs = ScriptedDialogs{};
    select(*english, "甲");
    click(*english, ui::kRemove);
    // The guard comes before the question: the user is told of the refusal without being asked to
    // confirm.
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"此方案为当前方案或启动时自动加载方案，不能删除！"});
    EXPECT_TRUE(std::filesystem::exists(h.store.paths().schemeFile("1", "甲")));
}

TEST_F(SchemeLoaderTest, ASchemeThatCannotBeDeletedSaysSoAndTheListShowsWhatIsLeft) {
    // Two dots inside a name are allowed; creation refuses .. when it is the whole name. Deletion
    // has to accept such a name too.
    h.createScheme("0", "v1..2");
    h.createScheme("0", "已删");
    auto d = open();
    select(*d, "v1..2");
    click(*d, ui::kRemove);
    EXPECT_EQ(rows(*d), (std::vector<Row>{{"已删", RowMark::Plain}}));

    // The open dialog does not notice this, so the row is still there to be selected.
    std::filesystem::remove(h.store.paths().schemeFile("0", "已删"));  // by another program
    h.dialogs = ScriptedDialogs{};
    select(*d, "已删");
    click(*d, ui::kRemove);
    // The question still comes first, as the missing file shows up when the deletion is tried. The
    // failure then refreshes the list, which drops the stale row.
    EXPECT_EQ(h.dialogs.messages(),
              (std::vector<std::string>{deleteQuestion("已删"), "方案“已删”删除失败！"}));
    EXPECT_TRUE(rows(*d).empty());
}

TEST_F(SchemeLoaderTest, DeleteAsksFirstAndNoKeepsTheScheme) {
    h.createScheme("0", "甲", {{"打开", "key_^o"}});
    auto d = open();
    select(*d, "甲");
    // Queued before the click, since the question is asked and answered while the click is being
    // handled.
    h.dialogs.answers.push_back(MessageAnswer::No);
    click(*d, ui::kRemove);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].text, deleteQuestion("甲"));
    EXPECT_EQ(h.dialogs.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(h.dialogs.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(rows(*d), (std::vector<Row>{{"甲", RowMark::Plain}}));
    EXPECT_TRUE(std::filesystem::exists(h.store.paths().schemeFile("0", "甲")));

    // The row is still selected after the No, so the second click needs no new selection.
    h.dialogs.answers.push_back(MessageAnswer::Yes);
    click(*d, ui::kRemove);
    EXPECT_TRUE(rows(*d).empty());
    EXPECT_FALSE(std::filesystem::exists(h.store.paths().schemeFile("0", "甲")));
}

// With no scheme loaded the list makes its first row current when it takes the focus; that row
// is then the chosen one, so 加载 loads what the list shows.
TEST_F(SchemeLoaderTest, TheRowThatLooksCurrentWhenTheDialogOpensIsSelected) {
    h.createScheme("0", "甲");
    h.createScheme("0", "乙");
    // The main window is shown and the dialog runs through exec(), because the list has to gain
    // the keyboard focus as it would in use.
    h.window.show();
    SchemeLoaderDialog dialog(loaderServices(), &h.window);
    whileModalIsOpen([&] { dialog.exec(); },
                     [&](QWidget&) {
                         auto* l = list(dialog);
                         // Focus arrives with window events, so it has to be waited for; the row
                         // becomes current only then.
                         ASSERT_TRUE(QTest::qWaitFor([&] { return l->hasFocus(); }));
                         ASSERT_NE(l->currentItem(), nullptr);
                         EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem*>{l->currentItem()});
                         // Loading accepts the dialog, which ends exec() and lets the test go on.
                         click(dialog, ui::kLoad);
                     });
    EXPECT_EQ(h.control.currentSchemeName(), "甲");
}

TEST_F(SchemeLoaderTest, TheCurrentSchemeCannotBeDeletedAndNoSelectionDoesNothing) {
    h.createScheme("0", "甲");
    h.createScheme("0", "乙");
    h.loadChinese("甲");
    auto d = open();
    click(*d, ui::kRemove);  // 甲 is selected as the loaded row
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"此方案为当前方案或启动时自动加载方案，不能删除！"});
    // Clearing the selection leaves Qt's current row in place, so this checks that the buttons go
    // by the selected row.
    list(*d)->clearSelection();
    for (const char* button : {ui::kRemove, ui::kLoad, ui::kLoadAtStart}) click(*d, button);
    // Still the one message from the refused deletion: with nothing selected the buttons are
    // silent.
    EXPECT_EQ(h.dialogs.messages().size(), 1u);
    EXPECT_EQ(h.store.listSchemes("0").size(), 2u);
    EXPECT_FALSE(h.settings.stored(Setting::StartupScheme).has_value());
    EXPECT_TRUE(d->isVisible());
}

TEST_F(SchemeLoaderTest, LoadMakesTheSelectedSchemeCurrentAndCloses) {
    h.createScheme("0", "甲", {{"打开", "key_^o"}});
    auto d = open();
    select(*d, "甲");
    click(*d, ui::kLoad);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(h.control.currentSchemeName(), "甲");
    EXPECT_EQ(h.field(4), "方案:甲");
    // Finding the entry shows that the store has opened this scheme's file, beyond the name having
    // changed.
    EXPECT_TRUE(h.store.findEntry("打开").has_value());
    EXPECT_TRUE(h.dialogs.messages().empty());
}

TEST_F(SchemeLoaderTest, DoubleClickLoadsAndLoadingWhileStartedRestartsControl) {
    h.createScheme("0", "甲", {{"打开", "key_^o"}});
    h.createScheme("0", "乙", {{"关闭", "key_^w"}});
    h.loadChinese("甲");
    h.control.startControl();
    // Drops the calls made by starting control, so that those recorded below come from loading the
    // second scheme.
    h.recognizer.calls.clear();

    auto d = open();
    select(*d, "乙");
    auto* l = list(*d);
    // visualItemRect gives viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list.
    const QPoint at = l->visualItemRect(l->currentItem()).center();
    // A double click as the system delivers it: press, release, then the double click.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(h.control.currentSchemeName(), "乙");
    // The order matters: recognition stops, starts again, and then gets the phrases of the new
    // scheme.
    EXPECT_EQ(h.recognizer.calls,
              (std::vector<std::string>{"stopRecognition", "startRecognition 0", "setPhraseList"}));
    ASSERT_FALSE(h.recognizer.phraseLists.empty());
    // The last phrase list begins with 关闭, the entry of 乙; 打开 here would mean that the phrases of
    // 甲 were still in use.
    EXPECT_EQ(h.recognizer.phraseLists.back().front(), "关闭");
    EXPECT_TRUE(h.control.state().started);
}

TEST_F(SchemeLoaderTest, LoadingTheCurrentSchemeOnlyCloses) {
    h.createScheme("0", "甲");
    h.loadChinese("甲");
    h.control.startControl();
    h.recognizer.calls.clear();
    auto d = open();
    // No select() is needed, because the row of the loaded scheme is selected when the dialog
    // opens.
    click(*d, ui::kLoad);
    EXPECT_FALSE(d->isVisible());
    // An empty call list shows that the running recognition was not interrupted by a needless
    // restart.
    EXPECT_TRUE(h.recognizer.calls.empty());
    EXPECT_TRUE(h.store.isOpen());
    EXPECT_EQ(h.control.currentSchemeName(), "甲");
}

TEST_F(SchemeLoaderTest, ADamagedSchemeIsReportedLeavesNoSchemeAndKeepsControlRunning) {
    h.createScheme("0", "甲");
    // Plain text under the scheme file extension: the file exists and is listed by name, but it is
    // no SQLite database.
    h.folder.writeFile(utf8Path("fangan/0/坏.fga"), "no database here");
    h.loadChinese("甲");
    h.control.startControl();
    EXPECT_FALSE(loadScheme(loaderServices(), "坏"));
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"方案“坏”不存在或该方案可能损坏。"});
    // The scheme loaded before, 甲, is not brought back: after a failed load there is no current
    // scheme and the store is closed, while control goes on running.
    EXPECT_EQ(h.control.currentSchemeName(), "");
    EXPECT_EQ(h.field(4), "方案:无");
    EXPECT_FALSE(h.store.isOpen());
    EXPECT_TRUE(h.control.state().started);

    h.dialogs = ScriptedDialogs{};
    // An empty name has a message of its own, different from that for a missing or damaged file.
    EXPECT_FALSE(loadScheme(loaderServices(), ""));
    EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{"未指定当前方案，无法加载方案！"});
}

TEST_F(SchemeLoaderTest, StartupButtonsWriteTheSettingsAndTheLoadedMarkTakesPrecedence) {
    h.createScheme("0", "甲");
    h.createScheme("0", "乙");
    h.loadChinese("甲");
    auto d = open();

    select(*d, "乙");
    click(*d, ui::kLoadAtStart);
    // The value written carries the language prefix, in the form that the deletion guard and
    // loadStartupScheme work with.
    EXPECT_EQ(h.settings.stored(Setting::StartupScheme), "中文:乙");
    EXPECT_EQ(child<QLineEdit>(*d, "当前加载")->text().toStdString(), "中文:乙");

    select(*d, "甲");
    click(*d, ui::kLoadAtStart);
    EXPECT_EQ(h.settings.stored(Setting::StartupScheme), "中文:甲");
    for (const auto& row : rows(*d)) {
        // 甲 is now both loaded and the start-up scheme, and the loaded mark wins. 乙 loses its
        // start-up mark and becomes plain, so the row that was marked before has to be updated
        // too.
        EXPECT_EQ(row.mark, row.name == "甲" ? RowMark::Loaded : RowMark::Plain) << row.name;
    }
    // A new dialog works its marks out from the stored state; they must match those that the open
    // dialog updated in place.
    auto reopened = open();
    for (const auto& row : rows(*reopened)) {
        EXPECT_EQ(row.mark, row.name == "甲" ? RowMark::Loaded : RowMark::Plain) << row.name;
    }

    // Automatic start and a start-up scheme are both set first, so that the next button has two
    // things to undo.
    h.settings.setValue(Setting::AutoStart, "真");
    select(*d, "乙");
    click(*d, ui::kLoadAtStart);
    click(*d, ui::kNoSchemeAtStart);
    // 无 is stored for no start-up scheme, the same word that creation refuses as a scheme name.
    EXPECT_EQ(h.settings.stored(Setting::StartupScheme), "无");
    // Automatic start goes off together with the scheme it depends on.
    EXPECT_EQ(h.settings.stored(Setting::AutoStart), "假");
    EXPECT_EQ(child<QLineEdit>(*d, "当前加载")->text().toStdString(), "无");
    EXPECT_FALSE(child<QCheckBox>(*d, "自动开始")->isChecked());
    for (const auto& row : rows(*d)) EXPECT_NE(row.mark, RowMark::Startup) << row.name;
}

TEST_F(SchemeLoaderTest, AutoStartNeedsAStartupScheme) {
    h.createScheme("0", "甲");
    auto d = open();
    auto* box = child<QCheckBox>(*d, "自动开始");
    // The click ticks the box first; the dialog then has to untick it and store 假, because there
    // is no scheme to start with.
    box->click();
    EXPECT_EQ(h.dialogs.messages(),
              std::vector<std::string>{"没有指定启动时自动加载的方案，不能自动开始控制！"});
    EXPECT_EQ(h.settings.stored(Setting::AutoStart), "假");
    EXPECT_FALSE(box->isChecked());

    select(*d, "甲");
    click(*d, ui::kLoadAtStart);
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(h.settings.stored(Setting::AutoStart), "真");
    box->click();
    EXPECT_EQ(h.settings.stored(Setting::AutoStart), "假");
    // Still the one message from the first click: switching on with a start-up scheme, and
    // switching off, ask nothing.
    EXPECT_EQ(h.dialogs.messages().size(), 1u);
}

TEST_F(SchemeLoaderTest, StartupSchemeSwitchesLanguageForThisRunAndRestoresItOnFailure) {
    h.createScheme("1", "英");
    h.control.selectLanguage(RecognitionLanguage::Chinese);
    auto* english = h.window.findChild<QRadioButton*>(QStringLiteral("英文"));
    auto* chinese = h.window.findChild<QRadioButton*>(QStringLiteral("中文"));

    // The value is split at the colon: 英文:英 means the language 英文 and the scheme 英.
    EXPECT_TRUE(loadStartupScheme(loaderServices(), "英文:英"));
    EXPECT_EQ(h.control.language(), RecognitionLanguage::English);
    EXPECT_TRUE(english->isChecked());
    EXPECT_EQ(h.field(4), "方案:英");
    // The switch holds for this run; the stored language is left untouched.
    EXPECT_FALSE(h.settings.stored(Setting::Language).has_value());

    struct Case {
        const char* value;
        const char* message;
    };
    // A scheme that does not exist, then an empty name under each prefix. Of the three, 英文: names
    // a language other than the one in force, so it is the case where the language has to be put
    // back after the failure.
    for (const Case& c : {Case{"中文:没有", "方案“没有”不存在或该方案可能损坏。"},
                          Case{"英文:", "未指定当前方案，无法加载方案！"},
                          Case{"中文:", "未指定当前方案，无法加载方案！"}}) {
        // Each case starts from Chinese; before the first one the successful load above had left
        // the core in English.
        h.control.selectLanguage(RecognitionLanguage::Chinese);
        h.dialogs = ScriptedDialogs{};
        EXPECT_FALSE(loadStartupScheme(loaderServices(), c.value)) << c.value;
        EXPECT_EQ(h.dialogs.messages(), std::vector<std::string>{c.message}) << c.value;
        EXPECT_EQ(h.control.language(), RecognitionLanguage::Chinese) << c.value;
        EXPECT_TRUE(chinese->isChecked()) << c.value;
        EXPECT_FALSE(h.store.isOpen()) << c.value;
        EXPECT_EQ(h.field(4), "方案:无") << c.value;
    }
}

}  // namespace
}  // namespace orvoca::test
