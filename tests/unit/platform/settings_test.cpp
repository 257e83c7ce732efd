// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>

#include "platform/fake/memory_settings.h"
#include "platform/linux/qt/qt_settings.h"

namespace orvoca {
namespace {

// QSettings settles its folders at first use, so the whole program gets one private config home.
class PrivateConfigHome : public ::testing::Environment {
public:
    // gtest runs this after registration and before the first test, so the variable is set before
    // a test makes a QtSettings.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
    QTemporaryDir dir;
};
// Registered while the program's globals are set up, ahead of RUN_ALL_TESTS. gtest owns the
// environment and deletes it, so nothing here may delete it; the pointer only lends out the
// folder's path.
auto* const configHome =
    static_cast<PrivateConfigHome*>(::testing::AddGlobalTestEnvironment(new PrivateConfigHome));

// The file a default-constructed QtSettings is expected to use. All such instances in this program
// share it, so what one test stores can be seen by the next.
QString iniFileName() {
    return configHome->dir.path() + QStringLiteral("/Tavro软件系列/Orvoca.ini");
}

// Both back ends obey the same contract.
template <typename T>
class SettingsContract : public ::testing::Test {};
using Backends = ::testing::Types<MemorySettings, QtSettings>;
TYPED_TEST_SUITE(SettingsContract, Backends);

TYPED_TEST(SettingsContract, DefaultsWriteAndRemove) {
    TypeParam settings;
    // With QtSettings an earlier test may have left a scheme in the shared file, so it is cleared
    // first. SetupWizard needs no clearing, because no test here stores it through QtSettings.
    settings.remove(Setting::StartupScheme);
    EXPECT_EQ(settings.value(Setting::SetupWizard), kYes);
    settings.setValue(Setting::StartupScheme, "英文:办公");
    settings.setValue(Setting::AutoStart, kNo);
    EXPECT_EQ(settings.value(Setting::StartupScheme), "英文:办公");
    EXPECT_EQ(settings.value(Setting::AutoStart), kNo);
    settings.remove(Setting::StartupScheme);
    EXPECT_EQ(settings.value(Setting::StartupScheme), "无");
}

// Every integer setting reads a stored text the same way, whoever reads it.
TEST(TypedSettings, AnIntegerIsItsDefaultWhenUnreadableAndInsideItsRangeOtherwise) {
    struct Case {
        Setting key;
        std::string stored;
        int expected;
    };
    // A number must fill the whole text: "70abc" and " 70" give the default 50, not 70. A readable
    // number outside the range moves to the nearest end instead, so "150" becomes 100, "-3"
    // becomes 0 and a ReaderVolume of "0" becomes 1.
    const Case cases[] = {
        {Setting::Strictness, "70", 70},    {Setting::Strictness, "loud", 50},
        {Setting::Strictness, "70abc", 50}, {Setting::Strictness, " 70", 50},
        {Setting::Strictness, "", 50},      {Setting::Strictness, "150", 100},
        {Setting::Strictness, "-3", 0},     {Setting::ReaderVolume, "0", 1},
        {Setting::ReaderVolume, "x", 100},  {Setting::ReaderSpeed, "99", 20},
    };
    for (const Case& c : cases) {
        // Each case gets fresh settings, so no stored text carries over to the next.
        MemorySettings settings;
        settings.setValue(c.key, c.stored);
        EXPECT_EQ(settings.integer(c.key), c.expected)
            << settingEntry(c.key).name << " " << c.stored;
    }
    MemorySettings settings;
    EXPECT_EQ(settings.integer(Setting::Strictness), 50) << "missing: the default";
    settings.setInteger(Setting::ReaderSpeed, 3);
    EXPECT_EQ(settings.value(Setting::ReaderSpeed), "3");
}

TEST(TypedSettings, YesIsOnlyTheStoredYes) {
    MemorySettings settings;
    EXPECT_TRUE(settings.yes(Setting::SetupWizard)) << "the default";
    EXPECT_FALSE(settings.yes(Setting::AutoStart)) << "the default";
    settings.setYes(Setting::AutoStart, true);
    EXPECT_EQ(settings.value(Setting::AutoStart), kYes);
    // A stored text other than kYes means no, even where the default is yes. Unlike an unreadable
    // integer, it does not fall back to the default.
    settings.setValue(Setting::SetupWizard, "yes");
    EXPECT_FALSE(settings.yes(Setting::SetupWizard));
    settings.setYes(Setting::SetupWizard, false);
    EXPECT_EQ(settings.value(Setting::SetupWizard), kNo);
}

TEST(QtSettings, LivesInTheUserIniFileAndIsSeenByAFreshInstance) {
    {
        // The inner block ends the writer's life before the reader is made, so the two never exist
        // together.
        QtSettings writer;
        writer.setValue(Setting::OperatingMode, "2");
        writer.setValue(Setting::AutoStart, kYes);
    }
    QtSettings reader;
    // stored() is asked instead of value(), because value() would fill in a default and could hide
    // a lost write.
    EXPECT_EQ(reader.stored(Setting::OperatingMode), "2");
    EXPECT_EQ(reader.stored(Setting::AutoStart), kYes);
    EXPECT_TRUE(QFile::exists(iniFileName()));
}

// A file edited by hand holds values as the user typed them; each reads back as that text.
TEST(QtSettings, ReadsBackTheTextOfAHandEditedFileCommasIncluded) {
    {
        // When this test runs alone, no QtSettings has made the folder yet, and QFile does not
        // create parent folders.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(iniFileName()).path()));
        QFile ini(iniFileName());
        // Truncating drops what earlier tests stored, so Language is certainly missing below. The
        // block closes the file before QtSettings reads it.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text mixes keys before any section, keys under [General] and keys in a named
        // section, CRLF and LF line ends, and spaces around an equals sign. QSettings' own ini
        // format would take an unquoted comma as a list separator.
        ini.write(
            "recognizer=text, for now\r\n"
            "[General]\r\n"
            "textRecognizerLanguages=0,1\r\n"
            "load=中文:a, b\r\n"
            "moshi = 2\r\n"
            "\r\n"
            "[speech]\n"
            "microphone=Built-in Audio, Analog Stereo\n"
            "englishModel=/opt/model\n");
    }
    QtSettings settings;
    const struct {
        Setting key;
        const char* text;
    } cases[] = {
        {Setting::Recognizer, "text, for now"},
        {Setting::TextRecognizerLanguages, "0,1"},
        {Setting::StartupScheme, "中文:a, b"},
        {Setting::OperatingMode, "2"},
        {Setting::Microphone, "Built-in Audio, Analog Stereo"},
        {Setting::EnglishModel, "/opt/model"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings.value(c.key), c.text) << settingEntry(c.key).name;
    }
    EXPECT_EQ(settings.value(Setting::Language), "0") << "a missing value reads as its default";
}

TEST(QtSettings, AValueWithCommasWrittenByTheProgramReadsBackUnchanged) {
    // Each text holds something the QSettings ini format treats specially: commas separate lists,
    // a leading @ marks a typed value, a backslash starts an escape, and outer spaces are lost
    // without quotes.
    for (const char* text : {"中文:a,b", "0, 1", ",", " leading and trailing ", "@at", "x\\y"}) {
        QtSettings writer;
        writer.setValue(Setting::StartupScheme, text);
        // The writer is still alive here, so the value has to be visible to another instance
        // before the writer is destroyed.
        EXPECT_EQ(QtSettings().stored(Setting::StartupScheme), text);
    }
}

// Files of this process stop growing at a size, as on a full disk: a write past it is cut short.
class FileSizeLimit {
public:
    // Only the soft limit is lowered; the hard limit stays, so the destructor may raise the soft
    // one again without privileges. SIGXFSZ is ignored before the limit takes effect, because its
    // default action ends the process; ignored, the write fails with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in the reverse order: the old limit returns first, so the signal's default action is
    // never back while the small limit still holds.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }
    // A copy would restore the limit and the handler a second time, at the wrong moment.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

// Gives the raw bytes; a file that cannot be opened gives an empty string.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QtSettings, AWriteThatTheDiskCutsShortLeavesTheOldFile) {
    QTemporaryDir dir;
    const std::filesystem::path ini = dir.filePath(QStringLiteral("full.ini")).toStdString();
    // Larger than Qt's lock file, which must still be written.
    const std::string model = "/opt/" + std::string(1000, 'm');
    QtSettings(ini).setValue(Setting::EnglishModel, model);
    const std::string before = fileBytes(ini);
    // Proves that the first write reached the file; otherwise comparing two empty strings below
    // would pass.
    ASSERT_GT(before.size(), model.size());
    {
        // The limit leaves 16 bytes beyond the present size, while the new scheme alone needs 200,
        // so a full rewrite cannot fit.
        const FileSizeLimit full(before.size() + 16);
        QtSettings(ini).setValue(Setting::StartupScheme, std::string(200, 'x'));
    }
    EXPECT_EQ(fileBytes(ini), before);
    const QtSettings reader(ini);
    EXPECT_EQ(reader.stored(Setting::EnglishModel), model);
    // The failed value must be absent altogether, not stored in part.
    EXPECT_EQ(reader.stored(Setting::StartupScheme), std::nullopt);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("full.ini")});
}

}  // namespace
}  // namespace orvoca
