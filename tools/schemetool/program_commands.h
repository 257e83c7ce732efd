// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// schemetool's commands on the bindings of schemes to programs' window classes.

#include <string>
#include <vector>

#include "schemes/data_paths.h"

namespace orvoca {

// "class<TAB>scheme" per binding of the language, in file order.
int listProgramBindings(const DataPaths& paths, const std::string& lang);
// Binds the classes to the scheme, which must exist; a class bound elsewhere moves here.
int bindClasses(const DataPaths& paths, const std::string& lang, const std::string& name,
                const std::vector<std::string>& classes);
// Removes the bindings of the classes; a class bound to nothing is no error.
int unbindClasses(const DataPaths& paths, const std::string& lang,
                  const std::vector<std::string>& classes);

}  // namespace orvoca
