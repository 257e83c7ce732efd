// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/x11/input_block.h"

#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <string_view>

#include "automation/x11/x_properties.h"

namespace orvoca::automation {
namespace {

// The devices through which XTest input arrives are the ones that must stay free.
bool isXTestDevice(Display* d, const XIDeviceInfo& device) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XIGetProperty(d, device.deviceid, atom(d, "XTEST Device"), 0, 1, False, AnyPropertyType,
                      &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        const bool flagged = format == 8 && items > 0 && data[0] != 0;
        XFree(data);
        if (flagged) return true;
    }
    return std::string_view(device.name).find("XTEST") != std::string_view::npos;
}

bool isPhysical(const XIDeviceInfo& device) {
    return device.use == XISlavePointer || device.use == XISlaveKeyboard ||
           device.use == XIFloatingSlave;
}

}  // namespace

void blockInput(Display* d, std::vector<int>& grabbed) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(d, XIAllDevices, &count);
    if (devices == nullptr) return;
    unsigned char noEvents[XIMaskLen(XI_LASTEVENT)] = {};
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        if (!isPhysical(device) || isXTestDevice(d, device)) continue;
        if (std::find(grabbed.begin(), grabbed.end(), device.deviceid) != grabbed.end()) continue;
        XIEventMask mask{device.deviceid, sizeof noEvents, noEvents};
        if (XIGrabDevice(d, device.deviceid, DefaultRootWindow(d), CurrentTime, None,
                         XIGrabModeAsync, XIGrabModeAsync, False, &mask) == GrabSuccess) {
            grabbed.push_back(device.deviceid);
        }
    }
    XIFreeDeviceInfo(devices);
}

void allowInput(Display* d, std::vector<int>& grabbed) {
    for (int id : grabbed) XIUngrabDevice(d, id, CurrentTime);
    grabbed.clear();
}

}  // namespace orvoca::automation
