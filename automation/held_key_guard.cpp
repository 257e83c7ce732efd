// SPDX-License-Identifier: GPL-3.0-or-later
#include "automation/held_key_guard.h"

#include <dlfcn.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "automation/held_keys_line.h"

// Keeps a helper process informed of the keys held down, over a socket that is the helper's
// standard input. The first update that differs from told_ starts the process through start, and
// later ones send a line over the same socket. told_ changes only after a whole line was sent, so
// a list that failed to go out is tried again at the next update. The destructor closes the
// socket, which the helper sees as the end of its input, and then collects its exit status.
extern char** environ;

namespace orvoca::automation {
namespace {

// The guard programs lie beside this library.
std::filesystem::path libraryFolder() {
    Dl_info info{};
    // The address of this very function lies in the loaded library, so the path found is the
    // library's and not the main program's.
    if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace

HeldKeyGuard::~HeldKeyGuard() {
    if (socket_ < 0) return;
    close(socket_);
    // Waiting must come after the close: the guard reads until its input ends, so the opposite
    // order would block here. The wait also keeps the ended process from staying behind as a
    // zombie.
    waitpid(pid_, nullptr, 0);
}

bool HeldKeyGuard::start(const std::string& argument) {
    const std::filesystem::path folder = libraryFolder();
    if (folder.empty()) return false;
    const std::filesystem::path program = folder / program_;
    if (access(program.c_str(), X_OK) != 0) return false;
    int ends[2];
    // Close-on-exec keeps our end out of the guard, which would otherwise hold its own input open
    // and never see it end. The copy made on standard input below does not carry the flag and so
    // survives the exec.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    // A session of its own: a signal to the program's process group does not end the guard too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                    nullptr};
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Only the guard may keep its end open; with a copy left here, sending to a guard that has
    // gone would still seem to succeed.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return false;
    }
    // Set only on success, so after a failed start the next changed list tries again.
    socket_ = ends[0];
    return true;
}

void HeldKeyGuard::update(const std::string& argument, const std::vector<unsigned>& held) {
    // told_ begins empty, so no process is started until a key is held.
    if (held == told_) return;
    if (socket_ < 0 && !start(argument)) return;
    const std::string line = heldKeysLine(held);
    // A guard that is gone must not end this program with SIGPIPE.
    if (send(socket_, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size()))
        told_ = held;
}

}  // namespace orvoca::automation
