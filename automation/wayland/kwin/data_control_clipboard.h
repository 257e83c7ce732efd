// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop clipboard through the clipboard-control interface (zwlr_data_control_v1), which
// needs no window and no focus. Used on the connection's thread only.

#include <string>

#include "automation/wayland/keycodes/clipboard_contents.h"
#include "automation/wayland/common/wayland_event_thread.h"

struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;
struct wl_seat;

namespace orvoca::automation {

class DataControlClipboard {
public:
    DataControlClipboard(WaylandEventThread& thread, zwlr_data_control_manager_v1* manager,
                         wl_seat* seat);
    ~DataControlClipboard();
    DataControlClipboard(const DataControlClipboard&) = delete;
    DataControlClipboard& operator=(const DataControlClipboard&) = delete;

    // What the clipboard holds now; empty when nothing is on it or its owner does not answer.
    ClipboardContents read();
    // Puts contents on the clipboard, served from here until another program takes it.
    // Empty contents clear the clipboard.
    void put(ClipboardContents contents);
    // How many times programs have fetched what put() offered.
    unsigned fetches() const { return fetches_; }

    // Listener entry points (the generated protocol code calls these).
    void offered(zwlr_data_control_offer_v1* offer);
    void offerType(zwlr_data_control_offer_v1* offer, const char* type);
    void selection(zwlr_data_control_offer_v1* offer);
    void send(zwlr_data_control_source_v1* source, const char* type, int fd);
    void cancelled(zwlr_data_control_source_v1* source);

private:
    struct Offer {
        zwlr_data_control_offer_v1* offer;
        std::vector<std::string> types;
    };
    std::string receive(zwlr_data_control_offer_v1* offer, const std::string& type);

    WaylandEventThread& thread_;
    zwlr_data_control_manager_v1* manager_;
    zwlr_data_control_device_v1* device_ = nullptr;
    std::vector<Offer> offers_;                      // announced, current one included
    zwlr_data_control_offer_v1* current_ = nullptr;  // the selection's offer
    zwlr_data_control_source_v1* source_ = nullptr;  // ours while we own the clipboard
    ClipboardContents owned_;
    unsigned fetches_ = 0;
};

}  // namespace orvoca::automation
