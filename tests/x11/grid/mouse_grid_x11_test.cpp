// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse grid as the user meets it: its window over the whole screen, narrowed by keys typed
// on the keyboard or by the commands of its words, and the XTest pointer acting on a real Qt
// widget at the centre of the current cell.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/mouse_grid.h"
#include "platform/linux/x11/x11_pointer_input.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/x11/x_observer.h"
#include "windows/mouse_grid_window.h"

namespace orvoca::test {
namespace {

// Builds the application on the first call and gives the same one to each later fixture, as Qt
// allows only one at a time.
QApplication& xApplication() {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static and not locals of the call.
    static int argc = 1;
    static char name[] = "mouse_grid_x11_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not be torn down by the exit handlers.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// Positions are kept in screen coordinates, so they compare directly with the centres of grid
// cells.
struct MouseRecord {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint onScreen;
};

// A large window under the middle of the screen that records what the mouse does to it.
class ClickTarget final : public QWidget {
public:
    ClickTarget() {
        setWindowTitle(QStringLiteral("网格目标"));
        // Covers x from 100 to 1179 and y from 80 to 939. Points the tests click or drag between
        // must lie inside, or no record arrives.
        setGeometry(100, 80, 1080, 860);
    }
    std::vector<MouseRecord> records;
    // Tells a real drag from a press and a release with nothing in between.
    int movesWithButtonHeld = 0;

protected:
    void mousePressEvent(QMouseEvent* e) override { keep(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { keep(e); }
    // Qt delivers the second press of a double click as this event, so a double click leaves four
    // records: press, release, double click, release.
    void mouseDoubleClickEvent(QMouseEvent* e) override { keep(e); }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() != Qt::NoButton) ++movesWithButtonHeld;
    }

private:
    void keep(QMouseEvent* e) {
        records.push_back({e->type(), e->button(), e->globalPosition().toPoint()});
    }
};

QPoint qPoint(DesktopPoint p) {
    return {p.x, p.y};
}

class GridOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pointerInput);
        target.show();
        // The window manager must hold the window before it can be asked to activate it.
        ASSERT_TRUE(processEventsUntil([&] { return observer.isManaged(target.winId()); },
                                       std::chrono::seconds(10)));
        ASSERT_TRUE(observer.activate(target.winId()));
    }
    bool gridViewable() { return observer.isViewable(window.winId()); }
    void typeKey(const char* keysym) {
        observer.pressKey(keysym, true);
        observer.pressKey(keysym, false);
    }
    // Runs Qt's event loop while it waits: the grid and the target live in this process, so a
    // plain sleep would keep their events from being handled.
    bool waitFor(const std::function<bool()>& condition) {
        return processEventsUntil(condition, std::chrono::seconds(10));
    }
    // Every record lies on the point, and the window under the grid got them all.
    void expectAllAt(QPoint at) {
        // Passes on an empty list, so callers first wait until the records they expect are there.
        for (const MouseRecord& r : target.records) EXPECT_EQ(r.onScreen, at) << r.type;
    }

    // Before every widget.
    QApplication& application = xApplication();
    XObserver observer;
    std::unique_ptr<PointerInput> pointerInput = connectX11PointerInput();
    MouseGridWindow window;
    // Takes the window and the pointer input by dereference, so both must be declared above it;
    // SetUp checks the pointer only afterwards.
    MouseGrid grid{window, *pointerInput};
    ClickTarget target;
};

TEST_F(GridOnX11, CoversTheScreenNarrowsByKeysAndEnterClicksTheWidgetAtTheCellsCentre) {
    grid.open();
    ASSERT_TRUE(waitFor([&] { return gridViewable(); }));
    const QRect whole = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.frameGeometry(), whole);
    EXPECT_EQ(grid.current(), (ScreenArea{0, 0, whole.width(), whole.height()}));
    // See-through but for the lines and the number plates.
    const QRegion shape = window.mask();
    const ScreenArea first = gridCell(grid.current(), 1);
    // The three points are one pixel inside the cell's left edge, where a line runs; the centre,
    // where the number plate sits; and a quarter of the way in, which is neither and must stay
    // see-through.
    EXPECT_TRUE(shape.contains(QPoint(first.x + 1, first.y + first.height / 4)));
    EXPECT_TRUE(shape.contains(qPoint(first.centre())));
    EXPECT_FALSE(shape.contains(QPoint(first.x + first.width / 4, first.y + first.height / 4)));

    typeKey("5");
    // The fixed 1280 by 1024 has to be the server's screen size. Waiting here also makes sure that
    // the second key narrows the cell the first one chose.
    ASSERT_TRUE(waitFor([&] {
        return grid.current() == gridCell({0, 0, 1280, 1024}, 5);
    })) << "the grid holds the keyboard";
    typeKey("1");
    // Cell 1 of cell 5: each step keeps a third of the width and height, so the cell is about 142
    // by 114 pixels.
    const ScreenArea cell = gridCell(gridCell({0, 0, 1280, 1024}, 5), 1);
    ASSERT_TRUE(waitFor([&] { return grid.current() == cell; }));
    // The window must draw the next level inside the current cell: its cell 1 shares the top left
    // corner and has a third of each side.
    EXPECT_EQ(window.cellRect(1), QRect(cell.x, cell.y, cell.width / 3, cell.height / 3));

    typeKey("Return");
    // One click gives two records, the press and the release.
    ASSERT_TRUE(waitFor([&] { return target.records.size() >= 2; }));
    EXPECT_EQ(target.records[0].type, QEvent::MouseButtonPress);
    EXPECT_EQ(target.records[0].button, Qt::LeftButton);
    EXPECT_EQ(target.records[1].type, QEvent::MouseButtonRelease);
    expectAllAt(qPoint(cell.centre()));
    EXPECT_FALSE(grid.isShown());
    // The grid counts as closed at once, but the X server unmaps the window later, so this part is
    // waited for.
    EXPECT_TRUE(waitFor([&] { return !gridViewable(); }));
}

TEST_F(GridOnX11, EscapeClosesTheGridAndClicksNothing) {
    grid.open();
    ASSERT_TRUE(waitFor([&] { return gridViewable(); }));
    typeKey("Escape");
    ASSERT_TRUE(waitFor([&] { return !grid.isShown() && !gridViewable(); }));
    // The condition is never true, so this handles events for the full 200 ms and gives a stray
    // click time to arrive before the list is checked.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(target.records.empty());
}

TEST_F(GridOnX11, DoubleAndRightClicksAndADragLandOnTheWidget) {
    const ScreenArea whole{0, 0, 1280, 1024};
    {
        grid.open();
        grid.carryOut({GridAction::Narrow, 5});
        grid.carryOut({GridAction::DoubleClick, 0});
        // All four records of the double click must be in before they are checked and cleared, or
        // a late release would land in the next block.
        ASSERT_TRUE(waitFor([&] { return target.records.size() >= 4; }));
        EXPECT_EQ(target.records[2].type, QEvent::MouseButtonDblClick);
        expectAllAt(qPoint(gridCell(whole, 5).centre()));
        // The next block counts from index 0 and checks each record against another cell, so none
        // of these may remain.
        target.records.clear();
    }
    {
        grid.open();
        grid.carryOut({GridAction::Narrow, 4});
        grid.carryOut({GridAction::RightClick, 0});
        ASSERT_TRUE(waitFor([&] { return target.records.size() >= 2; }));
        EXPECT_EQ(target.records[0].button, Qt::RightButton);
        expectAllAt(qPoint(gridCell(whole, 4).centre()));
        target.records.clear();
    }
    {
        const QPoint from(300, 300);
        // The drag must start where the pointer stood before the grid opened, so the pointer is
        // placed first. The press is then expected at (300, 300) and the release at the centre of
        // cell 6.
        observer.warpPointer({from.x(), from.y()});
        grid.open();
        grid.carryOut({GridAction::Narrow, 6});
        grid.carryOut({GridAction::DragHere, 0});
        ASSERT_TRUE(waitFor([&] { return target.records.size() >= 2; }));
        EXPECT_EQ(target.records[0].type, QEvent::MouseButtonPress);
        EXPECT_EQ(target.records[0].onScreen, from);
        EXPECT_EQ(target.records[1].type, QEvent::MouseButtonRelease);
        EXPECT_EQ(target.records[1].onScreen, qPoint(gridCell(whole, 6).centre()));
        EXPECT_GT(target.movesWithButtonHeld, 0);
    }
}

}  // namespace
}  // namespace orvoca::test
