// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/engine_download_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "commands/missing_program.h"
#include "platform/user_data_folder.h"
#include "windows/mandarin_model_download.h"

namespace orvoca {
namespace {

// On Debian the engine comes as packages (the same as scripts/install-deps.sh installs), so the
// hints name the packages and their pages instead of installer downloads.
QString packageLink(const char* package) {
    // One arg call fills both %1 places, so the package name ends the link's target and its
    // visible text alike.
    return QStringLiteral(
               "<a href=\"https://packages.debian.org/bookworm/%1\">"
               "https://packages.debian.org/bookworm/%1</a>")
        .arg(QString::fromUtf8(package));
}

}  // namespace

// The label belongs to the parent and is returned so that the caller can name it or, as with the
// download state, change its text later.
QLabel* EngineDownloadWindow::addText(QWidget* parent, QLayout* layout, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The constructor sets links_ before it makes the first label, so all labels of one window
    // take the same branch.
    if (links_) {
        // A desktop without a browser takes nothing: the user is told instead of seeing no answer.
        connect(label, &QLabel::linkActivated, this, [this](const QString& link) {
            const std::string address = link.toStdString();
            if (!links_->hyperlink.open(LinkKind::WebAddress, address))
                links_->dialogs.message(linkNotOpenedMessage(LinkKind::WebAddress, address), "");
        });
    } else {
        // With this on, Qt opens the address itself and does not emit linkActivated.
        label->setOpenExternalLinks(true);
    }
    layout->addWidget(label);
    return label;
}

// Fills the box from top to bottom: the lines first, then one link for each package, none for an
// empty list. The box is not placed in an outer layout here; the constructor does that once all
// three exist.
QGroupBox* EngineDownloadWindow::addGroup(QWidget* parent, const QString& caption,
                                          const QStringList& lines,
                                          const std::initializer_list<const char*>& packages) {
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    for (const auto& line : lines) addText(group, layout, line);
    for (const char* package : packages) addText(group, layout, packageLink(package));
    return group;
}

// Joins two independent findings: one sentence about the phrase recognisers, then one about the
// Mandarin model. With English phrases present, Chinese phrases missing and a model folder in
// place, the text says that English works, names espeak-ng as missing and ends by saying the model
// is installed.
QString engineStatusText(const EngineStatus& status) {
    const SpeechAvailability& a = status.available;
    QString text;
    // This test must come first: each later one looks at a single flag and would also match when
    // both are missing.
    if (!a.englishPhrases && !a.chinesePhrases)
        text = QStringLiteral(
            "系统没有检测到语音识别引擎（PocketSphinx 和它的英文模型），"
            "请按以下步骤进行安装：");
    else if (!a.chinesePhrases)
        text = QStringLiteral(
            "英文识别可以使用；中文命令识别还缺少 espeak-ng 的普通话发音，"
            "请按第二步安装。");
    else if (!a.englishPhrases)
        text = QStringLiteral(
            "中文命令识别可以使用；英文识别还缺少 PocketSphinx 的英文模型，"
            "请按第一步安装。");
    else
        text = QStringLiteral("语音识别引擎已经安装，中文和英文命令识别都可以使用。");
    // The || binds tighter than the ?:, so either a model folder or working dictation selects the
    // first sentence.
    text += status.mandarinModel || a.chineseDictation
                ? QStringLiteral("普通话模型已经安装。")
                : QStringLiteral(
                      "还没有普通话模型，所以中文语音打字不能使用；"
                      "可以按第三步下载。");
    return text;
}

// The settings, the client and the two objects inside links are kept by pointer or reference, not
// copied, so they must outlive the window.
EngineDownloadWindow::EngineDownloadWindow(EngineStatus status, Settings* settings,
                                           HttpClient* http, QWidget* parent,
                                           std::optional<LinkOpening> links)
    : QDialog(parent), settings_(settings), http_(http), links_(links) {
    setWindowTitle(QStringLiteral("语音识别引擎下载提示:"));
    // The hints scroll when the screen is too small for them, instead of losing their last lines.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("滚动区"));
    // Lets the content take the width of the scroll area, so the wrapped labels reflow when the
    // window is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    auto* heading = addText(content, layout,
                            QStringLiteral("本软件需要语音识别引擎支持，否则将不能进行识别！"
                                           "如果没有安装该引擎，“语音控制”菜单将为灰色不能用。") +
                                engineStatusText(status));
    heading->setObjectName(QStringLiteral("标题"));
    auto* first = addGroup(
        content, QStringLiteral("第一步：安装英文识别引擎：PocketSphinx"),
        {QStringLiteral("在终端中运行：sudo apt-get install pocketsphinx pocketsphinx-en-us"),
         QStringLiteral("注意：请先安装完这一步以后，再执行第二步。")},
        {"pocketsphinx", "pocketsphinx-en-us"});
    first->setObjectName(QStringLiteral("第一步"));
    auto* second =
        addGroup(content, QStringLiteral("第二步：安装中文识别所需的语音合成：espeak-ng"),
                 {QStringLiteral("注意：请先安装完第一步“英文语音识别引擎”后，再执行这一步。"),
                  QStringLiteral("在终端中运行：sudo apt-get install espeak-ng 。"
                                 "安装完后，重新运行本软件即可。")},
                 {"espeak-ng"});
    second->setObjectName(QStringLiteral("第二步"));
    // Without a Mandarin model Chinese dictation is unavailable; with one, Chinese commands may
    // also go through it (setting speech/chineseRoute).
    auto* third = addGroup(
        content, QStringLiteral("第三步（可选）：安装普通话声学模型"),
        {QStringLiteral("中文语音打字需要 CMU Sphinx 的普通话模型（声学模型、发音词典和语言模型，"
                        "约 20 MB）。点“下载普通话模型”，程序会从 CMU Sphinx 的公开代码库下载、"
                        "逐个校验，完整无误后放到 ~/.local/share/Orvoca/models/zh（有 "
                        "$XDG_DATA_HOME 时为 $XDG_DATA_HOME/Orvoca/models/zh）。"),
         QStringLiteral("也可以自己下载这些文件放到一个文件夹中，再在“附加功能 → 用户管理 → "
                        "语音设置”中把“中文模型文件夹”设为该文件夹（设置项 speech/mandarinModel），"
                        "然后重新开始控制。")},
        {});
    third->setObjectName(QStringLiteral("第三步"));
    // Both are needed: startDownload reads the file list from the settings and passes the client
    // on. Otherwise the control pointers stay null, and nothing is connected that would use them.
    if (settings_ != nullptr && http_ != nullptr) {
        // The cast holds because addGroup gives its boxes a QVBoxLayout; another layout type there
        // would break it.
        auto* rows = static_cast<QVBoxLayout*>(third->layout());
        auto* buttons = new QHBoxLayout;
        download_ = new QPushButton(QStringLiteral("下载普通话模型"), third);
        download_->setObjectName(QStringLiteral("下载普通话模型"));
        cancel_ = new QPushButton(QStringLiteral("取消下载"), third);
        cancel_->setObjectName(QStringLiteral("取消下载"));
        // One of the two buttons is enabled at a time; startDownload and finishDownload swap them,
        // which keeps a second download from starting over a running one.
        cancel_->setEnabled(false);
        buttons->addWidget(download_);
        buttons->addWidget(cancel_);
        buttons->addStretch();
        rows->addLayout(buttons);
        progress_ = new QProgressBar(third);
        progress_->setObjectName(QStringLiteral("下载进度"));
        progress_->setRange(0, 100);
        progress_->setValue(0);
        rows->addWidget(progress_);
        downloadState_ = addText(third, rows, QString());
        downloadState_->setObjectName(QStringLiteral("下载状态"));
        connect(download_, &QPushButton::clicked, this, &EngineDownloadWindow::startDownload);
        connect(cancel_, &QPushButton::clicked, this, [this] {
            // running_ is empty until the first download starts. The buttons are not touched here;
            // they change back when the outcome reaches finishDownload.
            if (running_) running_->cancel();
        });
    }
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
    // The outer layout has no margins, so only the scroll area's frame is added to the height of
    // the hints.
    const int needed = layout->totalHeightForWidth(kWidth) + 2 * scroll->frameWidth();
    // With 1000 pixels of available height, hints needing 1200 get 900 and scroll, while hints
    // needing 700 get 700.
    resize(std::min(kWidth, screen.width()), std::min(needed, screen.height() * 9 / 10));
}

// Defined here because deleting through unique_ptr needs the complete MandarinModelDownload, which
// the header only declares.
EngineDownloadWindow::~EngineDownloadWindow() = default;

// The list is parsed at each click, so a changed setting counts without reopening the window.
void EngineDownloadWindow::startDownload() {
    const auto files = parseModelFiles(settings_->value(Setting::MandarinDownload));
    // Returns before running_ or the buttons change, so the user can click again once the setting
    // is corrected.
    if (!files) {
        downloadState_->setText(
            QStringLiteral("设置项 speech/mandarinDownload 的文件清单有误，"
                           "不能下载。"));
        return;
    }
    // Replaces and destroys the object of an earlier download, which is kept after it ends.
    running_ = std::make_unique<MandarinModelDownload>(*http_, *files, userMandarinModelFolder());
    // The controls are set before start, so a callback made from within it is not overwritten by
    // these first values.
    download_->setEnabled(false);
    cancel_->setEnabled(true);
    progress_->setValue(0);
    downloadState_->setText(QStringLiteral("正在下载普通话模型……"));
    running_->start([this](int percent) { progress_->setValue(percent); },
                    [this](DownloadOutcome outcome, const std::string& message) {
                        finishDownload(static_cast<int>(outcome), message);
                    });
}

// The outcome travels as an int because the header does not declare DownloadOutcome. This is
// called from a callback held by running_, so resetting running_ here could destroy the object
// that is still calling.
void EngineDownloadWindow::finishDownload(int outcome, const std::string& message) {
    download_->setEnabled(true);
    cancel_->setEnabled(false);
    switch (static_cast<DownloadOutcome>(outcome)) {
        case DownloadOutcome::Installed:
            progress_->setValue(100);
            downloadState_->setText(
                QStringLiteral("普通话模型已经下载并安装，重新开始控制后即可使用。"));
            break;
        case DownloadOutcome::Cancelled:
            progress_->setValue(0);
            downloadState_->setText(QStringLiteral("下载已取消，原有的文件没有改变。"));
            break;
        case DownloadOutcome::Failed:
            progress_->setValue(0);
            // The two sentences are joined with nothing between them, so the message has to bring
            // its own closing punctuation.
            downloadState_->setText(QString::fromStdString(message) +
                                    QStringLiteral("原有的文件没有改变。"));
            break;
    }
}

// QDialog also sends the Escape key and the window's close button here, so they cancel too. Since
// running_ outlives its download, cancel may be called on one that has already ended.
void EngineDownloadWindow::reject() {
    // Closing the window ends a download that is still running; nothing is installed then.
    if (running_) running_->cancel();
    QDialog::reject();
}

}  // namespace orvoca
