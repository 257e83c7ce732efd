// SPDX-License-Identifier: GPL-3.0-or-later
// Schemes that follow the active program: the phrase list is the loaded scheme's and the bound
// scheme's phrases, and where both have a phrase the program's command runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schemes/program_bindings.h"
#include "tests/support/core_fixture.h"

namespace orvoca::test {
namespace {

using Texts = std::vector<std::string>;

// Every test starts with 办公 loaded and control running, while 终端 is bound to two window classes.
// Both schemes hold 复制 with different commands, which makes visible whose command ran.
class ProgramSchemesTest : public ::testing::Test, public CoreFixture {
protected:
    void makeScheme(const std::string& code, const std::string& name, const Entries& entries) {
        ASSERT_TRUE(store.createScheme(code, name));
        // The entries go in through a second store on the same paths, so the fixture's own store
        // is not the one that opens and fills this scheme.
        SchemeStore other(store.paths());
        ASSERT_TRUE(other.openScheme(store.paths().schemeFile(code, name)));
        for (const auto& [voice, command] : entries) ASSERT_TRUE(other.appendEntry(voice, command));
    }
    void SetUp() override {
        makeScheme("0", "终端", {{"复制", "key_^+c"}, {"清屏", "key_^l"}});
        // The bindings are filed under the same code "0" as the scheme they name.
        ASSERT_TRUE(writeProgramBindings(store.paths(), "0",
                                         {{"Gnome-terminal", "终端"}, {"XTerm", "终端"}}));
        loadScheme({{"复制", "key_^c"}, {"保存", "key_^s"}}, "办公");
        core.startControl();
        ASSERT_TRUE(core.state().started);
        clearRecords();
    }
};

TEST_F(ProgramSchemesTest, TheSamePhraseRunsTheActiveProgramsCommand) {
    core.followActiveWindow("gnome-terminal");  // classes match without case
    EXPECT_EQ(core.programSchemeName(), "终端");
    ASSERT_EQ(recognizer.phraseLists.size(), 1u);
    // The loaded scheme's phrases come first, then the program's. 复制 is in both and is listed
    // twice; duplicates are not removed.
    Texts expected{"复制", "保存", "复制", "清屏"};
    expected.insert(expected.end(), phraseListControlPhrases.begin(),
                    phraseListControlPhrases.end());
    EXPECT_EQ(recognizer.phraseLists.back(), expected);
    // Covers the three cases: 复制 is in both schemes and runs the program's ^+c, 清屏 is only in the
    // program's, and 保存 falls back to the loaded scheme.
    for (const char* phrase : {"复制", "清屏", "保存"}) recognizer.deliver(phrase);

    core.followActiveWindow("Firefox");
    EXPECT_EQ(core.programSchemeName(), "");
    ASSERT_EQ(recognizer.phraseLists.size(), 2u);
    EXPECT_EQ(recognizer.phraseLists.back().size(), 2u + phraseListControlPhrases.size());
    recognizer.deliver("复制");
    recognizer.deliver("清屏");  // the terminal's phrase is gone with it

    // Five phrases were delivered but only four ran, as the second 清屏 no longer had an entry.
    EXPECT_EQ(folder.journal(), (Texts{"Send\t^+c", "Send\t^l", "Send\t^s", "Send\t^c"}));
}

TEST_F(ProgramSchemesTest, AnotherWindowOfTheSameSchemeOrNoneChangesNothing) {
    core.followActiveWindow("XTerm");
    core.followActiveWindow("Gnome-terminal");
    EXPECT_EQ(recognizer.phraseLists.size(), 1u) << "the same scheme stays";
    // Leaving for no window drops the program scheme and sets the second list. The unbound class
    // after it changes nothing, so no third list follows.
    core.followActiveWindow("");
    core.followActiveWindow("Unbound");
    EXPECT_EQ(recognizer.phraseLists.size(), 2u);
    EXPECT_EQ(core.programSchemeName(), "");
}

TEST_F(ProgramSchemesTest, TheLoadedSchemeIsNeverHeardTwiceAndBindingsArePerLanguage) {
    core.setCurrentSchemeName("终端");  // as if the bound scheme had been loaded
    core.followActiveWindow("XTerm");
    EXPECT_EQ(core.programSchemeName(), "");
    core.setCurrentSchemeName("办公");
    // No window was reported in between: the core remembers the active class and looks again when
    // the loaded scheme's name changes.
    EXPECT_EQ(core.programSchemeName(), "终端") << "followed again once another is loaded";

    core.setRecognitionLanguage(RecognitionLanguage::English);
    EXPECT_EQ(core.programSchemeName(), "") << "no English scheme is bound to XTerm";
}

TEST_F(ProgramSchemesTest, ABindingEditedWhileTheWindowIsActiveCountsAtTheNextStart) {
    core.followActiveWindow("kitty");
    EXPECT_EQ(core.programSchemeName(), "");
    ASSERT_TRUE(writeProgramBindings(store.paths(), "0", {{"kitty", "终端"}}));
    // The window is not reported again, so it is the start itself that has to look up the new
    // binding for the remembered class.
    core.stopControl();
    core.startControl();
    EXPECT_EQ(core.programSchemeName(), "终端");
    // Two phrases from each scheme, with 复制 counted twice.
    EXPECT_EQ(recognizer.phraseLists.back().size(), 4u + phraseListControlPhrases.size());
}

TEST_F(ProgramSchemesTest, ABoundSchemeThatCannotBeOpenedIsNone) {
    // Binds a name for which no scheme was created. The failed opening must leave the loaded
    // scheme working, hence the ^c below.
    ASSERT_TRUE(writeProgramBindings(store.paths(), "0", {{"kitty", "不存在"}}));
    core.followActiveWindow("kitty");
    EXPECT_EQ(core.programSchemeName(), "");
    recognizer.deliver("复制");
    EXPECT_EQ(folder.journal(), (Texts{"Send\t^c"}));
}

}  // namespace
}  // namespace orvoca::test
