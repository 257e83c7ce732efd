// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orvoca {

// Carries out one of the built-in commands by its exact name; any other name does nothing.
class BuiltInRunner {
public:
    virtual ~BuiltInRunner() = default;
    virtual void runBuiltIn(const std::string& name) = 0;
};

}  // namespace orvoca
