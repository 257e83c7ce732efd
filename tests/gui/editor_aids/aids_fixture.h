// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The helper windows over a temporary program folder with scripted dialogs, an owner window
// with two key fields, and a way to act on a modal window that the code under test runs.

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
#include "platform/fake/scripted_dialogs.h"
#include "tests/support/test_program_folder.h"

namespace orvoca::test {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "orvoca_gui_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not be torn down by the exit handlers.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

inline QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Runs act on the modal window titled title as soon as it is the active modal window. A window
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
            act(*modal);
        } else {
            ADD_FAILURE() << "no modal window " << title;
            if (modal != nullptr) modal->close();
        }
    });
    timer->start(10);
}

template <typename W>
W* child(QWidget& parent, const char* name) {
    auto* w = parent.findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void click(QWidget& parent, const char* button) {
    if (auto* b = child<QPushButton>(parent, button)) QTest::mouseClick(b, Qt::LeftButton);
}

// The application exists before the fixture's first widget.
struct WithApplication {
    WithApplication() { application(); }
};

struct AidsFixture : ::testing::Test, WithApplication {
    AidsFixture() {
        auto* layout = new QVBoxLayout(&owner);
        layout->addWidget(&schemeKeys);
        layout->addWidget(&batchKeys);
        owner.show();
    }

    TestProgramFolder folder;
    ScriptedDialogs dialogs;
    EditorAidWindows aids{DataPaths(folder.path()), dialogs};
    QWidget owner;
    QLineEdit schemeKeys{&owner};
    QLineEdit batchKeys{&owner};
};

}  // namespace orvoca::test
