// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/setup_wizard.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <initializer_list>

#include "windows/dictation_notice.h"

namespace ui = orvoca::widget_names::setup_wizard;

namespace orvoca {
namespace {

constexpr const char* kUserText =
    "用户管理：( 可跳过 )\n\n"
    "如果这套软件在当前计算机上为多个人使用，需要为每个人建立一个“用户”，用来保存训练结果。"
    "使用时请加载自己的“用户”。\n\n"
    "如果这套软件在当前计算机上为您一个人使用，可以使用默认的用户，只对麦克风进行一下设置即可。\n\n"
    "如果您已经设置过了，不必再进行设置，跳过这一步即可。";
constexpr const char* kTrainingText =
    "语音训练：( 初次使用必须，以后可跳过。 )\n\n"
    "为当前用户进行语音训练，采取语音样本，提高语音识别准确度。\n\n"
    "如果您已经进行完语音训练，跳过这一步即可。";
constexpr const char* kSchemeText =
    "加载方案：\n\n"
    "对于语音控制操作，需要为“控制”指定相应的“命令”。这些命令的集合，我们称之为“方案”。"
    "每个方案，包含很多命令。加载了一个方案，就是加载了这个方案里面的所有命令。"
    "不包含在这个方案里面的命令，将不被执行。\n\n"
    "比如：你可以为每个软件的操作，建立相应的语音命令集合。";
constexpr const char* kEditText =
    "编辑方案：( 可跳过 )\n\n"
    "对于每个方案里面的命令，您可以随时进行编辑。可以“添加”一个新命令，“编辑”或者“删除”"
    "一个已经存在的命令。\n\n"
    "如果不需要修改，跳过这一步即可。";
constexpr const char* kStartText =
    "开始控制：\n\n"
    "做好前面的准备工作以后，您现在可以“开始控制”了。\n"
    "点击“完成”，将开始控制，相当于选择“开始控制”菜单项。";

QLabel* wrappedLabel(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The wizard's links and buttons look like hyperlinks.
QPushButton* linkButton(QWidget* parent, const char* objectName, const char* caption) {
    auto* button = new QPushButton(q(caption), parent);
    button->setObjectName(q(objectName));
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { color: #1a4fb3; text-decoration: underline; border: none; padding: 2px; }"));
    return button;
}

QRadioButton* radio(QWidget* parent, QButtonGroup* group, const char* objectName,
                    const char* label) {
    auto* button = new QRadioButton(q(label), parent);
    button->setObjectName(q(objectName));
    group->addButton(button);
    return button;
}

template <typename Choice>
struct RadioChoice {
    Choice choice;
    const char* objectName;
    const char* label;
};

// A page of radio buttons under a heading; clicking one passes its choice on.
template <typename Choice>
QWidget* choicePage(QWidget* pages, const char* heading,
                    std::initializer_list<RadioChoice<Choice>> radios,
                    std::map<Choice, QRadioButton*>& buttons,
                    const std::function<void(Choice)>& choose) {
    auto* page = new QWidget(pages);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(page, q(heading)));
    auto* group = new QButtonGroup(page);
    for (const auto& r : radios) {
        auto* button = radio(page, group, r.objectName, r.label);
        buttons[r.choice] = button;
        layout->addWidget(button);
        QObject::connect(button, &QRadioButton::clicked, page,
                         [choose, choice = r.choice] { choose(choice); });
    }
    layout->addStretch();
    return page;
}

}  // namespace

SetupWizard::SetupWizard(VoiceControl& control, Settings& settings, Dialogs& dialogs,
                         SetupWizardLinks links, QWidget* parent)
    : QDialog(parent),
      control_(control),
      settings_(settings),
      dialogs_(dialogs),
      links_(std::move(links)),
      pages_(new QTabWidget(this)) {
    setWindowTitle(QStringLiteral("使用向导"));
    resize(420, 380);

    auto* banner = new QLabel(QStringLiteral("Orvoca使用向导"), this);
    banner->setObjectName(QStringLiteral("标题"));
    banner->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; padding: 6px;"));

    pages_->setObjectName(QStringLiteral("选择夹1"));
    // The tabs show every step, so the window grows to hold them rather than scroll them.
    pages_->setUsesScrollButtons(false);
    pages_->addTab(textPage(kUserText), QStringLiteral("用户"));
    addLink(pages_->widget(0), "超级链接框3", "进入管理", links_.userManagement);
    pages_->addTab(languagePage(), QStringLiteral("语言"));
    pages_->addTab(textPage(kTrainingText), QStringLiteral("训练"));
    addLink(pages_->widget(2), "超级链接框4", "进行语音训练", links_.voiceTraining);
    pages_->addTab(modePage(), QStringLiteral("模式"));
    pages_->addTab(textPage(kSchemeText), QStringLiteral("选择方案"));
    addLink(pages_->widget(4), "超级链接框6", "加载方案", links_.loadScheme);
    pages_->addTab(textPage(kEditText), QStringLiteral("编辑方案"));
    addLink(pages_->widget(5), "超级链接框7", "编辑方案", links_.editScheme);
    pages_->addTab(textPage(kStartText), QStringLiteral("开始控制"));

    auto* everyStart = new QCheckBox(QStringLiteral("每次启动都使用向导"), this);
    everyStart->setObjectName(q(ui::kEveryStart));
    auto* cancel = linkButton(this, "超级链接框5", "取消");
    auto* backward = linkButton(this, "超级链接框1", "上一步");
    forward_ = linkButton(this, "超级链接框2", "下一步");
    connect(everyStart, &QCheckBox::clicked, this,
            [this](bool ticked) { settings_.setYes(Setting::SetupWizard, ticked); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(backward, &QPushButton::clicked, this, &SetupWizard::goBack);
    connect(forward_, &QPushButton::clicked, this, &SetupWizard::goForward);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(everyStart);
    bottom->addStretch();
    bottom->addWidget(cancel);
    bottom->addWidget(backward);
    bottom->addWidget(forward_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(pages_, 1);
    layout->addLayout(bottom);

    // The wizard always begins with control stopped and no scheme loaded.
    control_.unloadScheme();
    showPage(wizard::kUserPage);
    everyStart->setChecked(settings_.yes(Setting::SetupWizard));
}

QWidget* SetupWizard::textPage(const char* text) {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wrappedLabel(page, q(text)), 1);
    return page;
}

void SetupWizard::addLink(QWidget* page, const char* objectName, const char* caption,
                          const std::function<void()>& action) {
    auto* link = linkButton(page, objectName, caption);
    connect(link, &QPushButton::clicked, this, [action] {
        if (action) action();
    });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(link);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
}

QWidget* SetupWizard::languagePage() {
    return choicePage<RecognitionLanguage>(pages_, "选择语言类型",
                                           {{RecognitionLanguage::Chinese, "中文", "中文"},
                                            {RecognitionLanguage::English, "英文", "英文"}},
                                           languageButtons_, [this](RecognitionLanguage language) {
                                               control_.selectLanguage(language);
                                           });
}

QWidget* SetupWizard::modePage() {
    QWidget* page = choicePage<OperatingMode>(
        pages_, "操作模式：",
        {{OperatingMode::CommandMode, "命令模式", "语音控制：对所有的语音输入，当作命令处理。"},
         {OperatingMode::TextMode, "文本模式", "语音打字：对所有的语音输入，当作文字处理。"},
         {OperatingMode::MixedMode, "混合模式",
          "混合模式：对所有的语音输入，优先查找命令。\n"
          "          如果找到对应命令，则执行该命令。\n"
          "          如果没有对应命令，则输出为文字。"}},
        modeButtons_, [this](OperatingMode mode) { control_.selectOperatingMode(mode); });
    // Below the choices, above the stretch that ends the page.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    QLabel* notice = wrappedLabel(page, QString::fromUtf8(kChineseDictationNotice));
    notice->setObjectName(QStringLiteral("中文打字提示"));
    layout->insertWidget(layout->count() - 1, notice);
    return page;
}

wizard::Choices SetupWizard::choices() const {
    wizard::Choices c;
    for (auto [language, button] : languageButtons_) c.languageChosen |= button->isChecked();
    for (auto [mode, button] : modeButtons_) {
        if (button->isChecked()) c.mode = mode;
    }
    c.schemeLoaded = !control_.currentSchemeName().empty();
    return c;
}

int SetupWizard::page() const {
    return pages_->currentIndex();
}

void SetupWizard::showPage(int index) {
    // The tabs show where the user is; the buttons alone move between pages, so no rule is
    // skipped by clicking a tab.
    pages_->setTabEnabled(index, true);
    pages_->setCurrentIndex(index);
    for (int i = 0; i < pages_->count(); ++i) pages_->setTabEnabled(i, i == index);
    forward_->setText(QString::fromStdString(wizard::forwardCaption(index)));
}

void SetupWizard::goForward() {
    const wizard::Forward next = wizard::forward(page(), choices());
    if (!next.message.empty()) {
        dialogs_.message(next.message, "提示", MessageButtons::Ok, MessageIcon::None);
        return;
    }
    if (next.startControl) {
        // The wizard closes whatever the start's outcome.
        control_.startControl();
        accept();
        return;
    }
    showPage(next.page);
}

void SetupWizard::goBack() {
    showPage(wizard::back(page(), choices()));
}

}  // namespace orvoca
