// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top-level windows of every client, as zwlr_foreign_toplevel_manager_v1 lists them: title,
// app_id (the class), states; kept up to date for the life of the connection.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/wayland/common/wayland_connection.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace orvoca::automation {

struct Toplevel {
    zwlr_foreign_toplevel_handle_v1* handle = nullptr;
    std::string title;
    std::string appId;
    bool active = false;
    bool maximized = false;
    bool minimized = false;
    bool closed = false;
};

class Toplevels {
public:
    Toplevels(WaylandConnection& connection, zwlr_foreign_toplevel_manager_v1* manager);
    ~Toplevels();
    Toplevels(const Toplevels&) = delete;
    Toplevels& operator=(const Toplevels&) = delete;

    // Reads what changed since the last call; the windows open now, in the order they opened.
    std::vector<const Toplevel*> current();
    // The window whose title, in the form the library hands titles out, is title: the active
    // window first, then the others.
    const Toplevel* findByTitle(std::string_view title);
    const Toplevel* active();

private:
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1*);

    WaylandConnection& connection_;
    zwlr_foreign_toplevel_manager_v1* manager_;
    std::vector<std::unique_ptr<Toplevel>> windows_;
};

}  // namespace orvoca::automation
