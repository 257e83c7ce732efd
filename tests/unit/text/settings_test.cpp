// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/fake/memory_settings.h"
#include "platform/linux/qt/qt_settings.h"

namespace orvoca {
namespace {

// QSettings settles its folders at first use, so the whole program gets one private config home.
class PrivateConfigHome : public ::testing::Environment {
public:
    // GoogleTest calls this once, before the first test and so before a test makes a QtSettings.
    void SetUp() override { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
    QTemporaryDir dir;
};
// Registered while globals are initialized, ahead of the test run. GoogleTest owns the object and
// deletes it; the pointer is kept only to read the folder's path.
auto* const configHome =
    static_cast<PrivateConfigHome*>(::testing::AddGlobalTestEnvironment(new PrivateConfigHome));

// Both back ends obey the same contract.
template <typename T>
class SettingsContract : public ::testing::Test {};
using Backends = ::testing::Types<MemorySettings, QtSettings>;
TYPED_TEST_SUITE(SettingsContract, Backends);

TYPED_TEST(SettingsContract, DefaultsWriteAndRemove) {
    TypeParam settings;
    settings.remove("load");
    // This key is not written by any test here, so the default must come back. In the checks below
    // the default differs from the stored value, so a lost write would show.
    EXPECT_EQ(settings.value("xiangdao", kYes), kYes);
    settings.setValue("load", "英文:办公");
    settings.setValue("start", kNo);
    EXPECT_EQ(settings.value("load", "无"), "英文:办公");
    EXPECT_EQ(settings.value("start", kYes), kNo);
    settings.remove("load");
    EXPECT_EQ(settings.value("load", "无"), "无");
}

TEST(QtSettings, LivesInTheUserIniFileAndIsSeenByAFreshInstance) {
    {
        // The inner block destroys the writer before the reader is made, so the values must
        // outlive the object that wrote them.
        QtSettings writer;
        writer.setValue("moshi", "2");
        writer.setValue("start", kYes);
    }
    QtSettings reader;
    EXPECT_EQ(reader.value("moshi", "1"), "2");
    EXPECT_EQ(reader.value("start", kNo), kYes);
    EXPECT_TRUE(
        QFile::exists(configHome->dir.path() + QStringLiteral("/Tavro软件系列/Orvoca.ini")));
}

}  // namespace
}  // namespace orvoca
