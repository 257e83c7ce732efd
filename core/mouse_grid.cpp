// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mouse_grid.h"

#include <array>

namespace orvoca {
namespace {

struct GridWord {
    const char* chinese;
    const char* english;
    GridCommand command;
};

constexpr std::array<GridWord, 14> kGridWords{{
    {"一", "one", {GridAction::Narrow, 1}},
    {"二", "two", {GridAction::Narrow, 2}},
    {"三", "three", {GridAction::Narrow, 3}},
    {"四", "four", {GridAction::Narrow, 4}},
    {"五", "five", {GridAction::Narrow, 5}},
    {"六", "six", {GridAction::Narrow, 6}},
    {"七", "seven", {GridAction::Narrow, 7}},
    {"八", "eight", {GridAction::Narrow, 8}},
    {"九", "nine", {GridAction::Narrow, 9}},
    {"单击", "click", {GridAction::Click, 0}},
    {"双击", "double click", {GridAction::DoubleClick, 0}},
    {"右击", "right click", {GridAction::RightClick, 0}},
    {"拖到这里", "drag here", {GridAction::DragHere, 0}},
    {"取消", "cancel", {GridAction::Cancel, 0}},
}};

const char* wordText(const GridWord& word, RecognitionLanguage language) {
    return language == RecognitionLanguage::Chinese ? word.chinese : word.english;
}

// Applications take a press and a release with no motion between for a click, and want some
// motion with the button held before they start a drag.
constexpr int kDragSteps = 8;

}  // namespace

ScreenArea gridCell(const ScreenArea& area, int cell) {
    const int column = (cell - 1) % 3;
    const int row = (cell - 1) / 3;
    const int w = area.width / 3;
    const int h = area.height / 3;
    return {area.x + column * w, area.y + row * h, column == 2 ? area.width - 2 * w : w,
            row == 2 ? area.height - 2 * h : h};
}

std::string_view mouseGridPhrase(RecognitionLanguage language) {
    return language == RecognitionLanguage::Chinese ? "鼠标网格" : "mouse grid";
}

std::vector<std::string> mouseGridWords(RecognitionLanguage language) {
    std::vector<std::string> words;
    for (const GridWord& word : kGridWords) words.emplace_back(wordText(word, language));
    return words;
}

std::optional<GridCommand> gridCommandOf(RecognitionLanguage language, std::string_view phrase) {
    for (const GridWord& word : kGridWords) {
        if (phrase == wordText(word, language)) return word.command;
    }
    return std::nullopt;
}

MouseGrid::MouseGrid(MouseGridView& view, PointerInput& pointer) : view_(view), pointer_(pointer) {
    view_.setCommandHandler([this](const GridCommand& command) { carryOut(command); });
}

MouseGrid::~MouseGrid() {
    view_.setCommandHandler(nullptr);
}

void MouseGrid::open() {
    current_ = view_.screenArea();
    view_.showGrid(current_);
    if (shown_) return;
    shown_ = true;
    if (shownHandler_) shownHandler_(true);
}

void MouseGrid::close() {
    if (!shown_) return;
    view_.hideGrid();
    shown_ = false;
    if (shownHandler_) shownHandler_(false);
}

void MouseGrid::carryOut(const GridCommand& command) {
    if (!shown_) return;
    switch (command.action) {
        case GridAction::Narrow:
            if (command.cell < 1 || command.cell > 9) return;
            // Below three pixels a side the cells would be empty; the grid stays as it is.
            if (current_.width < 3 || current_.height < 3) return;
            current_ = gridCell(current_, command.cell);
            view_.showGrid(current_);
            return;
        case GridAction::Cancel:
            close();
            return;
        case GridAction::Click:
            click(PointerButton::Left, 1);
            return;
        case GridAction::DoubleClick:
            click(PointerButton::Left, 2);
            return;
        case GridAction::RightClick:
            click(PointerButton::Right, 1);
            return;
        case GridAction::DragHere:
            dragHere();
            return;
    }
}

void MouseGrid::click(PointerButton button, int times) {
    // The grid goes first: what is clicked is the window under it.
    close();
    pointer_.moveTo(current_.centre());
    for (int i = 0; i < times; ++i) {
        pointer_.press(button);
        pointer_.release(button);
    }
}

void MouseGrid::dragHere() {
    close();
    const DesktopPoint to = current_.centre();
    const DesktopPoint from = pointer_.position().value_or(to);
    pointer_.press(PointerButton::Left);
    for (int step = 1; step <= kDragSteps; ++step) {
        pointer_.moveTo({from.x + (to.x - from.x) * step / kDragSteps,
                         from.y + (to.y - from.y) * step / kDragSteps});
    }
    pointer_.release(PointerButton::Left);
}

}  // namespace orvoca
