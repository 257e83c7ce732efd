// SPDX-License-Identifier: GPL-3.0-or-later
// The built schemetool, run as a process the way a user or the build runs it.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/linux/qt/qt_text.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {
namespace {

// Runs the schemetool program as a child process and checks its exit code, standard output and
// standard error. In the fixture, run() puts --folder and the path of a temporary program folder
// before the arguments, and runTool() starts the process, waits for its end and returns what it
// left as a Result. input() stores text in that same folder and gives back the path, which the
// import command then reads. What one command writes stays for the next one, so the order of calls
// within a test matters, while a new test starts with a new folder. The last test goes around
// run() and lets the tool find its folder itself.
struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

std::filesystem::path toolPath() {
    const char* dir = std::getenv("ORVOCA_PROGRAM_DIR");
    // An unset variable is replaced by "", because a path must not be built from a null pointer;
    // the result is then the bare name "schemetool".
    return std::filesystem::path(dir ? dir : "") / "schemetool";
}

Result runTool(const QStringList& args) {
    QProcess tool;
    tool.start(q(toolPath().string()), args);
    // waitForFinished also returns false when the program could not be started. The exit code -1
    // stands for that, for a crash and for a minute without an end, so it cannot be mistaken for
    // the 0 or 1 that the tests expect.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {-1, "", "did not finish"};
    return {tool.exitCode(), tool.readAllStandardOutput().toStdString(),
            tool.readAllStandardError().toStdString()};
}

class SchemetoolTest : public ::testing::Test {
protected:
    TestProgramFolder folder;
    // Built from folder, so it must stay declared after it: members are initialized in the order
    // of declaration.
    QString dir = q(folder.path().string());

    Result run(QStringList args) {
        // Prepended back to front: {"list", "0"} becomes --folder, the path, list, 0. The list is
        // taken by value, so the caller's own list, which is still printed in failure messages, is
        // not changed.
        args.prepend(dir);
        args.prepend("--folder");
        return runTool(args);
    }
    // The name is input.txt every time, so run the command that reads it before asking for the
    // next input.
    QString input(const std::string& bytes) {
        folder.writeFile("input.txt", bytes);
        return q((folder.path() / "input.txt").string());
    }
};

TEST_F(SchemetoolTest, ImportThenExportGivesTheInputBackByteForByte) {
    // One entry a line: voice text, a tab, the command with its prefix. Among them are a command
    // with a further tab in it, an empty voice text, an emoji and the same voice text twice, so
    // only the first tab may split a line, and order and duplicates must survive.
    const std::string text =
        "我的电脑\tcom_我的电脑\n"
        "六个汉字正好\ttxt_中文，全角：ＡＢＣ\n"
        "hello world\ttxt_a tab\tinside\n"
        "\texe_/bin/true\n"
        "😀\tweb_https://example.org/?q=中文&x=1\n"
        "复制\tkey_^c\n"
        "复制\tkey_the second one is kept too\n";
    const Result imported = run({"import", "0", "导入", input(text)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.err, "");
    const Result exported = run({"export", "0", "导入"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(exported.out, text);

    EXPECT_EQ(run({"list", "0"}).out, "导入\n");
    EXPECT_EQ(run({"list", "1"}).out, "");
    const Result shown = run({"show", "0", "导入"});
    EXPECT_EQ(shown.exitCode, 0);
    // show turns the prefix into a column of its own: com_ becomes 内置命令 and key_ becomes 模拟键盘,
    // with the rest of the command after it.
    EXPECT_NE(shown.out.find("我的电脑\t内置命令\t我的电脑\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("复制\t模拟键盘\t^c\n"), std::string::npos) << shown.out;

    // A second import under the same name changes nothing.
    const Result again = run({"import", "0", "导入", input("新\tkey_x\n")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("已存在"), std::string::npos) << again.err;
    EXPECT_EQ(run({"export", "0", "导入"}).out, text);
}

TEST_F(SchemetoolTest, BindsSchemesToProgramsWindowClasses) {
    ASSERT_EQ(run({"create", "0", "终端"}).exitCode, 0);
    ASSERT_EQ(run({"create", "0", "网页"}).exitCode, 0);
    EXPECT_EQ(run({"programs", "0"}).out, "");
    ASSERT_EQ(run({"bind", "0", "终端", "XTerm", "kitty"}).exitCode, 0);
    ASSERT_EQ(run({"bind", "0", "网页", "firefox-esr"}).exitCode, 0);
    EXPECT_EQ(run({"programs", "0"}).out, "XTerm\t终端\nkitty\t终端\nfirefox-esr\t网页\n");
    // A class bound elsewhere moves; unbinding names classes, in any case.
    ASSERT_EQ(run({"bind", "0", "网页", "KITTY"}).exitCode, 0);
    ASSERT_EQ(run({"unbind", "0", "xterm"}).exitCode, 0);
    // KITTY matches the kitty bound before, so that row leaves 终端 and appears at the end under 网页
    // in its new spelling; xterm takes away XTerm. Two of the three old rows are gone and one is
    // new.
    EXPECT_EQ(run({"programs", "0"}).out, "firefox-esr\t网页\nKITTY\t网页\n");
    EXPECT_EQ(run({"programs", "1"}).out, "") << "per language";

    // A scheme that does not exist, a class name with a leading blank, a scheme name with a path
    // in it, a language that is no plain file name, and a language without a folder.
    const struct {
        QStringList args;
        std::string message;
    } refusals[] = {
        {{"bind", "0", "无此方案", "XTerm"}, "不存在"},
        {{"bind", "0", "终端", " padded"}, "窗口类名"},
        {{"bind", "0", "../终端", "XTerm"}, "不存在"},
        {{"programs", ".."}, "文件名"},
        {{"unbind", "7", "XTerm"}, "方案文件夹不存在"},
    };
    for (const auto& r : refusals) {
        const Result result = run(r.args);
        EXPECT_EQ(result.exitCode, 1) << r.args.join(' ').toStdString();
        EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
    }
    // The same list as before the loop: a refused bind or unbind must not change a binding.
    EXPECT_EQ(run({"programs", "0"}).out, "firefox-esr\t网页\nKITTY\t网页\n");
}

TEST_F(SchemetoolTest, CrLfLinesAndABomAreRead) {
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows; joined to the text, the "a" would become part of \xBF.
    ASSERT_EQ(run({"import", "1", "crlf",
                   input("\xEF\xBB\xBF"
                         "a\tkey_a\r\nb\tkey_b")})
                  .exitCode,
              0);
    // Neither the mark nor the carriage returns are kept, and the last entry gets the line break
    // that its input lacked.
    EXPECT_EQ(run({"export", "1", "crlf"}).out, "a\tkey_a\nb\tkey_b\n");
}

TEST_F(SchemetoolTest, ErrorsGoToStderrWithExitCodeOne) {
    folder.writeFile("fangan/0/坏.fga", "this is no database, just some text\n");
    ASSERT_EQ(run({"create", "0", "空"}).exitCode, 0);
    // Some inputs sit just over an edge: seven Chinese characters where six are accepted above,
    // and exe_ with 197 letters, 201 characters in all. In "\xCE\xD2" the first byte calls for a
    // continuation byte, which the second is not, so it is no UTF-8.
    struct Case {
        QStringList args;
        std::string inputText;  // written to input.txt when an argument is "@input"
        std::string message;    // part of the message
    } const cases[] = {
        {{"show", "0", "坏"}, "", "不是有效的方案文件"},
        {{"export", "0", "坏"}, "", "坏.fga"},
        {{"show", "0", "无此"}, "", "不存在"},
        {{"create", "0", "空"}, "", "已存在"},
        {{"create", "0", "../逃出"}, "", "文件名"},
        {{"create", "5", "x"}, "", "方案文件夹不存在"},
        {{"list", ".."}, "", "文件名"},
        {{"list", "2"}, "", "方案文件夹不存在"},
        {{"import", "0", "无表", "@input"}, "一\tkey_1\n二 key_2\n", "第 2 行"},
        {{"import", "0", "太长", "@input"}, "七个汉字超出了\tkey_1\n", "语音文字超过"},
        {{"import", "0", "太长", "@input"},
         std::string("一\texe_") + std::string(197, 'a') + "\n",
         "执行命令超过"},
        {{"import", "0", "非文字", "@input"}, "\xCE\xD2\tkey_1\n", "UTF-8"},
        {{"import", "0", "缺文件", "/no/such/file.txt"}, "", "无法读取"},
        {{}, "", "用法"},
        {{"delete", "0", "空"}, "", "用法"},
        {{"show", "0"}, "", "用法"},
    };
    for (const auto& c : cases) {
        QStringList args = c.args;
        // Works on a copy of the case's arguments, and writes input.txt just before the run that
        // reads it, so the cases can share the one file.
        for (auto& a : args) {
            if (a == "@input") a = input(c.inputText);
        }
        const Result r = run(args);
        const std::string what = args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 1) << what;
        // The message belongs on standard error alone; an export sent to a file or pipe must not
        // carry error text as if it were entries.
        EXPECT_EQ(r.out, "") << what;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << what << ": " << r.err;
    }
    // A refused import leaves no scheme behind; the damaged file is left as it was.
    EXPECT_EQ(run({"list", "0"}).out.find("无表"), std::string::npos);
    std::ifstream damaged(folder.path() / "fangan/0/坏.fga", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}),
              "this is no database, just some text\n");
}

TEST(Schemetool, UsesItsOwnFolderByDefault) {
    // Calls runTool directly, so no --folder is passed.
    const Result listed = runTool({"list", "0"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    // Looks for one scheme only, as the folder may hold others as well.
    EXPECT_NE(listed.out.find("常用命令\n"), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace orvoca::test
