// SPDX-License-Identifier: GPL-3.0-or-later
// The help text installed with the program: code page 936 with CR LF, and it explains every
// command kind and every built-in command.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "commands/builtin_names.h"
#include "platform/text.h"

namespace orvoca {
namespace {

TEST(HelpContent, TheInstalledFileIsCodePage936WithCrLfAndCoversEveryCommand) {
    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    std::ifstream in(std::filesystem::path(folder) / "help" / "shuoming.txt", std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_FALSE(isValidUtf8(bytes));  // Chinese text in GB18030 is not valid UTF-8
    const auto text = fromCodePage936(bytes);
    ASSERT_TRUE(text.has_value());
    std::size_t bareLineFeeds = 0;
    for (std::size_t i = 0; i < text->size(); ++i)
        bareLineFeeds += (*text)[i] == '\n' && (i == 0 || (*text)[i - 1] != '\r');
    EXPECT_EQ(bareLineFeeds, 0U);
    for (const char* kind : {"exe_", "web_", "key_", "mou_", "txt_", "com_", "bat_"})
        EXPECT_NE(text->find(kind), std::string::npos) << kind;
    for (const auto name : builtInCommandNames)
        EXPECT_NE(text->find("com_" + std::string(name)), std::string::npos) << name;
    for (const char* key : {"{ENTER}", "{CTRLDOWN}", "{ASC ", "\\n", "^", "!", "+"})
        EXPECT_NE(text->find(key), std::string::npos) << key;
}

// What the text says of a command is what the command does here.
TEST(HelpContent, SaysWhatTheCommandsDoOnThisDesktop) {
    const char* folder = std::getenv("ORVOCA_PROGRAM_DIR");
    ASSERT_NE(folder, nullptr);
    const auto text = readDataTextFile(std::filesystem::path(folder) / "help" / "shuoming.txt");
    ASSERT_TRUE(text.has_value());
    // An address without a scheme opens as http://.
    EXPECT_EQ(text->find("不会自动加 http://"), std::string::npos);
    EXPECT_NE(text->find("自动加上 http://"), std::string::npos);
    // The power commands wait for their countdown, which a key, a click or "取消" stops.
    for (const char* name : {"com_关机", "com_重启", "com_注销"}) {
        const auto line =
            text->substr(text->find(name), text->find('\r', text->find(name)) - text->find(name));
        EXPECT_NE(line.find("倒计时 10 秒后"), std::string::npos) << name;
    }
    EXPECT_NE(text->find("倒计时中按任意键、点击鼠标或说“取消”，即可取消"), std::string::npos);
}

}  // namespace
}  // namespace orvoca
