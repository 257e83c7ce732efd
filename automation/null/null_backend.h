// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The back end without a desktop: every call does nothing, positions are 0, texts empty.

#include <memory>

#include "automation/backend.h"

namespace orvoca::automation {

std::unique_ptr<Backend> makeNullBackend();

}  // namespace orvoca::automation
