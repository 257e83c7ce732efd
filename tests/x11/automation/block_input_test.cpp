// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/x11/automation/client_fixture.h"

extern char** environ;

namespace orvoca::test {
namespace {

class BlockInput : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        devices = observer.physicalDevices();
        ASSERT_FALSE(devices.empty());
    }
    bool allGrabbed() const {
        for (int id : devices)
            if (!observer.isGrabbedElsewhere(id)) return false;
        return true;
    }
    bool noneGrabbed() const {
        for (int id : devices)
            if (observer.isGrabbedElsewhere(id)) return false;
        return true;
    }
    std::vector<int> devices;
};

TEST_F(BlockInput, HoldsThePhysicalDevicesWhileSynthesisedKeysStillArrive) {
    ASSERT_TRUE(noneGrabbed());
    AUTOIT_BlockInput(1);
    EXPECT_TRUE(allGrabbed());
    EXPECT_EQ(typed("still typing 中"), "still typing 中");
    AUTOIT_LeftClick(20, 40);
    EXPECT_TRUE(client->waitFor([&] { return !client->buttons().empty(); }));
    AUTOIT_BlockInput(1);  // blocking twice is one block
    AUTOIT_BlockInput(0);
    EXPECT_TRUE(noneGrabbed());
}

// A program that blocks input (or holds keys) and then ends without letting go.
class Holder {
public:
    explicit Holder(const char* mode, const char* what = "input") {
        int out[2], in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        char* argv[] = {const_cast<char*>(ORVOCA_BLOCK_INPUT_HOLDER), const_cast<char*>(mode),
                        const_cast<char*>(what), nullptr};
        posix_spawn(&pid, ORVOCA_BLOCK_INPUT_HOLDER, &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        close(in[0]);
        output = out[0];
        input = in[1];
    }
    ~Holder() {
        close(output);
        if (input >= 0) close(input);
    }
    bool waitReady() const {
        char line[16] = {};
        return read(output, line, sizeof line - 1) > 0 && std::string(line) == "ready\n";
    }
    int endWith(bool kill) {
        if (kill) ::kill(pid, SIGKILL);
        close(input);
        input = -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    pid_t pid = -1;
    int output = -1;
    int input = -1;
};

TEST_F(BlockInput, EndsWithTheProgramThatBlockedKilledOrCrashed) {
    for (const bool kill : {true, false}) {
        Holder holder(kill ? "wait" : "crash");
        ASSERT_TRUE(holder.waitReady());
        EXPECT_TRUE(allGrabbed());
        EXPECT_EQ(holder.endWith(kill), kill ? SIGKILL : SIGABRT);
        EXPECT_TRUE(waitUntil([&] { return noneGrabbed(); })) << (kill ? "killed" : "crashed");
    }
}

TEST_F(BlockInput, HeldKeysAreLetGoWhenTheProgramHoldingThemIsKilledOrCrashes) {
    for (const bool kill : {true, false}) {
        Holder holder(kill ? "wait" : "crash", "keys");
        ASSERT_TRUE(holder.waitReady());
        EXPECT_TRUE(observer.isKeyDown("Control_L"));
        EXPECT_EQ(holder.endWith(kill), kill ? SIGKILL : SIGABRT);
        EXPECT_TRUE(waitUntil([&] { return observer.pressedKeycodes().empty(); }))
            << (kill ? "killed" : "crashed");
    }
}

}  // namespace
}  // namespace orvoca::test
