// SPDX-License-Identifier: GPL-3.0-or-later
// The file that binds window classes to schemes, beside each language's schemes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "schemes/program_bindings.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

using Bindings = std::vector<ProgramBinding>;
using Texts = std::vector<std::string>;

// Gives every test a program folder of its own, so the bindings written by one test are not there
// for the next.
class ProgramBindingsTest : public ::testing::Test {
protected:
    // Must stay declared before paths: members are initialised in order of declaration, and paths
    // is built from folder.path().
    TestProgramFolder folder;
    DataPaths paths{folder.path()};
};

TEST_F(ProgramBindingsTest, WrittenPerLanguageAsADataTextFileAndReadBack) {
    const Bindings chinese{{"Gnome-terminal", "终端"}, {"firefox-esr", "网页"}};
    ASSERT_TRUE(writeProgramBindings(paths, "0", chinese));
    EXPECT_EQ(readProgramBindings(paths, "0"), chinese);
    // Nothing was written for language "1", and reading it gives an empty list, not a failure or
    // the bindings of "0".
    EXPECT_TRUE(readProgramBindings(paths, "1").empty());
    // Code page 936 with CR LF, as the other data text files.
    const auto bytes = readDataTextFile(folder.path() / "fangan" / "0" / "programs.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "Gnome-terminal\t终端\r\nfirefox-esr\t网页\r\n");
}

TEST_F(ProgramBindingsTest, LinesThatAreNoBindingArePassedOverAndAClassIsWrittenOnce) {
    // Of these seven lines two are bindings. The others lack a tab, a class or a scheme name,
    // start the class with a space, or name a scheme with a path in it. Lines ending in LF alone
    // and in CR LF are both read.
    folder.writeFile("fangan/0/programs.txt",
                     "XTerm\t终端\n"
                     "no tab here\n"
                     "\t无类名\n"
                     " Padded\t终端\n"
                     "Path\t../办公\n"
                     "Empty\t\n"
                     "kitty\t终端\r\n");
    EXPECT_EQ(readProgramBindings(paths, "0"), (Bindings{{"XTerm", "终端"}, {"kitty", "终端"}}));
    // The writer refuses what the reader could not take back: a tab inside the class would end it
    // early, and "a/b" is no plain file name.
    EXPECT_FALSE(writeProgramBindings(paths, "0", {{"Bad\tClass", "终端"}}));
    EXPECT_FALSE(writeProgramBindings(paths, "0", {{"Good", "a/b"}}));
    EXPECT_EQ(readProgramBindings(paths, "0").size(), 2u) << "a refused write changes nothing";
    // The two classes differ only in case and so are one class; the first binding is kept and the
    // second dropped.
    ASSERT_TRUE(writeProgramBindings(paths, "0", {{"XTerm", "终端"}, {"xterm", "办公"}}));
    EXPECT_EQ(readProgramBindings(paths, "0"), (Bindings{{"XTerm", "终端"}}));
}

TEST(ProgramBindingRules, ClassesMatchWithoutCaseAndRebindingMovesAClass) {
    const Bindings bindings{{"XTerm", "终端"}, {"Firefox", "网页"}, {"kitty", "终端"}};
    EXPECT_EQ(boundScheme(bindings, "xterm"), "终端");
    EXPECT_EQ(boundScheme(bindings, "FIREFOX"), "网页");
    // The whole class has to match, so "XTerm" does not cover a longer name that starts with it.
    EXPECT_EQ(boundScheme(bindings, "Xterm2"), "");
    EXPECT_EQ(boundScheme(bindings, ""), "");
    EXPECT_EQ(classesBoundTo(bindings, "终端"), (Texts{"XTerm", "kitty"}));

    // The list passed in replaces what the scheme had. "Firefox" goes, and the new classes are
    // added at the end in the spelling given, while bindings of other schemes keep their order.
    const Bindings moved = rebind(bindings, "网页", {"firefox", "Chromium"});
    EXPECT_EQ(
        moved,
        (Bindings{
            {"XTerm", "终端"}, {"kitty", "终端"}, {"firefox", "网页"}, {"Chromium", "网页"}}));
    // A class belongs to one scheme at a time, so binding KITTY here takes kitty away from 终端 and
    // leaves XTerm there.
    const Bindings taken = rebind(bindings, "办公", {"KITTY"});
    EXPECT_EQ(boundScheme(taken, "kitty"), "办公");
    EXPECT_EQ(classesBoundTo(taken, "终端"), (Texts{"XTerm"}));
    // An empty list of classes unbinds the scheme altogether.
    EXPECT_TRUE(classesBoundTo(rebind(bindings, "终端", {}), "终端").empty());
}

}  // namespace
}  // namespace orvoca::test
