// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/batch_editor_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <vector>

#include "commands/builtin_names.h"
#include "editor/batch_files.h"
#include "editor/editor_widgets.h"
#include "editor/entry_fields.h"
#include "platform/linux/qt/qt_text.h"
#include "platform/widget_names.h"

namespace ui = orvoca::widget_names::batch_editor;

namespace orvoca {
namespace {

// Lets the user write a batch file as plain text, typed or put together from rows of input
// widgets. A row's add button reads the fields, has commandTextOf make a command of them and
// inserts it at the caret; the helper buttons fill or explain the fields through the services. The
// state is currentBatchPath_ and the document's modified flag: showFile and a successful save set
// both, and opening another file or closing has to pass mayDiscardText first.
constexpr const char* kSaved = "批处理文件已经保存成功！";
constexpr const char* kNamePrompt = "当前文件名为空，请输入批处理文件的文件名：";
constexpr const char* kNameTitle = "输入文件名：";
constexpr const char* kProposedName = "新批处理文件";
constexpr const char* kEmptyName = "批处理文件名不能为空！";
constexpr const char* kBadName = "批处理文件名不能包含 “/”、“\\” 或 “..”，请重新输入！";
constexpr const char* kUnsaved = "批处理文件的内容已经修改，是否保存？";
// Batch files have no extension of their own.
constexpr const char* kBatchFileFilter = "方案文件|*";

// u8string gives UTF-8 whatever the platform's narrow encoding is, but as char8_t, so the bytes
// are copied into an ordinary string.
std::string utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string saveFailed(const std::filesystem::path& file) {
    return "批处理文件“" + utf8(file) + "”无法写入，没有保存！请检查文件夹是否可写。";
}

}  // namespace

BatchEditorWindow::BatchEditorWindow(BatchEditorServices services,
                                     std::filesystem::path currentBatchPath, QWidget* parent)
    : QDialog(parent), services_(std::move(services)) {
    setWindowTitle(QStringLiteral("批处理文件编辑"));
    buildWindow();
    // showFile writes into text_, so it can only run after buildWindow has created it.
    if (!currentBatchPath.empty()) showFile(currentBatchPath);
}

void BatchEditorWindow::buildWindow() {
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(q(ui::kText));
    auto* warning =
        addLabel(this, ui::kWarning, "提示：每行的前4个字符代表操作类别，千万不要改动！");

    auto* rows = new QGridLayout;
    int row = 0;
    // One row: its label, its input widgets, the helper button and the add button.
    auto addRow = [&](const char* label, const std::vector<QWidget*>& inputs, QPushButton* helper,
                      const char* addName, CommandType type) {
        rows->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        auto* inputRow = new QHBoxLayout;
        for (QWidget* input : inputs) inputRow->addWidget(input);
        rows->addLayout(inputRow, row, 1);
        rows->addWidget(helper, row, 2);
        auto* add = addButton(this, addName, "添 加");
        rows->addWidget(add, row, 3);
        connect(add, &QPushButton::clicked, this, [this, type] { insertCommandLine(type); });
        ++row;
    };

    fields_.file = addField(this, "打开文件");
    auto* browse = addButton(this, ui::kBrowseFile, "浏览");
    addRow("执行文件", {fields_.file}, browse, ui::kAddFile, CommandType::OpenFile);
    fields_.web = addField(this, "网页");
    auto* websites = addButton(this, ui::kWebsites, "推荐网站");
    addRow("浏览网页", {fields_.web}, websites, ui::kAddWeb, CommandType::BrowseWeb);
    fields_.keys = addField(this, "模拟键盘");
    auto* keyboard = addButton(this, ui::kSoftKeyboard, "软键盘");
    addRow("模拟键盘", {fields_.keys}, keyboard, ui::kAddKeys, CommandType::SimulateKeyboard);
    fields_.leftButton = addRadio(this, "鼠标左键", "左键");
    fields_.leftButton->setChecked(true);
    fields_.rightButton = addRadio(this, "鼠标右键", "右键");
    fields_.x = addField(this, "横坐标");
    fields_.y = addField(this, "纵坐标");
    auto* monitor = addButton(this, ui::kMonitor, "开启监控");
    addRow("模拟鼠标",
           {fields_.leftButton, fields_.rightButton, fields_.x, fields_.y,
            new QLabel(QStringLiteral("相对于激活窗口"), this)},
           monitor, ui::kAddMouse, CommandType::SimulateMouse);
    fields_.builtIn = addNameList(this, ui::kBuiltInList,
                                  std::vector<std::string_view>(batchBuiltInCommandNames.begin(),
                                                                batchBuiltInCommandNames.end()));
    auto* help = addButton(this, ui::kBuiltInHelp, "说明");
    addRow("内置命令", {fields_.builtIn}, help, ui::kAddBuiltIn, CommandType::BuiltIn);
    fields_.paste = addField(this, "粘贴文字");
    auto* pasteNote = addButton(this, ui::kPasteHelp, "说明");
    addRow("粘贴文字", {fields_.paste}, pasteNote, ui::kAddPaste, CommandType::PasteText);

    auto* open = addButton(this, ui::kOpen, "打开");
    auto* saveButton = addButton(this, ui::kSave, "保存");
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch();
    fileButtons->addWidget(open);
    fileButtons->addWidget(saveButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(warning);
    layout->addLayout(rows);
    layout->addLayout(fileButtons);
    resize(550, 510);

    connect(browse, &QPushButton::clicked, this, [this] {
        if (auto path = services_.dialogs.openFile("打开", "", kAnyFileFilter))
            fields_.file->setText(q(*path));
    });
    connect(websites, &QPushButton::clicked, this, [this] {
        if (auto choice = services_.aids.chooseWebsite(this))
            fields_.web->setText(q(choice->address));
    });
    connect(keyboard, &QPushButton::clicked, this,
            [this] { services_.aids.openSoftKeyboard(this, *fields_.keys); });
    connect(monitor, &QPushButton::clicked, this,
            [this] { services_.aids.launchWindowInfoTool(windowAndOpeners(this)); });
    connect(help, &QPushButton::clicked, this, [this] { services_.aids.openHelpText(this); });
    connect(pasteNote, &QPushButton::clicked, this, [this] { tell(kPasteTextNote); });
    connect(open, &QPushButton::clicked, this, &BatchEditorWindow::openBatchFile);
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
}

void BatchEditorWindow::insertCommandLine(CommandType type) {
    EntryFields fields = fields_.read();
    fields.x = coordinateOrSpace(fields.x);
    fields.y = coordinateOrSpace(fields.y);
    const auto command = commandTextOf(type, fields);
    if (type == CommandType::SimulateMouse) fields_.clearCoordinates();
    if (!command) {
        tell(emptyCommandMessage(type));
        return;
    }
    // Straight into the text at the caret, over any selection: the clipboard stays the user's.
    text_->textCursor().insertText(q(*command + "\n\n"));
    text_->setFocus();
}

void BatchEditorWindow::showFile(const std::filesystem::path& file) {
    currentBatchPath_ = file;
    text_->setPlainText(q(readBatchText(file).value_or("")));
    // Text just loaded counts as unmodified, so closing right away asks nothing.
    text_->document()->setModified(false);
}

void BatchEditorWindow::openBatchFile() {
    auto chosen =
        services_.dialogs.openFile("打开", utf8(services_.paths.batchFolder()), kBatchFileFilter);
    // Unsaved text is asked about only once a file has been chosen, so cancelling the file dialog
    // changes nothing. The question must come before showFile, since a save made in answer to it
    // still needs the old text and path.
    if (!chosen || !mayDiscardText()) return;
    // The chosen path is taken as UTF-8; going through u8string keeps the constructor from reading
    // it in the platform's narrow encoding.
    const std::filesystem::path file(std::u8string(chosen->begin(), chosen->end()));
    showFile(file);
    services_.reportBatchName(bareBatchName(file));
}

bool BatchEditorWindow::save() {
    // Works on a copy: currentBatchPath_ changes only after a successful write, so a new file
    // whose save failed is asked for its name again next time.
    std::filesystem::path file = currentBatchPath_;
    while (file.empty()) {
        auto name = services_.dialogs.input(kNamePrompt, kNameTitle, kProposedName);
        // Giving up the prompt counts as not saved, which also calls off a close or an open that
        // was waiting on mayDiscardText.
        if (!name) return false;
        if (name->empty()) {
            tell(kEmptyName);
        } else if (!isUsableBatchName(*name)) {
            tell(kBadName);
        } else {
            file = services_.paths.batchFile(*name);
        }
    }
    if (!writeBatchText(services_.paths, file, text_->toPlainText().toStdString())) {
        tell(saveFailed(file));
        return false;
    }
    currentBatchPath_ = file;
    text_->document()->setModified(false);
    services_.reportBatchName(bareBatchName(file));
    tell(kSaved);
    return true;
}

bool BatchEditorWindow::mayDiscardText() {
    if (!text_->document()->isModified()) return true;
    switch (services_.dialogs.message(kUnsaved, "批处理文件编辑", MessageButtons::YesNoCancel,
                                      MessageIcon::Question)) {
        case MessageAnswer::Yes:
            // A failed or cancelled save gives false, so the text stays and the caller stops.
            return save();
        case MessageAnswer::No:
            return true;
        case MessageAnswer::Cancel:
        case MessageAnswer::Ok:
            break;
    }
    return false;
}

// QDialog sends both Escape and the window's close button through reject, so this one override
// covers them.
void BatchEditorWindow::reject() {
    if (mayDiscardText()) QDialog::reject();
}

void BatchEditorWindow::tell(const std::string& message) {
    services_.dialogs.message(message, "");
}

}  // namespace orvoca
