// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Schemes that go with programs: the file beside a language's schemes binds window classes
// (the class part of WM_CLASS, as the window-information tool shows it) to scheme names, one
// line per class: the class, a tab, the scheme name. A data text file like the batch files
// (code page 936, CR LF; read leniently). The scheme files themselves do not change.

#include <string>
#include <string_view>
#include <vector>

#include "schemes/data_paths.h"

namespace orvoca {

struct ProgramBinding {
    std::string windowClass;
    std::string schemeName;
    bool operator==(const ProgramBinding&) const = default;
};

// A class is text without tabs, line breaks or spaces at either end; a scheme name is a plain
// file name. Lines that are neither are passed over when reading and refused when writing.
bool isWindowClass(std::string_view windowClass);

// The bindings of a language, in file order; none for a missing or unreadable file.
std::vector<ProgramBinding> readProgramBindings(const DataPaths& paths,
                                                std::string_view languageCode);
// Writes the whole file (a class once, the first binding of it kept); false when the file
// system refuses or a binding is not valid, and then the file is unchanged.
bool writeProgramBindings(const DataPaths& paths, std::string_view languageCode,
                          const std::vector<ProgramBinding>& bindings);

// The scheme bound to a window class; classes compare without regard to ASCII case
// ("XTerm" is "xterm"). Empty when none is.
std::string boundScheme(const std::vector<ProgramBinding>& bindings, std::string_view windowClass);
// The classes bound to a scheme, in file order.
std::vector<std::string> classesBoundTo(const std::vector<ProgramBinding>& bindings,
                                        std::string_view schemeName);
// The bindings with exactly these classes bound to the scheme: its former classes go, and a
// class that another scheme had moves to this one.
std::vector<ProgramBinding> rebind(std::vector<ProgramBinding> bindings,
                                   std::string_view schemeName,
                                   const std::vector<std::string>& classes);
// The bindings without those classes.
std::vector<ProgramBinding> unbind(std::vector<ProgramBinding> bindings,
                                   const std::vector<std::string>& classes);

}  // namespace orvoca
