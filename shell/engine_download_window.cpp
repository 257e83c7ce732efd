// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/engine_download_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace orvoca {
namespace {

// On Debian the engine comes as packages (the same as scripts/install-deps.sh installs), so the
// hints name the packages and their pages instead of installer downloads.
QString packageLink(const char* package) {
    return QStringLiteral(
               "<a href=\"https://packages.debian.org/bookworm/%1\">"
               "https://packages.debian.org/bookworm/%1</a>")
        .arg(QString::fromUtf8(package));
}

QLabel* addText(QWidget* parent, QLayout* layout, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(true);
    layout->addWidget(label);
    return label;
}

QGroupBox* addGroup(QWidget* parent, const QString& caption, const QStringList& lines,
                    const std::initializer_list<const char*>& packages) {
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    for (const auto& line : lines) addText(group, layout, line);
    for (const char* package : packages) addText(group, layout, packageLink(package));
    return group;
}

}  // namespace

EngineDownloadWindow::EngineDownloadWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("语音识别引擎下载提示:"));
    // The hints scroll when the screen is too small for them, instead of losing their last lines.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("滚动区"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    auto* heading = addText(content, layout,
                            QStringLiteral("本软件需要语音识别引擎支持，否则将不能进行识别！"
                                           "如果没有安装该引擎，“语音控制”菜单将为灰色不能用。"
                                           "系统没有检测到语音引擎，请按以下步骤进行安装："));
    heading->setObjectName(QStringLiteral("标题"));
    auto* first = addGroup(
        content, QStringLiteral("第一步：安装英文识别引擎：PocketSphinx"),
        {QStringLiteral("在终端中运行：sudo apt-get install pocketsphinx pocketsphinx-en-us "
                        "libpocketsphinx-dev libsphinxbase-dev sphinxbase-utils"),
         QStringLiteral("注意：请先安装完这一步以后，再执行第二步。")},
        {"pocketsphinx", "pocketsphinx-en-us", "sphinxbase-utils"});
    first->setObjectName(QStringLiteral("第一步"));
    auto* second =
        addGroup(content, QStringLiteral("第二步：安装中文识别所需的语音合成：espeak-ng"),
                 {QStringLiteral("注意：请先安装完第一步“英文语音识别引擎”后，再执行这一步。"),
                  QStringLiteral("在终端中运行：sudo apt-get install espeak-ng libespeak-ng-dev 。"
                                 "安装完后，重新运行本软件即可。")},
                 {"espeak-ng", "libespeak-ng-dev", "sox"});
    second->setObjectName(QStringLiteral("第二步"));
    // Without a Mandarin model Chinese dictation is unavailable; with one, Chinese commands may
    // also go through it (setting speech/chineseRoute).
    auto* third = addGroup(
        content, QStringLiteral("第三步（可选）：安装普通话声学模型"),
        {QStringLiteral("要更准确地识别中文命令并使用中文听写，请下载一个 PocketSphinx 格式的普通话"
                        "声学模型（例如 CMU Sphinx 的 tdt_sc_8k，含 mdef 文件的模型文件夹、"
                        "发音词典 *.dic 和语言模型 *.DMP 或 *.lm.bin），放在一个文件夹中。"),
         QStringLiteral("把这个文件夹放到 ~/.local/share/Orvoca/models/zh（有 $XDG_DATA_HOME 时为 "
                        "$XDG_DATA_HOME/Orvoca/models/zh），或在“附加功能 → 用户管理”中把"
                        "“中文模型文件夹”设为该文件夹（设置项 speech/mandarinModel），"
                        "重新开始控制即可。")},
        {});
    third->setObjectName(QStringLiteral("第三步"));
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(third);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // As wide as designed and as high as the hints need at that width, within the screen.
    constexpr int kWidth = 600;
    const QRect screen = this->screen()->availableGeometry();
    const int needed = layout->totalHeightForWidth(kWidth) + 2 * scroll->frameWidth();
    resize(std::min(kWidth, screen.width()), std::min(needed, screen.height() * 9 / 10));
}

}  // namespace orvoca
