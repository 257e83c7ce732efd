// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the spy tests need of the X server beyond the observer: the managed windows' titles and
// the window manager's close request; and one Qt application on the test's X server.

#include <QApplication>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/qt_test_application.h"

struct _XDisplay;

namespace orvoca::test {

class XWindows {
public:
    XWindows();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    // The first managed window whose title starts with prefix, and that title.
    std::optional<std::pair<unsigned long, std::string>> findByTitlePrefix(
        const std::string& prefix);
    std::string title(unsigned long window);
    // Asks the window manager to close the window, as its close button would.
    void close(unsigned long window);
    // Holds the pointer as another program would (a menu, a drag); false when another holds it.
    bool holdPointer();
    void releasePointer();
    // Whether some program holds the keyboard.
    bool keyboardHeld();

private:
    std::vector<unsigned long> managed();

    _XDisplay* d_;
};

inline QApplication& xApplication() {
    // On the test's X server, whatever platform the caller's environment names.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "spy_x11_test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's input devices must not be torn down by the exit handlers.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace orvoca::test
