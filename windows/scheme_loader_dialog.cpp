// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/scheme_loader_dialog.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "windows/png_picture.h"
#include "windows/scheme_name_order.h"

namespace ui = orvoca::widget_names::scheme_loader;

// The icons live in this static library; its resources need registering once.
static void initLoaderIcons() {
    static bool done = false;
    if (done) return;
    // This macro declares a function and cannot be used inside a namespace, which is why
    // initLoaderIcons stands outside orvoca.
    Q_INIT_RESOURCE(loader_icons);
    done = true;
}

namespace orvoca {
namespace {

// The role under which a row keeps its mark as a number beside its icon, so that rowMarkOf can
// read it back.
constexpr int kMarkRole = Qt::UserRole + 1;

QPushButton* addButton(QWidget* parent, const char* objectName, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(objectName));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of them, the delete button included.
    button->setAutoDefault(false);
    return button;
}

// None gives an empty text; createScheme tests for it first and so does not ask for that one.
std::string schemeNameMessage(SchemeNameProblem problem) {
    switch (problem) {
        case SchemeNameProblem::Empty:
            return "方案名称不能为空";
        case SchemeNameProblem::Separator:
            return "方案名称不能包含“/”或“\\”，请换名后重新创建！";
        case SchemeNameProblem::DotName:
            return "方案名称不能为“.”或“..”，请换名后重新创建！";
        case SchemeNameProblem::TooLong:
            return "方案名称太长，请换一个短一些的名称后重新创建！（最多" +
                   std::to_string(kLongestSchemeName) +
                   "个字节：一个英文字母或数字占1个字节，一个汉字占3个字节）";
        case SchemeNameProblem::None:
            break;
    }
    return {};
}

}  // namespace

// Registers the resources before reading, since the paths point into them. Each mark has a picture
// in two sizes: Loaded at 16 becomes ":/loader/mark_loaded_16.png". A size that cannot be read is
// left out of the icon.
QIcon rowMarkIcon(RowMark mark) {
    initLoaderIcons();
    const char* base = "plain";
    switch (mark) {
        case RowMark::Plain:
            base = "plain";
            break;
        case RowMark::Loaded:
            base = "loaded";
            break;
        case RowMark::Startup:
            base = "startup";
            break;
        case RowMark::New:
            base = "new";
            break;
    }
    QIcon icon;
    for (int size : {16, 32})
        addPngPicture(icon, QStringLiteral(":/loader/mark_%1_%2.png").arg(base).arg(size));
    return icon;
}

// A row that carries no mark yet reads as 0, which is Plain.
RowMark rowMarkOf(const QListWidgetItem* row) {
    return static_cast<RowMark>(row->data(kMarkRole).toInt());
}

// Builds the widgets, then the layouts, then the connections, and calls fill last: fill makes the
// loaded scheme's row current, and the handler connected by then selects it.
SchemeLoaderDialog::SchemeLoaderDialog(const SchemeLoaderServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle(QStringLiteral("加载方案"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("方案列表框1"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setIconSize(QSize(16, 16));

    auto* create = addButton(this, ui::kCreate, QStringLiteral("新建"));
    auto* remove = addButton(this, ui::kRemove, QStringLiteral("删除"));
    auto* load = addButton(this, ui::kLoad, QStringLiteral("加载"));
    auto* makeStartup = addButton(this, ui::kLoadAtStart, QStringLiteral("启动时自动加载本方案"));
    auto* clearStartup =
        addButton(this, ui::kNoSchemeAtStart, QStringLiteral("启动时不自动加载方案"));

    auto* startupLabel = new QLabel(QStringLiteral("启动时自动加载的方案："), this);
    startupLabel->setObjectName(q(ui::kStartScheme));
    startupValue_ = new QLineEdit(this);
    startupValue_->setObjectName(QStringLiteral("当前加载"));
    startupValue_->setReadOnly(true);
    autoStart_ = new QCheckBox(QStringLiteral("启动时自动开始控制"), this);
    autoStart_->setObjectName(QStringLiteral("自动开始"));

    auto* buttons = new QVBoxLayout;
    for (auto* b : {create, remove, load}) buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(list_, 1);
    top->addLayout(buttons);
    auto* startup = new QGridLayout;
    startup->addWidget(startupLabel, 0, 0);
    startup->addWidget(startupValue_, 0, 1);
    startup->addWidget(makeStartup, 1, 0);
    startup->addWidget(clearStartup, 1, 1);
    startup->addWidget(autoStart_, 2, 0, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(startup);

    connect(create, &QPushButton::clicked, this, &SchemeLoaderDialog::createScheme);
    connect(remove, &QPushButton::clicked, this, &SchemeLoaderDialog::deleteScheme);
    connect(load, &QPushButton::clicked, this, &SchemeLoaderDialog::loadSelected);
    // The signal's item is dropped; loadSelected works from the selection, which the click has
    // already set.
    connect(list_, &QListWidget::itemDoubleClicked, this, &SchemeLoaderDialog::loadSelected);
    // The row the list marks as current (also the first one, which the list makes current when
    // it takes the focus) is the one the buttons act on: it must not look chosen without being so.
    connect(list_, &QListWidget::currentItemChanged, this, [](QListWidgetItem* current) {
        // There is no current row after the list has been cleared, as fill does.
        if (current != nullptr) current->setSelected(true);
    });
    connect(makeStartup, &QPushButton::clicked, this, &SchemeLoaderDialog::makeStartupScheme);
    connect(clearStartup, &QPushButton::clicked, this, &SchemeLoaderDialog::clearStartupScheme);
    // Uses clicked because it reports the user's action only: the setChecked calls in fill and in
    // the handlers do not come back to autoStartClicked.
    connect(autoStart_, &QCheckBox::clicked, this, &SchemeLoaderDialog::autoStartClicked);
    fill();
}

// Rebuilds the window from the store, the settings and the voice control, at the start and again
// after a create or delete. Marks are worked out anew, so a New mark from an earlier creation is
// gone afterwards, and row pointers taken before the call are no longer valid.
void SchemeLoaderDialog::fill() {
    const RecognitionLanguage language = services_.voiceControl.language();
    setWindowTitle(language == RecognitionLanguage::Chinese ? QStringLiteral("加载方案---中文")
                                                            : QStringLiteral("加载方案---英文"));
    list_->clear();
    auto names = services_.store.listSchemes(languageCode(language));
    // Must come before the marks are worked out, because names[i] and marks[i] belong together.
    sortSchemeNames(names);
    const std::string loadValue = services_.settings.value(Setting::StartupScheme);
    startupValue_->setText(q(loadValue));
    autoStart_->setChecked(services_.settings.yes(Setting::AutoStart));
    const auto marks =
        initialRowMarks(names, services_.voiceControl.currentSchemeName(), loadValue, language);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* row = new QListWidgetItem(q(names[i]), list_);
        setMark(row, marks[i]);
        // Without a loaded scheme among the names no row is made current here.
        if (marks[i] == RowMark::Loaded) list_->setCurrentItem(row);
    }
}

// Null when nothing is selected; the button handlers then return without doing anything.
QListWidgetItem* SchemeLoaderDialog::selectedRow() const {
    const auto selected = list_->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Compares the whole text, upper and lower case apart; null when no row has that name.
QListWidgetItem* SchemeLoaderDialog::rowNamed(const QString& name) const {
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->text() == name) return list_->item(i);
    }
    return nullptr;
}

// Sets the stored mark and the icon together, so what rowMarkOf returns is what the row shows.
void SchemeLoaderDialog::setMark(QListWidgetItem* row, RowMark mark) const {
    row->setData(kMarkRole, static_cast<int>(mark));
    row->setIcon(rowMarkIcon(mark));
}

// Touches Startup rows only, so Loaded and New marks stay as they are.
void SchemeLoaderDialog::demoteStartupRows() const {
    for (int i = 0; i < list_->count(); ++i) {
        if (rowMarkOf(list_->item(i)) == RowMark::Startup) setMark(list_->item(i), RowMark::Plain);
    }
}

// The checks run before anything is written, and the first that fails tells the user and ends the
// attempt. An empty answer from the input box ends it without a message.
void SchemeLoaderDialog::createScheme() {
    auto answer = services_.dialogs.input("请输入新方案的名称：", "新建方案", "新方案名称");
    if (!answer) return;
    const std::string& name = *answer;
    auto tell = [this](const std::string& text) { services_.dialogs.message(text, ""); };
    // A file ".fga" would be listed with an empty name that no load accepts.
    if (const auto problem = schemeNameProblem(name); problem != SchemeNameProblem::None) {
        tell(schemeNameMessage(problem));
        return;
    }
    // The start-up setting holds this word when no scheme is to be loaded, so it is kept from
    // being a scheme name.
    if (name == kNoStartupScheme) {
        tell("方案名称不能为“无”!请换名后重新创建！");
        return;
    }
    if (rowNamed(q(name)) != nullptr) {
        tell("您的方案列表中已经存在名称为“" + name + "”的方案，请换名后重新创建！");
        return;
    }
    if (!services_.store.createScheme(languageCode(services_.voiceControl.language()), name)) {
        tell("方案“" + name +
             "”创建失败：方案文件夹里无法写入新文件。请检查该文件夹是否可写、磁盘是否已满。");
        return;
    }
    fill();
    // Looked up only after fill, which replaces the rows. The New mark then takes the place of the
    // one fill gave.
    if (auto* row = rowNamed(q(name))) {
        list_->setCurrentItem(row);
        setMark(row, RowMark::New);
    }
}

void SchemeLoaderDialog::deleteScheme() {
    auto* row = selectedRow();
    if (row == nullptr) return;
    const std::string name = row->text().toStdString();
    // The same form in which makeStartupScheme stores the setting: prefix of the language, then
    // the name. The start-up scheme can only be recognised when both parts match.
    const std::string guarded =
        std::string(languagePrefix(services_.voiceControl.language())) + name;
    // Read from the settings and the voice control, not from the row's mark: a New mark can cover
    // the start-up one, and a loaded scheme that also starts up shows only as Loaded.
    if (services_.settings.value(Setting::StartupScheme) == guarded ||
        name == services_.voiceControl.currentSchemeName()) {
        services_.dialogs.message("此方案为当前方案或启动时自动加载方案，不能删除！", "");
        return;
    }
    // The whole file goes, with no way back.
    if (services_.dialogs.message(
            "确实要删除方案“" + name + "”吗？\n该方案的所有语音文字都将被删除，且无法恢复。",
            "删除方案", MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return;
    // Gone meanwhile or refused by the file system: the list shows what is left.
    if (!services_.store.deleteScheme(languageCode(services_.voiceControl.language()), name))
        services_.dialogs.message("方案“" + name + "”删除失败！", "");
    fill();
}

// Serves the button and the double click. A scheme that is already loaded is not loaded again; the
// dialog closes either way.
void SchemeLoaderDialog::loadSelected() {
    auto* row = selectedRow();
    if (row == nullptr) return;
    const std::string name = row->text().toStdString();
    if (name != services_.voiceControl.currentSchemeName()) loadScheme(services_, name);
    accept();
}

void SchemeLoaderDialog::makeStartupScheme() {
    auto* row = selectedRow();
    if (row == nullptr) return;
    // Comes before the new mark is set, so that at most one row is left marked as Startup.
    demoteStartupRows();
    // A row carries one mark and Loaded takes precedence, as in initialRowMarks; for the loaded
    // scheme only the text field shows the choice. A New row does change to Startup.
    if (rowMarkOf(row) != RowMark::Loaded) setMark(row, RowMark::Startup);
    const std::string value =
        std::string(languagePrefix(services_.voiceControl.language())) + row->text().toStdString();
    services_.settings.setValue(Setting::StartupScheme, value);
    startupValue_->setText(q(value));
}

// Automatic start of control depends on a start-up scheme, so it is switched off along with it, in
// the settings and in the box. The loaded row keeps its mark.
void SchemeLoaderDialog::clearStartupScheme() {
    demoteStartupRows();
    services_.settings.setValue(Setting::StartupScheme, kNoStartupScheme);
    services_.settings.setYes(Setting::AutoStart, false);
    startupValue_->setText(q(kNoStartupScheme));
    autoStart_->setChecked(false);
}

// `ticked` is the state after the click. Unticking is stored at once; ticking is accepted only
// while a start-up scheme is set.
void SchemeLoaderDialog::autoStartClicked(bool ticked) {
    if (!ticked) {
        services_.settings.setYes(Setting::AutoStart, false);
        return;
    }
    if (services_.settings.value(Setting::StartupScheme) != kNoStartupScheme) {
        services_.settings.setYes(Setting::AutoStart, true);
        return;
    }
    services_.dialogs.message("没有指定启动时自动加载的方案，不能自动开始控制！", "");
    services_.settings.setYes(Setting::AutoStart, false);
    // The click has already ticked the box, so it is put back to match the stored setting.
    autoStart_->setChecked(false);
}

}  // namespace orvoca
