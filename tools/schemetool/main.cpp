// SPDX-License-Identifier: GPL-3.0-or-later
// schemetool: lists, creates, shows, imports and exports scheme files from the command line.

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/program_folder.h"
#include "schemes/data_location.h"
#include "schemes/scheme_store.h"
#include "tools/schemetool/entry_lines.h"
#include "tools/schemetool/program_commands.h"

namespace orvoca {
namespace {

// Turns one command line into one operation on a scheme store. run() takes off an optional
// --folder, picks the data folder, and chooses the command by its name and its number of operands;
// anything that does not fit prints this text. Commands that read a scheme go through openNamed()
// first, since the store hands out the entries of the scheme that is open. Errors travel as text
// up to fail(), whose result becomes the exit status.
constexpr const char* kUsage =
    "用法：schemetool [--folder 程序文件夹] 命令 参数…\n"
    "  list LANG               列出语言 LANG（0 中文，1 英文）的方案\n"
    "  create LANG NAME        新建空方案\n"
    "  show LANG NAME          显示方案的条目：语音文字、类型、命令\n"
    "  import LANG NAME FILE   由文本文件新建方案（UTF-8，每行：语音文字、制表符、执行命令）\n"
    "  export LANG NAME        把方案写成同样格式的文本（标准输出）\n"
    "  programs LANG           列出方案适用的程序：窗口类名、制表符、方案名称\n"
    "  bind LANG NAME CLASS…   方案 NAME 适用于这些窗口类名的程序（类名不分大小写）\n"
    "  unbind LANG CLASS…      这些窗口类名不再有适用的方案\n"
    "没有 --folder 时，方案在本程序的数据文件夹：schemetool 所在的文件夹，\n"
    "或者（程序文件夹不可写或为系统安装时）~/.local/share/Orvoca。\n";

// Returns 1 so that a command can report and end in one statement, as in "return fail(...)".
int fail(const std::string& message) {
    std::cerr << "schemetool: " << message << '\n';
    return 1;
}

constexpr const char* kNotFileNames =
    "方案名称和语言代码须是文件名（不能为空，不能含“/”“\\”或“..”）";

// The empty name is refused here separately from the check by isPlainFileName().
bool isFileName(const std::string& text) {
    return !text.empty() && isPlainFileName(text);
}

// u8string() gives char8_t text, which does not convert to std::string, so the bytes are copied
// over; the result is UTF-8 whatever the locale.
std::string shown(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Why createScheme refused, as precisely as can be told from outside.
std::string createFailure(const SchemeStore& store, const std::string& lang,
                          const std::string& name) {
    std::error_code ec;
    const auto file = store.paths().schemeFile(lang, name);
    // From the most specific cause to the least: bad names, then a scheme already there, then a
    // missing folder. The state is looked at after the failure, so the last message covers
    // whatever these do not explain.
    if (!isFileName(lang) || !isFileName(name)) return kNotFileNames;
    if (std::filesystem::exists(file, ec)) return "方案“" + name + "”已存在：" + shown(file);
    if (!std::filesystem::is_directory(store.schemeFolder(lang), ec))
        return "方案文件夹不存在：" + shown(store.schemeFolder(lang));
    return "方案“" + name + "”创建失败：" + shown(file);
}

// Opens the named scheme or says why it cannot be opened.
std::optional<std::string> openNamed(SchemeStore& store, const std::string& lang,
                                     const std::string& name) {
    if (!isFileName(lang) || !isFileName(name)) return kNotFileNames;
    const auto file = store.paths().schemeFile(lang, name);
    if (store.openScheme(file)) return std::nullopt;
    std::error_code ec;
    // Asked only after opening has failed, to tell a missing scheme from a file that is there but
    // cannot be opened as one.
    if (!std::filesystem::exists(file, ec)) return "方案“" + name + "”不存在：" + shown(file);
    return "“" + shown(file) + "”不是有效的方案文件（已损坏或不是本程序的方案）";
}

int listSchemes(SchemeStore& store, const std::string& lang) {
    if (!isFileName(lang)) return fail("语言代码须是文件名：" + lang);
    std::error_code ec;
    // Without this check a missing folder could not be told from a language that has no schemes
    // yet.
    if (!std::filesystem::is_directory(store.schemeFolder(lang), ec))
        return fail("方案文件夹不存在：" + shown(store.schemeFolder(lang)));
    for (const auto& name : store.listSchemes(lang)) std::cout << name << '\n';
    return 0;
}

int createScheme(SchemeStore& store, const std::string& lang, const std::string& name) {
    if (!store.createScheme(lang, name)) return fail(createFailure(store, lang, name));
    return 0;
}

int showScheme(SchemeStore& store, const std::string& lang, const std::string& name) {
    if (auto error = openNamed(store, lang, name)) return fail(*error);
    for (const auto& entry : store.entries()) {
        // The command text holds both the type and the body; they are taken apart here for two
        // separate columns.
        const auto caption = commandTypeInfo(commandTypeOf(entry.commandText)).caption;
        std::cout << entry.voiceText << '\t' << caption << '\t' << commandBody(entry.commandText)
                  << '\n';
    }
    return 0;
}

int exportScheme(SchemeStore& store, const std::string& lang, const std::string& name) {
    if (auto error = openNamed(store, lang, name)) return fail(*error);
    // The whole text is gathered before anything is written, so an entry that cannot be one line
    // leaves standard output empty instead of cut off. Entries are counted from 1 in that message.
    std::string text;
    const auto all = store.entries();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto line = formatEntryLine(all[i]);
        if (!line)
            return fail("第 " + std::to_string(i + 1) +
                        " 条含有换行符或语音文字含制表符，无法写成一行");
        text += *line;
    }
    std::cout << text << std::flush;
    // The flush before this brings out a failed write, such as to a full disk, while it can still
    // change the exit status.
    return std::cout ? 0 : fail("无法写出结果");
}

int importScheme(SchemeStore& store, const std::string& lang, const std::string& name,
                 const std::filesystem::path& source) {
    // Binary, so that the parser gets the bytes as they are and deals with CR LF and a BOM itself.
    std::ifstream in(source, std::ios::binary);
    if (!in) return fail("无法读取文件：" + shown(source));
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("无法读取文件：" + shown(source));
    // Parsed before the scheme is created, so a refused text leaves no new scheme behind.
    const ParsedEntries parsed = parseEntryLines(bytes);
    if (!parsed.error.empty()) return fail(shown(source) + " " + parsed.error);

    // A new scheme only: an existing one is never changed.
    if (!store.createScheme(lang, name)) return fail(createFailure(store, lang, name));
    const auto file = store.paths().schemeFile(lang, name);
    // Entries are appended only if the new scheme could be opened; either failure leads to the
    // deletion below.
    const bool written = store.openScheme(file) && store.appendEntries(parsed.entries);
    // Closed on both paths, and before the file may be deleted.
    store.closeScheme();
    if (written) return 0;
    store.deleteScheme(lang, name);  // half a scheme is worse than none
    return fail("写入方案失败：" + shown(file));
}

int run(std::vector<std::string> args) {
    // --folder names a folder that holds the data itself (the build makes the default schemes
    // so); without it, the data of this installation, wherever it lives.
    std::optional<DataPaths> paths;
    // Recognised only as the first argument and with a value after it. A lone "--folder" is taken
    // as a command and ends in the usage text.
    if (args.size() >= 2 && args[0] == "--folder") {
        paths.emplace(args[1]);
        // Afterwards args[0] is the command in either form: "--folder D import 0 N F" leaves four
        // arguments, so import with 3 operands.
        args.erase(args.begin(), args.begin() + 2);
    }
    // Help that was asked for goes to standard output with status 0, before any data folder is
    // looked up; the usage after a wrong call goes to standard error with status 1.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (!paths) paths = locateDataPaths(runningProgramFolder());
    SchemeStore store{*paths};
    const std::string command = args.empty() ? std::string() : args[0];
    // The empty case is kept apart because size() - 1 would wrap round to a huge number.
    const std::size_t operands = args.empty() ? 0 : args.size() - 1;
    if (command == "list" && operands == 1) return listSchemes(store, args[1]);
    if (command == "create" && operands == 2) return createScheme(store, args[1], args[2]);
    if (command == "show" && operands == 2) return showScheme(store, args[1], args[2]);
    if (command == "export" && operands == 2) return exportScheme(store, args[1], args[2]);
    if (command == "import" && operands == 3) return importScheme(store, args[1], args[2], args[3]);
    if (command == "programs" && operands == 1) return listProgramBindings(*paths, args[1]);
    // The classes start after the command, language and name: "bind 0 N A B" passes A and B.
    if (command == "bind" && operands >= 3)
        return bindClasses(*paths, args[1], args[2], {args.begin() + 3, args.end()});
    if (command == "unbind" && operands >= 2)
        return unbindClasses(*paths, args[1], {args.begin() + 2, args.end()});
    std::cerr << kUsage;
    return 1;
}

}  // namespace
}  // namespace orvoca

int main(int argc, char** argv) {
    // Whatever standard exception the work below throws ends as a one-line message and status 1
    // instead of terminating the program.
    try {
        return orvoca::run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        return orvoca::fail(e.what());
    }
}
