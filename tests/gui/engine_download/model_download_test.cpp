// SPDX-License-Identifier: GPL-3.0-or-later
// The engine window's Mandarin model download against a local HTTP server on 127.0.0.1: the
// shared model installed whole, a broken, missing or cancelled file changing nothing, the
// setting's file list refused when it could write outside the folder; and what the window says
// about the engine.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fake/memory_settings.h"
#include "platform/linux/qt/qt_http_client.h"
#include "platform/user_data_folder.h"
#include "tests/gui/support/window_harness.h"
#include "tests/gui/update_check/local_http_server.h"
#include "windows/engine_download_window.h"
#include "windows/mandarin_model_download.h"

namespace orvoca::test {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sha256(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Every file below `folder` with its content, by relative path.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = contentOf(entry.path());
    }
    return files;
}

bool waitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The engine window with the download offered, its user data folder a temporary one.
class ModelDownloadTest : public ::testing::Test {
protected:
    ModelDownloadTest() {
        application();
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.path().toStdString()));
    }
    ~ModelDownloadTest() override { qunsetenv("XDG_DATA_HOME"); }

    // Serves the files under "/<path>" and names them in the setting.
    void offer(LocalHttpServer& server, const std::map<std::string, std::string>& files,
               const std::map<std::string, std::string>& served) {
        std::string list;
        for (const auto& [path, content] : files) {
            list += path + " " + sha256(content) + " " + server.base() + "/" + path + ";";
        }
        for (const auto& [path, content] : served) server.answer("/" + path, {200, content});
        settings.setValue(Setting::MandarinDownload, list);
    }
    // Clicks the download button and waits until the window says how it ended.
    QString download(EngineDownloadWindow& window) {
        auto* state = window.findChild<QLabel*>(QStringLiteral("下载状态"));
        window.findChild<QPushButton*>(QStringLiteral("下载普通话模型"))->click();
        waitFor([&] { return !state->text().startsWith(QStringLiteral("正在下载")); }, 120000);
        return state->text();
    }

    QTemporaryDir data;
    MemorySettings settings;
    QtHttpClient http;
};

// The shared model folder, served file by file as its SHA256SUMS lists it, is installed whole.
TEST_F(ModelDownloadTest, TheSharedMandarinModelIsDownloadedCheckedAndInstalled) {
    const char* source = std::getenv("ORVOCA_SOURCE_DIR");
    const fs::path shared = fs::path(source ? source : ".") / ".." / "shared" / "models" / "zh";
    if (!fs::exists(shared / "SHA256SUMS"))
        GTEST_SKIP() << "the Mandarin models are not at ../shared/models/zh";
    std::map<std::string, std::string> files;
    std::ifstream sums(shared / "SHA256SUMS");
    for (std::string sum, path; sums >> sum >> path;) {
        const std::string relative = path.substr(path.starts_with("./") ? 2 : 0);
        files[relative] = contentOf(shared / relative);
        ASSERT_EQ(sha256(files[relative]), sum) << relative;
    }
    LocalHttpServer server;
    offer(server, files, files);
    EngineDownloadWindow window({}, &settings, &http);
    std::vector<int> shown;
    QObject::connect(window.findChild<QProgressBar*>(QStringLiteral("下载进度")),
                     &QProgressBar::valueChanged, [&](int v) { shown.push_back(v); });
    EXPECT_TRUE(download(window).contains(QStringLiteral("已经下载并安装")));
    EXPECT_EQ(filesIn(userMandarinModelFolder()), files);
    EXPECT_FALSE(fs::exists(userMandarinModelFolder().string() + ".download"));
    ASSERT_GT(shown.size(), 2u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 100);
}

// An earlier model stays byte for byte when a file comes broken or not at all, or when the user
// cancels or closes the window while a file is on its way.
TEST_F(ModelDownloadTest, ABrokenMissingOrCancelledDownloadChangesNothing) {
    const fs::path folder = userMandarinModelFolder();
    fs::create_directories(folder / "acoustic");
    std::ofstream(folder / "acoustic" / "mdef") << "the user's earlier model";
    const auto before = filesIn(folder);
    const std::map<std::string, std::string> files = {{"model.dic", "我 w o\n"},
                                                      {"acoustic/means", "means"}};
    struct Case {
        const char* name;
        std::map<std::string, std::string> served;
        const char* told;
    };
    const Case cases[] = {
        {"broken", {{"model.dic", "我 w o\n"}, {"acoustic/means", "mean"}}, "校验和不符"},
        {"missing", {{"model.dic", "我 w o\n"}}, "下载“acoustic/means”失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server;
        offer(server, files, c.served);
        EngineDownloadWindow window({}, &settings, &http);
        const QString told = download(window);
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("原有的文件没有改变")));
        EXPECT_EQ(filesIn(folder), before);
        EXPECT_FALSE(fs::exists(folder.string() + ".download"));
    }

    // A server that never answers: cancelled by the button, then by closing the window.
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closed" : "cancelled");
        LocalHttpServer server;
        offer(server, files, {});
        for (const auto& [path, content] : files) server.answer("/" + path, {200, "", true});
        {
            EngineDownloadWindow window({}, &settings, &http);
            window.findChild<QPushButton*>(QStringLiteral("下载普通话模型"))->click();
            ASSERT_TRUE(waitFor([&] { return !server.requests.empty(); }, 10000));
            ASSERT_TRUE(fs::exists(folder.string() + ".download"));
            if (byClosing) {
                window.reject();
            } else {
                window.findChild<QPushButton*>(QStringLiteral("取消下载"))->click();
                EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("下载状态"))
                                ->text()
                                .contains(QStringLiteral("下载已取消")));
            }
        }
        EXPECT_EQ(filesIn(folder), before);
        EXPECT_FALSE(fs::exists(folder.string() + ".download"));
    }
}

TEST(ModelFileList, TheDefaultListParsesAndAListThatLeavesTheFolderIsRefused) {
    const auto defaults =
        parseModelFiles(std::string(settingEntry(Setting::MandarinDownload).defaultValue));
    ASSERT_TRUE(defaults.has_value());
    EXPECT_EQ(defaults->size(), 17u);
    for (const ModelFile& file : *defaults)
        EXPECT_TRUE(file.url.starts_with("https://")) << file.path;
    const std::string sum(64, 'a');
    const std::vector<std::string> refused = {"../evil " + sum + " https://a/b",
                                              "/etc/x " + sum + " https://a/b",
                                              "a/../../x " + sum + " https://a/b",
                                              "x abc https://a/b",
                                              "x " + sum + " file:///etc/x",
                                              "x " + sum + " https://a/b extra",
                                              "x " + sum,
                                              ""};
    for (const std::string& bad : refused) {
        EXPECT_FALSE(parseModelFiles(bad).has_value()) << bad;
    }
    EXPECT_TRUE(parseModelFiles("a/b.dic " + sum + " http://127.0.0.1:1/b;").has_value());
}

// What the heading says: missing parts in a user's words, no "not detected" while the engine
// works; the steps name no -dev package and the right menu for the model folder.
TEST(EngineStatusText, SaysWhatIsThereAndWhatIsMissing) {
    application();
    const QString notDetected = QStringLiteral("系统没有检测到语音识别引擎");
    struct Case {
        EngineStatus status;
        bool engineMissing;
        const char* says;
    };
    const Case cases[] = {
        {{{}, false}, true, "还没有普通话模型"},
        {{{.englishPhrases = true, .englishDictation = true}, false},
         false,
         "中文命令识别还缺少 espeak-ng"},
        {{{.chinesePhrases = true, .englishPhrases = true, .englishDictation = true}, false},
         false,
         "中文语音打字不能使用"},
        {{{true, true, true, true}, true}, false, "普通话模型已经安装"},
    };
    for (const Case& c : cases) {
        const QString text = engineStatusText(c.status);
        EXPECT_EQ(text.contains(notDetected), c.engineMissing) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
    }
    EngineDownloadWindow window({{true, true, true, true}, true});
    QString all;
    for (const QLabel* label : window.findChildren<QLabel*>()) all += label->text();
    EXPECT_FALSE(all.contains(notDetected));
    EXPECT_FALSE(all.contains(QStringLiteral("-dev")));
    EXPECT_TRUE(all.contains(QStringLiteral("用户管理 → 语音设置")));
    // Without settings and a client nothing is offered for download.
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("下载普通话模型")), nullptr);
}

}  // namespace
}  // namespace orvoca::test
