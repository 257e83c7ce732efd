// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QLabel>
#include <cstdio>

#include "tests/support/captured_stream.h"
#include "tests/wayland/own_windows/own_windows_fixture.h"
#include "tools/spy/inspector_choice.h"
#include "tools/spy/spy_window.h"

namespace orvoca::test {
namespace {

QString label(const SpyWindow& spy, const char* name) {
    const auto* found = spy.findChild<QLabel*>(QString::fromUtf8(name));
    return found != nullptr ? found->text() : QStringLiteral("(no label %1)").arg(name);
}

using SpyOnWayland = OwnWindowsFixture;

TEST_F(SpyOnWayland, ShowsTheActiveWindowWhereTheCompositorCannotTellTheOneUnderThePointer) {
    SpyWindow spy(connectWindowInspector(programFolder()));
    spy.show();
    // The tool's own window may take the focus (sway gives it to every new window); it still
    // shows the window the user was in.
    EXPECT_TRUE(processEventsUntil([&] {
        return label(spy, "标题") == kClientTitle && label(spy, "类名") == kClientClass;
    })) << label(spy, "标题").toStdString()
        << " / " << label(spy, "类名").toStdString();
    EXPECT_EQ(label(spy, "屏幕坐标"), "不详");
    EXPECT_TRUE(
        label(spy, "相对坐标").endsWith(QStringLiteral("（活动窗口：%1）").arg(kClientTitle)))
        << label(spy, "相对坐标").toStdString();
}

TEST_F(SpyOnWayland, ChoosingGivesTheClassOfTheNextWindowThatBecomesActive) {
    bool closedEarly = true;
    bool closed = false;
    const std::string said = standardOutputOf([&] {
        SpyWindow spy(connectWindowInspector(programFolder()), SpyWindow::Purpose::ChooseClass);
        QObject::connect(&spy, &SpyWindow::closed, [&] { closed = true; });
        spy.show();
        // Nothing is chosen while the window active at the start stays so.
        processEventsUntil([&] { return closed; }, std::chrono::milliseconds(800));
        closedEarly = closed;
        WaylandClient other("另一个窗口", "orvoca.other-client");
        processEventsUntil([&] { return closed; });
    });
    EXPECT_FALSE(closedEarly);
    EXPECT_TRUE(closed);
    EXPECT_EQ(said, "class orvoca.other-client\n");
}

}  // namespace
}  // namespace orvoca::test
