// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/scheme_editor_state.h"

#include <utility>

#include "editor/batch_files.h"
#include "editor/voice_text_check.h"
#include "platform/text.h"

namespace orvoca {
namespace {

// Decides what a pressed button does to the open scheme and what the user is told. loaded_ is the
// only mode switch: filled means changing, empty means adding. change() fills it, loadedShowsAs()
// has to follow once the fields show the entry, and cancel() or save() empties it. add() and
// save() both turn the page into a command and check it before the store writes; the result goes
// back as an EditorOutcome.
constexpr const char* kDuplicate = "已经存在同名语音文字，请换名后再添加！";
constexpr const char* kNoBatchToAdd = "批处理文件名为空或该批处理文件不存在，不能添加！";
constexpr const char* kNoBatchToSave = "批处理文件名为空或该批处理文件不存在，不能修改！";
constexpr const char* kNotFoundToSave = "没有找到该语音文字，修改失败！";
constexpr const char* kNoneSelected = "请先在列表中选中要删除的语音文字。";
constexpr const char* kSeveralSelected = "一次只能删除一条语音文字，请只选中一条。";
constexpr const char* kCommandTooWide =
    "执行命令太长：最多200个字节（一个汉字算两个字节），请缩短后再试。";
constexpr const char* kWriteFailed = "方案文件无法写入，本次更改没有保存！";

EditorOutcome told(std::string message) {
    return {.message = std::move(message)};
}

// The page's command; an empty mouse coordinate stands for the current mouse position.
std::optional<std::string> commandOf(const PageInput& input) {
    EntryFields fields = input.fields;
    if (input.type == CommandType::SimulateMouse) {
        fields.x = coordinateOrSpace(std::move(fields.x));
        fields.y = coordinateOrSpace(std::move(fields.y));
    }
    return commandTextOf(input.type, fields);
}

// The width is measured in code page 936, where a Chinese character takes two bytes; the same
// character usually takes three in the UTF-8 string, so size() would refuse commands that fit.
bool fitsField(const std::string& command) {
    return codePage936Width(command) <= kCommandTextWidth;
}

}  // namespace

SchemeEditorState::SchemeEditorState(SchemeStore& store, std::string languageCode)
    : store_(store), languageCode_(std::move(languageCode)) {}

std::optional<CommandEntry> SchemeEditorState::loaded() const {
    if (!loaded_) return std::nullopt;
    return loaded_->entry;
}

bool SchemeEditorState::batchMissing(const PageInput& input) const {
    return input.type == CommandType::Batch &&
           !batchFileExists(store_.paths(), input.fields.batchName);
}

EditorOutcome SchemeEditorState::add(const std::string& voiceText, const PageInput& input) {
    if (loaded_) return {};
    if (const auto problem = checkVoiceText(voiceText, languageCode_);
        problem != VoiceTextProblem::None)
        return told(voiceTextMessage(problem, languageCode_));
    // Saving, removing and running find an entry by its voice text, so a second one of the same
    // text could not be reached.
    if (store_.findEntry(voiceText)) return told(kDuplicate);
    if (batchMissing(input)) return told(kNoBatchToAdd);
    // Set before the command is built, so it also holds when the command is refused or the write
    // fails.
    EditorOutcome outcome{.coordinatesUsed = input.type == CommandType::SimulateMouse};
    const auto command = commandOf(input);
    if (!command)
        outcome.message = emptyCommandMessage(input.type);
    else if (!fitsField(*command))
        outcome.message = kCommandTooWide;
    else if (store_.appendEntry(voiceText, *command))
        outcome.schemeChanged = true;
    else
        outcome.message = kWriteFailed;
    return outcome;
}

void SchemeEditorState::change(CommandEntry entry) {
    // The empty shownAs keeps unsavedChange() false until loadedShowsAs() has delivered the state
    // to compare with.
    loaded_ = Loaded{std::move(entry), std::nullopt};
}

void SchemeEditorState::loadedShowsAs(EntryFields shown) {
    if (loaded_) loaded_->shownAs = std::move(shown);
}

void SchemeEditorState::cancel() {
    loaded_.reset();
}

EditorOutcome SchemeEditorState::save(const PageInput& input) {
    if (!loaded_) return {};
    // The text is moved out before reset() destroys the entry. With the reset ahead of the checks,
    // each return below leaves the state in adding mode.
    const std::string voiceText = std::move(loaded_->entry.voiceText);
    loaded_.reset();
    // The voice text is the key: the entry may have gone or changed since it was loaded.
    const auto found = store_.findEntry(voiceText);
    if (!found) return told(kNotFoundToSave);
    if (batchMissing(input)) return told(kNoBatchToSave);
    EditorOutcome outcome{.coordinatesUsed = input.type == CommandType::SimulateMouse};
    const auto command = commandOf(input);
    // Unlike add(), this gives no message, so the window takes the save as done.
    if (!command) return outcome;  // an empty page input changes nothing
    if (!fitsField(*command))
        outcome.message = kCommandTooWide;
    else if (store_.replaceEntry(*found, voiceText, *command))
        outcome.schemeChanged = true;
    else
        outcome.message = kWriteFailed;
    return outcome;
}

EditorOutcome SchemeEditorState::remove(const std::vector<std::string>& selectedVoiceTexts) {
    if (selectedVoiceTexts.size() != 1)
        return told(selectedVoiceTexts.empty() ? kNoneSelected : kSeveralSelected);
    const auto found = store_.findEntry(selectedVoiceTexts.front());
    // An entry that is already gone is passed over in silence, and the rows are not refilled.
    if (!found) return {};
    if (!store_.removeEntry(*found)) return told(kWriteFailed);
    return {.schemeChanged = true};
}

bool SchemeEditorState::unsavedChange(const EntryFields& now) const {
    return loaded_ && loaded_->shownAs && now != *loaded_->shownAs;
}

}  // namespace orvoca
