// SPDX-License-Identifier: GPL-3.0-or-later
// "开启监控": the caller's windows are out of the way while the tool runs, the event loop keeps
// running, and they come back in reverse order. The tool here is a stand-in script in the
// program folder; the real tool runs in the x11 tests.

#include <QDialog>
#include <QEvent>
#include <filesystem>

#include "editor/aids/window_info_tool.h"
#include "tests/gui/editor_aids/aids_fixture.h"
#include "tests/support/show_order.h"

namespace orvoca::test {
namespace {

class WindowInfoToolTest : public AidsFixture {
protected:
    // A tool that runs until the test lets it end.
    void installWaitingTool() const {
        folder.writeFile(kWindowInfoToolName,
                         "#!/bin/sh\nwhile [ ! -e \"$0.end\" ]; do sleep 0.02; done\n");
        std::filesystem::permissions(tool(), std::filesystem::perms::owner_all);
    }
    std::filesystem::path tool() const { return folder.path() / kWindowInfoToolName; }
    void letToolEnd() const { folder.writeFile(std::string(kWindowInfoToolName) + ".end", ""); }
};

TEST_F(WindowInfoToolTest, HidesTheWindowsWhileTheToolRunsAndShowsThemInReverseOrder) {
    installWaitingTool();
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    main.show();
    owner.setObjectName(QStringLiteral("editor"));
    QDialog batch(&owner);
    batch.setObjectName(QStringLiteral("batch"));
    ShowOrder order;
    for (QWidget* w : std::vector<QWidget*>{&main, &owner, &batch}) w->installEventFilter(&order);

    // The batch editor is itself a modal window in exec(): hiding it must not end it.
    bool hiddenWhileRunning = false;
    int batchResult = -1;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            hiddenWhileRunning = !main.isVisible() && !owner.isVisible() && !batch.isVisible();
            order.shown.clear();
            letToolEnd();
        });
        aids.launchWindowInfoTool({&batch, &owner, &main});
        EXPECT_TRUE(batch.isVisible());
        batch.accept();
    });
    batchResult = batch.exec();

    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_EQ(batchResult, QDialog::Accepted);  // ended by the test, not by being hidden
    EXPECT_EQ(order.shown, (std::vector<std::string>{"main", "editor", "batch"}));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(WindowInfoToolTest, AToolThatCannotStartIsReportedAfterTheWindowsAreBack) {
    aids.launchWindowInfoTool({&owner});
    EXPECT_TRUE(owner.isVisible());
    ASSERT_EQ(dialogs.messages().size(), 1U);
    EXPECT_NE(dialogs.messages().front().find(kWindowInfoToolName), std::string::npos);
}

}  // namespace
}  // namespace orvoca::test
