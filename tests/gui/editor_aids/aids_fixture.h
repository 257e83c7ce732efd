// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The helper windows over the harness's temporary program folder and scripted dialogs, an owner
// window with two key fields, and a way to act on a modal window that the code under test runs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "editor/aids/editor_aid_windows.h"
#include "tests/gui/support/widget_lookup.h"
#include "tests/gui/support/window_harness.h"

namespace orvoca::test {

// Runs act on the modal window titled title as soon as it is the active modal window and has
// become the active window. A window
// that does not come within the limit is a failure, and whatever modal window is up is closed.
inline void whenModal(const std::string& title, std::function<void(QWidget&)> act) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, title, act] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal != nullptr && modal->windowTitle() == q(title);
        if (!found && clock->elapsed() < 10000) return;
        timer->stop();
        timer->deleteLater();
        if (found) {
            // Keyboard focus needs the window active, which comes a little after it is shown.
            EXPECT_TRUE(QTest::qWaitForWindowActive(modal, 5000)) << title;
            act(*modal);
        } else {
            ADD_FAILURE() << "no modal window " << title;
            if (modal != nullptr) modal->close();
        }
    });
    timer->start(10);
}

// A mouse click, as the user gives it.
inline void click(const QWidget& window, const char* button) {
    if (auto* b = child<QPushButton>(window, button)) QTest::mouseClick(b, Qt::LeftButton);
}

struct AidsFixture : ::testing::Test {
    AidsFixture() {
        auto* layout = new QVBoxLayout(&owner);
        layout->addWidget(&schemeKeys);
        layout->addWidget(&batchKeys);
        owner.show();
    }

    WindowHarness h;
    TestProgramFolder& folder = h.folder;
    ScriptedDialogs& dialogs = h.dialogs;
    EditorAidWindows aids{DataPaths(folder.path()), dialogs};
    QWidget owner;
    QLineEdit schemeKeys{&owner};
    QLineEdit batchKeys{&owner};
};

}  // namespace orvoca::test
