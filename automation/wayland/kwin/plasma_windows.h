// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows KWin manages, as its window-management interface tells them: title, class
// (the app id), state and frame. Used on the connection's thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct org_kde_plasma_window_management;
struct org_kde_plasma_window;

namespace orvoca::automation {

struct PlasmaWindow {
    org_kde_plasma_window* handle = nullptr;
    std::string title;
    std::string appId;
    std::uint32_t state = 0;  // ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_* bits
    int x = 0, y = 0, width = 0, height = 0;
    bool ready = false;  // its first state has arrived
};

class PlasmaWindows {
public:
    explicit PlasmaWindows(org_kde_plasma_window_management* manager);
    ~PlasmaWindows();
    PlasmaWindows(const PlasmaWindows&) = delete;
    PlasmaWindows& operator=(const PlasmaWindows&) = delete;

    const std::vector<std::unique_ptr<PlasmaWindow>>& windows() const { return windows_; }
    const PlasmaWindow* active() const;
    // The first window, in the order KWin made them known, whose title as handed out equals
    // title.
    const PlasmaWindow* byTitle(std::string_view title) const;

    // Sets the state bits of mask to those of value.
    static void setState(const PlasmaWindow& w, std::uint32_t mask, std::uint32_t value);
    static void close(const PlasmaWindow& w);

    // Listener entry points.
    void added(std::uint32_t id);
    void removed(org_kde_plasma_window* handle);
    PlasmaWindow* find(org_kde_plasma_window* handle);

private:
    org_kde_plasma_window_management* manager_;
    std::vector<std::unique_ptr<PlasmaWindow>> windows_;
};

}  // namespace orvoca::automation
