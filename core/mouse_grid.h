// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mouse grid: nine numbered cells over the screen, narrowed by saying or typing a cell's
// number, acting at the centre of the current cell. The rules live here; a window shows them.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pointer_input.h"
#include "platform/recognition_language.h"

namespace orvoca {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    DesktopPoint centre() const { return {x + width / 2, y + height / 2}; }
    bool operator==(const ScreenArea&) const = default;
};

// Cell 1 to 9 of an area, numbered as on a telephone: 1 top left, 3 top right, 9 bottom right.
// The right column and the bottom row take what does not divide evenly.
ScreenArea gridCell(const ScreenArea& area, int cell);

enum class GridAction { Narrow, Click, DoubleClick, RightClick, DragHere, Cancel };

struct GridCommand {
    GridAction action = GridAction::Cancel;
    int cell = 0;  // 1 to 9 for Narrow
    bool operator==(const GridCommand&) const = default;
};

// The phrase that opens the grid: "鼠标网格" in Chinese, "mouse grid" in English.
std::string_view mouseGridPhrase(RecognitionLanguage language);
// The only phrases heard while the grid is shown: the nine numbers and the actions.
std::vector<std::string> mouseGridWords(RecognitionLanguage language);
std::optional<GridCommand> gridCommandOf(RecognitionLanguage language, std::string_view phrase);

// What shows the grid: a see-through window over everything, covering `screen`, with the
// cells of `current` numbered; keys typed on it come back as commands.
class MouseGridView {
public:
    using CommandHandler = std::function<void(const GridCommand&)>;
    virtual ~MouseGridView() = default;
    // The whole screen the grid covers when it opens.
    virtual ScreenArea screenArea() = 0;
    virtual void showGrid(const ScreenArea& current) = 0;
    virtual void hideGrid() = 0;
    virtual void setCommandHandler(CommandHandler handler) = 0;
};

class MouseGrid {
public:
    // Shown and closed: the voice control core follows with its phrase list.
    using ShownHandler = std::function<void(bool shown)>;

    MouseGrid(MouseGridView& view, PointerInput& pointer);
    ~MouseGrid();
    MouseGrid(const MouseGrid&) = delete;
    MouseGrid& operator=(const MouseGrid&) = delete;

    // Covers the whole screen again, also when it is shown already.
    void open();
    bool isShown() const { return shown_; }
    const ScreenArea& current() const { return current_; }
    // A number narrows to its cell (a cell too small to split again stays); an action closes
    // the grid and then acts at the centre of the current cell; Cancel only closes it.
    void carryOut(const GridCommand& command);
    void close();
    void setShownHandler(ShownHandler handler) { shownHandler_ = std::move(handler); }

private:
    void click(PointerButton button, int times);
    void dragHere();

    MouseGridView& view_;
    PointerInput& pointer_;
    ScreenArea current_;
    bool shown_ = false;
    ShownHandler shownHandler_;
};

}  // namespace orvoca
