// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/scheme_editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "commands/builtin_names.h"
#include "editor/batch_editor_window.h"
#include "editor/byte_width_validator.h"
#include "editor/editor_widgets.h"
#include "editor/program_binding_row.h"
#include "editor/voice_text_check.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/text.h"
#include "platform/widget_names.h"

namespace ui = orvoca::widget_names::scheme_editor;

namespace orvoca {
namespace {

// Puts the scheme's entries in a list and edits them on tab pages, one for each command type. A
// button reads the current page into a PageInput, hands it to state_, and showOutcome() turns the
// answer into a refill, a message or emptied coordinate boxes. The mode is held by state_ alone;
// render() has to run after each change of mode to bring the buttons and the voice text box into
// line. Widgets are built first and connected afterwards, because connectActions() uses the
// pointers that buildPage() fills in. Rows are only a picture of the store: deleting, saving and
// running look the entry up again by voice text.
constexpr const char* kAddCaption = "添  加";
constexpr const char* kCancelCaption = "取  消";
// Column 0 carries the full command text under this role, since the visible columns hold only its
// type caption and its body, and loading a row for a change needs the whole.
constexpr int kCommandRole = Qt::UserRole + 1;

constexpr const char* kBadBatchName = "批处理文件名不能包含 “/”、“\\” 或 “..”，请重新输入！";
constexpr const char* kUnsavedChange = "当前的修改还没有保存，是否保存修改？";

// Maps a tab index back to its command type by searching the table, so the table's order need not
// be the order of the tabs. An index that no entry has, such as -1 when no tab is current, comes
// out as Unrecognised.
CommandType typeOfPage(int page) {
    for (const auto& info : kCommandTypes) {
        if (info.tabPage == page) return info.type;
    }
    return CommandType::Unrecognised;
}

QString typeCaption(const std::string& commandText) {
    return q(commandTypeInfo(commandTypeOf(commandText)).caption);
}

// The rows of most command pages: the page's note above, its field and the field's button below.
void placeNoteFieldAndButton(QGridLayout* layout, const char* noteName, const char* note,
                             QLineEdit* field, QPushButton* button) {
    // The label needs the page as its parent, and the layout already knows it, because buildPage()
    // creates the layout on the page. The note spans both columns, so its length does not push the
    // button away from the field.
    layout->addWidget(addLabel(layout->parentWidget(), noteName, note), 0, 0, 1, 2);
    layout->addWidget(field, 1, 0);
    layout->addWidget(button, 1, 1);
}

}  // namespace

SchemeEditorWindow::SchemeEditorWindow(const SchemeEditorServices& services, EditedScheme scheme,
                                       QWidget* parent)
    : QDialog(parent),
      services_(services),
      scheme_(std::move(scheme)),
      state_(services_.store, scheme_.languageCode) {
    // Filling the built-in list and adding the tabs can select a first item. As the signals are
    // connected only afterwards, this proposes no voice text or batch name in a window just
    // opened.
    buildWindow();
    connectActions();
    render();
    setWindowTitle(services_.store.isOpen() ? q("当前方案为：" + scheme_.name)
                                            : q(scheme_.captionWithoutScheme));
    // Without an open scheme there is nothing to change.
    for (auto* button : {addButton_, saveButton_, deleteButton_, changeButton_})
        button->setEnabled(services_.store.isOpen());
    // This first fill also calls phraseListFollows, so the callback can run before the constructor
    // returns.
    refill();
}

void SchemeEditorWindow::buildWindow() {
    list_ = new QTreeWidget(this);
    list_->setObjectName(q(ui::kEntryList));
    list_->setColumnCount(3);
    list_->setHeaderLabels(
        {QStringLiteral("语音文字"), QStringLiteral("命令类型"), QStringLiteral("执行命令")});
    list_->setRootIsDecorated(false);
    // Several rows can be marked, but the actions treat that differently: deleting refuses more
    // than one, while loading for a change takes the first of the selection.
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->header()->setStretchLastSection(true);
    auto* listHint = addLabel(this, ui::kListHint, "提示：双击选择的列表项可立即执行该项命令！");
    scrollToEnd_ = new QCheckBox(this);
    scrollToEnd_->setObjectName(QStringLiteral("保证显示"));
    // No signal of this box is connected. showListEnd() reads it, so a changed tick shows its
    // effect at the next refill or show event.
    scrollToEnd_->setChecked(true);
    auto* scrollLabel = addLabel(this, ui::kAutoScrollLabel, "自动滚动到尾行");

    auto* group = new QGroupBox(this);
    group->setObjectName(q(ui::kEntryGroup));
    auto* voiceLabel = addLabel(group, ui::kVoiceTextLabel, "语音文字");
    voiceText_ = addField(group, "语音文字");
    new ByteWidthValidator(kVoiceTextWidth, *voiceText_);
    auto* voiceHint =
        addLabel(group, ui::kVoiceTextWidthHint, voiceTextWidthHint(scheme_.languageCode).c_str());
    auto* commandLabel = addLabel(group, ui::kCommandLabel, "执行命令");
    pages_ = new QTabWidget(group);
    pages_->setObjectName(QStringLiteral("选择夹1"));
    // Tabs are added by page number, so that the tab at index n is the type whose tabPage is n.
    // pageInput() and loadSelectedForChange() both rely on this; an extra tab in between would
    // make them read or fill the wrong page.
    for (int page = 0; page < static_cast<int>(kCommandTypes.size()); ++page) {
        const CommandType type = typeOfPage(page);
        pages_->addTab(buildPage(type), q(commandTypeInfo(type).caption));
    }
    pages_->setCurrentIndex(0);
    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(voiceLabel, 0, 0);
    groupLayout->addWidget(voiceText_, 0, 1);
    groupLayout->addWidget(voiceHint, 0, 2);
    groupLayout->addWidget(commandLabel, 1, 0, Qt::AlignTop);
    groupLayout->addWidget(pages_, 1, 1, 1, 2);

    addButton_ = addButton(this, ui::kAdd, kAddCaption);
    saveButton_ = addButton(this, ui::kSaveChanges, "保存修改");
    deleteButton_ = addButton(this, ui::kDelete, "删 除");
    changeButton_ = addButton(this, ui::kChange, "修改");

    auto* scrollRow = new QHBoxLayout;
    scrollRow->addWidget(listHint, 1);
    scrollRow->addWidget(scrollToEnd_);
    scrollRow->addWidget(scrollLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto* b : {addButton_, saveButton_, deleteButton_, changeButton_}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(scrollRow);
    layout->addWidget(group);
    // The row gets copies of the scheme's name and language code, and this window as the one to
    // hide while a window is being picked. It saves by itself, apart from state_ and the buttons
    // below.
    layout->addWidget(new ProgramBindingRow(services_, scheme_, this));
    layout->addLayout(buttons);
    resize(640, 560);
}

// Builds one page and stores its fields in fields_ and its button in the matching member. Each
// pointer is set in its own case, so each type has to pass through here once before
// connectActions() runs. The page starts without a parent; addTab() in buildWindow() gives it one.
QWidget* SchemeEditorWindow::buildPage(CommandType type) {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    switch (type) {
        case CommandType::OpenFile:
            fields_.file = addField(page, "打开文件");
            browseButton_ = addButton(page, ui::kBrowseFile, "浏  览");
            placeNoteFieldAndButton(
                layout, ui::kFileNote,
                "支持桌面能打开的所有文件类型，效果如同在文件管理器里双击该文件。", fields_.file,
                browseButton_);
            break;
        case CommandType::BrowseWeb:
            fields_.web = addField(page, "网页");
            websitesButton_ = addButton(page, ui::kWebsites, "推荐网站");
            placeNoteFieldAndButton(layout, ui::kWebNote,
                                    "用默认浏览器打开指定的网页或网络文件，如 htm、mp4、pdf 等",
                                    fields_.web, websitesButton_);
            break;
        case CommandType::SimulateKeyboard:
            fields_.keys = addField(page, "模拟键盘");
            keyboardButton_ = addButton(page, ui::kSoftKeyboard, "软键盘");
            placeNoteFieldAndButton(layout, ui::kKeysNote,
                                    "支持所有字符和功能键，一些特殊按键，请从“软键盘”选择。",
                                    fields_.keys, keyboardButton_);
            break;
        case CommandType::SimulateMouse:
            fields_.leftButton = addRadio(page, "鼠标左键", "左键");
            // One of the two buttons is checked from the start, so the page has a mouse button to
            // read even if the user only enters coordinates.
            fields_.leftButton->setChecked(true);
            fields_.rightButton = addRadio(page, "鼠标右键", "右键");
            fields_.x = addField(page, "横坐标");
            fields_.y = addField(page, "纵坐标");
            monitorButton_ = addButton(page, ui::kMonitor, "开启监控");
            layout->addWidget(fields_.leftButton, 0, 0);
            layout->addWidget(fields_.rightButton, 0, 1);
            layout->addWidget(addLabel(page, ui::kXLabel, "横坐标"), 1, 0);
            layout->addWidget(fields_.x, 1, 1);
            layout->addWidget(addLabel(page, ui::kYLabel, "纵坐标"), 1, 2);
            layout->addWidget(fields_.y, 1, 3);
            layout->addWidget(addLabel(page, ui::kCoordinatesNote, "坐标为相对于激活窗口的坐标"), 2,
                              0, 1, 2);
            layout->addWidget(addLabel(page, ui::kNoCoordinatesNote, "如果为空，则为当前鼠标位置"),
                              2, 2, 1, 2);
            layout->addWidget(monitorButton_, 0, 3);
            break;
        case CommandType::PasteText:
            fields_.paste = addField(page, "粘贴文字");
            pasteNoteButton_ = addButton(page, ui::kPasteHelp, "说  明");
            placeNoteFieldAndButton(layout, ui::kPasteNote,
                                    "将指定的中文、英文或某些特殊字符，执行“复制--粘贴”操作。",
                                    fields_.paste, pasteNoteButton_);
            break;
        case CommandType::BuiltIn:
            fields_.builtIn = addNameList(page, ui::kBuiltInList,
                                          std::vector<std::string_view>(builtInCommandNames.begin(),
                                                                        builtInCommandNames.end()));
            helpButton_ = addButton(page, ui::kBuiltInHelp, "说  明");
            layout->addWidget(fields_.builtIn, 0, 0);
            layout->addWidget(helpButton_, 0, 1);
            break;
        case CommandType::Batch:
            layout->addWidget(addLabel(page, ui::kBatchNote,
                                       "顺序执行指定的命令，支持前面 6 种操作里的所有命令。"),
                              0, 0, 1, 3);
            fields_.batchName = addField(page, "批处理文件名");
            batchEditButton_ = addButton(page, ui::kEditBatch, "编  辑");
            layout->addWidget(addLabel(page, ui::kBatchNameLabel, "批处理文件名"), 1, 0);
            layout->addWidget(fields_.batchName, 1, 1);
            layout->addWidget(batchEditButton_, 1, 2);
            break;
        case CommandType::Unrecognised:
            break;
    }
    // An empty row below the last one takes the spare height and keeps the widgets at the top. On
    // a page with rows 0 and 1, rowCount() is 2 and row 2 stretches.
    layout->setRowStretch(layout->rowCount(), 1);
    return page;
}

void SchemeEditorWindow::connectActions() {
    // One button serves both modes. The choice is made at the click, so it needs no reconnecting
    // when the mode changes; render() only swaps the caption.
    connect(addButton_, &QPushButton::clicked, this,
            [this] { changing() ? cancelChange() : add(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { saveChange(); });
    connect(deleteButton_, &QPushButton::clicked, this, &SchemeEditorWindow::deleteSelected);
    connect(changeButton_, &QPushButton::clicked, this, &SchemeEditorWindow::loadSelectedForChange);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { runEntry(row); });
    connect(browseButton_, &QPushButton::clicked, this, &SchemeEditorWindow::browseFile);
    connect(websitesButton_, &QPushButton::clicked, this, &SchemeEditorWindow::chooseWebsite);
    connect(keyboardButton_, &QPushButton::clicked, this,
            [this] { services_.aids.openSoftKeyboard(this, *fields_.keys); });
    connect(monitorButton_, &QPushButton::clicked, this,
            [this] { services_.aids.launchWindowInfoTool(windowAndOpeners(this)); });
    connect(pasteNoteButton_, &QPushButton::clicked, this, [this] { tell(kPasteTextNote); });
    connect(helpButton_, &QPushButton::clicked, this,
            [this] { services_.aids.openHelpText(this); });
    connect(batchEditButton_, &QPushButton::clicked, this, &SchemeEditorWindow::editBatchFile);
    // This signal and the next also come when code changes the selection, as
    // loadSelectedForChange() does, and not just on a user's click. The slots have to allow for
    // that.
    connect(fields_.builtIn, &QComboBox::currentIndexChanged, this,
            &SchemeEditorWindow::proposeBuiltInVoiceText);
    connect(pages_, &QTabWidget::currentChanged, this, &SchemeEditorWindow::proposeBatchName);
}

// Clearing the list drops the selection and deletes the row items, so a QTreeWidgetItem pointer
// must not be kept across a call.
void SchemeEditorWindow::refill() {
    list_->clear();
    for (const CommandEntry& entry : services_.store.entries()) {
        // Constructed with the list as parent, the item appends itself and belongs to the list, so
        // nothing here adds or deletes it.
        auto* row = new QTreeWidgetItem(list_, {q(entry.voiceText), typeCaption(entry.commandText),
                                                q(commandBody(entry.commandText))});
        row->setData(0, kCommandRole, q(entry.commandText));
    }
    // The test is needed because calling an empty std::function throws.
    if (services_.phraseListFollows) services_.phraseListFollows();
    showListEnd();
}

void SchemeEditorWindow::showListEnd() {
    const int count = list_->topLevelItemCount();
    // With no rows, count - 1 would be -1 and there would be no item to scroll to, so an empty
    // list takes the other branch.
    if (scrollToEnd_->isChecked() && count > 0)
        list_->scrollToItem(list_->topLevelItem(count - 1));
    else
        list_->scrollToTop();
}

void SchemeEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list has its size only now; the scroll of the first refill was made without it.
    showListEnd();
}

void SchemeEditorWindow::render() {
    addButton_->setText(QString::fromUtf8(changing() ? kCancelCaption : kAddCaption));
    saveButton_->setVisible(changing());
    // The voice text is the key under which save() finds the entry, so it is locked while a change
    // is loaded.
    voiceText_->setEnabled(!changing());
}

bool SchemeEditorWindow::changing() const {
    return state_.mode() == EditorMode::Changing;
}

// The fields are read as one set, and the type of the current tab tells the state which of them
// make the command.
PageInput SchemeEditorWindow::pageInput() const {
    return {typeOfPage(pages_->currentIndex()), fields_.read()};
}

// The state sets either schemeChanged or a message, not both. coordinatesUsed can come with
// either, so the boxes are emptied after a refusal too.
void SchemeEditorWindow::showOutcome(const EditorOutcome& outcome) {
    if (outcome.schemeChanged) refill();
    if (outcome.message) tell(*outcome.message);
    if (outcome.coordinatesUsed) fields_.clearCoordinates();
}

void SchemeEditorWindow::tell(const std::string& message) {
    services_.dialogs.message(message, "");
}

void SchemeEditorWindow::add() {
    // The voice text and, apart from the coordinates, the page's fields are left as they are, so a
    // refused entry can be corrected and added again.
    showOutcome(state_.add(fieldText(voiceText_), pageInput()));
}

void SchemeEditorWindow::cancelChange() {
    // The state goes first, because render() asks it for the mode. The page's fields keep the
    // loaded values.
    state_.cancel();
    voiceText_->clear();
    render();
}

// Passes on voice texts, not row numbers. A loaded change is not dropped here: if its entry is
// deleted and no other has the same voice text, a later save reports that it was not found.
void SchemeEditorWindow::deleteSelected() {
    std::vector<std::string> selected;
    for (const QTreeWidgetItem* row : list_->selectedItems())
        selected.push_back(row->text(0).toStdString());
    showOutcome(state_.remove(selected));
}

void SchemeEditorWindow::loadSelectedForChange() {
    const auto selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* row = selected.front();
    const std::string command = row->data(0, kCommandRole).toString().toStdString();
    // The mode has to change before the fields are filled. Showing a built-in command can move the
    // combo box, and proposeBuiltInVoiceText() leaves the voice text alone only while changing.
    state_.change({row->text(0).toStdString(), command});
    voiceText_->setText(row->text(0));
    render();
    const CommandType type = commandTypeOf(command);
    // For a command of no known type the current page and its fields stay as they are, and the
    // snapshot below is taken from them.
    if (type != CommandType::Unrecognised) {
        // The page first: showing the batch page proposes the voice text, which the body replaces.
        pages_->setCurrentIndex(commandTypeInfo(type).tabPage);
        fields_.show(type, fieldsOf(command));
    }
    // The snapshot is read back from the widgets, not taken from the command. A value that a
    // widget cannot show would otherwise look like an edit, and closing would ask about it.
    state_.loadedShowsAs(fields_.read());
}

// state_.save() has already gone back to adding when it returns, so the voice text is cleared and
// the mode rendered whatever the outcome. The result is true when there was no message, which
// includes a page that gave no command.
bool SchemeEditorWindow::saveChange() {
    const EditorOutcome outcome = state_.save(pageInput());
    showOutcome(outcome);
    voiceText_->clear();
    render();
    return !outcome.message;
}

void SchemeEditorWindow::runEntry(QTreeWidgetItem* row) {
    if (row == nullptr) return;
    // The command comes from the store, not from the text kept in the row. If the entry is gone,
    // the double click does nothing.
    if (auto entry = services_.store.findEntry(row->text(0).toStdString()))
        services_.dispatcher.executeCommand(entry->entry().commandText);
}

void SchemeEditorWindow::browseFile() {
    if (auto path = services_.dialogs.openFile("打开", "", kAnyFileFilter))
        fields_.file->setText(q(*path));
}

void SchemeEditorWindow::chooseWebsite() {
    auto choice = services_.aids.chooseWebsite(this);
    if (!choice) return;
    fields_.web->setText(q(choice->address));
    // The site's name is proposed as voice text only while adding; during a change the text must
    // stay that of the loaded entry.
    if (!changing()) voiceText_->setText(q(choice->name));
}

void SchemeEditorWindow::proposeBuiltInVoiceText(int index) {
    // A combo box reports -1 when no item is current, and there is no text to propose then.
    if (index < 0 || changing()) return;
    voiceText_->setText(fields_.builtIn->itemText(index));
}

void SchemeEditorWindow::proposeBatchName(int page) {
    // Runs each time the batch page comes to the front and replaces a name already typed there. An
    // empty voice text leaves the name alone.
    if (typeOfPage(page) == CommandType::Batch && !voiceText_->text().isEmpty())
        fields_.batchName->setText(voiceText_->text());
}

void SchemeEditorWindow::editBatchFile() {
    const std::string name = fieldText(fields_.batchName);
    std::filesystem::path currentBatchPath;
    // An empty name is allowed and opens the editor with an empty path. Any other has to be a
    // plain file name, because it is made into a path in the next step.
    if (!name.empty()) {
        if (!isPlainFileName(name)) {
            tell(kBadBatchName);
            return;
        }
        currentBatchPath = services_.store.paths().batchFile(name);
    }
    // The editor lives on the stack and exec() blocks until it closes, so the callback's captured
    // this outlives it. Through the callback the editor puts a batch name back into this page's
    // field.
    BatchEditorWindow editor(
        {services_.store.paths(), services_.dialogs, services_.aids,
         [this](const std::string& bareName) { fields_.batchName->setText(q(bareName)); }},
        currentBatchPath, this);
    editor.exec();
}

// Escape and the title bar's close button both arrive here through QDialog. Only the page's fields
// are compared, which is enough because the voice text is locked during a change. While adding,
// the window closes without a question.
void SchemeEditorWindow::reject() {
    if (state_.unsavedChange(fields_.read())) {
        switch (services_.dialogs.message(kUnsavedChange, "", MessageButtons::YesNoCancel,
                                          MessageIcon::Question)) {
            case MessageAnswer::Yes:
                // A save that failed has said why; the window stays for another try.
                if (!saveChange()) return;
                break;
            case MessageAnswer::No:
                break;
            // Leaves the window open with the change still loaded. Ok is not among the buttons
            // offered and is grouped here so that the switch names each answer.
            case MessageAnswer::Cancel:
            case MessageAnswer::Ok:
                return;
        }
    }
    QDialog::reject();
}

}  // namespace orvoca
