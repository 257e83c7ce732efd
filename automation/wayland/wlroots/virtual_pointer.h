// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clicks through a zwlr_virtual_pointer_v1 of our own: an absolute move across the layout of
// all outputs, then the button.

#include <cstdint>

#include "automation/backend.h"
#include "automation/wayland/common/wayland_connection.h"

struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace orvoca::automation {

class VirtualPointer {
public:
    // Creates the device and waits until it can be used.
    VirtualPointer(WaylandConnection& connection, zwlr_virtual_pointer_manager_v1* manager);
    ~VirtualPointer();
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;

    // Clicks at position, in a layout of the given size (its top-left corner is 0, 0).
    void clickAt(Point position, Point layoutSize, MouseButton button);

private:
    WaylandConnection& connection_;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
};

}  // namespace orvoca::automation
