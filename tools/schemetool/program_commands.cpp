// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/schemetool/program_commands.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "schemes/program_bindings.h"

namespace orvoca {
namespace {

// Lists and changes which window classes belong to which scheme of a language. Each command first
// asks unusable() for a reason to refuse, so nothing is read or written for a bad language or
// class. The two changing commands read all bindings, work out a new list and hand it whole to
// write().
int fail(const std::string& message) {
    std::cerr << "schemetool: " << message << '\n';
    return 1;
}

std::string shown(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Why the bindings cannot be worked on, or nothing when they can.
std::optional<std::string> unusable(const DataPaths& paths, const std::string& lang,
                                    const std::vector<std::string>& classes) {
    // The name is checked before it becomes part of a path, and the folder before the classes. The
    // first bad class refuses the whole command, so no part of the list is applied.
    if (lang.empty() || !isPlainFileName(lang)) return "语言代码须是文件名：" + lang;
    std::error_code ec;
    if (!std::filesystem::is_directory(paths.schemeFolder(lang), ec))
        return "方案文件夹不存在：" + shown(paths.schemeFolder(lang));
    for (const std::string& c : classes) {
        if (!isWindowClass(c))
            return "窗口类名不能为空，不能含制表符或换行符，首尾不能是空格：“" + c + "”";
    }
    return std::nullopt;
}

int write(const DataPaths& paths, const std::string& lang,
          const std::vector<ProgramBinding>& bindings) {
    if (writeProgramBindings(paths, lang, bindings)) return 0;
    return fail("无法写入：" + shown(paths.programBindings(lang)));
}

}  // namespace

int listProgramBindings(const DataPaths& paths, const std::string& lang) {
    // No classes are given to a listing, so only the language and its folder are checked.
    if (auto why = unusable(paths, lang, {})) return fail(*why);
    for (const ProgramBinding& b : readProgramBindings(paths, lang))
        std::cout << b.windowClass << '\t' << b.schemeName << '\n';
    return 0;
}

int bindClasses(const DataPaths& paths, const std::string& lang, const std::string& name,
                const std::vector<std::string>& classes) {
    if (auto why = unusable(paths, lang, classes)) return fail(*why);
    std::error_code ec;
    const auto file = paths.schemeFile(lang, name);
    // An empty path counts as a missing scheme, too.
    if (file.empty() || !std::filesystem::exists(file, ec)) return fail("方案“" + name + "”不存在");
    const auto bindings = readProgramBindings(paths, lang);
    // rebind() is given the classes the scheme already has followed by the new ones: binding B to
    // a scheme that holds A passes A and B.
    std::vector<std::string> all = classesBoundTo(bindings, name);
    all.insert(all.end(), classes.begin(), classes.end());
    return write(paths, lang, rebind(bindings, name, all));
}

int unbindClasses(const DataPaths& paths, const std::string& lang,
                  const std::vector<std::string>& classes) {
    if (auto why = unusable(paths, lang, classes)) return fail(*why);
    return write(paths, lang, unbind(readProgramBindings(paths, lang), classes));
}

}  // namespace orvoca
