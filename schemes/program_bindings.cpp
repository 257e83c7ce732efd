// SPDX-License-Identifier: GPL-3.0-or-later
#include "schemes/program_bindings.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"

namespace orvoca {
namespace {

// Reads a language's bindings into a vector, looks things up in it, changes it and writes it back
// whole. Nothing is kept between calls: the caller carries the vector from readProgramBindings
// through rebind or unbind to writeProgramBindings. sameClass decides when two window classes are
// one, while scheme names compare exactly. isValid is applied on reading and on writing, so
// neither field of an accepted binding holds a tab or line break.
bool sameClass(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, which UTF-8 bytes become where
        // char is signed.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool isValid(const ProgramBinding& b) {
    return isWindowClass(b.windowClass) && !b.schemeName.empty() && isPlainFileName(b.schemeName) &&
           b.schemeName.find_first_of("\t\r\n") == std::string::npos;
}

}  // namespace

bool isWindowClass(std::string_view windowClass) {
    if (windowClass.empty() || windowClass.find_first_of("\t\r\n") != std::string_view::npos)
        return false;
    return windowClass.front() != ' ' && windowClass.back() != ' ';
}

std::vector<ProgramBinding> readProgramBindings(const DataPaths& paths,
                                                std::string_view languageCode) {
    const auto file = paths.programBindings(languageCode);
    if (file.empty()) return {};
    const auto text = readDataTextFile(file);
    if (!text) return {};
    std::vector<ProgramBinding> bindings;
    for (const std::string& line : splitLines(*text)) {
        // The first tab splits the line: "xterm", tab, "A", tab, "B" gives a name with a tab in
        // it, which isValid refuses.
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        ProgramBinding b{line.substr(0, tab), line.substr(tab + 1)};
        // A repeated class stays in the vector; boundScheme answers with its first binding.
        if (isValid(b)) bindings.push_back(std::move(b));
    }
    return bindings;
}

bool writeProgramBindings(const DataPaths& paths, std::string_view languageCode,
                          const std::vector<ProgramBinding>& bindings) {
    const auto file = paths.programBindings(languageCode);
    // All bindings are checked before the disk is touched, so one bad binding refuses the whole
    // list.
    if (file.empty() || !std::all_of(bindings.begin(), bindings.end(), isValid)) return false;
    std::string text;
    std::vector<std::string> written;
    for (const ProgramBinding& b : bindings) {
        // After "XTerm" has been written, a later "xterm" is dropped, so the file keeps the
        // binding boundScheme would have found.
        if (std::any_of(written.begin(), written.end(),
                        [&](const std::string& c) { return sameClass(c, b.windowClass); }))
            continue;
        written.push_back(b.windowClass);
        text += b.windowClass + '\t' + b.schemeName + '\n';
    }
    // A new file beside the old one takes its place whole: a failed write leaves the old one.
    auto partial = file;
    partial += ".new";
    if (!writeDataTextFile(partial, text)) return false;
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (!ec) return true;
    std::error_code ignored;
    // Whether this removal succeeds does not alter the result: the bindings were not stored.
    std::filesystem::remove(partial, ignored);
    return false;
}

std::string boundScheme(const std::vector<ProgramBinding>& bindings, std::string_view windowClass) {
    for (const ProgramBinding& b : bindings) {
        if (sameClass(b.windowClass, windowClass)) return b.schemeName;
    }
    // No clash with a real answer: isValid admits no empty scheme name.
    return {};
}

std::vector<std::string> classesBoundTo(const std::vector<ProgramBinding>& bindings,
                                        std::string_view schemeName) {
    std::vector<std::string> classes;
    for (const ProgramBinding& b : bindings) {
        if (b.schemeName == schemeName) classes.push_back(b.windowClass);
    }
    return classes;
}

std::vector<ProgramBinding> rebind(std::vector<ProgramBinding> bindings,
                                   std::string_view schemeName,
                                   const std::vector<std::string>& classes) {
    std::erase_if(bindings, [&](const ProgramBinding& b) { return b.schemeName == schemeName; });
    // Must come before the new bindings are added, or it would take them out again. With a bound
    // to S and b to T, rebinding S to b leaves only b bound to S.
    bindings = unbind(std::move(bindings), classes);
    for (const std::string& c : classes) bindings.push_back({c, std::string(schemeName)});
    return bindings;
}

// The remaining bindings keep their order, and a class that is not bound changes nothing.
std::vector<ProgramBinding> unbind(std::vector<ProgramBinding> bindings,
                                   const std::vector<std::string>& classes) {
    std::erase_if(bindings, [&](const ProgramBinding& b) {
        return std::any_of(classes.begin(), classes.end(),
                           [&](const std::string& c) { return sameClass(c, b.windowClass); });
    });
    return bindings;
}

}  // namespace orvoca
