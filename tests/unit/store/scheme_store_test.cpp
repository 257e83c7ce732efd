// SPDX-License-Identifier: GPL-3.0-or-later
// Entry operations of the open scheme: lookups, order, widths, calling order.

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <string>

#include "tests/unit/store/store_fixture.h"

namespace orvoca::test {
namespace {

using Entries = std::vector<CommandEntry>;

// Creating only makes the file; opening it is a separate step, and until then the store has no
// open scheme.
TEST_F(StoreTest, NewSchemeIsEmptyAndNotOpenedByCreate) {
    ASSERT_TRUE(store.createScheme("0", "新方案"));
    EXPECT_FALSE(store.isOpen());
    ASSERT_TRUE(store.openScheme(file("新方案")));
    EXPECT_TRUE(store.entries().empty());
    for (const char* phrase : {"", "我的电脑", " "})
        EXPECT_FALSE(store.findEntry(phrase)) << phrase;
}

// The entries are built so that each near miss has something close to hit: a trailing space,
// another case, a prefix, a second entry of the same text and an empty voice text.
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
            // The voice text is compared along with the command, so a looser match that happened
            // to give the right command would still fail.
            EXPECT_EQ(found->entry(), (CommandEntry{c.phrase, c.command}));
        }
    }
}

TEST_F(StoreTest, RemovingAndReplacingActOnTheEntryFoundAndKeepOrder) {
    // "二" stands twice, with different commands, so that the list shows which of the two rows an
    // operation touched.
    openNew("顺序", {{"一", "key_1"}, {"二", "key_2"}, {"三", "key_3"}, {"二", "key_dup"}});
    const auto two = store.findEntry("二");
    ASSERT_TRUE(two);
    ASSERT_TRUE(store.removeEntry(*two));
    EXPECT_EQ(store.entries(), (Entries{{"一", "key_1"}, {"三", "key_3"}, {"二", "key_dup"}}));
    // The handle stands for the row it found and not for its text. Searching for "二" again at this
    // point would remove key_dup.
    EXPECT_FALSE(store.removeEntry(*two));  // the entry went, and the next "二" is another one

    const auto three = store.findEntry("三");
    ASSERT_TRUE(three);
    // Both texts change and the entry still keeps second place, so the row is changed where it
    // stands and not removed and appended.
    ASSERT_TRUE(store.replaceEntry(*three, "叁", "web_https://example.org/"));
    EXPECT_EQ(store.entries(),
              (Entries{{"一", "key_1"}, {"叁", "web_https://example.org/"}, {"二", "key_dup"}}));

    // An entry appended after a removal at the end still goes to the end.
    const auto last = store.findEntry("二");
    ASSERT_TRUE(last);
    ASSERT_TRUE(store.removeEntry(*last));
    // The removed entry was the last, and the new one goes after "叁", where it stood.
    ASSERT_TRUE(store.appendEntry("四", "key_4"));
    EXPECT_EQ(store.entries(),
              (Entries{{"一", "key_1"}, {"叁", "web_https://example.org/"}, {"四", "key_4"}}));
}

TEST_F(StoreTest, LookupsFollowEveryChangeOfTheSchemesOwnWrites) {
    // The lookups are repeated between the writes, so an answer the store may have kept from an
    // earlier lookup has to give way to each change.
    openNew("变化", {{"复制", "key_first"}, {"二", "key_2"}, {"复制", "key_second"}});
    EXPECT_EQ(foundCommand(store, "复制"), "key_first");
    ASSERT_TRUE(store.appendEntry("复制", "key_third"));  // later in file order: not found
    ASSERT_TRUE(store.appendEntry("四", "key_4"));
    EXPECT_EQ(foundCommand(store, "复制"), "key_first");
    EXPECT_EQ(foundCommand(store, "四"), "key_4");

    const auto copy = store.findEntry("复制");
    ASSERT_TRUE(copy);
    ASSERT_TRUE(
        store.replaceEntry(*copy, "抄写", "key_renamed"));  // the next one of that text wins
    // With the first "复制" renamed, the next in file order answers, and after that one is removed
    // the appended key_third does.
    EXPECT_EQ(foundCommand(store, "复制"), "key_second");
    EXPECT_EQ(foundCommand(store, "抄写"), "key_renamed");
    const auto second = store.findEntry("复制");
    ASSERT_TRUE(second);
    ASSERT_TRUE(store.removeEntry(*second));
    EXPECT_EQ(foundCommand(store, "复制"), "key_third");

    // Replacing keeps the place: a renamed entry before an equal one is found first.
    const auto two = store.findEntry("二");
    ASSERT_TRUE(two);
    ASSERT_TRUE(store.replaceEntry(*two, "四", "key_moved"));
    // The former "二" stands in second place and the "四" appended above comes behind it, so
    // key_moved is found and key_4 no longer is.
    EXPECT_EQ(foundCommand(store, "四"), "key_moved");
    EXPECT_EQ(foundCommand(store, "二"), "<not found>");
}

TEST_F(StoreTest, AppendEntriesWritesThemAllInOneTransactionOrNone) {
    // Before a scheme is open the batch is refused as a whole, as a single entry is.
    EXPECT_FALSE(store.appendEntries({{"一", "key_1"}})) << "no scheme open";
    openNew("批量", {{"一", "key_1"}});
    // A batch may repeat a voice text that is already stored. It is written in the order given,
    // and lookups of "一" still find key_1.
    ASSERT_TRUE(store.appendEntries({{"二", "key_2"}, {"一", "key_again"}, {"三", "key_3"}}));
    const Entries written{{"一", "key_1"}, {"二", "key_2"}, {"一", "key_again"}, {"三", "key_3"}};
    EXPECT_EQ(store.entries(), written);
    EXPECT_EQ(foundCommand(store, "三"), "key_3");
    EXPECT_EQ(foundCommand(store, "一"), "key_1");

    const std::string before = fileBytes(file("批量"));
    // The first entry would fit. The second has seven characters, 14 bytes where 12 are allowed,
    // and that alone turns the whole batch down.
    EXPECT_FALSE(store.appendEntries({{"四", "key_4"}, {"七个汉字太长了", "key_5"}}));
    EXPECT_EQ(store.entries(), written);
    // Comparing the bytes of the file is stricter than comparing entries: the refused batch must
    // not have altered anything on disk.
    EXPECT_EQ(fileBytes(file("批量")), before);

    // A disk that fills up part way: the file may not grow beyond a few pages.
    std::vector<CommandEntry> many;
    // Each command has 154 bytes, which makes 1,540,000 bytes in all, far beyond the limit of
    // 65,536 set below. The write is thus sure to fail after some of it has gone through.
    for (int i = 0; i < 10000; ++i)
        many.push_back({std::to_string(i), "txt_" + std::string(150, 'x')});
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit old = limit;
    // Only the soft limit is lowered. An unprivileged process cannot raise its hard limit again,
    // and the test has to put the old value back.
    limit.rlim_cur = 64 * 1024;
    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write fails with an error that SQLite can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool appended = store.appendEntries(many);
    // The limit holds for every file this process writes, so it is lifted straight after the call,
    // before the results are checked. The signal handler follows once no write can run into the
    // limit.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(appended);
    EXPECT_EQ(store.entries(), written);
    EXPECT_EQ(foundCommand(store, "9999"), "<not found>");
    // A fresh store reads the file itself, so the old entries are shown to be on disk and not just
    // in the memory of the first store.
    SchemeStore other{store.paths()};
    ASSERT_TRUE(other.openScheme(file("批量")));
    EXPECT_EQ(other.entries(), written);

    // The scheme goes on working, and a later batch is whole.
    ASSERT_TRUE(store.appendEntries(many));
    // 4 entries from before and 10,000 new ones: nothing of the failed attempt was kept, or the
    // sum would be higher.
    EXPECT_EQ(store.entries().size(), written.size() + many.size());
    EXPECT_EQ(foundCommand(store, "9999"), "txt_" + std::string(150, 'x'));
}

TEST_F(StoreTest, ValuesThatAreNoTextNeverMatchAPhrase) {
    // Written with plain SQL because appendEntry takes only texts. The blob X'31' is the single
    // byte of "1", and a TEXT column leaves blobs and NULL as they are, so only the last two rows
    // can match "1".
    writeDatabase(file("外来"),
                  "CREATE TABLE entries (\"语音文字\" TEXT, \"执行命令\" TEXT);"
                  "INSERT INTO entries VALUES (X'31', 'key_blob'), (NULL, 'key_null'),"
                  " (1, 'key_number'), ('1', 'key_text')");
    ASSERT_TRUE(store.openScheme(file("外来")));
    EXPECT_EQ(foundCommand(store, "1"), "key_number");  // a TEXT column keeps a number as text
    // NULL is not an empty text, so the row with key_null must not answer to an empty phrase.
    EXPECT_EQ(foundCommand(store, ""), "<not found>");
}

// The editor finds an entry, then the recognition path looks phrases up before the change is
// written: the change still goes to the entry found first.
TEST_F(StoreTest, AHandleActsOnItsEntryWhateverIsLookedUpOrAddedMeanwhile) {
    openNew("句柄", {{"一", "key_1"}, {"二", "key_2"}, {"三", "key_3"}});
    const auto one = store.findEntry("一");
    const auto two = store.findEntry("二");
    ASSERT_TRUE(one && two);
    // The results are dropped; what counts is that the store has searched for other phrases since
    // the two handles were made. "二" is among them, so a second lookup of the same entry must not
    // disturb its first handle either.
    for (const char* phrase : {"三", "二", "无此"}) (void)store.findEntry(phrase);
    ASSERT_TRUE(store.appendEntry("四", "key_4"));
    ASSERT_TRUE(store.replaceEntry(*one, "一", "key_changed"));
    (void)store.findEntry("一");
    // Changing "一" in the meantime does not spend this handle: it depends on its own entry and not
    // on the whole scheme being unchanged.
    ASSERT_TRUE(store.removeEntry(*two));
    EXPECT_EQ(store.entries(), (Entries{{"一", "key_changed"}, {"三", "key_3"}, {"四", "key_4"}}));
}

// A handle whose entry is no longer what was found, or that comes from another opening, is
// refused with false and changes nothing, so a stale one can never hit another row.
TEST_F(StoreTest, AHandleToAnEntryChangedRemovedOrOpenedElsewhereIsRefused) {
    // The text in meanwhile names the case when a check fails. The function in happen runs between
    // finding the entry and using its handle.
    struct Case {
        const char* meanwhile;
        std::function<void(SchemeStore&, const EntryHandle&)> happen;
    };
    // Must outlive the cases, because one of the functions captures it by reference.
    const Entries same{{"一", "key_1"}, {"二", "key_2"}};
    const std::vector<Case> cases = {
        {"replaced through this handle",
         [](SchemeStore& s, const EntryHandle& h) {
             // The handle goes on standing for what was found, key_2, while the row now holds
             // key_new. One successful replacement therefore uses it up, and a further change
             // needs a new lookup.
             ASSERT_TRUE(s.replaceEntry(h, "二", "key_new"));
         }},
        {"replaced through another handle",
         [](SchemeStore& s, const EntryHandle&) {
             // The voice text stays the same and only the command differs, so comparing voice
             // texts would not reveal the change.
             ASSERT_TRUE(s.replaceEntry(s.findEntry("二").value(), "二", "key_new"));
         }},
        {"removed", [](SchemeStore& s, const EntryHandle& h) { ASSERT_TRUE(s.removeEntry(h)); }},
        // SQLite gives a new last entry the rowid of a removed last one.
        {"removed, its row taken by a new entry",
         [](SchemeStore& s, const EntryHandle& h) {
             ASSERT_TRUE(s.removeEntry(h));
             // Row number and voice text are both the same as before; the command is what sets the
             // new entry apart from the one found.
             ASSERT_TRUE(s.appendEntry("二", "key_other"));
         }},
        {"changed by another connection",
         [](SchemeStore& s, const EntryHandle&) {
             SchemeStore other{s.paths()};
             ASSERT_TRUE(other.openScheme(s.paths().schemeFile("0", "过时")));
             ASSERT_TRUE(other.replaceEntry(other.findEntry("二").value(), "二", "key_other"));
         }},
        {"closed and opened again",
         [](SchemeStore& s, const EntryHandle&) {
             // File, row and texts are all unchanged here. The handle is refused solely because it
             // comes from an earlier opening.
             s.closeScheme();
             ASSERT_TRUE(s.openScheme(s.paths().schemeFile("0", "过时")));
         }},
        {"another scheme with the same entries opened",
         [&same](SchemeStore& s, const EntryHandle&) {
             ASSERT_TRUE(s.createScheme("0", "同样"));
             // Opening this scheme closes the first. The same two entries are then added in the
             // same order, so only the opening can tell them apart.
             ASSERT_TRUE(s.openScheme(s.paths().schemeFile("0", "同样")));
             for (const auto& e : same) ASSERT_TRUE(s.appendEntry(e.voiceText, e.commandText));
         }},
        {"the file overwritten with something that is no database",
         [](SchemeStore& s, const EntryHandle&) {
             // Overwrites the file under the open connection. SQLite can then no longer read it,
             // and the store has to turn that into false and not an exception.
             std::ofstream(s.paths().schemeFile("0", "过时"), std::ios::binary | std::ios::trunc)
                 << std::string(4096, 'x');
         }},
    };
    for (const Case& c : cases) {
        // Removes what the previous case left, because openNew needs names that are free. remove()
        // is content with a file that does not exist.
        std::filesystem::remove(file("过时"));
        std::filesystem::remove(file("同样"));
        openNew("过时", same);
        const auto found = store.findEntry("二");
        ASSERT_TRUE(found);
        c.happen(store, *found);
        // Read after the event, so the comparison below isolates what the two refused calls do
        // from what the event itself changed.
        const Entries before = store.entries();
        // Both start as true, so a call that throws before assigning fails the EXPECT_FALSE checks
        // as well.
        bool replaced = true;
        bool removed = true;
        EXPECT_NO_THROW(replaced = store.replaceEntry(*found, "二", "key_wrong")) << c.meanwhile;
        EXPECT_NO_THROW(removed = store.removeEntry(*found)) << c.meanwhile;
        EXPECT_FALSE(replaced) << c.meanwhile;
        EXPECT_FALSE(removed) << c.meanwhile;
        EXPECT_EQ(store.entries(), before) << c.meanwhile;
        store.closeScheme();
    }

    // A handle of another store's opening of this very file is refused as well.
    openNew("别处", same);
    SchemeStore other{store.paths()};
    ASSERT_TRUE(other.openScheme(file("别处")));
    const auto elsewhere = other.findEntry("一");
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(store.replaceEntry(*elsewhere, "一", "key_wrong"));
    EXPECT_FALSE(store.removeEntry(*elsewhere));
    EXPECT_EQ(store.entries(), same);
    // In the store it came from the handle still works, which shows that the refusals above were
    // about the opening and not about the entry.
    EXPECT_TRUE(other.removeEntry(*elsewhere));
}

TEST_F(StoreTest, NothingOpenMeansNoEntriesAndNoWrites) {
    EXPECT_FALSE(store.isOpen());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.findEntry("一"));
    EXPECT_FALSE(store.appendEntry("一", "key_1"));
    openNew("关闭", {{"一", "key_1"}});
    // Taken while the scheme is open, so that a handle is at hand for the attempt after closing.
    const auto one = store.findEntry("一");
    ASSERT_TRUE(one);
    store.closeScheme();
    EXPECT_FALSE(store.removeEntry(*one));
    EXPECT_FALSE(store.appendEntry("二", "key_2"));
    // Read back from the file, to show that the refused removal and the refused append did not
    // reach it.
    ASSERT_TRUE(store.openScheme(file("关闭")));
    EXPECT_EQ(store.entries(), (Entries{{"一", "key_1"}}));
}

// The limits are 12 bytes for the voice text and 200 for the command, counted in the code page and
// not in UTF-8. "六个汉字正好" is 18 bytes in UTF-8 but 12 in the code page, so it fits.
TEST_F(StoreTest, ValuesUpToTheirWidthAreStoredWholeAndLongerOnesRefused) {
    const std::string hundredNinetySix(196, 'a');
    std::string ninetyEightChinese;
    // 98 characters of two bytes are 196, and the four of "txt_" bring the command to exactly 200.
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
        // Only the accepted entries are collected, so the comparison after the loop catches a
        // refused text that was stored all the same, even shortened.
        if (c.stored) expected.push_back({c.voice, c.command});
    }
    EXPECT_EQ(store.entries(), expected);  // nothing cut, nothing extra

    // A replacement that is too wide leaves the entry as it was.
    const auto full = store.findEntry("满");
    ASSERT_TRUE(full);
    // The handle survives refused replacements, as the entry did not change, and is used again
    // below with values that fit.
    EXPECT_FALSE(store.replaceEntry(*full, "满", "exe_" + hundredNinetySix + "a"));
    EXPECT_FALSE(store.replaceEntry(*full, "七个汉字超出了", "key_a"));
    EXPECT_EQ(store.entries(), expected);
    EXPECT_TRUE(store.replaceEntry(*full, "满", "exe_short"));
    EXPECT_EQ(foundCommand(store, "满"), "exe_short");
}

TEST_F(StoreTest, AnEmptyVoiceTextIsStoredAsEmptyText) {
    openNew("空文字");
    // A default string_view has a null data pointer. SQLite stores NULL when a null pointer is
    // bound as text, and a lookup of "" would then find nothing.
    ASSERT_TRUE(store.appendEntry(std::string_view(), "key_a"));
    EXPECT_EQ(foundCommand(store, ""), "key_a");
}

TEST_F(StoreTest, TextsAreKeptByteForByte) {
    // Holds tabs, both kinds of line end, spaces at the edges, backslashes and quotes with SQL
    // after them. Trimming, converting line ends or building the statement from the text would
    // each change at least one entry.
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
