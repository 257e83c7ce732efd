// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/wayland/wlroots/sway_ipc.h"

#include <json-c/json.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvoca::automation {
namespace {

// Talks to sway over its Unix socket, with a new connection for each request. request sends a
// header of magic, payload length and message type, then the payload, and reads a reply framed the
// same way. tree parses such a reply and lets collect flatten the nested containers into a list of
// windows; onWindow runs a command and looks at the results. A failed exchange or unparsable reply
// comes back as nullopt or false, and Socket closes the descriptor on each way out.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr unsigned kRunCommand = 0;
constexpr unsigned kGetTree = 4;
// A tree of a busy desktop is a few hundred kilobytes; a longer answer is not sway's.
constexpr std::uint32_t kLongestReply = 64 * 1024 * 1024;
constexpr int kReplyTimeoutMs = 2000;

struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) close(fd);
    }
};

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a connection closed by the other side into an error here, instead of
        // a SIGPIPE that would by default end the process. send may take only part of the data,
        // hence the loop.
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        pollfd p{fd, POLLIN, 0};
        // The timeout applies to each wait for more data, not to the whole reply, so a long answer
        // that keeps arriving is not cut off after two seconds.
        if (poll(&p, 1, kReplyTimeoutMs) <= 0) return false;
        const ssize_t n = recv(fd, data, size, 0);
        // 0 means the other side closed before size bytes had come; a partial reply counts as a
        // failure.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

using Json = std::unique_ptr<json_object, decltype(&json_object_put)>;

Json parse(const std::string& text) {
    // The result owns the whole tree. Objects looked up inside it are borrowed and must not be
    // used once it is gone. Text that does not parse gives a null pointer.
    return Json(json_tokener_parse(text.c_str()), json_object_put);
}

std::string stringField(json_object* node, const char* name) {
    json_object* value = nullptr;
    // A missing field and one of another type, such as a JSON null, both give an empty string.
    if (!json_object_object_get_ex(node, name, &value) ||
        !json_object_is_type(value, json_type_string))
        return {};
    return json_object_get_string(value);
}

SwayRect rectField(json_object* node, const char* name) {
    json_object* rect = nullptr;
    if (!json_object_object_get_ex(node, name, &rect)) return {};
    const auto field = [&](const char* key) {
        json_object* value = nullptr;
        return json_object_object_get_ex(rect, key, &value) ? json_object_get_int(value) : 0;
    };
    return {field("x"), field("y"), field("width"), field("height")};
}

// Windows are the containers with a surface (a pid); the scratchpad is a workspace of its own.
void collect(json_object* node, bool inScratchpad, std::vector<SwayWindow>& windows, int depth) {
    // Bounds the recursion: the root is depth 0, and nodes deeper than 64 are left out.
    if (depth > 64) return;
    const std::string type = stringField(node, "type");
    const std::string name = stringField(node, "name");
    // The flag is passed by value, so it holds for this workspace and everything below it but not
    // for its siblings.
    if (type == "workspace" && name == "__i3_scratch") inScratchpad = true;
    json_object* pid = nullptr;
    if ((type == "con" || type == "floating_con") && json_object_object_get_ex(node, "pid", &pid)) {
        SwayWindow window;
        json_object* value = nullptr;
        if (json_object_object_get_ex(node, "id", &value)) window.id = json_object_get_int64(value);
        window.title = name;
        window.appId = stringField(node, "app_id");
        if (json_object_object_get_ex(node, "focused", &value))
            window.focused = json_object_get_boolean(value);
        window.inScratchpad = inScratchpad;
        window.rect = rectField(node, "rect");
        windows.push_back(window);
    }
    // Floating containers are in a list of their own, so both lists must be walked to reach every
    // window.
    for (const char* children : {"nodes", "floating_nodes"}) {
        json_object* list = nullptr;
        if (!json_object_object_get_ex(node, children, &list) ||
            !json_object_is_type(list, json_type_array))
            continue;
        for (std::size_t i = 0; i < json_object_array_length(list); ++i)
            collect(json_object_array_get_idx(list, i), inScratchpad, windows, depth + 1);
    }
}

}  // namespace

std::optional<SwayIpc> SwayIpc::fromEnvironment() {
    const char* path = std::getenv("SWAYSOCK");
    if (path == nullptr || *path == '\0') return std::nullopt;
    return SwayIpc(path);
}

std::optional<std::string> SwayIpc::request(unsigned type, const std::string& payload) const {
    Socket s;
    s.fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has to hold the terminating zero as well, so a path exactly as long as the array is
    // refused; the copy below takes size() + 1 bytes.
    if (s.fd < 0 || path_.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    if (connect(s.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    // Six bytes of magic and two 32-bit numbers in the machine's byte order, 14 bytes in all. For
    // tree they are length 0 and type 4, and no payload follows.
    char header[sizeof kMagic + 8];
    std::memcpy(header, kMagic, sizeof kMagic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    const auto kind = static_cast<std::uint32_t>(type);
    std::memcpy(header + sizeof kMagic, &length, 4);
    std::memcpy(header + sizeof kMagic + 4, &kind, 4);
    if (!sendAll(s.fd, header, sizeof header) || !sendAll(s.fd, payload.data(), payload.size()))
        return std::nullopt;
    if (!readAll(s.fd, header, sizeof header) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint32_t replyLength = 0;
    std::memcpy(&replyLength, header + sizeof kMagic, 4);
    // Checked before the string is allocated, so a nonsensical length cannot ask for gigabytes of
    // memory.
    if (replyLength > kLongestReply) return std::nullopt;
    std::string reply(replyLength, '\0');
    if (!readAll(s.fd, reply.data(), reply.size())) return std::nullopt;
    return reply;
}

std::optional<SwayTree> SwayIpc::tree() const {
    const auto reply = request(kGetTree, "");
    if (!reply) return std::nullopt;
    const Json root = parse(*reply);
    if (!root) return std::nullopt;
    SwayTree tree;
    tree.layout = rectField(root.get(), "rect");
    collect(root.get(), false, tree.windows, 0);
    return tree;
}

bool SwayIpc::onWindow(long id, const std::string& command) const {
    // An id of 12 with the command "kill" goes out as "[con_id=12] kill"; the criterion limits the
    // command to that container.
    const auto reply = request(kRunCommand, "[con_id=" + std::to_string(id) + "] " + command);
    if (!reply) return false;
    const Json results = parse(*reply);
    if (!results || !json_object_is_type(results.get(), json_type_array)) return false;
    // The reply is an array of results, and one without a true "success" makes the whole call
    // false.
    for (std::size_t i = 0; i < json_object_array_length(results.get()); ++i) {
        json_object* success = nullptr;
        if (!json_object_object_get_ex(json_object_array_get_idx(results.get(), i), "success",
                                       &success) ||
            !json_object_get_boolean(success))
            return false;
    }
    return true;
}

}  // namespace orvoca::automation
