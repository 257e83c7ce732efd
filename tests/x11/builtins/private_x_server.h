// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An Xvfb server of our own: it picks a free display and reports it once it accepts clients
// (-displayfd), so nothing guesses numbers or sleeps.

#include <string>

namespace orvoca::test {

class PrivateXServer {
public:
    // Empty display() when the server did not come up within the time limit.
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
};

}  // namespace orvoca::test
