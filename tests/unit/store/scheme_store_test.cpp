// SPDX-License-Identifier: GPL-3.0-or-later
// Entry operations of the open scheme: lookups, order, widths, calling order.

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "tests/unit/store/store_fixture.h"

namespace orvoca::test {
namespace {

using Entries = std::vector<CommandEntry>;

TEST_F(StoreTest, NewSchemeIsEmptyAndNotOpenedByCreate) {
    ASSERT_TRUE(store.createScheme("0", "新方案"));
    EXPECT_FALSE(store.isOpen());
    ASSERT_TRUE(store.openScheme(file("新方案")));
    EXPECT_TRUE(store.entries().empty());
    for (const char* phrase : {"", "我的电脑", " "})
        EXPECT_FALSE(store.findEntry(phrase)) << phrase;
    EXPECT_FALSE(store.replaceEntry("a", "key_a"));
    EXPECT_FALSE(store.removeEntry());
}

TEST_F(StoreTest, LookupsAreExactAndTakeTheFirstInFileOrder) {
    openNew("查找", {{"我的电脑", "com_我的电脑"},
                     {"Notepad ", "exe_trailing"},
                     {"notepad", "exe_lower"},
                     {"复制", "key_^c"},
                     {"复制", "key_second"},
                     {"", "txt_empty voice"}});
    struct Case {
        const char* phrase;
        const char* command;  // nullptr: not found
    } const cases[] = {
        {"我的电脑", "com_我的电脑"},
        {"Notepad", nullptr},  // the stored text has a trailing space
        {"Notepad ", "exe_trailing"},
        {"NOTEPAD", nullptr},  // case-sensitive
        {"notepad", "exe_lower"},
        {"复制", "key_^c"},  // duplicates: the first one wins
        {"复", nullptr},     // no prefix match
        {"复制 ", nullptr},
        {"", "txt_empty voice"},
        {"ｎｏｔｅｐａｄ", nullptr},  // no width folding
    };
    for (const auto& c : cases) {
        const auto found = store.findEntry(c.phrase);
        if (c.command == nullptr) {
            EXPECT_FALSE(found) << c.phrase;
        } else {
            ASSERT_TRUE(found) << c.phrase;
            EXPECT_EQ(*found, (CommandEntry{c.phrase, c.command}));
        }
    }
}

TEST_F(StoreTest, RemovingAndReplacingActOnTheEntryFoundAndKeepOrder) {
    openNew("顺序", {{"一", "key_1"}, {"二", "key_2"}, {"三", "key_3"}, {"二", "key_dup"}});
    ASSERT_TRUE(store.findEntry("二"));
    ASSERT_TRUE(store.removeEntry());
    EXPECT_EQ(store.entries(), (Entries{{"一", "key_1"}, {"三", "key_3"}, {"二", "key_dup"}}));
    EXPECT_FALSE(store.removeEntry());  // the position went with the entry

    ASSERT_TRUE(store.findEntry("三"));
    ASSERT_TRUE(store.replaceEntry("叁", "web_https://example.org/"));
    EXPECT_EQ(store.entries(),
              (Entries{{"一", "key_1"}, {"叁", "web_https://example.org/"}, {"二", "key_dup"}}));

    // An entry appended after a removal at the end still goes to the end.
    ASSERT_TRUE(store.findEntry("二"));
    ASSERT_TRUE(store.removeEntry());
    ASSERT_TRUE(store.appendEntry("四", "key_4"));
    EXPECT_EQ(store.entries(),
              (Entries{{"一", "key_1"}, {"叁", "web_https://example.org/"}, {"四", "key_4"}}));
}

TEST_F(StoreTest, LookupsFollowEveryChangeOfTheSchemesOwnWrites) {
    openNew("变化", {{"复制", "key_first"}, {"二", "key_2"}, {"复制", "key_second"}});
    EXPECT_EQ(foundCommand(store, "复制"), "key_first");
    ASSERT_TRUE(store.appendEntry("复制", "key_third"));  // later in file order: not found
    ASSERT_TRUE(store.appendEntry("四", "key_4"));
    EXPECT_EQ(foundCommand(store, "复制"), "key_first");
    EXPECT_EQ(foundCommand(store, "四"), "key_4");

    ASSERT_TRUE(store.findEntry("复制"));
    ASSERT_TRUE(store.replaceEntry("抄写", "key_renamed"));  // the next one of that text wins
    EXPECT_EQ(foundCommand(store, "复制"), "key_second");
    EXPECT_EQ(foundCommand(store, "抄写"), "key_renamed");
    ASSERT_TRUE(store.findEntry("复制"));
    ASSERT_TRUE(store.removeEntry());
    EXPECT_EQ(foundCommand(store, "复制"), "key_third");

    // Replacing keeps the place: a renamed entry before an equal one is found first.
    ASSERT_TRUE(store.findEntry("二"));
    ASSERT_TRUE(store.replaceEntry("四", "key_moved"));
    EXPECT_EQ(foundCommand(store, "四"), "key_moved");
    EXPECT_EQ(foundCommand(store, "二"), "<not found>");
}

TEST_F(StoreTest, AppendEntriesWritesThemAllInOneTransactionOrNone) {
    EXPECT_FALSE(store.appendEntries({{"一", "key_1"}})) << "no scheme open";
    openNew("批量", {{"一", "key_1"}});
    ASSERT_TRUE(store.appendEntries({{"二", "key_2"}, {"一", "key_again"}, {"三", "key_3"}}));
    const Entries written{{"一", "key_1"}, {"二", "key_2"}, {"一", "key_again"}, {"三", "key_3"}};
    EXPECT_EQ(store.entries(), written);
    EXPECT_EQ(foundCommand(store, "三"), "key_3");
    EXPECT_EQ(foundCommand(store, "一"), "key_1");

    const std::string before = fileBytes(file("批量"));
    EXPECT_FALSE(store.appendEntries({{"四", "key_4"}, {"七个汉字太长了", "key_5"}}));
    EXPECT_EQ(store.entries(), written);
    EXPECT_EQ(fileBytes(file("批量")), before);

    // A disk that fills up part way: the file may not grow beyond a few pages.
    std::vector<CommandEntry> many;
    for (int i = 0; i < 10000; ++i)
        many.push_back({std::to_string(i), "txt_" + std::string(150, 'x')});
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit old = limit;
    limit.rlim_cur = 64 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool appended = store.appendEntries(many);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(appended);
    EXPECT_EQ(store.entries(), written);
    EXPECT_EQ(foundCommand(store, "9999"), "<not found>");
    SchemeStore other{store.paths()};
    ASSERT_TRUE(other.openScheme(file("批量")));
    EXPECT_EQ(other.entries(), written);

    // The scheme goes on working, and a later batch is whole.
    ASSERT_TRUE(store.appendEntries(many));
    EXPECT_EQ(store.entries().size(), written.size() + many.size());
    EXPECT_EQ(foundCommand(store, "9999"), "txt_" + std::string(150, 'x'));
}

TEST_F(StoreTest, ValuesThatAreNoTextNeverMatchAPhrase) {
    writeDatabase(file("外来"),
                  "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT);"
                  "INSERT INTO entries VALUES (X'31', 'key_blob'), (NULL, 'key_null'),"
                  " (1, 'key_number'), ('1', 'key_text')");
    ASSERT_TRUE(store.openScheme(file("外来")));
    EXPECT_EQ(foundCommand(store, "1"), "key_number");  // a TEXT column keeps a number as text
    EXPECT_EQ(foundCommand(store, ""), "<not found>");
}

TEST_F(StoreTest, ReplaceAndRemoveNeedAFoundEntry) {
    openNew("次序", {{"一", "key_1"}});
    EXPECT_FALSE(store.replaceEntry("x", "key_x"));  // no lookup yet
    EXPECT_FALSE(store.removeEntry());
    ASSERT_TRUE(store.findEntry("一"));
    EXPECT_FALSE(store.findEntry("无此"));  // a miss drops the position
    EXPECT_FALSE(store.replaceEntry("x", "key_x"));
    EXPECT_FALSE(store.removeEntry());
    EXPECT_EQ(store.entries(), (Entries{{"一", "key_1"}}));
}

TEST_F(StoreTest, NothingOpenMeansNoEntriesAndNoWrites) {
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.findEntry("一"));
    EXPECT_FALSE(store.appendEntry("一", "key_1"));
    openNew("关闭", {{"一", "key_1"}});
    ASSERT_TRUE(store.findEntry("一"));
    store.closeScheme();
    EXPECT_FALSE(store.removeEntry());
    EXPECT_FALSE(store.appendEntry("二", "key_2"));
    ASSERT_TRUE(store.openScheme(file("关闭")));
    EXPECT_EQ(store.entries(), (Entries{{"一", "key_1"}}));
}

TEST_F(StoreTest, ValuesUpToTheirWidthAreStoredWholeAndLongerOnesRefused) {
    const std::string hundredNinetySix(196, 'a');
    std::string ninetyEightChinese;
    for (int i = 0; i < 98; ++i) ninetyEightChinese += "汉";
    struct Case {
        std::string voice;
        std::string command;
        bool stored;
    } const cases[] = {
        {"六个汉字正好", "key_a", true},  // 12 bytes
        {"七个汉字超出了", "key_a", false},
        {"六个汉字正好a", "key_a", false},  // 13
        {"abcdefghijkl", "key_a", true},
        {"abcdefghijklm", "key_a", false},
        {"ＡＢＣＤＥＦ", "key_a", true},  // full-width letters are two bytes each
        {"😀😀😀", "key_a", true},           // outside GBK: four bytes each
        {"😀😀😀a", "key_a", false},
        {"满", "exe_" + hundredNinetySix, true},  // 200 bytes
        {"超", "exe_" + hundredNinetySix + "a", false},
        {"汉满", "txt_" + ninetyEightChinese, true},  // 4 + 98 * 2
        {"汉超", "txt_" + ninetyEightChinese + "a", false},
    };
    openNew("宽度");
    Entries expected;
    for (const auto& c : cases) {
        EXPECT_EQ(store.appendEntry(c.voice, c.command), c.stored) << c.voice;
        if (c.stored) expected.push_back({c.voice, c.command});
    }
    EXPECT_EQ(store.entries(), expected);  // nothing cut, nothing extra

    // A replacement that is too wide leaves the entry as it was.
    ASSERT_TRUE(store.findEntry("满"));
    EXPECT_FALSE(store.replaceEntry("满", "exe_" + hundredNinetySix + "a"));
    EXPECT_FALSE(store.replaceEntry("七个汉字超出了", "key_a"));
    EXPECT_EQ(store.entries(), expected);
    EXPECT_TRUE(store.replaceEntry("满", "exe_short"));
    EXPECT_EQ(foundCommand(store, "满"), "exe_short");
}

TEST_F(StoreTest, AnEmptyVoiceTextIsStoredAsEmptyText) {
    openNew("空文字");
    ASSERT_TRUE(store.appendEntry(std::string_view(), "key_a"));
    EXPECT_EQ(foundCommand(store, ""), "key_a");
}

TEST_F(StoreTest, TextsAreKeptByteForByte) {
    const Entries entries{{"a\tb", "txt_line one\nline two\r\n"},
                          {" 前后 ", "exe_C:\\Program Files\\x.exe"},
                          {"'\"; --", "txt_'); DROP TABLE entries; --"},
                          {"mou", "mou_l, , "}};
    openNew("字节", entries);
    EXPECT_EQ(store.entries(), entries);
    ASSERT_TRUE(store.openScheme(file("字节")));  // after reopening too
    EXPECT_EQ(store.entries(), entries);
}

}  // namespace
}  // namespace orvoca::test
