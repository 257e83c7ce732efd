// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/kwin/data_control_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

#include "automation/wayland/keycodes/clipboard_pipe.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace orvoca::automation {
namespace {

using Clock = WaylandEventThread::Clock;

// Offers and sources are the two sides of the clipboard here. For another program's contents, the
// device announces an offer, its types arrive through this listener, and the selection event makes
// it current; read() then fetches each type over a pipe. For our own, put() publishes a source and
// send() answers each fetch until cancelled() ends the ownership. While source_ is set, owned_ is
// the clipboard.
const zwlr_data_control_offer_v1_listener kOfferListener = {
    [](void* data, zwlr_data_control_offer_v1* offer, const char* type) {
        static_cast<DataControlClipboard*>(data)->offerType(offer, type);
    }};

const zwlr_data_control_device_v1_listener kDeviceListener = {
    [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        static_cast<DataControlClipboard*>(data)->offered(offer);
    },
    [](void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        static_cast<DataControlClipboard*>(data)->selection(offer);
    },
    [](void*, zwlr_data_control_device_v1*) {},
    // The primary selection is left to its owners.
    [](void*, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        if (offer != nullptr) zwlr_data_control_offer_v1_destroy(offer);
    },
};

const zwlr_data_control_source_v1_listener kSourceListener = {
    [](void* data, zwlr_data_control_source_v1* source, const char* type, int fd) {
        static_cast<DataControlClipboard*>(data)->send(source, type, fd);
    },
    [](void* data, zwlr_data_control_source_v1* source) {
        static_cast<DataControlClipboard*>(data)->cancelled(source);
    },
};

// Writes all of bytes to fd (a pipe whose reader is another program), waiting for it to read
// at most kClipboardOwnerLimit in all.
void writeAll(int fd, const std::string& bytes) {
    // Non-blocking, so that a reader that stalls makes write fail with EAGAIN rather than hold up
    // the connection's thread; the poll below then waits within the limit.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const auto deadline = Clock::now() + kClipboardOwnerLimit;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return;
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
    }
}

}  // namespace

DataControlClipboard::DataControlClipboard(WaylandEventThread& thread,
                                           zwlr_data_control_manager_v1* manager, wl_seat* seat)
    : thread_(thread), manager_(manager) {
    device_ = zwlr_data_control_manager_v1_get_data_device(manager, seat);
    zwlr_data_control_device_v1_add_listener(device_, &kDeviceListener, this);
}

DataControlClipboard::~DataControlClipboard() {
    for (const Offer& o : offers_) zwlr_data_control_offer_v1_destroy(o.offer);
    if (source_ != nullptr) zwlr_data_control_source_v1_destroy(source_);
    zwlr_data_control_device_v1_destroy(device_);
}

void DataControlClipboard::offered(zwlr_data_control_offer_v1* offer) {
    offers_.push_back({offer, {}});
    // Added at once, as the type events follow the offer and would be dropped without a listener.
    zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, this);
}

void DataControlClipboard::offerType(zwlr_data_control_offer_v1* offer, const char* type) {
    for (Offer& o : offers_)
        if (o.offer == offer) o.types.emplace_back(type);
}

// A null offer means an empty clipboard: every kept offer is destroyed and current_ becomes null.
void DataControlClipboard::selection(zwlr_data_control_offer_v1* offer) {
    // Only the selection's offer is kept; older ones are no longer served.
    std::erase_if(offers_, [&](const Offer& o) {
        if (o.offer == offer) return false;
        zwlr_data_control_offer_v1_destroy(o.offer);
        return true;
    });
    current_ = offer;
}

std::string DataControlClipboard::receive(zwlr_data_control_offer_v1* offer,
                                          const std::string& type) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    zwlr_data_control_offer_v1_receive(offer, type.c_str(), fds[1]);
    // libwayland duplicated the descriptor for the request; with our own copy left open, the read
    // end would never see end of file.
    close(fds[1]);
    // Gets the request to the compositor before reading starts. Handlers run meanwhile, so offers_
    // and current_ may change here.
    thread_.roundtrip();
    return readFromClipboardOwner(fds[0]);
}

ClipboardContents DataControlClipboard::read() {
    // Our own contents are answered from memory, as this thread could not wait on the pipe and
    // serve send() at the same time.
    if (source_ != nullptr) return owned_;
    if (current_ == nullptr) return {};
    const auto it = std::find_if(offers_.begin(), offers_.end(),
                                 [&](const Offer& o) { return o.offer == current_; });
    if (it == offers_.end()) return {};
    ClipboardContents contents;
    // A copy, because receive() dispatches events and selection() may erase the offer that it
    // points to.
    const std::vector<std::string> types = it->types;
    const auto offer = current_;
    for (const std::string& type : types) {
        std::string bytes = receive(offer, type);
        // A value over the limit was cut short, so its type is left out; an empty value is kept.
        if (bytes.size() > kMaxClipboardTypeBytes) continue;
        contents.emplace_back(type, std::move(bytes));
        if (current_ != offer) break;  // the owner changed while it was read
    }
    return contents;
}

// Each call makes a new source, since the protocol lets one be used for a single selection. Empty
// contents clear the clipboard and leave no source.
void DataControlClipboard::put(ClipboardContents contents) {
    if (source_ != nullptr) zwlr_data_control_source_v1_destroy(source_);
    source_ = nullptr;
    owned_ = std::move(contents);
    if (owned_.empty()) {
        zwlr_data_control_device_v1_set_selection(device_, nullptr);
        return;
    }
    source_ = zwlr_data_control_manager_v1_create_data_source(manager_);
    zwlr_data_control_source_v1_add_listener(source_, &kSourceListener, this);
    // Types must be offered before the source is set as the selection; offering one later is a
    // protocol error.
    for (const auto& [type, bytes] : owned_)
        zwlr_data_control_source_v1_offer(source_, type.c_str());
    zwlr_data_control_device_v1_set_selection(device_, source_);
}

void DataControlClipboard::send(zwlr_data_control_source_v1* source, const char* type, int fd) {
    // Only the current source is served. For another source or an unknown type the pipe is closed
    // unwritten, which the reader sees as an empty answer.
    if (source == source_) {
        const std::string_view wanted(type);
        for (const auto& [offeredType, bytes] : owned_) {
            if (offeredType != wanted) continue;
            writeAll(fd, bytes);
            // Counts the requests answered, also when the reader stopped before taking everything.
            ++fetches_;
            break;
        }
    }
    close(fd);
}

void DataControlClipboard::cancelled(zwlr_data_control_source_v1* source) {
    // Another selection replaced ours. With source_ null, read() turns to the offers again and the
    // destructor does not destroy the source a second time.
    if (source == source_) {
        source_ = nullptr;
        owned_.clear();
    }
    zwlr_data_control_source_v1_destroy(source);
}

}  // namespace orvoca::automation
